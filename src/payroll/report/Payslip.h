#pragma once

#include "core/Decimal4.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <QVector>

namespace tamarack::data { class DM_db_lookup; }

namespace tamarack::payroll {

class DM_db_kyuyo;

// What the payroll documents print of one statement: a copy taken from the payroll
// module as it holds the statement open, so filling never moves the module's cursors.
struct PayslipLine {
    QString jissekiId;
    QDate date;
    QString custName, genbaName, genbaWork;
    QString nissuKubun, nissuTani;
    Decimal4 nissu;
    QTime joban, geban; // invalid when not set
    Decimal4 kyukeiJikan, kihonJikan, zangyoJikan, shinyaJikan, kyujitsuJikan, jitsudoJikan;
    Decimal4 kihonKin, zangyoKin, shinyaKin, kyujitsuKin, kinTotal;
};

struct PayslipAllowance {
    QString id; // K_TEATE_HI_ID
    QString jissekiId;
    QString teateId;
    Decimal4 kingaku;
};

struct PayslipDeduction {
    QString name;
    Decimal4 kingaku;
};

struct Payslip {
    QString kyuyoId, kyuyoNo, syainId, syainCd, syainName, bikou;
    QDate kyuyoDate;
    int year = 0;
    int month = 0;
    Decimal4 kihonJikan, zangyoJikan, shinyaJikan, kyujitsuJikan, jitsudoJikan;
    Decimal4 kihonKin, zangyoKin, shinyaKin, kyujitsuKin;
    Decimal4 hiTeateTotal, hiTeateInKin, hiTeateOutKin;
    Decimal4 kazeiKei, hikazeiKei, shikyuKei, kojoKei, kariKei, sashihikiKei;
    QVector<PayslipLine> lines;               // in the statement's order
    QVector<PayslipAllowance> dayAllowances;  // in their natural order (line, key)
    QVector<PayslipAllowance> monthlyAllowances;
    QVector<PayslipDeduction> deductions;
};

// The statement the module holds open.
Payslip payslipOf(DM_db_kyuyo &dm);

// One allowance of the master, as the documents name and sum it.
struct AllowanceKind {
    QString id, name, kazeiKubun, chinginKubun;
};

// The company settings and the per-user style choice the documents follow.
struct PayslipSettings {
    QString kyuyoFormat;  // "A4横", "A4横・休憩有", "A4縦", "A4縦・休憩有", "A4縦・手当別"
    QString printOption;  // KYUYO_P_OPTION1: customer, site, guarding content ("1"/"0")
    bool keepFraction = false; // K_HASU_PRINT_FLG "1"
    QString kaisyaName;
    bool oldAllowanceStyle = false; // USE_OLD_TEATE_MEISAI_FLG "True"
    QVector<AllowanceKind> allowances; // the allowance master in its order
};

PayslipSettings payslipSettings(data::DM_db_lookup &lookup, bool oldAllowanceStyle);

} // namespace tamarack::payroll
