#include "ClosingPeriod.h"

#include <algorithm>
#include <optional>

namespace tamarack {

namespace {

constexpr int kMonthEnd = 31;

// 1..31, with "末日" read as 31.
std::optional<int> closingDayNumber(const QString &closingDay)
{
    if (closingDay == u"末日")
        return kMonthEnd;
    bool ok = false;
    const int day = closingDay.toInt(&ok);
    if (!ok || day < 1 || day > kMonthEnd)
        return std::nullopt;
    return day;
}

} // namespace

QDate CALC_START_DATE(int year, int month, const QString &closingDay)
{
    const auto day = closingDayNumber(closingDay);
    if (!day || month < 1 || month > 12)
        return {};
    const QDate first(year, month, 1);
    if (*day == kMonthEnd)
        return first;
    const QDate previous = first.addMonths(-1);
    // Day d + 1 of the previous month; when it does not exist the period of the
    // previous month already ended on its last day, so this one starts on the 1st.
    const QDate start(previous.year(), previous.month(), *day + 1);
    return start.isValid() ? start : first;
}

QDate CALC_END_DATE(int year, int month, const QString &closingDay)
{
    const auto day = closingDayNumber(closingDay);
    if (!day || month < 1 || month > 12)
        return {};
    const QDate first(year, month, 1);
    return QDate(year, month, std::min(*day, first.daysInMonth()));
}

} // namespace tamarack
