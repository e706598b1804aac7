#pragma once

#include "ui/ChoiceDialog.h"

class QLabel;

namespace tamarack::billing {

// 一括印刷: the invoices of a billing month for batch printing or labels, none chosen at
// first. The dialog keeps CDS_SEIKYU_PRINT until it is destroyed, so the printing that
// follows reads the choice from it.
class TF_seikyu_print : public ui::ChoiceDialog {
    Q_OBJECT
public:
    TF_seikyu_print(int year, int month, QWidget *parent = nullptr);

    data::DataSet &CDS_SEIKYU_PRINT() { return rows(); }
    int chosen() const { return chosenCount(); }

    ui::DataGrid *grid;
    QLabel *L_COUNT;
};

} // namespace tamarack::billing
