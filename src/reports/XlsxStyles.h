#pragma once

#include "CellStyle.h"

#include <QByteArray>
#include <QVector>

namespace tamarack::reports::xlsx {

// styles.xml (with the theme's colours) as resolved styles: `table` gets one entry per
// distinct cell format, `xfToStyle[i]` is the entry of the file's cell format i.
struct ReadStyles {
    StyleTable table;
    QVector<int> xfToStyle;
    int style(int xf) const { return xf >= 0 && xf < xfToStyle.size() ? xfToStyle[xf] : 0; }
};
ReadStyles readStyles(const QByteArray &stylesXml, const QByteArray &themeXml);

// styles.xml for the given styles; cell format i of the file is style i of the table.
QByteArray writeStyles(const StyleTable &styles);

} // namespace tamarack::reports::xlsx
