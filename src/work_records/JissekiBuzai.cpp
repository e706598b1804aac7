// Material lines of the current record: the site's standing materials, prices and
// amounts, and the roll-up into the record's material amount.
#include "DMdb_jisseki.h"

#include "AmountCalc.h"
#include "LineRows.h"
#include "PriceConversion.h"
#include "ScopedFlag.h"
#include "Words.h"
#include "data/Keys.h"
#include "data/MessageSink.h"
#include "db/Statement.h"

namespace tamarack::work_records {

using data::DataSet;

// Passes the current record's key to clearBuzai; billingCategoryPullIn calls this when the record
// has no billing category.
void DM_db_jisseki::JISSEKI_BUZAI_CLEAR()
{
    clearBuzai(recordKey());
}

// Appends one line for each standing material of the site that the record lacks, taking quantity,
// unit and both prices from the standing row. Lines already present are left untouched, so a
// second run appends nothing. It returns at once while pasting, when the line dataset is closed,
// or when the site has no standing materials.
void DM_db_jisseki::JISSEKI_BUZAI_READ()
{
    if (m_pasting || !CDS_J_BUZAI.isOpen() || m_standingBuzai.rowCount() == 0)
        return;
    const QString jissekiId = recordKey();
    DataSet &lines = CDS_J_BUZAI;
    // Any line still being edited is posted before the loop starts appending rows.
    lines.post();
    for (int i = 0; i < m_standingBuzai.rowCount(); ++i) {
        const QString buzaiId = m_standingBuzai.at(i, GB::BUZAI_ID).toText();
        // Duplicates are judged by material key within this record. With standing materials A and
        // B and a line for A already present, only B is appended.
        if (m_buzaiLines.has(jissekiId, JB::BUZAI_ID, buzaiId))
            continue;
        lines.append();
        // The material fills unit and prices from its master; the site's own values replace them.
        lines.field(JB::BUZAI_ID).setValue(Value(buzaiId));
        lines.field(JB::SU).setValue(m_standingBuzai.at(i, GB::SU));
        lines.field(JB::TANI).setValue(m_standingBuzai.at(i, GB::TANI));
        lines.field(JB::TANKA).setValue(m_standingBuzai.at(i, GB::TANKA));
        lines.field(JB::G_TANKA).setValue(m_standingBuzai.at(i, GB::G_TANKA));
        lines.post();
    }
}

// Fills the keys of a newly appended material line. J_BUZAI_ID is drawn through drawKey, and the
// record's id, date, customer, site and category are copied from the current record.
void DM_db_jisseki::buzaiNewRecord()
{
    DataSet &b = CDS_J_BUZAI;
    b.field(JB::J_BUZAI_ID).setValue(Value(drawKey(m_db, QStringLiteral("STR_GET_J_BUZAI_ID"))));
    b.field(JB::JISSEKI_ID).setValue(recValue(J::JISSEKI_ID));
    b.field(JB::JISSEKI_DATE).setValue(recValue(J::JISSEKI_DATE));
    b.field(JB::CUST_ID).setValue(recValue(J::CUST_ID));
    b.field(JB::GENBA_ID).setValue(recValue(J::GENBA_ID));
    b.field(JB::G_KUBUN_ID).setValue(recValue(J::G_KUBUN_ID));
}

// Loads unit, price and cost price from T_BUZAI into the current line when a material is chosen.
// When the material is emptied, it clears all three fields.
void DM_db_jisseki::buzaiChosen()
{
    DataSet &b = CDS_J_BUZAI;
    const Value buzaiId = b.field(JB::BUZAI_ID).value();
    if (buzaiId.isNull()) {
        b.field(JB::TANKA).setValue(Value());
        b.field(JB::G_TANKA).setValue(Value());
        b.field(JB::TANI).setValue(Value());
        return;
    }
    // The statement is prepared on first use and kept in SQLQ_BUZAI_READ for later choices.
    if (!SQLQ_BUZAI_READ) {
        SQLQ_BUZAI_READ = std::make_unique<db::Statement>(
            m_db, QStringLiteral("SELECT TANI, TANKA, G_TANKA FROM T_BUZAI WHERE BUZAI_ID = :BUZAI_ID"));
    }
    db::Statement &q = *SQLQ_BUZAI_READ;
    q.bind(QStringLiteral("BUZAI_ID"), buzaiId);
    q.open();
    // The row starts as three null values, so a material with no master row writes null unit and
    // prices.
    std::vector<Value> row(3);
    if (q.fetch())
        row = q.row();
    // The cursor is closed before the fields are written, so the kept statement can be opened
    // again on the next choice.
    q.closeCursor();
    b.field(JB::TANI).setValue(row[0]);
    b.field(JB::TANKA).setValue(row[1]);
    b.field(JB::G_TANKA).setValue(row[2]);
}

// Multiplies quantity by price and rounds with calc::billRound under the site's HASU_SYORI rule,
// telling each step when a trace is attached. For example, 3 × 1,250 gives 3,750 before rounding.
// A null quantity or price gives a null amount, not zero.
Value DM_db_jisseki::buzaiAmountOf(const Value &quantity, const Value &price)
{
    if (quantity.isNull() || price.isNull()) {
        if (m_trace)
            m_trace->step(QStringLiteral("数量か単価がないため金額なし"));
        return {};
    }
    if (m_trace)
        m_trace->step(QStringLiteral("数量 %1 × 単価 %2").arg(CalcTrace::number(quantity), CalcTrace::number(price)));
    return Value(calc::billRound(Decimal4::product({quantity.toDecimal(), price.toDecimal()}), site(ST::HASU_SYORI).toText(),
                                 m_trace));
}

// Recomputes one amount column of the current line from SU and the given price column, for example
// TANKA into KINGAKU or G_TANKA into G_KINGAKU.
void DM_db_jisseki::buzaiAmount(int priceColumn, int amountColumn)
{
    DataSet &b = CDS_J_BUZAI;
    b.field(amountColumn).setIfChanged(buzaiAmountOf(b.field(JB::SU).value(), b.field(priceColumn).value()));
}

// Totals KINGAKU over the record's material lines and hands the total to put, so under a trace it
// is reported instead of written. A record without lines gets null rather than 0.
void DM_db_jisseki::buzaiRollUp()
{
    if (!CDS_JISSEKI_GENBA.isOpen() || CDS_JISSEKI_GENBA.isEmpty())
        return;
    ScopedFlag rollingUp(m_rollingUp);
    Decimal4 total;
    bool any = false;
    m_buzaiLines.forEach(recordKey(), [&](const data::RowRef &line) {
        any = true;
        total += line.field(JB::KINGAKU).asDecimal();
    });
    if (m_trace)
        m_trace->step(QStringLiteral("資機材 = 各行の請求金額の合計"));
    put(J::S_BUZAI_KIN, any ? Value(total) : Value());
    // The reset happens only on a real roll-up; an explanation run leaves m_linesBeforeLinePost as
    // it is.
    if (!m_trace)
        m_linesBeforeLinePost.reset();
}

// Converts TANKA of the material lines with the company's TAX_RITSU, rounding half away from zero
// and reporting through m_messages. It returns false when there are no lines.
bool DM_db_jisseki::convertToTaxExclusivePrice()
{
    DataSet &b = CDS_J_BUZAI;
    if (!b.isOpen() || b.isEmpty())
        return false;
    return convertLinePriceToTaxExclusive(b, JB::TANKA, company(CO::TAX_RITSU).toDecimal(), RoundingMode::HalfAway,
                                          m_messages);
}

// Queries afresh on each call for the distinct non-empty units in T_BUZAI, in the order the
// database returns them.
QStringList DM_db_jisseki::materialUnits()
{
    QStringList units;
    db::Statement q(m_db, QStringLiteral("SELECT DISTINCT TANI FROM T_BUZAI WHERE TANI IS NOT NULL AND TANI <> ''"));
    q.open();
    while (q.fetch())
        units << q.value(0).toText();
    return units;
}

} // namespace tamarack::work_records
