#pragma once

#include "CellStyle.h"
#include "Sheet.h"
#include "XlsxPackage.h"

#include <QString>
#include <QVector>
#include <memory>

namespace tamarack::reports {

// A template as loaded from an .xlsx file: its styles and its sheets (the layouts).
struct Workbook {
    StyleTable styles;
    QVector<std::shared_ptr<const SheetLayout>> sheets;

    std::shared_ptr<const SheetLayout> sheet(const QString &name) const;
};

// Reads an .xlsx workbook; throws ReportError with the reason when it cannot.
// Formulas keep their last computed value; pictures and shapes are not read. A package that
// inflates beyond `maxBytes` is refused as it is read.
Workbook readXlsx(const QString &path, qint64 maxBytes = xlsx::kMaxPackageBytes);

} // namespace tamarack::reports
