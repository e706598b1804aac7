#pragma once

#include "core/Decimal4.h"
#include "core/Rounding.h"

namespace tamarack {
class MessageSink;
namespace data {
class DataSet;
}
} // namespace tamarack

namespace tamarack::work_records {

// The current material line's price taken as tax-inclusive and turned into the price without
// tax at `rate`, rounded by `mode`: the line is posted first, a zero price is left alone, the
// user confirms, and the line is posted again so that its amounts follow. False when nothing
// was converted (a refused post is shown as a warning).
bool convertLinePriceToTaxExclusive(data::DataSet &lines, int priceField, Decimal4 rate, RoundingMode mode,
                                    MessageSink &sink);

} // namespace tamarack::work_records
