/*
 * Builds the column lists of the three entry grids and classifies fields by how the grid edits
 * them. Every list starts with the same five shared columns, then the tab's own columns, then the
 * remark as the last visible column. The hidden JOBAN and GEBAN columns follow. The predicates
 * match field names and let the grid choose the editor mask, upper-casing, marker handling and the
 * list button.
 */
#include "work_records/ui/EntryColumns.h"

#include "work_records/Words.h"

namespace tamarack::work_records::entry {

namespace {

using ui::GridColumn;
using ui::ImeMode;

// Each column starts visible with the IME closed; only the remark passes ImeMode::Open.
GridColumn col(const char *field, const QString &title, int width, ImeMode ime = ImeMode::Closed)
{
    return GridColumn{.field = QString::fromLatin1(field), .title = title, .width = width, .visible = true, .ime = ime};
}

// The leading columns of every tab, in this order.
QVector<GridColumn> shared()
{
    return {col("JISSEKI_DATE", QStringLiteral("日付"), 56), col("SYAIN_ID", QStringLiteral("隊員"), 90),
            col("MINARAI_FLG", QStringLiteral("見;習"), 30), col("K_KYUJITSU_KUBUN", QStringLiteral("休;日"), 30),
            col("TYUSHI_FLG", QStringLiteral("中;止"), 30)};
}

// Kept in every list but never shown.
QVector<GridColumn> hidden()
{
    GridColumn joban = col("JOBAN", QStringLiteral("上番"), 50);
    GridColumn geban = col("GEBAN", QStringLiteral("下番"), 50);
    joban.visible = geban.visible = false;
    return {joban, geban};
}

// One remark column for all three tabs, always placed after the tab's own columns.
const GridColumn bikou = col("BIKOU", QStringLiteral("備考"), 160, ImeMode::Open);

} // namespace

QVector<GridColumn> gridColumns(Tab tab)
{
    QVector<GridColumn> c = shared();
    switch (tab) {
    case Tab::Both:
        c << col("S_JOBAN", QStringLiteral("上番"), 50) << col("S_GEBAN", QStringLiteral("下番"), 50)
          << col("G_S_KUBUN_ID", QStringLiteral("請求区分"), 80) << col("S_KYUKEI_JIKAN", QStringLiteral("休憩;時間"), 44)
          << col("S_BUZAI_KIN", QStringLiteral("資機材"), 60) << col("S_GOKEI_KIN", QStringLiteral("請求"), 70)
          << col("K_JOBAN", QStringLiteral("上番"), 50) << col("K_GEBAN", QStringLiteral("下番"), 50)
          << col("G_K_KUBUN_ID", QStringLiteral("給与区分"), 80) << col("K_KYUKEI_JIKAN_D", QStringLiteral("日中;休憩"), 44)
          << col("K_KYUKEI_JIKAN_N", QStringLiteral("深夜;休憩"), 44) << col("K_KYUKEI_JIKAN", QStringLiteral("休憩;時間"), 44)
          << col("K_TEATE_KIN", QStringLiteral("他手当"), 60) << col("K_GOKEI_KIN", QStringLiteral("給与"), 70) << bikou;
        break;
    case Tab::Billing:
        c << col("S_JOBAN", QStringLiteral("上番"), 50) << col("S_GEBAN", QStringLiteral("下番"), 50)
          << col("G_S_KUBUN_ID", QStringLiteral("請求区分"), 80) << col("S_TANKA", QStringLiteral("単価"), 64)
          << col("S_TANI", QStringLiteral("単位"), 56) << col("S_KYUKEI_JIKAN", QStringLiteral("休憩;時間"), 44)
          << col("S_KIHON_JIKAN", QStringLiteral("時間内"), 64) << col("S_ZANGYO_JIKAN", QStringLiteral("時間外"), 64)
          << col("S_BUZAI_KIN", QStringLiteral("資機材"), 60) << col("S_GOKEI_KIN", QStringLiteral("合計"), 70) << bikou;
        break;
    case Tab::Pay:
        c << col("K_JOBAN", QStringLiteral("上番"), 50) << col("K_GEBAN", QStringLiteral("下番"), 50)
          << col("G_K_KUBUN_ID", QStringLiteral("給与区分"), 80) << col("K_TANI", QStringLiteral("基本給"), 72)
          << col("K_KYUKEI_JIKAN_D", QStringLiteral("日中;休憩"), 44) << col("K_KYUKEI_JIKAN_N", QStringLiteral("深夜;休憩"), 44)
          << col("K_KYUKEI_JIKAN", QStringLiteral("休憩;時間"), 44) << col("K_TEATE_IN_KIN", QStringLiteral("手当"), 56)
          << col("K_KIHON_JIKAN", QStringLiteral("時間内"), 64) << col("K_ZANGYO_JIKAN", QStringLiteral("残業"), 60)
          << col("K_SHINYA_JIKAN", QStringLiteral("深夜"), 60) << col("K_KYUJITSU_JIKAN", QStringLiteral("休日"), 60)
          << col("K_TEATE_OUT_KIN", QStringLiteral("他手当"), 56) << col("K_GOKEI_KIN", QStringLiteral("合計"), 70) << bikou;
        break;
    }
    // The hidden columns go after the remark, so they never sit between visible columns.
    return c + hidden();
}

bool isTimeColumn(const QString &field)
{
    // Matched by suffix, so S_JOBAN, K_GEBAN and the hidden JOBAN and GEBAN all count as time
    // columns.
    return field.endsWith(u"JOBAN") || field.endsWith(u"GEBAN");
}

bool isCodeColumn(const QString &field)
{
    return field == u"SYAIN_ID" || field == u"G_S_KUBUN_ID" || field == u"G_K_KUBUN_ID";
}

bool isMarkerColumn(const QString &field)
{
    // A field is a marker exactly when markerWord has a word for it, so a new marker needs only a
    // new case there.
    return !markerWord(field).isEmpty();
}

bool hasPicker(const QString &field)
{
    // The date, the three code columns and the remark; the grid places its list button only on
    // these.
    return field == u"JISSEKI_DATE" || isCodeColumn(field) || field == u"BIKOU";
}

QString markerWord(const QString &field)
{
    // Any other field gets an empty string, which isMarkerColumn reads as not a marker.
    if (field == u"MINARAI_FLG")
        return QStringLiteral("見習");
    if (field == u"TYUSHI_FLG")
        return words::Cancelled.toString();
    if (field == u"K_KYUJITSU_KUBUN")
        return words::Holiday.toString();
    return {};
}

} // namespace tamarack::work_records::entry
