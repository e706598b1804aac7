/*
 * Counts age and years of service from dates, comparing month and day by hand rather than counting
 * days.
 */
#include "core/ServiceYears.h"

namespace tamarack {

int ageOn(QDate birth, QDate today)
{
    if (!birth.isValid())
        return 0;
    int age = today.year() - birth.year();
    // Example: born 2000-03-15, on 2024-03-14 the age is 24 − 1 = 23. A 29 February birthday
    // counts on 1 March in other years.
    if (today.month() < birth.month() || (today.month() == birth.month() && today.day() < birth.day()))
        --age;
    return age;
}

ServiceLength serviceLength(QDate hired, QDate left, QDate today)
{
    const QDate end = left.isValid() ? left : today;
    if (!hired.isValid() || end <= hired)
        return {};
    int years = end.year() - hired.year();
    int months = end.month() - hired.month();
    // Example: hired 2020-10-20, ending 2024-03-05, gives 4 years and −7 months, which becomes 3
    // years 5 months. Days are ignored here.
    if (months < 0)
        return {years - 1, months + 12};
    if (months == 0 && end.day() < hired.day())
        return {years - 1, 11};
    return {years, months};
}

QString lengthOfService(QDate hired, QDate left, QDate today)
{
    if (!hired.isValid())
        return {};
    const ServiceLength s = serviceLength(hired, left, today);
    return QStringLiteral("%1年%2ヶ月").arg(s.years).arg(s.months);
}

} // namespace tamarack
