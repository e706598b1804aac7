/*
 * Does the time arithmetic of work records. onDay pins a clock time to a day in UTC, and normalise
 * lays a shift on its work day, pushing an end at or before the start into the next day.
 * workedHours, basicHours, overtimeHours and lateNightHours derive hours from those times, each
 * optionally writing its reasoning to a CalcTrace. lateNightHours classifies a shift against two
 * late-night windows, one ending on the work day and the same window a day later. The result is a
 * numbered rule that explainLateNight turns into trace text.
 */
#include "TimeCalc.h"

#include "CalcTrace.h"

namespace tamarack::work_records::calc {

namespace {

QString clock(const QDateTime &t)
{
    return t.toString(QStringLiteral("MM/dd HH:mm"));
}

QString h(Decimal4 hours)
{
    return CalcTrace::hours(hours);
}

struct Windows {
    QDateTime ns, ne, ns2, ne2;
};

// Rules 1, 2 and 4 use the worked hours, which already have the break taken off, so they return
// before the break wording; the other rules describe the piece and its break in the same way
// piece() computes it.
void explainLateNight(CalcTrace &trace, const LateNight &n, Decimal4 part, const Windows &w, Decimal4 worked,
                      Decimal4 nightBreak, bool breakPaid)
{
    switch (n.rule) {
    case 0:
        trace.step(QStringLiteral("勤務は深夜帯にかからないため深夜なし"));
        return;
    case 1:
        trace.step(QStringLiteral("上番が前夜、下番が当夜の深夜帯：実働 %1から深夜帯外の %2〜%3 を除く（休憩は実働で差し引き済み）")
                       .arg(h(worked), clock(w.ne), clock(w.ns2)));
        return;
    case 2:
    case 4:
        trace.step(QStringLiteral("上番・下番とも%1の深夜帯内：実働 %2すべて（休憩は実働で差し引き済み）")
                       .arg(n.rule == 2 ? QStringLiteral("前夜") : QStringLiteral("当夜"), h(worked)));
        return;
    case 3: trace.step(QStringLiteral("上番から前夜の深夜帯の終わり %1 まで：%2").arg(clock(w.ne), h(part))); break;
    case 5: trace.step(QStringLiteral("当夜の深夜帯の始まり %1 から下番まで：%2").arg(clock(w.ns2), h(part))); break;
    case 6: trace.step(QStringLiteral("上番から当夜の深夜帯の終わり %1 まで：%2").arg(clock(w.ne2), h(part))); break;
    case 7: trace.step(QStringLiteral("当夜の深夜帯 %1〜%2 すべて：%3").arg(clock(w.ns2), clock(w.ne2), h(part))); break;
    case 8: trace.step(QStringLiteral("前夜の深夜帯 %1〜%2 すべて：%3").arg(clock(w.ns), clock(w.ne), h(part))); break;
    case 9: trace.step(QStringLiteral("前夜の深夜帯の始まり %1 から下番まで：%2").arg(clock(w.ns), h(part))); break;
    default: break;
    }
    if (breakPaid)
        trace.step(QStringLiteral("休憩は有給のため深夜時間から差し引かない"));
    else if (nightBreak >= part)
        trace.step(QStringLiteral("深夜休憩 %1が深夜の %2以上のため深夜なし").arg(h(nightBreak), h(part)));
    else
        trace.step(QStringLiteral("深夜休憩 %1を差し引く").arg(h(nightBreak)));
}

} // namespace

QDate placeholderDay()
{
    return QDate(1899, 12, 30);
}

QDateTime onDay(QDate day, QTime clock)
{
    // An invalid clock is read as midnight, and UTC keeps msecsTo free of daylight-saving shifts.
    return QDateTime(day, clock.isValid() ? clock : QTime(0, 0), Qt::UTC);
}

QDateTime onDay(QDate day, const QDateTime &t)
{
    return onDay(day, t.time());
}

Decimal4 span(const QDateTime &a, const QDateTime &b)
{
    const qint64 ms = a.msecsTo(b);
    // Returns hours regardless of order. Example: 90 minutes is 5,400,000 ms / 3,600,000 = 1.5.
    return Decimal4::fromInt(ms < 0 ? -ms : ms) / Decimal4::fromInt(3600000);
}

Shift normalise(QDate day, const QDateTime &start, const QDateTime &end)
{
    Shift s{onDay(day, start), onDay(day, end)};
    // Example: 22:00 to 06:00 becomes 22:00 to 06:00 next day, 8 hours; equal times become a
    // 24-hour shift.
    if (s.start >= s.end)
        s.end = s.end.addDays(1);
    return s;
}

Decimal4 workedHours(const QDateTime &start, const QDateTime &end, Decimal4 breakHours, bool breakPaid,
                     CalcTrace *trace)
{
    const Decimal4 w = span(start, end);
    const Decimal4 worked = breakPaid ? w : w - breakHours;
    if (trace) {
        trace->stepOnce(QStringLiteral("拘束 %1 〜 %2 = %3").arg(clock(start), clock(end), h(w)));
        trace->stepOnce(breakPaid ? QStringLiteral("休憩 %1は区分の設定で有給のため差し引かない → 実働 %2").arg(h(breakHours), h(worked))
                              : QStringLiteral("休憩 %1を差し引く → 実働 %2").arg(h(breakHours), h(worked)));
    }
    return worked;
}

Decimal4 basicHours(Decimal4 categoryBasic, Decimal4 worked, CalcTrace *trace)
{
    // The smaller of the two.
    const Decimal4 basic = categoryBasic >= worked ? worked : categoryBasic;
    if (trace)
        trace->step(QStringLiteral("基本時間 = 実働 %1と区分の基本時間 %2の短い方").arg(h(worked), h(categoryBasic)));
    return basic;
}

std::optional<Decimal4> overtimeHours(Decimal4 recordBasic, Decimal4 worked, CalcTrace *trace)
{
    // No overtime is nullopt rather than zero, and worked hours equal to the basic hours count as
    // none.
    if (recordBasic < worked) {
        if (trace)
            trace->step(QStringLiteral("残業時間 = 実働 %1 − 基本時間 %2").arg(h(worked), h(recordBasic)));
        return worked - recordBasic;
    }
    if (trace)
        trace->step(QStringLiteral("実働 %1が基本時間 %2を超えないため残業なし").arg(h(worked), h(recordBasic)));
    return std::nullopt;
}

LateNight lateNightHours(QDate day, const QDateTime &s, const QDateTime &e, QTime windowStart, QTime windowEnd,
                         Decimal4 worked, Decimal4 nightBreak, bool breakPaid, CalcTrace *trace)
{
    // Window A ends on the work day; window B is the same window one day later.
    QDateTime ns = onDay(day, windowStart);
    const QDateTime ne = onDay(day, windowEnd);
    // A window that crosses midnight starts the day before. Example: day 5/2 with 22:00–05:00
    // gives window A 5/1 22:00–5/2 05:00 and window B 5/2 22:00–5/3 05:00.
    if (ns >= ne)
        ns = ns.addDays(-1);
    const QDateTime ns2 = ns.addDays(1);
    const QDateTime ne2 = ne.addDays(1);

    auto within = [](const QDateTime &t, const QDateTime &lo, const QDateTime &hi) { return lo <= t && t <= hi; };
    // The daytime between A's end and B's start, with both ends excluded.
    auto inGap = [&](const QDateTime &t) { return ne < t && t < ns2; };
    // Only a part of the shift lies in a window: the late-night break comes off that part.
    Decimal4 part; // the part of the shift inside a window, before its break
    // Example: a 3-hour piece with an unpaid 1-hour night break gives 2 hours; a break of 3 hours
    // or more gives nullopt.
    auto piece = [&](int rule, Decimal4 p) -> LateNight {
        part = p;
        if (breakPaid)
            return {rule, p};
        if (nightBreak >= p)
            return {rule, std::nullopt};
        return {rule, p - nightBreak};
    };

    // The tests run in order and within() includes both ends, so a time on a window's edge takes
    // the first rule that matches.
    const LateNight n = [&]() -> LateNight {
        const bool sInA = within(s, ns, ne);
        const bool sInB = within(s, ns2, ne2);
        const bool sInGap = inGap(s);
        const bool sBeforeA = s < ns;
        // Rule 1: from window A into window B, the night hours are the worked hours minus the
        // daytime gap. Example: 02:00 to 23:00 with a 1-hour break works 20 hours, and minus the
        // 17-hour gap leaves 3.
        if (sInA && within(e, ns2, ne2)) {
            const Decimal4 gap = span(ne, ns2);
            if (worked > gap)
                return {1, worked - gap};
            return {1, std::nullopt};
        }
        if (sInA && within(e, ns, ne))
            return {2, worked};
        if (sInA && inGap(e))
            return piece(3, span(s, ne));
        if (sInB && within(e, ns2, ne2))
            return {4, worked};
        if (sInGap && within(e, ns2, ne2))
            return piece(5, span(ns2, e));
        if (sInB && e > ne2)
            return piece(6, span(s, ne2));
        if (sInGap && e > ne2)
            return piece(7, span(ns2, ne2));
        if (sBeforeA && inGap(e))
            return piece(8, span(ns, ne));
        if (sBeforeA && within(e, ns, ne))
            return piece(9, span(ns, e));
        // Rule 0 covers every other case, such as a shift lying wholly in the gap or outside both
        // windows.
        return {0, std::nullopt};
    }();
    if (trace) {
        // Shows the window's clock times, then both windows with their dates.
        trace->step(QStringLiteral("支給区分の深夜帯 %1〜%2：前夜 %3〜%4、当夜 %5〜%6")
                        .arg(ns.toString(QStringLiteral("HH:mm")), ne.toString(QStringLiteral("HH:mm")), clock(ns),
                             clock(ne), clock(ns2), clock(ne2)));
        explainLateNight(*trace, n, part, {ns, ne, ns2, ne2}, worked, nightBreak, breakPaid);
    }
    return n;
}

} // namespace tamarack::work_records::calc
