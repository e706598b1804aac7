/*
 * Turns one field of one work record into what a grid cell draws: two text lines, their colours
 * and the centred and wrapped flags. cellLines picks a layout by field name, reads one or more
 * fields of the row through Row, and falls back to the field's text on the top line for any field
 * it does not know. Subtotal rows keep only their date.
 */
#include "work_records/ui/EntryCells.h"

#include "data/dataset/DataSet.h"
#include "data/dataset/ValueConvert.h"
#include "work_records/Words.h"

namespace tamarack::work_records::entry {

namespace {

// Reads the value as a Decimal4 and formats it with the given pattern through data::formatNumber;
// with blankWhenZero a zero gives an empty string, so zero hours leave the cell blank.
QString number(const Value &v, const char *format, bool blankWhenZero)
{
    const Decimal4 d = v.toDecimal();
    if (blankWhenZero && d == Decimal4())
        return {};
    return data::formatNumber(d, QString::fromLatin1(format));
}

// Binds a dataset to a row; each accessor looks the field index up by name on every call. text
// returns the field's text(), word converts the field's value with toText.
struct Row {
    data::DataSet &ds;
    int row;
    Value value(QAnyStringView field) const { return ds.fieldAt(row, ds.fieldIndex(field)).value(); }
    QString text(QAnyStringView field) const { return ds.fieldAt(row, ds.fieldIndex(field)).text(); }
    QString word(QAnyStringView field) const { return value(field).toText(); }
};

// "月極金額" stands for an amount a monthly billing category leaves to the invoice.
bool monthlyBilling(const Row &r)
{
    // All three must hold: the unit is exactly 円/月, a billing category is set, and the billing
    // total is zero; a nonzero total is shown as a number even on a monthly unit.
    return r.word(u"S_TANI") == u"円/月" && !r.value(u"G_S_KUBUN_ID").isNull() && r.value(u"S_GOKEI_KIN").toDecimal() == Decimal4();
}

bool guardMonthly(const Row &r)
{
    return r.word(u"K_TANI") == words::GuardMonthly;
}

// Only the time of day is compared. Two nulls agree, a null against a value differs, and two
// values on different days with the same time agree.
bool clockDiffers(const Row &r, QAnyStringView pay, QAnyStringView billing)
{
    const Value k = r.value(pay);
    const Value s = r.value(billing);
    if (k.isNull() && s.isNull())
        return false;
    if (k.isNull() || s.isNull())
        return true;
    return k.toDateTime().time() != s.toDateTime().time();
}

} // namespace

CellLines cellLines(data::DataSet &records, int row, const QString &field)
{
    const Row r{records, row};
    CellLines c;
    // A subtotal row separates groups: it shows its date and nothing else.
    if (field != u"JISSEKI_DATE" && r.word(u"SYOKEI_FLG") == words::Subtotal)
        return c;
    if (field == u"JISSEKI_DATE") {
        const Value v = r.value(u"JISSEKI_DATE");
        if (v.isNull())
            return c;
        const QDate d = v.toDate();
        // QDate::dayOfWeek runs from 1 (Monday) to 7 (Sunday), hence the index minus one; Saturday
        // (6) is drawn blue and Sunday (7) red.
        static const char16_t *days[] = {u"月", u"火", u"水", u"木", u"金", u"土", u"日"};
        c.top = QStringLiteral("%1/%2").arg(d.month()).arg(d.day());
        c.bottom = QStringLiteral("（%1）").arg(QString::fromUtf16(days[d.dayOfWeek() - 1]));
        if (d.dayOfWeek() == 6)
            c.bottomColor = Qt::blue;
        else if (d.dayOfWeek() == 7)
            c.bottomColor = Qt::red;
        return c;
    }
    if (field == u"SYAIN_ID" || field == u"G_S_KUBUN_ID" || field == u"G_K_KUBUN_ID") {
        // chopped(3) drops the trailing _ID, so the name line comes from G_S_KUBUN_NAME for
        // G_S_KUBUN_ID and from SYAIN_NAME for SYAIN_ID.
        const QString base = field.chopped(3);
        c.top = r.text(field);
        c.bottom = r.text(base == u"SYAIN" ? QStringLiteral("SYAIN_NAME") : base + QStringLiteral("_NAME"));
        return c;
    }
    if (field == u"BIKOU") {
        c.top = r.text(field);
        c.wrapped = true;
        return c;
    }
    if (field == u"MINARAI_FLG" || field == u"TYUSHI_FLG" || field == u"K_KYUJITSU_KUBUN") {
        // The stored word is shown centred; TYUSHI_FLG and K_KYUJITSU_KUBUN are red, while
        // MINARAI_FLG keeps the normal colour.
        c.top = r.word(field);
        c.centred = true;
        if (field != u"MINARAI_FLG")
            c.topColor = Qt::red;
        return c;
    }
    if (field == u"K_JOBAN" || field == u"K_GEBAN") {
        c.top = r.text(field);
        // The pay clock turns red when its time differs from the matching billing clock: K_JOBAN
        // is checked against S_JOBAN and K_GEBAN against S_GEBAN.
        if (clockDiffers(r, field, field == u"K_JOBAN" ? u"S_JOBAN" : u"S_GEBAN"))
            c.topColor = Qt::red;
        return c;
    }
    if (field == u"K_KIHON_JIKAN") {
        c.top = number(r.value(field), ",0.00", true);
        // When guardMonthly holds, the bottom line shows words::Monthly whatever K_KIHON_KIN
        // holds; otherwise the amount is shown, zero included.
        c.bottom = guardMonthly(r) ? words::Monthly.toString() : number(r.value(u"K_KIHON_KIN"), ",0.##", false);
        return c;
    }
    // These three kinds of hours share one layout: hours on top, amount below, each blank when
    // zero.
    for (const auto &[hours, amount] : {std::pair{u"K_ZANGYO_JIKAN", u"K_ZANGYO_KIN"}, std::pair{u"K_SHINYA_JIKAN", u"K_SHINYA_KIN"},
                                         std::pair{u"K_KYUJITSU_JIKAN", u"K_KYUJITSU_KIN"}}) {
        if (field == hours) {
            c.top = number(r.value(hours), ",0.00", true);
            c.bottom = number(r.value(amount), ",0.##", true);
            return c;
        }
    }
    if (field == u"S_KIHON_JIKAN" || field == u"S_GOKEI_KIN") {
        const bool kihon = field == u"S_KIHON_JIKAN";
        // The S_GOKEI_KIN column shows S_GOKEI_JIKAN on top. For both columns the bottom line is
        // 月極金額 when monthlyBilling holds, and otherwise the amount in the ,0 pattern.
        c.top = number(r.value(kihon ? u"S_KIHON_JIKAN" : u"S_GOKEI_JIKAN"), ",0.00", true);
        c.bottom = monthlyBilling(r) ? QStringLiteral("月極金額") : number(r.value(kihon ? u"S_KIHON_KIN" : u"S_GOKEI_KIN"), ",0", false);
        return c;
    }
    if (field == u"S_ZANGYO_JIKAN") {
        c.top = number(r.value(field), ",0.00", true);
        c.bottom = number(r.value(u"S_ZANGYO_KIN"), ",0", true);
        return c;
    }
    if (field == u"K_GOKEI_KIN") {
        c.top = number(r.value(u"K_GOKEI_JIKAN"), ",0.00", true);
        const Decimal4 amount = r.value(field).toDecimal();
        // Unlike K_KIHON_JIKAN, the pay total shows words::Monthly only when the amount is also
        // zero; a nonzero total stays a number.
        c.bottom = guardMonthly(r) && amount == Decimal4() ? words::Monthly.toString() : number(r.value(field), ",0.##", false);
        return c;
    }
    if (field == u"K_TEATE_IN_KIN" || field == u"K_TEATE_KIN" || field == u"S_BUZAI_KIN" || field == u"K_TEATE_OUT_KIN") {
        // These amounts use the bottom line alone, blank for zero.
        c.bottom = number(r.value(field), ",0.##", true);
        return c;
    }
    c.top = r.text(field);
    return c;
}

} // namespace tamarack::work_records::entry
