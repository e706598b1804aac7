#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace tamarack {

// A date in the Japanese era calendar (和暦). Invoice documents print era,
// year, month and day in cells of their own.
struct EraDate {
    QString era; // "令和", "平成", "昭和", ...
    int year = 0;  // year within the era, 1 for its first year
    int month = 0;
    int day = 0;
};

// How the first year of an era is written: "1" or "元".
enum class EraYearStyle { Number, Gannen };

// nullopt for an invalid date.
std::optional<EraDate> toEraDate(QDate date);

// "6", or for the first year "1" / "元".
QString eraYearText(const EraDate &date, EraYearStyle style = EraYearStyle::Number);

// "令和6年6月5日"; "令和元年5月1日" with EraYearStyle::Gannen. Empty for an invalid date.
QString formatEraDate(const EraDate &date, EraYearStyle style = EraYearStyle::Number);
QString formatEraDate(QDate date, EraYearStyle style = EraYearStyle::Number);

} // namespace tamarack
