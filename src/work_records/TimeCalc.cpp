#include "TimeCalc.h"

namespace tamarack::work_records::calc {

QDate placeholderDay()
{
    return QDate(1899, 12, 30);
}

QDateTime onDay(QDate day, QTime clock)
{
    return QDateTime(day, clock.isValid() ? clock : QTime(0, 0), Qt::UTC);
}

QDateTime onDay(QDate day, const QDateTime &t)
{
    return onDay(day, t.time());
}

Decimal4 span(const QDateTime &a, const QDateTime &b)
{
    const qint64 ms = a.msecsTo(b);
    return Decimal4::fromInt(ms < 0 ? -ms : ms) / Decimal4::fromInt(3600000);
}

Shift normalise(QDate day, const QDateTime &start, const QDateTime &end)
{
    Shift s{onDay(day, start), onDay(day, end)};
    if (s.start >= s.end)
        s.end = s.end.addDays(1);
    return s;
}

Decimal4 workedHours(const QDateTime &start, const QDateTime &end, Decimal4 breakHours, bool breakPaid)
{
    const Decimal4 w = span(start, end);
    return breakPaid ? w : w - breakHours;
}

Decimal4 basicHours(Decimal4 categoryBasic, Decimal4 worked)
{
    return categoryBasic >= worked ? worked : categoryBasic;
}

std::optional<Decimal4> overtimeHours(Decimal4 recordBasic, Decimal4 worked)
{
    if (recordBasic < worked)
        return worked - recordBasic;
    return std::nullopt;
}

LateNight lateNightHours(QDate day, const QDateTime &s, const QDateTime &e, QTime windowStart, QTime windowEnd,
                         Decimal4 worked, Decimal4 nightBreak, bool breakPaid)
{
    // Window A ends on the work day; window B is the same window one day later.
    QDateTime ns = onDay(day, windowStart);
    const QDateTime ne = onDay(day, windowEnd);
    if (ns >= ne)
        ns = ns.addDays(-1);
    const QDateTime ns2 = ns.addDays(1);
    const QDateTime ne2 = ne.addDays(1);

    auto within = [](const QDateTime &t, const QDateTime &lo, const QDateTime &hi) { return lo <= t && t <= hi; };
    auto inGap = [&](const QDateTime &t) { return ne < t && t < ns2; };
    // Only a part of the shift lies in a window: the late-night break comes off that part.
    auto piece = [&](int rule, Decimal4 p) -> LateNight {
        if (breakPaid)
            return {rule, p};
        if (nightBreak >= p)
            return {rule, std::nullopt};
        return {rule, p - nightBreak};
    };

    const bool sInA = within(s, ns, ne);
    const bool sInB = within(s, ns2, ne2);
    const bool sInGap = inGap(s);
    const bool sBeforeA = s < ns;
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
    return {0, std::nullopt};
}

} // namespace tamarack::work_records::calc
