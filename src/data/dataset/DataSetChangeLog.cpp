/*
 * Turns the store's per-row states into change lists and applies the two outcomes of a write-back:
 * cancelling (cancelUpdates, revertRow) or accepting (mergeChangeLog). forEachChange is the core:
 * changeLog() copies what it hands out, and both keep the order in which rows were first changed.
 * Cancel and revert change the shared rows and tell every cursor, dropping edits that point at
 * affected rows; merge bumps the generation.
 */
#include "DataSet.h"

#include <algorithm>

namespace tamarack::data {

using detail::Row;

ChangeLog DataSet::changeLog() const
{
    ChangeLog log;
    log.fields = storedFields();
    forEachChange([&log](const RowChangeView &change) { log.changes.push_back(change.copy()); });
    return log;
}

QVector<FieldDef> DataSet::storedFields() const
{
    QVector<FieldDef> fields;
    for (const FieldDef &f : m_store->fields) {
        if (f.isStored())
            fields.append(f);
    }
    return fields;
}

void DataSet::forEachChange(const std::function<void(const RowChangeView &)> &each) const
{
    // Indices of stored fields; with fields A (stored), B (calculated), C (stored) this is {0,2}.
    std::vector<size_t> stored;
    for (int i = 0; i < fieldCount(); ++i) {
        if (m_store->fields[i].isStored())
            stored.push_back(size_t(i));
    }
    // Every field stored (the usual case): the rows' own values are seen in place.
    const bool allStored = stored.size() == size_t(fieldCount());
    std::vector<const Row *> rows;
    for (const auto &r : m_store->rows) {
        if (r->state != RowState::Unchanged)
            rows.push_back(r.get());
    }
    // changeSeq records when a row was first changed, so sorting restores that order.
    std::sort(rows.begin(), rows.end(), [](const Row *a, const Row *b) { return a->changeSeq < b->changeSeq; });

    // Two scratch vectors are needed because original and current spans of one change are alive
    // together.
    std::vector<Value> original, current; // the stored fields' values, when some field is not stored
    // With every field stored the span views the row itself; otherwise it views the scratch
    // vector, refilled for each row, so a row [1,x,3] gives [1,3].
    auto pick = [&](const std::vector<Value> &values, std::vector<Value> &out) -> std::span<const Value> {
        if (allStored)
            return values;
        out.clear();
        for (size_t i : stored)
            out.push_back(values[i]);
        return out;
    };
    for (const Row *r : rows) {
        RowChangeView change;
        change.state = r->state;
        change.row = r->id;
        change.version = r->version;
        if (r->state != RowState::Inserted)
            change.original = pick(r->original, original);
        if (r->state != RowState::Deleted)
            change.current = pick(r->current, current);
        each(change);
    }
}

int DataSet::changeCount() const
{
    // Deleted rows count too, as do inserted ones; only unchanged rows are left out.
    return int(std::count_if(m_store->rows.begin(), m_store->rows.end(),
                             [](const auto &r) { return r->state != RowState::Unchanged; }));
}

void DataSet::cancelUpdates()
{
    if (!isOpen())
        return;
    // This cursor's edit is cancelled with its events; the other cursors drop theirs without them.
    cancel();
    forOtherCursors([](DataSet *c) { c->dropEditSilently(); });

    // Dropped rows stay allocated until every cursor has rebuilt its view.
    std::vector<std::unique_ptr<Row>> kept;
    std::vector<std::unique_ptr<Row>> dropped;
    for (auto &r : m_store->rows) {
        if (r->state == RowState::Inserted) {
            dropped.push_back(std::move(r));
            continue;
        }
        if (r->state != RowState::Unchanged) {
            r->current = r->original;
            r->state = RowState::Unchanged;
            r->changeSeq = 0;
        }
        kept.push_back(std::move(r));
    }
    // Deleted rows come back in their original place because they were never removed from the
    // store.
    m_store->rows = std::move(kept);
    m_store->renumber();
    ++m_store->generation;
    // Runs while `dropped` still holds the inserted rows, so no cursor's view points at freed
    // memory during its rebuild.
    forAllCursors([](DataSet *c) { c->storeReset(true); });
}

bool DataSet::revertRow(RowId id)
{
    const auto it = std::find_if(m_store->rows.begin(), m_store->rows.end(), [id](const auto &r) { return r->id == id; });
    if (it == m_store->rows.end())
        return false;
    Row *row = it->get();
    // An unchanged row needs nothing, but still counts as found.
    if (row->state == RowState::Unchanged)
        return true;
    // Any cursor editing this row loses its buffer first, before the row is restored or erased.
    forAllCursors([row](DataSet *c) {
        if (c->m_editTarget == row)
            c->dropEditSilently();
    });
    ++m_store->generation;
    if (row->state == RowState::Inserted) {
        // Cursors are told before the erase so they can drop their pointer to the row while it
        // still exists.
        forAllCursors([row](DataSet *c) { c->foreignRemoved(row); });
        m_store->erase(row);
        return true;
    }
    row->current = row->original;
    row->state = RowState::Unchanged;
    row->changeSeq = 0;
    forAllCursors([row](DataSet *c) { c->foreignChanged(row); });
    return true;
}

void DataSet::mergeChangeLog(std::optional<std::int64_t> writtenBy)
{
    bool deleted = false;
    for (auto &r : m_store->rows) {
        if (r->state == RowState::Unchanged)
            continue;
        if (r->state == RowState::Deleted) {
            deleted = true; // hidden from every view already
            continue;
        }
        // A merged row becomes its own baseline, so the next change compares against what was
        // written.
        r->original = r->current;
        // A row written carries the version of the transaction that wrote it; unknown, or
        // the rows read without versions, its next write compares every column.
        r->version = m_store->versioned ? writtenBy : std::nullopt;
        r->state = RowState::Unchanged;
        r->changeSeq = 0;
    }
    if (deleted) {
        auto &rows = m_store->rows;
        // Deleted rows are removed only after the loop, since erasing inside it would upset the
        // iteration over the same vector.
        rows.erase(std::remove_if(rows.begin(), rows.end(), [](const auto &r) { return r->state == RowState::Deleted; }),
                   rows.end());
        m_store->renumber();
    }
    ++m_store->generation;
}

} // namespace tamarack::data
