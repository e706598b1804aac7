/*
 * Works out where a page's cells land on paper, in points. pageGeometry takes the page setup and
 * print range and builds the printable rectangle, running column and row offsets for the print
 * area, a scale and an origin. colLeft and rowTop look those offsets up and reach past the area's
 * edges by summing widths or heights. rect turns a cell range into a scaled rectangle placed at
 * the origin.
 */
#include "PageRenderer.h"

#include <algorithm>

namespace tamarack::reports {

QSizeF paperSizePt(const PageSetup &setup)
{
    const QSizeF mm = setup.paperMm();
    return {mm.width() * kPointsPerMm, mm.height() * kPointsPerMm};
}

// Gives the unscaled distance of a column's left edge from the print area's left edge. colX has
// one more entry than the area has columns. With area columns 2..4 of widths 10, 20 and 30, colX
// is {0,10,30,60}. colLeft(5) is then colX[3] = 60, colLeft(7) is 60 plus the widths of columns 5
// and 6, and colLeft(0) is -(w0+w1).
double PageGeometry::colLeft(const SheetLayout &layout, int col) const
{
    const int i = col - area.first.col;
    if (i >= 0 && i < colX.size())
        return colX[i];
    double x = colX.isEmpty() ? 0 : colX.last();
    if (i < 0) {
        x = 0;
        for (int c = col; c < area.first.col; ++c)
            x -= layout.columnWidthPt(c);
        return x;
    }
    for (int c = area.last.col + 1; c < col; ++c)
        x += layout.columnWidthPt(c);
    return x;
}

// The same as colLeft for rows, from rowY and rowHeightPt.
double PageGeometry::rowTop(const SheetLayout &layout, int row) const
{
    const int i = row - area.first.row;
    if (i >= 0 && i < rowY.size())
        return rowY[i];
    double y = rowY.isEmpty() ? 0 : rowY.last();
    if (i < 0) {
        y = 0;
        for (int r = row; r < area.first.row; ++r)
            y -= layout.rowHeightPt(r);
        return y;
    }
    for (int r = area.last.row + 1; r < row; ++r)
        y += layout.rowHeightPt(r);
    return y;
}

// Ends are exclusive, found at last+1. So a single cell spans from its own edge to the next one's
// edge, and the result is scaled before the origin is added.
QRectF PageGeometry::rect(const SheetLayout &layout, const CellRange &range) const
{
    const double x0 = colLeft(layout, range.first.col);
    const double x1 = colLeft(layout, range.last.col + 1);
    const double y0 = rowTop(layout, range.first.row);
    const double y1 = rowTop(layout, range.last.row + 1);
    return {origin.x() + x0 * scale, origin.y() + y0 * scale, (x1 - x0) * scale, (y1 - y0) * scale};
}

PageGeometry pageGeometry(const Sheet &page, const StyleTable &styles)
{
    const SheetLayout &layout = page.layout();
    const PageSetup &ps = page.pageSetup();
    PageGeometry g;
    const QSizeF paper = paperSizePt(ps);
    // Paper less the four margins. The margins are in millimetres, like the paper size.
    g.printable = QRectF(ps.left * kPointsPerMm, ps.top * kPointsPerMm,
                         paper.width() - (ps.left + ps.right) * kPointsPerMm,
                         paper.height() - (ps.top + ps.bottom) * kPointsPerMm);
    g.origin = g.printable.topLeft();
    const std::optional<CellRange> range = page.printRange(styles);
    // Without a print range the geometry stays empty with no offsets, and only the percentage
    // scale applies.
    if (!range) {
        g.scale = ps.scale / 100.0;
        return g;
    }
    g.empty = false;
    g.area = *range;
    g.colX.reserve(g.area.cols() + 1);
    double x = 0;
    g.colX.append(0);
    for (int c = g.area.first.col; c <= g.area.last.col; ++c)
        g.colX.append(x += layout.columnWidthPt(c));
    double y = 0;
    g.rowY.reserve(g.area.rows() + 1);
    g.rowY.append(0);
    for (int r = g.area.first.row; r <= g.area.last.row; ++r)
        g.rowY.append(y += layout.rowHeightPt(r));
    const double width = g.colX.last();
    const double height = g.rowY.last();
    g.scale = ps.scale / 100.0;
    if (ps.fitToPage) {
        // Starts at 1, so fitting only shrinks. With a printable width of 500, fitWidth 1 and a
        // content width of 1000, s becomes 0.5.
        double s = 1;
        if (ps.fitWidth > 0 && width > 0)
            s = std::min(s, g.printable.width() * ps.fitWidth / width);
        if (ps.fitHeight > 0 && height > 0)
            s = std::min(s, g.printable.height() * ps.fitHeight / height);
        g.scale = s;
    }
    if (ps.centerHorizontally)
        g.origin.rx() += std::max(0.0, (g.printable.width() - width * g.scale) / 2);
    if (ps.centerVertically)
        g.origin.ry() += std::max(0.0, (g.printable.height() - height * g.scale) / 2);
    return g;
}

} // namespace tamarack::reports
