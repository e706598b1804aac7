/*
 * Writes the master module's site or employee datasets back to their tables through commitDataSets
 * on the business connection. genbaWrites pairs each site dataset with its table and is shared by
 * GENBA_COMMIT and GENBA_TRIGER. GENBA_TRIGER also passes a callback, run within the same commit,
 * that moves the site's work records, materials and allowances to the site's current customer and
 * duty category. The employee save lists its five dataset and table pairs inline.
 */
#include "data/DMtrigger.h"

#include "data/DMdb_m.h"
#include "data/Provider.h"
#include "db/Statement.h"

namespace tamarack::data {

namespace {

std::vector<TableWrite> genbaWrites(DM_db_m &m)
{
    // Both site saves use this one list, so a table added here is saved by both.
    return {{&m.CDS_GENBA, QStringLiteral("T_GENBA")},
            {&m.CDS_G_S_KUBUN, QStringLiteral("T_G_S_KUBUN")},
            {&m.CDS_G_K_KUBUN, QStringLiteral("T_G_K_KUBUN")},
            {&m.CDS_G_BUZAI, QStringLiteral("T_G_BUZAI")},
            {&m.CDS_G_BUZAI_TSUKI, QStringLiteral("T_G_BUZAI_TSUKI")},
            {&m.CDS_G_TEATE, QStringLiteral("T_G_TEATE")}};
}

} // namespace

bool DM_trigger::GENBA_COMMIT(QString *error)
{
    return commitDataSets(m_master.SQLC_DB, genbaWrites(m_master), error);
}

bool DM_trigger::GENBA_TRIGER(const QString &custId, const QString &genbaId, const QString &gKubunId, QString *error)
{
    db::Connection &c = m_master.SQLC_DB;
    return commitDataSets(c, genbaWrites(m_master), error, [&] {
        // All three keys are bound by name to every UPDATE below; only the table name differs
        // between the statements.
        const Params keys{{QStringLiteral("CUST_ID"), Value(custId)},
                          {QStringLiteral("G_KUBUN_ID"), Value(gKubunId)},
                          {QStringLiteral("GENBA_ID"), Value(genbaId)}};
        // IS DISTINCT FROM also counts a null CUST_ID or G_KUBUN_ID as different from a set value,
        // so such rows get the site's values too.
        for (const QString &table : {QStringLiteral("T_JISSEKI"), QStringLiteral("T_J_BUZAI"), QStringLiteral("T_J_TEATE")})
            // Rows that already follow are left alone: a write would give them a new record
            // version, and an entry window holding them would see a change by another desk.
            db::exec(c, QStringLiteral("UPDATE %1 SET CUST_ID = :CUST_ID, G_KUBUN_ID = :G_KUBUN_ID WHERE GENBA_ID = :GENBA_ID "
                                       "AND (CUST_ID IS DISTINCT FROM :CUST_ID OR G_KUBUN_ID IS DISTINCT FROM :G_KUBUN_ID)")
                            .arg(table),
                     keys);
    });
}

bool DM_trigger::SYAIN_COMMIT(QString *error)
{
    DM_db_m &m = m_master;
    // Unlike GENBA_TRIGER, the employee save passes no callback, so no other table is touched.
    return commitDataSets(m.SQLC_DB,
                          {{&m.CDS_SYAIN, QStringLiteral("T_SYAIN")},
                           {&m.CDS_SYAIN_G_KUBUN, QStringLiteral("T_SYAIN_G_KUBUN")},
                           {&m.CDS_SYAIN_TEATE, QStringLiteral("T_SYAIN_TEATE")},
                           {&m.CDS_SYAIN_KOJO, QStringLiteral("T_SYAIN_KOJO")},
                           {&m.CDS_SYAIN_SHIKAKU, QStringLiteral("T_SYAIN_SHIKAKU")}},
                          error);
}

} // namespace tamarack::data
