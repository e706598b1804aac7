#pragma once

#include <QStringView>

// The stored words the calculations compare against (settings are kept as the word the user chose).
namespace tamarack::work_records::words {

// Wage bases of a pay category (K_TANI).
inline constexpr QStringView GuardMonthly = u"隊員の月給";
inline constexpr QStringView GuardDaily = u"隊員の日給";
inline constexpr QStringView GuardHourly = u"隊員の時給";
inline constexpr QStringView FixedDaily = u"固定日給";
inline constexpr QStringView FixedHourly = u"固定時給";

// Pay methods of a guard (KIHON_HOU).
inline constexpr QStringView Monthly = u"月給";
inline constexpr QStringView Daily = u"日給";
inline constexpr QStringView Hourly = u"時給";

// Billing price units (S_TANI); any other unit ("円/月") is billed on the invoice.
inline constexpr QStringView PerDay = u"円/日";
inline constexpr QStringView PerHour = u"円/時間";
inline constexpr QStringView PerVisit = u"円/回";

// Markers of a record.
inline constexpr QStringView Holiday = u"休日";
inline constexpr QStringView Cancelled = u"中止";
inline constexpr QStringView Subtotal = u"小計";
inline constexpr QStringView Appended = u"●";

// Allowances.
inline constexpr QStringView InWageBase = u"対象";          // CHINGIN_KUBUN: counts for premiums
inline constexpr QStringView OnlyGuardsWhoHaveIt = u"該当する隊員"; // OUT_KUBUN of a site allowance
inline constexpr QStringView PerDayAllowance = u"日別";     // KIKAN_KUBUN

// Company rules.
inline constexpr QStringView PrescribedHours = u"所定労働時間"; // HI_TEATE_BUNBO
inline constexpr QStringView CeilEveryDay = u"1";               // K_HASU_KIRIAGE_FLG
inline constexpr QStringView RoundUp = u"切上げ";
inline constexpr QStringView RoundHalf = u"四捨五入";

} // namespace tamarack::work_records::words
