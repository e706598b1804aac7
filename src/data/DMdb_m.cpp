/*
 * Opens the master module's connections from the configuration and loads the datasets used to edit
 * one site or one employee. connect opens the business database, then the postal-code database,
 * and only stores the business parameters for the keep-alive connection. keepAlive later opens
 * that connection and closes it again. openGenba and openSyain fill each dependent dataset with
 * the rows sharing one key, so later saves and deletes can treat them as one unit.
 */
#include "data/DMdb_m.h"

#include "data/Provider.h"
#include "data/settings/Config.h"
#include "data/settings/ConnectionString.h"

namespace tamarack::data {

db::ConnectParams connectParamsFor(const settings::Config &config, const QString &path)
{
    // User and password always come from the configuration; only the database part of the
    // connection string changes with `path`.
    return {settings::connectionString(config, path), config.path.DB_USER, config.path.DB_PASSWORD};
}

DM_db_m::DM_db_m() = default;

void DM_db_m::connect(const settings::Config &config)
{
    SQLC_DB.open(connectParamsFor(config, config.path.DB_PATH));
    // If the business open throws, this line is never reached and m_alive keeps its earlier
    // parameters.
    SQLC_ZIP.open(connectParamsFor(config, config.path.ZIP_PATH));
    // Stored last, so the keep-alive target is only updated after both opens have succeeded.
    m_alive = connectParamsFor(config, config.path.DB_PATH);
}

void DM_db_m::connectBusiness(const settings::Config &config, const QString &path)
{
    SQLC_DB.open(connectParamsFor(config, path));
    // Switching the business file also moves the keep-alive target, while SQLC_ZIP stays on its
    // own database.
    m_alive = connectParamsFor(config, path);
}

void DM_db_m::keepAlive()
{
    // Opening and then closing at once only touches the database with the saved parameters; no
    // session is kept between calls.
    SQLC_ALIVE.open(m_alive);
    SQLC_ALIVE.close();
}

namespace {

// Each table's rows of one master key, into the dataset that edits them.
void openByKey(db::Connection &c, const QString &keyColumn, const QString &key,
               const std::vector<std::pair<DataSet *, QString>> &tables)
{
    // One parameter set serves every table because each query uses the key column both as the
    // filter and as the parameter name, for example WHERE GENBA_ID = :GENBA_ID.
    const Params params{{keyColumn, Value(key)}};
    for (const auto &[ds, table] : tables)
        fillDataSet(c, *ds, QStringLiteral("SELECT * FROM %1 WHERE %2 = :%2").arg(table, keyColumn), params);
}

} // namespace

void DM_db_m::openGenba(const QString &genbaId)
{
    openByKey(SQLC_DB, QStringLiteral("GENBA_ID"), genbaId,
              {{&CDS_GENBA, QStringLiteral("T_GENBA")},
               {&CDS_G_S_KUBUN, QStringLiteral("T_G_S_KUBUN")},
               {&CDS_G_K_KUBUN, QStringLiteral("T_G_K_KUBUN")},
               {&CDS_G_BUZAI, QStringLiteral("T_G_BUZAI")},
               {&CDS_G_BUZAI_TSUKI, QStringLiteral("T_G_BUZAI_TSUKI")},
               {&CDS_G_TEATE, QStringLiteral("T_G_TEATE")}});
}

void DM_db_m::openSyain(const QString &syainId)
{
    openByKey(SQLC_DB, QStringLiteral("SYAIN_ID"), syainId,
              {{&CDS_SYAIN, QStringLiteral("T_SYAIN")},
               {&CDS_SYAIN_G_KUBUN, QStringLiteral("T_SYAIN_G_KUBUN")},
               {&CDS_SYAIN_TEATE, QStringLiteral("T_SYAIN_TEATE")},
               {&CDS_SYAIN_KOJO, QStringLiteral("T_SYAIN_KOJO")},
               {&CDS_SYAIN_SHIKAKU, QStringLiteral("T_SYAIN_SHIKAKU")}});
}

} // namespace tamarack::data
