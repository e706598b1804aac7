#pragma once

#include "core/Decimal4.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace tamarack::masters {

// How a calculated rate is rounded, in the order of the calculators' list (the index is
// what the settings keep as JikyuHasu).
enum class RateRounding { HalfAway = 0, Ceiling = 1, None = 2 };
QStringList rateRoundingWords(); // "四捨五入", "切上げ", "端数処理しない"

// Whole yen half away from zero, the next whole yen up, or the rate as it is (four places).
Decimal4 roundRate(Decimal4 rate, RateRounding rounding);

// The daily rate of a monthly salary: salary ÷ ((days − days off) ÷ 12); 0 when every day
// of the year is a day off.
Decimal4 dailyRate(Decimal4 monthly, Decimal4 days, Decimal4 daysOff, RateRounding rounding);

// The hourly rate of a monthly salary: salary ÷ (hours × (days − days off) ÷ 12). Nothing
// while no hours are given; 0 when the working days come to none.
std::optional<Decimal4> hourlyFromMonthly(Decimal4 monthly, Decimal4 days, Decimal4 daysOff,
                                          std::optional<Decimal4> hoursPerDay, RateRounding rounding);

// The hourly rate of a daily wage: wage ÷ hours. Nothing while no hours are given.
std::optional<Decimal4> hourlyFromDaily(Decimal4 daily, std::optional<Decimal4> hoursPerDay, RateRounding rounding);

// A calculator field: empty reads as 0; text that is no number gives nothing.
std::optional<Decimal4> readCalculatorNumber(const QString &text);

} // namespace tamarack::masters
