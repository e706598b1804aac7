/*
 * Reads the sites each customer worked in a period, and those sites' man-day groups and material
 * lines, in batched queries, and keeps the rows per customer and per site until clear() or a
 * change of period. readCustomers fills m_sites and passes the sites it found to readSites.
 * readSitesNow gives each unread site an empty entry before querying, so a site without rows still
 * counts as read, and readChunked feeds the keys in fixed-size chunks to one prepared statement.
 * sitesOf, ninkuOf and materialsOf read on demand whatever is not stored yet and return references
 * into the maps, valid until the next clear. A failed read clears everything, so partial rows
 * never pass for complete ones.
 */
#include "SiteReads.h"

#include "db/Connection.h"
#include "db/Statement.h"

namespace tamarack::billing {

namespace {

// Through a server a statement is a round trip: many keys go in one. The embedded engine has no
// round trip to save, and there one key per statement finds its rows through the index alone.
constexpr int CustomersPerQuery = 50;
constexpr int SitesPerQuery = 100;

// With a chunk size of 1, keyList(1) is just ":ID0", so each statement carries a single key.
int perQuery(db::Connection &connection, int remote)
{
    return db::isRemoteDatabase(connection.database()) ? remote : 1;
}

// ":ID0, :ID1, …": one prepared statement serves every chunk, a short one padded with its last key.
QString keyList(int count)
{
    QStringList names;
    // Placeholders are numbered from 0, so readChunked can bind "ID0" to "ID(count-1)" by the same
    // index it uses for the chunk.
    for (int i = 0; i < count; ++i)
        names << QStringLiteral(":ID%1").arg(i);
    return names.join(QStringLiteral(", "));
}

// "JISSEKI_DATE + 0" keeps the engine off the date index: the customers' or sites' own records
// found through their index cost far less than walking the whole month.
QString sitesSql(int keys)
{
    // GROUP BY gives one row per customer and site pair, and ORDER BY gives the key order that
    // sitesOf promises; records without a site are left out.
    return QStringLiteral("SELECT CUST_ID, GENBA_ID FROM T_JISSEKI WHERE JISSEKI_DATE + 0 >= :S_DATE "
                          "AND JISSEKI_DATE + 0 <= :E_DATE AND GENBA_ID IS NOT NULL AND CUST_ID IN (%1) "
                          "GROUP BY CUST_ID, GENBA_ID ORDER BY CUST_ID, GENBA_ID")
        .arg(keyList(keys));
}

// One row per group of guards who worked the same day with the same billed times, category,
// break, prices, unit, hours, cancellation marker and remark; ties of day and times keep the
// grouping's order, so the lines come out the same however many sites are read together.
QString ninkuSql(int keys)
{
    // SU counts the guards in a group, and the WHERE clause already requires a category. The
    // category name is taken through MAX because it comes from the join and is not grouped. ORDER
    // BY positions 3, 1, 4, 5 are site, day and billed times, then the remaining grouped columns.
    return QStringLiteral(
               "SELECT J.JISSEKI_DATE, J.TYUSHI_FLG, J.GENBA_ID, J.S_JOBAN, J.S_GEBAN, J.G_S_KUBUN_ID, "
               "MAX(GS.G_S_KUBUN_NAME) AS G_S_KUBUN_NAME, J.S_KYUKEI_JIKAN, J.S_TANKA, J.S_TANKA_GAI, J.S_TANI, "
               "J.S_KIHON_JIKAN, J.S_ZANGYO_JIKAN, SUM(J.S_KIHON_KIN) AS S_KIHON_KIN, SUM(J.S_ZANGYO_KIN) AS S_ZANGYO_KIN, "
               "COUNT(J.G_S_KUBUN_ID) AS SU, J.BIKOU "
               "FROM T_JISSEKI J LEFT OUTER JOIN T_G_S_KUBUN GS ON J.G_S_KUBUN_ID = GS.G_S_KUBUN_ID "
               "WHERE J.G_S_KUBUN_ID IS NOT NULL AND J.JISSEKI_DATE + 0 >= :S_DATE AND J.JISSEKI_DATE + 0 <= :E_DATE "
               "AND J.GENBA_ID IN (%1) "
               "GROUP BY J.JISSEKI_DATE, J.TYUSHI_FLG, J.GENBA_ID, J.S_JOBAN, J.S_GEBAN, J.G_S_KUBUN_ID, "
               "J.S_KYUKEI_JIKAN, J.S_TANKA, J.S_TANKA_GAI, J.S_TANI, J.S_KIHON_JIKAN, J.S_ZANGYO_JIKAN, J.BIKOU "
               "ORDER BY 3, 1, 4, 5, 2, 6, 8, 9, 10, 11, 12, 13, 17")
        .arg(keyList(keys));
}

QString monthlySql(int keys)
{
    // The typed null column gives monthly rows the same shape as booked ones, so both fit
    // MaterialColumn with a null M_JISSEKI_DATE. There is no period condition and no date
    // parameter, so the caller binds none.
    return QStringLiteral("SELECT GENBA_ID, BUZAI_ID, SU, TANI, TANKA, G_TANKA, CAST(NULL AS TIMESTAMP) "
                          "FROM T_G_BUZAI_TSUKI WHERE GENBA_ID IN (%1) ORDER BY GENBA_ID, G_BUZAI_TSUKI_ID")
        .arg(keyList(keys));
}

QString bookedSql(int keys)
{
    // Each site's bookings come out in date order, then in booking-key order.
    return QStringLiteral("SELECT GENBA_ID, BUZAI_ID, SU, TANI, TANKA, G_TANKA, JISSEKI_DATE FROM T_J_BUZAI "
                          "WHERE JISSEKI_DATE >= :S_DATE AND JISSEKI_DATE <= :E_DATE AND GENBA_ID IN (%1) "
                          "ORDER BY GENBA_ID, JISSEKI_DATE, J_BUZAI_ID")
        .arg(keyList(keys));
}

// Zero-based position of J.GENBA_ID in ninkuSql's select list, used to file each row under its
// site.
constexpr int NinkuGenbaColumn = 2;

// A static empty list lets the accessors return a reference for a site that has no map entry.
const std::vector<SiteReads::Row> &none()
{
    static const std::vector<SiteReads::Row> empty;
    return empty;
}

} // namespace

// The chunk sizes are fixed here, from whether the connection is remote, and the SQL is prepared
// with that many placeholders.
SiteReads::SiteReads(db::Connection &connection)
    : m_db(connection)
    , m_customersPerQuery(perQuery(connection, CustomersPerQuery))
    , m_sitesPerQuery(perQuery(connection, SitesPerQuery))
{
}

SiteReads::~SiteReads() = default;

void SiteReads::clear()
{
    // Prepared statements and the remembered period survive a clear; only the stored rows go.
    m_sites.clear();
    m_ninku.clear();
    m_materials.clear();
}

void SiteReads::usePeriod(const Value &from, const Value &to)
{
    // Rows were read for one period only. Changing either bound drops them, so a later lookup
    // reads again rather than returning another period's lines.
    if (from == m_from && to == m_to)
        return;
    clear();
    m_from = from;
    m_to = to;
}

void SiteReads::readChunked(db::Statement &q, const std::vector<QString> &ids, int perQuery,
                            const std::function<void(const Row &)> &take)
{
    // Non-key parameters are bound by the caller before this loop. Example: 120 ids with 50 per
    // query open three statements at 0, 50 and 100. The third binds ids 100 to 119, then repeats
    // id 119 for ID20 to ID49. A key repeated in IN matches the same rows only once. An empty id
    // list opens nothing.
    for (std::size_t first = 0; first < ids.size(); first += std::size_t(perQuery)) {
        for (int i = 0; i < perQuery; ++i)
            q.bind(QStringLiteral("ID%1").arg(i), Value(ids[std::min(first + std::size_t(i), ids.size() - 1)]));
        q.open();
        while (q.fetch())
            take(q.row());
        // The cursor is closed before the next chunk rebinds the keys.
        q.closeCursor();
    }
}

void SiteReads::readCustomers(const std::vector<QString> &custIds, const Value &from, const Value &to, bool ninku,
                              bool buzai)
{
    usePeriod(from, to);
    std::vector<QString> unread;
    // Customers that already have an entry, even an empty one, are not queried again.
    for (const QString &id : custIds) {
        if (!m_sites.contains(id))
            unread.push_back(id);
    }
    if (unread.empty())
        return;
    std::vector<QString> sites;
    try {
        // Empty entries are made before the query, so a customer with no worked sites counts as
        // read, and sitesOf returns an empty list without querying again.
        for (const QString &id : unread)
            m_sites[id];
        db::Statement &q = db::prepareOnce(m_db, m_sitesQuery, sitesSql(m_customersPerQuery));
        q.bind(QStringLiteral("S_DATE"), from);
        q.bind(QStringLiteral("E_DATE"), to);
        readChunked(q, unread, m_customersPerQuery, [&](const Row &r) {
            m_sites[r[0].toText()].push_back(r[1]);
            // The sites of all the unread customers are gathered, and readSites skips any it
            // already holds.
            sites.push_back(r[1].toText());
        });
    } catch (...) {
        clear();
        throw;
    }
    readSites(sites, from, to, ninku, buzai);
}

void SiteReads::readSites(const std::vector<QString> &siteIds, const Value &from, const Value &to, bool ninku,
                          bool buzai)
{
    // Called from readCustomers with the same period, this does not clear.
    usePeriod(from, to);
    try {
        readSitesNow(siteIds, from, to, ninku, buzai);
    } catch (...) {
        clear(); // a half-read site must not pass for one without lines
        throw;
    }
}

void SiteReads::readSitesNow(const std::vector<QString> &siteIds, const Value &from, const Value &to, bool ninku,
                             bool buzai)
{
    std::vector<QString> forNinku, forMaterials;
    for (const QString &id : siteIds) {
        // Only the kinds asked for are marked and read. The empty entry marks the site as read; if
        // the query then fails, readSites clears every entry.
        if (ninku && !m_ninku.contains(id)) {
            m_ninku[id];
            forNinku.push_back(id);
        }
        if (buzai && !m_materials.contains(id)) {
            m_materials[id];
            forMaterials.push_back(id);
        }
    }
    if (!forNinku.empty()) {
        db::Statement &q = db::prepareOnce(m_db, m_ninkuQuery, ninkuSql(m_sitesPerQuery));
        q.bind(QStringLiteral("S_DATE"), from);
        q.bind(QStringLiteral("E_DATE"), to);
        readChunked(q, forNinku, m_sitesPerQuery,
                    [this](const Row &r) { m_ninku[r[NinkuGenbaColumn].toText()].push_back(r); });
    }
    if (!forMaterials.empty()) {
        // The monthly query has no date parameters, so nothing is bound before the chunks run.
        readChunked(db::prepareOnce(m_db, m_monthlyQuery, monthlySql(m_sitesPerQuery)), forMaterials, m_sitesPerQuery,
                    [this](const Row &r) { m_materials[r[M_GENBA_ID].toText()].push_back(r); });
        // Booked materials follow each site's monthly ones.
        std::map<QString, std::vector<Row>> booked;
        db::Statement &q = db::prepareOnce(m_db, m_bookedQuery, bookedSql(m_sitesPerQuery));
        q.bind(QStringLiteral("S_DATE"), from);
        q.bind(QStringLiteral("E_DATE"), to);
        readChunked(q, forMaterials, m_sitesPerQuery, [&booked](const Row &r) { booked[r[M_GENBA_ID].toText()].push_back(r); });
        // All monthly chunks are read before this point, so each site's list ends up as its
        // monthly rows followed by its bookings in date order.
        for (auto &[site, rows] : booked) {
            std::vector<Row> &lines = m_materials[site];
            lines.insert(lines.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
        }
    }
}

const std::vector<Value> &SiteReads::sitesOf(const QString &custId, const Value &from, const Value &to)
{
    // With both kinds false, only the customer's site list is read; the readSites call that
    // follows finds nothing to mark.
    readCustomers({custId}, from, to, false, false);
    return m_sites[custId];
}

const std::vector<SiteReads::Row> &SiteReads::ninkuOf(const QString &siteId, const Value &from, const Value &to)
{
    readSites({siteId}, from, to, true, false);
    const auto it = m_ninku.find(siteId);
    return it == m_ninku.end() ? none() : it->second;
}

const std::vector<SiteReads::Row> &SiteReads::materialsOf(const QString &siteId, const Value &from, const Value &to)
{
    readSites({siteId}, from, to, false, true);
    const auto it = m_materials.find(siteId);
    return it == m_materials.end() ? none() : it->second;
}

} // namespace tamarack::billing
