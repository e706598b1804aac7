/*
 * Builds the remark-template screens on the shared simple-master classes: the editor has one
 * remark field, 360 wide, with the input method open, and the list creates that editor whenever it
 * needs one.
 */
#include "masters/ui/Fj_bikou.h"

namespace tamarack::masters {

using namespace Qt::StringLiterals;

TF_j_bikou_sub::TF_j_bikou_sub(QWidget *parent)
    : SimpleMasterEditor(SimpleMaster::JBikou,
                         {{.field = u"J_BIKOU"_s, .label = u"備考"_s, .ime = ui::ImeMode::Open, .objectName = u"DBE_J_BIKOU"_s,
                           .width = 360}},
                         parent)
{
}

TF_j_bikou_list::TF_j_bikou_list(QWidget *parent)
    : SimpleMasterPicker(SimpleMaster::JBikou, {.nameWidth = 360}, {.editChecksOpenEditor = true}, parent)
{
}

std::unique_ptr<SimpleMasterEditor> TF_j_bikou_list::createEditor()
{
    return std::make_unique<TF_j_bikou_sub>(this);
}

} // namespace tamarack::masters
