#pragma once

#include "data/dataset/DataSet.h"
#include "db/Connection.h"

#include <QString>

namespace tamarack::settings { class Config; }

namespace tamarack::data {

// The main master-data module: the three connections and the in-memory tables of
// the site and employee being edited (the delete guards and saves work on these).
class DM_db_m {
public:
    DM_db_m();

    db::Connection SQLC_DB;    // every read and write of business data
    db::Connection SQLC_ZIP;   // T_ZIP only
    db::Connection SQLC_ALIVE; // keep-alive: connected and disconnected once an hour

    // Connects SQLC_DB, then SQLC_ZIP, with the configuration's connection strings;
    // SQLC_ALIVE only learns its database. Throws db::DbError on the first failure.
    void connect(const settings::Config &config);
    // Connects SQLC_DB alone to another database file (the sample data).
    void connectBusiness(const settings::Config &config, const QString &path);
    void keepAlive();
    const db::ConnectParams &aliveParams() const { return m_alive; }

    DataSet CDS_GENBA{QStringLiteral("CDS_GENBA")};
    DataSet CDS_G_S_KUBUN{QStringLiteral("CDS_G_S_KUBUN")};
    DataSet CDS_G_K_KUBUN{QStringLiteral("CDS_G_K_KUBUN")};
    DataSet CDS_G_BUZAI{QStringLiteral("CDS_G_BUZAI")};
    DataSet CDS_G_BUZAI_TSUKI{QStringLiteral("CDS_G_BUZAI_TSUKI")};
    DataSet CDS_G_TEATE{QStringLiteral("CDS_G_TEATE")};

    DataSet CDS_SYAIN{QStringLiteral("CDS_SYAIN")};
    DataSet CDS_SYAIN_G_KUBUN{QStringLiteral("CDS_SYAIN_G_KUBUN")};
    DataSet CDS_SYAIN_TEATE{QStringLiteral("CDS_SYAIN_TEATE")};
    DataSet CDS_SYAIN_KOJO{QStringLiteral("CDS_SYAIN_KOJO")};
    DataSet CDS_SYAIN_SHIKAKU{QStringLiteral("CDS_SYAIN_SHIKAKU")};

    // Loads one site (or, for an unknown or empty key, nothing but the layouts) with its
    // categories, materials and allowances.
    void openGenba(const QString &genbaId);
    void openSyain(const QString &syainId);

private:
    db::ConnectParams m_alive;
};

db::ConnectParams connectParamsFor(const settings::Config &config, const QString &path);

} // namespace tamarack::data
