// Hours of the current record: normalised times, worked, basic, overtime,
// late-night, holiday and total hours of both sides, and the break total.
#include "DMdb_jisseki.h"

#include "ScopedFlag.h"
#include "TimeCalc.h"
#include "Words.h"

namespace tamarack::work_records {

namespace {

// Turns a missing calculation result into a null value.
Value optional(const std::optional<Decimal4> &v)
{
    return v ? Value(*v) : Value();
}

} // namespace

// The flag stays raised while the normalised times are written. This makes onBillingTimeChange
// skip its recalculation and onPayTimeChange return early, so the writes do not recurse.
void DM_db_jisseki::normalise(int startColumn, int endColumn, bool &flag)
{
    ScopedFlag raised(flag);
    const Value start = recValue(startColumn);
    const Value end = recValue(endColumn);
    // With either time empty, nothing is normalised.
    if (start.isNull() || end.isNull())
        return;
    const calc::Shift s = calc::normalise(workDate(), start.toDateTime(), end.toDateTime());
    // setIfChanged writes only a different value, so times that are already normalised cause no
    // further change.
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

// Outside normalisation, the billing times are normalised first. Basic hours are then computed
// before overtime, because overtime reads the record's basic hours.
void DM_db_jisseki::onBillingTimeChange(bool end)
{
    if (!m_billingNormalising) {
        JISSEKI_S_TIME_CALC();
        S_KIHON_JIKAN_CALC();
        S_ZANGYO_JIKAN_CALC();
    }
    // Even during the normalisation, so that the moved end reaches an empty pay side.
    const int pay = end ? J::K_GEBAN : J::K_JOBAN;
    // For example, typing a billing end of 17:00 while the pay end is empty sets the pay end to
    // 17:00. A pay end that is already filled is left alone.
    if (rec(pay).isNull())
        rec(pay).setValue(recValue(end ? J::S_GEBAN : J::S_JOBAN));
}

void DM_db_jisseki::onPayTimeChange()
{
    if (m_payNormalising)
        return;
    // The times are normalised before any hours are computed. Basic hours come before overtime,
    // which reads K_KIHON_JIKAN from the record.
    JISSEKI_K_TIME_CALC();
    K_KIHON_JIKAN_CALC();
    K_ZANGYO_JIKAN_CALC();
    K_SHINYA_JIKAN_CALC();
    K_KYUJITSU_JIKAN_CALC();
}

void DM_db_jisseki::breakTotal()
{
    const Decimal4 day = recValue(J::K_KYUKEI_JIKAN_D).toDecimal();
    const Decimal4 night = recValue(J::K_KYUKEI_JIKAN_N).toDecimal();
    // A total of zero is stored as null. For example, 0.5 plus 0.5 stores 1, and 0 plus 0 stores
    // nothing.
    const Value total = (day + night).isZero() ? Value() : Value(day + night);
    if (m_trace) {
        m_trace->step(QStringLiteral("休憩時間 = 日中休憩 %1 + 深夜休憩 %2").arg(CalcTrace::number(day), CalcTrace::number(night)));
        // Under a trace the total goes through put and the method returns.
        put(J::K_KYUKEI_JIKAN, total);
        return;
    }
    // Unconditional: the pay-side hours follow every change of a break.
    rec(J::K_KYUKEI_JIKAN).setValue(total);
}

// ---- worked hours

bool DM_db_jisseki::payHoursApply()
{
    // Pay hours are computed only when both pay times and a pay category are set.
    return !rec(J::K_JOBAN).isNull() && !rec(J::K_GEBAN).isNull() && !recEmpty(J::G_K_KUBUN_ID);
}

bool DM_db_jisseki::billingHoursApply()
{
    return !rec(J::S_JOBAN).isNull() && !rec(J::S_GEBAN).isNull() && !recEmpty(J::G_S_KUBUN_ID);
}

Decimal4 DM_db_jisseki::payWorkedHours()
{
    // Any non-empty K_KYUKEI_CAL_FLG text counts as set.
    return calc::workedHours(recValue(J::K_JOBAN).toDateTime(), recValue(J::K_GEBAN).toDateTime(),
                             recValue(J::K_KYUKEI_JIKAN).toDecimal(),
                             !payCategory(PK::K_KYUKEI_CAL_FLG).toText().isEmpty(), m_trace);
}

Decimal4 DM_db_jisseki::billingWorkedHours()
{
    return calc::workedHours(recValue(J::S_JOBAN).toDateTime(), recValue(J::S_GEBAN).toDateTime(),
                             recValue(J::S_KYUKEI_JIKAN).toDecimal(),
                             !billingCategory(SK::S_KYUKEI_CAL_FLG).toText().isEmpty(), m_trace);
}

// ---- billing side

void DM_db_jisseki::S_KIHON_JIKAN_CALC()
{
    // Without both billing times and a billing category, the billing basic hours are emptied.
    if (!billingHoursApply()) {
        put(J::S_KIHON_JIKAN, Value());
        return;
    }
    const Decimal4 basic = billingCategory(SK::KIHON_JIKAN).toDecimal();
    put(J::S_KIHON_JIKAN, Value(calc::basicHours(basic, billingWorkedHours(), m_trace)));
}

void DM_db_jisseki::S_ZANGYO_JIKAN_CALC()
{
    if (!billingHoursApply()) {
        put(J::S_ZANGYO_JIKAN, Value());
        return;
    }
    // These are the record's basic hours, so S_KIHON_JIKAN_CALC has to run first, as
    // onBillingTimeChange does.
    const Decimal4 basic = recValue(J::S_KIHON_JIKAN).toDecimal();
    put(J::S_ZANGYO_JIKAN, optional(calc::overtimeHours(basic, billingWorkedHours(), m_trace)));
}

void DM_db_jisseki::S_GOKEI_JIKAN_CALC()
{
    // Empty parts count as zero, and the total is written even when it is zero. For example, 8
    // plus 1.5 gives 9.5.
    const Decimal4 total = recValue(J::S_KIHON_JIKAN).toDecimal() + recValue(J::S_ZANGYO_JIKAN).toDecimal();
    if (m_trace)
        m_trace->step(QStringLiteral("請求時間 = 時間内 + 時間外"));
    put(J::S_GOKEI_JIKAN, Value(total));
}

// ---- pay side

void DM_db_jisseki::K_KIHON_JIKAN_CALC()
{
    if (!payHoursApply()) {
        put(J::K_KIHON_JIKAN, Value());
        return;
    }
    const Decimal4 basic = payCategory(PK::KIHON_JIKAN).toDecimal();
    put(J::K_KIHON_JIKAN, Value(calc::basicHours(basic, payWorkedHours(), m_trace)));
}

void DM_db_jisseki::K_ZANGYO_JIKAN_CALC()
{
    if (!payHoursApply()) {
        put(J::K_ZANGYO_JIKAN, Value());
        return;
    }
    // Against the record's basic hours, so basic hours typed over move into overtime.
    const Decimal4 basic = recValue(J::K_KIHON_JIKAN).toDecimal();
    put(J::K_ZANGYO_JIKAN, optional(calc::overtimeHours(basic, payWorkedHours(), m_trace)));
}

void DM_db_jisseki::K_SHINYA_JIKAN_CALC()
{
    if (!payHoursApply()) {
        put(J::K_SHINYA_JIKAN, Value());
        return;
    }
    // The late-night window comes from the pay category's SHINYA_S_TIME and SHINYA_E_TIME. Only
    // the night break, K_KYUKEI_JIKAN_N, is taken off.
    const calc::LateNight n = calc::lateNightHours(
        workDate(), recValue(J::K_JOBAN).toDateTime(), recValue(J::K_GEBAN).toDateTime(),
        payCategory(PK::SHINYA_S_TIME).toTime(), payCategory(PK::SHINYA_E_TIME).toTime(),
        payWorkedHours(), recValue(J::K_KYUKEI_JIKAN_N).toDecimal(),
        !payCategory(PK::K_KYUKEI_CAL_FLG).toText().isEmpty(), m_trace);
    put(J::K_SHINYA_JIKAN, optional(n.hours));
}

void DM_db_jisseki::K_KYUJITSU_JIKAN_CALC()
{
    // Holiday hours are empty unless K_KYUJITSU_KUBUN equals Holiday. When it does, all worked
    // hours count as holiday hours.
    if (!payHoursApply() || recValue(J::K_KYUJITSU_KUBUN).toText() != words::Holiday) {
        if (m_trace && payHoursApply())
            m_trace->step(QStringLiteral("休日の印がないため休日時間なし"));
        put(J::K_KYUJITSU_JIKAN, Value());
        return;
    }
    if (m_trace)
        m_trace->step(QStringLiteral("休日の印：実働のすべてが休日時間"));
    put(J::K_KYUJITSU_JIKAN, Value(payWorkedHours()));
}

void DM_db_jisseki::K_GOKEI_JIKAN_CALC()
{
    // For example, 8 basic and 2 overtime hours give 10, even when 3 of them are late-night hours.
    const Decimal4 total = recValue(J::K_KIHON_JIKAN).toDecimal() + recValue(J::K_ZANGYO_JIKAN).toDecimal();
    if (m_trace)
        m_trace->step(QStringLiteral("給与時間 = 基本時間 + 残業時間（深夜・休日は重なる割増分で、足さない）"));
    put(J::K_GOKEI_JIKAN, Value(total));
}

} // namespace tamarack::work_records
