/*
 * Implements the four-decimal fixed-point type as a signed 64-bit count of ten-thousandths, with
 * 128-bit integers for every intermediate value. Rounding to four places goes through one
 * half-even division, and each result passes a range check that throws std::overflow_error instead
 * of wrapping. Doubles enter through their shortest text and strings through a strict parser.
 * ExactProduct keeps up to four raw factors and multiplies them only when one of its rounding
 * methods is called.
 */
#include "Decimal4.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <system_error>

namespace tamarack {

namespace {

using Int128 = __int128;

constexpr Int128 kMaxRaw = std::numeric_limits<std::int64_t>::max();
constexpr Int128 kMinRaw = std::numeric_limits<std::int64_t>::min();

// n / d rounded once, ties to the even neighbour.
Int128 divideHalfEven(Int128 n, Int128 d)
{
    // C++ division truncates toward zero and r takes the sign of n. A remainder over half moves q
    // one step away from zero, and an exact half does so only when q is odd: 25/10 stays 2, 35/10
    // becomes 4, and -25/10 stays -2.
    Int128 q = n / d;
    const Int128 r = n % d;
    if (r == 0)
        return q;
    const Int128 twiceRest = 2 * (r < 0 ? -r : r);
    const Int128 absD = d < 0 ? -d : d;
    const int sign = ((n < 0) != (d < 0)) ? -1 : 1;
    if (twiceRest > absD || (twiceRest == absD && (q % 2) != 0))
        q += sign;
    return q;
}

std::int64_t checkedRaw(Int128 v, const char *what)
{
    if (v > kMaxRaw || v < kMinRaw)
        throw std::overflow_error(what);
    return static_cast<std::int64_t>(v);
}

Int128 pow10(int n)
{
    Int128 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

} // namespace

Decimal4 Decimal4::fromDouble(double value)
{
    if (!std::isfinite(value))
        throw std::domain_error("Decimal4::fromDouble: not a finite number");

    // The shortest text that reads back as the same double is the decimal the
    // value was meant to be (0.1 + 0.2 stored as a double reads "0.30000000000000004").
    char buf[64];
    // With no precision given, to_chars writes the shortest digits that read back as the same
    // double.
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    if (res.ec != std::errc())
        throw std::domain_error("Decimal4::fromDouble: cannot format");

    // "-d.ddddde±XX": collect the digits as an integer mantissa and a power of ten.
    const char *p = buf;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    Int128 mantissa = 0;
    int fractionDigits = 0;
    bool afterPoint = false;
    for (; p < res.ptr && *p != 'e'; ++p) {
        if (*p == '.') {
            afterPoint = true;
            continue;
        }
        mantissa = mantissa * 10 + (*p - '0');
        if (afterPoint)
            ++fractionDigits;
    }
    int exponent = 0;
    if (p < res.ptr && *p == 'e') {
        ++p;
        if (*p == '+')
            ++p;
        // The '+' is skipped first because std::from_chars does not accept a leading plus sign.
        std::from_chars(p, res.ptr, exponent);
    }

    // value = mantissa * 10^(exponent - fractionDigits); raw = value * 10^4.
    const int shift = exponent - fractionDigits + 4;
    Int128 raw;
    if (shift >= 0) {
        // A shortest mantissa has at most 17 digits, so multiplying it by up to 10^20 still fits
        // Int128 before the range check.
        if (shift > 20)
            throw std::overflow_error("Decimal4::fromDouble: out of range");
        raw = mantissa * pow10(shift);
    } else if (shift < -30) {
        raw = 0;
    } else {
        raw = divideHalfEven(mantissa, pow10(-shift));
    }
    return fromRaw(checkedRaw(negative ? -raw : raw, "Decimal4::fromDouble: out of range"));
}

std::optional<Decimal4> Decimal4::parse(const QString &input)
{
    const QString text = input.trimmed();
    qsizetype i = 0;
    const qsizetype n = text.size();
    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }

    const auto isAsciiDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };

