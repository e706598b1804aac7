/*
 * Maintains the dataset's view: the ordered list of store rows that pass the delete and filter
 * checks, plus an edit buffer that stands in for the current row or sits as an extra row at
 * m_insertAt while inserting. rebuildView refills the view from scratch, while the foreign*
 * handlers patch it in place when the store changes, bracketing each patch with begin/end signals
 * and bumping m_viewVersion. View indices address m_view alone; combined indices, used by rowAt
 * and recordCount, count the insert buffer as one more row, and combinedIndex maps the first to
 * the second. Order is either the rows' store position or the sort fields, with store position
 * breaking ties.
 */
#include "DataSet.h"

#include <algorithm>

namespace tamarack::data {

using detail::Row;

namespace {

// Nulls first; values of one field share a type after coercion.
int compareValues(const Value &a, const Value &b)
{
    // Values holding different alternatives are ordered by variant index alone, never by content.
    const auto &x = a.storage();
    const auto &y = b.storage();
    if (x.index() != y.index())
        return x.index() < y.index() ? -1 : 1;
    return std::visit([&](const auto &l) -> int {
        using T = std::decay_t<decltype(l)>;
        // Safe because the indices were just found equal, so y holds the same alternative.
        const T &r = std::get<T>(y);
        if constexpr (std::is_same_v<T, std::monostate>) {
            return 0;
        } else if constexpr (std::is_same_v<T, QString>) {
            // QString::compare may return any negative or positive number; callers only test the
            // sign.
            return l.compare(r);
        } else if constexpr (std::is_same_v<T, QByteArray>) {
            return l < r ? -1 : (r < l ? 1 : 0);
        } else {
            return l < r ? -1 : (r < l ? 1 : 0);
        }
    }, x);
}

} // namespace

// Deleted rows never pass; the predicate is consulted only when filtering is switched on and a
// predicate is set.
bool DataSet::passes(const Row *row) const
{
    if (row->state == RowState::Deleted)
        return false;
    return !m_filtered || !m_filter || m_filter(RowRef(const_cast<DataSet *>(this), row));
}

// Compares lexicographically over the sort fields and falls back to store position, so no two
// distinct rows tie; for example, two rows with equal sort values at positions 5 and 2 put
// position 2 first. positionFor's binary search relies on this total order.
bool DataSet::before(const Row *a, const Row *b) const
{
    for (int f : m_sort) {
        const int c = compareValues(readValue(f, a), readValue(f, b));
        if (c != 0)
            return c < 0;
    }
    return a->pos < b->pos;
}

// Where row belongs among the view's rows, leaving out the view index 'excluding'
// (the row's old place). Both halves around it are in order, so search each.
int DataSet::positionFor(const Row *row, int excluding) const
{
    // True for a prefix of any view sorted by before(), which is what partition_point needs.
    auto goesBefore = [this, row](const Row *other) { return before(other, row); };
    const auto begin = m_view.begin();
    if (excluding < 0)
        return int(std::partition_point(begin, m_view.end(), goesBefore) - begin);
    // Counts the rows that go before row on each side of the skipped slot. For a view [r0, r1, X,
    // r3] with excluding = 2, if X still sorts between r1 and r3 the counts are 2 and 0, giving 2
    // == excluding, which foreignChanged reads as "not moved".
    const auto cut = begin + excluding;
    return int(std::partition_point(begin, cut, goesBefore) - begin)
        + int(std::partition_point(cut + 1, m_view.end(), goesBefore) - (cut + 1));
}

// Returns -1 when the row is not in the view.
int DataSet::viewIndexOf(const Row *row) const
{
    // In natural order the view is built from the store's rows in order, so pos is ascending and a
    // binary search works.
    if (m_sort.empty()) {
        // Natural order: the view is ordered by position in the data.
        auto it = std::partition_point(m_view.begin(), m_view.end(),
                                       [row](const Row *other) { return other->pos < row->pos; });
        // The found row may be a neighbour when row itself is filtered out.
        return it != m_view.end() && *it == row ? int(it - m_view.begin()) : -1;
    }
    // With sort fields a linear scan is used, because a row whose values just changed may no
    // longer sit where its values would sort it.
    auto it = std::find(m_view.begin(), m_view.end(), row);
    return it == m_view.end() ? -1 : int(it - m_view.begin());
}

int DataSet::combinedIndex(int viewIndex) const
{
    // View rows at or after the insert slot move up one: with m_insertAt = 2, view index 1 stays 1
    // and view index 2 becomes 3.
    return m_insertAt >= 0 && viewIndex >= m_insertAt ? viewIndex + 1 : viewIndex;
}

const Row *DataSet::rowAtCombined(int index) const
{
    if (index < 0 || index >= recordCount())
        return nullptr;
    // With m_insertAt = 2, combined index 2 is the buffer and combined index 3 reads m_view[2].
    if (m_insertAt >= 0) {
        if (index == m_insertAt)
            return &m_buffer;
        if (index > m_insertAt)
            --index;
    } else if (m_state == DataSetState::Edit && index == m_cur) {
        return &m_buffer;
    }
    return m_view[size_t(index)];
}

RowRef DataSet::rowAt(int index)
{
    const Row *row = rowAtCombined(index);
    // Unlike rowAtCombined, an out-of-range index throws instead of yielding null.
    if (!row)
        throw DataSetError(QStringLiteral("%1: no row %2").arg(name()).arg(index));
    return RowRef(this, row);
}

void DataSet::rebuildView(const Row *keep)
{
    const bool inserting = m_insertAt >= 0;
    // The row just after the insert slot, kept by pointer so the slot can follow it through
    // refiltering and resorting.
    const Row *anchor = inserting && m_insertAt < int(m_view.size()) ? m_view[size_t(m_insertAt)] : nullptr;
    sigBeginReset();
    m_view.clear();
    if (isOpen()) {
        for (const auto &r : m_store->rows) {
            // The row being edited stays visible even if it no longer passes the filter.
            if (passes(r.get()) || r.get() == m_editTarget)
                m_view.push_back(r.get());
        }
        if (!m_sort.empty())
            std::stable_sort(m_view.begin(), m_view.end(), [this](const Row *a, const Row *b) { return before(a, b); });
    }
    if (inserting) {
        const int a = anchor ? viewIndexOf(anchor) : -1;
        // If the anchor row dropped out, or there was none, the insert slot moves to the end.
        m_insertAt = a >= 0 ? a : int(m_view.size());
        m_cur = m_insertAt;
    } else {
        const int k = keep ? viewIndexOf(keep) : -1;
        // If the kept row is gone, the current row becomes the first row, or -1 for an empty view.
        m_cur = k >= 0 ? k : (m_view.empty() ? -1 : 0);
    }
    m_bof = m_cur <= 0;
    m_eof = recordCount() == 0;
    ++m_viewVersion;
    sigEndReset();
    sigCurrent();
}

// Discards unposted edits and the insert slot without writing anything to the store.
void DataSet::dropEditSilently()
{
    m_buffer = Row();
    m_editTarget = nullptr;
    m_insertAt = -1;
    m_returnRow = nullptr;
    setState(DataSetState::Browse);
}

void DataSet::storeReset(bool keepCurrent)
{
    // Taken before the edit is dropped, while the current row is still known.
    const Row *keep = keepCurrent ? committedCurrent() : nullptr;
    if (isEditing())
        dropEditSilently();
    m_lookupIndex.clear();
    rebuildView(keep);
    emit stateChanged();
}

void DataSet::foreignAdded(Row *row)
{
    // Places a newly added store row by binary search instead of rebuilding the whole view.
    if (!isOpen() || !passes(row))
        return;
    const int p = positionFor(row, -1);
    const bool inserting = m_insertAt >= 0;
    // A new row at or before the insert slot goes in ahead of the buffer, so its combined index is
    // p itself. With m_insertAt = 2: p = 1 gives c = 1 and moves the slot to 3, while p = 3 gives
    // c = 4 and leaves the slot where it was.
    const int c = inserting && p <= m_insertAt ? p : combinedIndex(p);
    sigBeginInsert(c, c);
    m_view.insert(m_view.begin() + p, row);
    ++m_viewVersion;
    if (inserting && p <= m_insertAt) {
        ++m_insertAt;
        ++m_cur;
    } else if (!inserting && m_cur >= c) {
        ++m_cur;
    }
    sigEndInsert(c, c);
    // The view was empty, so the new row becomes current.
    if (m_cur < 0) {
        m_cur = 0;
        m_bof = m_eof = false;
        sigCurrent();
    }
}

void DataSet::foreignRemoved(const Row *row)
{
    if (m_returnRow == row)
        m_returnRow = nullptr;
    // Looked up before dropping the edit; dropDropping the edit first clears m_insertAt, so
    // combinedIndex below sees no insert slot.
    const int v = viewIndexOf(row);
    if (m_editTarget == row)
        dropEditSilently();
    if (v < 0)
        return;
    const bool inserting = m_insertAt >= 0;
    const int c = combinedIndex(v);
    const bool wasCurrent = !inserting && c == m_cur;
    sigBeginRemove(c, c);
    m_view.erase(m_view.begin() + v);
    ++m_viewVersion;
    if (inserting) {
        if (v < m_insertAt) {
            --m_insertAt;
            --m_cur;
        }
    } else if (c < m_cur || (wasCurrent && m_cur >= int(m_view.size()))) {
        --m_cur;
    }
    sigEndRemove(c, c);
    if (m_view.empty() && !inserting)
        m_bof = m_eof = true;
    if (wasCurrent)
        sigCurrent();
}

void DataSet::foreignChanged(Row *row)
{
    if (!isOpen())
        return;
    const int v = viewIndexOf(row);
    // Only the row's repaint is signalled here; the row's place in the view is left unchanged.
    if (row == m_editTarget) {
        // Our own post decides where the row we are editing goes.
        sigRowChanged(combinedIndex(v));
        return;
    }
    const bool visible = passes(row);
    if (v < 0) {
        if (visible)
            foreignAdded(row);
        return;
    }
    if (!visible) {
        foreignRemoved(row);
        return;
    }
    // The row still sorts into its own slot, so only a repaint is needed; otherwise the whole view
    // is rebuilt.
    if (positionFor(row, v) == v) {
        sigRowChanged(combinedIndex(v));
        return;
    }
    rebuildView(committedCurrent()); // moved under our sort order
}

// ---- filter and order

void DataSet::setFilter(FilterPredicate predicate)
{
    if (isOpen())
        checkBrowseMode();
    m_filter = std::move(predicate);
    // A new predicate changes the view only while filtering is on.
    if (m_filtered && isOpen()) {
        const Row *was = committedCurrent();
        rebuildView(nullptr);
        m_lookupIndex.clear();
        // The current row resets to the first row, and afterScrollIfMoved compares it with the row
        // that was current before.
        afterScrollIfMoved(was);
    }
}

void DataSet::setFiltered(bool on)
{
    if (on == m_filtered)
        return;
    if (isOpen())
        checkBrowseMode();
    m_filtered = on;
    // Without a predicate, toggling filtering changes nothing.
    if (m_filter && isOpen()) {
        const Row *was = committedCurrent();
        rebuildView(nullptr);
        m_lookupIndex.clear();
        afterScrollIfMoved(was);
    }
}

void DataSet::setSortFields(const QStringList &fields)
{
    std::vector<int> sort;
    // Names are resolved before anything changes, so an unknown field throws and leaves the old
    // order in place.
    for (const QString &f : fields)
        sort.push_back(requireField(f));
    if (isOpen())
        checkBrowseMode();
    m_sort = std::move(sort);
    if (isOpen())
        rebuildView(committedCurrent());
}

QStringList DataSet::sortFields() const
{
    QStringList out;
    for (int f : m_sort)
        out.append(m_store->fields[f].name);
    return out;
}

std::unique_ptr<DataSet> DataSet::clone(const QString &name)
{
    // The clone shares this store; its view, position and edit state start fresh.
    std::unique_ptr<DataSet> c(new DataSet(m_store, name.isEmpty() ? this->name() : name));
    c->m_filter = m_filter;
    c->m_filtered = m_filtered;
    c->m_sort = m_sort;
    c->m_readOnly = m_readOnly;
    // Change handlers are deliberately left out; only the text and calc functions are copied, slot
    // by slot.
    c->m_handlers.resize(m_handlers.size());
    for (size_t i = 0; i < m_handlers.size(); ++i) {
        c->m_handlers[i].getText = m_handlers[i].getText;
        c->m_handlers[i].setText = m_handlers[i].setText;
        c->m_handlers[i].calc = m_handlers[i].calc;
    }
    c->rebuildView(nullptr);
    return c;
}

} // namespace tamarack::data
