#include "masters/ui/Fsyain_list.h"

#include "data/DMdb_delete.h"
#include "data/DMdb_lookup.h"
#include "data/DMdb_m.h"
#include "db/Statement.h"
#include "masters/EmployeeLists.h"
#include "masters/ui/Fsyain_sub.h"
#include "masters/ui/KanaTabs.h"
#include "masters/ui/MasterSession.h"
#include "ui/DataGrid.h"
#include "ui/MessageService.h"
#include "ui/Session.h"
#include "ui/WaitCursor.h"

#include <QLineEdit>

namespace tamarack::masters {

using namespace Qt::StringLiterals;

namespace {

const QString EditorName = u"F_syain_sub"_s;

ui::PickerDef syainListDef()
{
    return {
        .windowName = u"F_syain_list"_s,
        .caption = u"隊員リスト"_s,
        .noun = u"隊員"_s,
        .keyField = u"SYAIN_ID"_s,
        .resultField = u"SYAIN_ID"_s,
        .columns = {{.field = u"SYAIN_CD"_s, .title = u"コードNo"_s, .width = 70},
                    {.field = u"SYAIN_NAME"_s, .title = u"氏名"_s, .width = 150},
                    {.field = u"KOYO_KUBUN"_s, .title = u"雇用区分"_s, .width = 80},
                    {.field = u"MINARAI_FLG"_s, .title = u"見習"_s, .width = 40}},
        .fitField = u"SYAIN_NAME"_s,
        .filterColumns = {u"コードNo"_s, u"氏名"_s, u"ふりがな"_s},
        .designedSize = {460, 460},
    };
}

bool refusedForRights()
{
    ui::Session &s = ui::Session::current();
    if (!s.actionEnabled || s.actionEnabled(u"A_M_SYAIN"_s))
        return false;
    s.messages().warning(u"実行する権限がありません。"_s);
    return true;
}

bool refusedForOpenEditor()
{
    if (!ui::EditorDialog::isOpen(EditorName))
        return false;
    ui::messages().warning(u"すでに登録画面が開かれています。"_s);
    return true;
}

} // namespace

TF_syain_list::TF_syain_list(QWidget *parent)
    : ui::PickerDialog(syainListDef(), parent)
{
    m_list.setReadOnly(true);
    data::Params none;
    ui::Session &s = ui::Session::current();
    QVector<data::FieldDef> fields = data::fieldDefsOf(
        db::Statement(s.dm.SQLC_DB, employeePickerSql({}, EmployeeColumn::Code, 0, s.today(), listOrder(), none)));
    fields.append(data::FieldDef::integer(u"SORT_COLUMN"_s).inMemory());
    m_list.setFieldDefs(fields);
    setListDataSet(&m_list);
    TC_KANA = new KanaTabs(this);
    TC_KANA->placeAbove(grid());
    connect(TC_KANA, &KanaTabs::indexChosen, this, [this] { reload(); });
}

void TF_syain_list::loadList(const QString &filter, int filterColumn)
{
    ui::WaitCursor wait;
    data::ControlsFreeze freeze(m_list);
    m_list.close();
    m_list.setSortFields({});
    data::Params params;
    ui::Session &s = ui::Session::current();
    const QString sql = employeePickerSql(filter, EmployeeColumn(filterColumn), TC_KANA->currentIndex(), s.today(),
                                          listOrder(), params);
    data::fillDataSet(s.dm.SQLC_DB, m_list, sql, params);
}

void TF_syain_list::afterSave(const QString &key)
{
    ui::Session::current().lookup.refresh(u"T_SYAIN"_s);
    reload();
    m_list.locate(u"SYAIN_ID", Value(key));
}

void TF_syain_list::insertRow()
{
    if (refusedForRights() || refusedForOpenEditor())
        return;
    TF_syain_sub editor(this);
    editor.setInsertMode(true);
    editor.run();
    if (editor.saved()) {
        const QString key = editor.rowKey();
        ui::Session::current().lookup.refresh(u"T_SYAIN"_s);
        if (!E_ID->text().isEmpty())
            E_ID->clear(); // reloads the list
        else
            reload();
        m_list.locate(u"SYAIN_ID", Value(key));
    }
    grid()->setFocus();
}

void TF_syain_list::editRow()
{
    if (refusedForRights() || refusedForOpenEditor())
        return;
    TF_syain_sub editor(this);
    editor.setKey(m_list.field(u"SYAIN_ID").asText());
    editor.setOpeningCode(m_list.field(u"SYAIN_CD").asText());
    editor.run();
    if (editor.saved())
        afterSave(editor.rowKey());
}

void TF_syain_list::deleteRow()
{
    if (refusedForRights())
        return;
    const QString question = m_list.field(u"SYAIN_CD").asText() + u' ' + m_list.field(u"SYAIN_NAME").asText()
                             + u" を削除してよろしいですか？"_s;
    if (!ui::messages().confirm(question))
        return;
    ui::Session &s = ui::Session::current();
    bool ok = false;
    {
        ui::WaitCursor wait;
        ok = data::DM_db_delete(s.dm, s.messages()).SYAIN_DELETE(m_list.field(u"SYAIN_ID").asText());
    }
    if (!ok) {
        s.messages().error(u"削除エラーが発生しました。"_s);
    } else {
        s.lookup.refresh(u"T_SYAIN"_s);
        reload();
    }
    updateCountAndActions();
}

std::optional<QString> pickEmployeeKey(QWidget *parent, const QString &typed)
{
    TF_syain_list picker(parent);
    picker.setInitialFilter(typed.toUpper());
    picker.run();
    if (!picker.selected() || picker.selectedValue().isEmpty())
        return std::nullopt;
    return picker.selectedValue();
}

} // namespace tamarack::masters
