/*
 * Sorts a data set in place. A descending sort numbers the ascending order into a helper column
 * and then sorts on that column.
 */
#include "ui/ListSort.h"

#include "data/dataset/DataSet.h"

namespace tamarack::ui {

void sortList(data::DataSet &list, const QString &field, const QString &keyField, bool descending)
{
    if (!list.isOpen() || field.isEmpty())
        return;
    // Pending edits are posted first, because the sort and the numbering loop move the current
    // row.
    list.post();
    data::ControlsFreeze freeze(list);
    list.setSortFields({field, keyField});
    if (descending) {
        const int count = list.recordCount();
        const QString sortColumn = QStringLiteral("SORT_COLUMN");
        int i = 0;
        for (list.first(); !list.eof(); list.next())
            list.field(sortColumn).setValue(Value(count - i++));
        list.post();
        list.setSortFields({sortColumn, keyField});
    }
    list.first();
}

} // namespace tamarack::ui
