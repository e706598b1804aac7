#pragma once

#include "GridExport.h"

#include <QSaveFile>
#include <QString>
#include <QVector>
#include <memory>

// What the CSV and the spreadsheet export share: titles, messages, and reading
// the rows without walking the user's cursor through them.
namespace tamarack::data::exportrows {

QString title(const ExportColumn &column); // ";" and line breaks removed
QString cannotWriteMessage(const QString &path);
QString writeFailedMessage();

// Posts a pending edit so that the export sees it. False (with *error set to the
// refusal, or empty for a closed dataset) when there is nothing to export.
bool prepare(DataSet &ds, QString *error);

// Field index of each column, -1 for a field the dataset lacks.
QVector<int> fieldIndexes(const DataSet &ds, const QVector<ExportColumn> &columns);

// The value of one cell; null for a column without a field.
Value cell(DataSet &ds, int row, int fieldIndex);

// The target is written beside itself and renamed over the old file only once
// every byte is out, so a failed export leaves nothing half-written. openTarget
// is null (and *error the "cannot write" message) when the file cannot be made.
std::unique_ptr<QSaveFile> openTarget(const QString &path, QString *error);
bool writeTarget(QSaveFile &file, const QByteArray &bytes, QString *error);

// Moves to the last row, where the export leaves the cursor.
void finish(DataSet &ds);

} // namespace tamarack::data::exportrows
