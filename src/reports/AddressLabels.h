#pragma once

#include "LabelSheet.h"
#include "ReportDocument.h"

#include <QString>

namespace tamarack::data { class DataSet; }

namespace tamarack::reports {

// Whose labels: the report kind the calling list gives.
enum class LabelSource {
    Customers,     // "顧客一覧": CUST_NAME + "　" + KEISYO
    Invoices,      // "請求書一覧": SEIKYUSAKI as stored
    PayStatements, // "給与一覧": SYAIN_NAME + "　様"
};

enum class LabelRange {
    Current, // "選択している１件(&S)": one full sheet of the current row
    All,     // "すべて(&A)": every visible row, one label each
};

inline const QString kLabelCaption = QStringLiteral("宛名ラベル");
inline const QString kLabelFont = QStringLiteral("IPAexMincho");
inline const QString kPostalCodeFont = QStringLiteral("OCR B");

// Where one label goes, in millimetres from the top-left corner of the printable area.
QRectF labelRect(const LabelSheet &sheet, int row, int col);
// Page margins of a label page, whole millimetres: left, right, top, bottom.
QMarginsF labelPageMargins(const LabelSheet &sheet);

// Address labels on empty A4 pages, one text box per label with five lines: postal
// code, ADDRESS1..4, ADDRESS5, a spacing line, the addressee. Reads YUBIN, ADDRESS1..5
// and the addressee's fields of `rows` without moving its cursor (Current uses the
// cursor's row). Throws ReportError; the sheet must have passed checkLabelSheet.
ReportDocument buildAddressLabels(const LabelSheet &sheet, LabelSource source, data::DataSet &rows, LabelRange range);

} // namespace tamarack::reports
