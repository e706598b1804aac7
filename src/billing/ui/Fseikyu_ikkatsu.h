#pragma once

#include "billing/InvoiceBatch.h"

#include "ui/ConditionDialog.h"

class QCheckBox;
class QComboBox;
class QRadioButton;

namespace tamarack::ui { class DateField; }
namespace tamarack::db { class Connection; }

namespace tamarack::billing {

// 請求書一括作成条件: the closing day (those the customers have), the period it gives in the
// billing month (or as typed), what to do with invoices already made for the period, whether
// customers without work records get one, and which kinds of lines to aggregate.
class TF_seikyu_ikkatsu : public ui::ConditionDialog {
    Q_OBJECT
public:
    TF_seikyu_ikkatsu(db::Connection &connection, int year, int month, QWidget *parent = nullptr);

    int run(); // loads the closing days and runs modally; Accepted when confirmed
    BatchConditions conditions() const;

    QComboBox *CB_SHIMEBI;
    ui::DateField *E_S_DATE;
    ui::DateField *E_E_DATE;
    QRadioButton *RB_NOT_CALC;
    QRadioButton *RB_OVER_WRITE;
    QRadioButton *RB_JISSEKI;
    QRadioButton *RB_JISSEKI_NOT;
    QCheckBox *CB_NINKU;
    QCheckBox *CB_BUZAI;

    // The closing day chosen: the period it gives in the billing month.
    void chooseClosingDay(int index);
    void commit() override; // A_COMMIT

private:
    db::Connection &m_db;
    int m_year;
    int m_month;
};

} // namespace tamarack::billing
