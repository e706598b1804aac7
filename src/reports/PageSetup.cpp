/*
 * Maps paper sizes to their portrait millimetre dimensions and workbook paper codes to sizes, and
 * from these gives a page setup's paper turned for orientation and its display text.
 */
#include "PageSetup.h"

namespace tamarack::reports {

QSizeF paperSizeMm(PaperSize paper)
{
    switch (paper) {
    case PaperSize::Letter: return {215.9, 279.4};
    case PaperSize::A3: return {297, 420};
    case PaperSize::A5: return {148, 210};
    case PaperSize::B4: return {257, 364};
    case PaperSize::B5: return {182, 257};
    // A4 leaves the switch so that it shares the fallback below with any value outside the enum.
    case PaperSize::A4: break;
    }
    return {210, 297};
}

PaperSize paperFromCode(int code)
{
    switch (code) {
    case 1: return PaperSize::Letter;
    case 8: return PaperSize::A3;
    case 11: return PaperSize::A5;
    case 12: return PaperSize::B4;
    case 13: return PaperSize::B5;
    // Code 9 and every unlisted code land here as A4.
    default: return PaperSize::A4;
    }
}

QSizeF PageSetup::paperMm() const
{
    const QSizeF s = paperSizeMm(paper);
    // Landscape swaps the sides, so A4 becomes 297 x 210.
    return orientation == Orientation::Landscape ? s.transposed() : s;
}

QString PageSetup::paperText() const
{
    QString name;
    switch (paper) {
    case PaperSize::Letter: name = QStringLiteral("Letter"); break;
    case PaperSize::A3: name = QStringLiteral("A3"); break;
    case PaperSize::A4: name = QStringLiteral("A4"); break;
    case PaperSize::A5: name = QStringLiteral("A5"); break;
    case PaperSize::B4: name = QStringLiteral("B4"); break;
    case PaperSize::B5: name = QStringLiteral("B5"); break;
    }
    const QSizeF s = paperSizeMm(paper);
    // Built from the portrait size, so a landscape A4 still reads "A4 210 x 297 mm".
    return name + u' ' + QString::number(s.width()) + QStringLiteral(" x ") + QString::number(s.height()) + QStringLiteral(" mm");
}

} // namespace tamarack::reports