    // Integer part: digits, optionally grouped by commas in threes ("1,234,567").
    Int128 units = 0;
    int intDigits = 0;
    int groupDigits = 0;
    bool grouped = false;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (isAsciiDigit(c)) {
            units = units * 10 + (c.unicode() - u'0');
            // Stops at once, so a long run of digits cannot grow units without bound; the scaled
            // total is checked again below.
            if (units > kMaxRaw)
                return std::nullopt;
            ++intDigits;
            ++groupDigits;
        } else if (c == u',') {
            // Each group before a comma needs 1 to 3 digits, and after the first comma every group
            // needs exactly 3: "1,234" passes, while "1234,567", ",5" and "1,23,456" fail.
            if (groupDigits == 0 || groupDigits > 3 || (grouped && groupDigits != 3))
                return std::nullopt;
            grouped = true;
            groupDigits = 0;
        } else {
            break;
        }
    }
    // The last group also needs three digits, so "1,23" and "12," fail.
    if (grouped && groupDigits != 3)
        return std::nullopt;

    Int128 fraction = 0;
    int fracDigits = 0;
    if (i < n && text[i] == u'.') {
        ++i;
        for (; i < n && isAsciiDigit(text[i]); ++i) {
            const int digit = text[i].unicode() - u'0';
            // Zeros past the fourth decimal are accepted and dropped, so "1.50000" reads as 1.5.
            if (fracDigits < 4) {
                fraction = fraction * 10 + digit;
                ++fracDigits;
            } else if (digit != 0) {
                return std::nullopt; // a fifth non-zero decimal is not ours to round
            }
        }
        if (intDigits == 0 && fracDigits == 0)
            return std::nullopt;
    }
    // Leftover characters, or no digit at all (empty text, "+"), reject the text; "5." and ".5"
    // are accepted.
    if (i != n || (intDigits == 0 && fracDigits == 0))
        return std::nullopt;

    // The fraction is padded to four places: "1.5" gives 1 x 10000 + 5 x 1000 = raw 15000.
    const Int128 raw = units * Scale + fraction * pow10(4 - fracDigits);
    const Int128 signedRaw = negative ? -raw : raw;
    if (signedRaw > kMaxRaw || signedRaw < kMinRaw)
        return std::nullopt;
    return fromRaw(static_cast<std::int64_t>(signedRaw));
}

double Decimal4::toDouble() const
{
    // Both operands are exact (|raw| < 2^53 for any realistic amount), and IEEE
    // division rounds once, so this is the double nearest to the decimal.
    return static_cast<double>(m_raw) / static_cast<double>(Scale);
}

QString Decimal4::toString() const
{
    // Magnitude as unsigned so that the most negative raw value has one too.
    const std::uint64_t magnitude = m_raw < 0 ? std::uint64_t(0) - std::uint64_t(m_raw) : std::uint64_t(m_raw);
    const std::uint64_t units = magnitude / Scale;
    std::uint64_t frac = magnitude % Scale;

    QString out;
    if (m_raw < 0)
        out += u'-';
    out += QString::number(units);
    if (frac != 0) {
        int width = 4;
        // Trailing zeros are dropped and the zero-padding width shrinks with them: raw 10050 has
        // frac 50, which becomes 5 with width 3, giving "1.005".
        while (frac % 10 == 0) {
            frac /= 10;
            --width;
        }
        out += u'.';
        out += QStringLiteral("%1").arg(frac, width, 10, QChar(u'0'));
    }
    return out;
}

Decimal4 Decimal4::operator*(Decimal4 o) const
{
    // Each raw carries 10^4, so the product carries 10^8, and one division by Scale brings it
    // back: 1.5 x 1.5 is 15000 x 15000 / 10000 = raw 22500, which is 2.25.
    const Int128 product = Int128(m_raw) * Int128(o.m_raw);
    return fromRaw(checkedRaw(divideHalfEven(product, Scale), "Decimal4: product out of range"));
}

