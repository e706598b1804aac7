// The allowance and material lines of the current record: their events, the filter
// that shows a record's lines, and the record's date and fate carried into them.
#include "DMdb_jisseki.h"

#include "JissekiMessages.h"
#include "ScopedFlag.h"

namespace tamarack::work_records {

using data::DataSet;
using data::DataSetEvent;
using data::DataSetState;
using data::Field;

static_assert(int(JT::JISSEKI_ID) == int(JB::JISSEKI_ID), "both line kinds keep their record key at one position");

namespace {

constexpr int LineRecordKey = JT::JISSEKI_ID;

} // namespace

void DM_db_jisseki::wireLineEvents()
{
    // A line about to change while its record is browsing: the roll-up that follows
    // may start the record's edit, which must be able to give the line back.
    auto beforeLineChange = [this](DataSet &) -> QString {
        if (CDS_JISSEKI_GENBA.state() == DataSetState::Browse && !CDS_JISSEKI_GENBA.isEmpty())
            m_linesBeforeLinePost = takeLinesSnapshot();
        return {};
    };

    DataSet &t = CDS_J_TEATE;
    t.on(DataSetEvent::NewRecord, [this](DataSet &) { teateNewRecord(); });
    t.onBeforePost([](DataSet &ds) -> QString {
        return ds.field(JT::TEATE_ID).asText().isEmpty() ? messages::teateRequired() : QString();
    });
    t.onBeforePost(beforeLineChange);
    t.onBeforeDelete(beforeLineChange);
    t.on(DataSetEvent::AfterPost, [this](DataSet &) { teateRollUp(); });
    t.on(DataSetEvent::AfterDelete, [this](DataSet &) { teateRollUp(); });

    DataSet &b = CDS_J_BUZAI;
    b.on(DataSetEvent::NewRecord, [this](DataSet &) { buzaiNewRecord(); });
    b.onBeforePost([](DataSet &ds) -> QString {
        return ds.field(JB::BUZAI_ID).asText().isEmpty() ? messages::buzaiRequired() : QString();
    });
    b.onBeforePost(beforeLineChange);
    b.onBeforeDelete(beforeLineChange);
    b.on(DataSetEvent::AfterPost, [this](DataSet &) { buzaiRollUp(); });
    b.on(DataSetEvent::AfterDelete, [this](DataSet &) { buzaiRollUp(); });
    b.field(JB::BUZAI_ID).onChange([this](const Field &) { buzaiChosen(); });
    b.field(JB::SU).onChange([this](const Field &) {
        buzaiAmount(JB::TANKA, JB::KINGAKU);
        buzaiAmount(JB::G_TANKA, JB::G_KINGAKU);
    });
    b.field(JB::TANKA).onChange([this](const Field &) { buzaiAmount(JB::TANKA, JB::KINGAKU); });
    b.field(JB::G_TANKA).onChange([this](const Field &) { buzaiAmount(JB::G_TANKA, JB::G_KINGAKU); });
}

// ---- filtering the lines to a record (what the line grids show)

void DM_db_jisseki::filterLines(DataSet &lines, QString &filterKey, const QString &jissekiId)
{
    if (!lines.isOpen())
        return;
    lines.post(); // a pending line is posted before any filter change
    if (lines.isFiltered() && filterKey == jissekiId)
        return;
    filterKey = jissekiId;
    lines.setFilter([this, jissekiId](const data::RowRef &row) {
        ++m_lineVisits;
        return row.field(LineRecordKey).asText() == jissekiId;
    });
    lines.setFiltered(true);
}

void DM_db_jisseki::unfilterLines(DataSet &lines, QString &filterKey)
{
    if (!lines.isOpen())
        return;
    lines.post();
    lines.setFiltered(false);
    filterKey.clear();
}

void DM_db_jisseki::JISSEKI_TEATE_FILTER_ON()
{
    filterLines(CDS_J_TEATE, m_teateFilterKey, recordKey());
}

void DM_db_jisseki::JISSEKI_TEATE_FILTER_OFF()
{
    unfilterLines(CDS_J_TEATE, m_teateFilterKey);
}

void DM_db_jisseki::JISSEKI_BUZAI_FILTER_ON()
{
    filterLines(CDS_J_BUZAI, m_buzaiFilterKey, recordKey());
}

void DM_db_jisseki::JISSEKI_BUZAI_FILTER_OFF()
{
    unfilterLines(CDS_J_BUZAI, m_buzaiFilterKey);
}

// ---- removing a record's lines

void DM_db_jisseki::clearTeate(const QString &jissekiId)
{
    if (!CDS_J_TEATE.isOpen())
        return;
    CDS_J_TEATE.post(); // a pending line is posted first, as before any change of the lines
    if (m_teateLines.removeAll(jissekiId) > 0 && jissekiId == recordKey())
        teateRollUp();
}

void DM_db_jisseki::clearBuzai(const QString &jissekiId)
{
    if (!CDS_J_BUZAI.isOpen())
        return;
    CDS_J_BUZAI.post();
    if (m_buzaiLines.removeAll(jissekiId) > 0 && jissekiId == recordKey())
        buzaiRollUp();
}

// A new record given up takes the lines it had collected with it.
void DM_db_jisseki::removeLinesOfCancelledRecord()
{
    const QString key = std::exchange(m_cancelledKey, QString());
    if (key.isEmpty())
        return;
    clearTeate(key);
    clearBuzai(key);
}

// ---- the record's lines as its edit found them

DM_db_jisseki::LinesSnapshot DM_db_jisseki::takeLinesSnapshot()
{
    const QString key = recordKey();
    return {key, m_teateLines.linesOf(key), m_buzaiLines.linesOf(key)};
}

void DM_db_jisseki::beginRecordEdit()
{
    // Started by the roll-up of a line posted while browsing: the lines before that post.
    if (m_rollingUp && m_linesBeforeLinePost && m_linesBeforeLinePost->jissekiId == recordKey())
        m_linesAtEditStart = std::move(*m_linesBeforeLinePost);
    else
        m_linesAtEditStart = takeLinesSnapshot();
    m_linesBeforeLinePost.reset();
}

// Lines loaded or removed during a cancelled edit (a guard chosen and given up) would
// otherwise be saved with a record that no longer matches them.
void DM_db_jisseki::restoreLinesOfCancelledEdit()
{
    LinesSnapshot before = std::exchange(m_linesAtEditStart, LinesSnapshot());
    if (before.jissekiId.isEmpty() || before.jissekiId != recordKey())
        return;
    for (DataSet *lines : {&CDS_J_TEATE, &CDS_J_BUZAI}) {
        if (lines->isOpen())
            lines->cancel(); // a line left pending belongs to the edit given up
    }
    if (CDS_J_TEATE.isOpen())
        m_teateLines.restore(before.jissekiId, before.teate);
    if (CDS_J_BUZAI.isOpen())
        m_buzaiLines.restore(before.jissekiId, before.buzai);
}

// ---- the record's date on its lines

void DM_db_jisseki::setLinesDate(const Value &date)
{
    const QString key = recordKey();
    if (CDS_J_TEATE.isOpen()) {
        CDS_J_TEATE.post();
        m_teateLines.setEach(key, JT::JISSEKI_DATE, date);
    }
    if (CDS_J_BUZAI.isOpen()) {
        CDS_J_BUZAI.post();
        m_buzaiLines.setEach(key, JB::JISSEKI_DATE, date);
    }
}

void DM_db_jisseki::carryDateToLines()
{
    setLinesDate(recValue(J::JISSEKI_DATE));
}

} // namespace tamarack::work_records
