#pragma once

#include "CellRef.h"
#include "CellValue.h"
#include "PageSetup.h"

#include <QHash>
#include <QRectF>
#include <QVector>

#include <map>
#include <memory>
#include <optional>

namespace tamarack::reports {

struct Cell {
    CellValue value;
    int style = 0; // index into the workbook's StyleTable
};

struct ColumnInfo {
    double width = -1; // characters of the default font's digit; < 0: the sheet default
    bool hidden = false;
    int style = -1;    // style of empty cells in the column; < 0: none
};

struct RowInfo {
    double height = -1; // points; < 0: the sheet default
    bool hidden = false;
    int style = -1;
};

struct TextRun {
    QString text; // "\r\n" or "\n" ends a line
    QString font;
    double size = 11; // points
};

// A text box on a page; its rectangle in millimetres from the top-left corner of
// the printable area (inside the margins).
struct TextBox {
    QRectF rectMm;
    QVector<TextRun> runs;
};

// A sheet of a template as loaded: fixed once built, shared by every page made from it.
struct SheetLayout {
    QString name;
    std::map<CellRef, Cell> cells;
    std::map<int, ColumnInfo> columns;
    std::map<int, RowInfo> rows;
    double defaultColumnWidth = 8.43; // characters
    double defaultRowHeight = 13.5;   // points
    double digitWidthPt = 5.5;        // width of "0" in the workbook's default font
    QVector<CellRange> merges;
    std::optional<CellRange> printArea;
    PageSetup pageSetup;
    QHash<QString, CellRef> tags; // "**NAME" → the cell that held it (tag cells are blank in `cells`)

    // Finds the tags, blanks their cells and measures the default digit width.
    void finish(const QString &defaultFontName, double defaultFontSize);

    double columnWidthPt(int col) const;
    double rowHeightPt(int row) const;
};

// One page: a layout plus what was written on it. Cheap to create; the layout is shared.
class Sheet {
public:
    Sheet() = default;
    explicit Sheet(std::shared_ptr<const SheetLayout> layout)
        : m_layout(std::move(layout)), m_pageSetup(m_layout->pageSetup) {}

    const SheetLayout &layout() const { return *m_layout; }
    const std::shared_ptr<const SheetLayout> &layoutPtr() const { return m_layout; }
    const QString &name() const { return m_layout->name; }

    // The cell as written, or as the layout has it; null when neither has one.
    const Cell *cell(CellRef ref) const;
    // Style for a new value at `ref`: the cell's own, else its row's, else its column's, else 0.
    int styleAt(CellRef ref) const;
    void setCell(CellRef ref, const Cell &cell) { m_written[ref] = cell; }
    const std::map<CellRef, Cell> &written() const { return m_written; }

    // Every cell of the page (layout merged with writes) in row-major order.
    template<class F> void forEachCell(F f) const;

    // The merged range starting or covering `ref`, if any.
    const CellRange *mergeAt(CellRef ref) const;

    PageSetup &pageSetup() { return m_pageSetup; }
    const PageSetup &pageSetup() const { return m_pageSetup; }
    QVector<TextBox> &textBoxes() { return m_textBoxes; }
    const QVector<TextBox> &textBoxes() const { return m_textBoxes; }

    // The print area, or the cells in use (values, borders, fills, merges).
    std::optional<CellRange> printRange(const class StyleTable &styles) const;

private:
    std::shared_ptr<const SheetLayout> m_layout;
    std::map<CellRef, Cell> m_written;
    PageSetup m_pageSetup;
    QVector<TextBox> m_textBoxes;
};

template<class F> void Sheet::forEachCell(F f) const
{
    auto a = m_layout->cells.begin();
    const auto aEnd = m_layout->cells.end();
    auto b = m_written.begin();
    const auto bEnd = m_written.end();
    while (a != aEnd || b != bEnd) {
        if (b == bEnd || (a != aEnd && a->first < b->first)) {
            f(a->first, a->second);
            ++a;
        } else {
            if (a != aEnd && a->first == b->first)
                ++a;
            f(b->first, b->second);
            ++b;
        }
    }
}

} // namespace tamarack::reports
