/*
 * Wires the 資格 master into the simple-master windows. The editor places two fixed-list fields,
 * examination kind and grade, between code-and-name and the remark, with their choices taken from
 * the placement rules. Before saving, the editor refuses a row that gives only one of the two. The
 * picker and the browse window both open that editor, and the browse window also lists kind, grade
 * and remark.
 */
#include "masters/ui/Fshikaku.h"

#include "masters/PlacementRules.h"

namespace tamarack::masters {

using namespace Qt::StringLiterals;

namespace {

// The examination a qualification is, for the placement check: none for other qualifications.
QVector<ui::EditorField> examination()
{
    // Each list starts with an empty item, so a qualification that is not an examination can leave
    // both fields blank.
    return {{.field = u"KENTEI_SYU"_s, .label = u"検定種別"_s, .kind = ui::EditKind::FixedList,
             .hint = u"警備業務検定の種別を選択します。検定でない資格は空欄にします。"_s,
             .items = QStringList{QString()} + placement::examWords(), .width = 140},
            {.field = u"KENTEI_KYU"_s, .label = u"級"_s, .kind = ui::EditKind::FixedList,
             .hint = u"警備業務検定の級を選択します。"_s, .items = QStringList{QString()} + placement::gradeWords(),
             .width = 70, .sameLine = true}};
}

} // namespace

TF_shikaku_sub::TF_shikaku_sub(QWidget *parent)
    : SimpleMasterEditor(SimpleMaster::Shikaku, codeAndName(SimpleMaster::Shikaku) << examination() << remark(), parent)
{
}

std::optional<Refusal> TF_shikaku_sub::rowRefusal()
{
    // Values made only of whitespace count as blank.
    const bool kind = !CDS().field(u"KENTEI_SYU").asText().trimmed().isEmpty();
    const bool grade = !CDS().field(u"KENTEI_KYU").asText().trimmed().isEmpty();
    // Both blank or both set passes. A kind without a grade sends the user to KENTEI_KYU, and a
    // grade without a kind sends the user to KENTEI_SYU.
    if (kind && !grade)
        return Refusal{u"検定の級を選択してください。"_s, u"KENTEI_KYU"_s};
    if (grade && !kind)
        return Refusal{u"検定種別を選択してください。"_s, u"KENTEI_SYU"_s};
    return std::nullopt;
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
    : SimpleMasterBrowse(SimpleMaster::Shikaku, {.nameWidth = 260,
                                                         .more = {{.field = u"KENTEI_SYU"_s, .title = u"検定種別"_s, .width = 100},
                                                                  {.field = u"KENTEI_KYU"_s, .title = u"級"_s, .width = 40},
                                                                  {.field = u"BIKOU"_s, .title = u"備考"_s, .width = 300}}},
                         parent)
{
}

std::unique_ptr<SimpleMasterEditor> TF_shikaku::createEditor()
{
    return std::make_unique<TF_shikaku_sub>(this);
}

} // namespace tamarack::masters
