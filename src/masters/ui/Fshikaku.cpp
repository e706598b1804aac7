#include "masters/ui/Fshikaku.h"

namespace tamarack::masters {

TF_shikaku_sub::TF_shikaku_sub(QWidget *parent)
    : SimpleMasterEditor(SimpleMaster::Shikaku, QStringLiteral("F_shikaku_sub"), QStringLiteral("資格登録"),
                         codeAndName(SimpleMaster::Shikaku, QStringLiteral("資格")) << remark(), parent)
{
}

TF_shikaku_list::TF_shikaku_list(QWidget *parent)
    : SimpleMasterPicker(SimpleMaster::Shikaku,
                         {QStringLiteral("F_shikaku_list"), QStringLiteral("資格リスト"), QStringLiteral("資格"),
                          QStringLiteral("SHIKAKU_ID"), QStringLiteral("SHIKAKU_ID"),
                          {{QStringLiteral("SHIKAKU_CD"), QStringLiteral("コードNo"), 70},
                           {QStringLiteral("SHIKAKU_NAME"), QStringLiteral("資格名"), 260}},
                          QStringLiteral("SHIKAKU_NAME"),
                          {QStringLiteral("コードNo"), QStringLiteral("名称")}},
                         PickerRules{}, parent)
{
}

std::unique_ptr<SimpleMasterEditor> TF_shikaku_list::createEditor()
{
    return std::make_unique<TF_shikaku_sub>(this);
}

TF_shikaku::TF_shikaku(QWidget *parent)
    : SimpleMasterBrowse(SimpleMaster::Shikaku,
                         {QStringLiteral("F_shikaku"), QStringLiteral("資格"), QStringLiteral("【資格】"),
                          QStringLiteral("資格(&A)"), QStringLiteral("資格"), QStringLiteral("SHIKAKU_ID"),
                          {{QStringLiteral("SHIKAKU_CD"), QStringLiteral("コードNo"), 70},
                           {QStringLiteral("SHIKAKU_NAME"), QStringLiteral("資格名"), 260},
                           {QStringLiteral("BIKOU"), QStringLiteral("備考"), 300}},
                          QStringLiteral("BIKOU")},
                         parent)
{
}

std::unique_ptr<SimpleMasterEditor> TF_shikaku::createEditor()
{
    return std::make_unique<TF_shikaku_sub>(this);
}

} // namespace tamarack::masters
