/*
 * Materials master windows built on the simple master base classes. The editor adds a tax
 * checkbox, a unit list, two prices and a note to the code and name. The picker adds the unit
 * price to its columns, and the browse window shows every field. Both the picker and the browse
 * window create the same editor, parented to themselves.
 */
#include "masters/ui/Fbuzai.h"

#include "data/DMdb_m.h"
#include "masters/MasterOps.h"
#include "ui/Session.h"

#include <QComboBox>

namespace tamarack::masters {

using namespace Qt::StringLiterals;
using ui::EditKind;

TF_buzai_sub::TF_buzai_sub(QWidget *parent)
    : SimpleMasterEditor(
          SimpleMaster::Buzai,
          codeAndName(SimpleMaster::Buzai) + QVector<ui::EditorField>{
              {.field = u"KAZEI_KUBUN"_s, .label = u"非課税"_s, .kind = EditKind::Check, .objectName = u"CB_KAZEI"_s,
               .checkedValue = u"非課税"_s},
              {.field = u"TANI"_s, .label = u"単位"_s, .kind = EditKind::FreeList, .ime = ui::ImeMode::Open,
               .objectName = u"CB_TANI"_s, .width = 120},
              {.field = u"TANKA"_s, .label = u"単価"_s, .kind = EditKind::Number, .objectName = u"DBE_TANKA"_s, .width = 120},
              {.field = u"G_TANKA"_s, .label = u"原価単価"_s, .kind = EditKind::Number, .objectName = u"DBE_G_TANKA"_s,
               .width = 120},
              {.field = u"BIKOU"_s, .label = u"備考"_s, .ime = ui::ImeMode::Open, .objectName = u"DBEdit1"_s},
          },
          parent)
{
}

void TF_buzai_sub::openData()
{
    // The unit list is rebuilt on every openData from the units in use on the business connection.
    // The signal blocker keeps clear and addItems from emitting the combo box's change signals.
    if (auto *units = qobject_cast<QComboBox *>(control(u"TANI"_s))) {
        const QSignalBlocker block(units);
        units->clear();
        units->addItems(usedUnits(ui::Session::current().dm.SQLC_DB));
    }
    // The list is filled before the base class opens the row's data.
    SimpleMasterEditor::openData();
}

// The picker adds an 80-pixel unit price column and passes an empty third argument.
TF_buzai_list::TF_buzai_list(QWidget *parent)
    : SimpleMasterPicker(SimpleMaster::Buzai, {.more = {{.field = u"TANKA"_s, .title = u"単価"_s, .width = 80}}}, {}, parent)
{
}

std::unique_ptr<SimpleMasterEditor> TF_buzai_list::createEditor()
{
    return std::make_unique<TF_buzai_sub>(this);
}

TF_buzai::TF_buzai(QWidget *parent)
    : SimpleMasterBrowse(SimpleMaster::Buzai,
                         {.more = {{.field = u"KAZEI_KUBUN"_s, .title = u"税区分"_s, .width = 70},
                                   {.field = u"TANI"_s, .title = u"単位"_s, .width = 60},
                                   {.field = u"TANKA"_s, .title = u"単価"_s, .width = 90},
                                   {.field = u"G_TANKA"_s, .title = u"原価単価"_s, .width = 90},
                                   {.field = u"BIKOU"_s, .title = u"備考"_s, .width = 260}}},
                         parent)
{
}

std::unique_ptr<SimpleMasterEditor> TF_buzai::createEditor()
{
    return std::make_unique<TF_buzai_sub>(this);
}

} // namespace tamarack::masters
