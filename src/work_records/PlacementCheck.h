#pragma once

#include "masters/PlacementRules.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVector>

// Whether the examination-qualified guards on duty meet a site's placement rule at every
// moment of each shift. Free of the database: the entry window checks the records being
// typed, the month report and the command line the stored ones, all through checkPlacement.
namespace tamarack::work_records::placement {

using masters::placement::Kind;

struct SiteRule {
    QString siteId;
    QString code;
    QString name;
    Kind kind = Kind::None;
    int units = 1;
    QString reason;
    QString prefecture;
};

// One guard's shift at a site. Without times the record covers the whole shift.
struct Duty {
    QString recordId;
    QString siteId;
    QDate date;
    QString shift; // the billing category's name: 日勤, 夜勤, …
    QString guardId;
    QDateTime start;
    QDateTime end;
};

enum class Grade { None, Second, First };

// A guard's examination certificate; it counts from `since` on (always when unknown).
struct Certificate {
    QString guardId;
    QString exam;
    Grade grade = Grade::None;
    QDate since;
};

struct Shortfall {
    QString siteId;
    QDate date;
    QString shift;
    QDateTime from;
    QDateTime to;
    Kind kind = Kind::None;
    int missingFirst = 0; // 1級 holders lacking
    int missingAny = 0;   // further 1級 or 2級 holders lacking
    QStringList recordIds; // the shift's records on duty during the shortfall
};

Grade gradeOf(const QString &word);

// Shortfalls ordered by site, day, shift and time; consecutive moments with the same
// shortfall make one entry.
QVector<Shortfall> checkPlacement(const QHash<QString, SiteRule> &rules, const QVector<Duty> &duties,
                                  const QVector<Certificate> &certificates);

// "交通誘導検定 1級または2級が1名不足": what is missing, in the system's words.
QString missingText(const Shortfall &s);
// "09:00～12:00" (the end's day is shown when it is not the start's).
QString spanText(const Shortfall &s);

} // namespace tamarack::work_records::placement
