#pragma once

#include "core/Decimal4.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace tamarack::work_records { class CalcTrace; }

// The money rules of a pay statement, free of datasets: one line's amounts and the
// statement's totals.
namespace tamarack::payroll::calc {

// The company's wage rounding: K_HASU_KIRIAGE_FLG, K_HASU_TANKA and K_HASU_KIN_TOTAL.
struct CompanyRounding {
    QString ceilEveryDay;
    QString hourlyRate;
    QString periodTotal;
};

struct LineInput {
    QString tankaKubun;
    Decimal4 nikkyu, jikyu;
    Decimal4 kihonJikan, zangyoJikan, shinyaJikan, kyujitsuJikan;
    Decimal4 kihonRitsu, zangyoRitsu, shinyaRitsu, kyujitsuRitsu;
    Decimal4 teateInKin, teateOutKin;
};

struct LineAmounts {
    Decimal4 teateTankaHi;   // the line's premium-base allowances per prescribed hour
    Decimal4 teateTankaTsuki;
    Decimal4 teateTanka;     // both together: what the premium base rate adds
    Decimal4 kihonKin, zangyoKin, shinyaKin, kyujitsuKin;
    Decimal4 jitsudoJikan;
    Decimal4 kinTotal;
};

// One line: the basic amount is the whole product rounded once (not the hourly rate);
// premiums use the hourly wage plus the allowance addition, for every wage kind. The
// working goes to `trace` when one is given.
LineAmounts calcLine(const LineInput &in, Decimal4 syoteiJikanHi, Decimal4 teateTankaTsuki,
                     const CompanyRounding &rounding, work_records::CalcTrace *trace = nullptr);

// Monthly allowances in the premium base spread over the prescribed hours of a month; 0
// without prescribed hours.
Decimal4 monthlyAllowanceHourly(Decimal4 inWageBaseSum, Decimal4 syoteiJikanTsuki,
                                work_records::CalcTrace *trace = nullptr);

struct TotalLine {
    QDate date;
    QString kyujitsuKubun;
    QString tankaKubun;
    Decimal4 jitsudoJikan;
    Decimal4 kihonKin, zangyoKin, shinyaKin, kyujitsuKin;
    Decimal4 kihonJikan, zangyoJikan, shinyaJikan, kyujitsuJikan;
};

struct Allowance {
    Decimal4 kingaku;
    QString chinginKubun;
    QString kazeiKubun;
};

struct TotalInput {
    QString kihonHou;
    Decimal4 kihonKinTsuki;
    Decimal4 kariKei;
    std::optional<Decimal4> kojoKei; // none without deduction rows
    std::vector<TotalLine> lines;    // in statement order
    std::vector<Allowance> dayAllowances;
    std::vector<Allowance> monthlyAllowances;
};

struct Totals {
    int syukkinDay = 0, kyusyutsuDay = 0;
    Decimal4 kihonKin, kihonKinHi, kihonKinJikan, zangyoKin, shinyaKin, kyujitsuKin;
    Decimal4 hiTeateIn, hiTeateOut, tsukiTeateIn, tsukiTeateOut, hiTeateTotal, tsukiTeateTotal;
    Decimal4 kihonJikan, zangyoJikan, shinyaJikan, kyujitsuJikan;
    Decimal4 shikyuKei, kazeiKei, hikazeiKei;
    std::optional<Decimal4> kojoKei;
    Decimal4 sashihikiKei;
};

Totals calcTotals(const TotalInput &in, const CompanyRounding &rounding);

} // namespace tamarack::payroll::calc
