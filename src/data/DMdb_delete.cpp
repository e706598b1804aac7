/*
 * Removes customers, sites and employees together with the rows keyed by them, using the master
 * module's business connection. It also answers whether a site category is still referenced by
 * work records. Each delete builds a list of DELETE statements that share one named key and hands
 * it to deleteAll, which runs them in list order inside a single transaction. The category checks
 * count matching T_JISSEKI rows and report a refusal through the message sink. Only references are
 * held, so the master module and the sink must outlive this object.
 */
#include "data/DMdb_delete.h"

#include "data/DMdb_m.h"
#include "data/MessageSink.h"
#include "db/DbError.h"
#include "db/Statement.h"
#include "data/Provider.h"

namespace tamarack::data {

DM_db_delete::DM_db_delete(DM_db_m &master, MessageSink &messages)
    : m_master(master)
    , m_messages(messages)
{
}

// runInOneTransaction yields a failure value that is empty on success, so negating it gives true
// only when every statement ran. Each statement binds the same parameter name, which must match
// the :name used in its SQL.
bool DM_db_delete::deleteAll(const QStringList &statements, const QString &keyName, const QString &key)
{
    // A failure is rolled back whole; the caller shows its message.
    return !data::runInOneTransaction(m_master.SQLC_DB, [&] {
        for (const QString &sql : statements)
            db::exec(m_master.SQLC_DB, sql, {{keyName, Value(key)}});
    });
}

bool DM_db_delete::CUST_DELETE(const QString &custId)
{
    // The sites' own categories, materials and allowances stay, as they always have.
    return deleteAll({QStringLiteral("DELETE FROM T_GENBA WHERE CUST_ID = :CUST_ID"),
                      QStringLiteral("DELETE FROM T_CUSTMOR WHERE CUST_ID = :CUST_ID")},
                     QStringLiteral("CUST_ID"), custId);
}

bool DM_db_delete::GENBA_DELETE(const QString &genbaId)
{
    // The site row is removed first, then each table keyed by GENBA_ID. All six statements share
    // the single GENBA_ID parameter.
    return deleteAll({QStringLiteral("DELETE FROM T_GENBA WHERE GENBA_ID = :GENBA_ID"),
                      QStringLiteral("DELETE FROM T_G_S_KUBUN WHERE GENBA_ID = :GENBA_ID"),
                      QStringLiteral("DELETE FROM T_G_K_KUBUN WHERE GENBA_ID = :GENBA_ID"),
                      QStringLiteral("DELETE FROM T_G_BUZAI WHERE GENBA_ID = :GENBA_ID"),
                      QStringLiteral("DELETE FROM T_G_BUZAI_TSUKI WHERE GENBA_ID = :GENBA_ID"),
                      QStringLiteral("DELETE FROM T_G_TEATE WHERE GENBA_ID = :GENBA_ID")},
                     QStringLiteral("GENBA_ID"), genbaId);
}

bool DM_db_delete::SYAIN_DELETE(const QString &syainId)
{
    return deleteAll({QStringLiteral("DELETE FROM T_SYAIN WHERE SYAIN_ID = :SYAIN_ID"),
                      QStringLiteral("DELETE FROM T_SYAIN_G_KUBUN WHERE SYAIN_ID = :SYAIN_ID"),
                      QStringLiteral("DELETE FROM T_SYAIN_TEATE WHERE SYAIN_ID = :SYAIN_ID"),
                      QStringLiteral("DELETE FROM T_SYAIN_KOJO WHERE SYAIN_ID = :SYAIN_ID"),
                      QStringLiteral("DELETE FROM T_SYAIN_SHIKAKU WHERE SYAIN_ID = :SYAIN_ID")},
                     QStringLiteral("SYAIN_ID"), syainId);
}

// Only the column name is spliced into the SQL, and both callers pass a fixed literal. COUNT(*)
// comes back as a Value read through toInt.
bool DM_db_delete::unusedCategory(const QString &column, const QString &key)
{
    // `column` is one of two fixed names; the key travels as a parameter.
    const Value su = db::scalar(m_master.SQLC_DB,
                                QStringLiteral("SELECT COUNT(*) AS SU FROM T_JISSEKI WHERE %1 = :KEY").arg(column),
                                {{QStringLiteral("KEY"), Value(key)}});
    // Any nonzero count refuses the delete. For example, 3 work records using the category make
    // this return false after the warning has been shown.
    if (su.toInt() == 0)
        return true;
    m_messages.warning(QStringLiteral("実績入力で使用されているので削除できません。"));
    return false;
}

// Both checks go through unusedCategory and differ only in which T_JISSEKI column they test.
bool DM_db_delete::G_S_KUBUN_DELETE_CHK(const QString &gSKubunId)
{
    return unusedCategory(QStringLiteral("G_S_KUBUN_ID"), gSKubunId);
}

bool DM_db_delete::G_K_KUBUN_DELETE_CHK(const QString &gKKubunId)
{
    return unusedCategory(QStringLiteral("G_K_KUBUN_ID"), gKKubunId);
}

} // namespace tamarack::data
