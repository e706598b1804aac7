/*
 * Defines the allowance master's three windows on the shared simple-master bases: an editor with
 * the allowance's fields, a picker and a browse list. The picker and the browse list open that
 * same editor through createEditor. The picker asks its base to check rights and an already open
 * editor before editing. The browse list colours its exception values red.
 */
#include "masters/ui/Fteate.h"

#include "ui/DataGrid.h"

namespace tamarack::masters {

using namespace Qt::StringLiterals;
using ui::EditKind;

namespace {

// Code and name come first and the remark last, with three fixed-choice lists between them: tax
// class, 日別 or 月別 booking, and premium-wage class.
QVector<ui::EditorField> teateFields()
{
    return SimpleMasterEditor::codeAndName(SimpleMaster::Teate)
           << ui::EditorField{.field = u"KAZEI_KUBUN"_s, .label = u"課税区分"_s, .kind = EditKind::FixedList,
                              .objectName = u"CB_KAZEI_KUBUN"_s, .items = {u"課税"_s, u"非課税"_s}, .width = 120}
           << ui::EditorField{.field = u"KIKAN_KUBUN"_s, .label = u"計上区分"_s, .kind = EditKind::FixedList,
                              .objectName = u"CB_KIKAN_KUBUN"_s, .items = {u"日別"_s, u"月別"_s}, .width = 120}
           << ui::EditorField{.field = u"CHINGIN_KUBUN"_s, .label = u"割増賃金区分"_s, .kind = EditKind::FixedList,
                              .objectName = u"CB_CHINGIN_KUBUN"_s, .items = {u"対象"_s, u"対象外"_s}, .width = 120}
           << SimpleMasterEditor::remark();
}

} // namespace

TF_teate_sub::TF_teate_sub(QWidget *parent)
    : SimpleMasterEditor(SimpleMaster::Teate, teateFields(), parent)
{
}

// Besides code and name, the picker shows only the 区分 column, KIKAN_KUBUN.
TF_teate_list::TF_teate_list(QWidget *parent)
    : SimpleMasterPicker(SimpleMaster::Teate,
                         {.nameWidth = 200, .more = {{.field = u"KIKAN_KUBUN"_s, .title = u"区分"_s, .width = 60}},
                          .nameFilter = u"手当名"_s},
                         {.editChecksRights = true, .editChecksOpenEditor = true}, parent)
{
}

std::unique_ptr<SimpleMasterEditor> TF_teate_list::createEditor()
{
    // The editor is parented to the picker, and the same applies in TF_teate::createEditor.
    return std::make_unique<TF_teate_sub>(this);
}

TF_teate::TF_teate(QWidget *parent)
    : SimpleMasterBrowse(SimpleMaster::Teate,
                         {.nameWidth = 200,
                          .more = {{.field = u"KAZEI_KUBUN"_s, .title = u"課税区分"_s, .width = 80},
                                   {.field = u"KIKAN_KUBUN"_s, .title = u"計上区分"_s, .width = 80},
                                   {.field = u"CHINGIN_KUBUN"_s, .title = u"賃金区分"_s, .width = 80},
                                   {.field = u"BIKOU"_s, .title = u"備考"_s, .width = 260}}},
                         parent)
{
    // The exceptions stand out: untaxed and outside the premium base.
    grid()->setTextColor([](const QString &, const QString &text) {
        // Matches on cell text alone, whatever the column, so any cell that reads exactly 非課税 or
        // 対象外 turns red.
        return text == u"非課税" || text == u"対象外" ? QColor(Qt::red) : QColor();
    });
}

std::unique_ptr<SimpleMasterEditor> TF_teate::createEditor()
{
    return std::make_unique<TF_teate_sub>(this);
}

} // namespace tamarack::masters
