#pragma once

#include "core/Decimal4.h"

#include <QString>
#include <cstdint>

namespace tamarack::data {

// The widest number a DOUBLE PRECISION column gives back exactly at four places (15
// significant digits): 99,999,999,999.9999. Typed numbers beyond it are refused.
inline constexpr Decimal4 MaxStoredDecimal = Decimal4::fromRaw(999'999'999'999'999);
// An INTEGER column.
inline constexpr std::int64_t MaxStoredInteger = 2'147'483'647;
inline constexpr std::int64_t MinStoredInteger = -2'147'483'648;

inline QString valueTooLargeMessage() { return QStringLiteral("入力した値が大きすぎます。"); }
// A calculation from the typed values leaves the range of amounts.
inline QString amountTooLargeMessage() { return QStringLiteral("金額が大きすぎて計算できません。"); }

} // namespace tamarack::data
