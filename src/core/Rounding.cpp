/*
 * Maps a fraction-rounding setting's text to a mode and rounds four-place decimals or exact
 * products to whole yen. The text overloads parse the setting and delegate, and one template keeps
 * the rule the same for both value types.
 */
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

namespace {

// A four-place value and an exact product round to whole yen by the same rules.
template<class Amount>
std::int64_t roundWholeBy(const Amount &value, RoundingMode mode)
{
    switch (mode) {
    case RoundingMode::Ceiling:
        return value.ceil();
    case RoundingMode::Truncate:
        return value.truncate();
    case RoundingMode::HalfAway:
        // Breaking out to the call after the switch means a mode value outside the enum also
        // rounds half away.
        break;
    }
    return value.roundHalfAway();
}

} // namespace

std::int64_t roundWhole(Decimal4 value, RoundingMode mode)
{
    return roundWholeBy(value, mode);
}

std::int64_t roundWhole(Decimal4 value, const QString &mode)
{
    return roundWhole(value, roundingModeFromText(mode));
}

std::int64_t roundWhole(const ExactProduct &value, RoundingMode mode)
{
    return roundWholeBy(value, mode);
}

std::int64_t roundWhole(const ExactProduct &value, const QString &mode)
{
    return roundWhole(value, roundingModeFromText(mode));
}

std::int64_t Roundoff(Decimal4 value)
{
    // Always half away from zero, whatever the setting.
    return value.roundHalfAway();
}

} // namespace tamarack
