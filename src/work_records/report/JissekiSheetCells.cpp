/*
 * Maps the columns of work-record datasets onto template tags. A spec list names each field, how
 * it is written and, when needed, its tag. resolve turns the lists into field indexes once, before
 * any row is written, so a missing field throws up front. The per-row writers then only index into
 * the row. writeRow writes every column at a row offset, writeEntryRow cuts subtotal rows down to
 * their date, and writeEntryTotals writes the per-side sums.
 */
#include "JissekiSheetCells.h"

#include "work_records/Words.h"

#include "data/dataset/DataSet.h"
#include "data/dataset/ValueConvert.h"
#include "reports/ReportError.h"

#include <QLocale>

namespace tamarack::work_records::sheet {

namespace {

// A field may appear in several specs under different tags. JISSEKI_DATE, for example, feeds both
// its own tag and "**YOBI".
struct Spec {
    const char *field;
    As as;
    const char *tag = nullptr; // "**" + field when not given
};

// The parts are appended in the order given, so every entry sheet's Columns starts with
// commonCells. writeEntryRow relies on that order.
Columns resolve(const data::DataSet &source, std::initializer_list<QVector<Spec>> parts)
{
    Columns out;
    for (const QVector<Spec> &part : parts) {
        for (const Spec &s : part) {
            const QString field = QString::fromLatin1(s.field);
            const int index = source.fieldIndex(field);
            if (index < 0)
                throw reports::ReportError(QStringLiteral("帳票の項目 %1 がデータにありません。").arg(field));
            // Without an explicit tag, "GENBA_CD" writes to "**GENBA_CD".
            out.append({s.tag ? QString::fromLatin1(s.tag) : QStringLiteral("**") + field, index, s.as});
        }
    }
    return out;
}

// The cells every entry sheet shares: the day, the guard and the markers.
const QVector<Spec> &commonCells()
{
    // The first two entries must stay the date value and its weekday, because writeEntryRow keeps
    // columns 0 and 1 for subtotal rows.
    static const QVector<Spec> cells{
        {"JISSEKI_DATE", As::Value}, {"JISSEKI_DATE", As::Weekday, "**YOBI"},
        {"SYAIN_CD", As::Text},      {"SYAIN_NAME", As::Text},
        {"MINARAI_FLG", As::Text},   {"TYUSHI_FLG", As::Text},
        {"K_KYUJITSU_KUBUN", As::Text},
    };
    return cells;
}

// A null date gives empty text. Otherwise the result is the Japanese short day name in
// parentheses, such as "(月)" for a Monday; Qt's dayOfWeek runs 1 to 7 from Monday, matching
// QLocale::dayName.
QString weekday(const Value &date)
{
    if (date.isNull())
        return {};
    const QDate d = date.toDate();
    return QStringLiteral("(%1)").arg(QLocale(QLocale::Japanese, QLocale::Japan).dayName(d.dayOfWeek(), QLocale::ShortFormat));
}

} // namespace

QString payText(const Value &amount)
{
    // The zero test is done on the decimal, so any stored zero, whatever its scale, prints as a
    // blank.
    if (amount.isNull() || amount.toDecimal().isZero())
        return {};
    return data::formatNumber(amount.toDecimal(), QStringLiteral(",0.##"));
}

// The billing total is written as a value, while the pay total goes through payText and is left
// blank when zero.
Columns siteListColumns(const data::DataSet &list)
{
    return resolve(list, {{
        {"GENBA_CD", As::Text}, {"GENBA_NAME", As::Text}, {"CUST_NAME", As::Text}, {"G_KUBUN_NAME", As::Text},
        {"TOKUTEI_FLG", As::Text}, {"SHIMEBI", As::Text}, {"START_DATE", As::Value}, {"END_DATE", As::Value},
        {"SU", As::Value}, {"S_GOKEI_KIN", As::Value}, {"K_GOKEI_KIN", As::PayText},
    }});
}

Columns entryColumns(Side side, const data::DataSet &records)
{
    static const QVector<Spec> both{
        {"S_JOBAN", As::Value}, {"S_GEBAN", As::Value}, {"G_S_KUBUN_CD", As::Text}, {"G_S_KUBUN_NAME", As::Text},
        {"S_KYUKEI_JIKAN", As::Value}, {"S_BUZAI_KIN", As::Value}, {"S_GOKEI_JIKAN", As::Value}, {"S_GOKEI_KIN", As::Value},
        {"K_JOBAN", As::Value}, {"K_GEBAN", As::Value}, {"G_K_KUBUN_CD", As::Text}, {"G_K_KUBUN_NAME", As::Text},
        {"K_KYUKEI_JIKAN", As::Value}, {"K_TEATE_OUT_KIN", As::Value}, {"K_GOKEI_JIKAN", As::Value},
        {"K_GOKEI_KIN", As::PayText}, {"BIKOU", As::Text},
    };
    static const QVector<Spec> billing{
        {"S_JOBAN", As::Value}, {"S_GEBAN", As::Value}, {"G_S_KUBUN_CD", As::Text}, {"G_S_KUBUN_NAME", As::Text},
        {"S_TANKA", As::Value}, {"S_TANI", As::Text}, {"S_KYUKEI_JIKAN", As::Value}, {"S_KIHON_JIKAN", As::Value},
        {"S_KIHON_KIN", As::Value}, {"S_ZANGYO_JIKAN", As::Value}, {"S_ZANGYO_KIN", As::Value},
        {"S_BUZAI_KIN", As::Value}, {"S_GOKEI_JIKAN", As::Value}, {"S_GOKEI_KIN", As::Value}, {"BIKOU", As::Text},
    };
    static const QVector<Spec> pay{
        {"K_JOBAN", As::Value}, {"K_GEBAN", As::Value}, {"G_K_KUBUN_CD", As::Text}, {"G_K_KUBUN_NAME", As::Text},
        {"K_TANI", As::Text}, {"K_KYUKEI_JIKAN", As::Value}, {"K_TEATE_IN_KIN", As::Value},
        {"K_KIHON_JIKAN", As::Value}, {"K_KIHON_KIN", As::PayText}, {"K_ZANGYO_JIKAN", As::Value},
        {"K_ZANGYO_KIN", As::PayText}, {"K_SHINYA_JIKAN", As::Value}, {"K_SHINYA_KIN", As::PayText},
        {"K_KYUJITSU_JIKAN", As::Value}, {"K_KYUJITSU_KIN", As::PayText}, {"K_TEATE_OUT_KIN", As::Value},
        {"K_GOKEI_JIKAN", As::Value}, {"K_GOKEI_KIN", As::PayText}, {"BIKOU", As::Text},
    };
    // Side::Pay falls out of the switch to the final return, as would any value not named.
    switch (side) {
    case Side::Both: return resolve(records, {commonCells(), both});
    case Side::Billing: return resolve(records, {commonCells(), billing});
    case Side::Pay: break;
    }
    return resolve(records, {commonCells(), pay});
}

void writeRow(reports::ReportDocument &doc, const Columns &columns, const data::RowRef &row, int rowOffset)
{
    for (const Column &c : columns) {
        // The raw value is read once for all cases; the Text case reads the field's text
        // separately.
        const Value v = row.field(c.field).value();
        switch (c.as) {
        case As::Text: doc.cell(c.tag, 0, rowOffset).setValue(row.field(c.field).asText()); break;
        case As::Value: doc.cell(c.tag, 0, rowOffset).setValue(v); break;
        case As::Weekday: doc.cell(c.tag, 0, rowOffset).setValue(weekday(v)); break;
        case As::PayText:
            // A zero or null amount writes nothing, so the template cell keeps whatever it already
            // holds.
            if (const QString text = payText(v); !text.isEmpty())
                doc.cell(c.tag, 0, rowOffset).setValue(text);
            break;
        }
    }
}

void writeEntryRow(reports::ReportDocument &doc, const Columns &columns, const data::RowRef &row, int rowOffset)
{
    // Only rows whose SYOKEI_FLG text is exactly the subtotal word are treated as subtotals; every
    // other row writes all its columns.
    if (row.value(u"SYOKEI_FLG").toText() != words::Subtotal) {
        writeRow(doc, columns, row, rowOffset);
        return;
    }
    // A subtotal row separates groups of rows: its day alone.
    const Columns day = {columns.at(0), columns.at(1)};
    // Columns 0 and 1 are JISSEKI_DATE and its weekday, because every entry sheet's Columns begins
    // with commonCells.
    writeRow(doc, day, row, rowOffset);
}

void writeEntryTotals(reports::ReportDocument &doc, Side side, const data::DataSet &records, int rowOffset)
{
    // Each sum is taken over every record in the dataset, not just the records on the current
    // page.
    const auto sum = [&](const char *field) { return records.aggregate(QString::fromLatin1(field), data::AggregateOp::Sum); };
    if (side != Side::Pay) {
        // The label goes into the category-name cell of the totals slot. Both writes both blocks,
        // Billing writes only this one, and Pay only the next.
        doc.cell(QStringLiteral("**G_S_KUBUN_NAME"), 0, rowOffset).setValue(QStringLiteral("【請求合計】")).setAlignment(reports::HAlign::Center);
        doc.cell(QStringLiteral("**S_GOKEI_JIKAN"), 0, rowOffset).setValue(sum("S_GOKEI_JIKAN"));
        doc.cell(QStringLiteral("**S_GOKEI_KIN"), 0, rowOffset).setValue(sum("S_GOKEI_KIN"));
    }
    if (side != Side::Billing) {
        doc.cell(QStringLiteral("**G_K_KUBUN_NAME"), 0, rowOffset).setValue(QStringLiteral("【給与合計】")).setAlignment(reports::HAlign::Center);
        doc.cell(QStringLiteral("**K_GOKEI_JIKAN"), 0, rowOffset).setValue(sum("K_GOKEI_JIKAN"));
        // The pay total is written only when the sum is not null. Unlike payText, a zero sum is
        // still written.
        if (const Value total = sum("K_GOKEI_KIN"); !total.isNull())
            doc.cell(QStringLiteral("**K_GOKEI_KIN"), 0, rowOffset).setValue(data::formatNumber(total.toDecimal(), QStringLiteral(",0.##")));
    }
}

} // namespace tamarack::work_records::sheet
