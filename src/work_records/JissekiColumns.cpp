/*
 * Builds the field definitions of the three work-record datasets (the record, its allowance lines
 * and its material lines) in the order of the J, JT and JB enums, so each enum value is the
 * position of its field. Small helpers give each kind of column its shape: keys as read-only text,
 * hours and amounts as decimals with their display formats, moments and dates as timestamps, and
 * words as text sized at two bytes a character. The record's stored columns are followed by
 * in-memory ones: an append flag, looked-up codes and names, and sums and a count over the record
 * grid. Each builder asserts its field count against the matching ColumnCount before returning.
 */
#include "JissekiColumns.h"

#include "core/DateText.h"

namespace tamarack::work_records {

using data::AggregateOp;
using data::FieldDef;

namespace {

constexpr int KeyLength = 20; // VARCHAR(10): ten characters, two bytes held for each
// HourFormat always shows two decimals, for example 7.5 as 7.50. AmountFormat drops trailing
// zeros, so 1200 shows as 1,200 and 12.5 as 12.5.
const QString HourFormat = QStringLiteral("#,##0.00");
const QString AmountFormat = QStringLiteral("#,##0.##");

// Keys are read-only text of KeyLength bytes. The keys that the user picks (SYAIN_ID,
// G_S_KUBUN_ID, G_K_KUBUN_ID, TEATE_ID, BUZAI_ID) are built with FieldDef::text directly, so that
// they stay editable.
FieldDef key(const QString &name)
{
    return FieldDef::text(name, KeyLength).setReadOnly();
}

// Hours are editable by default; only the totals and the pay-side break total pass readOnly as
// true.
FieldDef hours(const QString &name, const QString &title, bool readOnly = false)
{
    return FieldDef::decimal(name).setTitle(title).setFormat(HourFormat).setReadOnly(readOnly);
}

// Amounts default to read-only because they are computed. Unit prices, cost prices and allowance
// amounts pass false so that they can be typed.
FieldDef amount(const QString &name, const QString &title, bool readOnly = true)
{
    return FieldDef::decimal(name).setTitle(title).setFormat(AmountFormat).setReadOnly(readOnly);
}

// Unlike date, moment sets no display format here.
FieldDef moment(const QString &name, const QString &title)
{
    return FieldDef::timestamp(name).setTitle(title);
}

FieldDef date(const QString &name)
{
    // Every date column gets the same title and DateFormat, whichever dataset it belongs to.
    return FieldDef::timestamp(name).setTitle(QStringLiteral("日付")).setFormat(DateFormat.toString());
}

// Lengths are the columns' declared characters; the engine holds two bytes for each, as the
// layouts read from the database say (a remark of 100 full-width characters fits).
constexpr int BytesPerCharacter = 2;

// The stored length is characters × BytesPerCharacter. For example, BIKOU at 100 becomes 200 bytes
// and MINARAI_FLG at 4 becomes 8.
FieldDef word(const QString &name, int length, const QString &title, bool readOnly = false)
{
    return FieldDef::text(name, length * BytesPerCharacter).setTitle(title).setReadOnly(readOnly);
}

// Looked-up columns are always read-only and are sized like word. For example, SYAIN_NAME at 40
// characters becomes 80 bytes.
FieldDef lookedUp(const QString &name, int length, const QString &title)
{
    return FieldDef::text(name, length * BytesPerCharacter).lookedUp().setTitle(title).setReadOnly();
}

} // namespace

// Any column added here needs its member at the same position in J. Otherwise handlers address the
// wrong field, and the assert below catches only a change in count, not two swapped entries.
QVector<FieldDef> jissekiFieldDefs()
{
    // The aggregate fields at the end sum the totals, and REC_COUNT counts SYAIN_ID over the
    // grid's rows; APPEND_FLG is two bytes held in memory only.
    QVector<FieldDef> f{
        key(QStringLiteral("JISSEKI_ID")),
        date(QStringLiteral("JISSEKI_DATE")),
        FieldDef::text(QStringLiteral("SYAIN_ID"), KeyLength).setTitle(QStringLiteral("隊員")),
        key(QStringLiteral("CUST_ID")),
        key(QStringLiteral("GENBA_ID")),
        key(QStringLiteral("G_KUBUN_ID")),
        word(QStringLiteral("MINARAI_FLG"), 4, QStringLiteral("見習")),
        moment(QStringLiteral("JOBAN"), QStringLiteral("上番")),
        moment(QStringLiteral("GEBAN"), QStringLiteral("下番")),
        word(QStringLiteral("TYUSHI_FLG"), 4, QStringLiteral("中止")),
        moment(QStringLiteral("S_JOBAN"), QStringLiteral("上番")),
        moment(QStringLiteral("S_GEBAN"), QStringLiteral("下番")),
        FieldDef::text(QStringLiteral("G_S_KUBUN_ID"), KeyLength).setTitle(QStringLiteral("請求区分")),
        amount(QStringLiteral("S_TANKA"), QStringLiteral("単価")),
        amount(QStringLiteral("S_TANKA_GAI"), QStringLiteral("時間外単価")),
        word(QStringLiteral("S_TANI"), 10, QStringLiteral("単位"), true),
        hours(QStringLiteral("S_KYUKEI_JIKAN"), QStringLiteral("休憩時間")),
        hours(QStringLiteral("S_KIHON_JIKAN"), QStringLiteral("時間内")),
        hours(QStringLiteral("S_ZANGYO_JIKAN"), QStringLiteral("時間外")),
        hours(QStringLiteral("S_GOKEI_JIKAN"), QStringLiteral("請求時間"), true),
        amount(QStringLiteral("S_KIHON_KIN"), QStringLiteral("時間内金額")),
        amount(QStringLiteral("S_ZANGYO_KIN"), QStringLiteral("時間外金額")),
        amount(QStringLiteral("S_BUZAI_KIN"), QStringLiteral("資機材")),
        amount(QStringLiteral("S_GOKEI_KIN"), QStringLiteral("請求")),
        moment(QStringLiteral("K_JOBAN"), QStringLiteral("上番")),
        moment(QStringLiteral("K_GEBAN"), QStringLiteral("下番")),
        FieldDef::text(QStringLiteral("G_K_KUBUN_ID"), KeyLength).setTitle(QStringLiteral("給与区分")),
        amount(QStringLiteral("K_TANKA_HI"), QStringLiteral("日給")),
        amount(QStringLiteral("K_TANKA_JIKAN"), QStringLiteral("時給")),
        word(QStringLiteral("K_TANI"), 10, QStringLiteral("基本給"), true),
        word(QStringLiteral("K_KYUJITSU_KUBUN"), 10, QStringLiteral("休日")),
        hours(QStringLiteral("K_KYUKEI_JIKAN"), QStringLiteral("休憩時間"), true),
        hours(QStringLiteral("K_KIHON_JIKAN"), QStringLiteral("時間内")),
        hours(QStringLiteral("K_ZANGYO_JIKAN"), QStringLiteral("残業")),
        hours(QStringLiteral("K_SHINYA_JIKAN"), QStringLiteral("深夜")),
        hours(QStringLiteral("K_KYUJITSU_JIKAN"), QStringLiteral("休日")),
        hours(QStringLiteral("K_KYUKEI_JIKAN_D"), QStringLiteral("日中休憩")),
        hours(QStringLiteral("K_KYUKEI_JIKAN_N"), QStringLiteral("深夜休憩")),
        hours(QStringLiteral("K_GOKEI_JIKAN"), QStringLiteral("給与時間"), true),
        amount(QStringLiteral("K_KIHON_KIN"), QStringLiteral("時間内金額")),
        amount(QStringLiteral("K_ZANGYO_KIN"), QStringLiteral("残業金額")),
        amount(QStringLiteral("K_SHINYA_KIN"), QStringLiteral("深夜金額")),
        amount(QStringLiteral("K_KYUJITSU_KIN"), QStringLiteral("休日金額")),
        amount(QStringLiteral("K_TEATE_IN_KIN"), QStringLiteral("手当")),
        amount(QStringLiteral("K_TEATE_OUT_KIN"), QStringLiteral("他手当")),
        amount(QStringLiteral("K_TEATE_KIN"), QStringLiteral("他手当")),
        amount(QStringLiteral("K_GOKEI_KIN"), QStringLiteral("給与")),
        word(QStringLiteral("BIKOU"), 100, QStringLiteral("備考")),
        FieldDef::integer(QStringLiteral("SORT_ID")).setReadOnly(),
        word(QStringLiteral("SYOKEI_FLG"), 4, QStringLiteral("小計"), true),

        FieldDef::text(QStringLiteral("APPEND_FLG"), 2).inMemory().setReadOnly(),
        lookedUp(QStringLiteral("SYAIN_CD"), 10, QStringLiteral("隊員")),
        lookedUp(QStringLiteral("SYAIN_NAME"), 40, QStringLiteral("氏名")),
        lookedUp(QStringLiteral("G_S_KUBUN_CD"), 10, QStringLiteral("請求区分")),
        lookedUp(QStringLiteral("G_S_KUBUN_NAME"), 20, QStringLiteral("請求区分名")),
        lookedUp(QStringLiteral("G_K_KUBUN_CD"), 10, QStringLiteral("給与区分")),
        lookedUp(QStringLiteral("G_K_KUBUN_NAME"), 20, QStringLiteral("給与区分名")),
        FieldDef::aggregate(QStringLiteral("SUM_S_GOKEI_JIKAN"), AggregateOp::Sum, QStringLiteral("S_GOKEI_JIKAN")),
        FieldDef::aggregate(QStringLiteral("SUM_S_GOKEI_KIN"), AggregateOp::Sum, QStringLiteral("S_GOKEI_KIN")),
        FieldDef::aggregate(QStringLiteral("SUM_K_GOKEI_JIKAN"), AggregateOp::Sum, QStringLiteral("K_GOKEI_JIKAN")),
        FieldDef::aggregate(QStringLiteral("SUM_K_GOKEI_KIN"), AggregateOp::Sum, QStringLiteral("K_GOKEI_KIN")),
        FieldDef::aggregate(QStringLiteral("SUM_S_BUZAI_KIN"), AggregateOp::Sum, QStringLiteral("S_BUZAI_KIN")),
        FieldDef::aggregate(QStringLiteral("SUM_K_TEATE_KIN"), AggregateOp::Sum, QStringLiteral("K_TEATE_KIN")),
        FieldDef::aggregate(QStringLiteral("REC_COUNT"), AggregateOp::Count, QStringLiteral("SYAIN_ID")),
    };
    // Q_ASSERT checks only in debug builds. J::ColumnCount counts stored and in-memory members
    // alike.
    Q_ASSERT(f.size() == J::ColumnCount);
    return f;
}

// The allowance line copies the record's id, date, guard, customer, site and category keys.
// TEATE_ID is chosen by the user, and KINGAKU is typed rather than computed.
QVector<FieldDef> teateFieldDefs()
{
    QVector<FieldDef> f{
        key(QStringLiteral("J_TEATE_ID")),
        key(QStringLiteral("JISSEKI_ID")),
        date(QStringLiteral("JISSEKI_DATE")),
        key(QStringLiteral("SYAIN_ID")),
        key(QStringLiteral("CUST_ID")),
        key(QStringLiteral("GENBA_ID")),
        key(QStringLiteral("G_KUBUN_ID")),
        FieldDef::text(QStringLiteral("TEATE_ID"), KeyLength).setTitle(QStringLiteral("コードNo")),
        amount(QStringLiteral("KINGAKU"), QStringLiteral("金額"), false),
        lookedUp(QStringLiteral("TEATE_CD"), 10, QStringLiteral("コードNo")),
        lookedUp(QStringLiteral("TEATE_NAME"), 50, QStringLiteral("手当名")),
        lookedUp(QStringLiteral("CHINGIN_KUBUN"), 10, QStringLiteral("割増")),
    };
    Q_ASSERT(f.size() == JT::ColumnCount);
    return f;
}

// The material line has KINGAKU and G_KINGAKU read-only because buzaiAmount computes them from SU
// and TANKA or G_TANKA. SU uses the amount format but stays editable.
QVector<FieldDef> buzaiFieldDefs()
{
    QVector<FieldDef> f{
        key(QStringLiteral("J_BUZAI_ID")),
        key(QStringLiteral("JISSEKI_ID")),
        date(QStringLiteral("JISSEKI_DATE")),
        key(QStringLiteral("CUST_ID")),
        key(QStringLiteral("GENBA_ID")),
        key(QStringLiteral("G_KUBUN_ID")),
        FieldDef::text(QStringLiteral("BUZAI_ID"), KeyLength).setTitle(QStringLiteral("コードNo")),
        FieldDef::decimal(QStringLiteral("SU")).setTitle(QStringLiteral("数量")).setFormat(AmountFormat),
        amount(QStringLiteral("TANKA"), QStringLiteral("単価"), false),
        word(QStringLiteral("TANI"), 10, QStringLiteral("単位")),
        amount(QStringLiteral("KINGAKU"), QStringLiteral("金額")),
        amount(QStringLiteral("G_TANKA"), QStringLiteral("原価単価"), false),
        amount(QStringLiteral("G_KINGAKU"), QStringLiteral("原価")),
        lookedUp(QStringLiteral("BUZAI_CD"), 10, QStringLiteral("コードNo")),
        lookedUp(QStringLiteral("BUZAI_NAME"), 50, QStringLiteral("資機材名")),
    };
    // This count must equal JB::ColumnCount, which includes the two looked-up columns.
    Q_ASSERT(f.size() == JB::ColumnCount);
    return f;
}

} // namespace tamarack::work_records
