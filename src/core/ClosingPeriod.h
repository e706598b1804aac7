#pragma once

#include <QDate>
#include <QString>

namespace tamarack {

// Closing periods of invoices and pay statements. A closing day is "1".."31" or
// "末日" (month end); "31" means month end too. An unreadable closing day or a
// month outside 1..12 gives an invalid QDate.

// First day of the period that closes in the given month: the day after the
// closing day of the previous month, or the 1st when that day does not exist.
QDate CALC_START_DATE(int year, int month, const QString &closingDay);

// Last day of that period: the closing day, lowered to the month's last day
// when the month is shorter.
QDate CALC_END_DATE(int year, int month, const QString &closingDay);

} // namespace tamarack
