/*
 * Checks whether the certified guards on duty meet each site's placement requirement over every
 * stretch of each shift. checkPlacement indexes certificates by guard and groups duties by site,
 * date and shift name, then hands each group to checkShift. checkShift cuts the shift at every
 * start and end time and counts the distinct guards covering each slice by their best grade in the
 * rule's exam. It emits a Shortfall for each slice that falls short, merging adjacent slices that
 * have equal shortfalls. missingText and spanText turn a Shortfall into display text.
 */
#include "work_records/PlacementCheck.h"

#include <QSet>
#include <algorithm>
#include <map>
#include <tuple>

namespace tamarack::work_records::placement {

namespace {

using masters::placement::Requirement;

struct Span {
    QDateTime from;
    QDateTime to;
};

struct Counted {
    int missingFirst = 0;
    int missingAny = 0;
};

// Returns the highest grade the guard holds in `exam` on `day`, walking the multi-hash's run of
// entries for that guard; a certificate without a valid since date counts on any day, and a guard
// without certificates gets None.
Grade bestGrade(const QMultiHash<QString, const Certificate *> &byGuard, const QString &guardId, const QString &exam,
                QDate day)
{
    Grade best = Grade::None;
    for (auto it = byGuard.constFind(guardId); it != byGuard.cend() && it.key() == guardId; ++it) {
        const Certificate &c = **it;
        if (c.exam == exam && (!c.since.isValid() || c.since <= day) && c.grade > best)
            best = c.grade;
    }
    return best;
}

// The 1級 holders fill the 1級 places first; whoever is left counts towards the others.
Counted count(const Requirement &need, int first, int second)
{
    // Example: firstGrade 1, anyGrade 2, two 1級 and no 2級 holders gives usedFirst 1 and left 1, so
    // missingFirst is 0 and missingAny is 2 - 1 = 1; anyGrade counts places beyond the 1級 ones.
    const int usedFirst = std::min(first, need.firstGrade);
    const int left = first - usedFirst + second;
    return {.missingFirst = need.firstGrade - usedFirst, .missingAny = std::max(0, need.anyGrade - left)};
}

// Orders shifts by site, date and shift name, so the std::map in checkPlacement gathers each
// shift's duties under one key.
struct ShiftKey {
    QString siteId;
    QDate date;
    QString shift;
    bool operator<(const ShiftKey &o) const
    {
        return std::tie(siteId, date, shift) < std::tie(o.siteId, o.date, o.shift);
    }
};

void checkShift(const SiteRule &rule, const ShiftKey &key, const QVector<const Duty *> &duties,
                const QMultiHash<QString, const Certificate *> &byGuard, QVector<Shortfall> &out)
{
    const Requirement need = masters::placement::required(rule.kind, rule.units);
    const QString exam = masters::placement::info(rule.kind).exam;

    // The shift runs from its earliest start to its latest end; a record without times covers all of it.
    QDateTime first, last;
    // Only timed records set the shift's extent; when none is timed, first and last stay invalid.
    for (const Duty *d : duties) {
        if (!d->start.isValid() || !d->end.isValid() || d->end <= d->start)
            continue;
        if (!first.isValid() || d->start < first)
            first = d->start;
        if (!last.isValid() || d->end > last)
            last = d->end;
    }
    QVector<Span> spans(duties.size());
    QVector<QDateTime> bounds;
    for (int i = 0; i < duties.size(); ++i) {
        const Duty *d = duties[i];
        const bool timed = d->start.isValid() && d->end.isValid() && d->end > d->start;
        // An untimed record spans the whole timed extent, or the invalid pair when nothing in the
        // shift is timed.
        spans[i] = timed ? Span{d->start, d->end} : Span{first, last};
        bounds << spans[i].from << spans[i].to;
    }
    std::sort(bounds.begin(), bounds.end());
    bounds.erase(std::unique(bounds.begin(), bounds.end()), bounds.end());
    // With no times at all, bounds holds one invalid value; duplicating it makes a single slice
    // that every untimed span covers, because the span's ends equal the slice's.
    if (bounds.size() == 1) // no times at all: one moment with everyone
        bounds << bounds.first();

    Shortfall *open = nullptr;
    // Each slice lies between neighbouring bounds, and a duty covers it when its span encloses it.
    // Example: A 09:00–17:00 and B 12:00–15:00 give the slices 09–12 {A}, 12–15 {A,B} and 15–17
    // {A}.
    for (int b = 0; b + 1 < bounds.size(); ++b) {
        const QDateTime from = bounds[b], to = bounds[b + 1];
        // A set, so a guard with two overlapping records counts once, while records keeps every
        // covering record id.
        QSet<QString> guards;
        QStringList records;
        for (int i = 0; i < duties.size(); ++i) {
            if (spans[i].from <= from && spans[i].to >= to) {
                guards.insert(duties[i]->guardId);
                records << duties[i]->recordId;
            }
        }
        // Resetting open here stops a later shortfall from merging across the uncovered gap.
        if (guards.isEmpty()) { // nobody on duty: the duty does not run
            open = nullptr;
            continue;
        }
        int firsts = 0, seconds = 0;
        for (const QString &g : guards) {
            const Grade grade = bestGrade(byGuard, g, exam, key.date);
            firsts += grade == Grade::First;
            seconds += grade == Grade::Second;
        }
        const Counted c = count(need, firsts, seconds);
        if (c.missingFirst == 0 && c.missingAny == 0) {
            open = nullptr;
            continue;
        }
        // Merges only a slice that directly follows the entry just emitted and lacks the same
        // counts; a satisfied or empty slice in between has cleared open.
        if (open && open->to == from && open->missingFirst == c.missingFirst && open->missingAny == c.missingAny) {
            open->to = to;
            for (const QString &r : records)
                if (!open->recordIds.contains(r))
                    open->recordIds << r;
            continue;
        }
        // from and to stay invalid in the untimed case, which spanText shows as 終日.
        out.push_back({.siteId = rule.siteId, .date = key.date, .shift = key.shift, .from = from, .to = to,
                       .kind = rule.kind, .missingFirst = c.missingFirst, .missingAny = c.missingAny,
                       .recordIds = records});
        // Taken after each push_back because growing `out` may move its elements.
        open = &out.last();
    }
}

} // namespace

Grade gradeOf(const QString &word)
{
    const QString w = word.trimmed();
    if (w == masters::placement::FirstGrade)
        return Grade::First;
    if (w == masters::placement::SecondGrade)
        return Grade::Second;
    return Grade::None;
}

QVector<Shortfall> checkPlacement(const QHash<QString, SiteRule> &rules, const QVector<Duty> &duties,
                                  const QVector<Certificate> &certificates)
{
    // Holds pointers into `certificates`, so the index is only used within this call.
    QMultiHash<QString, const Certificate *> byGuard;
    for (const Certificate &c : certificates)
        byGuard.insert(c.guardId, &c);

    std::map<ShiftKey, QVector<const Duty *>> shifts;
    for (const Duty &d : duties) {
        const auto rule = rules.constFind(d.siteId);
        // Skips records of sites without a rule, rules whose requirement is empty, and records
        // without a guard.
        if (rule == rules.cend() || !masters::placement::required(rule->kind, rule->units).any() || d.guardId.isEmpty())
            continue;
        shifts[{d.siteId, d.date, d.shift}] << &d;
    }
    QVector<Shortfall> out;
    for (const auto &[key, list] : shifts) {
        QVector<Shortfall> found;
        // Each shift gets its own vector, so checkShift's open pointer can only merge within that
        // shift.
        checkShift(rules.value(key.siteId), key, list, byGuard, found);
        out += found;
    }
    // Orders by the site's code rather than its id; stable_sort keeps the map's site, date and
    // shift order among ties.
    std::stable_sort(out.begin(), out.end(), [&](const Shortfall &a, const Shortfall &b) {
        const QString ca = rules.value(a.siteId).code, cb = rules.value(b.siteId).code;
        return std::tie(ca, a.date, a.from, a.shift) < std::tie(cb, b.date, b.from, b.shift);
    });
    return out;
}

QString missingText(const Shortfall &s)
{
    const QString exam = masters::placement::info(s.kind).exam;
    QStringList parts;
    if (s.missingFirst > 0)
        parts << QStringLiteral("%1検定 1級が%2名不足").arg(exam).arg(s.missingFirst);
    if (s.missingAny > 0)
        parts << QStringLiteral("%1検定 1級または2級が%2名不足").arg(exam).arg(s.missingAny);
    // Returns an empty string when neither count is above zero.
    return parts.join(QStringLiteral("、"));
}

QString spanText(const Shortfall &s)
{
    // An invalid from marks the untimed slice.
    if (!s.from.isValid())
        return QStringLiteral("終日");
    // A moment after the work day (a night shift's morning) is marked as the next day's.
    const auto clock = [&s](const QDateTime &t) {
        const QString hm = t.toString(QStringLiteral("HH:mm"));
        // Example: a shift dated 5/1 running 22:00 to 05:00 on 5/2 shows as 22:00～翌05:00.
        return t.date() > s.date ? QStringLiteral("翌") + hm : hm;
    };
    return clock(s.from) + QStringLiteral("～") + clock(s.to);
}

} // namespace tamarack::work_records::placement
