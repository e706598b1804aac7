/*
 * Builds the field definitions of the five pay-statement datasets, each list in the same order as
 * its KY, KM, KT or KK positions, so that an enum value indexes its field. Small helpers fix each
 * kind of field: keys and text reserve two bytes per declared character, dates and clock times get
 * display formats, and looked-up names are read-only. The day and monthly allowance lists share
 * one shape, and the monthly one keeps JISSEKI_ID in memory only. The fields after the table's
 * columns are the looked-up names, the calculated TEATE_TANKA and the SUM_KINGAKU aggregate.
 */
#include "KyuyoColumns.h"

#include "core/DateText.h"

namespace tamarack::payroll {

using data::AggregateOp;
using data::FieldDef;

namespace {

// Ten characters at two bytes each gives 20, the same length text(name, 10) produces.
constexpr int KeyLength = 20; // VARCHAR(10): ten characters, two bytes held for each

FieldDef key(const char16_t *name) { return FieldDef::text(QString::fromUtf16(name), KeyLength); }
// Declared characters; the engine holds two bytes for each (as the layouts read from the database say).
FieldDef text(const char16_t *name, int length) { return FieldDef::text(QString::fromUtf16(name), length * 2); }
// Amounts, hours and rates are all decimals.
FieldDef number(const char16_t *name) { return FieldDef::decimal(QString::fromUtf16(name)); }
// Whole-number fields such as the year, month and day counts.
FieldDef count(const char16_t *name) { return FieldDef::integer(QString::fromUtf16(name)); }
// Dates use the shared DateFormat for display.
FieldDef date(const char16_t *name) { return FieldDef::timestamp(QString::fromUtf16(name)).setFormat(DateFormat.toString()); }
// JOBAN and GEBAN are timestamps shown only as hours and minutes.
FieldDef moment(const char16_t *name) { return FieldDef::timestamp(QString::fromUtf16(name)).setFormat(QStringLiteral("h:mm")); }
// Looked-up fields are filled from the related record and cannot be typed into;
// looked(u"TEATE_NAME", 40) reserves 80 bytes.
FieldDef looked(const char16_t *name, int length) { return text(name, length).lookedUp().setReadOnly(); }

// The table's own key comes first, so position KT::K_TEATE_ID addresses K_TEATE_HI_ID or
// K_TEATE_TSUKI_ID alike.
QVector<FieldDef> teateDefs(const char16_t *keyName, bool perDay)
{
    FieldDef jisseki = key(u"JISSEKI_ID");
    // Monthly allowance rows belong to no single line, so their JISSEKI_ID stays in memory only.
    if (!perDay)
        jisseki.inMemory();
    return {key(keyName), key(u"KYUYO_ID"), jisseki, key(u"TEATE_ID"), number(u"KINGAKU"),
            looked(u"TEATE_CD", 10), looked(u"TEATE_NAME", 40), looked(u"CHINGIN_KUBUN", 10),
            looked(u"KIKAN_KUBUN", 20), looked(u"KAZEI_KUBUN", 10)};
}

} // namespace

// The order must match KY::Column, and the three guard look-ups come after the table's columns.
QVector<FieldDef> kyuyoFieldDefs()
{
    return {
        key(u"KYUYO_ID"), text(u"KYUYO_NO", 20), date(u"KYUYO_DATE"), count(u"KYUYO_Y"), count(u"KYUYO_M"),
        date(u"S_DATE"), date(u"E_DATE"), key(u"SYAIN_ID"), number(u"TSUKI_TANKA"), number(u"HI_TANKA"),
        number(u"JIKAN_TANKA"), number(u"SHIKYU_KEI"), number(u"KOJO_KEI"), number(u"SASHIHIKI_KEI"),
        number(u"KARI_KEI"), count(u"SYUKKIN_DAY"), count(u"KYUSYUTSU_DAY"), count(u"KEKKIN_DAY"),
        number(u"KIHON_JIKAN"), number(u"HAYADE_JIKAN"), number(u"SHINYA_JIKAN"), number(u"ZANGYO_JIKAN"),
        number(u"KYUJITSU_JIKAN"), number(u"KIHON_KIN"), number(u"HAYADE_KIN"), number(u"SHINYA_KIN"),
        number(u"ZANGYO_KIN"), number(u"KYUJITSU_KIN"), text(u"BIKOU", 400), text(u"BIKOU2", 100),
        text(u"SUMI_FLG", 8), text(u"LOCK_FLG", 2), text(u"KIHON_HOU", 20), number(u"SYOTEI_JIKAN_HI"),
        number(u"SYOTEI_JIKAN_TSUKI"), number(u"KAZEI_KEI"), number(u"HIKAZEI_KEI"), number(u"HI_TEATE_TOTAL"),
        number(u"TSUKI_TEATE_TOTAL"), number(u"KIHON_KIN_TSUKI"), number(u"KIHON_KIN_HI"),
        number(u"KIHON_KIN_JIKAN"), date(u"SYUKEI_DATE"), number(u"JITSUDO_JIKAN"), number(u"YUKYU_DAY"),
        number(u"HI_TEATE_IN_KIN"), number(u"HI_TEATE_OUT_KIN"), number(u"TSUKI_TEATE_IN_KIN"),
        number(u"TSUKI_TEATE_OUT_KIN"),
        looked(u"SYAIN_CD", 10), looked(u"SYAIN_NAME", 40), looked(u"SHIKYU_KUBUN", 10),
    };
}

// The order must match KM::Column, and the site and customer look-ups and the calculated
// TEATE_TANKA come last.
QVector<FieldDef> meisaiFieldDefs()
{
    return {
        key(u"KYUYO_ID"), key(u"K_MEISAI_ID"), key(u"JISSEKI_ID"), date(u"MEISAI_DATE"), text(u"TYUSHI_FLG", 4),
        moment(u"JOBAN"), moment(u"GEBAN"), key(u"CUST_ID"), key(u"GENBA_ID"), text(u"KYUJITSU_KUBUN", 10),
        text(u"TANI", 10), text(u"WORK_KUBUN", 20), text(u"TANKA_KUBUN", 10), number(u"NIKKYU"), number(u"JIKYU"),
        number(u"KYUKEI_JIKAN_D"), number(u"KYUKEI_JIKAN_N"), number(u"KYUKEI_JIKAN"), number(u"KIHON_JIKAN"),
        number(u"ZANGYO_JIKAN"), number(u"SHINYA_JIKAN"), number(u"KYUJITSU_JIKAN"), number(u"KIHON_RITSU"),
        number(u"ZANGYO_RITSU"), number(u"SHINYA_RITSU"), number(u"KYUJITSU_RITSU"), number(u"JITSUDO_JIKAN"),
        number(u"KIHON_KIN"), number(u"ZANGYO_KIN"), number(u"SHINYA_KIN"), number(u"KYUJITSU_KIN"),
        number(u"KIN_TOTAL"), number(u"TEATE_TANKA_HI"), number(u"TEATE_TANKA_TSUKI"), text(u"NISSU_KUBUN", 10),
        number(u"NISSU"), text(u"NISSU_TANI", 10), number(u"HI_TEATE_IN_KIN"), number(u"HI_TEATE_OUT_KIN"),
        looked(u"GENBA_CD", 10), looked(u"GENBA_NAME", 60), looked(u"GENBA_WORK", 100), looked(u"CUST_CD", 10),
        looked(u"CUST_NAME", 60), number(u"TEATE_TANKA").calculated(),
    };
}

QVector<FieldDef> teateHiFieldDefs() { return teateDefs(u"K_TEATE_HI_ID", true); }
QVector<FieldDef> teateTsukiFieldDefs() { return teateDefs(u"K_TEATE_TSUKI_ID", false); }

// SUM_KINGAKU keeps a running sum of KINGAKU at position KK::SUM_KINGAKU.
QVector<FieldDef> kojoFieldDefs()
{
    return {key(u"K_KOJO_TSUKI_ID"), key(u"KYUYO_ID"), key(u"KOJO_ID"), number(u"KINGAKU"),
            looked(u"KOJO_CD", 10), looked(u"KOJO_NAME", 40),
            FieldDef::aggregate(QStringLiteral("SUM_KINGAKU"), AggregateOp::Sum, QStringLiteral("KINGAKU"))};
}

} // namespace tamarack::payroll
