#pragma once

#include "masters/RateCategory.h"
#include "ui/EditorForm.h"

namespace tamarack::masters {

// The fields of a pay-rate or billing-rate category, for the catalogue's editors and for the
// editors of a site's copies (their own code and name columns; no numbering there).
struct RateCategoryKeys {
    QString codeField; // "K_KUBUN_CD" / "G_K_KUBUN_CD"
    QString nameField;
    bool numbered = true;
};
ui::EditorForm rateCategoryForm(RateSide side, const RateCategoryKeys &keys);

// The list columns of either side after the code and the name: the browse grids, the site
// editor's grids, the read dialogs and the pickers. Titles break at ";".
QVector<ui::GridColumn> rateListColumns(RateSide side);

// How a list of categories shows its rows: clock times "H:mm", the break flag as a check mark.
void showRateList(data::DataSet &list, RateSide side);

} // namespace tamarack::masters
