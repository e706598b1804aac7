#pragma once

#include <QString>
#include <compare>
#include <optional>

namespace tamarack::reports {

// A cell position, 0-based (A1 is row 0, column 0).
struct CellRef {
    int row = 0;
    int col = 0;

    auto operator<=>(const CellRef &) const = default;
    CellRef moved(int colOffset, int rowOffset) const { return {row + rowOffset, col + colOffset}; }
};

// A rectangle of cells, inclusive at both ends.
struct CellRange {
    CellRef first;
    CellRef last;

    bool contains(CellRef c) const
    {
        return c.row >= first.row && c.row <= last.row && c.col >= first.col && c.col <= last.col;
    }
    int rows() const { return last.row - first.row + 1; }
    int cols() const { return last.col - first.col + 1; }
    bool operator==(const CellRange &) const = default;
};

// "A" for 0, "AA" for 26.
QString columnName(int col);
// "B3" for {2, 1}.
QString cellName(CellRef ref);
// "A1:C4" (or "A1" for a single cell).
QString rangeName(const CellRange &range);

// Reads "B3", "$B$3", "A1:C4" or "'Sheet'!$A$1:$C$4" (the sheet part is dropped).
std::optional<CellRef> parseCellName(QStringView text);
std::optional<CellRange> parseRangeName(QStringView text);

} // namespace tamarack::reports
