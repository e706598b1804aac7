/*
 * Builds the 一括印刷 selection list for one billing month. The ChoiceDialog base supplies the grid,
 * the count label and the dataset. The constructor names them, fills the dataset from the session
 * database with the SQL that printSelectionSql builds, and then lays out the columns.
 */
#include "billing/ui/Fseikyu_print.h"

#include "billing/InvoiceList.h"
#include "data/DMdb_m.h"
#include "data/Provider.h"
#include "data/settings/Config.h"
#include "ui/DataGrid.h"
#include "ui/Session.h"

#include <QLabel>

namespace tamarack::billing {

using namespace Qt::StringLiterals;

TF_seikyu_print::TF_seikyu_print(int year, int month, QWidget *parent)
    : ui::ChoiceDialog({.windowName = u"F_seikyu_print"_s,
                        .caption = u"一括印刷"_s,
                        .dataSetName = u"CDS_SEIKYU_PRINT"_s,
                        .noneChosenWarning = u"印刷する請求書を選択してください。"_s,
                        .designedSize = QSize(760, 420),
                        .countCaption = u"選択"_s},
                       parent)
{
    grid = choiceGrid();
    grid->setObjectName(u"DBG_SEIKYU_PRINT"_s);
    L_COUNT = countLabel();
    L_COUNT->setObjectName(u"L_COUNT"_s);
    addToolButtons({A_SELECT, A_ALL_ON, A_ALL_OFF});

    ui::Session &s = ui::Session::current();
    // The field definitions go on before the fill, so the rows are read into these fields.
    rows().setFieldDefs(printSelectionFieldDefs());
    data::Params params;
    // Sorting by entry order is asked for only when the config's SORT_ORDER is exactly 登録順.
    // printSelectionSql fills params, and fillDataSet then reads them, so the two calls must stay
    // in this order.
    const QString sql = printSelectionSql(year, month, s.config.kankyo.SORT_ORDER == u"登録順", params);
    data::fillDataSet(s.dm.SQLC_DB, rows(), sql, params);
    // The choice, issued mark, number, date and customer stay in view while the rest scrolls.
    showRows({{u"CHOICE"_s, u"選択"_s, 36}, {u"SUMI_FLG"_s, u"発行"_s, 40}, {u"SEIKYU_NO"_s, u"No"_s, 70},
              {u"SEIKYU_DATE"_s, u"発行日"_s, 80}, {u"CUST_NAME"_s, u"契約先名"_s, 170},
              {u"SEIKYUSAKI"_s, u"請求先"_s, 170}, {u"SEIKYU_TANTO"_s, u"自社担当者"_s, 80},
              {u"S_DATE"_s, u"自"_s, 45}, {u"E_DATE"_s, u"至"_s, 45}, {u"S_GOKEI"_s, u"請求金額"_s, 90},
              {u"BIKOU2"_s, u"覚書"_s, 160}},
             5);
}

} // namespace tamarack::billing
