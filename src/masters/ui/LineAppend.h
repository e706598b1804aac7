#pragma once

#include "data/dataset/DataSet.h"
#include "ui/Session.h"

#include <functional>

namespace tamarack::masters {

// 追加 on an editor's line grid: a new line still without its item gets the list again; a
// line being edited is posted first (a refusal is shown and the line stays), then a new
// line gets the list.
inline void appendPickedLine(data::DataSet &ds, QAnyStringView itemField, const std::function<void()> &pick)
{
    if (ds.state() == data::DataSetState::Insert && ds.field(itemField).isNull()) {
        pick();
        return;
    }
    QString why;
    if (ds.isEditing() && !ds.tryPost(&why)) {
        ui::messages().warning(why);
        return;
    }
    ds.append();
    pick();
}

} // namespace tamarack::masters
