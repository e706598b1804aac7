#pragma once

#include "reports/NumberFormat.h"
#include "reports/ReportDocument.h"

#include <QString>

namespace tamarack::test {

// What a tag's cell of a filled page shows, without the blank a format may add to keep
// amounts off the border ("<no tag>" when the page's layout lacks the tag).
inline QString shown(const reports::ReportDocument &doc, int page, const QString &tag, int rowOffset = 0)
{
    const reports::Sheet &s = doc.page(page);
    const auto it = s.layout().tags.constFind(tag);
    if (it == s.layout().tags.constEnd())
        return QStringLiteral("<no tag>");
    const reports::Cell *c = s.cell(it.value().moved(0, rowOffset));
    if (!c)
        return {};
    QString text = reports::formatValue(c->value, doc.styles().at(c->style).numberFormat).text;
    while (text.endsWith(u' '))
        text.chop(1);
    return text;
}

} // namespace tamarack::test
