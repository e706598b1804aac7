#pragma once

#include <QString>
#include <array>
#include <compare>
#include <cstdint>
#include <initializer_list>
#include <optional>

namespace tamarack {

class ExactProduct;

// Fixed-point number with four decimals: amounts, hours, rates, quantities.
// Sums and differences are exact; products and quotients are formed with
// 128-bit intermediates and rounded once to four places, ties to even.
class Decimal4 {
public:
    static constexpr std::int64_t Scale = 10000;

    constexpr Decimal4() = default;
    static constexpr Decimal4 fromRaw(std::int64_t raw) { Decimal4 d; d.m_raw = raw; return d; }
    static constexpr Decimal4 fromInt(std::int64_t units) { return fromRaw(units * Scale); }
    // Database boundary only: rounds half-even at four places, reading the
    // double as the shortest decimal that gives it back (0.1 + 0.2 → 0.3).
    // Throws std::domain_error for NaN and infinities, std::overflow_error
    // beyond the range.
    static Decimal4 fromDouble(double value);
    // "1234.5", "-0.0001", "+3", "1,234,567.25" (commas group by threes), with
    // surrounding spaces; nullopt when the text is not such a number, has more
    // than four decimals that are not zero, uses full-width digits or is out of range.
    static std::optional<Decimal4> parse(const QString &text);

    constexpr std::int64_t raw() const { return m_raw; }
    double toDouble() const;
    // Plain text without grouping and without trailing zeros: "7.5", "-3", "0".
    QString toString() const;

    constexpr bool isZero() const { return m_raw == 0; }
    constexpr bool isNegative() const { return m_raw < 0; }

    constexpr Decimal4 operator-() const { return fromRaw(-m_raw); }
    constexpr Decimal4 operator+(Decimal4 o) const { return fromRaw(m_raw + o.m_raw); }
    constexpr Decimal4 operator-(Decimal4 o) const { return fromRaw(m_raw - o.m_raw); }
    // Results beyond the range throw std::overflow_error.
    Decimal4 operator*(Decimal4 o) const;
    // Division by zero throws std::domain_error.
    Decimal4 operator/(Decimal4 o) const;
    // Several factors multiplied exactly, for the caller to round once (a*b*c rounds
    // after each step; this does not).
    static ExactProduct product(std::initializer_list<Decimal4> factors);
    Decimal4 &operator+=(Decimal4 o) { m_raw += o.m_raw; return *this; }
    Decimal4 &operator-=(Decimal4 o) { m_raw -= o.m_raw; return *this; }
    Decimal4 &operator*=(Decimal4 o) { return *this = *this * o; }
    Decimal4 &operator/=(Decimal4 o) { return *this = *this / o; }

    constexpr auto operator<=>(const Decimal4 &) const = default;

    // Whole-unit roundings (results in the signed 32-bit range).
    std::int64_t ceil() const;          // toward plus infinity ("切上げ")
    std::int64_t truncate() const;      // toward zero ("切捨て")
    std::int64_t roundHalfAway() const; // Roundoff ("四捨五入")

private:
    std::int64_t m_raw = 0;
};

// A product of up to four factors held without rounding: 1285.7143 x 1.25 x 8 is
// 12857.143 exactly, where rounding after each step gives 12857.1432. Whole-unit
// roundings apply to the exact value; products beyond the range throw std::overflow_error.
class ExactProduct {
public:
    static constexpr int MaxFactors = 4;
    // Throws std::invalid_argument for no factor or more than MaxFactors.
    ExactProduct(std::initializer_list<Decimal4> factors);

    Decimal4 rounded() const;           // to four places, ties to even
    std::int64_t ceil() const;          // toward plus infinity ("切上げ")
    std::int64_t truncate() const;      // toward zero ("切捨て")
    std::int64_t roundHalfAway() const; // Roundoff ("四捨五入")

private:
    std::array<std::int64_t, MaxFactors> m_raw{};
    int m_count = 0;
};

} // namespace tamarack
