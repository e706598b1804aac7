/*
 * Clamps typed page ranges to a document and parses numbers typed into fields.
 */
#include "PrintRange.h"

namespace tamarack::reports {

PrintRange clampPrintRange(int start, int end, int pageCount)
{
    // Example: start 5, end 3, pageCount 10 gives start 3; end 3 is then kept, so the result is
    // {3, 3}.
    if (start > pageCount)
        start = pageCount;
    else if (start > end)
        start = end;
    if (end > pageCount)
        end = pageCount;
    else if (end < start)
        end = start;
    return {start, end};
}

std::optional<int> wholeNumber(const QString &text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

} // namespace tamarack::reports
