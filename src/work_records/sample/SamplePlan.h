#pragma once

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVector>
#include <optional>

namespace tamarack::db { class Connection; }

// The example company of July 2013: what its masters hold and how its month was worked.
namespace tamarack::work_records::sample {

inline constexpr int Year = 2013;
inline constexpr int Month = 7;

// Keys of the masters by code, filled as the masters are written.
struct MasterKeys {
    QHash<QString, QString> customer;
    QHash<QString, QString> dutyCategory; // T_G_KUBUN by code
    QHash<QString, QString> teate;
    QHash<QString, QString> buzai;
    QHash<QString, QString> kojo;
    QHash<QString, QString> shikaku;
    QHash<QString, QString> guard;
    QHash<QString, QDate> joined; // guard code → first working day
};

// One kind of shift a site works: its billed times and categories, how many guards,
// on which weekdays. Pay times differ from billed ones where the guards come early.
struct ShiftPlan {
    QTime start;
    QTime end;
    QString billing; // site billing-category code
    QString pay;     // site pay-category code
    int guards = 1;
    QString weekdays = QStringLiteral("1111111"); // Monday .. Sunday
    QStringList roster;                           // guard codes in order of preference
    std::optional<QTime> payStart;
    std::optional<QTime> payEnd;
    QVector<QDate> onlyOn;       // event days; empty: by weekday for the whole month
    int weekendGuards = 0;       // more guards on Saturdays and Sundays (0: as on weekdays)
    QTime fridayEnd;             // longer Fridays (valid: billed and paid until then)
    bool holidays = false;       // Sundays and the national holiday are marked "休日"
    QVector<QDate> rainedOff;    // shifts cancelled ("中止") on these days
    QString leaderAllowance;     // allowance code typed for the first guard of the day
    QString leaderMaterial;      // material code typed for the first guard of the day
};

// Trainees who go along with a shift for some days under the training categories.
struct TraineePlan {
    QString guard;
    QDate from;
    QDate to;
    QString billing;
    QString pay;
};

// How the office enters a site's month.
enum class EntryStyle {
    Typed,          // every row typed
    CopyPrevious,   // the previous row copied and its date and guard changed
    WeeklySubtotal, // typed, with a subtotal row after every Saturday
    LateEntry,      // typed, one row of the 10th forgotten and inserted in its place at the end
};

struct SitePlan {
    QString code;
    QVector<ShiftPlan> shifts;
    QVector<TraineePlan> trainees;
    EntryStyle style = EntryStyle::Typed;
    QString genbaId; // filled when the site is written
};

// One guard on one shift on one day, as the schedule assigns it.
struct Assignment {
    QDate date;
    int shift = 0;
    QString guard;
    bool leader = false;
    QString traineeBilling; // a trainee's categories; empty for the shift's own
    QString traineePay;
};

// The July national holiday (Marine Day, the third Monday).
inline QDate nationalHoliday()
{
    return QDate(Year, Month, 15);
}

// Company settings, simple masters, catalogues, customers and guards.
void writeMasters(db::Connection &connection, MasterKeys &keys);
void writeGuards(db::Connection &connection, MasterKeys &keys);
QVector<SitePlan> writeSites(db::Connection &connection, const MasterKeys &keys);
// Who works where and when: every shift of every site gets guards from its roster who
// are free that day (a night or 24-hour shift also takes the next day).
// Returned by site code, in the order the office enters them.
QHash<QString, QVector<Assignment>> schedule(const QVector<SitePlan> &sites, const MasterKeys &keys);

} // namespace tamarack::work_records::sample
