#include "data/DMdb_m.h"

#include "data/Provider.h"
#include "data/settings/Config.h"
#include "data/settings/ConnectionString.h"

namespace tamarack::data {

db::ConnectParams connectParamsFor(const settings::Config &config, const QString &path)
{
    return {settings::connectionString(config, path), config.path.DB_USER, config.path.DB_PASSWORD};
}

DM_db_m::DM_db_m() = default;

void DM_db_m::connect(const settings::Config &config)
{
    SQLC_DB.open(connectParamsFor(config, config.path.DB_PATH));
    SQLC_ZIP.open(connectParamsFor(config, config.path.ZIP_PATH));
    m_alive = connectParamsFor(config, config.path.DB_PATH);
}

void DM_db_m::connectBusiness(const settings::Config &config, const QString &path)
{
    SQLC_DB.open(connectParamsFor(config, path));
    m_alive = connectParamsFor(config, path);
}

void DM_db_m::keepAlive()
{
    SQLC_ALIVE.open(m_alive);
    SQLC_ALIVE.close();
}

void DM_db_m::openGenba(const QString &genbaId)
{
    const Params key{{QStringLiteral("GENBA_ID"), Value(genbaId)}};
    fillDataSet(SQLC_DB, CDS_GENBA, QStringLiteral("SELECT * FROM T_GENBA WHERE GENBA_ID = :GENBA_ID"), key);
    fillDataSet(SQLC_DB, CDS_G_S_KUBUN, QStringLiteral("SELECT * FROM T_G_S_KUBUN WHERE GENBA_ID = :GENBA_ID"), key);
    fillDataSet(SQLC_DB, CDS_G_K_KUBUN, QStringLiteral("SELECT * FROM T_G_K_KUBUN WHERE GENBA_ID = :GENBA_ID"), key);
    fillDataSet(SQLC_DB, CDS_G_BUZAI, QStringLiteral("SELECT * FROM T_G_BUZAI WHERE GENBA_ID = :GENBA_ID"), key);
    fillDataSet(SQLC_DB, CDS_G_BUZAI_TSUKI, QStringLiteral("SELECT * FROM T_G_BUZAI_TSUKI WHERE GENBA_ID = :GENBA_ID"), key);
    fillDataSet(SQLC_DB, CDS_G_TEATE, QStringLiteral("SELECT * FROM T_G_TEATE WHERE GENBA_ID = :GENBA_ID"), key);
}

void DM_db_m::openSyain(const QString &syainId)
{
    const Params key{{QStringLiteral("SYAIN_ID"), Value(syainId)}};
    fillDataSet(SQLC_DB, CDS_SYAIN, QStringLiteral("SELECT * FROM T_SYAIN WHERE SYAIN_ID = :SYAIN_ID"), key);
    fillDataSet(SQLC_DB, CDS_SYAIN_G_KUBUN, QStringLiteral("SELECT * FROM T_SYAIN_G_KUBUN WHERE SYAIN_ID = :SYAIN_ID"), key);
    fillDataSet(SQLC_DB, CDS_SYAIN_TEATE, QStringLiteral("SELECT * FROM T_SYAIN_TEATE WHERE SYAIN_ID = :SYAIN_ID"), key);
    fillDataSet(SQLC_DB, CDS_SYAIN_KOJO, QStringLiteral("SELECT * FROM T_SYAIN_KOJO WHERE SYAIN_ID = :SYAIN_ID"), key);
    fillDataSet(SQLC_DB, CDS_SYAIN_SHIKAKU, QStringLiteral("SELECT * FROM T_SYAIN_SHIKAKU WHERE SYAIN_ID = :SYAIN_ID"), key);
}

} // namespace tamarack::data
