#pragma once

#include "ui/GridColumn.h"

#include <QString>
#include <QVector>

// The entry window's three grids: which columns each shows and how each column is typed.
namespace tamarack::work_records::entry {

enum class Tab { Both, Billing, Pay }; // "実績(&J)", "請求明細(&S)", "給与明細(&K)"

QVector<ui::GridColumn> gridColumns(Tab tab);

bool isTimeColumn(const QString &field);   // typed through the mask "99:99:99"
bool isCodeColumn(const QString &field);   // guard and category codes: upper case
bool isMarkerColumn(const QString &field); // 見習, 中止, 休日: ticked, never typed
bool hasPicker(const QString &field);      // the column's list (button, F4)
// The word a ticked marker stores.
QString markerWord(const QString &field);

} // namespace tamarack::work_records::entry
