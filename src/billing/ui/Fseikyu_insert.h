#pragma once

#include <QDate>
#include "ui/ConditionDialog.h"

class QLineEdit;
class QSpinBox;

namespace tamarack::ui { class DateField; }
namespace tamarack::db { class Connection; }

namespace tamarack::billing {

// 請求書作成条件: the customer of a new invoice, its billing year and month and its period,
// which follows the customer's closing day as the code, year or month change.
class TF_seikyu_insert : public ui::ConditionDialog {
    Q_OBJECT
public:
    TF_seikyu_insert(db::Connection &connection, int year, int month, QWidget *parent = nullptr);

    QLineEdit *E_CUST_CD;
    QLineEdit *E_CUST_NAME;
    QSpinBox *E_Y;
    QSpinBox *E_M;
    QLineEdit *E_SHIMEBI;
    ui::DateField *E_S_DATE;
    ui::DateField *E_E_DATE;

    QString custId() const { return m_custId; }
    QDate from() const;
    QDate to() const;

    void commit() override; // A_COMMIT
    void pickCustomer(); // A_CUST_LIST

private:
    void customerChanged();
    void periodFromClosingDay();

    db::Connection &m_db;
    QString m_custId;
};

} // namespace tamarack::billing
