#pragma once

#include "data/dataset/DataSet.h"

#include <QDialog>

class QAction;
class QLabel;

namespace tamarack::ui { class DataGrid; }

namespace tamarack::billing {

// 一括印刷: the invoices of a billing month for batch printing or labels, none chosen at
// first; 選択 toggles the current row, すべて選択 / すべて非選択 every row. OK needs one
// chosen. The dialog keeps CDS_SEIKYU_PRINT until it is destroyed, so the printing that
// follows reads the choice from it.
class TF_seikyu_print : public QDialog {
    Q_OBJECT
public:
    TF_seikyu_print(int year, int month, QWidget *parent = nullptr);

    data::DataSet &CDS_SEIKYU_PRINT() { return m_selection; }
    int chosen() const { return m_chosen; }
    bool confirmed() const { return m_confirmed; }

    ui::DataGrid *grid;
    QLabel *L_COUNT;
    QAction *A_SELECT;
    QAction *A_ALL_ON;
    QAction *A_ALL_OFF;

public slots:
    void ok();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void toggleCurrent();
    void setAll(bool chosen);
    void showCount();

    data::DataSet m_selection;
    int m_chosen = 0;
    bool m_confirmed = false;
};

} // namespace tamarack::billing
