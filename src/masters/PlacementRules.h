#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// The duties for which the law asks for examination-qualified guards on duty, and how many:
// the words stored on a site (HAICHI_SYU) and on a qualification (KENTEI_SYU, KENTEI_KYU).
namespace tamarack::masters::placement {

enum class Kind { None, Traffic, Crowd, AirportScreening, NuclearFacility, NuclearTransport, ValuablesTransport };

struct KindInfo {
    Kind kind;
    QString word; // stored on the site: "交通誘導"
    QString exam; // the examination kind that qualifies: "交通誘導"
    QString unit; // what the site's count counts: "場所", "区域", "車両"
};

// Every regulated kind, in the order the editors offer them.
const QVector<KindInfo> &kinds();
// The kind of a stored word; None for an empty or unknown one.
Kind kindOf(const QString &word);
const KindInfo &info(Kind kind);

// The words offered in the editors.
QStringList siteKindWords();   // "" first: no regulated duty
QStringList examWords();       // the six examination kinds
QStringList gradeWords();      // "1級", "2級"
QStringList reasonWords(Kind); // why the rule applies, e.g. "高速自動車国道"
inline const QString DesignatedRoute = QStringLiteral("公安委員会指定路線");
inline const QString FirstGrade = QStringLiteral("1級");
inline const QString SecondGrade = QStringLiteral("2級");

// How many qualified guards must be on duty at every moment: `firstGrade` holding 1級 and,
// besides them, `anyGrade` holding 1級 or 2級.
struct Requirement {
    int firstGrade = 0;
    int anyGrade = 0;
    bool any() const { return firstGrade > 0 || anyGrade > 0; }
};
Requirement required(Kind kind, int units);

} // namespace tamarack::masters::placement
