#include "AmountCalc.h"

#include "Words.h"
#include "core/Rounding.h"

namespace tamarack::work_records::calc {

namespace {

bool ceilsEveryDay(const PayRounding &rules)
{
    return rules.ceilEveryDay == words::CeilEveryDay;
}

} // namespace

Decimal4 payRound(const ExactProduct &amount, const PayRounding &rules)
{
    if (ceilsEveryDay(rules) || rules.hourlyRate == words::RoundUp)
        return Decimal4::fromInt(amount.ceil());
    if (rules.hourlyRate == words::RoundHalf)
        return Decimal4::fromInt(amount.roundHalfAway());
    return amount.rounded(); // "端数処理しない": four places
}

std::optional<Decimal4> basicPay(const QString &basis, Decimal4 dailyRate, Decimal4 hourlyRate, Decimal4 multiplier,
                                 Decimal4 basicHours, const PayRounding &rules)
{
    if (basis == words::GuardMonthly)
        return Decimal4();
    if (basis == words::GuardDaily || basis == words::FixedDaily)
        return payRound(Decimal4::product({dailyRate, multiplier}), rules);
    if (basis == words::GuardHourly || basis == words::FixedHourly)
        return payRound(Decimal4::product({hourlyRate, multiplier, basicHours}), rules);
    return std::nullopt;
}

Decimal4 premiumPay(Decimal4 hours, Decimal4 hourlyRate, Decimal4 addOn, Decimal4 multiplier, const PayRounding &rules)
{
    // The hourly premium rate is a value of its own, kept at four places before any rule
    // applies to it: 1,285.7143 x 0.35 is a rate of 450, not of 450.000005.
    const Decimal4 rate = Decimal4::product({hourlyRate + addOn, multiplier}).rounded();
    if (ceilsEveryDay(rules))
        return Decimal4::fromInt(Decimal4::product({hours, rate}).ceil());
    // A whole-yen rate times hours of four places is exact.
    if (rules.hourlyRate == words::RoundUp)
        return hours * Decimal4::fromInt(rate.ceil());
    if (rules.hourlyRate == words::RoundHalf)
        return hours * Decimal4::fromInt(rate.roundHalfAway());
    return hours * rate;
}

Decimal4 allowanceAddOn(Decimal4 allowancesInWageBase, Decimal4 divisor)
{
    if (divisor.isZero())
        return {};
    return allowancesInWageBase / divisor;
}

Decimal4 billRound(const ExactProduct &amount, const QString &mode)
{
    return Decimal4::fromInt(roundWhole(amount, mode));
}

Decimal4 taxExclusivePrice(Decimal4 price, Decimal4 rate, RoundingMode mode)
{
    const Decimal4 withTax = Decimal4::fromInt(100) + rate;
    if (withTax.isZero())
        return Decimal4();
    return Decimal4::fromInt(roundWhole(price * Decimal4::fromInt(100) / withTax, mode));
}

QString wageBasis(const QString &payMethod, const QString &forMonthly, const QString &forDaily, const QString &forHourly)
{
    if (payMethod == words::Monthly)
        return forMonthly;
    if (payMethod == words::Daily)
        return forDaily;
    if (payMethod == words::Hourly)
        return forHourly;
    return {};
}

PayRates payRates(const QString &basis, Decimal4 guardDaily, Decimal4 guardHourly, Decimal4 categoryDaily,
                  Decimal4 categoryHourly)
{
    if (basis == words::GuardMonthly || basis == words::GuardHourly)
        return {Decimal4(), guardHourly};
    if (basis == words::GuardDaily)
        return {guardDaily, guardHourly};
    if (basis == words::FixedDaily)
        return {categoryDaily, categoryHourly};
    if (basis == words::FixedHourly)
        return {Decimal4(), categoryHourly};
    return {};
}

} // namespace tamarack::work_records::calc
