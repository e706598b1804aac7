// Allowance lines of the current record: the site's standing allowances, new-line
// defaults and the roll-up into the record's allowance sums.
#include "DMdb_jisseki.h"

#include "LineRows.h"
#include "ScopedFlag.h"
#include "Words.h"
#include "data/DMdb_lookup.h"
#include "data/Keys.h"
#include "data/MessageSink.h"
#include "db/Statement.h"

namespace tamarack::work_records {

using data::DataSet;

void DM_db_jisseki::JISSEKI_TEATE_CLEAR()
{
    clearTeate(recordKey());
}

// Reads the guard's own amount for an allowance from T_SYAIN_TEATE, or nullopt when the guard has
// no row for it. While m_bulk is above zero, each result is cached under the guard and allowance
// ids joined by a unit separator. A miss is cached as well, so the same pair is never queried
// twice in one bulk run.
std::optional<Value> DM_db_jisseki::guardAllowance(const QString &syainId, const QString &teateId)
{
    // Bulk work asks once per guard and allowance, not once per record.
    const QString cacheKey = syainId + QChar(u'\x1f') + teateId;
    if (m_bulk > 0) {
        if (const auto it = m_guardAllowances.constFind(cacheKey); it != m_guardAllowances.cend())
            return *it;
    }
    // The statement is prepared on first use and kept, and each call only rebinds the two
    // parameters.
    if (!SQLQ_SYAIN_TEATE_READ) {
        SQLQ_SYAIN_TEATE_READ = std::make_unique<db::Statement>(
            m_db, QStringLiteral("SELECT KIN FROM T_SYAIN_TEATE WHERE SYAIN_ID = :SYAIN_ID AND TEATE_ID = :TEATE_ID"));
    }
    db::Statement &q = *SQLQ_SYAIN_TEATE_READ;
    q.bind(QStringLiteral("SYAIN_ID"), Value(syainId));
    q.bind(QStringLiteral("TEATE_ID"), Value(teateId));
    q.open();
    std::optional<Value> kin;
    // Only the first row's KIN is taken. A row whose KIN is null gives a present but null value,
    // which the caller treats like a missing one.
    if (q.fetch())
        kin = q.value(0);
    // Closing the cursor lets the next call reopen the same prepared statement.
    q.closeCursor();
    // Outside bulk work nothing is cached, so each call reads the table as it is now.
    if (m_bulk > 0)
        m_guardAllowances.insert(cacheKey, kin);
    return kin;
}

// Adds one line per standing allowance of the site that the current record lacks. It does nothing
// while pasting, without a guard, with the lines dataset closed, or when the site has no standing
// allowances.
void DM_db_jisseki::JISSEKI_TEATE_READ()
{
    if (m_pasting || recEmpty(J::SYAIN_ID) || !CDS_J_TEATE.isOpen() || m_standingTeate.rowCount() == 0)
        return;
    const QString syainId = recValue(J::SYAIN_ID).toText();
    const QString jissekiId = recordKey();
    DataSet &lines = CDS_J_TEATE;
    // Any pending edit of a line is posted before the loop starts appending.
    lines.post();
    for (int i = 0; i < m_standingTeate.rowCount(); ++i) {
        const QString teateId = m_standingTeate.at(i, GT::TEATE_ID).toText();
        if (m_teateLines.has(jissekiId, JT::TEATE_ID, teateId))
            continue; // lines already there stay as they are
        // "該当する隊員": only guards who have the allowance themselves, with their own amount.
        Value amount;
        // For any other OUT_KUBUN the site's own KINGAKU is used. For OnlyGuardsWhoHaveIt the
        // guard's amount is used, and a guard without one gets no amount.
        if (m_standingTeate.at(i, GT::OUT_KUBUN).toText() != words::OnlyGuardsWhoHaveIt)
            amount = m_standingTeate.at(i, GT::KINGAKU);
        else if (const auto own = guardAllowance(syainId, teateId))
            amount = *own;
        // A missing or zero amount adds no line. For example, an only-holders allowance for a
        // guard with no T_SYAIN_TEATE row is skipped.
        if (amount.isNull() || amount.toDecimal().isZero())
            continue;
        lines.append();
        lines.field(JT::TEATE_ID).setValue(Value(teateId));
        lines.field(JT::KINGAKU).setValue(amount);
        lines.post();
    }
}

// Fills a new line with a fresh key drawn through STR_GET_J_TEATE_ID. It also copies the record's
// id, date, guard, customer, site and G_KUBUN_ID as they are at that moment.
void DM_db_jisseki::teateNewRecord()
{
    DataSet &t = CDS_J_TEATE;
    t.field(JT::J_TEATE_ID).setValue(Value(drawKey(m_db, QStringLiteral("STR_GET_J_TEATE_ID"))));
    t.field(JT::JISSEKI_ID).setValue(recValue(J::JISSEKI_ID));
    t.field(JT::JISSEKI_DATE).setValue(recValue(J::JISSEKI_DATE));
    t.field(JT::SYAIN_ID).setValue(recValue(J::SYAIN_ID));
    t.field(JT::CUST_ID).setValue(recValue(J::CUST_ID));
    t.field(JT::GENBA_ID).setValue(recValue(J::GENBA_ID));
    t.field(JT::G_KUBUN_ID).setValue(recValue(J::G_KUBUN_ID));
}

void DM_db_jisseki::teateRollUp()
{
    if (!CDS_JISSEKI_GENBA.isOpen() || CDS_JISSEKI_GENBA.isEmpty())
        return;
    // m_rollingUp stays raised while the three sums are written, and it is cleared when the method
    // returns.
    ScopedFlag rollingUp(m_rollingUp);
    Decimal4 in;
    Decimal4 out;
    m_teateLines.forEach(recordKey(), [&](const data::RowRef &line) {
        const Decimal4 amount = line.field(JT::KINGAKU).asDecimal();
        const Value teateId = line.field(JT::TEATE_ID).value();
        // An allowance whose master row cannot be read counts for premiums.
        const bool inWageBase =
            !m_allowances.has(teateId) || m_allowances.value(teateId, TM::CHINGIN_KUBUN).toText() == words::InWageBase;
        if (inWageBase)
            in += amount;
        else
            out += amount;
        if (m_trace) {
            const data::DataSet &allowances = m_lookup.CDS_T_TEATE();
            m_trace->step(QStringLiteral("%1 %2 %3（%4）")
                              .arg(allowances.lookup(u"TEATE_ID", teateId, u"TEATE_CD").toText(),
                                   allowances.lookup(u"TEATE_ID", teateId, u"TEATE_NAME").toText(), CalcTrace::number(amount),
                                   inWageBase ? QStringLiteral("賃金対象：割増の手当加算に入る") : QStringLiteral("賃金対象外")));
        }
    });
    // A sum of zero is stored as null, for instance when the record has no lines.
    put(J::K_TEATE_IN_KIN, nullIfZero(in));
    put(J::K_TEATE_OUT_KIN, nullIfZero(out));
    put(J::K_TEATE_KIN, nullIfZero(in + out));
    // Under a trace, m_linesBeforeLinePost is left as it is.
    if (!m_trace)
        m_linesBeforeLinePost.reset();
}

} // namespace tamarack::work_records
