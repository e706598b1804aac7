#include "work_records/PriceConversion.h"

#include "data/MessageSink.h"
#include "data/dataset/DataSet.h"
#include "work_records/AmountCalc.h"
#include "work_records/JissekiMessages.h"

namespace tamarack::work_records {

bool convertLinePriceToTaxExclusive(data::DataSet &lines, int priceField, Decimal4 rate, RoundingMode mode,
                                    MessageSink &sink)
{
    QString why;
    if (!lines.tryPost(&why)) {
        sink.warning(why);
        return false;
    }
    const Decimal4 price = lines.field(priceField).asDecimal();
    const data::RowId held = lines.currentRowId();
    if (price.isZero() || !sink.confirm(messages::taxExclusiveQuestion()))
        return false;
    // The question may have moved the cursor (a window losing activation drops its filter):
    // the price converted is the one the question was about.
    if (lines.currentRowId() != held && !lines.moveToRow(held))
        return false;
    lines.edit();
    lines.field(priceField).setValue(Value(calc::taxExclusivePrice(price, rate, mode)));
    if (!lines.tryPost(&why)) {
        sink.warning(why);
        return false;
    }
    return true;
}

} // namespace tamarack::work_records
