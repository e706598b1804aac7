#pragma once

#include <QString>

namespace tamarack::data { class DataSet; }

namespace tamarack::ui {

// Sorts a list by a column, ties broken by the key, and makes the first row current.
// Descending numbers the rows of the ascending order from the row count down to 1 in the
// list's in-memory SORT_COLUMN and sorts on that, so equal values keep their key order.
void sortList(data::DataSet &list, const QString &field, const QString &keyField, bool descending);

} // namespace tamarack::ui
