/*
 * Turns a zero sum into a null value, so it is stored empty.
 */
#pragma once

#include "core/Value.h"
#include "data/dataset/DataSet.h"

namespace tamarack::work_records {

inline Value nullIfZero(Decimal4 d)
{
    return d.isZero() ? Value() : Value(d);
}

} // namespace tamarack::work_records
