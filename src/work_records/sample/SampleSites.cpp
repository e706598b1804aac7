// Writing the sites: the site row, its copies of the catalogue's categories, its
// standing materials and allowances, with the standard save of a site.
#include "SampleSiteTable.h"

#include "data/Provider.h"
#include "db/Statement.h"

namespace tamarack::work_records::sample {

namespace {

// A site's copy of a catalogue row: every column of the catalogue, under the site's names.
void copyCategory(data::DataSet &catalogue, const QString &catalogueCode, const char *prefix, NewRows &siteRows,
                  const QString &genbaId, const Overrides &overrides)
{
    const QString p = QString::fromLatin1(prefix); // "K" or "S"
    // Looks up the catalogue row whose K_KUBUN_CD or S_KUBUN_CD equals the code; if none matches,
    // no row is added for this copy and nothing reports it.
    if (!catalogue.locate(p + QStringLiteral("_KUBUN_CD"), Value(catalogueCode)))
        return;
    const char *keyColumn = p == u"K" ? "G_K_KUBUN_ID" : "G_S_KUBUN_ID";
    const char *procedure = p == u"K" ? "STR_GET_G_K_KUBUN_ID" : "STR_GET_G_S_KUBUN_ID";
    data::DataSet &site = siteRows.dataSet();
    // The site row gets a fresh key from the matching procedure; last() then makes that appended
    // row current, so the copied columns below land on it.
    siteRows.add(keyColumn, procedure, {{"GENBA_ID", Value(genbaId)}, {"KYUJITSU_KUBUN", text("平日")}});
    site.last();
    // Catalogue columns are copied by name. The catalogue's own key is skipped, columns that begin
    // with the prefix and "_KUBUN_" gain "G_" (S_KUBUN_CD becomes G_S_KUBUN_CD), and any column
    // the site table lacks is dropped.
    for (const data::FieldDef &f : catalogue.fieldDefs()) {
        QString target = f.name;
        if (f.name == p + QStringLiteral("_KUBUN_ID"))
            continue;
        if (f.name.startsWith(p + QStringLiteral("_KUBUN_")))
            target = QStringLiteral("G_") + f.name;
        if (site.fieldIndex(target) >= 0)
            site.field(target).setValue(catalogue.field(f.name).value());
    }
    // Overrides run after the copy so they win, and they are renamed the same way; unlike the
    // copy, they are not checked against the site table's columns.
    for (const auto &[column, value] : overrides) {
        QString target = QString::fromLatin1(column);
        if (target.startsWith(p + QStringLiteral("_KUBUN_")))
            target = QStringLiteral("G_") + target;
        site.field(target).setValue(value);
    }
    site.post();
}

// The example company's sites where the law asks for qualified guards on duty.
struct PlacementRule {
    const char *kind, *reason, *prefecture;
    int units;
};

// Only sites "004" and "015" have a rule. Every other code gets a default-built one, whose null
// kind leaves all four HAICHI columns empty.
PlacementRule placementRule(const char *siteCode)
{
    const QString cd = QString::fromLatin1(siteCode);
    if (cd == u"004") // a route the prefecture's commission designated
        return {"交通誘導", "公安委員会指定路線", "東京都", 1};
    if (cd == u"015") // the viewing grounds are split into two zones
        return {"雑踏", "祭礼・催し物", nullptr, 2};
    return {};
}

Value optionalText(const char *s)
{
    return s ? text(s) : Value();
}

} // namespace

// Reads both category catalogues and the needed customer and material columns. For each site it
// then adds the T_GENBA row first, since every child row needs its key, and saves the six tables
// together. The returned plans carry each site's code and new key.
QVector<SitePlan> writeSites(db::Connection &c, const MasterKeys &keys)
{
    data::DataSet payCatalogue(QStringLiteral("CDS_K_KUBUN"));
    data::DataSet billingCatalogue(QStringLiteral("CDS_S_KUBUN"));
    data::fillDataSet(c, payCatalogue, QStringLiteral("SELECT * FROM T_K_KUBUN"));
    data::fillDataSet(c, billingCatalogue, QStringLiteral("SELECT * FROM T_S_KUBUN"));
    // A customer missing from T_CUSTMOR yields a pair of null values, so the site's rounding and
    // closing day are left empty.
    QHash<QString, std::pair<Value, Value>> terms; // customer key → closing day, rounding
    {
        db::Statement q(c, QStringLiteral("SELECT CUST_ID, SHIMEBI, HASU_SYORI FROM T_CUSTMOR"));
        q.open();
        while (q.fetch())
            terms.insert(q.value(0).toText(), {q.value(1), q.value(2)});
    }
    QHash<QString, Value> units; // material key → unit
    {
        db::Statement q(c, QStringLiteral("SELECT BUZAI_ID, TANI FROM T_BUZAI"));
        q.open();
        while (q.fetch())
            units.insert(q.value(0).toText(), q.value(1));
    }

    QVector<SitePlan> plans;
    // Each site is saved in its own transaction, so a SampleError on one site leaves the earlier
    // sites already committed.
    for (const Site &s : siteTable()) {
        NewRows genba(c, QStringLiteral("T_GENBA"));
        NewRows billing(c, QStringLiteral("T_G_S_KUBUN"));
        NewRows pay(c, QStringLiteral("T_G_K_KUBUN"));
        NewRows materials(c, QStringLiteral("T_G_BUZAI"));
        NewRows monthly(c, QStringLiteral("T_G_BUZAI_TSUKI"));
        NewRows allowances(c, QStringLiteral("T_G_TEATE"));
        const QString custId = keys.customer.value(QString::fromLatin1(s.customer));
        const QString days = QString::fromLatin1(s.days);
        // Index 0 is Monday through index 6 Sunday, so "1111100" marks MON to FRI and leaves SAT
        // and SUN null; days must hold seven characters.
        auto weekday = [&days](int i) { return days.at(i) == u'1' ? text("●") : Value(); };
        const PlacementRule rule = placementRule(s.cd);
        const QString genbaId = genba.add(
            "GENBA_ID", "STR_GET_GENBA_ID",
            {{"GENBA_CD", text(s.cd)}, {"GENBA_NAME", text(s.name)}, {"GENBA_NAME_KANA", reading(s.kana)},
             {"GENBA_WORK", text(s.work)}, {"G_KUBUN_ID", Value(keys.dutyCategory.value(QString::fromLatin1(s.duty)))},
             {"CUST_ID", Value(custId)}, {"TOKUTEI_FLG", s.qualified ? text("要資格") : Value()},
             {"END_FLG", text("契約期間中")}, {"START_DATE", day(2013, 4, 1)}, {"END_DATE", day(2014, 3, 31)},
             {"START_TIME", clock(s.start.hour(), s.start.minute())}, {"END_TIME", clock(s.end.hour(), s.end.minute())},
             {"HASU_SYORI", terms.value(custId).second}, {"SHIMEBI", terms.value(custId).first},
             {"HITSUYO_SU", Value(s.needed)}, {"MON", weekday(0)}, {"TUE", weekday(1)}, {"WED", weekday(2)},
             {"THU", weekday(3)}, {"FRI", weekday(4)}, {"SAT", weekday(5)}, {"SUN", weekday(6)},
             {"SENPO_NAME", text("ご担当者様")}, {"YUBIN", text("190-0000")}, {"ADDRESS1", text("東京都")},
             {"ADDRESS3", text(s.town)}, {"HAICHI_SYU", optionalText(rule.kind)},
             {"HAICHI_RIYU", optionalText(rule.reason)}, {"HAICHI_KEN", optionalText(rule.prefecture)},
             {"HAICHI_SU", rule.kind ? Value(rule.units) : Value()}});
        for (const CategoryCopy &b : s.billing)
            copyCategory(billingCatalogue, QString::fromLatin1(b.code), "S", billing, genbaId, b.overrides);
        for (const CategoryCopy &p : s.pay)
            copyCategory(payCatalogue, QString::fromLatin1(p.code), "K", pay, genbaId, p.overrides);
        // The decimal literals are dereferenced without a check, so they must parse. Amounts are
        // quantity times price and quantity times cost: "10", "50" and "15" give KINGAKU 500 and
        // G_KINGAKU 150. The unit is looked up by the material's key.
        auto standing = [&](NewRows &rows, const char *key, const char *procedure, const Standing &m) {
            const Decimal4 quantity = *Decimal4::parse(QString::fromLatin1(m.quantity));
            const Decimal4 price = *Decimal4::parse(QString::fromLatin1(m.price));
            const Decimal4 cost = *Decimal4::parse(QString::fromLatin1(m.cost));
            const QString buzaiId = keys.buzai.value(QString::fromLatin1(m.code));
            rows.add(key, procedure,
                     {{"GENBA_ID", Value(genbaId)}, {"BUZAI_ID", Value(buzaiId)}, {"SU", Value(quantity)},
                      {"TANKA", Value(price)}, {"G_TANKA", Value(cost)}, {"KINGAKU", Value(quantity * price)},
                      {"G_KINGAKU", Value(quantity * cost)}, {"TANI", units.value(buzaiId)}});
        };
        for (const Standing &m : s.materials)
            standing(materials, "G_BUZAI_ID", "STR_GET_G_BUZAI_ID", m);
        for (const Standing &m : s.monthlyMaterials)
            standing(monthly, "G_BUZAI_TSUKI_ID", "STR_GET_G_BUZAI_TSUKI_ID", m);
        // An allowance without an amount writes a null KINGAKU; who is written as text into
        // OUT_KUBUN.
        for (const SiteAllowance &a : s.allowances) {
            allowances.add("G_TEATE_ID", "STR_GET_G_TEATE_ID",
                           {{"GENBA_ID", Value(genbaId)}, {"TEATE_ID", Value(keys.teate.value(QString::fromLatin1(a.code)))},
                            {"OUT_KUBUN", text(a.who)}, {"KINGAKU", a.amount ? number(a.amount) : Value()}});
        }
        // The list passes T_GENBA first, ahead of the tables whose rows carry its GENBA_ID.
        save(c, {&genba, &billing, &pay, &materials, &monthly, &allowances});
        // The plan is copied from the table and given the code and the key just drawn, for the
        // caller.
        SitePlan plan = s.plan;
        plan.code = QString::fromLatin1(s.cd);
        plan.genbaId = genbaId;
        plans << plan;
    }
    return plans;
}

} // namespace tamarack::work_records::sample
