/*
 * Wires the 控除 master into the shared simple-master windows. The editor shows code, name and a
 * remark. The picker and the browse window both open that same editor for adding or changing rows.
 * The browse window also lists a 300-wide 備考 column.
 */
#include "masters/ui/Fkojo.h"

namespace tamarack::masters {

using namespace Qt::StringLiterals;

TF_kojo_sub::TF_kojo_sub(QWidget *parent)
    : SimpleMasterEditor(SimpleMaster::Kojo, codeAndName(SimpleMaster::Kojo) << remark(), parent)
{
}

TF_kojo_list::TF_kojo_list(QWidget *parent)
    : SimpleMasterPicker(SimpleMaster::Kojo, {.nameWidth = 260}, {}, parent)
{
}

std::unique_ptr<SimpleMasterEditor> TF_kojo_list::createEditor()
{
    return std::make_unique<TF_kojo_sub>(this);
}

TF_kojo::TF_kojo(QWidget *parent)
    : SimpleMasterBrowse(SimpleMaster::Kojo, {.nameWidth = 260, .more = {{.field = u"BIKOU"_s, .title = u"備考"_s, .width = 300}}},
                         parent)
{
}

std::unique_ptr<SimpleMasterEditor> TF_kojo::createEditor()
{
    return std::make_unique<TF_kojo_sub>(this);
}

} // namespace tamarack::masters
