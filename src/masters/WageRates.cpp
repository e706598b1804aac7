/*
 * Computes daily and hourly wage rates from a monthly or daily amount and rounds each one by a
 * RateRounding rule. Zero divisors return zero or no value instead of dividing.
 */
#include "masters/WageRates.h"

#include "core/Rounding.h"

namespace tamarack::masters {

QStringList rateRoundingWords()
{
    return {QStringLiteral("四捨五入"), QStringLiteral("切上げ"), QStringLiteral("端数処理しない")};
}

Decimal4 roundRate(Decimal4 rate, RateRounding rounding)
{
    switch (rounding) {
    // HalfAway uses Roundoff and Ceiling rounds up, both to a whole number; None returns the rate
    // unchanged.
    case RateRounding::HalfAway: return Decimal4::fromInt(Roundoff(rate));
    case RateRounding::Ceiling: return Decimal4::fromInt(roundWhole(rate, RoundingMode::Ceiling));
    case RateRounding::None: break;
    }
    return rate;
}

namespace {

// a × 12 ÷ b, divided once so that "端数処理しない" keeps the exact rate to four places.
Decimal4 perTwelfth(Decimal4 amount, Decimal4 divisor)
{
    return amount * Decimal4::fromInt(12) / divisor;
}

} // namespace

Decimal4 dailyRate(Decimal4 monthly, Decimal4 days, Decimal4 daysOff, RateRounding rounding)
{
    // Zero working days returns zero. Example: 300,000 monthly with 30 days and 5 off gives
    // 300,000 × 12 / 25 = 144,000.
    const Decimal4 working = days - daysOff;
    if (working == Decimal4())
        return {};
    return roundRate(perTwelfth(monthly, working), rounding);
}

std::optional<Decimal4> hourlyFromMonthly(Decimal4 monthly, Decimal4 days, Decimal4 daysOff,
                                          std::optional<Decimal4> hoursPerDay, RateRounding rounding)
{
    // Missing or zero hours per day gives no value, while zero working days gives zero.
    if (!hoursPerDay || *hoursPerDay == Decimal4())
        return std::nullopt;
    const Decimal4 working = days - daysOff;
    if (working == Decimal4())
        return Decimal4();
    // Example: 240,000 monthly, 8 hours a day and 25 working days give 2,880,000 / 200 = 14,400.
    return roundRate(perTwelfth(monthly, *hoursPerDay * working), rounding);
}

std::optional<Decimal4> hourlyFromDaily(Decimal4 daily, std::optional<Decimal4> hoursPerDay, RateRounding rounding)
{
    if (!hoursPerDay || *hoursPerDay == Decimal4())
        return std::nullopt;
    return roundRate(daily / *hoursPerDay, rounding);
}

std::optional<Decimal4> readCalculatorNumber(const QString &text)
{
    // Blank text reads as zero; any other text is left to Decimal4::parse.
    if (text.trimmed().isEmpty())
        return Decimal4();
    return Decimal4::parse(text);
}

} // namespace tamarack::masters
