/*
 * Holds the fixed table of regulated guard duties and the number of qualified guards each one
 * needs. Lookups scan the kinds() vector, a static built on first use. Its order is the order the
 * editors offer, and examWords keeps that order.
 */
#include "masters/PlacementRules.h"

namespace tamarack::masters::placement {

const QVector<KindInfo> &kinds()
{
    static const QVector<KindInfo> all = {
        {Kind::Traffic, QStringLiteral("交通誘導"), QStringLiteral("交通誘導"), QStringLiteral("場所")},
        {Kind::Crowd, QStringLiteral("雑踏"), QStringLiteral("雑踏"), QStringLiteral("区域")},
        {Kind::AirportScreening, QStringLiteral("空港保安"), QStringLiteral("空港保安"), QStringLiteral("X線検査場所")},
        {Kind::NuclearFacility, QStringLiteral("施設（核）"), QStringLiteral("施設"), QStringLiteral("施設")},
        {Kind::NuclearTransport, QStringLiteral("核燃料等運搬"), QStringLiteral("核燃料等運搬"), QStringLiteral("車両")},
        {Kind::ValuablesTransport, QStringLiteral("貴重品運搬"), QStringLiteral("貴重品運搬"), QStringLiteral("車両")},
    };
    return all;
}

const KindInfo &info(Kind kind)
{
    // Kind::None and any value missing from the table get this empty entry, so callers always
    // receive a reference.
    static const KindInfo none{Kind::None, {}, {}, {}};
    for (const KindInfo &k : kinds())
        if (k.kind == kind)
            return k;
    return none;
}

Kind kindOf(const QString &word)
{
    // The stored word is trimmed before comparing; apart from that, the match is exact.
    const QString w = word.trimmed();
    for (const KindInfo &k : kinds())
        if (k.word == w)
            return k.kind;
    return Kind::None;
}

QStringList siteKindWords()
{
    QStringList out{QString()};
    for (const KindInfo &k : kinds())
        out << k.word;
    return out;
}

QStringList examWords()
{
    QStringList out;
    for (const KindInfo &k : kinds())
        if (!out.contains(k.exam))
            out << k.exam;
    return out;
}

QStringList gradeWords()
{
    return {FirstGrade, SecondGrade};
}

QStringList reasonWords(Kind kind)
{
    switch (kind) {
    case Kind::Traffic:
        return {QStringLiteral("高速自動車国道"), QStringLiteral("自動車専用道路"), DesignatedRoute};
    case Kind::Crowd:
        return {QStringLiteral("祭礼・催し物"), QStringLiteral("競技場・会場")};
    case Kind::AirportScreening:
        return {QStringLiteral("保安検査場")};
    case Kind::NuclearFacility:
        return {QStringLiteral("防護対象特定核燃料物質取扱施設")};
    case Kind::NuclearTransport:
        return {QStringLiteral("核燃料物質等の運搬")};
    case Kind::ValuablesTransport:
        return {QStringLiteral("現金・有価証券等の運搬")};
    case Kind::None:
        break;
    }
    return {};
}

Requirement required(Kind kind, int units)
{
    // A count below 1 is treated as 1, so a regulated kind always needs at least one guard.
    const int n = units < 1 ? 1 : units;
    switch (kind) {
    case Kind::None:
        return {};
    case Kind::Traffic:
    case Kind::ValuablesTransport:
        // Example: traffic at 3 places needs 3 guards of either grade and no 1級.
        return {.firstGrade = 0, .anyGrade = n};
    case Kind::Crowd:
        // A place divided into zones also needs a 1級 over all of them.
        return {.firstGrade = n >= 2 ? 1 : 0, .anyGrade = n};
    case Kind::AirportScreening:
    case Kind::NuclearFacility:
        // One 1級 guard plus n of either grade: screening at 2 places gives firstGrade 1 and
        // anyGrade 2.
        return {.firstGrade = 1, .anyGrade = n};
    case Kind::NuclearTransport:
        // Every vehicle needs its own 1級 guard: 2 vehicles give firstGrade 2 and anyGrade 0.
        return {.firstGrade = n, .anyGrade = 0};
    }
    // Reached only by a value that is none of the enumerators.
    return {};
}

} // namespace tamarack::masters::placement
