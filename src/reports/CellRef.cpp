/*
 * Converts between 0-based cell positions and spreadsheet names such as "B3", "$B$3" and "A1:C4".
 * Column letters are bijective base 26, with no zero digit. parseRangeName splits off any sheet
 * prefix, parses each end with parseCellName and returns the range with first as its top-left
 * corner.
 */
#include "CellRef.h"

namespace tamarack::reports {

QString columnName(int col)
{
    QString name;
    // n counts from 1, so column 27 gives n=28: (28-1)%26=1 prepends 'B', then n=27/26=1 prepends
    // 'A', giving "AB".
    for (int n = col + 1; n > 0; n = (n - 1) / 26)
        name.prepend(QChar(u'A' + (n - 1) % 26));
    return name;
}

QString cellName(CellRef ref)
{
    return columnName(ref.col) + QString::number(ref.row + 1);
}

QString rangeName(const CellRange &range)
{
    if (range.first == range.last)
        return cellName(range.first);
    return cellName(range.first) + u':' + cellName(range.last);
}

std::optional<CellRef> parseCellName(QStringView text)
{
    int i = 0;
    const int n = int(text.size());
    if (i < n && text[i] == u'$')
        ++i;
    int col = 0;
    int letters = 0;
    for (; i < n && text[i].isLetter() && text[i].unicode() < 128; ++i, ++letters)
        col = col * 26 + (text[i].toUpper().unicode() - u'A' + 1);
    if (letters == 0 || letters > 3)
        return std::nullopt;
    if (i < n && text[i] == u'$')
        ++i;
    int row = 0;
    int digits = 0;
    for (; i < n && text[i].isDigit(); ++i, ++digits)
        row = row * 10 + text[i].digitValue();
    // The digits must end the text and the row must be at least 1, so "A0" and "B3x" both fail.
    if (digits == 0 || i != n || row < 1)
        return std::nullopt;
    return CellRef{row - 1, col - 1};
}

std::optional<CellRange> parseRangeName(QStringView text)
{
    const qsizetype bang = text.lastIndexOf(u'!');
    if (bang >= 0)
        text = text.mid(bang + 1);
    const qsizetype colon = text.indexOf(u':');
    const auto first = parseCellName(colon < 0 ? text : text.left(colon));
    if (!first)
        return std::nullopt;
    if (colon < 0)
        return CellRange{*first, *first};
    const auto last = parseCellName(text.mid(colon + 1));
    if (!last)
        return std::nullopt;
    // The corners are reordered, so "C4:A1" yields the same range as "A1:C4".
    return CellRange{{std::min(first->row, last->row), std::min(first->col, last->col)},
                     {std::max(first->row, last->row), std::max(first->col, last->col)}};
}

} // namespace tamarack::reports
