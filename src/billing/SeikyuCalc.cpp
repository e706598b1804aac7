/*
 * Computes invoice money on Decimal4 values with 128-bit intermediates, rounding each result once
 * to a whole yen in the given mode. invoiceTotals chains the pieces: subtotal, taxable base, tax
 * (typed or from consumptionTax) and the amount billed.
 */
#include "SeikyuCalc.h"

#include "work_records/CalcTrace.h"

#include <stdexcept>

namespace tamarack::billing::calc {

namespace {

using Int128 = __int128;

// p / q rounded to a whole unit (q > 0).
std::int64_t roundRational(Int128 p, Int128 q, RoundingMode mode)
{
    // For 7/2 and -7/2, Truncate gives 3 and -3, Ceiling gives 4 and -3, and HalfAway gives 4 and
    // -4. Ceiling leaves -3 because the remainder -1 is not above zero, while HalfAway moves it
    // because |rem| is half of q.
    Int128 whole = p / q; // toward zero
    const Int128 rem = p % q;
    switch (mode) {
    case RoundingMode::Ceiling:
        if (rem > 0)
            ++whole;
        break;
    case RoundingMode::Truncate:
        break;
    case RoundingMode::HalfAway:
        if (2 * (rem < 0 ? -rem : rem) >= q)
            whole += p < 0 ? -1 : 1;
        break;
    }
    // The whole-yen result must still fit int64 once scaled back by Decimal4::Scale; otherwise
    // std::overflow_error is thrown.
    if (whole > Int128(INT64_MAX / Decimal4::Scale) || whole < -Int128(INT64_MAX / Decimal4::Scale))
        throw std::overflow_error("amount out of range");
    return std::int64_t(whole);
}

} // namespace

Decimal4 ninkuTotal(Decimal4 kihonKin, Decimal4 zangyoKin, RoundingMode mode, work_records::CalcTrace *trace)
{
    // The two amounts are added before rounding, so the line gets a single rounding.
    const Decimal4 total = Decimal4::fromInt(roundWhole(kihonKin + zangyoKin, mode));
    if (trace)
        trace->step(QStringLiteral("金額 = 時間内 %1 + 時間外 %2 → %3 %4")
                        .arg(work_records::CalcTrace::number(kihonKin), work_records::CalcTrace::number(zangyoKin),
                             work_records::CalcTrace::roundingWord(mode), work_records::CalcTrace::number(total)));
    return total;
}

std::optional<Decimal4> materialAmount(const std::optional<Decimal4> &su, Decimal4 tanka, RoundingMode mode,
                                       work_records::CalcTrace *trace)
{
    if (!su) {
        if (trace)
            trace->step(QStringLiteral("数量がないため金額なし"));
        return std::nullopt;
    }
    // The exact product is rounded once: 1,001 at 3.5 is 3,503.5, which gives 3,504 under HalfAway
    // and 3,503 under Truncate.
    const ExactProduct exact = Decimal4::product({tanka, *su});
    const Decimal4 amount = Decimal4::fromInt(roundWhole(exact, mode));
    if (trace)
        trace->step(QStringLiteral("数量 %1 × 単価 %2 = %3 → %4 %5")
                        .arg(work_records::CalcTrace::number(*su), work_records::CalcTrace::number(tanka),
                             work_records::CalcTrace::number(exact.rounded()), work_records::CalcTrace::roundingWord(mode),
                             work_records::CalcTrace::number(amount)));
    return amount;
}

Decimal4 consumptionTax(Decimal4 base, Decimal4 rate, bool pricesIncludeTax, RoundingMode mode)
{
    const Int128 scale = Decimal4::Scale;
    const Int128 p = Int128(base.raw()) * rate.raw(); // scale^2
    if (!pricesIncludeTax)
        return Decimal4::fromInt(roundRational(p, 100 * scale * scale, mode));
    // Tax contained in the prices: 10,000 at 10 gives 10,000 x 10 / 110 = 909.09…, which is 909
    // under HalfAway and 910 under Ceiling.
    const Int128 divisor = (Decimal4::fromInt(100) + rate).raw(); // scale
    if (divisor == 0)
        return Decimal4();
    // A negative divisor (a rate below -100) keeps the sign rule by moving it to the top.
    return Decimal4::fromInt(divisor > 0 ? roundRational(p, divisor * scale, mode)
                                         : roundRational(-p, -divisor * scale, mode));
}

Decimal4 amountBilled(Decimal4 syokei, Decimal4 tax, Decimal4 afterTaxDiscount, bool pricesIncludeTax)
{
    return pricesIncludeTax ? syokei + afterTaxDiscount : syokei + tax + afterTaxDiscount;
}

InvoiceTotals invoiceTotals(const InvoiceInput &in)
{
    InvoiceTotals t;
    // Example: headings of 100,000, no discounts, 20,000 non-taxable and a rate of 10 added on top
    // give a base of 80,000, tax of 8,000 and 108,000 billed. A null nonTaxable counts as 0 in the
    // base but stays null in syokeiHikazei.
    t.syokei = in.headingsTotal + in.beforeTaxDiscount;
    t.syokeiHikazei = in.nonTaxable;
    const Decimal4 base = t.syokei - in.nonTaxable.value_or(Decimal4());
    t.tax = in.manualTax ? *in.manualTax : consumptionTax(base, in.rate, in.pricesIncludeTax, in.mode);
    t.gokei = amountBilled(t.syokei, t.tax, in.afterTaxDiscount, in.pricesIncludeTax);
    return t;
}

} // namespace tamarack::billing::calc
