#pragma once

#include "payroll/PayrollBatch.h"

#include "ui/ConditionDialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

namespace tamarack::ui { class DateField; }

namespace tamarack::payroll {

struct PayCalendar;

// "給与一括集計": the conditions of a batch creation. The pay month and the wage-basis and
// employment-kind conditions come from the list and are shown read-only; the dates follow
// the company's calendar for the chosen pay kind until the user types them.
class TF_kyuyo_ikkatsu : public ui::ConditionDialog {
    Q_OBJECT
public:
    explicit TF_kyuyo_ikkatsu(const BatchConditions &fromList, QWidget *parent = nullptr);

    // The conditions as confirmed.
    BatchConditions conditions() const;
    bool matchListToBatch() const;

    QLineEdit *E_Y;
    QLineEdit *E_M;
    QComboBox *CB_SHIKYU_KUBUN;
    QLineEdit *E_KIHON_HOU;
    QLineEdit *E2;
    QLineEdit *E_KOYO_KUBUN;
    QLineEdit *E4;
    ui::DateField *E_S_DATE;
    ui::DateField *E_E_DATE;
    ui::DateField *E_SHIKYUBI;
    QCheckBox *CB_KANSEI;
    QCheckBox *CB_TSUKI_TEATE;
    QCheckBox *CB_KOJO;
    QRadioButton *RB_OVER_WRITE;
    QRadioButton *RB_NOT_CALC;
    QRadioButton *RB_JISSEKI;
    QRadioButton *RB_JISSEKI_NOT;
    QCheckBox *CB_RE_SQL;

private:
    void fillDates();
    void commit() override;

    BatchConditions m_base;
};

} // namespace tamarack::payroll
