/*
 * Implements the pick-list dialog shared by kana-indexed masters, on top of PickerDialog. The
 * picker definition is completed from the master's names. The read-only list takes its fields from
 * the unfiltered statement, and loadList refills it from the subclass's listSql. Adding and
 * editing first check the rights action and whether the editor is open, then run the subclass's
 * editor; showSaved refreshes the lookup copy and makes the saved row current. runForKey wraps
 * run() to hand back the chosen key.
 */
#include "masters/ui/KanaMasterList.h"

#include "data/DMdb_lookup.h"
#include "data/DMdb_m.h"
#include "data/ListRefill.h"
#include "masters/ui/KanaTabs.h"
#include "ui/DataGrid.h"
#include "ui/EditorDialog.h"
#include "ui/Session.h"
#include "ui/WaitCursor.h"

#include <QLineEdit>

namespace tamarack::masters {

using namespace Qt::StringLiterals;

namespace {

// What every kana list shares: "<noun>リスト", the code column first, the key handed back.
ui::PickerDef pickerDefOf(const KanaListDef &def)
{
    // For example, the noun "契約先" gives the caption "契約先リスト". Both the key and the result are the
    // key field, and the code column and its filter word come before the columns given.
    ui::PickerDef picker = def.picker;
    picker.caption = picker.noun + u"リスト"_s;
    picker.keyField = picker.resultField = def.names.keyField;
    picker.columns.prepend({.field = def.names.codeField, .title = u"コードNo"_s, .width = 70});
    picker.filterColumns.prepend(u"コードNo"_s);
    return picker;
}

} // namespace

// The list name is the key field minus its last three characters; for example, "CUSTMOR_ID" gives
// "CDS_CUSTMOR_LIST".
KanaMasterList::KanaMasterList(const KanaListDef &def, QWidget *parent)
    : ui::PickerDialog(pickerDefOf(def), parent),
      m_def(def),
      m_list(u"CDS_"_s + def.names.keyField.chopped(3) + u"_LIST"_s)
{
    m_list.setReadOnly(true);
    data::Params none;
    // The field definitions are read once from the unfiltered statement, before any load.
    m_list.setFieldDefs(listFieldsOf(ui::Session::current().dm.SQLC_DB, def.columnsSql(none)));
    setListDataSet(&m_list);
    TC_KANA = new KanaTabs(this);
    TC_KANA->placeAbove(grid());
    connect(TC_KANA, &KanaTabs::indexChosen, this, [this] { reload(); });
}

KanaMasterList::~KanaMasterList() = default;

std::optional<QString> KanaMasterList::runForKey()
{
    run();
    // Both "no row chosen" and an empty key give nothing.
    if (!selected() || selectedValue().isEmpty())
        return std::nullopt;
    return selectedValue();
}

void KanaMasterList::loadList(const QString &filter, int filterColumn)
{
    ui::WaitCursor wait;
    data::Params params;
    const QString sql = listSql(filter, filterColumn, params);
    data::refillDataSet(ui::Session::current().dm.SQLC_DB, m_list, sql, params);
}

bool KanaMasterList::refusedForRights() const
{
    ui::Session &s = ui::Session::current();
    // A session without an actionEnabled callback allows everything; otherwise a disabled action
    // brings a warning and a refusal.
    if (!s.actionEnabled || s.actionEnabled(m_def.rightsAction))
        return false;
    s.messages().warning(u"実行する権限がありません。"_s);
    return true;
}

bool KanaMasterList::refusedForOpenEditor() const
{
    if (!ui::EditorDialog::isOpen(m_def.editorName))
        return false;
    ui::messages().warning(u"すでに登録画面が開かれています。"_s);
    return true;
}

void KanaMasterList::showSaved(const Value &key, bool newRow)
{
    if (key.isNull())
        return;
    ui::Session::current().lookup.refresh(names().table);
    // A typed filter could hide the new row, so it is cleared, which reloads the list; in every
    // other case the list is reloaded directly before locating the row.
    if (newRow && !E_ID->text().isEmpty())
        E_ID->clear(); // reloads the list
    else
        reload();
    m_list.locate(names().keyField, key);
}

void KanaMasterList::insertRow()
{
    if (refusedForRights() || refusedForOpenEditor())
        return;
    showSaved(runEditor({}, {}), true);
    grid()->setFocus();
}

void KanaMasterList::editRow()
{
    if (refusedForRights() || refusedForOpenEditor())
        return;
    showSaved(runEditor(m_list.field(names().keyField).asText(), m_list.field(names().codeField).asText()), false);
}

void KanaMasterList::deleteRow()
{
    // Deleting checks only the rights, not whether the editor is open.
    if (refusedForRights())
        return;
    const QString question = m_list.field(names().codeField).asText() + u' ' + m_list.field(names().nameField).asText()
                             + names().deleteSuffix;
    if (!ui::messages().confirm(question))
        return;
    bool ok = false;
    {
        ui::WaitCursor wait;
        ok = deleteCodedRow(names(), m_list.field(names().keyField).asText());
    }
    // After a failed delete the list is not reloaded; the count and actions are updated either
    // way.
    if (!ok)
        ui::messages().error(u"削除エラーが発生しました。"_s);
    else
        reload();
    updateCountAndActions();
}

} // namespace tamarack::masters
