#pragma once

#include "core/Decimal4.h"
#include "data/DocumentArchive.h"
#include "data/Provider.h"
#include "data/dataset/FieldDef.h"
#include "data/export/GridExport.h"

#include <QDate>
#include <QString>
#include <QVector>
#include <optional>

namespace tamarack { class StagedFolder; }

namespace tamarack::archive {

// What an inspector searches the kept documents by, combined: 取引年月日 (the issue date) and
// amount ranges (both ends included, either may be open), the customer's or guard's code, the
// document number, the kind.
struct ArchiveQuery {
    QDate from;
    QDate to;
    std::optional<Decimal4> minAmount;
    std::optional<Decimal4> maxAmount;
    QString partyCode;
    QString docNo;
    std::optional<data::DocKind> kind;
};

// The index rows (no PDF bytes) of every kept version that matches, by date, number and version.
QVector<data::FieldDef> archiveListFieldDefs();
QString archiveSearchSql(const ArchiveQuery &query, data::Params &params);
// The columns of the index CSV and of the window's grid, in order.
QVector<data::ExportColumn> archiveColumns();

// The history rows of the documents that match (all of them when `query` is empty), oldest first.
QVector<data::FieldDef> historyFieldDefs();
QString historySql(const ArchiveQuery &query, data::Params &params);
QVector<data::ExportColumn> historyColumns();

// The file name a kept version is exported under: kind, number, code and version.
QString exportFileName(data::DataSet &list);
// `stem` with the characters a file name cannot hold replaced by "_".
QString safeFileName(QString stem);

// Writes the PDF of every row of `list` (filled by archiveSearchSql) and "index.csv" (with
// a FILE column) into `set`. A stored file whose bytes no longer give its SHA-256 is refused
// (false, its number in *error): an export never hands over a file that is not what was sent.
bool exportArchive(db::Connection &connection, data::DataSet &list, StagedFolder &set, QString *error);

} // namespace tamarack::archive
