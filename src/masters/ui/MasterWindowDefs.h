#pragma once

#include "masters/MasterDef.h"
#include "ui/BrowseWindow.h"
#include "ui/PickerDialog.h"

namespace tamarack::masters {

// What a simple master's list windows show beyond what its MasterDef says: the code and the
// name come first by themselves.
struct MasterColumns {
    int nameWidth = 220;
    QVector<ui::GridColumn> more;                // after the code and the name
    QString fitField = QStringLiteral("BIKOU"); // browse: narrowed to fit while no layout is saved
    QString nameFilter = QStringLiteral("名称"); // picker: the column selector's word for the name
};

// Caption, heading, menu title, hints and key column of the browse window, from the noun.
ui::BrowseDef browseDefOf(const MasterDef &def, const MasterColumns &columns);
// The picker "<noun>リスト", filtered by code or by name.
ui::PickerDef pickerDefOf(const MasterDef &def, const MasterColumns &columns);

} // namespace tamarack::masters
