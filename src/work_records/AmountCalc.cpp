/*
 * Pay and billing arithmetic for work records, covering six steps. It picks the wage basis from a
 * guard's pay method and the daily and hourly rates that basis uses. From these it computes basic
 * pay, premium pay and the allowance add-on to the hourly rate, and rounds pay and bill amounts.
 * Each step except taxExclusivePrice writes an optional Japanese line to a CalcTrace. One
 * pay-rounding rule set runs through payRound, premiumPay and payRoundingWords. Ceiling every day
 * comes first; otherwise the hourly-rate word picks rounding up or half; otherwise amounts keep
 * four places.
 */
#include "AmountCalc.h"

#include "CalcTrace.h"
#include "Words.h"
#include "core/Rounding.h"

namespace tamarack::work_records::calc {

namespace {

bool ceilsEveryDay(const PayRounding &rules)
{
    return rules.ceilEveryDay == words::CeilEveryDay;
}

QString n(Decimal4 v)
{
    return CalcTrace::number(v);
}

} // namespace

QString payRoundingWords(const PayRounding &rules)
{
    // Ceiling every day outranks the hourly-rate rule here, as it does in payRound and premiumPay.
    if (ceilsEveryDay(rules))
        return QStringLiteral("毎日の金額を切上げ");
    // The rule's own word completes the phrase.
    if (rules.hourlyRate == words::RoundUp || rules.hourlyRate == words::RoundHalf)
        return QStringLiteral("時間単価を") + rules.hourlyRate;
    return QStringLiteral("端数処理しない");
}

Decimal4 payRound(const ExactProduct &amount, const PayRounding &rules, CalcTrace *trace)
{
    Decimal4 r;
    QStringView how;
    // For a whole amount, ceiling every day and rounding the hourly rate up both take the ceiling.
    // Example: 8,333.5 gives 8,334 by ceiling, 8,334 by half, and 8,333.5 with no rule.
    if (ceilsEveryDay(rules) || rules.hourlyRate == words::RoundUp) {
        r = Decimal4::fromInt(amount.ceil());
        how = words::RoundUp;
    } else if (rules.hourlyRate == words::RoundHalf) {
        r = Decimal4::fromInt(amount.roundHalfAway());
        how = words::RoundHalf;
    } else {
        r = amount.rounded(); // "端数処理しない": four places
        how = u"端数処理しない";
    }
    if (trace)
        trace->step(QStringLiteral("= %1 → %2 %3").arg(n(amount.rounded()), how, n(r)));
    return r;
}

std::optional<Decimal4> basicPay(const QString &basis, Decimal4 dailyRate, Decimal4 hourlyRate, Decimal4 multiplier,
                                 Decimal4 basicHours, const PayRounding &rules, CalcTrace *trace)
{
    // A monthly basis returns 0, not nullopt; nullopt means only that the basis matched none of
    // the words.
    if (basis == words::GuardMonthly) {
        if (trace)
            trace->step(QStringLiteral("月給は実績ごとに支給しないため基本給 0"));
        return Decimal4();
    }
    if (basis == words::GuardDaily || basis == words::FixedDaily) {
        if (trace)
            trace->step(QStringLiteral("基本給 = 日給 %1 × 基本率 %2").arg(n(dailyRate), n(multiplier)));
        // Example: daily 9,000 × multiplier 1.25 = 11,250, which every rule leaves as it is.
        return payRound(Decimal4::product({dailyRate, multiplier}), rules, trace);
    }
    if (basis == words::GuardHourly || basis == words::FixedHourly) {
        if (trace)
            trace->step(QStringLiteral("基本給 = 時給 %1 × 基本率 %2 × 基本時間 %3").arg(n(hourlyRate), n(multiplier), n(basicHours)));
        return payRound(Decimal4::product({hourlyRate, multiplier, basicHours}), rules, trace);
    }
    if (trace)
        trace->step(QStringLiteral("賃金体系がないため基本給なし"));
    return std::nullopt;
}

Decimal4 premiumPay(Decimal4 hours, Decimal4 hourlyRate, Decimal4 addOn, Decimal4 multiplier, const PayRounding &rules,
                    CalcTrace *trace)
{
    // The hourly premium rate is a value of its own, kept at four places before any rule
    // applies to it: 1,285.7143 x 0.35 is a rate of 450, not of 450.000005.
    const Decimal4 rate = Decimal4::product({hourlyRate + addOn, multiplier}).rounded();
    if (trace)
        trace->step(QStringLiteral("時間単価 = (時給 %1 + 手当加算 %2) × 率 %3 = %4")
                        .arg(n(hourlyRate), n(addOn), n(multiplier), n(rate)));
    Decimal4 amount;
    if (ceilsEveryDay(rules)) {
        // Example: rate 450.3 × 2.5 hours = 1,125.75, ceiled to 1,126.
        const ExactProduct exact = Decimal4::product({hours, rate});
        amount = Decimal4::fromInt(exact.ceil());
        if (trace)
            trace->step(QStringLiteral("%1 × %2時間 = %3 → 切上げ %4").arg(n(rate), n(hours), n(exact.rounded()), n(amount)));
    } else if (rules.hourlyRate == words::RoundUp || rules.hourlyRate == words::RoundHalf) {
        // A whole-yen rate times hours of four places is exact.
        const Decimal4 whole = Decimal4::fromInt(rules.hourlyRate == words::RoundUp ? rate.ceil() : rate.roundHalfAway());
        // Example: rate 450.3 rounded half gives 450, and × 2.5 hours gives 1,125; rounded up it
        // gives 451 and 1,127.5. The hours' fraction is kept.
        amount = hours * whole;
        if (trace)
            trace->step(QStringLiteral("時間単価を%1 %2 × %3時間 = %4").arg(rules.hourlyRate, n(whole), n(hours), n(amount)));
    } else {
        amount = hours * rate;
        if (trace)
            trace->step(QStringLiteral("%1 × %2時間 = %3（端数処理しない）").arg(n(rate), n(hours), n(amount)));
    }
    return amount;
}

Decimal4 allowanceAddOn(Decimal4 allowancesInWageBase, Decimal4 divisor, CalcTrace *trace)
{
    // A zero divisor gives no add-on instead of a division by zero.
    if (divisor.isZero()) {
        if (trace)
            trace->stepOnce(QStringLiteral("手当加算の除数が 0 のため手当加算なし"));
        return {};
    }
    // Example: 30,000 of allowances over 160 hours is 187.5 per hour.
    const Decimal4 addOn = allowancesInWageBase / divisor;
    if (trace)
        trace->stepOnce(QStringLiteral("手当加算 = 賃金対象の手当 %1 ÷ %2時間 = %3 円/時間")
                        .arg(n(allowancesInWageBase), n(divisor), n(addOn)));
    return addOn;
}

Decimal4 billRound(const ExactProduct &amount, const QString &mode, CalcTrace *trace)
{
    // The mode text both chooses the rounding in roundWhole and, parsed, names it in the trace.
    const Decimal4 r = Decimal4::fromInt(roundWhole(amount, mode));
    if (trace)
        trace->step(QStringLiteral("= %1 → %2 %3").arg(n(amount.rounded()), CalcTrace::roundingWord(roundingModeFromText(mode)), n(r)));
    return r;
}

Decimal4 taxExclusivePrice(Decimal4 price, Decimal4 rate, RoundingMode mode)
{
    // The rate is a percentage. Example: price 1,100 at rate 10 gives 1,100 × 100 ÷ 110 = 1,000. A
    // rate of -100 gives 0.
    const Decimal4 withTax = Decimal4::fromInt(100) + rate;
    if (withTax.isZero())
        return Decimal4();
    return Decimal4::fromInt(roundWhole(price * Decimal4::fromInt(100) / withTax, mode));
}

QString wageBasis(const QString &payMethod, const QString &forMonthly, const QString &forDaily, const QString &forHourly,
                  CalcTrace *trace)
{
    QString basis;
    // An unknown pay method leaves the basis empty, which payRates and basicPay treat as no basis.
    if (payMethod == words::Monthly)
        basis = forMonthly;
    else if (payMethod == words::Daily)
        basis = forDaily;
    else if (payMethod == words::Hourly)
        basis = forHourly;
    if (trace) {
        trace->step(basis.isEmpty() ? QStringLiteral("隊員の給与方法「%1」に支給区分の賃金体系がないため賃金体系なし").arg(payMethod)
                                    : QStringLiteral("隊員の給与方法「%1」→ 支給区分の賃金体系「%2」").arg(payMethod, basis));
    }
    return basis;
}

PayRates payRates(const QString &basis, Decimal4 guardDaily, Decimal4 guardHourly, Decimal4 categoryDaily,
                  Decimal4 categoryHourly, CalcTrace *trace)
{
    PayRates r;
    QStringView from;
    // These two bases take only the guard's hourly rate, and the daily rate stays 0.
    if (basis == words::GuardMonthly || basis == words::GuardHourly) {
        r = {Decimal4(), guardHourly};
        from = u"時給は隊員の時給";
    } else if (basis == words::GuardDaily) {
        r = {guardDaily, guardHourly};
        from = u"日給・時給とも隊員のもの";
    } else if (basis == words::FixedDaily) {
        r = {categoryDaily, categoryHourly};
        from = u"日給・時給とも支給区分の固定単価";
    } else if (basis == words::FixedHourly) {
        r = {Decimal4(), categoryHourly};
        from = u"時給は支給区分の固定単価";
    } else {
        // An empty or unknown basis leaves both rates 0.
        from = u"単価なし";
    }
    if (trace)
        trace->step(QStringLiteral("単価：%1（日給 %2、時給 %3）").arg(from, n(r.daily), n(r.hourly)));
    return r;
}

} // namespace tamarack::work_records::calc
