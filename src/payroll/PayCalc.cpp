/*
 * Computes a pay statement's money figures from plain inputs, without touching any dataset.
 * calcLine turns one work-record line into basic pay, overtime, night and holiday premiums and a
 * line total. The monthly allowance rate it takes as an argument is what monthlyAllowanceHourly
 * derives from the month's premium-base allowances. calcTotals adds the lines and allowances into
 * the statement totals and rounds each period sum by the company's period mode. Per-line rounding
 * is done by work_records::calc::payRound and premiumPay with the company's day and hourly
 * settings. Each step is written to the trace when one is given.
 */
#include "PayCalc.h"

#include "PayWords.h"
#include "work_records/AmountCalc.h"
#include "work_records/CalcTrace.h"

namespace tamarack::payroll::calc {

namespace {

// Only the two daily wage kinds count. A line whose kind is neither daily nor hourly, such as
// monthly, is left out of both split totals in calcTotals.
bool isDaily(const QString &tankaKubun)
{
    return tankaKubun == words::GuardDaily || tankaKubun == words::FixedDaily;
}

bool isHourly(const QString &tankaKubun)
{
    return tankaKubun == words::GuardHourly || tankaKubun == words::FixedHourly;
}

// A period sum to whole yen by K_HASU_KIN_TOTAL; an unknown setting leaves it as it is.
Decimal4 roundPeriodSum(Decimal4 sum, const QString &mode)
{
    // Worked example for a sum of 1234.5: round up gives 1235, round half gives 1235, round down
    // gives 1234.
    if (mode == words::RoundUp)
        return Decimal4::fromInt(sum.ceil());
    if (mode == words::RoundHalf)
        return Decimal4::fromInt(sum.roundHalfAway());
    if (mode == words::RoundDown)
        return Decimal4::fromInt(sum.truncate());
    return sum;
}

// The non-taxable sum takes the amount whatever its wage-base class. Each amount goes into exactly
// one of in or out: in only when chinginKubun equals the in-wage-base word, out for anything else,
// including empty. total takes every amount.
void addAllowance(const Allowance &a, Decimal4 &in, Decimal4 &out, Decimal4 &total, Decimal4 &nonTaxable)
{
    if (a.kazeiKubun == words::NonTaxable)
        nonTaxable += a.kingaku;
    (a.chinginKubun == words::InWageBase ? in : out) += a.kingaku;
    total += a.kingaku;
}

} // namespace

// The allowance rates are set first because the premium lambda reads r.teateTanka. Example:
// teateInKin 800 and 8 prescribed hours give teateTankaHi 100; adding a monthly rate of 25 gives
// teateTanka 125. Zero prescribed hours give 0 instead of a division.
LineAmounts calcLine(const LineInput &in, Decimal4 syoteiJikanHi, Decimal4 teateTankaTsuki,
                     const CompanyRounding &rounding, work_records::CalcTrace *trace)
{
    using work_records::CalcTrace;
    const work_records::calc::PayRounding pay{rounding.ceilEveryDay, rounding.hourlyRate};
    LineAmounts r;
    r.teateTankaTsuki = teateTankaTsuki;
    r.teateTankaHi = syoteiJikanHi.isZero() ? Decimal4() : in.teateInKin / syoteiJikanHi;
    r.teateTanka = r.teateTankaHi + r.teateTankaTsuki;
    if (trace) {
        trace->step(syoteiJikanHi.isZero()
                        ? QStringLiteral("1日の所定労働時間がないため日別手当単価 0")
                        : QStringLiteral("日別手当単価 = 賃金対象の日別手当 %1 ÷ 1日の所定労働時間 %2時間 = %3")
                              .arg(CalcTrace::number(in.teateInKin), CalcTrace::number(syoteiJikanHi), CalcTrace::number(r.teateTankaHi)));
        trace->step(QStringLiteral("手当加算 = 日別手当単価 %1 + 月別手当単価 %2 = %3 円/時間")
                        .arg(CalcTrace::number(r.teateTankaHi), CalcTrace::number(r.teateTankaTsuki), CalcTrace::number(r.teateTanka)));
    }

    // Monthly lines carry no basic pay. Daily lines pay the day rate × the basic rate. Every other
    // kind, including an empty or unknown one, pays hours × hourly wage × rate. Example: 7.5 h ×
    // 1200 × 1.0 = 9000, and only the whole product is rounded.
    if (in.tankaKubun == words::GuardMonthly) {
        r.kihonKin = Decimal4();
        if (trace)
            trace->step(QStringLiteral("計算方法「隊員の月給」：明細ごとの基本給はなし（月給は明細の頭で支給）"));
    } else if (isDaily(in.tankaKubun)) {
        if (trace)
            trace->step(QStringLiteral("基本給 = 日給 %1 × 基本率 %2").arg(CalcTrace::number(in.nikkyu), CalcTrace::number(in.kihonRitsu)));
        r.kihonKin = work_records::calc::payRound(Decimal4::product({in.nikkyu, in.kihonRitsu}), pay, trace);
    } else {
        if (trace)
            trace->step(QStringLiteral("基本給 = 時間内 %1時間 × 時給 %2 × 基本率 %3")
                            .arg(CalcTrace::number(in.kihonJikan), CalcTrace::number(in.jikyu), CalcTrace::number(in.kihonRitsu)));
        r.kihonKin = work_records::calc::payRound(Decimal4::product({in.kihonJikan, in.jikyu, in.kihonRitsu}), pay, trace);
    }

    // With zero hours it returns 0 without calling premiumPay and without a trace step. It
    // captures r by reference, so it must stay below the line that sets teateTanka.
    auto premium = [&](const char16_t *label, Decimal4 hours, Decimal4 multiplier) {
        if (hours.isZero())
            return Decimal4();
        if (trace)
            trace->step(QStringLiteral("%1：%2、割増率 %3").arg(QStringView(label), CalcTrace::hours(hours), CalcTrace::number(multiplier)));
        return work_records::calc::premiumPay(hours, in.jikyu, r.teateTanka, multiplier, pay, trace);
    };
    r.zangyoKin = premium(u"残業", in.zangyoJikan, in.zangyoRitsu);
    r.shinyaKin = premium(u"深夜", in.shinyaJikan, in.shinyaRitsu);
    r.kyujitsuKin = premium(u"休日", in.kyujitsuJikan, in.kyujitsuRitsu);
    // Counts basic and overtime hours only; night and holiday hours are not added.
    r.jitsudoJikan = in.kihonJikan + in.zangyoJikan;
    // Both allowance kinds enter the line total, though only teateInKin enters the allowance rate.
    r.kinTotal = r.kihonKin + r.zangyoKin + r.shinyaKin + r.kyujitsuKin + in.teateInKin + in.teateOutKin;
    if (trace) {
        trace->step(QStringLiteral("実働時間 = 時間内 + 残業"));
        trace->step(QStringLiteral("合計 = 基本給 + 残業 + 深夜 + 休日 + 手当 %1 + 手当（外） %2")
                        .arg(CalcTrace::number(in.teateInKin), CalcTrace::number(in.teateOutKin)));
    }
    return r;
}

// Example: 30000 of in-wage-base monthly allowances over 160 prescribed hours gives 187.5 per
// hour; 0 hours gives 0.
Decimal4 monthlyAllowanceHourly(Decimal4 inWageBaseSum, Decimal4 syoteiJikanTsuki, work_records::CalcTrace *trace)
{
    const Decimal4 hourly = syoteiJikanTsuki.isZero() ? Decimal4() : inWageBaseSum / syoteiJikanTsuki;
    if (trace)
        trace->step(QStringLiteral("月別手当単価 = 賃金対象の月別手当 %1 ÷ 1か月の所定労働時間 %2時間 = %3")
                        .arg(work_records::CalcTrace::number(inWageBaseSum), work_records::CalcTrace::number(syoteiJikanTsuki),
                             work_records::CalcTrace::number(hourly)));
    return hourly;
}

Totals calcTotals(const TotalInput &in, const CompanyRounding &rounding)
{
    Totals t;
    // The date only has to differ from every real line date on the first pass.
    QDate lastCounted(1900, 1, 1);
    Decimal4 kihon, zangyo, shinya, kyujitsu;
    for (const TotalLine &l : in.lines) {
        // Lines come in date order: a day with several shifts counts once.
        if (l.jitsudoJikan > Decimal4() && l.date != lastCounted) {
            ++t.syukkinDay;
            lastCounted = l.date;
            // Only the first counted line of a day decides whether that day counts as a holiday
            // worked.
            if (l.kyujitsuKubun == words::Holiday)
                ++t.kyusyutsuDay;
        }
        kihon += l.kihonKin;
        zangyo += l.zangyoKin;
        shinya += l.shinyaKin;
        kyujitsu += l.kyujitsuKin;
        t.kihonJikan += l.kihonJikan;
        t.zangyoJikan += l.zangyoJikan;
        t.shinyaJikan += l.shinyaJikan;
        t.kyujitsuJikan += l.kyujitsuJikan;
        if (isDaily(l.tankaKubun))
            t.kihonKinHi += l.kihonKin;
        else if (isHourly(l.tankaKubun))
            t.kihonKinJikan += l.kihonKin;
    }
    // The monthly salary joins the basic sum before rounding, so it is rounded with the lines.
    if (in.kihonHou == words::Monthly)
        kihon += in.kihonKinTsuki;

    Decimal4 hiTotal, tsukiTotal;
    for (const Allowance &a : in.dayAllowances)
        addAllowance(a, t.hiTeateIn, t.hiTeateOut, hiTotal, t.hikazeiKei);
    for (const Allowance &a : in.monthlyAllowances)
        addAllowance(a, t.tsukiTeateIn, t.tsukiTeateOut, tsukiTotal, t.hikazeiKei);

    const QString &mode = rounding.periodTotal;
    t.kihonKin = roundPeriodSum(kihon, mode);
    t.zangyoKin = roundPeriodSum(zangyo, mode);
    t.shinyaKin = roundPeriodSum(shinya, mode);
    t.kyujitsuKin = roundPeriodSum(kyujitsu, mode);
    t.hiTeateTotal = roundPeriodSum(hiTotal, mode);
    t.tsukiTeateTotal = roundPeriodSum(tsukiTotal, mode);

    // Built from the six sums after each was rounded separately, so it can differ from rounding
    // one grand total. hikazeiKei stays unrounded.
    t.shikyuKei = t.hiTeateTotal + t.tsukiTeateTotal + t.kihonKin + t.zangyoKin + t.shinyaKin + t.kyujitsuKin;
    t.kazeiKei = t.shikyuKei - t.hikazeiKei;
    t.kojoKei = in.kojoKei;
    // A missing deduction total counts as 0 here, while the result's kojoKei stays empty.
    t.sashihikiKei = t.shikyuKei - in.kariKei - in.kojoKei.value_or(Decimal4());
    return t;
}

} // namespace tamarack::payroll::calc
