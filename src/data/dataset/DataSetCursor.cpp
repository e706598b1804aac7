/*
 * Cursor movement and the state guards it relies on. The check helpers throw DataSetError when the
 * set is closed or read-only. Each move first posts any pending edit through checkBrowseMode.
 * Navigation funnels into scrollTo, which clamps the target index, fires BeforeScroll only when
 * the index changes and sets the BOF/EOF flags; afterScrollIfMoved then fires AfterScroll only
 * when the committed row differs. While an insert is pending (m_insertAt >= 0) there is no
 * committed current row, so row-id queries report 0 for the unposted row.
 */
#include "DataSet.h"

#include "ValueConvert.h"

namespace tamarack::data {

using detail::Row;

// Throws rather than returning a flag, so callers stop before touching m_view or the buffer.
void DataSet::checkOpen() const
{
    if (!isOpen())
        throw DataSetError(QStringLiteral("%1 is not open").arg(name()));
}

void DataSet::checkWritable() const
{
    // The open check runs first, so a closed read-only set reports that it is not open.
    checkOpen();
    if (m_readOnly)
        throw DataSetError(QStringLiteral("%1 is read-only").arg(name()));
}

void DataSet::checkBrowseMode()
{
    // post() may throw OperationRefused, which aborts the move and leaves the cursor and the
    // pending edit where they were.
    if (isEditing())
        post();
}

void DataSet::setState(DataSetState state)
{
    // The commit paths set m_state directly and emit stateChanged themselves once the views are
    // settled.
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged();
}

const Row *DataSet::committedCurrent() const
{
    // During an edit this is still the stored row in m_view, not m_buffer; while an insert is
    // pending it is null.
    if (m_insertAt >= 0 || m_cur < 0 || m_cur >= int(m_view.size()))
        return nullptr;
    return m_view[size_t(m_cur)];
}

void DataSet::afterScrollIfMoved(const Row *before)
{
    // Compares row pointers, not indexes: next() from row 2 to row 3 fires AfterScroll, while
    // first() when already on row 0 returns early.
    if (committedCurrent() == before && m_insertAt < 0)
        return;
    sigCurrent();
    fire(DataSetEvent::AfterScroll);
}

// ---- navigation

void DataSet::scrollTo(int index, bool toBof, bool toEof)
{
    checkOpen();
    checkBrowseMode();
    // Taken after posting, since a post may itself move or hide the row.
    const Row *was = committedCurrent();
    const int count = recordCount();
    // Example: with 5 rows, index 9 gives 4 and index -3 gives 0; with no rows the cursor becomes
    // -1. This is also why last() on an empty set is harmless.
    const int target = count == 0 ? -1 : std::clamp(index, 0, count - 1);
    if (target != m_cur)
        fire(DataSetEvent::BeforeScroll);
    m_cur = target;
    m_bof = toBof || count == 0;
    m_eof = toEof || count == 0;
    afterScrollIfMoved(was);
}

void DataSet::first()
{
    scrollTo(0, true, false);
}

void DataSet::last()
{
    scrollTo(recordCount() - 1, false, true);
}

void DataSet::next()
{
    checkOpen();
    checkBrowseMode();
    // On the last row nothing moves and no scroll events fire; only EOF is raised.
    if (m_cur + 1 < recordCount())
        scrollTo(m_cur + 1, false, false);
    else
        m_eof = true;
}

void DataSet::prior()
{
    checkOpen();
    checkBrowseMode();
    if (m_cur > 0)
        scrollTo(m_cur - 1, false, false);
    else
        m_bof = true;
}

void DataSet::moveTo(int index)
{
    checkOpen();
    // The index >= 0 test means moveTo(-1) with no current row still reaches the range check and
    // throws.
    if (index == m_cur && index >= 0)
        return; // staying on the row being edited does not post it
    checkBrowseMode();
    // Checked after posting, because the post may change the record count.
    if (index < 0 || index >= recordCount())
        throw DataSetError(QStringLiteral("%1: no row %2").arg(name()).arg(index));
    scrollTo(index, false, false);
}

bool DataSet::moveToRow(RowId id)
{
    checkOpen();
    // Id 0 stands for "no committed row", so it never counts as already being there.
    if (id != 0 && currentRowId() == id)
        return true;
    checkBrowseMode();
    // Linear scan of the visible rows. A row hidden by the filter gives false without moving, but
    // a pending edit has already been posted by then.
    for (size_t i = 0; i < m_view.size(); ++i) {
        if (m_view[i]->id == id) {
            scrollTo(int(i), false, false);
            return true;
        }
    }
    return false;
}

bool DataSet::locate(QAnyStringView field, const Value &value)
{
    return locate(QStringList{field.toString()}, QVector<Value>{value});
}

bool DataSet::locate(const QStringList &fields, const QVector<Value> &values)
{
    checkOpen();
    if (fields.size() != values.size())
        throw DataSetError(QStringLiteral("%1: locate needs one value per field").arg(name()));
    std::vector<int> idx;
    QVector<Value> wanted;
    for (int i = 0; i < fields.size(); ++i) {
        idx.push_back(requireField(fields[i]));
        // Values are coerced to each field's type before any edit is posted, so an unconvertible
        // value throws with nothing changed.
        wanted.append(coerceToField(m_store->fields[idx.back()], values[i]));
    }
    checkBrowseMode();
    for (size_t r = 0; r < m_view.size(); ++r) {
        bool match = true;
        // Reads through readValue, so calculated and looked-up fields can be searched; the first
        // match in view order wins.
        for (size_t i = 0; i < idx.size() && match; ++i)
            match = readValue(idx[i], m_view[r]) == wanted[qsizetype(i)];
        if (match) {
            scrollTo(int(r), false, false);
            return true;
        }
    }
    return false;
}

RowId DataSet::currentRowId() const
{
    const Row *r = committedCurrent();
    return r ? r->id : 0;
}

RowState DataSet::currentRowState() const
{
    // A pending insert reports Inserted even though its row is not in the store yet.
    if (m_insertAt >= 0)
        return RowState::Inserted;
    const Row *r = committedCurrent();
    return r ? r->state : RowState::Unchanged;
}

RowId DataSet::rowIdAt(int index) const
{
    const Row *r = rowAtCombined(index);
    // The unposted placeholder has no id yet and yields 0; DataSetModel::setCurrentRow then falls
    // back to moving by position.
    return r == &m_buffer && m_insertAt >= 0 ? 0 : (r ? r->id : 0);
}

} // namespace tamarack::data
