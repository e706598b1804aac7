/*
 * Builds A4 address-label pages from a dataset for a checked label sheet. The page margins take
 * the whole millimetres of the sheet's margins, and labelRect adds back the fractions along with
 * each label's offset. buildAddressLabels either repeats the current row on every position or lays
 * out all rows page after page, in row order.
 */
#include "AddressLabels.h"

#include "ReportError.h"

#include "core/Rounding.h"
#include "data/dataset/DataSet.h"

#include <QMarginsF>

namespace tamarack::reports {

namespace {

double mm(Decimal4 d)
{
    return d.toDouble();
}

Decimal4 whole(Decimal4 d)
{
    // Drops the fraction, so 7.5 mm becomes 7 mm.
    return Decimal4::fromInt(d.truncate());
}

QString orSpace(const QString &text)
{
    // A space keeps an empty text line at its full height.
    return text.isEmpty() ? QStringLiteral(" ") : text;
}

QString addressee(LabelSource source, const data::RowRef &row)
{
    switch (source) {
    case LabelSource::Invoices: return row.value(QStringLiteral("SEIKYUSAKI")).toText();
    case LabelSource::PayStatements: return row.value(QStringLiteral("SYAIN_NAME")).toText() + QStringLiteral("　様");
    case LabelSource::Customers: break;
    }
    // Customers fall through to the customer name followed by a full-width space and the
    // honorific.
    return row.value(QStringLiteral("CUST_NAME")).toText() + u'　' + row.value(QStringLiteral("KEISYO")).toText();
}

void addLabel(ReportDocument &doc, const LabelSheet &sheet, int r, int c, const data::RowRef &row, LabelSource source)
{
    // Five text lines: the postal code in its own font, ADDRESS1–4 run together, ADDRESS5, a
    // 3-point spacer and the addressee.
    doc.addTextBox(labelRect(sheet, r, c));
    const double size = sheet.FONT_SIZE;
    QString street;
    for (const char *f : {"ADDRESS1", "ADDRESS2", "ADDRESS3", "ADDRESS4"})
        street += row.value(QLatin1String(f)).toText();
    const QString crlf = QStringLiteral("\r\n");
    doc.addText(orSpace(row.value(QStringLiteral("YUBIN")).toText()) + crlf, kPostalCodeFont, size);
    doc.addText(orSpace(street) + crlf, kLabelFont, size);
    doc.addText(orSpace(row.value(QStringLiteral("ADDRESS5")).toText()) + crlf, kLabelFont, size);
    doc.addText(QStringLiteral(" ") + crlf, kLabelFont, 3);
    doc.addText(orSpace(addressee(source, row)) + crlf, kLabelFont, size);
}

void beginPage(ReportDocument &doc, const LabelSheet &sheet)
{
    // Page setup is applied again on every page: A4 portrait at 100 %, with the margins from
    // labelPageMargins.
    doc.useLayoutSheet(QStringLiteral("Sheet1"));
    PageSetup &ps = doc.pageSetup();
    ps.paper = PaperSize::A4;
    ps.orientation = Orientation::Portrait;
    ps.scale = 100;
    ps.fitToPage = false;
    const QMarginsF m = labelPageMargins(sheet);
    ps.left = m.left();
    ps.right = m.right();
    ps.top = m.top();
    ps.bottom = m.bottom();
    ps.header = 5;
    ps.footer = 5;
}

} // namespace

QRectF labelRect(const LabelSheet &s, int row, int col)
{
    const Decimal4 il = Decimal4::fromInt(Roundoff(s.WRITE_LEFT));
    const Decimal4 it = Decimal4::fromInt(Roundoff(s.WRITE_TOP));
    // With LEFT_MARGIN 7.5, LABEL_WIDTH 63.5 and MIDDLE_MARGIN 2.5, column 1 starts at 0.5 + inset
    // + 66 mm inside the 7 mm page margin.
    const Decimal4 left = (s.LEFT_MARGIN - whole(s.LEFT_MARGIN)) + il
        + Decimal4::fromInt(col) * (s.LABEL_WIDTH + s.MIDDLE_MARGIN);
    const Decimal4 top = (s.TOP_MARGIN - whole(s.TOP_MARGIN)) + it + Decimal4::fromInt(row) * s.LABEL_HEIGHT;
    // The inset is taken off both sides, so width and height shrink by twice the inset.
    const Decimal4 width = s.LABEL_WIDTH - Decimal4::fromInt(2) * il;
    const Decimal4 height = s.LABEL_HEIGHT - Decimal4::fromInt(2) * it;
    return {mm(left), mm(top), mm(width), mm(height)};
}

QMarginsF labelPageMargins(const LabelSheet &s)
{
    const Decimal4 left = whole(s.LEFT_MARGIN);
    const Decimal4 top = whole(s.TOP_MARGIN);
    // For an A4 width of 210 mm, three 63.5 mm columns and a 7 mm left margin, the right margin is
    // whole(12.5) = 12; a negative result is clamped to 0.
    const Decimal4 right = whole(Decimal4::fromInt(kA4WidthMm) - left - Decimal4::fromInt(s.LABEL_COL) * s.LABEL_WIDTH);
    const Decimal4 bottom = whole(Decimal4::fromInt(kA4HeightMm) - top - Decimal4::fromInt(s.LABEL_ROW) * s.LABEL_HEIGHT);
    return {mm(left), mm(top), std::max(0.0, mm(right)), std::max(0.0, mm(bottom))};
}

ReportDocument buildAddressLabels(const LabelSheet &sheet, LabelSource source, data::DataSet &rows, LabelRange range)
{
    if (const auto problem = checkLabelSheet(sheet))
        throw ReportError(problem->message);
    ReportDocument doc;
    doc.newDocument();
    const int perRow = sheet.LABEL_COL;
    const int perColumn = sheet.LABEL_ROW;
    // Current fills every position on a single page with the current row and fails when there is
    // none.
    if (range == LabelRange::Current) {
        if (rows.isEmpty() || rows.currentIndex() < 0)
            throw ReportError(QStringLiteral("印刷するデータがありません。"));
        const data::RowRef row = rows.rowAt(rows.currentIndex());
        beginPage(doc, sheet);
        for (int r = 0; r < perColumn; ++r)
            for (int c = 0; c < perRow; ++c)
                addLabel(doc, sheet, r, c, row, source);
        doc.newPage();
        return doc;
    }
    const int count = rows.recordCount();
    int next = 0;
    // The do-while always makes at least one page, even for zero rows; each page holds up to
    // LABEL_ROW × LABEL_COL labels, filled row by row.
    do {
        beginPage(doc, sheet);
        for (int r = 0; r < perColumn && next < count; ++r)
            for (int c = 0; c < perRow && next < count; ++c)
                addLabel(doc, sheet, r, c, rows.rowAt(next++), source);
        doc.newPage();
    } while (next < count);
    return doc;
}

} // namespace tamarack::reports
