#pragma once

#include "CellStyle.h"
#include "Sheet.h"

#include <QPainter>
#include <QHash>
#include <QRectF>
#include <QSizeF>

#include <memory>

namespace tamarack::reports {

// Where the cells of a page land on paper, in points from the paper's top-left corner.
struct PageGeometry {
    CellRange area;          // the cells printed
    QVector<double> colX;    // left edge of area columns (size cols + 1), content points
    QVector<double> rowY;    // top edge of area rows (size rows + 1)
    QPointF origin;          // paper position of the area's top-left corner (points)
    double scale = 1;        // content scale (page setup scale or fit to page)
    QRectF printable;        // paper minus margins (points)
    bool empty = true;       // no cells to print (text boxes only)

    // Rectangle of a cell range on paper, in points; cells outside the area extend it with
    // the layout's sizes.
    QRectF rect(const SheetLayout &layout, const CellRange &range) const;
    double colLeft(const SheetLayout &layout, int col) const;
    double rowTop(const SheetLayout &layout, int row) const;
};

PageGeometry pageGeometry(const Sheet &page, const StyleTable &styles);

// Paper size of the page in points (turned for landscape).
QSizeF paperSizePt(const PageSetup &setup);

struct TextFont;

// What painting a page finds out and the next page can use again, kept by whoever paints many
// pages on one device: the fonts (a new QFont finds its glyphs through the font database again,
// which costs more than painting a short text) and each layout's merged cells. Used on one thread.
class PageCache {
public:
    PageCache();
    ~PageCache();
    PageCache(const PageCache &) = delete;
    PageCache &operator=(const PageCache &) = delete;

    TextFont &font(const CellFont &cellFont, const QFont &font, QPaintDevice *device);
    // The merge each cell of the layout belongs to, by cell key.
    const QHash<quint64, int> &mergedCells(const std::shared_ptr<const SheetLayout> &layout);

private:
    struct Known;
    std::unique_ptr<Known> m_known;
};

// Paints one page. The painter's coordinates are device units with the paper's top-left
// at (0, 0); `unitsPerPoint` is the device's resolution / 72 (times a zoom factor). `cache`
// carries what one page found out to the next; without it each page finds its own.
void paintPage(QPainter &painter, const Sheet &page, const StyleTable &styles, double unitsPerPoint,
               PageCache *cache = nullptr);

} // namespace tamarack::reports
