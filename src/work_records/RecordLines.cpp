/*
 * Keeps a clone of a lines dataset sorted by record key, so each record's lines form one run that
 * positionsOf finds by binary search. Every per-record operation locates that run first, then
 * reads, moves or writes through the clone only, adding each line it touches to the shared visits
 * counter. linesOf snapshots a record's stored values with their row ids, and restore uses such a
 * snapshot to put the record's lines back.
 */
#include "RecordLines.h"

#include <algorithm>

namespace tamarack::work_records {

using data::DataSet;

RecordLines::RecordLines(DataSet &lines, int recordKeyColumn, std::uint64_t &visits)
    : m_cursor(lines.clone(lines.name() + QStringLiteral("_BY_RECORD"))), m_key(recordKeyColumn), m_visits(visits)
{
    // Sorting on the key column's name is what makes each record's lines contiguous.
    m_cursor->setSortFields({lines.fieldDefs()[recordKeyColumn].name});
}

std::pair<int, int> RecordLines::positionsOf(const QString &recordKey)
{
    DataSet &c = *m_cursor;
    // A closed cursor or an empty key gives the empty run {0, 0}.
    if (!c.isOpen() || recordKey.isEmpty())
        return {0, 0};
    // Null keys sort first and read as empty text, so text order is the cursor's order.
    auto keyAt = [&c, this](int i) { return c.rowAt(i).field(m_key).asText(); };
    int lo = 0;
    int hi = c.recordCount();
    // A lower bound: lo ends at the first line whose key is not less than recordKey. Example: keys
    // [A, B, B, C] and key B give lo 1, and the scan below gives end 3.
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (keyAt(mid) < recordKey)
            lo = mid + 1;
        else
            hi = mid;
    }
    int end = lo;
    while (end < c.recordCount() && keyAt(end) == recordKey)
        ++end;
    return {lo, end};
}

int RecordLines::positionOf(const QString &recordKey, data::RowId id)
{
    const auto [first, end] = positionsOf(recordKey);
    for (int i = first; i < end; ++i) {
        if (m_cursor->rowIdAt(i) == id)
            return i;
    }
    // Returns -1 when the row is not in the record's run.
    return -1;
}

void RecordLines::forEach(const QString &recordKey, const std::function<void(const data::RowRef &)> &f)
{
    const auto [first, end] = positionsOf(recordKey);
    for (int i = first; i < end; ++i) {
        ++m_visits;
        f(m_cursor->rowAt(i));
    }
}

bool RecordLines::has(const QString &recordKey, int column, const QString &value)
{
    bool found = false;
    // forEach can't stop early, so every line is visited and counted even after a match.
    forEach(recordKey, [&](const data::RowRef &line) { found = found || line.field(column).asText() == value; });
    return found;
}

std::vector<RecordLines::Line> RecordLines::linesOf(const QString &recordKey)
{
    const QVector<data::FieldDef> &defs = m_cursor->fieldDefs();
    std::vector<Line> lines;
    forEach(recordKey, [&](const data::RowRef &row) {
        // Fields that aren't stored keep a default Value.
        Line line{row.id(), std::vector<Value>(size_t(defs.size()))};
        for (int f = 0; f < defs.size(); ++f) {
            if (defs[f].isStored())
                line.values[size_t(f)] = row.field(f).value();
        }
        lines.push_back(std::move(line));
    });
    return lines;
}

int RecordLines::removeAll(const QString &recordKey)
{
    const auto [first, end] = positionsOf(recordKey);
    // Removes from the end, so each removal leaves the indexes still to visit unchanged.
    for (int i = end - 1; i >= first; --i) {
        ++m_visits;
        m_cursor->moveTo(i);
        m_cursor->remove();
    }
    return end - first;
}

void RecordLines::setEach(const QString &recordKey, int column, const Value &value)
{
    const auto [first, end] = positionsOf(recordKey);
    for (int i = first; i < end; ++i) {
        ++m_visits;
        m_cursor->moveTo(i);
        // Posts only when the value actually changed.
        if (m_cursor->field(column).setIfChanged(value))
            m_cursor->post();
    }
}

void RecordLines::write(const std::vector<Value> &values)
{
    const QVector<data::FieldDef> &defs = m_cursor->fieldDefs();
    for (int f = 0; f < defs.size(); ++f) {
        if (defs[f].isStored())
            m_cursor->field(f).setIfChanged(values[size_t(f)]);
    }
    m_cursor->post();
}

void RecordLines::restore(const QString &recordKey, const std::vector<Line> &lines)
{
    auto kept = [&lines](data::RowId id) {
        return std::any_of(lines.begin(), lines.end(), [id](const Line &l) { return l.id == id; });
    };
    const auto [first, end] = positionsOf(recordKey);
    // First drops the lines absent from the snapshot, from the end backwards.
    for (int i = end - 1; i >= first; --i) {
        if (!kept(m_cursor->rowIdAt(i))) {
            m_cursor->moveTo(i);
            m_cursor->remove();
        }
    }
    for (const Line &line : lines) {
        // Looked up for each line, since the removals, reverts and appends before it can shift
        // positions in the sorted cursor.
        int at = positionOf(recordKey, line.id);
        if (at < 0 && m_cursor->revertRow(line.id)) // a saved line deleted since comes back as loaded
            at = positionOf(recordKey, line.id);
        if (at < 0)
            m_cursor->append(); // an unsaved line deleted since is entered again
        else
            m_cursor->moveTo(at);
        write(line.values);
    }
}

} // namespace tamarack::work_records
