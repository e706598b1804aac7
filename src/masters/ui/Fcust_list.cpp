#include "masters/ui/Fcust_list.h"

#include "data/DMdb_delete.h"
#include "data/DMdb_lookup.h"
#include "data/DMdb_m.h"
#include "db/DbError.h"
#include "db/ErrorMessages.h"
#include "db/Statement.h"
#include "masters/CustomerOps.h"
#include "masters/ui/Fcustmor_sub.h"
#include "masters/ui/KanaTabs.h"
#include "masters/ui/MasterSession.h"
#include "ui/DataGrid.h"
#include "ui/Guarded.h"
#include "ui/Session.h"
#include "ui/WaitCursor.h"

#include <QLineEdit>

namespace tamarack::masters {

using namespace Qt::StringLiterals;

namespace {

const QString kEditorName = u"F_custmor_sub"_s;

ui::PickerDef custListDef()
{
    return {
        .windowName = u"F_cust_list"_s,
        .caption = u"契約先リスト"_s,
        .noun = u"契約先"_s,
        .keyField = u"CUST_ID"_s,
        .resultField = u"CUST_ID"_s,
        .columns = {{.field = u"CUST_CD"_s, .title = u"コードNo"_s, .width = 70},
                    {.field = u"CUST_NAME"_s, .title = u"契約先"_s, .width = 220}},
        .fitField = u"CUST_NAME"_s,
        .filterColumns = {u"コードNo"_s, u"名称"_s, u"ふりがな"_s},
    };
}

bool refusedForRights()
{
    ui::Session &s = ui::Session::current();
    if (s.actionEnabled(u"A_M_CUSTMOR"_s))
        return false;
    s.messages().warning(u"実行する権限がありません。"_s);
    return true;
}

bool refusedForOpenEditor()
{
    if (!ui::EditorDialog::isOpen(kEditorName))
        return false;
    ui::messages().warning(u"すでに登録画面が開かれています。"_s);
    return true;
}

} // namespace

TF_cust_list::TF_cust_list(QWidget *parent)
    : ui::PickerDialog(custListDef(), parent)
{
    m_list.setReadOnly(true);
    data::Params none;
    QVector<data::FieldDef> fields = data::fieldDefsOf(
        db::Statement(ui::Session::current().dm.SQLC_DB, customerPickerSql({}, CustomerFilter::Code, 0, listOrder(), none)));
    fields.append(data::FieldDef::integer(u"SORT_COLUMN"_s).inMemory());
    m_list.setFieldDefs(fields);
    setListDataSet(&m_list);
    TC_KANA = new KanaTabs(this);
    TC_KANA->placeAbove(grid());
    connect(TC_KANA, &KanaTabs::indexChosen, this, [this] { reload(); });
}

void TF_cust_list::loadList(const QString &filter, int filterColumn)
{
    ui::WaitCursor wait;
    data::ControlsFreeze freeze(m_list);
    m_list.close();
    m_list.setSortFields({});
    data::Params params;
    const QString sql = customerPickerSql(filter, CustomerFilter(filterColumn), TC_KANA->currentIndex(), listOrder(), params);
    data::fillDataSet(ui::Session::current().dm.SQLC_DB, m_list, sql, params);
}

void TF_cust_list::afterSave(const QString &key)
{
    ui::Session::current().lookup.refresh(u"T_CUSTMOR"_s);
    reload();
    m_list.locate(u"CUST_ID", Value(key));
}

void TF_cust_list::insertRow()
{
    if (refusedForRights() || refusedForOpenEditor())
        return;
    TF_custmor_sub editor(this);
    editor.setInsertMode(true);
    editor.run();
    if (editor.saved()) {
        const QString key = editor.rowKey();
        ui::Session::current().lookup.refresh(u"T_CUSTMOR"_s);
        if (!E_ID->text().isEmpty())
            E_ID->clear(); // reloads the list
        else
            reload();
        m_list.locate(u"CUST_ID", Value(key));
    }
    grid()->setFocus();
}

void TF_cust_list::editRow()
{
    if (refusedForRights() || refusedForOpenEditor())
        return;
    TF_custmor_sub editor(this);
    editor.setKey(m_list.field(u"CUST_ID").asText());
    editor.setOpeningCode(m_list.field(u"CUST_CD").asText());
    editor.run();
    if (editor.saved())
        afterSave(editor.rowKey());
}

void TF_cust_list::deleteRow()
{
    if (refusedForRights())
        return;
    const QString question = m_list.field(u"CUST_CD").asText() + u' ' + m_list.field(u"CUST_NAME").asText()
                             + u" とその業務を削除してよろしいですか？"_s;
    if (!ui::messages().confirm(question))
        return;
    ui::Session &s = ui::Session::current();
    bool ok = false;
    {
        ui::WaitCursor wait;
        ok = data::DM_db_delete(s.dm, s.messages()).CUST_DELETE(m_list.field(u"CUST_ID").asText());
    }
    if (!ok) {
        s.messages().error(u"削除エラーが発生しました。"_s);
    } else {
        s.lookup.refresh(u"T_CUSTMOR"_s);
        s.lookup.refresh(u"T_GENBA"_s);
        reload();
    }
    updateCountAndActions();
}

std::optional<QString> pickCustomerKey(QWidget *parent, const QString &typed)
{
    TF_cust_list picker(parent);
    picker.setInitialCode(QStringLiteral("CUST_CD"), typed.toUpper()); // the whole list, on the code
    picker.run();
    if (!picker.selected() || picker.selectedValue().isEmpty())
        return std::nullopt;
    return picker.selectedValue();
}

QString pickCustomerCode(QWidget *parent, const QString &typed)
{
    const auto key = pickCustomerKey(parent, typed);
    if (!key)
        return {};
    return ui::Session::current().lookup.CDS_T_CUSTMOR().lookup(u"CUST_ID", Value(*key), u"CUST_CD").toText();
}

void attachCustomerCodeEntry(const data::Field &keyField)
{
    keyField.setGetText([](const data::Field &f, bool) -> QString {
        if (f.isNull())
            return {};
        return ui::Session::current().lookup.CDS_T_CUSTMOR().lookup(u"CUST_ID", f.value(), u"CUST_CD").toText();
    });
    keyField.setSetText([](const data::Field &, const QString &text) {
        const QString code = text.toUpper();
        if (code.isEmpty())
            return data::SetTextResult::accept(Value());
        try {
            data::Params params;
            const QString sql = customerPickerSql(code, CustomerFilter::Code, 0, listOrder(), params);
            db::Statement query(ui::Session::current().dm.SQLC_DB, sql);
            for (const auto &[name, value] : params)
                query.bind(name, value);
            query.open();
            if (query.fetch() && query.value(u"CUST_CD"_s).toText() == code)
                return data::SetTextResult::accept(query.value(u"CUST_ID"_s));
        } catch (const db::DbError &e) {
            return data::SetTextResult::refuse(db::failureMessage(e, {}));
        }
        TF_cust_list picker;
        picker.setInitialFilter(code);
        picker.run();
        if (picker.selected() && !picker.selectedValue().isEmpty())
            return data::SetTextResult::accept(Value(picker.selectedValue()));
        return data::SetTextResult::accept(Value());
    });
}

} // namespace tamarack::masters
