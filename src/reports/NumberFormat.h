#pragma once

#include "CellValue.h"

#include <QColor>
#include <QString>
#include <optional>

namespace tamarack::reports {

namespace format { struct Format; }

// A value as a format code shows it: "#,##0", "0.00%", "yyyy/mm/dd",
// "[$-411]ggge\"年\"m\"月\"d\"日\"", "#,##0;[Red]-#,##0", "@", "General".
struct FormattedValue {
    QString text;
    std::optional<QRgb> color; // from a [Red]-style section
    bool numeric = false;      // right-aligned under general alignment
};

FormattedValue formatValue(const CellValue &value, const QString &formatCode);
// The same through a code parsed before (format::parsedFormat), for many cells of one format.
FormattedValue formatValue(const CellValue &value, const format::Format &format);

// True when the code shows numbers as dates or times.
bool isDateFormat(const QString &formatCode);

// The codes behind the workbook's built-in format numbers (0 "General", 3 "#,##0", 14 a date ...).
QString builtinFormatCode(int id);

} // namespace tamarack::reports
