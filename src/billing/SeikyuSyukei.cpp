// Aggregation of an invoice from the work records of the customer's sites: headings per
// site, man-day lines grouped by day, shift, category and prices, material lines from the
// site's monthly materials and the materials booked on its records.
#include "DMdb_seikyu.h"

#include "BillingWords.h"
#include "SiteReads.h"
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

namespace {

Value dateOrNull(QDate d)
{
    return d.isValid() ? Value(d) : Value();
}

} // namespace

void DM_db_seikyu::readAhead(const std::vector<QString> &custIds, QDate from, QDate to, bool ninku, bool buzai)
{
    m_readAhead = true;
    m_siteReads->clear();
    m_siteReads->readCustomers(custIds, dateOrNull(from), dateOrNull(to), ninku, buzai);
}

void DM_db_seikyu::endReadAhead()
{
    m_readAhead = false;
    m_siteReads->clear();
}

void DM_db_seikyu::S_JISSEKI_SYUKEI(const QString &custId, bool ninku, bool buzai, QDate from, QDate to)
{
    const Value s = dateOrNull(from);
    const Value e = dateOrNull(to);
    if (!m_readAhead)
        m_siteReads->clear(); // an aggregation on its own reads the records as they are now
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
        std::vector<QString> sites; // every heading's lines in one read
        for (int i = 0; i < m.recordCount(); ++i)
            sites.push_back(m.rowAt(i).value(u"GENBA_ID").toText());
        m_siteReads->readSites(sites, s, e, ninku, buzai);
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
// sites' key order; existing headings keep their place.
void DM_db_seikyu::addHeadingsOfSites(const QString &custId, const Value &from, const Value &to)
{
    DataSet &m = CDS_S_MIDASHI;
    for (const Value &site : m_siteReads->sitesOf(custId, from, to)) {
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
    enum { JISSEKI_DATE, TYUSHI_FLG, GENBA_ID, S_JOBAN, S_GEBAN, G_S_KUBUN_ID, G_S_KUBUN_NAME, S_KYUKEI_JIKAN,
           S_TANKA, S_TANKA_GAI, S_TANI, S_KIHON_JIKAN, S_ZANGYO_JIKAN, S_KIHON_KIN, S_ZANGYO_KIN, SU, BIKOU };
    static constexpr std::pair<int, int> copied[] = {
        {SN::MEISAI_DATE, JISSEKI_DATE}, {SN::TYUSHI_FLG, TYUSHI_FLG}, {SN::GENBA_ID, GENBA_ID},
        {SN::JOBAN, S_JOBAN}, {SN::GEBAN, S_GEBAN}, {SN::S_KUBUN_NAME, G_S_KUBUN_NAME}, {SN::TANKA, S_TANKA},
        {SN::TANI, S_TANI}, {SN::SU, SU}, {SN::KYUKEI_JIKAN, S_KYUKEI_JIKAN}, {SN::KIHON_JIKAN, S_KIHON_JIKAN},
        {SN::ZANGYO_JIKAN, S_ZANGYO_JIKAN}, {SN::KIHON_KIN, S_KIHON_KIN}, {SN::ZANGYO_KIN, S_ZANGYO_KIN},
        {SN::BIKOU, BIKOU},
    };
    for (const SiteReads::Row &r : m_siteReads->ninkuOf(m.field(SM::GENBA_ID).asText(), from, to)) {
        n.append();
        for (auto [line, source] : copied)
            n.field(line).setValue(r[source]);
        n.post();
        if (r[S_TANI].toText() == words::PerMonth && !(m.field(SM::GETSUGAKU).value() == r[S_TANKA])) {
            m.edit();
            m.field(SM::GETSUGAKU).setValue(r[S_TANKA]);
            m.post();
        }
    }
}

// Material lines of the current heading's site: its monthly materials (no date), then the
// materials booked on its records. The amounts are recomputed with the invoice's rounding.
void DM_db_seikyu::aggregateBuzai(const Value &from, const Value &to)
{
    DataSet &b = CDS_S_BUZAI;
    using M = SiteReads::MaterialColumn;
    for (const SiteReads::Row &r : m_siteReads->materialsOf(CDS_S_MIDASHI.field(SM::GENBA_ID).asText(), from, to)) {
        b.append();
        if (!r[M::M_JISSEKI_DATE].isNull())
            b.field(SB::MEISAI_DATE).setValue(r[M::M_JISSEKI_DATE]);
        b.field(SB::GENBA_ID).setValue(r[M::M_GENBA_ID]);
        // The material brings its tax class and master prices; the booked values follow.
        b.field(SB::BUZAI_ID).setValue(r[M::M_BUZAI_ID]);
        b.field(SB::SU).setValue(r[M::M_SU]);
        b.field(SB::TANI).setValue(r[M::M_TANI]);
        b.field(SB::TANKA).setValue(r[M::M_TANKA]);
        b.field(SB::G_TANKA).setValue(r[M::M_G_TANKA]);
        b.post();
    }
}

} // namespace tamarack::billing
