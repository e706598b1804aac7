#include "PayCalc.h"

#include "PayWords.h"
#include "work_records/AmountCalc.h"

namespace tamarack::payroll::calc {

namespace {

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
    if (mode == words::RoundUp)
        return Decimal4::fromInt(sum.ceil());
    if (mode == words::RoundHalf)
        return Decimal4::fromInt(sum.roundHalfAway());
    if (mode == words::RoundDown)
        return Decimal4::fromInt(sum.truncate());
    return sum;
}

void addAllowance(const Allowance &a, Decimal4 &in, Decimal4 &out, Decimal4 &total, Decimal4 &nonTaxable)
{
    if (a.kazeiKubun == words::NonTaxable)
        nonTaxable += a.kingaku;
    (a.chinginKubun == words::InWageBase ? in : out) += a.kingaku;
    total += a.kingaku;
}

} // namespace

LineAmounts calcLine(const LineInput &in, Decimal4 syoteiJikanHi, Decimal4 teateTankaTsuki,
                     const CompanyRounding &rounding)
{
    const work_records::calc::PayRounding pay{rounding.ceilEveryDay, rounding.hourlyRate};
    LineAmounts r;
    r.teateTankaTsuki = teateTankaTsuki;
    r.teateTankaHi = syoteiJikanHi.isZero() ? Decimal4() : in.teateInKin / syoteiJikanHi;
    r.teateTanka = r.teateTankaHi + r.teateTankaTsuki;

    if (in.tankaKubun == words::GuardMonthly)
        r.kihonKin = Decimal4();
    else if (isDaily(in.tankaKubun))
        r.kihonKin = work_records::calc::payRound(Decimal4::product({in.nikkyu, in.kihonRitsu}), pay);
    else
        r.kihonKin = work_records::calc::payRound(Decimal4::product({in.kihonJikan, in.jikyu, in.kihonRitsu}), pay);

    auto premium = [&](Decimal4 hours, Decimal4 multiplier) {
        if (hours.isZero())
            return Decimal4();
        return work_records::calc::premiumPay(hours, in.jikyu, r.teateTanka, multiplier, pay);
    };
    r.zangyoKin = premium(in.zangyoJikan, in.zangyoRitsu);
    r.shinyaKin = premium(in.shinyaJikan, in.shinyaRitsu);
    r.kyujitsuKin = premium(in.kyujitsuJikan, in.kyujitsuRitsu);
    r.jitsudoJikan = in.kihonJikan + in.zangyoJikan;
    r.kinTotal = r.kihonKin + r.zangyoKin + r.shinyaKin + r.kyujitsuKin + in.teateInKin + in.teateOutKin;
    return r;
}

Decimal4 monthlyAllowanceHourly(Decimal4 inWageBaseSum, Decimal4 syoteiJikanTsuki)
{
    return syoteiJikanTsuki.isZero() ? Decimal4() : inWageBaseSum / syoteiJikanTsuki;
}

Totals calcTotals(const TotalInput &in, const CompanyRounding &rounding)
{
    Totals t;
    QDate lastCounted(1900, 1, 1);
    Decimal4 kihon, zangyo, shinya, kyujitsu;
    for (const TotalLine &l : in.lines) {
        // Lines come in date order: a day with several shifts counts once.
        if (l.jitsudoJikan > Decimal4() && l.date != lastCounted) {
            ++t.syukkinDay;
            lastCounted = l.date;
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

    t.shikyuKei = t.hiTeateTotal + t.tsukiTeateTotal + t.kihonKin + t.zangyoKin + t.shinyaKin + t.kyujitsuKin;
    t.kazeiKei = t.shikyuKei - t.hikazeiKei;
    t.kojoKei = in.kojoKei;
    t.sashihikiKei = t.shikyuKei - in.kariKei - in.kojoKei.value_or(Decimal4());
    return t;
}

} // namespace tamarack::payroll::calc
