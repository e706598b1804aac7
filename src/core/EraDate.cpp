/*
 * Turns a QDate into a Japanese era date and writes it as era, year, month and day in kanji. Each
 * thread opens one ICU Japanese calendar and one date formatter on first use and keeps them; the
 * calendar gives the era number and the year, month and day, and the formatter gives the era's
 * name. toEraDate returns nullopt when the date is invalid, ICU fails or the era has no name, and
 * the QDate overload of formatEraDate then returns an empty string.
 */
#include "EraDate.h"

#include <unicode/ucal.h>
#include <unicode/udat.h>

#include <memory>

namespace tamarack {

namespace {

constexpr char kLocale[] = "ja_JP@calendar=japanese";
constexpr UChar kZone[] = u"UTC";
constexpr double kMsPerDay = 86400000.0;
constexpr qint64 kUnixEpochJulianDay = 2440588; // 1970-01-01

struct CalendarCloser { void operator()(UCalendar *c) const { ucal_close(c); } };
struct FormatCloser { void operator()(UDateFormat *f) const { udat_close(f); } };

// One calendar and one formatter (for the era names) per thread; opening them
// costs far more than a lookup.
struct EraCalendar {
    std::unique_ptr<UCalendar, CalendarCloser> calendar;
    std::unique_ptr<UDateFormat, FormatCloser> format;

    EraCalendar()
    {
        UErrorCode status = U_ZERO_ERROR;
        // A calendar that fails to open is left null, so every later toEraDate on this thread
        // returns nullopt. The formatter is opened on its own and can fail separately.
        calendar.reset(ucal_open(kZone, -1, kLocale, UCAL_DEFAULT, &status));
        if (U_FAILURE(status))
            calendar.reset();
        else // QDate is proleptic Gregorian; so is this calendar then.
            ucal_setGregorianChange(calendar.get(), -8.64e15, &status);
        status = U_ZERO_ERROR;
        format.reset(udat_open(UDAT_NONE, UDAT_FULL, kLocale, kZone, -1, nullptr, 0, &status));
        if (U_FAILURE(status))
            format.reset();
    }

    QString eraName(int era) const
    {
        if (!format)
            return {};
        UChar buf[32];
        UErrorCode status = U_ZERO_ERROR;
        // The era number from the calendar is used as the index into the formatter's era names. A
        // name longer than the 32-unit buffer fails, so the caller gets an empty string.
        const int32_t len = udat_getSymbols(format.get(), UDAT_ERA_NAMES, era, buf, 32, &status);
        if (U_FAILURE(status) || len <= 0)
            return {};
        return QString(reinterpret_cast<const QChar *>(buf), len);
    }
};

EraCalendar &eraCalendar()
{
    // Built on the first call in each thread and destroyed when that thread ends, so no two
    // threads share the ICU objects.
    thread_local EraCalendar instance;
    return instance;
}

} // namespace

std::optional<EraDate> toEraDate(QDate date)
{
    if (!date.isValid())
        return std::nullopt;
    EraCalendar &ec = eraCalendar();
    if (!ec.calendar)
        return std::nullopt;

    // Noon UTC of that day, in a UTC calendar: no zone can move the date.
    const double ms = double(date.toJulianDay() - kUnixEpochJulianDay) * kMsPerDay + kMsPerDay / 2;
    UErrorCode status = U_ZERO_ERROR;
    UCalendar *cal = ec.calendar.get();
    // Worked example: 1970-01-02 is Julian day 2440589, so (2440589 − 2440588) × 86400000 +
    // 43200000 = 129600000 ms. ICU calls do nothing once status has failed, so one check after all
    // the reads is enough.
    ucal_setMillis(cal, ms, &status);
    EraDate out;
    const int era = ucal_get(cal, UCAL_ERA, &status);
    out.year = ucal_get(cal, UCAL_YEAR, &status);
    // UCAL_MONTH counts from 0, so January reads 0 and becomes 1.
    out.month = ucal_get(cal, UCAL_MONTH, &status) + 1;
    out.day = ucal_get(cal, UCAL_DATE, &status);
    if (U_FAILURE(status))
        return std::nullopt;
    out.era = ec.eraName(era);
    // A missing era name is treated as a failure, so callers never get a date without its era.
    if (out.era.isEmpty())
        return std::nullopt;
    return out;
}

QString eraYearText(const EraDate &date, EraYearStyle style)
{
    // Only year 1 with Gannen gives 元. Year 1 with Number gives "1", and any other year gives its
    // number.
    if (date.year == 1 && style == EraYearStyle::Gannen)
        return QStringLiteral("元");
    return QString::number(date.year);
}

QString formatEraDate(const EraDate &date, EraYearStyle style)
{
    // Month and day are not padded: April 3 gives "4月3日", not "04月03日".
    return date.era + eraYearText(date, style) + u'年' + QString::number(date.month) + u'月'
           + QString::number(date.day) + u'日';
}

QString formatEraDate(QDate date, EraYearStyle style)
{
    const auto era = toEraDate(date);
    return era ? formatEraDate(*era, style) : QString();
}

} // namespace tamarack
