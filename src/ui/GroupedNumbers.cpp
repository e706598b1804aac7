#include "ui/GroupedNumbers.h"

#include "core/Decimal4.h"
#include "data/dataset/DataSet.h"

namespace tamarack::ui {

void showGrouped(data::DataSet &ds, std::initializer_list<const char16_t *> fields)
{
    for (const char16_t *name : fields)
        ds.field(name).setGetText([](const data::Field &f, bool forDisplay) {
            const Value v = f.value();
            if (v.isNull())
                return QString();
            QString text = v.toDecimal().toString();
            if (!forDisplay)
                return text;
            const qsizetype point = text.indexOf(u'.');
            QString whole = point < 0 ? text : text.left(point);
            const QString rest = point < 0 ? QString() : text.mid(point);
            const bool negative = whole.startsWith(u'-');
            if (negative)
                whole.remove(0, 1);
            for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
                whole.insert(i, u',');
            return (negative ? QStringLiteral("-") : QString()) + whole + rest;
        });
}

} // namespace tamarack::ui
