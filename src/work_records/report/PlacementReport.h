#pragma once

#include "reports/ReportDocument.h"
#include "work_records/PlacementLoad.h"

// 配置基準チェック表: the month's shortfalls of qualified guards, by site and day, from the
// template haichi.xlsx.
namespace tamarack::work_records::placement {

inline const QString PlacementReportCaption = QStringLiteral("配置基準チェック表");

// Fills one row per shortfall (as checkPlacement orders them), 38 to a page; a month without
// any prints one page saying so. `siteWord` is the company's word for a site. Throws ReportError.
void fillPlacementReport(reports::ReportDocument &doc, const PlacementInput &in, const QVector<Shortfall> &found,
                         int year, int month, const QString &siteWord);

} // namespace tamarack::work_records::placement
