#pragma once

#include "core/Decimal4.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <optional>

// Hour arithmetic of a shift, free of datasets so every rule can be checked on its own.
namespace tamarack::work_records { class CalcTrace; }

namespace tamarack::work_records::calc {

// The day a typed time lands on while the record has no work date yet.
QDate placeholderDay();

// The clock time of `t` (or `clock`) on `day`, as a naive timestamp.
QDateTime onDay(QDate day, QTime clock);
QDateTime onDay(QDate day, const QDateTime &t);

// Hours between two timestamps: |milliseconds| / 3,600,000 to four places, ties to even.
Decimal4 span(const QDateTime &a, const QDateTime &b);

struct Shift {
    QDateTime start;
    QDateTime end;
};

// The start on the work day; the end after it and at most 24 hours later (equal
// clock times make a 24-hour shift).
Shift normalise(QDate day, const QDateTime &start, const QDateTime &end);

// Hours worked: the span, less the break unless breaks are paid. Never clamped.
// Each function below tells its working to `trace` when one is given.
Decimal4 workedHours(const QDateTime &start, const QDateTime &end, Decimal4 breakHours, bool breakPaid,
                     CalcTrace *trace = nullptr);

// Worked hours capped at the category's basic hours.
Decimal4 basicHours(Decimal4 categoryBasic, Decimal4 worked, CalcTrace *trace = nullptr);

// What the worked hours exceed the record's basic hours by; none when they do not.
std::optional<Decimal4> overtimeHours(Decimal4 recordBasic, Decimal4 worked, CalcTrace *trace = nullptr);

struct LateNight {
    int rule = 0; // which start/end case applied (1..9), 0 for none
    std::optional<Decimal4> hours;
};

// Late-night hours of a shift on `day` against the window [windowStart, windowEnd]
// (crossing midnight when the end is not later than the start): the window that
// ends on the work day and the one that starts on its evening are both considered.
LateNight lateNightHours(QDate day, const QDateTime &start, const QDateTime &end, QTime windowStart,
                         QTime windowEnd, Decimal4 worked, Decimal4 nightBreak, bool breakPaid,
                         CalcTrace *trace = nullptr);

} // namespace tamarack::work_records::calc
