#pragma once

#include <QDate>
#include <QString>
#include <QStringView>

namespace tamarack {

// The program's date format, "yyyy/mm/dd".
inline constexpr QStringView DateFormat = u"yyyy/MM/dd";

// Reads "yyyy/m/d" (optionally followed by a time of day, which is dropped); an
// invalid QDate when the text is not such a date.
QDate parseDateText(const QString &text);

// The text as "yyyy/mm/dd" when it reads as a date ("2024/6/5" gives
// "2024/06/05"), otherwise the text unchanged. Date fields call it on leaving.
QString GetDateStr(const QString &text);

} // namespace tamarack
