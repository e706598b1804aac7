// Amounts of the current record: pay under the company's wage rounding, billing
// under the site's rounding mode.
#include "DMdb_jisseki.h"

#include "AmountCalc.h"
#include "CalcTrace.h"
#include "Words.h"

namespace tamarack::work_records {

namespace {

// The two company columns are passed as text, so AmountCalc compares the flag and the rounding
// words as strings.
calc::PayRounding payRounding(const Value &ceilEveryDay, const Value &hourlyRate)
{
    return {ceilEveryDay.toText(), hourlyRate.toText()};
}

} // namespace

// The divisor comes from the guard's own daily prescribed hours, or the company's when the guard
// has none, but only when HI_TEATE_BUNBO equals words::PrescribedHours. Otherwise it is the pay
// category's basic hours. Example: 800 yen of premium-relevant allowances over 8 hours gives an
// add-on of 100 per hour.
Decimal4 DM_db_jisseki::FUNC_TEATE_TANKA_JIKAN()
{
    Decimal4 divisor;
    QStringView from;
    if (company(CO::HI_TEATE_BUNBO).toText() == words::PrescribedHours) {
        const Value own = guard(GD::SYOTEI_JIKAN_HI);
        divisor = own.isNull() ? company(CO::SYOTEI_JIKAN_HI).toDecimal() : own.toDecimal();
        from = own.isNull() ? u"会社の1日の所定労働時間" : u"隊員の1日の所定労働時間";
    } else {
        divisor = payCategory(PK::KIHON_JIKAN).toDecimal();
        from = u"支給区分の基本時間";
    }
    // stepOnce, because each premium band calls this, so the divisor is told once per heading.
    if (m_trace)
        m_trace->stepOnce(QStringLiteral("手当加算の除数：%1 %2時間").arg(from, CalcTrace::number(divisor)));
    return calc::allowanceAddOn(recValue(J::K_TEATE_IN_KIN).toDecimal(), divisor, m_trace);
}

void DM_db_jisseki::K_KIHON_KIN_CALC()
{
    const QString basis = recValue(J::K_TANI).toText();
    // The amount under a monthly basis becomes 0 unless it was null. put writes only on a change,
    // so a stored 0 stays untouched.
    if (basis == words::GuardMonthly) {
        // A monthly salary is not paid per record; an empty amount stays empty.
        if (m_trace)
            m_trace->step(QStringLiteral("月給は実績ごとに支給しないため基本給なし"));
        const Value stored = recValue(J::K_KIHON_KIN);
        put(J::K_KIHON_KIN, stored.isNull() ? stored : Value(Decimal4()));
        return;
    }
    // A daily basis pays per record and an hourly basis per basic hour, both times the category
    // multiplier. An empty basis returns nothing, which is written as null.
    const auto amount = calc::basicPay(
        basis, recValue(J::K_TANKA_HI).toDecimal(), recValue(J::K_TANKA_JIKAN).toDecimal(),
        payCategory(PK::K_KIHON_RITSU).toDecimal(), recValue(J::K_KIHON_JIKAN).toDecimal(),
        payRounding(company(CO::K_HASU_KIRIAGE_FLG), company(CO::K_HASU_TANKA)), m_trace);
    put(J::K_KIHON_KIN, amount ? Value(*amount) : Value());
}

void DM_db_jisseki::premium(int hoursColumn, PK::Column multiplier, int amountColumn)
{
    const Value hours = recValue(hoursColumn);
    // Without hours the amount is null rather than 0.
    if (hours.isNull()) {
        put(amountColumn, Value());
        return;
    }
    if (m_trace)
        m_trace->step(QStringLiteral("%1：%2、支給区分の率 %3")
                          .arg(columnLabel(amountColumn), CalcTrace::hours(hours.toDecimal()), CalcTrace::number(payCategory(multiplier))));
    // Example: 2 hours at an hourly rate of 1000 plus a 100 add-on, multiplier 1.25: (1000 + 100)
    // × 1.25 × 2 = 2750, then rounded by the company rule.
    const Decimal4 amount = calc::premiumPay(
        hours.toDecimal(), recValue(J::K_TANKA_JIKAN).toDecimal(), FUNC_TEATE_TANKA_JIKAN(),
        payCategory(multiplier).toDecimal(),
        payRounding(company(CO::K_HASU_KIRIAGE_FLG), company(CO::K_HASU_TANKA)), m_trace);
    put(amountColumn, Value(amount));
}

void DM_db_jisseki::K_ZANGYO_KIN_CALC()
{
    premium(J::K_ZANGYO_JIKAN, PK::K_ZANGYO_RITSU, J::K_ZANGYO_KIN);
}

void DM_db_jisseki::K_SHINYA_KIN_CALC()
{
    premium(J::K_SHINYA_JIKAN, PK::K_SHINYA_RITSU, J::K_SHINYA_KIN);
}

void DM_db_jisseki::K_KYUJITSU_KIN_CALC()
{
    premium(J::K_KYUJITSU_JIKAN, PK::K_KYUJITSU_RITSU, J::K_KYUJITSU_KIN);
}

void DM_db_jisseki::K_GOKEI_KIN_CALC()
{
    // The total is always written as a number, even when every part is empty.
    Decimal4 total;
    for (int c : {J::K_KIHON_KIN, J::K_ZANGYO_KIN, J::K_SHINYA_KIN, J::K_KYUJITSU_KIN, J::K_TEATE_KIN})
        total += recValue(c).toDecimal();
    if (m_trace)
        m_trace->step(QStringLiteral("給与 = 基本給 + 残業 + 深夜 + 休日 + 手当"));
    put(J::K_GOKEI_KIN, Value(total));
}

void DM_db_jisseki::S_KIHON_KIN_CALC()
{
    const QString unit = recValue(J::S_TANI).toText();
    Value amount;
    // The rate times the basic hours is formed exactly and rounded once by the site's HASU_SYORI.
    // Example: 1200 × 7.5 = 9000.
    if (unit == words::PerHour) {
        const Decimal4 rate = recValue(J::S_TANKA).toDecimal();
        const Decimal4 hours = recValue(J::S_KIHON_JIKAN).toDecimal();
        if (m_trace)
            m_trace->step(QStringLiteral("時間内金額 = 単価 %1 円/時間 × 時間内 %2時間").arg(CalcTrace::number(rate), CalcTrace::number(hours)));
        amount = Value(calc::billRound(Decimal4::product({rate, hours}), site(ST::HASU_SYORI).toText(), m_trace));
    } else if (unit == words::PerDay || unit == words::PerVisit) {
        // Copied as is, so a null price leaves the amount null.
        amount = recValue(J::S_TANKA); // one price per record, whatever the hours
        if (m_trace)
            m_trace->step(QStringLiteral("単位「%1」：時間にかかわらず1件につき単価 %2").arg(unit, CalcTrace::number(amount)));
    } else if (m_trace) {
        m_trace->step(unit.isEmpty() ? QStringLiteral("請求の単位がないため時間内金額なし")
                                     : QStringLiteral("単位「%1」：実績ごとには請求せず、請求書で請求").arg(unit));
    }
    // A monthly price is billed on the invoice, not per record.
    put(J::S_KIHON_KIN, amount);
}

void DM_db_jisseki::S_ZANGYO_KIN_CALC()
{
    const Value hours = recValue(J::S_ZANGYO_JIKAN);
    // Without overtime hours the billing overtime amount is null.
    if (hours.isNull()) {
        put(J::S_ZANGYO_KIN, Value());
        return;
    }
    const Decimal4 rate = recValue(J::S_TANKA_GAI).toDecimal();
    if (m_trace)
        m_trace->step(QStringLiteral("時間外金額 = 時間外単価 %1 × 時間外 %2時間").arg(CalcTrace::number(rate), CalcTrace::number(hours)));
    // Example: an overtime rate of 1500 × 2.5 hours = 3750, rounded once by the site's mode.
    const ExactProduct price = Decimal4::product({rate, hours.toDecimal()});
    put(J::S_ZANGYO_KIN, Value(calc::billRound(price, site(ST::HASU_SYORI).toText(), m_trace)));
}

void DM_db_jisseki::S_GOKEI_KIN_CALC()
{
    // Sums the base, overtime and material amounts. Each change to them refires this step through
    // the handlers wired in DMdb_jisseki.cpp.
    Decimal4 total;
    for (int c : {J::S_KIHON_KIN, J::S_ZANGYO_KIN, J::S_BUZAI_KIN})
        total += recValue(c).toDecimal();
    if (m_trace)
        m_trace->step(QStringLiteral("請求 = 時間内金額 + 時間外金額 + 資機材"));
    put(J::S_GOKEI_KIN, Value(total));
}

} // namespace tamarack::work_records
