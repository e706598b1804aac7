// Allowance lines of the current record: the site's standing allowances, new-line
// defaults and the roll-up into the record's allowance sums.
#include "DMdb_jisseki.h"

#include "LineRows.h"
#include "Words.h"
#include "data/DMdb_lookup.h"
#include "data/Keys.h"
#include "data/MessageSink.h"
#include "db/Statement.h"

namespace tamarack::work_records {

using data::DataSet;

void DM_db_jisseki::JISSEKI_TEATE_CLEAR()
{
    clearLines(CDS_J_TEATE, m_teateFilterKey, recValue(J::JISSEKI_ID).toText());
}

std::optional<Value> DM_db_jisseki::guardAllowance(const QString &syainId, const QString &teateId)
{
    if (!SQLQ_SYAIN_TEATE_READ) {
        SQLQ_SYAIN_TEATE_READ = std::make_unique<db::Statement>(
            m_db, QStringLiteral("SELECT KIN FROM T_SYAIN_TEATE WHERE SYAIN_ID = :SYAIN_ID AND TEATE_ID = :TEATE_ID"));
    }
    db::Statement &q = *SQLQ_SYAIN_TEATE_READ;
    q.bind(QStringLiteral("SYAIN_ID"), Value(syainId));
    q.bind(QStringLiteral("TEATE_ID"), Value(teateId));
    q.open();
    std::optional<Value> kin;
    if (q.fetch())
        kin = q.value(0);
    q.closeCursor();
    return kin;
}

void DM_db_jisseki::JISSEKI_TEATE_READ()
{
    if (m_pasting || recEmpty(J::SYAIN_ID) || !CDS_T_G_TEATE.isOpen() || CDS_T_G_TEATE.isEmpty())
        return;
    const QString syainId = recValue(J::SYAIN_ID).toText();
    forEachLineOf(CDS_J_TEATE, m_teateFilterKey, recValue(J::JISSEKI_ID).toText(), [&](DataSet &lines) {
        for (int i = 0; i < CDS_T_G_TEATE.recordCount(); ++i) {
            const data::RowRef standing = CDS_T_G_TEATE.rowAt(i);
            const QString teateId = standing.value(u"TEATE_ID").toText();
            if (hasLineFor(lines, JT::TEATE_ID, teateId))
                continue; // lines already there stay as they are
            // "該当する隊員": only guards who have the allowance themselves, with their own amount.
            Value amount;
            if (standing.value(u"OUT_KUBUN").toText() != words::OnlyGuardsWhoHaveIt)
                amount = standing.value(u"KINGAKU");
            else if (const auto own = guardAllowance(syainId, teateId))
                amount = *own;
            if (amount.isNull() || amount.toDecimal().isZero())
                continue;
            lines.append();
            lines.field(JT::TEATE_ID).setValue(Value(teateId));
            lines.field(JT::KINGAKU).setValue(amount);
            lines.post();
        }
    });
}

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
    const QString jissekiId = recValue(J::JISSEKI_ID).toText();
    DataSet &masters = m_lookup.CDS_T_TEATE();
    const bool mastersReadable = masters.isOpen() && masters.fieldIndex(u"CHINGIN_KUBUN") >= 0;
    Decimal4 in;
    Decimal4 out;
    for (int i = 0; i < m_teateAll->recordCount(); ++i) {
        const data::RowRef line = m_teateAll->rowAt(i);
        if (line.field(JT::JISSEKI_ID).asText() != jissekiId)
            continue;
        const Decimal4 amount = line.field(JT::KINGAKU).asDecimal();
        const Value teateId = line.field(JT::TEATE_ID).value();
        // An allowance whose master row cannot be read counts for premiums.
        const bool known = mastersReadable && !masters.lookup(u"TEATE_ID", teateId, u"TEATE_ID").isNull();
        if (!known || masters.lookup(u"TEATE_ID", teateId, u"CHINGIN_KUBUN").toText() == words::InWageBase)
            in += amount;
        else
            out += amount;
    }
    rec(J::K_TEATE_IN_KIN).setIfChanged(nullIfZero(in));
    rec(J::K_TEATE_OUT_KIN).setIfChanged(nullIfZero(out));
    rec(J::K_TEATE_KIN).setIfChanged(nullIfZero(in + out));
}

} // namespace tamarack::work_records
