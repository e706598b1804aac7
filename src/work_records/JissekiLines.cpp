// The allowance and material lines of the current record: their events, the filter
// that shows a record's lines, and the record's date and fate carried into them.
#include "DMdb_jisseki.h"

#include "JissekiMessages.h"

namespace tamarack::work_records {

using data::DataSet;
using data::DataSetEvent;
using data::Field;

static_assert(int(JT::JISSEKI_ID) == int(JB::JISSEKI_ID), "both line kinds keep their record key at one position");

namespace {

constexpr int LineRecordKey = JT::JISSEKI_ID;

} // namespace

void DM_db_jisseki::wireLineEvents()
{
    DataSet &t = CDS_J_TEATE;
    t.on(DataSetEvent::NewRecord, [this](DataSet &) { teateNewRecord(); });
    t.onBeforePost([](DataSet &ds) -> QString {
        return ds.field(JT::TEATE_ID).asText().isEmpty() ? messages::teateRequired() : QString();
    });
    t.on(DataSetEvent::AfterPost, [this](DataSet &) { teateRollUp(); });
    t.on(DataSetEvent::AfterDelete, [this](DataSet &) { teateRollUp(); });

    DataSet &b = CDS_J_BUZAI;
    b.on(DataSetEvent::NewRecord, [this](DataSet &) { buzaiNewRecord(); });
    b.onBeforePost([](DataSet &ds) -> QString {
        return ds.field(JB::BUZAI_ID).asText().isEmpty() ? messages::buzaiRequired() : QString();
    });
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

// ---- filtering the lines to a record

void DM_db_jisseki::filterLines(DataSet &lines, QString &filterKey, const QString &jissekiId)
{
    if (!lines.isOpen())
        return;
    lines.post(); // a pending line is posted before any filter change
    if (lines.isFiltered() && filterKey == jissekiId)
        return;
    filterKey = jissekiId;
    lines.setFilter([jissekiId](const data::RowRef &row) { return row.field(LineRecordKey).asText() == jissekiId; });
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
    filterLines(CDS_J_TEATE, m_teateFilterKey, recValue(J::JISSEKI_ID).toText());
}

void DM_db_jisseki::JISSEKI_TEATE_FILTER_OFF()
{
    unfilterLines(CDS_J_TEATE, m_teateFilterKey);
}

void DM_db_jisseki::JISSEKI_BUZAI_FILTER_ON()
{
    filterLines(CDS_J_BUZAI, m_buzaiFilterKey, recValue(J::JISSEKI_ID).toText());
}

void DM_db_jisseki::JISSEKI_BUZAI_FILTER_OFF()
{
    unfilterLines(CDS_J_BUZAI, m_buzaiFilterKey);
}

// Runs f on each line of a record; the lines' filter is as before afterwards.
void DM_db_jisseki::forEachLineOf(DataSet &lines, QString &filterKey, const QString &jissekiId,
                                  const std::function<void(DataSet &)> &f)
{
    if (!lines.isOpen())
        return;
    const bool wasFiltered = lines.isFiltered();
    const QString wasKey = filterKey;
    filterLines(lines, filterKey, jissekiId);
    f(lines);
    if (!wasFiltered)
        unfilterLines(lines, filterKey);
    else if (wasKey != filterKey)
        filterLines(lines, filterKey, wasKey);
}

void DM_db_jisseki::forEachLineOfRecord(DataSet &lines, QString &filterKey, const std::function<void(DataSet &)> &f)
{
    forEachLineOf(lines, filterKey, recValue(J::JISSEKI_ID).toText(), [&f](DataSet &l) {
        for (l.first(); !l.eof(); l.next())
            f(l);
    });
}

void DM_db_jisseki::clearLines(DataSet &lines, QString &filterKey, const QString &jissekiId)
{
    forEachLineOf(lines, filterKey, jissekiId, [](DataSet &l) {
        while (!l.isEmpty()) {
            l.first();
            l.remove();
        }
    });
}

// A new record given up takes the lines it had collected with it.
void DM_db_jisseki::removeLinesOfCancelledRecord()
{
    const QString key = std::exchange(m_cancelledKey, QString());
    if (key.isEmpty())
        return;
    clearLines(CDS_J_TEATE, m_teateFilterKey, key);
    clearLines(CDS_J_BUZAI, m_buzaiFilterKey, key);
}

// ---- the record's date on its lines

void DM_db_jisseki::carryDateToLines()
{
    const Value date = recValue(J::JISSEKI_DATE);
    forEachLineOfRecord(CDS_J_TEATE, m_teateFilterKey, [&date](DataSet &lines) {
        if (lines.field(JT::JISSEKI_DATE).setIfChanged(date))
            lines.post();
    });
    forEachLineOfRecord(CDS_J_BUZAI, m_buzaiFilterKey, [&date](DataSet &lines) {
        if (lines.field(JB::JISSEKI_DATE).setIfChanged(date))
            lines.post();
    });
}

} // namespace tamarack::work_records
