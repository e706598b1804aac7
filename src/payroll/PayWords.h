#pragma once

#include "work_records/Words.h"

#include <QStringView>

// The stored words payroll compares against, beside those the work records share.
namespace tamarack::payroll::words {

using namespace work_records::words;

// Statement states and allowance classes.
inline constexpr QStringView Issued = u"発行";          // SUMI_FLG
inline constexpr QStringView NonTaxable = u"非課税";    // KAZEI_KUBUN
inline constexpr QStringView MonthlyAllowance = u"月別"; // KIKAN_KUBUN
inline constexpr QStringView Weekday = u"平日";         // KYUJITSU_KUBUN of a line

// Company rules.
inline constexpr QStringView RoundDown = u"切捨て";
inline constexpr QStringView MonthEnd = u"末日";
inline constexpr QStringView NextMonth = u"翌月";       // SHIKYU_TSUKI
inline constexpr QStringView ThisWeek = u"今週";        // SHIKYU_SYU
inline constexpr QStringView NextWeek = u"翌週";
inline constexpr QStringView RegistrationOrder = u"登録順"; // SORT_ORDER

// Pay kinds of a guard (SHIKYU_KUBUN).
inline constexpr QStringView PaidMonthly = u"月払い";
inline constexpr QStringView PaidWeekly = u"週払い";
inline constexpr QStringView PaidDaily = u"日払い";

} // namespace tamarack::payroll::words
