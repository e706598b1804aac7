/*
 * A choice dialog listing the statements that the payroll list's statement and parameters return
 * now, with an in-memory CHOICE column that starts unset for every row. The user marks rows, and
 * the caller reads their KYUYO_ID and SYAIN_ID values through chosenStatements and chosenGuards.
 * The allowance-statement check box is read from and written back to the window settings, and it
 * is hidden for label printing.
 */
#include "payroll/ui/Fkyuyo_print.h"

#include "data/DMdb_m.h"
#include "data/settings/WindowSettings.h"
#include "db/Statement.h"
#include "payroll/ui/StatementChoiceColumns.h"
#include "ui/DataGrid.h"
#include "ui/Session.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>

namespace tamarack::payroll {

using namespace Qt::StringLiterals;

namespace {
const QString kWindow = u"F_kyuyo_print"_s;
} // namespace

TF_kyuyo_print::TF_kyuyo_print(const QString &listSql, const data::Params &params, bool labels, QWidget *parent)
    : ui::ChoiceDialog({.windowName = kWindow,
                        .caption = u"一括印刷"_s,
                        .dataSetName = u"CDS_KYUYO_PRINT"_s,
                        .noneChosenWarning = u"印刷する隊員を選択してください。"_s,
                        .designedSize = QSize(760, 460)},
                       parent)
{
    choiceGrid()->setObjectName(u"DBG_KYUYO_PRINT"_s);
    L_SU = countLabel();
    L_SU->setObjectName(u"L_SU"_s);
    addToolButtons({A_ALL_OFF, A_ALL_ON});

    CB_TEATE = new QCheckBox(u"手当明細書も印刷する(&T)"_s, this);
    CB_TEATE->setObjectName(u"CB_TEATE"_s);
    // Any stored value other than "False", including none at all, checks the box, so the first
    // opening prints allowance statements too.
    CB_TEATE->setChecked(settings::WindowSettings(kWindow).string(u"TEATE"_s) != u"False");
    CB_TEATE->setVisible(!labels);
    buttonRow()->insertWidget(0, CB_TEATE);

    // The list's statement as it is filtered now; nothing chosen.
    ui::Session &s = ui::Session::current();
    // The field definitions come from the list's own statement so the grid has its columns. Fields
    // ending in _KEI get the ",0" display format.
    QVector<data::FieldDef> fields = data::fieldDefsOf(db::Statement(s.dm.SQLC_DB, listSql));
    for (data::FieldDef &def : fields) {
        if (def.name.endsWith(u"_KEI"))
            def.setFormat(u",0"_s);
    }
    // CHOICE is a two-character text field kept in memory only. It is added before fillDataSet,
    // which therefore fills a data set that already has it.
    fields.append(data::FieldDef::text(u"CHOICE"_s, 2).inMemory());
    rows().setFieldDefs(fields);
    data::fillDataSet(s.dm.SQLC_DB, rows(), listSql, params);
    showRows(statementChoiceColumns(), 4);
}

TF_kyuyo_print::~TF_kyuyo_print()
{
    // Written on destruction whether the dialog was accepted or cancelled; in label mode the
    // hidden box writes back the value it was loaded with.
    settings::WindowSettings(kWindow).setString(u"TEATE"_s, CB_TEATE->isChecked() ? u"True"_s : u"False"_s);
}

bool TF_kyuyo_print::withAllowances() const
{
    // In label mode the box is hidden, so allowances are never printed, whatever the box holds.
    return !CB_TEATE->isHidden() && CB_TEATE->isChecked();
}

} // namespace tamarack::payroll
