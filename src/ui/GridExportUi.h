#pragma once

#include <QString>

namespace tamarack::ui {

class DataGrid;

// A_CSV_OUT of a list window: asks where to save "<baseName>.txt" and writes what the grid
// shows (its columns in screen order, hidden ones included), then reports the result.
void exportGridCsv(DataGrid *grid, const QString &baseName);

// A_EXCEL of a list window: refuses a list too large for a sheet, writes a new workbook and
// opens it with the desktop's spreadsheet application. Returns the workbook's path, or
// empty when nothing was written.
QString exportGridExcel(DataGrid *grid, const QString &baseName);

} // namespace tamarack::ui
