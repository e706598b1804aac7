#include "masters/ui/Fj_bikou.h"

namespace tamarack::masters {

TF_j_bikou_sub::TF_j_bikou_sub(QWidget *parent)
    : SimpleMasterEditor(SimpleMaster::JBikou, QStringLiteral("F_j_bikou_sub"), QStringLiteral("備考登録"),
                         {{QStringLiteral("J_BIKOU"), QStringLiteral("備考"), ui::EditKind::Text, ui::ImeMode::Open, {},
                           QStringLiteral("DBE_J_BIKOU"), {}, {}, 360}},
                         parent)
{
}

TF_j_bikou_list::TF_j_bikou_list(QWidget *parent)
    : SimpleMasterPicker(SimpleMaster::JBikou,
                         {QStringLiteral("F_j_bikou_list"), QStringLiteral("備考リスト"), QStringLiteral("備考"),
                          QStringLiteral("J_BIKOU_ID"), QStringLiteral("J_BIKOU"),
                          {{QStringLiteral("J_BIKOU"), QStringLiteral("備考"), 360}},
                          QStringLiteral("J_BIKOU"),
                          {},
                          false},
                         PickerRules{false, true}, parent)
{
}

std::unique_ptr<SimpleMasterEditor> TF_j_bikou_list::createEditor()
{
    return std::make_unique<TF_j_bikou_sub>(this);
}

} // namespace tamarack::masters
