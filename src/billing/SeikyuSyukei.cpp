// Aggregation of an invoice from the work records of the customer's sites: headings per
// site, man-day lines grouped by day, shift, category and prices, material lines from the
// site's monthly materials and the materials booked on its records.
#include "DMdb_seikyu.h"

#include "BillingWords.h"
#include "db/Statement.h"

namespace tamarack::billing {

using data::DataSet;

namespace {

void removeAll(DataSet &ds)
{
    if (ds.isEditing())
        ds.cancel();
    while (!ds.isEmpty()) {
        ds.last();
        ds.remove();
    }
}

// Freezes the displays and raises the aggregation flag; both are undone on every way out.
class Aggregating {
public:
    Aggregating(bool &flag, std::initializer_list<DataSet *> sets) : m_flag(flag), m_sets(sets)
    {
        for (DataSet *ds : m_sets)
            ds->disableControls();
        m_flag = true;
    }
    ~Aggregating()
    {
        m_flag = false;
        for (DataSet *ds : m_sets)
            ds->enableControls();
    }
    Aggregating(const Aggregating &) = delete;
    Aggregating &operator=(const Aggregating &) = delete;

private:
    bool &m_flag;
    std::vector<DataSet *> m_sets;
};

} // namespace

db::Statement &DM_db_seikyu::prepared(std::unique_ptr<db::Statement> &slot, const QString &sql)
{
    if (!slot)
        slot = std::make_unique<db::Statement>(m_db, sql);
    return *slot;
}

void DM_db_seikyu::S_JISSEKI_SYUKEI(const QString &custId, bool ninku, bool buzai, QDate from, QDate to)
{
    const Value s = from.isValid() ? Value(from) : Value();
    const Value e = to.isValid() ? Value(to) : Value();
    {
        Aggregating flag(m_syukei, {&CDS_S_MIDASHI, &CDS_S_NINKU, &CDS_S_BUZAI});
        // Every line stays visible while headings are visited: the roll-ups pick their own.
        CDS_S_NINKU.setFiltered(false);
        CDS_S_BUZAI.setFiltered(false);
        if (buzai)
            removeAll(CDS_S_BUZAI);
        if (ninku)
            removeAll(CDS_S_NINKU);
        if (ninku && buzai)
            removeAll(CDS_S_MIDASHI);
        CDS_S_MIDASHI.post();
        addHeadingsOfSites(custId, s, e);

        DataSet &m = CDS_S_MIDASHI;
        for (int i = 0; i < m.recordCount(); ++i) {
            m.moveTo(i);
            if (ninku)
                aggregateNinku(s, e);
            if (buzai)
                aggregateBuzai(s, e);
            m_syukei = false;
            ninkuRollUp();
            buzaiRollUp();
            m_syukei = true;
        }
    }
    CALC_S_TOTAL();
    if (!CDS_S_MIDASHI.isEmpty())
        CDS_S_MIDASHI.first();
    showLinesOfCurrentHeading();
}

// A heading for each site of the customer worked in the period that has none yet, in the
// order the database gives the sites; existing headings keep their place.
//
// Here and for the man-day lines, "JISSEKI_DATE + 0" keeps the engine off the date index:
// walking a whole month of every site's records for each customer or site costs far more
// than the customer's or site's own records found through their index.
void DM_db_seikyu::addHeadingsOfSites(const QString &custId, const Value &from, const Value &to)
{
    db::Statement &q = prepared(SQLQ_GENBA_LIST,
                                QStringLiteral("SELECT DISTINCT GENBA_ID FROM T_JISSEKI WHERE JISSEKI_DATE + 0 >= :S_DATE "
                                               "AND JISSEKI_DATE + 0 <= :E_DATE AND CUST_ID = :CUST_ID"));
    q.bind(QStringLiteral("S_DATE"), from);
    q.bind(QStringLiteral("E_DATE"), to);
    q.bind(QStringLiteral("CUST_ID"), Value(custId));
    q.open();
    std::vector<Value> sites;
    while (q.fetch()) {
        if (!q.value(0).isNull())
            sites.push_back(q.value(0));
    }
    q.closeCursor();
    DataSet &m = CDS_S_MIDASHI;
    for (const Value &site : sites) {
        if (!m.lookup(u"GENBA_ID", site, u"S_MIDASHI_ID").isNull())
            continue;
        m.append();
        m.field(SM::GENBA_ID).setValue(site);
        m.post();
    }
}

// Man-day lines of the current heading's site: one per group of guards who worked the
// same day with the same billed times, category, break, prices, unit, hours, cancellation
// marker and remark. Hours stay per guard; amounts are the group's sums.
void DM_db_seikyu::aggregateNinku(const Value &from, const Value &to)
{
    DataSet &m = CDS_S_MIDASHI;
    DataSet &n = CDS_S_NINKU;
    db::Statement &q = prepared(
        SQLQ_NINKU,
        QStringLiteral(
            "SELECT J.JISSEKI_DATE, J.TYUSHI_FLG, J.GENBA_ID, J.S_JOBAN, J.S_GEBAN, J.G_S_KUBUN_ID, "
            "MAX(GS.G_S_KUBUN_NAME) AS G_S_KUBUN_NAME, J.S_KYUKEI_JIKAN, J.S_TANKA, J.S_TANKA_GAI, J.S_TANI, "
            "J.S_KIHON_JIKAN, J.S_ZANGYO_JIKAN, SUM(J.S_KIHON_KIN) AS S_KIHON_KIN, SUM(J.S_ZANGYO_KIN) AS S_ZANGYO_KIN, "
            "COUNT(J.G_S_KUBUN_ID) AS SU, J.BIKOU "
            "FROM T_JISSEKI J LEFT OUTER JOIN T_G_S_KUBUN GS ON J.G_S_KUBUN_ID = GS.G_S_KUBUN_ID "
            "WHERE J.G_S_KUBUN_ID IS NOT NULL AND J.JISSEKI_DATE + 0 >= :S_DATE AND J.JISSEKI_DATE + 0 <= :E_DATE "
            "AND J.GENBA_ID = :GENBA_ID "
            "GROUP BY J.JISSEKI_DATE, J.TYUSHI_FLG, J.GENBA_ID, J.S_JOBAN, J.S_GEBAN, J.G_S_KUBUN_ID, "
            "J.S_KYUKEI_JIKAN, J.S_TANKA, J.S_TANKA_GAI, J.S_TANI, J.S_KIHON_JIKAN, J.S_ZANGYO_JIKAN, J.BIKOU "
            "ORDER BY 1, 4, 5"));
    enum { JISSEKI_DATE, TYUSHI_FLG, GENBA_ID, S_JOBAN, S_GEBAN, G_S_KUBUN_ID, G_S_KUBUN_NAME, S_KYUKEI_JIKAN,
           S_TANKA, S_TANKA_GAI, S_TANI, S_KIHON_JIKAN, S_ZANGYO_JIKAN, S_KIHON_KIN, S_ZANGYO_KIN, SU, BIKOU };
    static constexpr std::pair<int, int> copied[] = {
        {SN::MEISAI_DATE, JISSEKI_DATE}, {SN::TYUSHI_FLG, TYUSHI_FLG}, {SN::GENBA_ID, GENBA_ID},
        {SN::JOBAN, S_JOBAN}, {SN::GEBAN, S_GEBAN}, {SN::S_KUBUN_NAME, G_S_KUBUN_NAME}, {SN::TANKA, S_TANKA},
        {SN::TANI, S_TANI}, {SN::SU, SU}, {SN::KYUKEI_JIKAN, S_KYUKEI_JIKAN}, {SN::KIHON_JIKAN, S_KIHON_JIKAN},
        {SN::ZANGYO_JIKAN, S_ZANGYO_JIKAN}, {SN::KIHON_KIN, S_KIHON_KIN}, {SN::ZANGYO_KIN, S_ZANGYO_KIN},
        {SN::BIKOU, BIKOU},
    };
    q.bind(QStringLiteral("S_DATE"), from);
    q.bind(QStringLiteral("E_DATE"), to);
    q.bind(QStringLiteral("GENBA_ID"), m.field(SM::GENBA_ID).value());
    q.open();
    while (q.fetch()) {
        n.append();
        for (auto [line, source] : copied)
            n.field(line).setValue(q.value(source));
        n.post();
        if (q.value(S_TANI).toText() == words::PerMonth && !(m.field(SM::GETSUGAKU).value() == q.value(S_TANKA))) {
            m.edit();
            m.field(SM::GETSUGAKU).setValue(q.value(S_TANKA));
            m.post();
        }
    }
    q.closeCursor();
}

// Material lines of the current heading's site: its monthly materials (no date), then the
// materials booked on its records. The amounts are recomputed with the invoice's rounding.
void DM_db_seikyu::aggregateBuzai(const Value &from, const Value &to)
{
    DataSet &m = CDS_S_MIDASHI;
    DataSet &b = CDS_S_BUZAI;
    const Value genba = m.field(SM::GENBA_ID).value();
    auto addLine = [&b](const db::Statement &q, bool dated) {
        b.append();
        if (dated)
            b.field(SB::MEISAI_DATE).setValue(q.value(QStringLiteral("JISSEKI_DATE")));
        b.field(SB::GENBA_ID).setValue(q.value(QStringLiteral("GENBA_ID")));
        // The material brings its tax class and master prices; the booked values follow.
        b.field(SB::BUZAI_ID).setValue(q.value(QStringLiteral("BUZAI_ID")));
        b.field(SB::SU).setValue(q.value(QStringLiteral("SU")));
        b.field(SB::TANI).setValue(q.value(QStringLiteral("TANI")));
        b.field(SB::TANKA).setValue(q.value(QStringLiteral("TANKA")));
        b.field(SB::G_TANKA).setValue(q.value(QStringLiteral("G_TANKA")));
        b.post();
    };

    db::Statement &monthly = prepared(
        SQLQ_G_BUZAI_TSUKI,
        QStringLiteral("SELECT * FROM T_G_BUZAI_TSUKI WHERE GENBA_ID = :GENBA_ID ORDER BY G_BUZAI_TSUKI_ID"));
    monthly.bind(QStringLiteral("GENBA_ID"), genba);
    monthly.open();
    while (monthly.fetch())
        addLine(monthly, false);
    monthly.closeCursor();

    db::Statement &booked = prepared(
        SQLQ_J_BUZAI,
        QStringLiteral("SELECT J.JISSEKI_DATE, J.GENBA_ID, J.BUZAI_ID, J.SU, J.TANI, J.TANKA, J.KINGAKU, J.G_TANKA, "
                       "J.G_KINGAKU FROM T_J_BUZAI J WHERE J.JISSEKI_DATE >= :S_DATE AND J.JISSEKI_DATE <= :E_DATE "
                       "AND J.GENBA_ID = :GENBA_ID ORDER BY J.GENBA_ID, J.JISSEKI_DATE"));
    booked.bind(QStringLiteral("S_DATE"), from);
    booked.bind(QStringLiteral("E_DATE"), to);
    booked.bind(QStringLiteral("GENBA_ID"), genba);
    booked.open();
    while (booked.fetch())
        addLine(booked, true);
    booked.closeCursor();
}

} // namespace tamarack::billing
