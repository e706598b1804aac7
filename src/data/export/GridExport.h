#pragma once

#include "data/dataset/DataSet.h"

#include <QString>
#include <QVector>

namespace tamarack::data {

// One grid column in the grid's own order. Hidden columns are exported too.
// A window with two side-by-side grids over one dataset (the _FIX forms) passes
// the left grid's columns followed by the right grid's; nothing else differs.
struct ExportColumn {
    QString field; // a field the dataset lacks exports as empty values
    QString title; // ";" separates the lines of a two-line title and is dropped
};

// Writes every row of the dataset (first to last, whatever row is current,
// honouring its filter) as the CSV text file other programs expect of us:
// CP932, CR LF line ends, line 1 the titles, every value in double quotes and
// comma-separated, inner quotes doubled, line breaks removed, null as "",
// numbers plain (1234567.5), timestamps "yyyy/MM/dd" plus " HH:mm:ss" unless
// midnight, text as stored. A character CP932 has no code for is written as "?".
// A pending edit is posted first. Leaves the cursor on the last row.
//
// Exports hold names, addresses and wages: the file is readable by its owner only.
//
// Returns false with *error set (nothing written, an existing file untouched):
// "<path>は他のアプリケーションで使用されているので書き込めません。" when the file
// cannot be opened for writing, "書込みに失敗しました。" when writing fails, a
// before-post refusal text when the pending edit cannot be posted, and an empty
// text when the dataset is closed (there is nothing to export).
bool CSV_EXPORT(DataSet &ds, const QVector<ExportColumn> &columns, const QString &path, QString *error);
inline bool CSV_EXPORT_FIX(DataSet &ds, const QVector<ExportColumn> &leftThenRight, const QString &path, QString *error)
{
    return CSV_EXPORT(ds, leftThenRight, path, error);
}

// The sheet size our spreadsheet export keeps to: "表示している行数が多すぎます。" for
// 65,536 rows or more (the title takes a sheet row), "表示している列数が多すぎます。"
// for more than 256 columns; empty when the export may go ahead.
QString excelExportRefusal(int rowCount, int columnCount);

// Writes a new .xlsx workbook: row 1 the titles, then one row per dataset row.
// Decimal fields become numbers, rounded and formatted as their display format
// shows them in the grid (",0" → 1,234,567); other fields their plain text as in
// the CSV file (line breaks kept inside the cell); null an empty cell; a text
// starting with the two CP932 characters FC4B FC4B (a "sorts last" filler) an
// empty cell. Column widths are fitted to their contents. Same cursor rule as CSV.
//
// Returns false with *error set: the refusal above, the "cannot write" message
// with the path, or "書込みに失敗しました。".
bool EXCEL_EXPORT(DataSet &ds, const QVector<ExportColumn> &columns, const QString &xlsxPath, QString *error);
inline bool EXCEL_EXPORT_FIX(DataSet &ds, const QVector<ExportColumn> &leftThenRight, const QString &xlsxPath,
                             QString *error)
{
    return EXCEL_EXPORT(ds, leftThenRight, xlsxPath, error);
}

} // namespace tamarack::data
