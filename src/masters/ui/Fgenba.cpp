/*
 * Browses all sites through KanaMasterBrowse, using the company's own word for a site in every
 * caption and label. genbaDef supplies the grid columns, the name fields and the rows of the
 * search dialog. listFields supplies the field layout from the same browse SQL. listSql joins the
 * contract state from CB_FILTER, the search clauses, the kana tab and the list order into one
 * query. New and edit open the site editor, and print produces the site master list.
 */
#include "masters/ui/Fgenba.h"

#include "data/DMdb_lookup.h"
#include "data/DMdb_m.h"
#include "db/Statement.h"
#include "masters/CustomerOps.h"
#include "masters/SiteOps.h"
#include "masters/ui/Fcust_list.h"
#include "masters/ui/KanaTabs.h"
#include "masters/ui/MasterSession.h"
#include "masters/ui/SiteEditorLauncher.h"
#include "masters/ui/SiteWords.h"
#include "ui/DataGrid.h"
#include "ui/Guarded.h"
#include "ui/Session.h"

#include <QComboBox>

namespace tamarack::masters {

using namespace Qt::StringLiterals;
using Row = ui::ConditionRow;

namespace {

// A column of the lookup copy's row whose `byField` holds `value`; empty when there is none.
QString lookedUp(const QString &table, const QString &byField, const QString &resultField, const QString &value)
{
    return ui::Session::current().lookup.copy(table).lookup(byField, Value(value), resultField).toText();
}

// The duty categories as the database holds them: a fixed list of names would find nothing
// where the categories are named otherwise.
QStringList dutyNames()
{
    // A lookup set that is not open gives no names, so the duty row then offers no choices.
    data::DataSet &duties = ui::Session::current().lookup.CDS_T_G_KUBUN();
    QStringList names;
    for (int i = 0; duties.isOpen() && i < duties.recordCount(); ++i)
        names << duties.rowAt(i).value(u"G_KUBUN_NAME").toText();
    return names;
}

// The key rows turn what is typed into a key. A duty category name goes through T_G_KUBUN, and a
// customer code, uppercased so that "ab1" finds "AB1", goes through T_CUSTMOR. The customer row
// can also show the customer's name and open the customer picker.
QVector<Row> searchRows(const QString &word)
{
    const QStringList contains{u"を含む"_s, u"である"_s, u"でない"_s};
    const QStringList equals{u"である"_s, u"でない"_s};
    const QStringList dates{u"である"_s, u"以前"_s, u"以後"_s};
    // Every condition is qualified with the alias "G. " that the site browse SQL gives the site
    // table.
    const QString g = u"G. "_s;
    return {
        {.label = u"コードNo"_s, .column = u"GENBA_CD"_s, .kind = Row::Kind::Code, .operators = equals, .alias = g},
        {.label = u"ふりがな"_s, .column = u"GENBA_NAME_KANA"_s, .operators = contains, .alias = g},
        {.label = word + u"名"_s, .column = u"GENBA_NAME"_s, .operators = contains, .alias = g},
        {.label = word + u"区分"_s, .column = u"G_KUBUN_ID"_s, .kind = Row::Kind::Key, .operators = equals,
         .items = dutyNames(), .alias = g,
         .keyOf = [](const QString &name) { return lookedUp(u"T_G_KUBUN"_s, u"G_KUBUN_NAME"_s, u"G_KUBUN_ID"_s, name); }},
        {.label = u"契約先"_s, .column = u"CUST_ID"_s, .kind = Row::Kind::Key, .operators = equals, .alias = g,
         .keyOf = [](const QString &code) { return lookedUp(u"T_CUSTMOR"_s, u"CUST_CD"_s, u"CUST_ID"_s, code.toUpper()); },
         .nameOf = [](const QString &code) { return lookedUp(u"T_CUSTMOR"_s, u"CUST_CD"_s, u"CUST_NAME"_s, code.toUpper()); },
         .pick = [](QWidget *parent, const QString &typed) { return pickCustomerCode(parent, typed); }},
        {.label = u"警備内容"_s, .column = u"GENBA_WORK"_s, .operators = contains, .alias = g},
        {.label = u"開始日"_s, .column = u"START_DATE"_s, .kind = Row::Kind::Date, .operators = dates, .alias = g,
         .missingDate = Row::MissingDate::Earliest},
        {.label = u"終了日"_s, .column = u"END_DATE"_s, .kind = Row::Kind::Date, .operators = dates, .alias = g,
         .missingDate = Row::MissingDate::Latest},
        {.label = u"契約区分"_s, .column = u"END_FLG"_s, .kind = Row::Kind::List, .items = contractStates(), .alias = g},
        {.label = u"締め日"_s, .column = u"SHIMEBI"_s, .kind = Row::Kind::List, .operators = equals, .items = closingDays(),
         .alias = g},
    };
}

KanaBrowseDef genbaDef(const QString &word)
{
    return {
        .browse = {.windowName = u"F_genba"_s,
                   .caption = word,
                   .heading = u"【%1】"_s.arg(word),
                   .menuTitle = word + u"(&A)"_s,
                   .noun = word,
                   .keyField = u"GENBA_ID"_s,
                   .columns = {{.field = u"GENBA_CD"_s, .title = u"コードNo"_s, .width = 70},
                               {.field = u"GENBA_NAME"_s, .title = word + u"名"_s, .width = 200},
                               {.field = u"CUST_NAME"_s, .title = u"契約先名"_s, .width = 180},
                               {.field = u"G_KUBUN_NAME"_s, .title = word + u"区分"_s, .width = 170},
                               {.field = u"TOKUTEI_FLG"_s, .title = u"種別"_s, .width = 60},
                               {.field = u"START_DATE"_s, .title = u"開始日"_s, .width = 85},
                               {.field = u"END_DATE"_s, .title = u"終了日"_s, .width = 85},
                               {.field = u"END_FLG"_s, .title = u"契約区分"_s, .width = 80},
                               {.field = u"BIKOU"_s, .title = u"備考"_s, .width = 200}},
                   .fitField = u"BIKOU"_s,
                   .designedSize = {1080, 520}},
        .names = siteNames(),
        .search = {.windowName = u"F_genba_sql"_s,
                   .caption = word + u"抽出条件"_s,
                   .text = word + u"を一覧表示する条件を指定してください。"_s,
                   .rows = searchRows(word)},
    };
}

// The SQL is built with every state, no clauses, kana tab 0 and registration order, only to learn
// its columns. The parameters it fills are not used.
QVector<data::FieldDef> listFields()
{
    data::Params params;
    const QString sql = siteBrowseSql(kAllStates, {}, 0, u"登録順"_s, params);
    QVector<data::FieldDef> fields = listFieldsOf(ui::Session::current().dm.SQLC_DB, sql);
    for (data::FieldDef &f : fields)
        if (f.name == u"START_DATE" || f.name == u"END_DATE")
            f.displayFormat = u"yyyy/MM/dd"_s;
    return fields;
}

} // namespace

TF_genba::TF_genba(QWidget *parent)
    : KanaMasterBrowse(genbaDef(siteWord()), listFields(), parent), m_word(siteWord())
{
    CB_FILTER = new QComboBox(this);
    CB_FILTER->setObjectName(u"CB_FILTER"_s);
    CB_FILTER->setToolTip(u"契約区分を選択します。"_s);
    // kAllStates comes last, after the contract states. Click focus keeps the combo out of the tab
    // order, and any change of selection reloads the list.
    CB_FILTER->addItems(contractStates() + QStringList{kAllStates});
    CB_FILTER->setFocusPolicy(Qt::ClickFocus);
    connect(CB_FILTER, &QComboBox::currentIndexChanged, this, [this] { ui::guarded([this] { loadList(); }); });
    // The tabs and the state list share the line above the grid.
    TC_KANA->placeAbove(grid(), CB_FILTER);
}

// The search clauses bind into their own list. Those bindings are added after the ones
// siteBrowseSql writes into params, and the clause text itself is built into the SQL.
QString TF_genba::listSql(data::Params &params)
{
    data::Params conditions;
    const QString clauses = searchDialog().clauses(conditions);
    const QString sql = siteBrowseSql(CB_FILTER->currentText(), clauses, TC_KANA->currentIndex(), listOrder(), params);
    params.insert(params.end(), conditions.begin(), conditions.end());
    return sql;
}

// An empty key opens the editor for a new site. The customer argument is null in both cases.
Value TF_genba::runEditor(const QString &key, const QString &)
{
    return openSiteEditor(this, key.isEmpty() ? Value() : Value(key), Value());
}

void TF_genba::print()
{
    printMasterList(reports::MasterList::Sites, m_word);
}

} // namespace tamarack::masters
