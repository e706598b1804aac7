/*
 * The customer browse window: all customers listed under kana tabs, with a search dialog and
 * printing. The definition builds the browse columns, the customer CodedTable and the search rows,
 * each mapping a label to a column, its operators and, for lists, its items. listSql combines the
 * search dialog's clauses with the current kana tab and list order. runEditor opens the customer
 * editor modally on a key. The list's field definitions come from customerFields on the business
 * connection.
 */
#include "masters/ui/Fcustmor.h"

#include "data/DMdb_m.h"
#include "masters/CustomerOps.h"
#include "masters/ui/Fcustmor_sub.h"
#include "masters/ui/KanaTabs.h"
#include "masters/ui/MasterSession.h"
#include "ui/Guarded.h"
#include "ui/Session.h"
#include "ui/WindowState.h"

#include <QAction>

namespace tamarack::masters {

using namespace Qt::StringLiterals;
using Row = ui::ConditionRow;

namespace {

// These are the operators offered by every text row of the search dialog: contains, is and is not.
const QStringList contains{u"を含む"_s, u"である"_s, u"でない"_s};

// containsLimit defaults to 0; only the postal code row passes 6, and the TEL and FAX rows pass
// 11.
Row textRow(const QString &label, const QString &column, int containsLimit = 0)
{
    return {.label = label, .column = column, .operators = contains, .containsLimit = containsLimit};
}

KanaBrowseDef custmorDef()
{
    // The code row offers only "である" and "でない", not "を含む". The closing-day row picks from
    // closingDays instead of taking free text.
    return {
        .browse = {.windowName = u"F_custmor"_s,
                   .caption = u"契約先"_s,
                   .heading = u"【契約先】"_s,
                   .menuTitle = u"契約先(&A)"_s,
                   .noun = u"契約先"_s,
                   .keyField = u"CUST_ID"_s,
                   .columns = {{.field = u"CUST_CD"_s, .title = u"コードNo"_s, .width = 70},
                               {.field = u"CUST_NAME"_s, .title = u"契約先名"_s, .width = 200},
                               {.field = u"SHIMEBI"_s, .title = u"締日"_s, .width = 45},
                               {.field = u"TEL"_s, .title = u"TEL"_s, .width = 100},
                               {.field = u"FAX"_s, .title = u"FAX"_s, .width = 100},
                               {.field = u"YUBIN"_s, .title = u"〒"_s, .width = 70},
                               {.field = u"ADDRESS"_s, .title = u"住所"_s, .width = 300},
                               {.field = u"BIKOU"_s, .title = u"備考"_s, .width = 200}},
                   .fitField = u"BIKOU"_s,
                   .designedSize = {900, 520}},
        .names = customerNames(),
        .search = {.windowName = u"F_custmor_sql"_s,
                   .caption = u"契約先抽出条件"_s,
                   .text = u"表示する契約先を絞り込む条件を指定してください。"_s,
                   .rows = {{.label = u"コードNo"_s, .column = u"CUST_CD"_s, .kind = Row::Kind::Code,
                             .operators = {u"である"_s, u"でない"_s}},
                            textRow(u"ふりがな"_s, u"CUST_NAME_KANA"_s), textRow(u"契約先名"_s, u"CUST_NAME"_s),
                            textRow(u"〒"_s, u"YUBIN"_s, 6), textRow(u"都道府県"_s, u"ADDRESS1"_s),
                            textRow(u"市区町村"_s, u"ADDRESS2"_s), textRow(u"町域"_s, u"ADDRESS3"_s),
                            textRow(u"番地"_s, u"ADDRESS4"_s), textRow(u"ビル名等"_s, u"ADDRESS5"_s),
                            textRow(u"TEL"_s, u"TEL"_s, 11), textRow(u"FAX"_s, u"FAX"_s, 11),
                            {.label = u"締め日"_s, .column = u"SHIMEBI"_s, .kind = Row::Kind::List,
                             .operators = {u"である"_s, u"でない"_s}, .items = closingDays()}}},
    };
}

QVector<data::FieldDef> listFields()
{
    // The browse passes true to customerFields, while the editor passes false.
    return customerFields(ui::Session::current().dm.SQLC_DB, true);
}

} // namespace

TF_custmor::TF_custmor(QWidget *parent)
    : KanaMasterBrowse(custmorDef(), listFields(), parent)
{
    // The joined address is attached to the browse dataset CDS_Q once, at construction.
    attachJoinedAddress(CDS_Q());
    A_P_ICHIRAN = ui::makeAction(this, u"A_P_ICHIRAN"_s, u"一覧表"_s);
    A_P_LABEL = ui::makeAction(this, u"A_P_LABEL"_s, u"宛名ラベル"_s);
    // Each print action runs its print through ui::guarded from the triggered slot.
    connect(A_P_ICHIRAN, &QAction::triggered, this,
            [this] { ui::guarded([this] { printMasterList(reports::MasterList::Customers); }); });
    connect(A_P_LABEL, &QAction::triggered, this,
            [this] { ui::guarded([this] { printAddressLabels(reports::LabelSource::Customers); }); });
    setPrintActions({A_P_ICHIRAN, A_P_LABEL});
}

QString TF_custmor::listSql(data::Params &params)
{
    // On each call, the search clauses add their parameters to params, and the statement is
    // rebuilt with the current kana tab and list order.
    return customerBrowseSql(searchDialog().clauses(params), TC_KANA->currentIndex(), listOrder());
}

Value TF_custmor::runEditor(const QString &key, const QString &code)
{
    return runCodedEditor<TF_custmor_sub>(this, key, code);
}

} // namespace tamarack::masters
