// Amounts of the current record: pay under the company's wage rounding, billing
// under the site's rounding mode.
#include "DMdb_jisseki.h"

#include "AmountCalc.h"
#include "Words.h"

namespace tamarack::work_records {

namespace {

calc::PayRounding payRounding(const Value &ceilEveryDay, const Value &hourlyRate)
{
    return {ceilEveryDay.toText(), hourlyRate.toText()};
}

} // namespace

Decimal4 DM_db_jisseki::FUNC_TEATE_TANKA_JIKAN()
{
    Decimal4 divisor;
    if (company(CO::HI_TEATE_BUNBO).toText() == words::PrescribedHours) {
        const Value own = guard(GD::SYOTEI_JIKAN_HI);
        divisor = own.isNull() ? company(CO::SYOTEI_JIKAN_HI).toDecimal() : own.toDecimal();
    } else {
        divisor = payCategory(PK::KIHON_JIKAN).toDecimal();
    }
    return calc::allowanceAddOn(recValue(J::K_TEATE_IN_KIN).toDecimal(), divisor);
}

void DM_db_jisseki::K_KIHON_KIN_CALC()
{
    const QString basis = recValue(J::K_TANI).toText();
    if (basis == words::GuardMonthly) {
        // A monthly salary is not paid per record; an empty amount stays empty.
        const Value stored = recValue(J::K_KIHON_KIN);
        if (!stored.isNull() && !stored.toDecimal().isZero())
            rec(J::K_KIHON_KIN).setValue(Value(Decimal4()));
        return;
    }
    const auto amount = calc::basicPay(
        basis, recValue(J::K_TANKA_HI).toDecimal(), recValue(J::K_TANKA_JIKAN).toDecimal(),
        payCategory(PK::K_KIHON_RITSU).toDecimal(), recValue(J::K_KIHON_JIKAN).toDecimal(),
        payRounding(company(CO::K_HASU_KIRIAGE_FLG), company(CO::K_HASU_TANKA)));
    rec(J::K_KIHON_KIN).setIfChanged(amount ? Value(*amount) : Value());
}

void DM_db_jisseki::premium(int hoursColumn, PK::Column multiplier, int amountColumn)
{
    const Value hours = recValue(hoursColumn);
    if (hours.isNull()) {
        rec(amountColumn).setIfChanged(Value());
        return;
    }
    const Decimal4 amount = calc::premiumPay(
        hours.toDecimal(), recValue(J::K_TANKA_JIKAN).toDecimal(), FUNC_TEATE_TANKA_JIKAN(),
        payCategory(multiplier).toDecimal(),
        payRounding(company(CO::K_HASU_KIRIAGE_FLG), company(CO::K_HASU_TANKA)));
    rec(amountColumn).setIfChanged(Value(amount));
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
    Decimal4 total;
    for (int c : {J::K_KIHON_KIN, J::K_ZANGYO_KIN, J::K_SHINYA_KIN, J::K_KYUJITSU_KIN, J::K_TEATE_KIN})
        total += recValue(c).toDecimal();
    rec(J::K_GOKEI_KIN).setIfChanged(Value(total));
}

void DM_db_jisseki::S_KIHON_KIN_CALC()
{
    const QString unit = recValue(J::S_TANI).toText();
    Value amount;
    if (unit == words::PerHour) {
        const ExactProduct price = Decimal4::product({recValue(J::S_TANKA).toDecimal(), recValue(J::S_KIHON_JIKAN).toDecimal()});
        amount = Value(calc::billRound(price, site(ST::HASU_SYORI).toText()));
    } else if (unit == words::PerDay || unit == words::PerVisit) {
        amount = recValue(J::S_TANKA); // one price per record, whatever the hours
    }
    // A monthly price is billed on the invoice, not per record.
    rec(J::S_KIHON_KIN).setIfChanged(amount);
}

void DM_db_jisseki::S_ZANGYO_KIN_CALC()
{
    const Value hours = recValue(J::S_ZANGYO_JIKAN);
    if (hours.isNull()) {
        rec(J::S_ZANGYO_KIN).setIfChanged(Value());
        return;
    }
    const ExactProduct price = Decimal4::product({recValue(J::S_TANKA_GAI).toDecimal(), hours.toDecimal()});
    rec(J::S_ZANGYO_KIN).setIfChanged(Value(calc::billRound(price, site(ST::HASU_SYORI).toText())));
}

void DM_db_jisseki::S_GOKEI_KIN_CALC()
{
    Decimal4 total;
    for (int c : {J::S_KIHON_KIN, J::S_ZANGYO_KIN, J::S_BUZAI_KIN})
        total += recValue(c).toDecimal();
    rec(J::S_GOKEI_KIN).setIfChanged(Value(total));
}

} // namespace tamarack::work_records
