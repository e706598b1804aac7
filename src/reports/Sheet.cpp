/*
 * Implements layout finishing and page lookups. finish turns "**" cells into the tag map and
 * blanks them. Column and row sizes are converted to points. A Sheet looks up cells by checking
 * its written cells before the shared layout, falls back through row and column for styles, and
 * works out the range to print.
 */
#include "Sheet.h"

#include "CellStyle.h"
#include "FontMapper.h"

#include <algorithm>

namespace tamarack::reports {

void SheetLayout::finish(const QString &defaultFontName, double defaultFontSize)
{
    tags.clear();
    for (auto &[ref, cell] : cells) {
        if (cell.value.kind() != CellValue::Kind::Text)
            continue;
        const QString text = cell.value.text().trimmed();
        // "**" alone is no tag. When a tag appears twice, the first in the map's order is kept.
        if (text.startsWith(u"**") && text.size() > 2) {
            if (!tags.contains(text))
                tags.insert(text, ref);
            // Only the value is cleared; the style stays, so a value written there later takes the
            // cell's formatting.
            cell.value = CellValue();
        }
    }
    // Example: a ratio of 0.5 at 11 pt gives 5.5 pt per digit.
    digitWidthPt = digitWidthRatio(defaultFontName) * defaultFontSize;
}

double SheetLayout::columnWidthPt(int col) const
{
    const auto it = columns.find(col);
    if (it != columns.end() && it->second.hidden)
        return 0;
    // Width in characters times digit width: the default 8.43 × 5.5 pt is about 46.4 pt.
    const double chars = it != columns.end() && it->second.width >= 0 ? it->second.width : defaultColumnWidth;
    return chars * digitWidthPt;
}

double SheetLayout::rowHeightPt(int row) const
{
    const auto it = rows.find(row);
    if (it == rows.end())
        return defaultRowHeight;
    if (it->second.hidden)
        return 0;
    return it->second.height >= 0 ? it->second.height : defaultRowHeight;
}

const Cell *Sheet::cell(CellRef ref) const
{
    // A written cell shadows the layout's cell at the same position.
    const auto w = m_written.find(ref);
    if (w != m_written.end())
        return &w->second;
    const auto l = m_layout->cells.find(ref);
    return l != m_layout->cells.end() ? &l->second : nullptr;
}

int Sheet::styleAt(CellRef ref) const
{
    if (const Cell *c = cell(ref))
        return c->style;
    const auto r = m_layout->rows.find(ref.row);
    if (r != m_layout->rows.end() && r->second.style >= 0)
        return r->second.style;
    const auto c = m_layout->columns.find(ref.col);
    if (c != m_layout->columns.end() && c->second.style >= 0)
        return c->second.style;
    // Style 0 is the workbook's default style.
    return 0;
}

const CellRange *Sheet::mergeAt(CellRef ref) const
{
    for (const CellRange &m : m_layout->merges) {
        if (m.contains(ref))
            return &m;
    }
    return nullptr;
}

std::optional<CellRange> Sheet::printRange(const StyleTable &styles) const
{
    // An explicit print area wins regardless of what the page holds.
    if (m_layout->printArea)
        return m_layout->printArea;
    std::optional<CellRange> used;
    const auto include = [&used](CellRef a, CellRef b) {
        if (!used) {
            used = CellRange{a, b};
            return;
        }
        used->first.row = std::min(used->first.row, a.row);
        used->first.col = std::min(used->first.col, a.col);
        used->last.row = std::max(used->last.row, b.row);
        used->last.col = std::max(used->last.col, b.col);
    };
    forEachCell([&](CellRef ref, const Cell &c) {
        const CellStyle &s = styles.at(c.style);
        // A cell with only a font or format style is not counted; empty cells with borders or
        // fills are.
        if (!c.value.isEmpty() || s.hasBorder() || s.hasFill())
            include(ref, ref);
    });
    // Merged ranges widen the range even when their cells are empty.
    for (const CellRange &m : m_layout->merges)
        include(m.first, m.last);
    // nullopt when the page uses no cell at all.
    return used;
}

} // namespace tamarack::reports
