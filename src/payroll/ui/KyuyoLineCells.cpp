/*
 * Turns a row of the statement-lines dataset into the two-line text of a grid cell. The date
 * becomes month/day over the weekday; each column in Columns becomes its hours over its amount. A
 * monthly guard's basic amount shows the monthly word, and any other field gets nullopt.
 */
#include "payroll/ui/KyuyoLineCells.h"

#include "data/dataset/DataSet.h"
#include "data/dataset/ValueConvert.h"
#include "payroll/PayWords.h"

#include <QDate>

namespace tamarack::payroll {

namespace {

using namespace Qt::StringLiterals;

// Amounts keep the fractions the rounding rules leave; a whole amount shows as ",0" would.
const QString AmountFormat = u",0.##"_s;
const QString HoursFormat = u",0.00"_s;

struct HoursAmount {
    QStringView amount;
    QStringView hours; // empty: the column shows an amount only
};

constexpr HoursAmount Columns[] = {
    {u"KIHON_KIN", u"KIHON_JIKAN"},   {u"ZANGYO_KIN", u"ZANGYO_JIKAN"}, {u"SHINYA_KIN", u"SHINYA_JIKAN"},
    {u"KYUJITSU_KIN", u"KYUJITSU_JIKAN"}, {u"HI_TEATE_IN_KIN", {}}, {u"HI_TEATE_OUT_KIN", {}},
    {u"KIN_TOTAL", {}},
};

} // namespace

std::optional<QString> lineCellText(data::DataSet &lines, int row, const QString &field)
{
    const auto value = [&](QStringView name) { return lines.fieldAt(row, lines.fieldIndex(name)).value(); };
    if (field == u"MEISAI_DATE") {
        const Value v = value(u"MEISAI_DATE");
        if (v.isNull())
            return QString();
        // dayOfWeek runs from 1 for Monday to 7 for Sunday, so April 1 on a Monday reads "4/1\n月".
        static const char16_t *days[] = {u"月", u"火", u"水", u"木", u"金", u"土", u"日"};
        const QDate d = v.toDate();
        return u"%1/%2\n%3"_s.arg(d.month()).arg(d.day()).arg(QString::fromUtf16(days[d.dayOfWeek() - 1]));
    }
    for (const HoursAmount &c : Columns) {
        if (field != c.amount)
            continue;
        const Decimal4 amount = value(c.amount).toDecimal();
        const Decimal4 hours = c.hours.isEmpty() ? Decimal4() : value(c.hours).toDecimal();
        // Columns without hours compare a zero hours value, so only their amount decides whether
        // the cell is blank.
        if (amount == Decimal4() && hours == Decimal4())
            return QString();
        // A monthly guard's basic column keeps its hours on top but shows the monthly word in
        // place of the amount.
        const bool monthly = field == u"KIHON_KIN" && value(u"TANKA_KUBUN").toText() == words::GuardMonthly;
        const QString top = c.hours.isEmpty() ? QString() : data::formatNumber(hours, HoursFormat);
        return top + u'\n' + (monthly ? words::Monthly.toString() : data::formatNumber(amount, AmountFormat));
    }
    return std::nullopt;
}

} // namespace tamarack::payroll
