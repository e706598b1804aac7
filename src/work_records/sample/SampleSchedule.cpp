// Who worked where in July: rosters filled day by day with guards who are free.
#include "SamplePlan.h"

#include <QSet>
#include <algorithm>

namespace tamarack::work_records::sample {

namespace {

constexpr int MaxShiftsPerGuard = 23;

bool worksOn(const ShiftPlan &s, QDate d)
{
    if (!s.onlyOn.isEmpty())
        return s.onlyOn.contains(d);
    return s.weekdays.at(d.dayOfWeek() - 1) == u'1';
}

// A shift that ends on the next day leaves its guard no rest for a shift that day.
bool overnight(const ShiftPlan &s)
{
    return s.end <= s.start;
}

} // namespace

QHash<QString, QVector<Assignment>> schedule(const QVector<SitePlan> &sites, const MasterKeys &keys)
{
    QHash<QString, QSet<QDate>> busy;
    QHash<QString, int> shifts;
    QHash<QString, QVector<Assignment>> out;
    const QDate first(Year, Month, 1);
    const QDate last = first.addMonths(1).addDays(-1);
    auto free = [&](const QString &guard, QDate d) {
        return !busy[guard].contains(d) && shifts.value(guard) < MaxShiftsPerGuard && keys.joined.value(guard) <= d;
    };
    auto book = [&](const QString &guard, QDate d, bool nextDayToo) {
        busy[guard].insert(d);
        if (nextDayToo)
            busy[guard].insert(d.addDays(1));
        ++shifts[guard];
    };

    // Trainees are booked first: their training days are fixed.
    for (const SitePlan &site : sites) {
        for (const TraineePlan &t : site.trainees) {
            for (QDate d = t.from; d <= t.to; d = d.addDays(1)) {
                if (!worksOn(site.shifts.front(), d) || !free(t.guard, d))
                    continue;
                out[site.code] << Assignment{d, 0, t.guard, false, t.billing, t.pay};
                book(t.guard, d, overnight(site.shifts.front()));
            }
        }
    }
    // Events are booked long before; the regular shifts take the guards who are left.
    for (const bool events : {true, false}) {
    for (const SitePlan &site : sites) {
        for (int i = 0; i < site.shifts.size(); ++i) {
            const ShiftPlan &s = site.shifts[i];
            if (s.onlyOn.isEmpty() == events)
                continue;
            const int size = int(s.roster.size());
            if (size == 0)
                continue;
            for (QDate d = first; d <= last; d = d.addDays(1)) {
                if (!worksOn(s, d))
                    continue;
                const bool weekend = d.dayOfWeek() >= 6;
                const int wanted = weekend && s.weekendGuards > 0 ? s.weekendGuards : s.guards;
                // Regular shifts rotate through the roster; events take it in order (leader first).
                const int start = s.onlyOn.isEmpty() ? (d.day() - 1) * wanted % size : 0;
                int picked = 0;
                for (int k = 0; k < size && picked < wanted; ++k) {
                    const QString &guard = s.roster[(start + k) % size];
                    if (!free(guard, d))
                        continue;
                    out[site.code] << Assignment{d, i, guard, picked == 0 && !s.leaderAllowance.isEmpty(), {}, {}};
                    book(guard, d, overnight(s));
                    ++picked;
                }
            }
        }
    }
    }
    // The office enters a site day by day, each day's shifts in order, trainees after the others.
    for (auto it = out.begin(); it != out.end(); ++it) {
        std::stable_sort(it->begin(), it->end(), [](const Assignment &a, const Assignment &b) {
            if (a.date != b.date)
                return a.date < b.date;
            if (a.shift != b.shift)
                return a.shift < b.shift;
            return a.traineeBilling.isEmpty() && !b.traineeBilling.isEmpty();
        });
    }
    return out;
}

} // namespace tamarack::work_records::sample
