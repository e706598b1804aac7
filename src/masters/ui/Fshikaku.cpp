#include "masters/ui/Fshikaku.h"

namespace tamarack::masters {

using namespace Qt::StringLiterals;

TF_shikaku_sub::TF_shikaku_sub(QWidget *parent)
    : SimpleMasterEditor(SimpleMaster::Shikaku, codeAndName(SimpleMaster::Shikaku) << remark(), parent)
{
}

TF_shikaku_list::TF_shikaku_list(QWidget *parent)
    : SimpleMasterPicker(SimpleMaster::Shikaku, {.nameWidth = 260}, {}, parent)
{
}

std::unique_ptr<SimpleMasterEditor> TF_shikaku_list::createEditor()
{
    return std::make_unique<TF_shikaku_sub>(this);
}

TF_shikaku::TF_shikaku(QWidget *parent)
    : SimpleMasterBrowse(SimpleMaster::Shikaku, {.nameWidth = 260, .more = {{.field = u"BIKOU"_s, .title = u"備考"_s, .width = 300}}},
                         parent)
{
}

std::unique_ptr<SimpleMasterEditor> TF_shikaku::createEditor()
{
    return std::make_unique<TF_shikaku_sub>(this);
}

} // namespace tamarack::masters
