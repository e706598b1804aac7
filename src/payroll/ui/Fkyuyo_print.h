#pragma once

#include "data/Provider.h"
#include "data/dataset/DataSet.h"

#include <QDialog>

class QAction;
class QCheckBox;
class QLabel;
class QPushButton;

namespace tamarack::ui { class DataGrid; }

namespace tamarack::payroll {

// "一括印刷": the statements of the payroll list as it is filtered now, none chosen; the
// user marks the ones to print (pay statements, or address labels with CB_TEATE hidden).
// Size and the allowance-statement choice are remembered under "F_kyuyo_print".
class TF_kyuyo_print : public QDialog {
    Q_OBJECT
public:
    TF_kyuyo_print(const QString &listSql, const data::Params &params, bool labels, QWidget *parent = nullptr);
    ~TF_kyuyo_print() override;

    data::DataSet &CDS_KYUYO_PRINT() { return m_rows; }
    bool confirmed() const { return m_confirmed; }
    bool withAllowances() const;
    // KYUYO_ID and SYAIN_ID of the chosen rows, in the list's order.
    QStringList chosenStatements();
    QStringList chosenGuards();
    int chosenCount() const { return m_chosen; }

    ui::DataGrid *grid() const { return m_grid; }
    QLabel *L_SU;
    QCheckBox *CB_TEATE;
    QAction *A_SELECT;
    QAction *A_ALL_ON;
    QAction *A_ALL_OFF;
    QPushButton *B_OK;
    QPushButton *B_CANCEL;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setChoice(bool all, bool on);
    void toggle();
    void showCount();
    void ok();
    QStringList chosen(const char16_t *field);

    data::DataSet m_rows{QStringLiteral("CDS_KYUYO_PRINT")};
    ui::DataGrid *m_grid;
    int m_chosen = 0;
    bool m_confirmed = false;
};

} // namespace tamarack::payroll
