/*
 * Gathers the placement check's input, either from the database or from the entry window's rows.
 * loadPlacement loads the site rules first, then every certificate, then the period's duties. The
 * rules must come first because loadDuties returns nothing without them and keeps only their
 * sites. dutyTimes picks which of three column pairs gives a duty's times. dutiesOfRows builds the
 * same Duty shape from unsaved rows, naming shifts through the site's categories.
 */
#include "work_records/PlacementLoad.h"

#include "data/dataset/DataSet.h"
#include "db/Connection.h"
#include "db/Statement.h"
#include "work_records/Words.h"

namespace tamarack::work_records::placement {

std::pair<QDateTime, QDateTime> dutyTimes(const Value &payStart, const Value &payEnd, const Value &billStart,
                                          const Value &billEnd, const Value &start, const Value &end)
{
    // Takes the first pair with both ends present. Example: a null pay start with both billing
    // times set yields the billing times, and a half-filled pair is passed over. Order isn't
    // checked here, and checkShift treats an end not after its start as untimed.
    for (const auto &[s, e] : {std::pair{&payStart, &payEnd}, {&billStart, &billEnd}, {&start, &end}})
        if (!s->isNull() && !e->isNull())
            return {s->toDateTime(), e->toDateTime()};
    return {};
}

QHash<QString, SiteRule> loadSiteRules(db::Connection &c, const QString &siteCode)
{
    // Only sites with a placement kind set are read.
    QString sql = QStringLiteral("SELECT GENBA_ID, GENBA_CD, GENBA_NAME, HAICHI_SYU, HAICHI_SU, HAICHI_RIYU, HAICHI_KEN "
                                 "FROM T_GENBA WHERE HAICHI_SYU IS NOT NULL");
    // Filters on the site's code, while the returned hash is keyed by GENBA_ID.
    if (!siteCode.isEmpty())
        sql += QStringLiteral(" AND GENBA_CD = :CD");
    db::Statement q(c, sql);
    if (!siteCode.isEmpty())
        q.bind(QStringLiteral("CD"), Value(siteCode));
    q.open();
    QHash<QString, SiteRule> rules;
    while (q.fetch()) {
        SiteRule r{.siteId = q.value(0).toText(),
                   .code = q.value(1).toText(),
                   .name = q.value(2).toText(),
                   .kind = masters::placement::kindOf(q.value(3).toText()),
                   .units = q.value(4).isNull() ? 1 : int(q.value(4).toInt()),
                   .reason = q.value(5).toText(),
                   .prefecture = q.value(6).toText()};
        // A kind text that kindOf doesn't recognise drops the site.
        if (r.kind != Kind::None)
            rules.insert(r.siteId, r);
    }
    q.closeCursor();
    return rules;
}

QVector<Certificate> loadCertificates(db::Connection &c)
{
    // Only qualifications with both an exam kind and a grade are read; grade text gradeOf doesn't
    // recognise becomes None, which never counts.
    db::Statement q(c, QStringLiteral("SELECT SS.SYAIN_ID, S.KENTEI_SYU, S.KENTEI_KYU, SS.KOFU_DATE "
                                      "FROM T_SYAIN_SHIKAKU SS JOIN T_SHIKAKU S ON S.SHIKAKU_ID = SS.SHIKAKU_ID "
                                      "WHERE S.KENTEI_SYU IS NOT NULL AND S.KENTEI_KYU IS NOT NULL"));
    q.open();
    QVector<Certificate> out;
    while (q.fetch())
        out.push_back({.guardId = q.value(0).toText(),
                       .exam = q.value(1).toText().trimmed(),
                       .grade = gradeOf(q.value(2).toText()),
                       .since = q.value(3).toDate()});
    q.closeCursor();
    return out;
}

QVector<Duty> loadDuties(db::Connection &c, QDate from, QDate to, const QHash<QString, SiteRule> &rules)
{
    QVector<Duty> out;
    // With no rules there is nothing to check, so the query is skipped.
    if (rules.isEmpty())
        return out;
    // The category join is a LEFT JOIN, so a record without a category still loads with an empty
    // shift name; records without a guard or marked cancelled are excluded.
    db::Statement q(c, QStringLiteral(
        "SELECT J.JISSEKI_ID, J.GENBA_ID, J.JISSEKI_DATE, J.SYAIN_ID, K.G_S_KUBUN_NAME, "
        "J.K_JOBAN, J.K_GEBAN, J.S_JOBAN, J.S_GEBAN, J.JOBAN, J.GEBAN "
        "FROM T_JISSEKI J JOIN T_GENBA G ON G.GENBA_ID = J.GENBA_ID "
        "LEFT JOIN T_G_S_KUBUN K ON K.G_S_KUBUN_ID = J.G_S_KUBUN_ID "
        "WHERE J.JISSEKI_DATE BETWEEN :F AND :T AND G.HAICHI_SYU IS NOT NULL "
        "AND J.SYAIN_ID IS NOT NULL AND (J.TYUSHI_FLG IS NULL OR J.TYUSHI_FLG <> :CANCELLED)"));
    q.bind(QStringLiteral("F"), Value(from));
    q.bind(QStringLiteral("T"), Value(to));
    q.bind(QStringLiteral("CANCELLED"), Value(words::Cancelled.toString()));
    q.open();
    while (q.fetch()) {
        const QString site = q.value(1).toText();
        // The query only requires that the site has some kind; `rules` can be narrower (one site
        // code, or only recognised kinds).
        if (!rules.contains(site))
            continue;
        const auto [start, end] = dutyTimes(q.value(5), q.value(6), q.value(7), q.value(8), q.value(9), q.value(10));
        out.push_back({.recordId = q.value(0).toText(),
                       .siteId = site,
                       .date = q.value(2).toDate(),
                       .shift = q.value(4).toText(),
                       .guardId = q.value(3).toText(),
                       .start = start,
                       .end = end});
    }
    q.closeCursor();
    return out;
}

QVector<Duty> dutiesOfRows(data::DataSet &records, data::DataSet &siteCategories)
{
    // Maps each category id to its name, which becomes the shift name.
    QHash<QString, QString> shifts;
    for (int i = 0; i < siteCategories.recordCount(); ++i) {
        data::RowRef c = siteCategories.rowAt(i);
        shifts.insert(c.value(u"G_S_KUBUN_ID").toText(), c.value(u"G_S_KUBUN_NAME").toText());
    }
    QVector<Duty> out;
    for (int i = 0; i < records.recordCount(); ++i) {
        data::RowRef r = records.rowAt(i);
        const QString guard = r.value(u"SYAIN_ID").toText();
        // Leaves out the same records as loadDuties: no guard, or cancelled.
        if (guard.isEmpty() || r.value(u"TYUSHI_FLG").toText() == words::Cancelled)
            continue;
        const auto [start, end] = dutyTimes(r.value(u"K_JOBAN"), r.value(u"K_GEBAN"), r.value(u"S_JOBAN"),
                                            r.value(u"S_GEBAN"), r.value(u"JOBAN"), r.value(u"GEBAN"));
        // The row index identifies the record only within `records` as it stands now.
        out.push_back({.recordId = QString::number(i),
                       .siteId = r.value(u"GENBA_ID").toText(),
                       .date = r.value(u"JISSEKI_DATE").toDate(),
                       .shift = shifts.value(r.value(u"G_S_KUBUN_ID").toText()),
                       .guardId = guard,
                       .start = start,
                       .end = end});
    }
    return out;
}

PlacementInput loadPlacement(db::Connection &c, QDate from, QDate to, const QString &siteCode)
{
    PlacementInput in;
    in.rules = loadSiteRules(c, siteCode);
    in.certificates = loadCertificates(c);
    // Runs after loadSiteRules because loadDuties keeps only the sites in `in.rules`.
    in.duties = loadDuties(c, from, to, in.rules);
    return in;
}

} // namespace tamarack::work_records::placement
