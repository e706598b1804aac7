#include "Rounding.h"

namespace tamarack {

RoundingMode roundingModeFromText(const QString &mode)
{
    if (mode == u"切上げ")
        return RoundingMode::Ceiling;
    if (mode == u"切捨て")
        return RoundingMode::Truncate;
    return RoundingMode::HalfAway;
}

std::int64_t roundWhole(Decimal4 value, RoundingMode mode)
{
    switch (mode) {
    case RoundingMode::Ceiling:
        return value.ceil();
    case RoundingMode::Truncate:
        return value.truncate();
    case RoundingMode::HalfAway:
        break;
    }
    return value.roundHalfAway();
}

std::int64_t roundWhole(Decimal4 value, const QString &mode)
{
    return roundWhole(value, roundingModeFromText(mode));
}

std::int64_t roundWhole(const ExactProduct &value, RoundingMode mode)
{
    switch (mode) {
    case RoundingMode::Ceiling:
        return value.ceil();
    case RoundingMode::Truncate:
        return value.truncate();
    case RoundingMode::HalfAway:
        break;
    }
    return value.roundHalfAway();
}

std::int64_t roundWhole(const ExactProduct &value, const QString &mode)
{
    return roundWhole(value, roundingModeFromText(mode));
}

std::int64_t Roundoff(Decimal4 value)
{
    return value.roundHalfAway();
}

} // namespace tamarack
