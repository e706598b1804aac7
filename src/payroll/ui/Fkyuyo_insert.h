#pragma once

#include <QDate>
#include "ui/ConditionDialog.h"
#include <functional>

class QLineEdit;

namespace tamarack::ui { class DateField; }

namespace tamarack::payroll {

// "新規給与集計": the guard and the dates of one new statement. The dates follow the
// company's calendar for the guard's pay kind.
class TF_kyuyo_insert : public ui::ConditionDialog {
    Q_OBJECT
public:
    TF_kyuyo_insert(int year, int month, QWidget *parent = nullptr);

    QLineEdit *E_SYAIN_CD;
    QLineEdit *E_SYAIN_NAME;
    ui::DateField *E_S_DATE;
    ui::DateField *E_E_DATE;
    ui::DateField *E_SHIKYUBI;

    QString syainId() const { return m_syainId; }

private:
    void guardChanged();
    void fillDates(const QString &payKind);
    void commit() override;

    int m_year;
    int m_month;
    QString m_syainId;
};

} // namespace tamarack::payroll
