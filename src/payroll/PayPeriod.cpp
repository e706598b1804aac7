/*
 * Works out a default pay period and payment date from the company's pay calendar. Monthly pay (or
 * an empty kind) uses CALC_START_DATE and CALC_END_DATE with the closing day, and pays in the
 * period's last month or the next one. Weekly pay takes the seven days ending on the latest
 * closing weekday on or before today. Any other kind gets today for all three dates.
 */
#include "PayPeriod.h"

#include "PayWords.h"
#include "core/ClosingPeriod.h"
#include "data/dataset/DataSet.h"

namespace tamarack::payroll {

namespace {

// Sunday 1 .. Saturday 7; an unknown word counts as `fallback`.
int weekdayNumber(const QString &word, int fallback)
{
    static const QString days = QStringLiteral("日月火水木金土");
    // Anything but a single listed character gives the fallback. Example: "水" is at index 3, which
    // gives 4.
    const int i = word.size() == 1 ? int(days.indexOf(word)) : -1;
    return i < 0 ? fallback : i + 1;
}

int weekdayNumber(QDate day)
{
    // Maps Qt's Monday 1 to 2 and Sunday 7 to 1, the same scale as the word form.
    return day.dayOfWeek() % 7 + 1; // Qt: Monday 1 .. Sunday 7
}

} // namespace

// Reads only the first row; an empty dataset gives all-empty fields.
PayCalendar PayCalendar::fromCompany(data::DataSet &kaisya)
{
    PayCalendar c;
    if (kaisya.isEmpty())
        return c;
    auto text = [&](const char16_t *name) { return kaisya.rowAt(0).value(QStringView(name)).toText(); };
    c.K_SHIMEBI = text(u"K_SHIMEBI");
    c.SHIKYUBI = text(u"SHIKYUBI");
    c.SHIKYU_TSUKI = text(u"SHIKYU_TSUKI");
    c.K_SHIMEBI_SYU = text(u"K_SHIMEBI_SYU");
    c.SHIKYU_SYU = text(u"SHIKYU_SYU");
    c.SHIKYUBI_SYU = text(u"SHIKYUBI_SYU");
    return c;
}

PayDates defaultPayDates(const QString &payKind, int year, int month, const PayCalendar &calendar, QDate today)
{
    PayDates d;
    if (payKind.isEmpty() || payKind == words::PaidMonthly) {
        d.from = CALC_START_DATE(year, month, calendar.K_SHIMEBI);
        d.to = CALC_END_DATE(year, month, calendar.K_SHIMEBI);
        const QString payDay = calendar.SHIKYUBI.isEmpty() ? words::MonthEnd.toString() : calendar.SHIKYUBI;
        // The first day of the month holding the period end. An invalid end date leaves payDate
        // invalid.
        QDate payMonth = d.to.isValid() ? QDate(d.to.year(), d.to.month(), 1) : QDate();
        if (payMonth.isValid() && calendar.SHIKYU_TSUKI == words::NextMonth)
            payMonth = payMonth.addMonths(1);
        if (payMonth.isValid())
            d.payDate = CALC_END_DATE(payMonth.year(), payMonth.month(), payDay);
        return d;
    }
    if (payKind == words::PaidWeekly) {
        const int f = weekdayNumber(calendar.K_SHIMEBI_SYU, 7);
        const int diff = weekdayNumber(today) - f;
        // Example: the closing day is Saturday (7) and today is Wednesday (4). diff is −3, so
        // today − 4 is the previous Saturday. On a Saturday, diff is 0 and the period ends today.
        d.to = diff < 0 ? today.addDays(-7 - diff) : today.addDays(-diff); // the latest closing weekday
        d.from = d.to.addDays(-6);
        const int g = weekdayNumber(calendar.SHIKYUBI_SYU, 2);
        // Example with Saturday closing and Monday pay: this week gives −5 days, next week gives
        // +2, and any other setting gives +9.
        int offset = g - f + 14;
        if (calendar.SHIKYU_SYU == words::ThisWeek)
            offset = g - f;
        else if (calendar.SHIKYU_SYU == words::NextWeek)
            offset = g - f + 7;
        d.payDate = d.to.addDays(offset);
        return d;
    }
    d.from = d.to = d.payDate = today;
    return d;
}

} // namespace tamarack::payroll
