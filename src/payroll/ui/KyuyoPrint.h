#pragma once

class QWidget;

namespace tamarack::payroll {

class DM_db_kyuyo;
class TF_kyuyo;

// The payroll documents from the windows, each ending in the preview.
// "給与一覧表": the list's rows as they are shown.
void printPayrollList(QWidget *parent, TF_kyuyo &list);
// "勤務実績明細書": the statements chosen in the batch selection, with the allowance
// statements when asked, built under the progress window (中止 keeps the pages made).
void printChosenStatements(QWidget *parent, TF_kyuyo &list);
// "宛名ラベル": labels of the guards of the chosen statements.
void printChosenLabels(QWidget *parent, TF_kyuyo &list);
// The statement the module holds open: its pay statement or its allowance statement.
void printOpenStatement(QWidget *parent, DM_db_kyuyo &dm, bool allowanceStatement);

} // namespace tamarack::payroll
