/*
 * Builds the 隊員 browse window on the kana-indexed master browse; its columns, window names and the
 * TF_syain_sql search rows all come from syainDef. The list SQL combines the search dialog's
 * clauses, the employed/left/all combo, the current kana tab and the list order. Changing the
 * combo reloads the list at once. Derived fields are attached to the list dataset against the
 * session's current date, and rows with a leaving date are drawn in red. Three print actions print
 * the master list, the address book and the address labels.
 */
#include "masters/ui/Fsyain.h"

#include "data/DMdb_m.h"
#include "masters/EmployeeLists.h"
#include "masters/EmployeeRules.h"
#include "masters/ui/Fsyain_sub.h"
#include "masters/ui/KanaTabs.h"
#include "masters/ui/MasterSession.h"
#include "ui/DataGrid.h"
#include "ui/Guarded.h"
#include "ui/Session.h"
#include "ui/WindowState.h"

#include <QAction>
#include <QComboBox>

namespace tamarack::masters {

using namespace Qt::StringLiterals;
using Row = ui::ConditionRow;

namespace {

// Text rows offer "contains" on top of "is" and "is not"; list and code rows get only the last
// two.
const QStringList contains{u"を含む"_s, u"である"_s, u"でない"_s};
const QStringList isOrNot{u"である"_s, u"でない"_s};

// Every row builder prefixes its column with the alias "S. ". containsLimit stays 0 unless given:
// the phone rows pass 11 and the postal-code row passes 6.
Row textRow(const QString &label, const QString &column, int containsLimit = 0)
{
    return {.label = label, .column = column, .operators = contains, .containsLimit = containsLimit, .alias = u"S. "_s};
}

// Among the date rows, only 生年月日 passes startsEmpty as true.
Row dateRow(const QString &label, const QString &column, bool startsEmpty = false)
{
    return {.label = label, .column = column, .kind = Row::Kind::Date, .operators = {u"である"_s, u"以前"_s, u"以後"_s},
            .alias = u"S. "_s, .startsEmpty = startsEmpty};
}

Row listRow(const QString &label, const QString &column, const QStringList &items)
{
    return {.label = label, .column = column, .kind = Row::Kind::List, .operators = isOrNot, .items = items, .alias = u"S. "_s};
}

Row amountRow(const QString &label, const QString &column)
{
    return {.label = label, .column = column, .kind = Row::Kind::Number, .operators = {u"である"_s, u"以上"_s, u"以下"_s},
            .alias = u"S. "_s};
}

KanaBrowseDef syainDef()
{
    // A single width shared by the three pay columns 月給, 日給 and 時給.
    const int money = 80;
    return {
        .browse = {.windowName = u"F_syain"_s,
                   .caption = u"隊員"_s,
                   .heading = u"【隊員】"_s,
                   .menuTitle = u"隊員(&A)"_s,
                   .noun = u"隊員"_s,
                   .keyField = u"SYAIN_ID"_s,
                   .columns = {{.field = u"SYAIN_CD"_s, .title = u"コードNo"_s, .width = 70},
                               {.field = u"SYAIN_NAME"_s, .title = u"氏名"_s, .width = 120},
                               {.field = u"MINARAI_FLG"_s, .title = u"見習"_s, .width = 40},
                               {.field = u"BIRTH"_s, .title = u"生年月日"_s, .width = 85},
                               {.field = u"AGE"_s, .title = u"年齢"_s, .width = 40},
                               {.field = u"SEX"_s, .title = u"性別"_s, .width = 40},
                               {.field = u"KOYO_KUBUN"_s, .title = u"雇用区分"_s, .width = 80},
                               {.field = u"KIHON_HOU"_s, .title = u"給与計算"_s, .width = 60},
                               {.field = u"SHIKYU_KUBUN"_s, .title = u"支給区分"_s, .width = 65},
                               {.field = u"GEKKYU"_s, .title = u"月給"_s, .width = money},
                               {.field = u"NIKKYU"_s, .title = u"日給"_s, .width = money},
                               {.field = u"JIKYU"_s, .title = u"時給"_s, .width = money},
                               {.field = u"NYUSYA"_s, .title = u"入社日"_s, .width = 85},
                               {.field = u"TAISYA"_s, .title = u"退職日"_s, .width = 85},
                               {.field = u"KINZOKU"_s, .title = u"勤続年数"_s, .width = 80},
                               {.field = u"TEL1"_s, .title = u"電話番号"_s, .width = 100},
                               {.field = u"TEL2"_s, .title = u"携帯電話"_s, .width = 100}},
                   .fitField = u"SYAIN_NAME"_s,
                   .designedSize = {1000, 560}},
        .names = employeeNames(),
        .search = {.windowName = u"F_syain_sql"_s,
                   .caption = u"隊員抽出条件"_s,
                   .text = u"隊員を一覧表示する条件を指定してください。"_s,
                   .rows = {{.label = u"コードNo"_s, .column = u"SYAIN_CD"_s, .kind = Row::Kind::Code, .operators = isOrNot,
                             .alias = u"S. "_s},
                            textRow(u"ふりがな"_s, u"SYAIN_NAME_KANA"_s), textRow(u"隊員名"_s, u"SYAIN_NAME"_s),
                            dateRow(u"入社日"_s, u"NYUSYA"_s), dateRow(u"退職日"_s, u"TAISYA"_s),
                            listRow(u"給与計算"_s, u"KIHON_HOU"_s, payMethods()),
                            amountRow(u"月給"_s, u"GEKKYU"_s), amountRow(u"日給"_s, u"NIKKYU"_s),
                            amountRow(u"時給"_s, u"JIKYU"_s),
                            listRow(u"雇用区分"_s, u"KOYO_KUBUN"_s, employmentTypes()),
                            listRow(u"性別"_s, u"SEX"_s, {u"男"_s, u"女"_s}), dateRow(u"生年月日"_s, u"BIRTH"_s, true),
                            textRow(u"電話番号"_s, u"TEL1"_s, 11), textRow(u"携帯電話"_s, u"TEL2"_s, 11),
                            textRow(u"〒"_s, u"YUBIN"_s, 6), textRow(u"都道府県"_s, u"ADDRESS1"_s),
                            textRow(u"市区町村"_s, u"ADDRESS2"_s), textRow(u"町域"_s, u"ADDRESS3"_s),
                            textRow(u"番地"_s, u"ADDRESS4"_s)}},
    };
}

} // namespace

TF_syain::TF_syain(QWidget *parent)
    : KanaMasterBrowse(syainDef(), employeeListFields(ui::Session::current().dm.SQLC_DB), parent)
{
    // The lambda asks the session for today's date each time it is called, rather than once at
    // construction.
    attachServiceFields(CDS_Q(), [] { return ui::Session::current().today(); });
    grid()->setFrozenColumns(2);
    // Rows past the dataset's end get the default colour. Otherwise any non-null TAISYA turns the
    // row red, whatever the date it holds.
    grid()->setRowColor([this](int row) {
        data::DataSet &list = CDS_Q();
        return row < list.recordCount() && !list.rowAt(row).value(u"TAISYA").isNull() ? QColor(Qt::red) : QColor();
    });

    CB_FILTER = new QComboBox(this);
    CB_FILTER->setObjectName(u"CB_FILTER"_s);
    CB_FILTER->setToolTip(u"在職・退職を選択します。"_s);
    CB_FILTER->addItems({u"在職"_s, u"退職"_s, u"<すべて>"_s});
    // The combo never takes keyboard focus, so using it leaves focus where it was.
    CB_FILTER->setFocusPolicy(Qt::NoFocus);
    TC_KANA->placeAbove(grid(), CB_FILTER);
    // Each index change reloads the list, because listSql reads CB_FILTER's current index.
    connect(CB_FILTER, &QComboBox::currentIndexChanged, this, [this] { ui::guarded([this] { loadList(); }); });

    A_P_SYAIN = ui::makeAction(this, u"A_P_SYAIN"_s, u"一覧表"_s);
    A_P_ADDRESS = ui::makeAction(this, u"A_P_ADDRESS"_s, u"住所録"_s);
    A_P_LABEL = ui::makeAction(this, u"A_P_LABEL"_s, u"宛名ラベル"_s);
    connect(A_P_SYAIN, &QAction::triggered, this,
            [this] { ui::guarded([this] { printMasterList(reports::MasterList::Employees); }); });
    connect(A_P_ADDRESS, &QAction::triggered, this,
            [this] { ui::guarded([this] { printMasterList(reports::MasterList::EmployeeAddresses); }); });
    // A guard's label reads "<name>　様", as on the payroll labels.
    connect(A_P_LABEL, &QAction::triggered, this,
            [this] { ui::guarded([this] { printAddressLabels(reports::LabelSource::PayStatements); }); });
    // These three actions make up the print menu of this window.
    setPrintActions({A_P_SYAIN, A_P_ADDRESS, A_P_LABEL});
}

QString TF_syain::listSql(data::Params &params)
{
    // EmployeeFilter is cast straight from the combo index, so the item order 在職, 退職, <すべて> has to
    // match that enum's order.
    return employeeBrowseSql(searchDialog().clauses(params), EmployeeFilter(CB_FILTER->currentIndex()),
                             TC_KANA->currentIndex(), listOrder());
}

Value TF_syain::runEditor(const QString &key, const QString &code)
{
    // Opens TF_syain_sub on the given key and code and returns the editor's result to the browse
    // base.
    return runCodedEditor<TF_syain_sub>(this, key, code);
}

} // namespace tamarack::masters
