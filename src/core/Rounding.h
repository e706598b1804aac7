#pragma once

#include "Decimal4.h"

#include <QString>
#include <cstdint>

namespace tamarack {

// Whole-unit rounding chosen by a fraction-rounding setting (HASU_SYORI and the like).
enum class RoundingMode {
    Ceiling,  // "切上げ": toward plus infinity
    Truncate, // "切捨て": toward zero
    HalfAway, // "四捨五入" and every other text, empty included
};

RoundingMode roundingModeFromText(const QString &mode);

std::int64_t roundWhole(Decimal4 value, RoundingMode mode);
std::int64_t roundWhole(Decimal4 value, const QString &mode);
// The exact product rounded once.
std::int64_t roundWhole(const ExactProduct &value, RoundingMode mode);
std::int64_t roundWhole(const ExactProduct &value, const QString &mode);

// Half away from zero: -0.5 gives -1, 0.49 gives 0.
std::int64_t Roundoff(Decimal4 value);

} // namespace tamarack
