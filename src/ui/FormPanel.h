#pragma once

#include "ui/EditorForm.h"

#include <QHash>
#include <QWidget>

class QAction;
class QHBoxLayout;
class QPushButton;
class QTabWidget;
class QVBoxLayout;

namespace tamarack::data { class DataSet; }

namespace tamarack::ui {

class DataGrid;
class FieldBinder;

// The controls of a declared form (EditorForm) bound to a row: sections as group boxes in
// columns and tab pages, one line per field (label, control, its button, its unit), grids
// over further datasets. Editors and their settings dialogs are built from it.
class FormPanel : public QWidget {
    Q_OBJECT
public:
    FormPanel(data::DataSet &row, const EditorForm &form, QWidget *parent = nullptr);
    data::DataSet &row() const { return m_row; }

    FieldBinder *binder() const { return m_binder; }
    QWidget *control(const QString &field) const;
    DataGrid *grid(const QString &name) const;
    QTabWidget *tabs() const { return m_tabs; }
    const EditorField *fieldDef(const QString &field) const;
    QString firstField() const; // the first field that takes input
    // A push button for `action` at the end of the field's line ("適用(&M)").
    QPushButton *addButtonBeside(const QString &field, QAction *action, const QString &caption);
    // Any widget at the end of the field's line (a mark such as "退　職"); false without the line.
    bool addWidgetBeside(const QString &field, QWidget *widget);

    // A row of small buttons above the grid and its right-click menu for these actions. The
    // actions of every grid are enabled only for the grid last focused among them, and not
    // at all once the focus moves to the fields.
    void setGridActions(const QString &gridName, const QList<QAction *> &actions);
    // The grid those actions apply to (empty: none).
    QString activeGrid() const { return m_activeGrid; }

signals:
    // The button beside a code or postal-code field was clicked (its control has the focus).
    void listRequested(QWidget *control);

private:
    QWidget *makeControl(const EditorField &f);
    QWidget *fieldLine(const EditorField &f, QWidget *control);
    QWidget *sectionWidget(const EditorSection &section);
    QWidget *gridWidget(const EditorGrid &g);

    data::DataSet &m_row;
    FieldBinder *m_binder;
    QVector<EditorField> m_fields;
    QVector<DataGrid *> m_grids;
    QTabWidget *m_tabs = nullptr;
    QHash<QString, QHBoxLayout *> m_lines; // field -> its line
    QHash<QString, QWidget *> m_unbound;   // controls that bind themselves (pictures)
    QHash<QString, QList<QAction *>> m_gridActions;
    QString m_activeGrid;
    void followFocus(QWidget *now);
};

} // namespace tamarack::ui
