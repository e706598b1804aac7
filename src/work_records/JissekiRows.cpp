// Row operations of the entry window: insert, copy and paste, delete, move, copy
// from the row above, recalculation from the masters, subtotal rows.
#include "DMdb_jisseki.h"

#include "JissekiMessages.h"
#include "ScopedFlag.h"
#include "Words.h"
#include "data/MessageSink.h"
#include "db/Connection.h"
#include "db/Transaction.h"

#include <optional>

namespace tamarack::work_records {

using data::DataSet;
using data::RowId;

namespace {

// The fields a pasted row takes from its source, in the order they are written: each
// write runs its calculations, so rates come from the masters while the copied hours
// overwrite the computed ones.
constexpr int PastedFields[] = {
    J::JISSEKI_DATE,   J::SYAIN_ID,       J::MINARAI_FLG,    J::K_KYUJITSU_KUBUN, J::TYUSHI_FLG,
    J::S_JOBAN,        J::S_GEBAN,        J::G_S_KUBUN_ID,   J::S_KYUKEI_JIKAN,   J::S_KIHON_JIKAN,
    J::S_ZANGYO_JIKAN, J::K_JOBAN,        J::K_GEBAN,        J::G_K_KUBUN_ID,     J::K_KYUKEI_JIKAN,
    J::K_KIHON_JIKAN,  J::K_ZANGYO_JIKAN, J::K_SHINYA_JIKAN, J::K_KYUJITSU_JIKAN, J::BIKOU,
};

} // namespace

// The guard nests through the m_bulk counter. Only the outermost guard turns the line grids'
// controls off and removes both line filters, so that bulk work sees every line and no grid
// redraws row by row.
DM_db_jisseki::BulkWork::BulkWork(DM_db_jisseki &dm) : m_dm(dm)
{
    if (m_dm.m_bulk++ > 0)
        return;
    for (DataSet *lines : {&m_dm.CDS_J_TEATE, &m_dm.CDS_J_BUZAI})
        lines->disableControls();
    m_dm.JISSEKI_TEATE_FILTER_OFF();
    m_dm.JISSEKI_BUZAI_FILTER_OFF();
}

DM_db_jisseki::BulkWork::~BulkWork()
{
    // Only the last guard to end restores the grids. It clears the guard allowances, filters the
    // lines to the current record again and re-enables the controls.
    if (--m_dm.m_bulk > 0)
        return;
    m_dm.m_guardAllowances.clear();
    try {
        // Filtering posts any pending line first, and that post can throw. Catching the throw here
        // keeps it from leaving the destructor.
        m_dm.JISSEKI_BUZAI_FILTER_ON();
        m_dm.JISSEKI_TEATE_FILTER_ON();
    } catch (const data::DataSetError &) {
        // A line that cannot be posted keeps the grids unfiltered; its refusal is shown when it is next posted.
    }
    for (DataSet *lines : {&m_dm.CDS_J_TEATE, &m_dm.CDS_J_BUZAI})
        lines->enableControls();
}

// The line sets are posted before the record set because a line's roll-up may start an edit of the
// record, which must then be posted as well. The first refusal is warned and stops the loop.
bool DM_db_jisseki::postAll()
{
    for (DataSet *ds : {&CDS_J_BUZAI, &CDS_J_TEATE, &CDS_JISSEKI_GENBA}) {
        QString why;
        if (ds->isOpen() && !ds->tryPost(&why)) {
            m_messages.warning(why);
            return false;
        }
    }
    return true;
}

// Runs the four pay-amount calculations in turn so their results reflect the current hours and
// allowances.
void DM_db_jisseki::payAmounts()
{
    K_KIHON_KIN_CALC();
    K_ZANGYO_KIN_CALC();
    K_SHINYA_KIN_CALC();
    K_KYUJITSU_KIN_CALC();
}

void DM_db_jisseki::insertRow()
{
    DataSet &r = CDS_JISSEKI_GENBA;
    if (!postAll())
        return;
    if (r.isEmpty()) {
        r.append();
        return;
    }
    // The new row takes the current row's place; it and every row after it move down one.
    std::vector<std::pair<RowId, Value>> following;
    // Example: rows with SORT_ID 10, 20, 30 and current index 1 give following = [(row20, 20),
    // (row30, 30)]. The new row takes 20, row20 takes 30, and row30 takes the value the append
    // drew.
    for (int i = r.currentIndex(); i < r.recordCount(); ++i)
        following.emplace_back(r.rowIdAt(i), r.rowAt(i).field(J::SORT_ID).value());

    BulkWork bulk(*this);
    // The new row and each shifted row are posted while the new row still has no date, so the date
    // check is held off until this scope ends.
    ScopedFlag suspended(m_dateCheckSuspended); // the new row has no date yet
    r.append();
    // This is the SORT_ID the append gave the new row. It becomes spare once the row takes the
    // current row's number, and the last shifted row takes it.
    const Value drawn = recValue(J::SORT_ID);
    rec(J::SORT_ID).setValue(following.front().second);
    r.post();
    const RowId inserted = r.currentRowId();
    for (size_t k = 0; k < following.size(); ++k) {
        r.moveToRow(following[k].first);
        rec(J::SORT_ID).setValue(k + 1 < following.size() ? following[k + 1].second : drawn);
        r.post();
    }
    r.moveToRow(inserted);
}

void DM_db_jisseki::copyRow()
{
    if (CDS_JISSEKI_GENBA.isOpen() && !CDS_JISSEKI_GENBA.isEmpty())
        m_copiedKey = recValue(J::JISSEKI_ID).toText();
}

bool DM_db_jisseki::pasteRow()
{
    DataSet &r = CDS_JISSEKI_GENBA;
    if (m_copiedKey.isEmpty() || !postAll())
        return false;
    // The flag stays set until the paste returns, covering every field write and line append
    // below.
    ScopedFlag pasting(m_pasting);

    int source = -1;
    // The source is found by key among the loaded rows. If that row is no longer loaded, nothing
    // is pasted.
    for (int i = 0; i < r.recordCount() && source < 0; ++i) {
        if (r.rowAt(i).field(J::JISSEKI_ID).asText() == m_copiedKey)
            source = i;
    }
    if (source < 0)
        return false;
    // The source's field values and lines are read before the append because the append changes
    // the current record.
    std::vector<Value> values;
    for (int f : PastedFields)
        values.push_back(r.rowAt(source).field(f).value());
    struct TeateLine {
        Value teateId, kingaku;
    };
    struct BuzaiLine {
        Value buzaiId, su, tani, tanka, gTanka;
    };
    std::vector<TeateLine> teate;
    m_teateLines.forEach(m_copiedKey, [&teate](const data::RowRef &line) {
        teate.push_back({line.field(JT::TEATE_ID).value(), line.field(JT::KINGAKU).value()});
    });
    std::vector<BuzaiLine> buzai;
    m_buzaiLines.forEach(m_copiedKey, [&buzai](const data::RowRef &line) {
        buzai.push_back({line.field(JB::BUZAI_ID).value(), line.field(JB::SU).value(), line.field(JB::TANI).value(),
                         line.field(JB::TANKA).value(), line.field(JB::G_TANKA).value()});
    });

    r.append();
    for (size_t i = 0; i < values.size(); ++i)
        rec(PastedFields[i]).setValue(values[i]);
    // The lines are appended while the new row is current, after its fields are set.
    for (const TeateLine &l : teate) {
        CDS_J_TEATE.append();
        CDS_J_TEATE.field(JT::TEATE_ID).setValue(l.teateId);
        CDS_J_TEATE.field(JT::KINGAKU).setValue(l.kingaku);
        CDS_J_TEATE.post();
    }
    for (const BuzaiLine &l : buzai) {
        CDS_J_BUZAI.append();
        CDS_J_BUZAI.field(JB::BUZAI_ID).setValue(l.buzaiId);
        CDS_J_BUZAI.field(JB::SU).setValue(l.su);
        CDS_J_BUZAI.field(JB::TANI).setValue(l.tani);
        CDS_J_BUZAI.field(JB::TANKA).setValue(l.tanka);
        CDS_J_BUZAI.field(JB::G_TANKA).setValue(l.gTanka);
        CDS_J_BUZAI.post();
    }
    // The premiums were computed before the copied allowances arrived; their hourly
    // add-on must include them, as it does on the source row.
    payAmounts();
    return true;
}

bool DM_db_jisseki::copyAndPasteRow()
{
    // The old key is cleared so that, when copyRow finds nothing to copy, the paste fails instead
    // of pasting an earlier copy.
    m_copiedKey.clear();
    copyRow();
    return pasteRow();
}

bool DM_db_jisseki::deleteRow()
{
    DataSet &r = CDS_JISSEKI_GENBA;
    if (!postAll() || !r.isOpen() || r.isEmpty())
        return false;
    if (!m_messages.confirm(messages::deleteRowQuestion()))
        return false;
    // The row's lines are cleared while the row to delete is still current, before the row itself
    // goes.
    JISSEKI_TEATE_CLEAR();
    JISSEKI_BUZAI_CLEAR();
    r.remove();
    return true;
}

bool DM_db_jisseki::moveUp()
{
    return move(-1);
}

bool DM_db_jisseki::moveDown()
{
    return move(1);
}

// Moves the current row by swapping its SORT_ID with its neighbour's. For example, moving index 2
// (SORT_ID 30) with step -1 gives it 20 and gives the row at index 1 the value 30. The move is
// refused at either end of the list.
bool DM_db_jisseki::move(int step)
{
    DataSet &r = CDS_JISSEKI_GENBA;
    if (!postAll() || !r.isOpen() || r.isEmpty())
        return false;
    const int from = r.currentIndex();
    const int to = from + step;
    if (to < 0 || to >= r.recordCount())
        return false;
    const RowId moving = r.currentRowId();
    const RowId neighbour = r.rowIdAt(to);
    const Value mine = recValue(J::SORT_ID);
    const Value theirs = r.rowAt(to).field(J::SORT_ID).value();
    rec(J::SORT_ID).setValue(theirs);
    r.post();
    r.moveToRow(neighbour);
    rec(J::SORT_ID).setValue(mine);
    r.post();
    r.moveToRow(moving);

    if (recValue(J::SYOKEI_FLG).toText() == words::Subtotal) {
        // A subtotal row closes the group above it, so it takes that group's date.
        const int at = r.currentIndex();
        // At the first row there is no row above, so the date comes from the row below. With one
        // row, dateFrom is 1 and the check below skips it.
        const int dateFrom = at > 0 ? at - 1 : at + 1;
        if (dateFrom < r.recordCount()) {
            rec(J::JISSEKI_DATE).setValue(r.rowAt(dateFrom).field(J::JISSEKI_DATE).value());
            QString why;
            if (!r.tryPost(&why))
                m_messages.warning(why);
        }
    }
    return true;
}

// The row a value is copied from: the previous one, or the last saved one while a
// new row is being entered.
int DM_db_jisseki::rowAbove()
{
    DataSet &r = CDS_JISSEKI_GENBA;
    if (r.state() == data::DataSetState::Insert) {
        for (int i = r.recordCount() - 1; i >= 0; --i) {
            if (r.rowIdAt(i) != 0)
                return i;
        }
        return -1;
    }
    return r.currentIndex() - 1;
}

bool DM_db_jisseki::copyFromAbove(int column)
{
    DataSet &r = CDS_JISSEKI_GENBA;
    if (!r.isOpen() || r.isEmpty() || column < 0 || column >= r.fieldCount())
        return false;
    const data::FieldDef &def = r.fieldDefs()[column];
    // Only stored, writable columns are copied, and a subtotal row takes nothing from above.
    if (!def.isStored() || def.readOnly || recValue(J::SYOKEI_FLG).toText() == words::Subtotal)
        return false;
    const int above = rowAbove();
    if (above < 0)
        return false;
    rec(column).setValue(r.rowAt(above).field(column).value());
    return true;
}

// Returns -1 when the set is closed or a post is refused, 0 for no rows, and otherwise the number
// of rows recalculated. Pay skips the billing pull-in, Billing skips the pay pull-in, and All runs
// both.
int DM_db_jisseki::recalculate(RecalcSide side)
{
    DataSet &r = CDS_JISSEKI_GENBA;
    if (!r.isOpen() || !postAll())
        return -1;
    if (r.isEmpty())
        return 0;
    const RowId was = r.currentRowId();
    data::ControlsFreeze frozen(r);
    BulkWork bulk(*this);
    // The masters' reads of every row share one transaction instead of one each.
    std::optional<db::Transaction> reads;
    // A transaction is opened only when none is active, so a caller's outer transaction, such as
    // the period recalculation's, is used as is.
    if (!m_db.inTransaction())
        reads.emplace(m_db);
    int done = 0;
    for (r.first(); !r.eof(); r.next()) {
        r.edit();
        if (side != RecalcSide::Pay)
            billingCategoryPullIn();
        if (side != RecalcSide::Billing)
            payCategoryPullIn();
        QString why;
        if (!r.tryPost(&why)) {
            m_messages.warning(why);
            return -1;
        }
        ++done;
    }
    if (reads)
        reads->commit();
    // The row that was current before the loop is made current again.
    r.moveToRow(was);
    return done;
}

bool DM_db_jisseki::askAndRecalculate(RecalcSide side)
{
    DataSet &r = CDS_JISSEKI_GENBA;
    if (!r.isOpen() || !postAll() || r.isEmpty())
        return false;
    const QString question = side == RecalcSide::All       ? messages::recalcAllQuestion()
                             : side == RecalcSide::Billing ? messages::recalcBillingQuestion()
                                                           : messages::recalcPayQuestion();
    if (!m_messages.confirm(question))
        return false;
    return recalculate(side) >= 0;
}

// At the last row the subtotal is appended. Elsewhere next() and insertRow place it directly below
// the current row, taking the following row's SORT_ID. In an empty list its date is left null.
void DM_db_jisseki::addSubtotal()
{
    DataSet &r = CDS_JISSEKI_GENBA;
    if (!r.isOpen() || !postAll())
        return;
    Value date;
    if (r.isEmpty()) {
        r.append();
    } else {
        // The subtotal takes the date of the row that was current when it was added.
        date = recValue(J::JISSEKI_DATE);
        if (r.currentIndex() == r.recordCount() - 1) {
            r.append();
        } else {
            r.next();
            insertRow();
        }
    }
    rec(J::SYOKEI_FLG).setValue(Value(words::Subtotal.toString()));
    rec(J::JISSEKI_DATE).setValue(date);
    QString why;
    if (!r.tryPost(&why))
        m_messages.warning(why);
}

} // namespace tamarack::work_records
