#pragma once

#include "core/Value.h"
#include "data/dataset/DataSet.h"

namespace tamarack::work_records {

// Whether one of the visible lines has `key` in `column`.
inline bool hasLineFor(data::DataSet &lines, int column, const QString &key)
{
    for (int i = 0; i < lines.recordCount(); ++i) {
        if (lines.rowAt(i).field(column).asText() == key)
            return true;
    }
    return false;
}

inline Value nullIfZero(Decimal4 d)
{
    return d.isZero() ? Value() : Value(d);
}

} // namespace tamarack::work_records
