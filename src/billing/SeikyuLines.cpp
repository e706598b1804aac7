// Inserting and moving lines of the open invoice. Lines are ordered by their keys, so both
// move contents between rows and leave every key where it is; a line's link to its heading
// moves with its contents, so every line stays under its heading. And the price conversion
// of a material line.
#include "DMdb_seikyu.h"

#include "data/DMdb_lookup.h"
#include "data/Keys.h"
#include "data/MessageSink.h"
#include "work_records/PriceConversion.h"
#include "work_records/ScopedFlag.h"

#include <vector>

namespace tamarack::billing {

using data::DataSet;
using work_records::ScopedFlag;

namespace {

// The stored columns after the invoice key and the row's own key.
std::vector<int> contentColumns(const DataSet &ds)
{
    std::vector<int> columns;
    for (int c = 2; c < ds.fieldCount(); ++c)
        if (ds.fieldDefs()[c].isStored())
            columns.push_back(c);
    return columns;
}

// The row of the key in the dataset as it stands (row ids do not survive a filter change).
void moveToKey(DataSet &ds, const Value &key)
{
    for (int i = 0; i < ds.recordCount(); ++i)
        if (ds.rowAt(i).field(1).value() == key) {
            ds.moveTo(i);
            return;
        }
}

std::vector<Value> contentsOf(DataSet &ds, int index, const std::vector<int> &columns)
{
    std::vector<Value> values;
    values.reserve(columns.size());
    for (int c : columns)
        values.push_back(ds.rowAt(index).field(c).value());
    return values;
}

} // namespace

void DM_db_seikyu::writeContents(DataSet &ds, const std::vector<int> &columns, const std::vector<Value> &values)
{
    ds.edit();
    for (size_t i = 0; i < columns.size(); ++i)
        ds.field(columns[i]).setValue(values[i]);
    if (&ds == &CDS_S_MIDASHI && ds.field(SM::GENBA_ID).isNull()) {
        // An empty site shows no names (the site's change handler only fills them).
        for (int c : {SM::GENBA_CD, SM::GENBA_NAME, SM::GENBA_WORK})
            ds.field(c).setValue(Value());
    }
    ds.post();
}

void DM_db_seikyu::insertLine(DataSet &ds)
{
    ds.post();
    if (ds.isEmpty()) {
        ds.append();
        return;
    }
    const bool heading = &ds == &CDS_S_MIDASHI;
    const bool filtered = ds.isFiltered();
    const Value at = ds.field(1).value();
    const std::vector<int> columns = contentColumns(ds);
    {
        ScopedFlag quiet(m_syukei); // roll-ups and line filters once at the end
        data::ControlsFreeze freeze(ds); // the grid shows the result, not every step
        if (filtered)
            ds.setFiltered(false);
        moveToKey(ds, at);
        const int start = ds.currentIndex();
        std::vector<Value> held = contentsOf(ds, start, columns);

        // The row at the insertion point is emptied; a line keeps its heading, and an emptied
        // heading gets a link of its own so that lines can be entered under it.
        std::vector<Value> empty(columns.size());
        for (size_t i = 0; i < columns.size(); ++i) {
            const int c = columns[i];
            const bool keep = heading ? c == SM::CUST_ID
                                      : (&ds == &CDS_S_NINKU ? (c == SN::S_LINK_ID || c == SN::CUST_ID || c == SN::GENBA_ID)
                                                             : (c == SB::S_LINK_ID || c == SB::CUST_ID || c == SB::GENBA_ID));
            if (keep)
                empty[i] = held[i];
            else if (heading && c == SM::S_LINK_ID)
                empty[i] = Value(drawKey(m_db, QStringLiteral("STR_GET_S_LINK_ID")));
        }
        writeContents(ds, columns, empty);

        for (int i = start + 1; i < ds.recordCount(); ++i) {
            ds.moveTo(i);
            std::vector<Value> own = contentsOf(ds, i, columns);
            writeContents(ds, columns, held);
            held = std::move(own);
        }
        ds.append();
        writeContents(ds, columns, held);
        if (filtered)
            ds.setFiltered(true);
        moveToKey(ds, at);
    }
    if (heading) {
        showLinesOfCurrentHeading();
        CALC_S_TOTAL();
    } else if (&ds == &CDS_S_NINKU) {
        ninkuRollUp();
    } else {
        buzaiRollUp();
    }
}

bool DM_db_seikyu::moveHeading(int step)
{
    DataSet &m = CDS_S_MIDASHI;
    m.post();
    const int from = m.currentIndex();
    const int to = from + step;
    if (m.recordCount() < 2 || from < 0 || to < 0 || to >= m.recordCount())
        return false;
    const std::vector<int> columns = contentColumns(m);
    const std::vector<Value> mine = contentsOf(m, from, columns);
    const std::vector<Value> theirs = contentsOf(m, to, columns);
    {
        ScopedFlag quiet(m_syukei);
        writeContents(m, columns, theirs);
        m.moveTo(to);
        writeContents(m, columns, mine);
    }
    showLinesOfCurrentHeading();
    return true;
}

bool DM_db_seikyu::convertToTaxExclusivePrice()
{
    DataSet &b = CDS_S_BUZAI;
    if (!b.isOpen() || b.isEmpty() || !CDS_SEIKYU.isOpen() || CDS_SEIKYU.isEmpty())
        return false;
    return work_records::convertLinePriceToTaxExclusive(b, SB::TANKA, CDS_SEIKYU.field(SK::TAX_RITSU).asDecimal(),
                                                        rounding(), m_messages);
}

} // namespace tamarack::billing
