#pragma once

#include "data/Provider.h"
#include "ui/ChoiceDialog.h"

class QCheckBox;
class QLabel;

namespace tamarack::payroll {

// "一括印刷": the statements of the payroll list as it is filtered now, none chosen; the
// user marks the ones to print (pay statements, or address labels with CB_TEATE hidden).
// The allowance-statement choice is remembered under "F_kyuyo_print" beside the size.
class TF_kyuyo_print : public ui::ChoiceDialog {
    Q_OBJECT
public:
    TF_kyuyo_print(const QString &listSql, const data::Params &params, bool labels, QWidget *parent = nullptr);
    ~TF_kyuyo_print() override;

    data::DataSet &CDS_KYUYO_PRINT() { return rows(); }
    bool withAllowances() const;
    // KYUYO_ID and SYAIN_ID of the chosen rows, in the list's order.
    QStringList chosenStatements() { return chosenValues(u"KYUYO_ID"); }
    QStringList chosenGuards() { return chosenValues(u"SYAIN_ID"); }

    ui::DataGrid *grid() const { return choiceGrid(); }
    QLabel *L_SU;
    QCheckBox *CB_TEATE;
};

} // namespace tamarack::payroll
