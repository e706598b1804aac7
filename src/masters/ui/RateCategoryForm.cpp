/*
 * Describes the rate category masters on two sides, pay and billing: the editor form's sections,
 * the list's grid columns, and how the list shows its break flag. Both forms share the
 * code-and-name head and the remark. The billing form adds hours and unit prices. The pay form
 * adds day and night breaks, late-night times, day counting, pay bases per kind of employee, fixed
 * pay and premium rates. rateListColumns shows the same fields as the matching form, and
 * showRateList prepares a list dataset for display.
 */
#include "masters/ui/RateCategoryForm.h"

#include "data/dataset/DataSet.h"

namespace tamarack::masters {

using namespace Qt::StringLiterals;
using ui::EditKind;
using ui::EditorField;

namespace {

// The pay bases a pay category can use for each kind of employee.
const QStringList payBases{u"隊員の月給"_s, u"隊員の日給"_s, u"隊員の時給"_s, u"固定日給"_s, u"固定時給"_s};

// An hours field with the "h" suffix; only the total break is passed readOnly.
EditorField hours(const QString &field, const QString &label, const QString &hint = {}, bool readOnly = false)
{
    return {.field = field, .label = label, .kind = EditKind::Number, .hint = hint, .suffix = u"h"_s, .width = 80,
            .readOnly = readOnly};
}

EditorField number(const QString &field, const QString &label, const QString &suffix = {})
{
    return {.field = field, .label = label, .kind = EditKind::Number, .suffix = suffix, .width = 100};
}

// The widget is CB_<field>, e.g. TANI_GEKKYU gives CB_TANI_GEKKYU. The empty first choice lets no
// basis be chosen.
EditorField basis(const QString &field, const QString &label)
{
    return {.field = field, .label = label, .kind = EditKind::FixedList, .objectName = u"CB_"_s + field,
            .items = QStringList{QString()} + payBases, .width = 120};
}

} // namespace

ui::EditorForm rateCategoryForm(RateSide side, const RateCategoryKeys &keys)
{
    const bool pay = side == RateSide::Pay;
    const QString noun = pay ? u"給与区分"_s : u"請求区分"_s;
    // With numbered keys the code is a Code field, with a hint naming F4 auto-numbering; otherwise
    // it is plain text. Both sides use the widget names DBE_CD and DBE_NAME.
    EditorField code{.field = keys.codeField, .label = u"コードNo"_s, .kind = keys.numbered ? EditKind::Code : EditKind::Text,
                     .ime = ui::ImeMode::Closed, .objectName = u"DBE_CD"_s, .width = 80};
    // For example, on the pay side the hint reads "この給与区分のコード番号を入力します。…".
    if (keys.numbered)
        code.hint = u"この%1のコード番号を入力します。　[F4]キーで自動採番します。"_s.arg(noun);
    const ui::EditorSection head{.fields = {code, {.field = keys.nameField, .label = noun + u"名"_s,
                                                   .ime = ui::ImeMode::Open, .objectName = u"DBE_NAME"_s}}};
    const ui::EditorSection remark{.fields = {{.field = u"BIKOU"_s, .label = u"備考"_s, .ime = ui::ImeMode::Open,
                                               .objectName = u"DBE_BIKOU"_s}}};
    // The billing form: hours with break and a break-billing check that stores "●", unit price
    // with a unit list that also accepts free text, overtime price, and the remark.
    if (!pay)
        return {.sections = {
                    head,
                    {.title = u"【時間】"_s,
                     .fields = {hours(u"KIHON_JIKAN"_s, u"時間内"_s), hours(u"KYUKEI_JIKAN"_s, u"うち休憩"_s),
                                {.field = u"S_KYUKEI_CAL_FLG"_s, .label = u"休憩時間も請求する(&P)"_s, .kind = EditKind::Check,
                                 .objectName = u"CB_KYUKEI_CAL_FLG"_s, .checkedValue = u"●"_s}}},
                    {.title = u"【請求単価】"_s,
                     .fields = {number(u"TANKA"_s, u"基本単価"_s, u"円"_s),
                                {.field = u"TANI"_s, .label = u"単位"_s, .kind = EditKind::FreeList, .objectName = u"CB_TANI"_s,
                                 .items = {u"円/月"_s, u"円/日"_s, u"円/時間"_s, u"円/回"_s}, .width = 100},
                                number(u"ZANGYO_TANKA"_s, u"時間外単価"_s, u"円"_s)}},
                    remark,
                }};
    // The pay form's break check uses the same widget name as billing, but a different field:
    // K_KYUKEI_CAL_FLG.
    return {.sections = {
                head,
                {.title = u"【時間】"_s,
                 .fields = {hours(u"KIHON_JIKAN"_s, u"時間内"_s, u"時間内時間を入力します。"_s),
                            hours(u"KYUKEI_JIKAN_D"_s, u"日中休憩"_s), hours(u"KYUKEI_JIKAN_N"_s, u"深夜休憩"_s),
                            hours(u"KYUKEI_JIKAN"_s, u"休憩時間"_s, {}, true),
                            {.field = u"K_KYUKEI_CAL_FLG"_s, .label = u"休憩時間も給与を支給する(&P)"_s, .kind = EditKind::Check,
                             .objectName = u"CB_KYUKEI_CAL_FLG"_s, .checkedValue = u"●"_s},
                            {.field = u"SHINYA_S_TIME"_s, .label = u"深夜時間"_s, .kind = EditKind::Time,
                             .hint = u"深夜手当を計算する時間を入力します。（必須）"_s, .width = 70},
                            {.field = u"SHINYA_E_TIME"_s, .label = u"～"_s, .kind = EditKind::Time,
                             .hint = u"深夜手当を計算する時間を入力します。（必須）"_s, .width = 70, .sameLine = true}}},
                {.title = u"【日数計算】"_s,
                 .fields = {{.field = u"NISSU_KUBUN"_s, .label = u"区分"_s, .kind = EditKind::FreeList,
                             .objectName = u"CB_NISSU_KUBUN"_s,
                             .items = {u"日勤"_s, u"夜勤"_s, u"当勤"_s, u"巡回"_s, u"研修"_s, u"その他"_s}, .width = 100},
                            {.field = u"NISSU"_s, .label = u"日数"_s, .kind = EditKind::Number, .width = 60},
                            {.field = u"NISSU_TANI"_s, .label = u"単位"_s, .kind = EditKind::FreeList,
                             .objectName = u"CB_NISSU_TANI"_s, .items = {u"日"_s, u"勤"_s, u"回"_s}, .width = 60,
                             .sameLine = true}}},
                {.title = u"【基本給】"_s,
                 .fields = {basis(u"TANI_GEKKYU"_s, u"月給者"_s), basis(u"TANI_NIKKYU"_s, u"日給者"_s),
                            basis(u"TANI_JIKYU"_s, u"時給者"_s)},
                 .column = 1},
                {.title = u"【固定給】"_s,
                 .fields = {number(u"HI_TANKA1"_s, u"日給"_s, u"円"_s), number(u"JIKAN_TANKA1"_s, u"時給"_s, u"円"_s)},
                 .column = 1},
                {.title = u"【割増率】"_s,
                 .fields = {number(u"K_KIHON_RITSU"_s, u"時間内"_s), number(u"K_ZANGYO_RITSU"_s, u"残業"_s),
                            number(u"K_SHINYA_RITSU"_s, u"深夜"_s), number(u"K_KYUJITSU_RITSU"_s, u"休日"_s)},
                 .column = 1},
                {.fields = remark.fields, .column = 0},
            }};
}

void showRateList(data::DataSet &list, RateSide side)
{
    // Only pay lists go through attachLateNightTimes before the flag getter is set.
    if (side == RateSide::Pay)
        attachLateNightTimes(list);
    list.field(side == RateSide::Pay ? u"K_KYUKEI_CAL_FLG"_s : u"S_KYUKEI_CAL_FLG"_s)
        .setGetText([](const data::Field &f, bool forDisplay) {
            return forDisplay && !f.isNull() ? u"✓"_s : f.asText();
        });
}

QVector<ui::GridColumn> rateListColumns(RateSide side)
{
    // The billing columns follow the billing form's order.
    if (side == RateSide::Billing)
        return {{.field = u"KIHON_JIKAN"_s, .title = u"時間内"_s, .width = 60},
                {.field = u"KYUKEI_JIKAN"_s, .title = u"うち;休憩"_s, .width = 50},
                {.field = u"S_KYUKEI_CAL_FLG"_s, .title = u"休憩;請求"_s, .width = 40},
                {.field = u"TANKA"_s, .title = u"基本単価"_s, .width = 80},
                {.field = u"TANI"_s, .title = u"単位"_s, .width = 60},
                {.field = u"ZANGYO_TANKA"_s, .title = u"時間外;単価"_s, .width = 70},
                {.field = u"BIKOU"_s, .title = u"備考"_s, .width = 200}};
    // The pay columns come in this order: day counting, hours and breaks, the flag, the three
    // bases, fixed pay, premium rates, late-night times, then the remark.
    return {{.field = u"NISSU_KUBUN"_s, .title = u"区分"_s, .width = 50},
            {.field = u"NISSU"_s, .title = u"日数"_s, .width = 40},
            {.field = u"NISSU_TANI"_s, .title = u"単位"_s, .width = 40},
            {.field = u"KIHON_JIKAN"_s, .title = u"時間内"_s, .width = 50},
            {.field = u"KYUKEI_JIKAN_D"_s, .title = u"日中;休憩"_s, .width = 45},
            {.field = u"KYUKEI_JIKAN_N"_s, .title = u"深夜;休憩"_s, .width = 45},
            {.field = u"KYUKEI_JIKAN"_s, .title = u"休憩;時間"_s, .width = 45},
            {.field = u"K_KYUKEI_CAL_FLG"_s, .title = u"休憩;支給"_s, .width = 40},
            {.field = u"TANI_GEKKYU"_s, .title = u"月給者"_s, .width = 80},
            {.field = u"TANI_NIKKYU"_s, .title = u"日給者"_s, .width = 80},
            {.field = u"TANI_JIKYU"_s, .title = u"時給者"_s, .width = 80},
            {.field = u"HI_TANKA1"_s, .title = u"固定;日給"_s, .width = 70},
            {.field = u"JIKAN_TANKA1"_s, .title = u"固定;時給"_s, .width = 70},
            {.field = u"K_KIHON_RITSU"_s, .title = u"割増率;時間内"_s, .width = 55},
            {.field = u"K_ZANGYO_RITSU"_s, .title = u"割増率;残業"_s, .width = 55},
            {.field = u"K_SHINYA_RITSU"_s, .title = u"割増率;深夜"_s, .width = 55},
            {.field = u"K_KYUJITSU_RITSU"_s, .title = u"割増率;休日"_s, .width = 55},
            {.field = u"SHINYA_S_TIME"_s, .title = u"深夜;開始"_s, .width = 50},
            {.field = u"SHINYA_E_TIME"_s, .title = u"深夜;終了"_s, .width = 50},
            {.field = u"BIKOU"_s, .title = u"備考"_s, .width = 200}};
}

} // namespace tamarack::masters
