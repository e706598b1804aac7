#pragma once

#include "core/Value.h"

#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace tamarack::db { class Connection; class Statement; }

namespace tamarack::billing {

// What an invoice's aggregation reads from the work records, for many customers and sites
// at once: through a server every query is a round trip, so a month batch reads a group of
// customers in a few queries instead of four per site. Whatever is asked for and not read
// yet is read on the spot; rows stay until clear() or a different period.
class SiteReads {
public:
    using Row = std::vector<Value>;
    // Columns of materialRows(): monthly materials have a null date.
    enum MaterialColumn { M_GENBA_ID, M_BUZAI_ID, M_SU, M_TANI, M_TANKA, M_G_TANKA, M_JISSEKI_DATE };

    explicit SiteReads(db::Connection &connection);
    ~SiteReads();
    SiteReads(const SiteReads &) = delete;
    SiteReads &operator=(const SiteReads &) = delete;

    // The customers' worked sites, then those sites' lines of the chosen kinds.
    void readCustomers(const std::vector<QString> &custIds, const Value &from, const Value &to, bool ninku, bool buzai);
    void readSites(const std::vector<QString> &siteIds, const Value &from, const Value &to, bool ninku, bool buzai);

    // Sites with work records of the customer in the period, in key order.
    const std::vector<Value> &sitesOf(const QString &custId, const Value &from, const Value &to);
    // Man-day groups of the site (columns of the man-day query, see SiteReads.cpp).
    const std::vector<Row> &ninkuOf(const QString &siteId, const Value &from, const Value &to);
    // The site's monthly materials, then the materials booked on its records in the period.
    const std::vector<Row> &materialsOf(const QString &siteId, const Value &from, const Value &to);

    void clear();

private:
    void usePeriod(const Value &from, const Value &to);
    void readSitesNow(const std::vector<QString> &siteIds, const Value &from, const Value &to, bool ninku, bool buzai);
    void readChunked(db::Statement &query, const std::vector<QString> &ids, int perQuery,
                     const std::function<void(const Row &)> &take);

    db::Connection &m_db;
    const int m_customersPerQuery; // keys in one statement
    const int m_sitesPerQuery;
    Value m_from, m_to;
    std::map<QString, std::vector<Value>> m_sites;   // by customer
    std::map<QString, std::vector<Row>> m_ninku;     // by site
    std::map<QString, std::vector<Row>> m_materials; // by site
    std::unique_ptr<db::Statement> m_sitesQuery, m_ninkuQuery, m_monthlyQuery, m_bookedQuery;
};

} // namespace tamarack::billing
