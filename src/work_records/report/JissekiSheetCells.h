#pragma once

#include "core/Value.h"
#include "reports/ReportDocument.h"

#include <QString>
#include <QVector>

namespace tamarack::data { class DataSet; class RowRef; }

// What each tag of the work-record sheets receives from a source row.
namespace tamarack::work_records::sheet {

enum class As {
    Text,    // the column's text
    Value,   // the value itself (numbers, dates, times); null leaves the cell empty
    PayText, // a pay amount as text ",0.##", only when it is not 0
    Weekday, // the weekday of the column's date: "(月)"
};

struct Column {
    QString tag;
    int field; // in the source dataset
    As as;
};
using Columns = QVector<Column>;

enum class Side { Both, Billing, Pay };

// The columns of a sheet resolved against the source (throws ReportError when it lacks one).
Columns siteListColumns(const data::DataSet &list);
Columns entryColumns(Side side, const data::DataSet &records);

void writeRow(reports::ReportDocument &doc, const Columns &columns, const data::RowRef &row, int rowOffset);
// A record's block; a subtotal row shows only its date and weekday.
void writeEntryRow(reports::ReportDocument &doc, const Columns &columns, const data::RowRef &row, int rowOffset);
// The totals block of the side(s) from the records' sums.
void writeEntryTotals(reports::ReportDocument &doc, Side side, const data::DataSet &records, int rowOffset);

// ",0.##" text of a pay amount; empty for null and 0.
QString payText(const Value &amount);

} // namespace tamarack::work_records::sheet
