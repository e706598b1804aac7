/*
 * Provides the shared save path of issued-document editors. commitRow checks the row, then asks
 * for a change reason when the open document already exists and has changes. It then calls
 * beforeSave, DocumentData::commitDocument and afterSave, in that order. The class also gives
 * subclasses tool bar function keys that run through ui::guarded, a rights check against the
 * session, and a refresh after a master table is saved.
 */
#include "archive/ui/DocumentEditor.h"

#include "archive/ui/ChangePrompts.h"
#include "data/DMdb_lookup.h"
#include "data/DocumentData.h"
#include "ui/DataGrid.h"
#include "ui/FieldBinder.h"
#include "ui/Guarded.h"
#include "ui/Icons.h"
#include "ui/WindowState.h"

#include <QAction>
#include "ui/Session.h"
#include "ui/WaitCursor.h"

namespace tamarack::archive {

using namespace Qt::StringLiterals;

DocumentEditor::DocumentEditor(const QString &windowName, const QString &caption, data::DocumentData &document,
                               QWidget *parent)
    : ui::EditorDialog(windowName, caption, parent), m_document(document)
{
}

bool DocumentEditor::commitRow()
{
    // A refused row or a text the database cannot hold is named before anything is written.
    if (!rowAccepted() || !readyToSave())
        return false;
    // An issued document is changed only with a reason, which its history keeps.
    QString reason;
    // A new document, or one without pending changes, is saved with an empty reason and no prompt.
    if (!m_document.isNewDocument() && m_document.hasPendingChanges()) {
        const auto typed = askChangeReason(m_document.kind(), m_document.documentId());
        // Cancelling the reason prompt returns false before anything is written.
        if (!typed)
            return false;
        reason = *typed;
    }
    QString error;
    bool ok = false;
    {
        ui::WaitCursor wait;
        beforeSave();
        // beforeSave runs under the same wait cursor, immediately before the commit.
        ok = m_document.commitDocument(&error, reason);
    }
    // On failure afterSave is skipped and false is returned.
    if (!ok) {
        showSaveFailure(error);
        return false;
    }
    afterSave(reason);
    return true;
}

QAction *DocumentEditor::addFunctionKey(const QString &name, const QString &caption, Qt::Key key, const QString &hint,
                                       QStringView icon, std::function<void()> run)
{
    QAction *action = ui::makeAction(this, name, caption, key, hint);
    // The key's text is appended to the caption: caption 集計 with Key_F5 gives "集計 ［F5］".
    action->setIconText(caption + u" ［"_s + QKeySequence(key).toString() + u"］"_s);
    if (!icon.isEmpty())
        action->setIcon(ui::actionIcon(icon));
    addToolAction(action);
    connect(action, &QAction::triggered, this, [run = std::move(run)] { ui::guarded(run); });
    return action;
}

bool DocumentEditor::masterAllowed(const QString &mainAction)
{
    const ui::Session &session = ui::Session::current();
    // When no actionEnabled callback is set on the session, every master action is allowed.
    return !session.actionEnabled || session.actionEnabled(mainAction);
}

void DocumentEditor::masterSaved(const QString &table)
{
    // The lookup copy is read again before the subclass hook and the reload of the bound controls,
    // so both see the new names. Each grid's viewport is then repainted for the same reason.
    ui::Session::current().lookup.refresh(table);
    lookupsRefreshed();
    binder()->load();
    for (ui::DataGrid *g : findChildren<ui::DataGrid *>())
        g->viewport()->update();
}

} // namespace tamarack::archive
