#pragma once

#include <QDate>
#include <QString>

namespace tamarack::data { class DataSet; }

namespace tamarack::payroll {

// The company's pay calendar (T_KAISYA).
struct PayCalendar {
    QString K_SHIMEBI;     // monthly closing day "1".."31" / "末日"
    QString SHIKYUBI;      // monthly payment day; empty: month end
    QString SHIKYU_TSUKI;  // "翌月": paid the month after the period ends
    QString K_SHIMEBI_SYU; // weekly closing weekday "日".."土"
    QString SHIKYU_SYU;    // "今週", "翌週", otherwise the week after next
    QString SHIKYUBI_SYU;  // weekly payment weekday; empty: "月"

    static PayCalendar fromCompany(data::DataSet &kaisya);
};

struct PayDates {
    QDate from;
    QDate to;
    QDate payDate;
};

// The default pay period and payment date of a pay kind ("月払い", "週払い", "日払い";
// empty counts as monthly) for the list's year and month; weekly and daily periods
// are counted from `today`.
PayDates defaultPayDates(const QString &payKind, int year, int month, const PayCalendar &calendar, QDate today);

} // namespace tamarack::payroll