Decimal4 Decimal4::operator/(Decimal4 o) const
{
    if (o.m_raw == 0)
        throw std::domain_error("Decimal4: division by zero");
    // The dividend is scaled up first so the quotient keeps four places: 1 / 3 is 10000 x 10000 /
    // 30000 = 3333.33, rounded to raw 3333.
    const Int128 scaled = Int128(m_raw) * Scale;
    return fromRaw(checkedRaw(divideHalfEven(scaled, o.m_raw), "Decimal4: quotient out of range"));
}

ExactProduct Decimal4::product(std::initializer_list<Decimal4> factors)
{
    return ExactProduct(factors);
}

namespace {

// The factors' raws multiplied: the value is that over Scale^count.
struct WideProduct {
    Int128 numerator = 1;
    Int128 unit = 1; // Scale^count
};

WideProduct multiply(const std::int64_t *raw, int count)
{
    WideProduct p;
    for (int i = 0; i < count; ++i) {
        // __builtin_mul_overflow (GCC and Clang) reports an overflowing Int128 product instead of
        // letting it wrap; with four factors, unit reaches at most 10^16.
        if (__builtin_mul_overflow(p.numerator, Int128(raw[i]), &p.numerator))
            throw std::overflow_error("Decimal4: product out of range");
        p.unit *= Decimal4::Scale;
    }
    return p;
}

} // namespace

ExactProduct::ExactProduct(std::initializer_list<Decimal4> factors)
{
    if (factors.size() == 0 || factors.size() > size_t(MaxFactors))
        throw std::invalid_argument("ExactProduct: one to four factors");
    for (Decimal4 f : factors)
        m_raw[size_t(m_count++)] = f.raw();
}

Decimal4 ExactProduct::rounded() const
{
    const WideProduct p = multiply(m_raw.data(), m_count);
    // Dividing by Scale^(count-1) leaves the result in raws: 1285.7143 x 1.25 x 8 has raws
    // 12857143, 12500 and 80000, whose product 12857143000000000 divided by 10^8 is raw 128571430,
    // which is 12857.143.
    return Decimal4::fromRaw(checkedRaw(divideHalfEven(p.numerator, p.unit / Decimal4::Scale),
                                        "Decimal4: product out of range"));
}

std::int64_t ExactProduct::truncate() const
{
    const WideProduct p = multiply(m_raw.data(), m_count);
    return checkedRaw(p.numerator / p.unit, "Decimal4: product out of range");
}

std::int64_t ExactProduct::ceil() const
{
    const WideProduct p = multiply(m_raw.data(), m_count);
    const Int128 q = p.numerator / p.unit;
    // Only a positive remainder rounds up, because the truncated quotient of a negative product
    // already lies toward plus infinity.
    return checkedRaw(p.numerator % p.unit > 0 ? q + 1 : q, "Decimal4: product out of range");
}

std::int64_t ExactProduct::roundHalfAway() const
{
    const WideProduct p = multiply(m_raw.data(), m_count);
    Int128 q = p.numerator / p.unit;
    const Int128 r = p.numerator % p.unit; // carries the sign of the product
    // r has the sign of the product, so halves go up for positive products and down for negative
    // ones: numerator -25 over unit 10 gives -3.
    if (2 * r >= p.unit)
        ++q;
    else if (2 * r <= -p.unit)
        --q;
    return checkedRaw(q, "Decimal4: product out of range");
}

std::int64_t Decimal4::ceil() const
{
    const std::int64_t q = m_raw / Scale;
    // 1.0001 gives 2, while -1.5 gives -1 because truncation already moved it upward.
    return (m_raw % Scale > 0) ? q + 1 : q;
}

std::int64_t Decimal4::truncate() const
{
    return m_raw / Scale;
}

std::int64_t Decimal4::roundHalfAway() const
{
    const std::int64_t q = m_raw / Scale;
    const std::int64_t r = m_raw % Scale; // carries the sign of m_raw
    // Scale / 2 is 5000, so 2.5 gives 3, -2.5 gives -3 and 2.4999 gives 2.
    if (r >= Scale / 2)
        return q + 1;
    if (r <= -Scale / 2)
        return q - 1;
    return q;
}

} // namespace tamarack
