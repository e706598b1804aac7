// Lines edited by hand: insert before the current line, append, delete with the day
// allowances, and the per-line view of the day allowances.
#include "DMdb_kyuyo.h"

#include "work_records/ScopedFlag.h"

#include <vector>

namespace tamarack::payroll {

using data::DataSet;
using work_records::ScopedFlag;

namespace {

// What moves when a line is inserted: everything after the statement's and the line's
// keys that is not looked up from the site or the customer.
std::vector<int> movedColumns()
{
    std::vector<int> columns;
    for (int c = KM::JISSEKI_ID; c <= KM::HI_TEATE_OUT_KIN; ++c)
        columns.push_back(c);
    columns.push_back(KM::TEATE_TANKA);
    return columns;
}

std::vector<Value> takeValues(DataSet &lines, const std::vector<int> &columns)
{
    std::vector<Value> values;
    values.reserve(columns.size());
    for (int c : columns)
        values.push_back(lines.field(c).value());
    return values;
}

void writeValues(DataSet &lines, const std::vector<int> &columns, const std::vector<Value> &values)
{
    lines.edit();
    for (size_t i = 0; i < columns.size(); ++i)
        lines.field(columns[i]).setValue(values[i]);
    // The site's change handler fills the customer from the site: the line's own one wins.
    for (size_t i = 0; i < columns.size(); ++i)
        lines.field(columns[i]).setIfChanged(values[i]);
}

} // namespace

void DM_db_kyuyo::insertLine()
{
    DataSet &l = CDS_KYUYO_MEISAI;
    l.post();
    if (l.isEmpty()) {
        appendLine();
        return;
    }
    const Value key = l.field(KM::K_MEISAI_ID).value();
    const std::vector<int> columns = movedColumns();
    {
        data::ControlsFreeze freeze(l);
        // Values move as they are: no recalculation, no checks on the way.
        ScopedFlag bulk(m_bulkLoad);
        std::vector<Value> carried = takeValues(l, columns);
        writeValues(l, columns, std::vector<Value>(columns.size()));
        newLineDefaults(l);
        l.post();
        const int count = l.recordCount();
        for (int i = l.currentIndex() + 1; i < count; ++i) {
            l.moveTo(i);
            std::vector<Value> own = takeValues(l, columns);
            writeValues(l, columns, carried);
            l.post();
            carried = std::move(own);
        }
        l.append();
        writeValues(l, columns, carried);
        l.post();
    }
    l.locate(u"K_MEISAI_ID", key);
}

void DM_db_kyuyo::appendLine()
{
    DataSet &l = CDS_KYUYO_MEISAI;
    l.post();
    l.append();
    l.post();
}

void DM_db_kyuyo::deleteLine()
{
    DataSet &l = CDS_KYUYO_MEISAI;
    if (l.isEmpty())
        return;
    const Value line = l.field(KM::JISSEKI_ID).value();
    DataSet &hi = CDS_KYUYO_TEATE_HI;
    hi.post();
    {
        ScopedFlag bulk(m_bulkLoad); // the line goes: its allowance columns need no refresh
        const bool filtered = hi.isFiltered();
        hi.setFiltered(false);
        for (int i = hi.recordCount() - 1; i >= 0; --i) {
            if (hi.rowAt(i).value(u"JISSEKI_ID") == line) {
                hi.moveTo(i);
                hi.remove();
            }
        }
        hi.setFiltered(filtered);
    }
    if (l.isEditing())
        l.cancel();
    l.remove();
}

void DM_db_kyuyo::showLineAllowances(bool on)
{
    DataSet &hi = CDS_KYUYO_TEATE_HI;
    hi.post();
    if (!on) {
        hi.setFiltered(false);
        return;
    }
    const Value line = CDS_KYUYO_MEISAI.isEmpty() ? Value() : CDS_KYUYO_MEISAI.field(KM::JISSEKI_ID).value();
    hi.setFilter([line](const data::RowRef &r) { return !line.isNull() && r.value(u"JISSEKI_ID") == line; });
    hi.setFiltered(true);
}

} // namespace tamarack::payroll
