#include "masters/ui/Fteate.h"

#include "ui/DataGrid.h"

namespace tamarack::masters {

using ui::EditKind;
using ui::ImeMode;

namespace {

QVector<ui::EditorField> teateFields()
{
    QVector<ui::EditorField> fields = SimpleMasterEditor::codeAndName(SimpleMaster::Teate, QStringLiteral("手当"));
    fields << ui::EditorField{QStringLiteral("KAZEI_KUBUN"), QStringLiteral("課税区分"), EditKind::FixedList, ImeMode::Indifferent, {},
                              QStringLiteral("CB_KAZEI_KUBUN"), {QStringLiteral("課税"), QStringLiteral("非課税")}, {}, 120}
           << ui::EditorField{QStringLiteral("KIKAN_KUBUN"), QStringLiteral("計上区分"), EditKind::FixedList, ImeMode::Indifferent, {},
                              QStringLiteral("CB_KIKAN_KUBUN"), {QStringLiteral("日別"), QStringLiteral("月別")}, {}, 120}
           << ui::EditorField{QStringLiteral("CHINGIN_KUBUN"), QStringLiteral("割増賃金区分"), EditKind::FixedList, ImeMode::Indifferent, {},
                              QStringLiteral("CB_CHINGIN_KUBUN"), {QStringLiteral("対象"), QStringLiteral("対象外")}, {}, 120}
           << SimpleMasterEditor::remark();
    return fields;
}

} // namespace

TF_teate_sub::TF_teate_sub(QWidget *parent)
    : SimpleMasterEditor(SimpleMaster::Teate, QStringLiteral("F_teate_sub"), QStringLiteral("手当登録"), teateFields(), parent)
{
}

TF_teate_list::TF_teate_list(QWidget *parent)
    : SimpleMasterPicker(SimpleMaster::Teate,
                         {QStringLiteral("F_teate_list"), QStringLiteral("手当リスト"), QStringLiteral("手当"),
                          QStringLiteral("TEATE_ID"), QStringLiteral("TEATE_ID"),
                          {{QStringLiteral("TEATE_CD"), QStringLiteral("コードNo"), 70},
                           {QStringLiteral("TEATE_NAME"), QStringLiteral("手当名"), 200},
                           {QStringLiteral("KIKAN_KUBUN"), QStringLiteral("区分"), 60}},
                          QStringLiteral("TEATE_NAME"),
                          {QStringLiteral("コードNo"), QStringLiteral("手当名")}},
                         PickerRules{true, true}, parent)
{
}

std::unique_ptr<SimpleMasterEditor> TF_teate_list::createEditor()
{
    return std::make_unique<TF_teate_sub>(this);
}

TF_teate::TF_teate(QWidget *parent)
    : SimpleMasterBrowse(SimpleMaster::Teate,
                         {QStringLiteral("F_teate"), QStringLiteral("手当"), QStringLiteral("【手当】"),
                          QStringLiteral("手当(&A)"), QStringLiteral("手当"), QStringLiteral("TEATE_ID"),
                          {{QStringLiteral("TEATE_CD"), QStringLiteral("コードNo"), 70},
                           {QStringLiteral("TEATE_NAME"), QStringLiteral("手当名"), 200},
                           {QStringLiteral("KAZEI_KUBUN"), QStringLiteral("課税区分"), 80},
                           {QStringLiteral("KIKAN_KUBUN"), QStringLiteral("計上区分"), 80},
                           {QStringLiteral("CHINGIN_KUBUN"), QStringLiteral("賃金区分"), 80},
                           {QStringLiteral("BIKOU"), QStringLiteral("備考"), 260}},
                          QStringLiteral("BIKOU")},
                         parent)
{
    // The exceptions stand out: untaxed and outside the premium base.
    grid()->setTextColor([](const QString &, const QString &text) {
        return text == u"非課税" || text == u"対象外" ? QColor(Qt::red) : QColor();
    });
}

std::unique_ptr<SimpleMasterEditor> TF_teate::createEditor()
{
    return std::make_unique<TF_teate_sub>(this);
}

} // namespace tamarack::masters
