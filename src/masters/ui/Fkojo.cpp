#include "masters/ui/Fkojo.h"

namespace tamarack::masters {

TF_kojo_sub::TF_kojo_sub(QWidget *parent)
    : SimpleMasterEditor(SimpleMaster::Kojo, QStringLiteral("F_kojo_sub"), QStringLiteral("控除登録"),
                         codeAndName(SimpleMaster::Kojo, QStringLiteral("控除")) << remark(), parent)
{
}

TF_kojo_list::TF_kojo_list(QWidget *parent)
    : SimpleMasterPicker(SimpleMaster::Kojo,
                         {QStringLiteral("F_kojo_list"), QStringLiteral("控除リスト"), QStringLiteral("控除"),
                          QStringLiteral("KOJO_ID"), QStringLiteral("KOJO_ID"),
                          {{QStringLiteral("KOJO_CD"), QStringLiteral("コードNo"), 70},
                           {QStringLiteral("KOJO_NAME"), QStringLiteral("控除名"), 260}},
                          QStringLiteral("KOJO_NAME"),
                          {QStringLiteral("コードNo"), QStringLiteral("名称")}},
                         PickerRules{}, parent)
{
}

std::unique_ptr<SimpleMasterEditor> TF_kojo_list::createEditor()
{
    return std::make_unique<TF_kojo_sub>(this);
}

TF_kojo::TF_kojo(QWidget *parent)
    : SimpleMasterBrowse(SimpleMaster::Kojo,
                         {QStringLiteral("F_kojo"), QStringLiteral("控除"), QStringLiteral("【控除】"),
                          QStringLiteral("控除(&A)"), QStringLiteral("控除"), QStringLiteral("KOJO_ID"),
                          {{QStringLiteral("KOJO_CD"), QStringLiteral("コードNo"), 70},
                           {QStringLiteral("KOJO_NAME"), QStringLiteral("控除名"), 260},
                           {QStringLiteral("BIKOU"), QStringLiteral("備考"), 300}},
                          QStringLiteral("BIKOU")},
                         parent)
{
}

std::unique_ptr<SimpleMasterEditor> TF_kojo::createEditor()
{
    return std::make_unique<TF_kojo_sub>(this);
}

} // namespace tamarack::masters
