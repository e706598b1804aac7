#pragma once

#include "core/Decimal4.h"
#include "core/Rounding.h"

#include <QString>
#include <optional>

namespace tamarack::work_records { class CalcTrace; }

// Money rules of a work record, free of datasets. Each function tells its working to
// `trace` when one is given.
namespace tamarack::work_records::calc {

// The company's wage rounding: K_HASU_KIRIAGE_FLG ("1": every day's wage up to the
// yen) and K_HASU_TANKA ("四捨五入", "切上げ", anything else: no rounding).
struct PayRounding {
    QString ceilEveryDay;
    QString hourlyRate;
};

// A whole day's or hours' wage under the company's rounding, applied once to the
// exact product of its factors.
Decimal4 payRound(const ExactProduct &amount, const PayRounding &rules, CalcTrace *trace = nullptr);
// The rounding words a trace shows for the company's wage rounding.
QString payRoundingWords(const PayRounding &rules);

// Basic pay by wage basis: per record for daily bases, per basic hour for hourly
// ones; none for an empty basis. A monthly basis earns 0 here.
std::optional<Decimal4> basicPay(const QString &basis, Decimal4 dailyRate, Decimal4 hourlyRate, Decimal4 multiplier,
                                 Decimal4 basicHours, const PayRounding &rules, CalcTrace *trace = nullptr);

// Premium pay of some hours at (hourly rate + allowance add-on) × multiplier. With the
// every-day flag the amount is rounded up; otherwise the rate is rounded (or not) and
// the amount may keep fractions of a yen. Each rounding applies to an exact product.
Decimal4 premiumPay(Decimal4 hours, Decimal4 hourlyRate, Decimal4 addOn, Decimal4 multiplier, const PayRounding &rules,
                    CalcTrace *trace = nullptr);

// The day's premium-relevant allowances spread over the divisor hours; 0 without a divisor.
Decimal4 allowanceAddOn(Decimal4 allowancesInWageBase, Decimal4 divisor, CalcTrace *trace = nullptr);

// A billing or material amount (price × quantity, formed exactly) rounded once to the
// yen by the site's HASU_SYORI.
Decimal4 billRound(const ExactProduct &amount, const QString &mode, CalcTrace *trace = nullptr);

// A tax-inclusive price without its tax: price × 100 / (100 + rate) in four-place fixed
// point, then rounded to the yen by `mode`; 0 at rate -100. Work records round half away
// from zero, invoices by their own HASU_SYORI.
Decimal4 taxExclusivePrice(Decimal4 price, Decimal4 rate, RoundingMode mode);

// The wage basis (K_TANI) a category gives a guard paid by `payMethod`.
QString wageBasis(const QString &payMethod, const QString &forMonthly, const QString &forDaily, const QString &forHourly,
                  CalcTrace *trace = nullptr);

struct PayRates {
    Decimal4 daily;
    Decimal4 hourly;
};

// Daily and hourly rate of a wage basis from the guard's and the category's wages.
PayRates payRates(const QString &basis, Decimal4 guardDaily, Decimal4 guardHourly, Decimal4 categoryDaily,
                  Decimal4 categoryHourly, CalcTrace *trace = nullptr);

} // namespace tamarack::work_records::calc
