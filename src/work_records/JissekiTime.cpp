// Hours of the current record: normalised times, worked, basic, overtime,
// late-night, holiday and total hours of both sides, and the break total.
#include "DMdb_jisseki.h"

#include "ScopedFlag.h"
#include "TimeCalc.h"
#include "Words.h"

namespace tamarack::work_records {

namespace {

Value optional(const std::optional<Decimal4> &v)
{
    return v ? Value(*v) : Value();
}

} // namespace

void DM_db_jisseki::normalise(int startColumn, int endColumn, bool &flag)
{
    ScopedFlag raised(flag);
    const Value start = recValue(startColumn);
    const Value end = recValue(endColumn);
    if (start.isNull() || end.isNull())
        return;
    const calc::Shift s = calc::normalise(workDate(), start.toDateTime(), end.toDateTime());
    rec(startColumn).setIfChanged(Value(s.start));
    rec(endColumn).setIfChanged(Value(s.end));
}

void DM_db_jisseki::JISSEKI_S_TIME_CALC()
{
    normalise(J::S_JOBAN, J::S_GEBAN, m_billingNormalising);
}

void DM_db_jisseki::JISSEKI_K_TIME_CALC()
{
    normalise(J::K_JOBAN, J::K_GEBAN, m_payNormalising);
}

void DM_db_jisseki::onBillingTimeChange(bool end)
{
    if (!m_billingNormalising) {
        JISSEKI_S_TIME_CALC();
        S_KIHON_JIKAN_CALC();
        S_ZANGYO_JIKAN_CALC();
    }
    // Even during the normalisation, so that the moved end reaches an empty pay side.
    const int pay = end ? J::K_GEBAN : J::K_JOBAN;
    if (rec(pay).isNull())
        rec(pay).setValue(recValue(end ? J::S_GEBAN : J::S_JOBAN));
}

void DM_db_jisseki::onPayTimeChange()
{
    if (m_payNormalising)
        return;
    JISSEKI_K_TIME_CALC();
    K_KIHON_JIKAN_CALC();
    K_ZANGYO_JIKAN_CALC();
    K_SHINYA_JIKAN_CALC();
    K_KYUJITSU_JIKAN_CALC();
}

void DM_db_jisseki::breakTotal()
{
    const Decimal4 sum = recValue(J::K_KYUKEI_JIKAN_D).toDecimal() + recValue(J::K_KYUKEI_JIKAN_N).toDecimal();
    // Unconditional: the pay-side hours follow every change of a break.
    rec(J::K_KYUKEI_JIKAN).setValue(sum.isZero() ? Value() : Value(sum));
}

// ---- worked hours

bool DM_db_jisseki::payHoursApply()
{
    return !rec(J::K_JOBAN).isNull() && !rec(J::K_GEBAN).isNull() && !recEmpty(J::G_K_KUBUN_ID);
}

bool DM_db_jisseki::billingHoursApply()
{
    return !rec(J::S_JOBAN).isNull() && !rec(J::S_GEBAN).isNull() && !recEmpty(J::G_S_KUBUN_ID);
}

Decimal4 DM_db_jisseki::payWorkedHours()
{
    return calc::workedHours(recValue(J::K_JOBAN).toDateTime(), recValue(J::K_GEBAN).toDateTime(),
                             recValue(J::K_KYUKEI_JIKAN).toDecimal(),
                             !payCategory(PK::K_KYUKEI_CAL_FLG).toText().isEmpty());
}

Decimal4 DM_db_jisseki::billingWorkedHours()
{
    return calc::workedHours(recValue(J::S_JOBAN).toDateTime(), recValue(J::S_GEBAN).toDateTime(),
                             recValue(J::S_KYUKEI_JIKAN).toDecimal(),
                             !billingCategory(SK::S_KYUKEI_CAL_FLG).toText().isEmpty());
}

// ---- billing side

void DM_db_jisseki::S_KIHON_JIKAN_CALC()
{
    if (!billingHoursApply()) {
        rec(J::S_KIHON_JIKAN).setIfChanged(Value());
        return;
    }
    const Decimal4 basic = billingCategory(SK::KIHON_JIKAN).toDecimal();
    rec(J::S_KIHON_JIKAN).setIfChanged(Value(calc::basicHours(basic, billingWorkedHours())));
}

void DM_db_jisseki::S_ZANGYO_JIKAN_CALC()
{
    if (!billingHoursApply()) {
        rec(J::S_ZANGYO_JIKAN).setIfChanged(Value());
        return;
    }
    const Decimal4 basic = recValue(J::S_KIHON_JIKAN).toDecimal();
    rec(J::S_ZANGYO_JIKAN).setIfChanged(optional(calc::overtimeHours(basic, billingWorkedHours())));
}

void DM_db_jisseki::S_GOKEI_JIKAN_CALC()
{
    const Decimal4 total = recValue(J::S_KIHON_JIKAN).toDecimal() + recValue(J::S_ZANGYO_JIKAN).toDecimal();
    rec(J::S_GOKEI_JIKAN).setIfChanged(Value(total));
}

// ---- pay side

void DM_db_jisseki::K_KIHON_JIKAN_CALC()
{
    if (!payHoursApply()) {
        rec(J::K_KIHON_JIKAN).setIfChanged(Value());
        return;
    }
    const Decimal4 basic = payCategory(PK::KIHON_JIKAN).toDecimal();
    rec(J::K_KIHON_JIKAN).setIfChanged(Value(calc::basicHours(basic, payWorkedHours())));
}

void DM_db_jisseki::K_ZANGYO_JIKAN_CALC()
{
    if (!payHoursApply()) {
        rec(J::K_ZANGYO_JIKAN).setIfChanged(Value());
        return;
    }
    // Against the record's basic hours, so basic hours typed over move into overtime.
    const Decimal4 basic = recValue(J::K_KIHON_JIKAN).toDecimal();
    rec(J::K_ZANGYO_JIKAN).setIfChanged(optional(calc::overtimeHours(basic, payWorkedHours())));
}

void DM_db_jisseki::K_SHINYA_JIKAN_CALC()
{
    if (!payHoursApply()) {
        rec(J::K_SHINYA_JIKAN).setIfChanged(Value());
        return;
    }
    const calc::LateNight n = calc::lateNightHours(
        workDate(), recValue(J::K_JOBAN).toDateTime(), recValue(J::K_GEBAN).toDateTime(),
        payCategory(PK::SHINYA_S_TIME).toTime(), payCategory(PK::SHINYA_E_TIME).toTime(),
        payWorkedHours(), recValue(J::K_KYUKEI_JIKAN_N).toDecimal(),
        !payCategory(PK::K_KYUKEI_CAL_FLG).toText().isEmpty());
    rec(J::K_SHINYA_JIKAN).setIfChanged(optional(n.hours));
}

void DM_db_jisseki::K_KYUJITSU_JIKAN_CALC()
{
    if (!payHoursApply() || recValue(J::K_KYUJITSU_KUBUN).toText() != words::Holiday) {
        rec(J::K_KYUJITSU_JIKAN).setIfChanged(Value());
        return;
    }
    rec(J::K_KYUJITSU_JIKAN).setIfChanged(Value(payWorkedHours()));
}

void DM_db_jisseki::K_GOKEI_JIKAN_CALC()
{
    const Decimal4 total = recValue(J::K_KIHON_JIKAN).toDecimal() + recValue(J::K_ZANGYO_JIKAN).toDecimal();
    rec(J::K_GOKEI_JIKAN).setIfChanged(Value(total));
}

} // namespace tamarack::work_records
