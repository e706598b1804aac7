#pragma once

#include <QColor>
#include <QString>

namespace tamarack::data { class DataSet; }

namespace tamarack::work_records::entry {

// What one cell of the entry grids shows: every row is two text lines high.
struct CellLines {
    QString top;
    QString bottom;
    QColor topColor;    // invalid: the normal text colour
    QColor bottomColor;
    bool centred = false;
    bool wrapped = false; // one text over both lines (the remark)
};

CellLines cellLines(data::DataSet &records, int row, const QString &field);

} // namespace tamarack::work_records::entry
