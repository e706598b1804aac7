#pragma once

#include <QDate>
#include <QString>
#include <QStringView>
#include <QTime>

#include <optional>

namespace tamarack {

// The program's date format, "yyyy/mm/dd".
inline constexpr QStringView DateFormat = u"yyyy/MM/dd";

// Reads "yyyy/m/d" (optionally followed by a time of day, which is dropped); an
// invalid QDate when the text is not such a date.
QDate parseDateText(const QString &text);

// The text as "yyyy/mm/dd" when it reads as a date ("2024/6/5" gives
// "2024/06/05"), otherwise the text unchanged. Date fields call it on leaving.
QString GetDateStr(const QString &text);

// A time of day typed through the mask "99:99:99". Only blanks and separators: cleared
// (`blank`, no time). Otherwise read as typed, then with every blank as a zero
// ("12:3 :  " is 12:30). nullopt: no valid time.
struct MaskedTime {
    bool blank = false;
    QTime time;
};
std::optional<MaskedTime> readMaskedTime(const QString &text);

} // namespace tamarack
