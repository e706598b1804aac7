/*
 * Editing state machine of a dataset. append and insert open a placeholder row at m_insertAt, held
 * in m_buffer. edit copies the current row into m_buffer and remembers m_editTarget; post or
 * cancel ends either state. post runs the before-post handlers and the required-field checks, then
 * commitInsert or commitEdit writes the buffer into the shared store, bumps its generation,
 * re-places the row by filter and sort order and notifies the other cursors on that store. remove
 * drops the current row from the view and either erases it or marks it Deleted in the change log.
 */
#include "DataSet.h"

#include <algorithm>

namespace tamarack::data {

using detail::Row;

void DataSet::append()
{
    startInsert(true);
}

void DataSet::insert()
{
    startInsert(false);
}

void DataSet::startInsert(bool atEnd)
{
    checkWritable();
    checkBrowseMode();
    // Fired after any pending edit was posted and before anything changes, so a throwing handler
    // leaves the set in browse state.
    fire(DataSetEvent::BeforeInsert);
    fire(DataSetEvent::BeforeScroll);
    // Remembered so cancel() can return the cursor to this row.
    m_returnRow = committedCurrent();
    // Example: with 4 rows and the cursor on row 2, insert() opens at 2 and pushes that row down;
    // append(), or having no current row, opens at 4.
    const int at = atEnd || m_cur < 0 ? int(m_view.size()) : m_cur;
    // Announced to models as a one-row insert even though m_view is unchanged; m_insertAt marks
    // the extra position.
    sigBeginInsert(at, at);
    m_buffer = Row();
    m_buffer.state = RowState::Inserted;
    // One null value per field, so required fields left unset are caught by post().
    m_buffer.current.resize(size_t(fieldCount()));
    m_insertAt = at;
    m_cur = at;
    m_bof = m_eof = false;
    // Set directly, so stateChanged is emitted after sigEndInsert, when listeners already count
    // the placeholder.
    m_state = DataSetState::Insert;
    sigEndInsert(at, at);
    emit stateChanged();
    sigCurrent();
    // Fired in Insert state, so defaults written by handlers go into the buffer.
    fire(DataSetEvent::NewRecord);
    fire(DataSetEvent::AfterInsert);
    fire(DataSetEvent::AfterScroll);
}

void DataSet::edit()
{
    checkWritable();
    // Already editing or inserting: calling edit() again does nothing.
    if (m_state != DataSetState::Browse)
        return;
    // On an empty view, an edit, including one started by writing a field, becomes a new row.
    if (m_view.empty()) {
        append();
        return;
    }
    fire(DataSetEvent::BeforeEdit);
    m_editTarget = m_view[size_t(m_cur)];
    // A copy: changes stay in the buffer until commitEdit moves them into the row, so cancel()
    // only has to drop the buffer.
    m_buffer = *m_editTarget;
    setState(DataSetState::Edit);
    fire(DataSetEvent::AfterEdit);
}

bool DataSet::tryPost(QString *why)
{
    try {
        post();
        return true;
    } catch (const OperationRefused &e) {
        if (why)
            *why = e.message();
        return false;
    }
}

void DataSet::post()
{
    // A no-op in browse state, so checkBrowseMode can call it unconditionally.
    if (!isOpen() || !isEditing())
        return;
    const QString refusal = firstRefusal(m_beforePost, *this);
    if (!refusal.isEmpty())
        throw OperationRefused(refusal);
    if (!isEditing()) // a before-post handler cancelled
        return;
    // Aggregates have no stored value and are skipped; the first empty required field in field
    // order refuses the post, and the set stays in its edit state.
    for (int i = 0; i < fieldCount(); ++i) {
        const FieldDef &def = m_store->fields[i];
        if (def.required && !def.isAggregate() && m_buffer.current[size_t(i)].isNull())
            throw OperationRefused(QStringLiteral("%1を入力してください。").arg(def.displayTitle()));
    }
    // Both commits return true only when the posted row is now hidden by the filter, in which case
    // the cursor moved to another row.
    const bool scrolled = m_state == DataSetState::Insert ? commitInsert() : commitEdit();
    fire(DataSetEvent::AfterPost);
    if (scrolled)
        fire(DataSetEvent::AfterScroll);
}

bool DataSet::commitInsert()
{
    const int at = m_insertAt;
    // The row now shown at the placeholder's index; the new row goes into the store just before
    // it, or at the end when appending.
    const Row *anchor = at < int(m_view.size()) ? m_view[size_t(at)] : nullptr;
    // The buffer stays readable until the placeholder row is gone from the views.
    auto owned = std::make_unique<Row>(m_buffer);
    // Id and change sequence come from counters in the shared store, so ids do not repeat across
    // the cursors of one store.
    owned->id = m_store->nextId++;
    owned->state = RowState::Inserted;
    owned->changeSeq = m_store->nextSeq++;
    owned->original.clear();
    Row *row = m_store->add(std::move(owned), anchor ? anchor->pos : qsizetype(m_store->rows.size()));
    // The generation bump invalidates the lookup indexes.
    ++m_store->generation;
    m_returnRow = nullptr;

    const bool visible = passes(row);
    const int p = visible ? positionFor(row, -1) : -1;
    // If the sorted place is the placeholder's own place, the row just takes over that index with
    // one rowChanged. Otherwise the placeholder is removed and the row is re-inserted at p or left
    // hidden.
    if (visible && p == at) {
        m_insertAt = -1;
        m_view.insert(m_view.begin() + p, row);
        ++m_viewVersion;
        m_buffer = Row();
        setState(DataSetState::Browse);
        sigRowChanged(p);
    } else {
        sigBeginRemove(at, at);
        m_insertAt = -1;
        m_buffer = Row();
        // Set directly: placeAfterRemoval emits stateChanged once the view is consistent again.
        m_state = DataSetState::Browse;
        // No current row during the removal signals, so listeners do not read an index that is
        // going away.
        m_cur = -1;
        sigEndRemove(at, at);
        placeAfterRemoval(row, visible, p, at);
    }
    // In the hidden case, placeAfterRemoval has already chosen m_cur.
    m_cur = visible ? p : m_cur;
    m_bof = m_eof = m_view.empty();
    forOtherCursors([row](DataSet *c) { c->foreignAdded(row); });
    return !visible;
}

// A posted row taken out of its old place goes back at its sorted place, or, when the filter
// now hides it, the cursor stays near where it was.
void DataSet::placeAfterRemoval(Row *row, bool visible, int position, int removedAt)
{
    if (visible) {
        sigBeginInsert(position, position);
        m_view.insert(m_view.begin() + position, row);
        m_cur = position;
        sigEndInsert(position, position);
    } else {
        // Example: a row removed at index 5 from what is now a 5-row view leaves the cursor on 4;
        // removed at 2, the cursor stays on 2, which is the next row.
        m_cur = m_view.empty() ? -1 : std::min(removedAt, int(m_view.size()) - 1);
    }
    // Bumped even when nothing is inserted, because commitEdit has already erased the row from
    // m_view.
    ++m_viewVersion;
    emit stateChanged();
    sigCurrent();
}

bool DataSet::commitEdit()
{
    Row *row = m_editTarget;
    row->current = std::move(m_buffer.current);
    m_buffer = Row();
    m_editTarget = nullptr;
    m_state = DataSetState::Browse; // stateChanged follows once the views are settled
    // A row still Inserted stays Inserted whatever changed. Other rows compare their stored fields
    // with the originals; calculated fields never make a row Modified.
    if (row->state != RowState::Inserted) {
        bool differs = false;
        for (int i = 0; i < fieldCount() && !differs; ++i)
            differs = m_store->fields[i].isStored() && !(row->current[size_t(i)] == row->original[size_t(i)]);
        // A row gets a sequence number when it first becomes Modified and keeps it through later
        // edits. Editing every stored field back to its original makes it Unchanged with changeSeq
        // 0.
        if (differs && row->state == RowState::Unchanged)
            row->changeSeq = m_store->nextSeq++;
        if (!differs)
            row->changeSeq = 0;
        row->state = differs ? RowState::Modified : RowState::Unchanged;
    }
    ++m_store->generation;

    const int v = m_cur;
    const bool visible = passes(row);
    const int p = visible ? positionFor(row, v) : -1;
    // Same visible index: only a repaint. Otherwise the row is erased and placed again by sort
    // order or filter.
    if (visible && p == v) {
        emit stateChanged();
        sigRowChanged(v);
    } else {
        sigBeginRemove(v, v);
        m_view.erase(m_view.begin() + v);
        m_cur = -1;
        sigEndRemove(v, v);
        placeAfterRemoval(row, visible, p, v);
    }
    forOtherCursors([row](DataSet *c) { c->foreignChanged(row); });
    return !visible;
}

void DataSet::cancel()
{
    if (!isOpen() || !isEditing())
        return;
    fire(DataSetEvent::BeforeCancel);
    if (m_state == DataSetState::Insert) {
        const int at = m_insertAt;
        sigBeginRemove(at, at);
        m_insertAt = -1;
        m_buffer = Row();
        m_state = DataSetState::Browse;
        m_cur = -1;
        sigEndRemove(at, at);
        // The cursor goes back to the row it left if that row is still visible; otherwise it goes
        // to the nearest index. Example: a placeholder at 3 in a 3-row view with no return row
        // gives 2.
        const int back = m_returnRow ? viewIndexOf(m_returnRow) : -1;
        m_cur = back >= 0 ? back : (m_view.empty() ? -1 : std::min(at, int(m_view.size()) - 1));
        m_returnRow = nullptr;
        m_bof = m_eof = m_view.empty();
        emit stateChanged();
        sigCurrent();
        fire(DataSetEvent::AfterCancel);
        fire(DataSetEvent::AfterScroll);
        return;
    }
    m_buffer = Row();
    m_editTarget = nullptr;
    setState(DataSetState::Browse);
    // The stored row was never touched, so repainting it is enough.
    sigRowChanged(m_cur);
    fire(DataSetEvent::AfterCancel);
}

void DataSet::remove()
{
    checkWritable();
    if (m_state == DataSetState::Insert) {
        // Deleting an unposted row just discards the placeholder; no before-delete handlers run.
        cancel();
        return;
    }
    if (m_cur < 0)
        throw DataSetError(QStringLiteral("%1: no row to delete").arg(name()));
    // Before-delete handlers can refuse while nothing has changed yet.
    const QString refusal = firstRefusal(m_beforeDelete, *this);
    if (!refusal.isEmpty())
        throw OperationRefused(refusal);
    if (m_state == DataSetState::Edit) {
        // Deleting drops the unposted edit; the log keeps the row's originals.
        m_buffer = Row();
        m_editTarget = nullptr;
        setState(DataSetState::Browse);
    }
    fire(DataSetEvent::BeforeScroll);
    const int v = m_cur;
    Row *row = m_view[size_t(v)];
    sigBeginRemove(v, v);
    m_view.erase(m_view.begin() + v);
    ++m_viewVersion;
    m_cur = m_view.empty() ? -1 : std::min(v, int(m_view.size()) - 1);
    m_bof = m_view.empty();
    // EOF when the deleted row was the last one.
    m_eof = v >= int(m_view.size());
    sigEndRemove(v, v);

    // Other cursors are told while the row pointer is still valid, before an unposted row is
    // erased from the store.
    forOtherCursors([row](DataSet *c) { c->foreignRemoved(row); });
    if (row->state == RowState::Inserted) {
        m_store->erase(row); // never reached the database: nothing to log
    } else {
        // The sequence is taken only on first entry into the log; a Modified row keeps its earlier
        // number.
        if (row->state == RowState::Unchanged)
            row->changeSeq = m_store->nextSeq++;
        row->state = RowState::Deleted;
    }
    ++m_store->generation;
    sigCurrent();
    fire(DataSetEvent::AfterDelete);
    fire(DataSetEvent::AfterScroll);
}

} // namespace tamarack::data
