// The command line's recalculation of a site's period: read, recalculated and written a
// part at a time, so that memory stays flat however many records the site has.
#include "DMdb_jisseki.h"

#include "data/Provider.h"
#include "db/DbError.h"
#include "db/Transaction.h"

#include <QSet>
#include <limits>

namespace tamarack::work_records {

namespace {

const QString RecordsSql = QStringLiteral(
    "SELECT T_JISSEKI.*, RDB$RECORD_VERSION FROM T_JISSEKI WHERE GENBA_ID = :GENBA_ID "
    "AND JISSEKI_DATE >= :S_DATE AND JISSEKI_DATE <= :E_DATE ORDER BY SORT_ID, JISSEKI_ID");

// The lines the entry window would load (their own site and date in the period) of the
// records above, in the records' order: each part of the records is followed by its lines.
QString linesSql(const QString &table, const QString &key)
{
    return QStringLiteral("SELECT L.*, L.RDB$RECORD_VERSION FROM T_JISSEKI J JOIN %1 L ON L.JISSEKI_ID = J.JISSEKI_ID "
                          "WHERE J.GENBA_ID = :GENBA_ID AND J.JISSEKI_DATE >= :S_DATE AND J.JISSEKI_DATE <= :E_DATE "
                          "AND L.GENBA_ID = :GENBA_ID AND L.JISSEKI_DATE >= :S_DATE AND L.JISSEKI_DATE <= :E_DATE "
                          "ORDER BY J.SORT_ID, J.JISSEKI_ID, L.JISSEKI_DATE, L.%2")
        .arg(table, key);
}

} // namespace

std::optional<RecalcCount> DM_db_jisseki::recalculatePeriod(const QString &genbaId, QDate from, QDate to,
                                                             RecalcSide side)
{
    close();
    m_genbaId = genbaId;
    m_from = from;
    m_to = to;
    // One transaction as the entry window's save: all or nothing. The parts only bound memory.
    db::Transaction transaction(m_db);
    refreshSite();
    const data::Params period{{QStringLiteral("GENBA_ID"), Value(genbaId)},
                              {QStringLiteral("S_DATE"), Value(from)},
                              {QStringLiteral("E_DATE"), Value(to)}};
    data::QueryStream records(m_db, CDS_JISSEKI_GENBA, RecordsSql, period);
    data::QueryStream buzai(m_db, CDS_J_BUZAI, linesSql(QStringLiteral("T_J_BUZAI"), QStringLiteral("J_BUZAI_ID")), period);
    data::QueryStream teate(m_db, CDS_J_TEATE, linesSql(QStringLiteral("T_J_TEATE"), QStringLiteral("J_TEATE_ID")), period);
    const int recordKey = records.columnIndex(QStringLiteral("JISSEKI_ID"));
    QSet<QString> keys; // of the part's records
    auto ofPart = [&keys](int column) {
        return [&keys, column](const std::vector<Value> &row) { return keys.contains(row[size_t(column)].toText()); };
    };
    const auto buzaiOfPart = ofPart(buzai.columnIndex(QStringLiteral("JISSEKI_ID")));
    const auto teateOfPart = ofPart(teate.columnIndex(QStringLiteral("JISSEKI_ID")));
    constexpr int AllOfThem = std::numeric_limits<int>::max();

    RecalcCount count;
    {
        BulkWork bulk(*this); // no line filtering while the parts are loaded
        for (;;) {
            keys.clear();
            const int taken = records.fill(std::max(1, recalcChunk), [&](const std::vector<Value> &row) {
                keys.insert(row[size_t(recordKey)].toText());
                return true;
            });
            if (taken == 0)
                break;
            buzai.fill(AllOfThem, buzaiOfPart);
            teate.fill(AllOfThem, teateOfPart);
            const int done = recalculate(side);
            if (done < 0) {
                close();
                return std::nullopt; // the refusal was shown; the transaction rolls back
            }
            count.records += done;
            count.changed += CDS_JISSEKI_GENBA.changeCount();
            data::applyUpdates(m_db, CDS_JISSEKI_GENBA, QStringLiteral("T_JISSEKI"));
            data::applyUpdates(m_db, CDS_J_BUZAI, QStringLiteral("T_J_BUZAI"));
            data::applyUpdates(m_db, CDS_J_TEATE, QStringLiteral("T_J_TEATE"));
        }
        // Every line belongs to a record read above; one left over means the orders differ.
        if (buzai.fill(1) > 0 || teate.fill(1) > 0)
            throw db::DbError(db::ErrorCategory::Other, QStringLiteral("lines out of their records' order"));
    }
    transaction.commit();
    close();
    return count;
}

} // namespace tamarack::work_records
