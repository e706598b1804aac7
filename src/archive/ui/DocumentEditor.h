#pragma once

#include "ui/EditorDialog.h"

#include <functional>

namespace tamarack::data { class DocumentData; }

namespace tamarack::archive {

// The editor of an issued-document kind (invoice, pay statement) over its open document: the
// save asks the reason an issued one needs, writes every dataset in one transaction under the
// wait cursor and shows a failure with every edit kept. A kind declares its form and adds
// its own checks before the save, the work just before it and what follows it.
class DocumentEditor : public ui::EditorDialog {
    Q_OBJECT
public:
    DocumentEditor(const QString &windowName, const QString &caption, data::DocumentData &document,
                   QWidget *parent = nullptr);

protected:
    // A function key on the tool bar ("集計 ［F5］" under its icon), run through the guard.
    QAction *addFunctionKey(const QString &name, const QString &caption, Qt::Key key, const QString &hint,
                            QStringView icon, std::function<void()> run);
    bool commitRow() final;
    // The kind's checks before anything else; false keeps the editor open.
    virtual bool rowAccepted() { return true; }
    // Under the wait cursor, just before the writes (the database still holds the rows as they were).
    virtual void beforeSave() {}
    // After the writes were committed, with the reason given (empty when none was needed).
    virtual void afterSave(const QString &reason) { Q_UNUSED(reason); }
    // A master the document shows names from was saved: its lookup copy is read again and the
    // controls and grids show it.
    void masterSaved(const QString &table);
    // Whether the user's rights grant the main window's master action ("A_M_GENBA").
    static bool masterAllowed(const QString &mainAction);
    virtual void lookupsRefreshed() {}

private:
    data::DocumentData &m_document;
};

} // namespace tamarack::archive
