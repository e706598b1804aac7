#pragma once

#include <QString>
#include <optional>

namespace tamarack::reports {

// Pages to print, 1-based and inclusive.
struct PrintRange {
    int from = 1;
    int to = 1;
    bool operator==(const PrintRange &) const = default;
};

// A typed page range brought within the document: a start beyond the last page becomes
// the last page, else a start beyond the end becomes the end; then an end beyond the last
// page becomes the last page, else an end before the start becomes the start.
PrintRange clampPrintRange(int start, int end, int pageCount);

// A whole number typed into a page or copies field; nullopt for anything else.
std::optional<int> wholeNumber(const QString &text);

} // namespace tamarack::reports
