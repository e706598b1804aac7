/*
 * Converts between dates and spreadsheet serial numbers: whole days counted from 1899-12-30, with
 * the time of day as the fraction.
 */
#include "CellValue.h"

#include <cmath>

namespace tamarack::reports {

namespace {
const QDate kEpoch(1899, 12, 30);
constexpr double kMsPerDay = 86400000.0;
} // namespace

double toSerial(QDate date)
{
    return double(kEpoch.daysTo(date));
}

double toSerial(const QDateTime &dateTime)
{
    const QTime t = dateTime.time();
    return toSerial(dateTime.date()) + double(t.msecsSinceStartOfDay()) / kMsPerDay;
}

QDateTime fromSerial(double serial)
{
    const double days = std::floor(serial);
    // Round to the millisecond so 0.5 of a day reads as 12:00:00.000 exactly.
    qint64 ms = qint64(std::llround((serial - days) * kMsPerDay));
    QDate date = kEpoch.addDays(qint64(days));
    // Rounding can reach a whole day. A fraction of 0.9999999999 rounds to 86400000 ms, which
    // becomes 00:00 of the next day.
    if (ms >= qint64(kMsPerDay)) {
        date = date.addDays(1);
        ms -= qint64(kMsPerDay);
    }
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(int(ms)), Qt::UTC);
}

} // namespace tamarack::reports
