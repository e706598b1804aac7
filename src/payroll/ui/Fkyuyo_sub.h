#pragma once

#include "archive/ui/DocumentEditor.h"

class QAction;
class QLabel;

namespace tamarack::payroll {

class DM_db_kyuyo;

// "給与": the statement the payroll module holds open — header, totals, lines, monthly
// allowances and deductions — saved whole in one transaction or discarded whole. The
// caller opens the statement (KYUYO_OPEN) before running it.
class TF_kyuyo_sub : public archive::DocumentEditor {
    Q_OBJECT
public:
    TF_kyuyo_sub(DM_db_kyuyo &dm, bool newStatement, QWidget *parent = nullptr);

    QLabel *P_KUBUN;
    QAction *A_LOAD;
    QAction *A_INSERT;
    QAction *A_APPEND;
    QAction *A_DELETE;
    QAction *A_SYUKEI;
    QAction *A_PRINT;
    QAction *A_P_KYUYO_MEISAI;
    QAction *A_P_TEATE_MEISAI;
    QAction *A_SYAIN_INFO;
    QAction *A_GENBA_INFO;

    // Opens the statement and runs the editor on it; true when it was saved.
    static bool editStatement(QWidget *parent, const QString &kyuyoId);

protected:
    void openData() override;
    // The totals as the lines stand go with the save.
    void beforeSave() override;
    void pageShown(int page) override;

private:
    void recalculateIfPending();
    void editLine();
    void insertLine();
    void appendRow();
    void deleteRow();
    void openGuard();
    void openSite();
    void pageActions(int page);
    void aggregate();
    void print(bool allowanceStatement);

    DM_db_kyuyo &m_dm;
};

// "集計するデータの選択": which parts an aggregation replaces.
struct AggregationParts {
    bool workRecords = true;
    bool monthlyAllowances = true;
    bool deductions = true;
};
bool chooseAggregationParts(QWidget *parent, AggregationParts &parts);

} // namespace tamarack::payroll
