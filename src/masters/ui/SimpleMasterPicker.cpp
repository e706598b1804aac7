/*
 * Lets a picker dialog list, add, edit and delete the rows of one simple master. The list data set
 * is the one DM_db_list keeps for the master and gets field definitions only the first time;
 * loadList reopens it through LIST_OPEN with the typed filter, the filter column and the kind.
 * Add, edit and delete go through the subclass's editor or deleteCurrentRow; after a save the
 * lookup copy is refreshed, the list reloaded and the saved key located. Adding always checks
 * rights and an open editor, deleting checks rights only, and editing checks what PickerRules asks
 * for.
 */
#include "masters/ui/SimpleMasterPicker.h"

#include "data/DMdb_lookup.h"
#include "data/DMdb_m.h"
#include "masters/DMdb_list.h"
#include "masters/MasterOps.h"
#include "masters/ui/MasterSession.h"
#include "masters/ui/SimpleMasterEditor.h"
#include "ui/DataGrid.h"
#include "ui/Session.h"
#include "ui/WaitCursor.h"

#include <QLineEdit>

namespace tamarack::masters {

SimpleMasterPicker::SimpleMasterPicker(SimpleMaster master, const MasterColumns &columns, PickerRules rules, QWidget *parent)
    : ui::PickerDialog(pickerDefOf(masterDef(master), columns), parent), m_def(masterDef(master)), m_rules(rules)
{
    // The same window name plus "_sub" that SimpleMasterEditor gives its dialog, so
    // refusedForOpenEditor can find an editor of this master that is already open.
    m_editorName = m_def.windowName + QStringLiteral("_sub");
    data::DataSet &list = dmList().list(master);
    // The list is shared, so field definitions are given only when no earlier picker has set them.
    if (list.fieldCount() == 0)
        list.setFieldDefs(tableFields(ui::Session::current().dm.SQLC_DB, m_def, true));
    setListDataSet(&list);
}

void SimpleMasterPicker::loadList(const QString &filter, int filterColumn)
{
    ui::WaitCursor wait;
    // Filter column 0 filters by code; any other column filters by name.
    dmList().LIST_OPEN(m_def.master, filter,
                       filterColumn == 0 ? DM_db_list::FilterColumn::Code : DM_db_list::FilterColumn::Name,
                       listOrder(), m_kind);
}

bool SimpleMasterPicker::refusedForRights()
{
    ui::Session &s = ui::Session::current();
    // A master with no rights action is never refused; otherwise the session's action must be
    // enabled.
    if (m_def.rightsAction.isEmpty() || s.actionEnabled(m_def.rightsAction))
        return false;
    s.messages().warning(QStringLiteral("実行する権限がありません。"));
    return true;
}

bool SimpleMasterPicker::refusedForOpenEditor()
{
    if (!ui::EditorDialog::isOpen(m_editorName))
        return false;
    ui::messages().warning(QStringLiteral("すでに登録画面が開かれています。"));
    return true;
}

void SimpleMasterPicker::afterSave(const QString &key)
{
    if (m_def.hasLookupCopy())
        ui::Session::current().lookup.refresh(m_def.table);
    // Reloading drops the current row, so the saved key is located again afterwards.
    reload();
    listDataSet()->locate(m_def.keyField, Value(key));
}

void SimpleMasterPicker::insertRow()
{
    if (refusedForRights() || refusedForOpenEditor())
        return;
    std::unique_ptr<SimpleMasterEditor> editor;
    {
        ui::WaitCursor wait;
        editor = createEditor();
        editor->setInsertMode(true);
    }
    editor->run();
    if (editor->saved()) {
        const QString key = editor->rowKey();
        if (m_def.hasLookupCopy())
            ui::Session::current().lookup.refresh(m_def.table);
        // Either branch reloads the list, and clearing the typed text first means the new row is
        // searched for in a list not narrowed by it.
        if (!E_ID->text().isEmpty())
            E_ID->clear(); // reloads the list
        else
            reload();
        listDataSet()->locate(m_def.keyField, Value(key));
    }
    // Focus returns to the grid whether or not anything was saved.
    grid()->setFocus();
}

void SimpleMasterPicker::editRow()
{
    // Editing checks rights and an open editor only when this picker's rules ask for them.
    if ((m_rules.editChecksRights && refusedForRights()) || (m_rules.editChecksOpenEditor && refusedForOpenEditor()))
        return;
    data::DataSet &list = *listDataSet();
    std::unique_ptr<SimpleMasterEditor> editor;
    {
        ui::WaitCursor wait;
        editor = createEditor();
        editor->setKey(list.field(m_def.keyField).asText());
        // A master without a code opens with an empty opening code.
        editor->setOpeningCode(m_def.hasCode() ? list.field(m_def.codeField).asText() : QString());
        editor->setInsertMode(false);
    }
    editor->run();
    if (editor->saved())
        afterSave(editor->rowKey());
}

void SimpleMasterPicker::deleteRow()
{
    if (refusedForRights())
        return;
    data::DataSet &list = *listDataSet();
    const QString name = list.field(m_def.nameField).asText();
    // With a code the question shows "code name"; without one, only the name.
    const QString question = m_def.hasCode()
        ? QStringLiteral("%1 %2 を削除してよろしいですか？").arg(list.field(m_def.codeField).asText(), name)
        : name + QStringLiteral(" を削除してよろしいですか？");
    if (!ui::messages().confirm(question))
        return;
    QString error;
    bool ok = false;
    {
        ui::WaitCursor wait;
        ok = deleteCurrentRow(ui::Session::current().dm.SQLC_DB, m_def, list, &error);
    }
    // A failed delete shows its message and leaves the list as it is; a successful one refreshes
    // the lookup copy and reloads.
    if (!ok) {
        ui::messages().error(error);
    } else {
        if (m_def.hasLookupCopy())
            ui::Session::current().lookup.refresh(m_def.table);
        reload();
    }
    // The count and actions are updated whether the delete succeeded or not.
    updateCountAndActions();
}

} // namespace tamarack::masters
