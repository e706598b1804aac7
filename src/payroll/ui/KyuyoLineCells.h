#pragma once

#include <QString>
#include <optional>

namespace tamarack::data { class DataSet; }

namespace tamarack::payroll {

// What a cell of the statement's lines grid shows, two text lines joined by "\n": the date
// over its weekday, the hours over their amount (blank when both are zero), "月給" in place of
// a monthly guard's basic amount. nullopt for a column shown as its field's own text.
std::optional<QString> lineCellText(data::DataSet &lines, int row, const QString &field);

} // namespace tamarack::payroll
