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
    if (price.isZero() || !sink.confirm(messages::taxExclusiveQuestion()))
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
