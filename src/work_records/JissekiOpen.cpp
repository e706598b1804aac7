// Loading a site's records for a period, and writing them back.
#include "DMdb_jisseki.h"

#include "JissekiMessages.h"
#include "data/MessageSink.h"
#include "data/Provider.h"

namespace tamarack::work_records {

using data::DataSet;
using data::Params;

// Reloads the site's own category, material and allowance tables, and its site row joined to its
// customer and category. It is keyed by m_genbaId, so callers must set that member first, as open
// does.
void DM_db_jisseki::refreshSite()
{
    const Params site{{QStringLiteral("GENBA_ID"), Value(m_genbaId)}};
    fillDataSet(m_db, CDS_T_G_S_KUBUN,
                QStringLiteral("SELECT * FROM T_G_S_KUBUN WHERE GENBA_ID = :GENBA_ID ORDER BY G_S_KUBUN_CD"), site);
    fillDataSet(m_db, CDS_T_G_K_KUBUN,
                QStringLiteral("SELECT * FROM T_G_K_KUBUN WHERE GENBA_ID = :GENBA_ID ORDER BY G_K_KUBUN_CD"), site);
    fillDataSet(m_db, CDS_T_G_BUZAI,
                QStringLiteral("SELECT * FROM T_G_BUZAI WHERE GENBA_ID = :GENBA_ID ORDER BY BUZAI_ID"), site);
    fillDataSet(m_db, CDS_T_G_TEATE,
                QStringLiteral("SELECT * FROM T_G_TEATE WHERE GENBA_ID = :GENBA_ID ORDER BY TEATE_ID"), site);
    fillDataSet(m_db, CDS_M_GENBA,
                QStringLiteral("SELECT G.*, C.CUST_CD, C.CUST_NAME, C.CUST_NAME_KANA, GS.G_KUBUN_CD, GS.G_KUBUN_NAME "
                               "FROM T_GENBA G "
                               "LEFT OUTER JOIN T_CUSTMOR C ON G.CUST_ID = C.CUST_ID "
                               "LEFT OUTER JOIN T_G_KUBUN GS ON G.G_KUBUN_ID = GS.G_KUBUN_ID "
                               "WHERE G.GENBA_ID = :GENBA_ID"),
                site);
}

void DM_db_jisseki::open(const QString &genbaId, QDate from, QDate to)
{
    // Closing first clears the filters, filter keys and copied key left by the previous site or
    // period before the new values are stored.
    close();
    m_genbaId = genbaId;
    m_from = from;
    m_to = to;
    refreshSite();
    const Params period{{QStringLiteral("GENBA_ID"), Value(genbaId)},
                        {QStringLiteral("S_DATE"), Value(from)},
                        {QStringLiteral("E_DATE"), Value(to)}};
    // The lines first, so that the records' first scroll can filter them. With their record
    // versions, a save finds each row by key and version.
    fillDataSet(m_db, CDS_J_BUZAI,
                QStringLiteral("SELECT T_J_BUZAI.*, RDB$RECORD_VERSION FROM T_J_BUZAI WHERE GENBA_ID = :GENBA_ID "
                               "AND JISSEKI_DATE >= :S_DATE "
                               "AND JISSEKI_DATE <= :E_DATE ORDER BY JISSEKI_DATE, J_BUZAI_ID"),
                period);
    fillDataSet(m_db, CDS_J_TEATE,
                QStringLiteral("SELECT T_J_TEATE.*, RDB$RECORD_VERSION FROM T_J_TEATE WHERE GENBA_ID = :GENBA_ID "
                               "AND JISSEKI_DATE >= :S_DATE "
                               "AND JISSEKI_DATE <= :E_DATE ORDER BY JISSEKI_DATE, J_TEATE_ID"),
                period);
    fillDataSet(m_db, CDS_JISSEKI_GENBA,
                QStringLiteral("SELECT T_JISSEKI.*, RDB$RECORD_VERSION FROM T_JISSEKI WHERE GENBA_ID = :GENBA_ID "
                               "AND JISSEKI_DATE >= :S_DATE "
                               "AND JISSEKI_DATE <= :E_DATE ORDER BY SORT_ID"),
                period);
    // The last row by SORT_ID becomes current, and the two line filters below take that row's key.
    CDS_JISSEKI_GENBA.last();
    // This must follow last(): filterLines uses recordKey(), so running it before the records are
    // positioned would filter the lines to the wrong record.
    JISSEKI_BUZAI_FILTER_ON();
    JISSEKI_TEATE_FILTER_ON();
}

void DM_db_jisseki::close()
{
    // Each set is unfiltered before it closes, so a reopened set does not start with a filter
    // predicate still holding an earlier record's key.
    for (DataSet *ds : {&CDS_JISSEKI_GENBA, &CDS_J_BUZAI, &CDS_J_TEATE}) {
        ds->setFiltered(false);
        ds->close();
    }
    for (DataSet *ds : {&CDS_M_GENBA, &CDS_T_G_S_KUBUN, &CDS_T_G_K_KUBUN, &CDS_T_G_BUZAI, &CDS_T_G_TEATE})
        ds->close();
    m_teateFilterKey.clear();
    m_buzaiFilterKey.clear();
    // A copied key from the records being closed cannot be pasted into another site's or period's
    // rows.
    m_copiedKey.clear();
    closeStatements();
}

bool DM_db_jisseki::JISSEKI_GENBA_COMMIT(QString *error)
{
    // Each data set is paired with the table its changes are written to. The result is false, with
    // the reason in error, when the write fails.
    return data::commitDataSets(m_db,
                                {{&CDS_JISSEKI_GENBA, QStringLiteral("T_JISSEKI")},
                                 {&CDS_J_BUZAI, QStringLiteral("T_J_BUZAI")},
                                 {&CDS_J_TEATE, QStringLiteral("T_J_TEATE")}},
                                error);
}

bool DM_db_jisseki::commit()
{
    // Pending edits are posted first, so that a line's or record's refusal is shown as a warning
    // and stops the save before anything is written.
    if (!postAll())
        return false;
    // A row inserted and left without a date would be saved where no period ever finds it.
    for (int i = 0; i < CDS_JISSEKI_GENBA.recordCount(); ++i) {
        if (CDS_JISSEKI_GENBA.rowAt(i).field(J::JISSEKI_DATE).isNull()) {
            // The dateless row is made current so the warning points at the row that needs the
            // date.
            CDS_JISSEKI_GENBA.moveTo(i);
            m_messages.warning(messages::dateRequired());
            return false;
        }
    }
    QString error;
    // The first dateless row stops the loop at the check above, so this write is reached only when
    // every row has a date.
    if (!JISSEKI_GENBA_COMMIT(&error)) {
        m_messages.error(error);
        return false;
    }
    return true;
}

bool DM_db_jisseki::hasPendingChanges() const
{
    for (const DataSet *ds : {&CDS_JISSEKI_GENBA, &CDS_J_BUZAI, &CDS_J_TEATE}) {
        // A row still being edited counts as a change even though it has not been posted yet.
        if (ds->isEditing() || ds->hasPendingChanges())
            return true;
    }
    return false;
}

void DM_db_jisseki::discard()
{
    // The record's edit first: giving it up restores its lines, which are then dropped with the rest.
    CDS_JISSEKI_GENBA.cancel();
    // The record set was already cancelled above, so in this loop it only drops its other changes,
    // after those of both line sets.
    for (DataSet *ds : {&CDS_J_BUZAI, &CDS_J_TEATE, &CDS_JISSEKI_GENBA}) {
        ds->cancel();
        ds->cancelUpdates();
    }
}

} // namespace tamarack::work_records
