/*
 * Customer picker and customer code entry. The list definition sets the name column, filter
 * choices, rights action and editor, and listSql rebuilds the picker query for each filter with
 * the active kana tab. pickCustomerKey and pickCustomerCode open the picker positioned on a typed
 * code. attachCustomerCodeEntry installs text handlers so a customer key field shows and accepts
 * codes. It queries the typed code first and opens the picker only when the first row is not an
 * exact match.
 */
#include "masters/ui/Fcust_list.h"

#include "data/DMdb_lookup.h"
#include "data/DMdb_m.h"
#include "db/DbError.h"
#include "db/ErrorMessages.h"
#include "db/Statement.h"
#include "masters/CustomerOps.h"
#include "masters/ui/Fcustmor_sub.h"
#include "masters/ui/KanaTabs.h"
#include "masters/ui/MasterSession.h"
#include "ui/Session.h"


namespace tamarack::masters {

using namespace Qt::StringLiterals;

namespace {

KanaListDef custListDef()
{
    return {
        .picker = {.windowName = u"F_cust_list"_s,
                   .noun = u"契約先"_s,
                   .columns = {{.field = u"CUST_NAME"_s, .title = u"契約先"_s, .width = 220}},
                   .fitField = u"CUST_NAME"_s,
                   .filterColumns = {u"名称"_s, u"ふりがな"_s}},
        .names = customerNames(),
        .rightsAction = u"A_M_CUSTMOR"_s,
        .editorName = u"F_custmor_sub"_s,
        .columnsSql = [](data::Params &params) {
            // The column statement is the picker query with no filter text, the code filter and
            // kana index 0.
            return customerPickerSql({}, CustomerFilter::Code, 0, listOrder(), params);
        },
    };
}

} // namespace

TF_cust_list::TF_cust_list(QWidget *parent)
    : KanaMasterList(custListDef(), parent)
{
}

QString TF_cust_list::listSql(const QString &filter, int filterColumn, data::Params &params)
{
    // The filter column index is converted to CustomerFilter as it stands, so column positions and
    // the enum's values must correspond.
    return customerPickerSql(filter, CustomerFilter(filterColumn), TC_KANA->currentIndex(), listOrder(), params);
}

Value TF_cust_list::runEditor(const QString &key, const QString &code)
{
    return runCodedEditor<TF_custmor_sub>(this, key, code);
}

std::optional<QString> pickCustomerKey(QWidget *parent, const QString &typed)
{
    TF_cust_list picker(parent);
    picker.setInitialCode(QStringLiteral("CUST_CD"), typed.toUpper()); // the whole list, on the code
    return picker.runForKey();
}

QString pickCustomerCode(QWidget *parent, const QString &typed)
{
    const auto key = pickCustomerKey(parent, typed);
    if (!key)
        return {};
    // A cancelled picker gives an empty code; otherwise the chosen key is turned back into its
    // code through the T_CUSTMOR lookup copy.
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
            // This is the picker's own query with the typed code as a code filter on kana tab 0.
            // Only the first row is checked, so a first row of "AB1" for a typed "AB" opens the
            // picker instead.
            const QString sql = customerPickerSql(code, CustomerFilter::Code, 0, listOrder(), params);
            db::Statement query(ui::Session::current().dm.SQLC_DB, sql);
            // Every named parameter that customerPickerSql put into params is bound before the
            // query opens.
            for (const auto &[name, value] : params)
                query.bind(name, value);
            query.open();
            // Accepting passes the row's CUST_ID, the key, not the code that was typed.
            if (query.fetch() && query.value(u"CUST_CD"_s).toText() == code)
                return data::SetTextResult::accept(query.value(u"CUST_ID"_s));
        } catch (const db::DbError &e) {
            return data::SetTextResult::refuse(db::failureMessage(e, {}));
        }
        // This picker has no parent and is prefiltered on the code; choosing nothing clears the
        // key rather than refusing the text.
        TF_cust_list picker;
        picker.setInitialFilter(code);
        const auto key = picker.runForKey();
        return data::SetTextResult::accept(key ? Value(*key) : Value());
    });
}

} // namespace tamarack::masters
