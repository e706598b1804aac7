/*
 * Holds the column lists and field rules shared by pay-rate and billing-rate category rows.
 * rateColumns names what a copy takes over, and copyRateColumns walks that list from one current
 * row to another. applyRateFormats stamps display formats onto field definitions by name.
 * attachPayRateRules hooks change handlers that keep the break total and the hourly wage in step
 * with their inputs. attachLateNightTimes gives the two late-night times their own text
 * conversions.
 */
#include "masters/RateCategory.h"

#include "core/DateText.h"
#include "data/dataset/DataSet.h"

namespace tamarack::masters {

using data::Field;
using data::SetTextResult;

const QStringList &rateColumns(RateSide side)
{
    static const QStringList pay{
        QStringLiteral("NISSU_KUBUN"),    QStringLiteral("NISSU"),           QStringLiteral("NISSU_TANI"),
        QStringLiteral("KIHON_JIKAN"),    QStringLiteral("KYUKEI_JIKAN_D"),  QStringLiteral("KYUKEI_JIKAN_N"),
        QStringLiteral("K_KYUKEI_CAL_FLG"), QStringLiteral("TANI_GEKKYU"),   QStringLiteral("TANI_NIKKYU"),
        QStringLiteral("TANI_JIKYU"),     QStringLiteral("HI_TANKA1"),       QStringLiteral("K_KIHON_RITSU"),
        QStringLiteral("K_ZANGYO_RITSU"), QStringLiteral("K_SHINYA_RITSU"),  QStringLiteral("K_KYUJITSU_RITSU"),
        QStringLiteral("SHINYA_S_TIME"),  QStringLiteral("SHINYA_E_TIME"),   QStringLiteral("BIKOU"),
        // derived: last, so that they keep the source's values
        QStringLiteral("KYUKEI_JIKAN"),   QStringLiteral("JIKAN_TANKA1")};
    static const QStringList billing{QStringLiteral("KIHON_JIKAN"), QStringLiteral("KYUKEI_JIKAN"),
                                     QStringLiteral("S_KYUKEI_CAL_FLG"), QStringLiteral("TANKA"),
                                     QStringLiteral("TANI"), QStringLiteral("ZANGYO_TANKA"), QStringLiteral("BIKOU")};
    // Both lists are function statics, built once and returned by reference; any side but Pay gets
    // the billing list.
    return side == RateSide::Pay ? pay : billing;
}

const QVector<std::pair<QString, QString>> &rateDisplayFormats()
{
    static const QVector<std::pair<QString, QString>> formats{
        {QStringLiteral("NISSU"), QStringLiteral(",0.00")},          {QStringLiteral("KIHON_JIKAN"), QStringLiteral(",0.00")},
        {QStringLiteral("KYUKEI_JIKAN_D"), QStringLiteral(",0.00##")}, {QStringLiteral("KYUKEI_JIKAN_N"), QStringLiteral(",0.00##")},
        {QStringLiteral("KYUKEI_JIKAN"), QStringLiteral(",0.00##")},   {QStringLiteral("HI_TANKA1"), QStringLiteral(",0.##")},
        {QStringLiteral("JIKAN_TANKA1"), QStringLiteral(",0.##")},     {QStringLiteral("TANKA"), QStringLiteral(",0.##")},
        {QStringLiteral("ZANGYO_TANKA"), QStringLiteral(",0.##")}};
    return formats;
}

void applyRateFormats(QVector<data::FieldDef> &defs)
{
    // Each definition is checked against every pair; a definition whose name is not in the table
    // keeps the format it had.
    for (data::FieldDef &d : defs)
        for (const auto &[field, format] : rateDisplayFormats())
            if (d.name == field)
                d.displayFormat = format;
}

void copyRateColumns(data::DataSet &from, data::DataSet &to, RateSide side)
{
    // Sets each column in list order, so the target's change handlers fire as the columns arrive.
    // With attachPayRateRules on the target, the derived columns are recomputed mid-copy before
    // their own copied values are written over them.
    for (const QString &column : rateColumns(side))
        to.field(column).setValue(from.field(column).value());
}

namespace {

Decimal4 orZero(const Field &f)
{
    // A null field counts as zero, so one missing break or missing hours still gives a result.
    return f.isNull() ? Decimal4() : f.value().toDecimal();
}

void sumBreaks(const Field &changed)
{
    const Decimal4 total = orZero(changed.sibling(u"KYUKEI_JIKAN_D")) + orZero(changed.sibling(u"KYUKEI_JIKAN_N"));
    // Example: day 0.5 and night 0.25 give 0.75; both null or both zero give a null total rather
    // than 0.
    changed.sibling(u"KYUKEI_JIKAN").setIfChanged(total == Decimal4() ? Value() : Value(total));
}

void hourlyWage(const Field &changed)
{
    Decimal4 hours = orZero(changed.sibling(u"KIHON_JIKAN"));
    // An empty K_KYUKEI_CAL_FLG takes the break off the basic hours, and any text in it keeps the
    // full hours. Example: 8 hours, a 1-hour break and a 14,000 daily wage give 14,000 / 7 =
    // 2,000.
    if (changed.sibling(u"K_KYUKEI_CAL_FLG").asText().isEmpty())
        hours -= orZero(changed.sibling(u"KYUKEI_JIKAN"));
    const Field daily = changed.sibling(u"HI_TANKA1");
    // Zero net hours or a null daily wage writes nothing, so there is no division by zero and a
    // typed-over hourly wage is not cleared.
    if (hours == Decimal4() || daily.isNull())
        return; // keeps what it holds
    changed.sibling(u"JIKAN_TANKA1").setIfChanged(Value(daily.value().toDecimal() / hours));
}

} // namespace

void attachPayRateRules(data::DataSet &row)
{
    // hourlyWage is also hooked to KYUKEI_JIKAN, the field that sumBreaks writes.
    for (const char16_t *f : {u"KYUKEI_JIKAN_D", u"KYUKEI_JIKAN_N"})
        row.field(QStringView(f)).onChange(sumBreaks);
    for (const char16_t *f : {u"KIHON_JIKAN", u"KYUKEI_JIKAN", u"HI_TANKA1", u"K_KYUKEI_CAL_FLG"})
        row.field(QStringView(f)).onChange(hourlyWage);
}

void attachLateNightTimes(data::DataSet &row)
{
    for (const char16_t *f : {u"SHINYA_S_TIME", u"SHINYA_E_TIME"}) {
        const Field field = row.field(QStringView(f));
        // The display text drops the leading zero and the seconds, while the edit text is the full
        // HH:mm:ss that the mask expects; a null value shows as empty.
        field.setGetText([](const Field &t, bool forDisplay) {
            const Value v = t.value();
            return v.isNull() ? QString() : v.toTime().toString(forDisplay ? QStringLiteral("H:mm") : QStringLiteral("HH:mm:ss"));
        });
        field.setSetText([](const Field &, const QString &text) {
            // Text the mask reader cannot parse is refused with a message. A blank mask gives
            // null, and any other time is stored as a plain time value, unlike the site clock
            // times, which are stored as date-times.
            const auto typed = readMaskedTime(text);
            if (!typed)
                return SetTextResult::refuse(QStringLiteral("入力した値は時刻として正しくありません。"));
            return SetTextResult::accept(typed->blank ? Value() : Value(typed->time));
        });
    }
}

} // namespace tamarack::masters
