/*
 * Defines the fields of the four invoice datasets. Each list's order must match its SK, SM, SN or
 * SB enum exactly, because the datasets' fields are reached by those positions: stored table
 * columns first, then looked-up, in-memory and aggregate fields. A new column therefore goes into
 * both places at the same position, and small helpers give each kind of field its type, length and
 * flags.
 */
#include "SeikyuColumns.h"

#include "core/DateText.h"

namespace tamarack::billing {

using data::AggregateOp;
using data::FieldDef;

namespace {

// Keys are declared as 10 characters, so their fields come out 20 long.
constexpr int KeyLength = 10;

// Text lengths are the engine's bytes, two for each declared character (as the masters' own
// datasets have them from the database), so every text a master or work record holds fits
// the invoice's copy of it.
FieldDef text(const char16_t *name, int declared) { return FieldDef::text(QString::fromUtf16(name), 2 * declared); }
FieldDef key(const char16_t *name) { return text(name, KeyLength); }
// Amounts, rates and hours are decimals; counts are integers.
FieldDef number(const char16_t *name) { return FieldDef::decimal(QString::fromUtf16(name)); }
FieldDef count(const char16_t *name) { return FieldDef::integer(QString::fromUtf16(name)); }
// Dates are timestamps shown in DateFormat; moments are timestamps shown as hour and minute, used
// for JOBAN and GEBAN.
FieldDef date(const char16_t *name) { return FieldDef::timestamp(QString::fromUtf16(name)).setFormat(DateFormat.toString()); }
FieldDef moment(const char16_t *name) { return FieldDef::timestamp(QString::fromUtf16(name)).setFormat(QStringLiteral("h:mm")); }
// Looked-up fields and in-memory filled fields are both read-only: the former come from a lookup,
// and the latter are written by code, such as a heading's site names.
FieldDef looked(const char16_t *name, int length) { return text(name, length).lookedUp().setReadOnly(); }
FieldDef filled(const char16_t *name, int length) { return text(name, length).inMemory().setReadOnly(); }
// A sum aggregates the named source field over the dataset's rows.
FieldDef sum(const char16_t *name, const char16_t *source)
{
    return FieldDef::aggregate(QString::fromUtf16(name), AggregateOp::Sum, QString::fromUtf16(source));
}

} // namespace

// Lengths here are declared characters that text() doubles, so SEIKYU_NO, declared 20, holds 40;
// the looked-up customer fields close the list, as they close SK.
QVector<FieldDef> seikyuFieldDefs()
{
    return {
        key(u"SEIKYU_ID"), text(u"SEIKYU_NO", 20), count(u"SEIKYU_Y"), count(u"SEIKYU_M"), date(u"SEIKYU_DATE"),
        key(u"CUST_ID"), key(u"GENBA_ID"), text(u"KEISYO", 4), text(u"SEIKYUSAKI", 100), date(u"S_DATE"),
        date(u"E_DATE"), text(u"SEIKYUSYO_KUBUN", 10), text(u"SEIKYU_TANTO", 20), number(u"S_NINKU"),
        number(u"S_BUZAI"), number(u"S_SYOKEI"), number(u"S_SYOKEI_HIKAZEI"), number(u"S_BE_NEBIKI"),
        number(u"S_TAX"), number(u"S_AF_NEBIKI"), number(u"S_GOKEI"), text(u"TAX_KUBUN", 8), number(u"TAX_RITSU"),
        text(u"SUMI_FLG", 8), text(u"BIKOU1", 400), text(u"BIKOU2", 100), text(u"HASU_SYORI", 8),
        date(u"NYUKIN_YOTEI"), date(u"SYUKEI_DATE"), text(u"TAX_OUT", 12), text(u"SEIKYU_FORMAT", 20),
        text(u"SEIKYU_MEISAI_FORMAT", 20), text(u"SAIHAKKO_FLG", 3), text(u"S_PRINT_PAGE", 10),
        text(u"S_KAI_PAGE", 10), text(u"S_HINMEI1", 10), text(u"S_HINMEI2", 10), text(u"S_HINMEI3", 10),
        text(u"S_HINMEI4", 10), text(u"S_HINMEI5", 10), text(u"S_BIKOU1", 10), text(u"S_BIKOU2", 10),
        text(u"S_BIKOU3", 10), text(u"S_BIKOU4", 10), text(u"S_BIKOU5", 10), text(u"S_ADDRESS", 10),
        text(u"TAX_MANUAL_FLG", 3), text(u"S_TAX_RITSU", 10),
        looked(u"CUST_CD", 10), looked(u"CUST_NAME", 100), looked(u"YUBIN", 8), looked(u"ADDRESS1", 8),
        looked(u"ADDRESS2", 30), looked(u"ADDRESS3", 40), looked(u"ADDRESS4", 60), looked(u"ADDRESS5", 60),
    };
}

// SU, NINKU_KIN, BUZAI_KIN and KIN_TOTAL are read-only, while GETSUGAKU, G_BUZAI_KIN and
// BUZAI_KIN_HIKAZEI stay editable. The site fields are filled in memory, and the two sums run over
// all headings.
QVector<FieldDef> midashiFieldDefs()
{
    return {
        // The heading's count and amounts are rolled up from its lines: shown, never typed.
        key(u"SEIKYU_ID"), key(u"S_MIDASHI_ID"), key(u"S_LINK_ID"), key(u"CUST_ID"), key(u"GENBA_ID"),
        count(u"SU").setReadOnly(), number(u"NINKU_KIN").setReadOnly(), number(u"BUZAI_KIN").setReadOnly(),
        number(u"GETSUGAKU"), number(u"KIN_TOTAL").setReadOnly(),
        number(u"G_BUZAI_KIN"), text(u"BIKOU", 100), text(u"NINKU_BIKOU", 100), text(u"BUZAI_BIKOU", 100),
        number(u"BUZAI_KIN_HIKAZEI"),
        filled(u"GENBA_CD", 10), filled(u"GENBA_NAME", 100), filled(u"GENBA_WORK", 200),
        sum(u"SUM_KIN_TOTAL", u"KIN_TOTAL"), sum(u"SUM_BUZAI_KIN_HIKAZEI", u"BUZAI_KIN_HIKAZEI"),
    };
}

// KIN_TOTAL is calculated and read-only. SU is an integer count here, whereas the material line's
// SU is a decimal quantity.
QVector<FieldDef> ninkuFieldDefs()
{
    return {
        key(u"SEIKYU_ID"), key(u"S_NINKU_ID"), key(u"S_LINK_ID"), date(u"MEISAI_DATE"), text(u"TYUSHI_FLG", 4),
        text(u"GENBA", 100), key(u"CUST_ID"), key(u"GENBA_ID"), moment(u"JOBAN"), moment(u"GEBAN"),
        text(u"S_KUBUN_NAME", 20), number(u"TANKA"), text(u"TANI", 10), count(u"SU"), number(u"KYUKEI_JIKAN"),
        number(u"KIHON_JIKAN"), number(u"HAYADEJIKAN"), number(u"ZANGYO_JIKAN"), number(u"KIHON_KIN"),
        number(u"HAYADE_KIN"), number(u"ZANGYO_KIN"), text(u"BIKOU", 100),
        number(u"KIN_TOTAL").calculated().setReadOnly(),
        sum(u"SUM_SU", u"SU"), sum(u"SUM_KIHON_KIN", u"KIHON_KIN"), sum(u"SUM_ZANGYO_KIN", u"ZANGYO_KIN"),
        sum(u"SUM_ZANGYO_JIKAN", u"ZANGYO_JIKAN"),
    };
}

// KINGAKU and G_KINGAKU are read-only because they follow quantity times price and cost price;
// BUZAI_CD and BUZAI_NAME come from the material lookup.
QVector<FieldDef> buzaiFieldDefs()
{
    return {
        key(u"SEIKYU_ID"), key(u"S_BUZAI_ID"), key(u"S_LINK_ID"), date(u"MEISAI_DATE"), text(u"GENBA", 100),
        // 金額 and 原価 are quantity times price.
        key(u"CUST_ID"), key(u"GENBA_ID"), key(u"BUZAI_ID"), number(u"SU"), text(u"TANI", 10), number(u"TANKA"),
        number(u"KINGAKU").setReadOnly(), text(u"BIKOU", 100), number(u"G_TANKA"), number(u"G_KINGAKU").setReadOnly(),
        text(u"KAZEI_KUBUN", 10),
        looked(u"BUZAI_CD", 5), looked(u"BUZAI_NAME", 50),
    };
}

} // namespace tamarack::billing
