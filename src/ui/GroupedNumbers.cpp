#include "ui/GroupedNumbers.h"

#include "core/Decimal4.h"
#include "data/dataset/DataSet.h"
#include "data/dataset/ValueConvert.h"

namespace tamarack::ui {

void showGrouped(data::DataSet &ds, std::initializer_list<const char16_t *> fields)
{
    for (const char16_t *name : fields)
        ds.field(name).setGetText([](const data::Field &f, bool forDisplay) {
            const Value v = f.value();
            if (v.isNull())
                return QString();
            // Every decimal a value holds is kept; only the whole part is grouped.
            return forDisplay ? data::formatNumber(v.toDecimal(), QStringLiteral(",0.####")) : v.toDecimal().toString();
        });
}

} // namespace tamarack::ui
