#pragma once

#include "CellStyle.h"
#include "Sheet.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace tamarack::reports {

// Writes the pages as a workbook, one sheet per page, named `sheetNames[i]`.
// Throws ReportError when the file cannot be written.
void writeXlsx(const QString &path, const StyleTable &styles, const QVector<Sheet> &pages, const QStringList &sheetNames);

// Sheet names for pages made from layouts: the layout's name, then "name (2)", "name (3)" ...,
// shortened to the 31 characters a sheet name may have.
QStringList pageSheetNames(const QVector<Sheet> &pages);

} // namespace tamarack::reports
