/*
 * Keeps a shared DataStore of rows behind any number of DataSet cursors: each cursor registers
 * itself in the store's cursor list, and operations that replace or clear the rows (open, close,
 * loadRows) walk that list so every cursor resets its view. Events and guard handlers belong to
 * one cursor and run over a copy of their list. The sig* helpers sit between the view code and the
 * model signals: while disableControls() holds a freeze they record that something changed, and
 * the last enableControls() replays it as one reset.
 */
#include "DataSet.h"

#include "ValueConvert.h"

namespace tamarack::data {

using detail::DataStore;
using detail::Row;

DataSet::DataSet(const QString &name, QObject *parent)
    : QObject(parent), m_store(std::make_shared<DataStore>())
{
    setObjectName(name);
    m_store->cursors.append(this);
}

DataSet::DataSet(const QString &name, QVector<FieldDef> fields, QObject *parent)
    : DataSet(name, parent)
{
    setFieldDefs(std::move(fields));
}

// Used for clones: the new cursor shares the given store, has no QObject parent, and joins the
// store's cursor list like the public constructors.
DataSet::DataSet(std::shared_ptr<DataStore> store, const QString &name)
    : m_store(std::move(store))
{
    setObjectName(name);
    m_store->cursors.append(this);
}

DataSet::~DataSet()
{
    // Leaves the shared cursor list, so later store-wide operations from other cursors do not
    // reach this one.
    m_store->cursors.removeOne(this);
}

void DataSet::setFieldDefs(QVector<FieldDef> fields)
{
    if (isOpen())
        throw DataSetError(QStringLiteral("%1: fields can only change while closed").arg(name()));
    m_store->setFields(std::move(fields));
    // Per-field handlers are held by field position, so once the field list is replaced every
    // cursor on the store drops them.
    for (DataSet *c : std::as_const(m_store->cursors))
        c->m_handlers.clear();
}

void DataSet::addFieldDef(FieldDef field)
{
    QVector<FieldDef> defs = m_store->fields;
    defs.append(std::move(field));
    if (isOpen())
        throw DataSetError(QStringLiteral("%1: fields can only change while closed").arg(name()));
    m_store->setFields(std::move(defs));
}

int DataSet::fieldIndex(QAnyStringView name) const
{
    return m_store->fieldIndex(name.toString());
}

Field DataSet::field(QAnyStringView name)
{
    return Field(this, requireField(name), nullptr);
}

Field DataSet::field(int index)
{
    if (index < 0 || index >= fieldCount())
        throw DataSetError(QStringLiteral("%1: no field %2").arg(name()).arg(index));
    return Field(this, index, nullptr);
}

void DataSet::open()
{
    if (isOpen())
        return;
    if (m_store->fields.isEmpty())
        throw DataSetError(QStringLiteral("%1: no fields defined").arg(name()));
    // Opening always starts from an empty store; rows appear only through appends or loadRows().
    m_store->clear();
    m_store->open = true;
    forAllCursors([](DataSet *c) { c->storeReset(false); });
    fire(DataSetEvent::AfterOpen);
}

void DataSet::close()
{
    if (!isOpen())
        return;
    // Every cursor's edit is dropped before the rows are cleared, because an edit target points at
    // one of those rows.
    m_store->open = false;
    forAllCursors([](DataSet *c) { c->dropEditSilently(); });
    m_store->clear();
    forAllCursors([](DataSet *c) { c->storeReset(false); });
    fire(DataSetEvent::AfterClose);
}

void DataSet::loadRows(const QStringList &columns, const std::vector<std::vector<Value>> &rows)
{
    size_t i = 0;
    // Each call copies the next row into the reader's buffer; false once all rows are handed over.
    loadRows(columns, [&](std::vector<Value> &row) {
        if (i >= rows.size())
            return false;
        row = rows[i++];
        return true;
    });
}

void DataSet::loadRows(const QStringList &columns, const RowReader &next)
{
    if (m_store->fields.isEmpty())
        throw DataSetError(QStringLiteral("%1: no fields defined").arg(name()));
    // Closing first drops every cursor's edit and the previous rows before any new row is built.
    close();

    const int n = fieldCount();
    // Maps each column to a field index, -1 for unknown names and aggregate fields; with columns
    // {"ID","NOTE"} and only an ID field, target is {0,-1}, so NOTE's values are skipped.
    std::vector<int> target(size_t(columns.size()), -1);
    for (int c = 0; c < columns.size(); ++c) {
        const int f = m_store->fieldIndex(columns[c]);
        if (f >= 0 && !m_store->fields[f].isAggregate())
            target[size_t(c)] = f;
    }

    const qsizetype versionAt = columns.indexOf(RowVersionColumn);
    // Records whether versions were read; mergeChangeLog() uses this to decide whether written
    // rows keep a version.
    m_store->versioned = versionAt >= 0;
    std::vector<Value> in;
    while (next(in)) {
        auto row = std::make_unique<Row>();
        row->id = m_store->nextId++;
        row->current.resize(size_t(n));
        for (size_t c = 0; c < target.size() && c < in.size(); ++c) {
            if (target[c] >= 0)
                row->current[size_t(target[c])] = coerceToField(m_store->fields[target[c]], in[c]);
        }
        // The original equals the loaded values, so every loaded row starts unchanged.
        row->original = row->current;
        // A missing or null version column leaves the row without a version.
        if (versionAt >= 0 && size_t(versionAt) < in.size() && !in[size_t(versionAt)].isNull())
            row->version = in[size_t(versionAt)].toInt();
        m_store->rows.push_back(std::move(row));
        // The reader always receives an empty vector, so a short row leaves the later fields null.
        in.clear();
    }
    m_store->renumber();
    // The generation changes so cached lookup indexes built on the previous rows stop matching.
    ++m_store->generation;
    m_store->open = true;
    forAllCursors([](DataSet *c) { c->storeReset(false); });
    fire(DataSetEvent::AfterOpen);
    // After-scroll fires only when a first row exists to scroll to.
    if (!isEmpty())
        fire(DataSetEvent::AfterScroll);
}

void DataSet::on(DataSetEvent event, EventHandler handler)
{
    m_events[event].push_back(std::move(handler));
}

void DataSet::onBeforePost(GuardHandler handler)
{
    m_beforePost.push_back(std::move(handler));
}

void DataSet::onBeforeDelete(GuardHandler handler)
{
    m_beforeDelete.push_back(std::move(handler));
}

void DataSet::fire(DataSetEvent event)
{
    auto it = m_events.find(event);
    if (it == m_events.end())
        return;
    const auto handlers = it->second; // a handler may add handlers
    for (const auto &h : handlers)
        h(*this);
}

QString DataSet::firstRefusal(const std::vector<GuardHandler> &guards, DataSet &ds)
{
    const auto copy = guards;
    // Guards run in the order added over a copy; the first non-empty text wins and later guards
    // are not asked.
    for (const auto &g : copy) {
        QString why = g(ds);
        if (!why.isEmpty())
            return why;
    }
    return {};
}

void DataSet::disableControls()
{
    ++m_freeze;
}

void DataSet::enableControls()
{
    // A call without a matching disableControls() is ignored, so the count never goes below zero.
    if (m_freeze == 0)
        return;
    // Only the outermost call emits, and only when some notification was held back meanwhile.
    if (--m_freeze > 0 || !m_frozenDirty)
        return;
    m_frozenDirty = false;
    // The held-back inserts, removals and moves are not replayed one by one; a full reset plus the
    // current row stands in for all of them.
    emit rowsAboutToBeReset();
    emit rowsReset();
    emit currentRowChanged(m_cur);
}

void DataSet::sigBeginInsert(int first, int last)
{
    if (m_freeze)
        m_frozenDirty = true;
    else
        emit rowsAboutToBeInserted(first, last);
}

void DataSet::sigEndInsert(int first, int last)
{
    // The end signals only need the freeze test, since the matching begin signal already marked
    // the display dirty.
    if (!m_freeze)
        emit rowsInserted(first, last);
}

void DataSet::sigBeginRemove(int first, int last)
{
    if (m_freeze)
        m_frozenDirty = true;
    else
        emit rowsAboutToBeRemoved(first, last);
}

void DataSet::sigEndRemove(int first, int last)
{
    if (!m_freeze)
        emit rowsRemoved(first, last);
}

void DataSet::sigRowChanged(int index)
{
    if (m_freeze)
        m_frozenDirty = true;
    else if (index >= 0)
        emit rowChanged(index);
}

void DataSet::sigBeginReset()
{
    if (m_freeze)
        m_frozenDirty = true;
    else
        emit rowsAboutToBeReset();
}

void DataSet::sigEndReset()
{
    if (!m_freeze)
        emit rowsReset();
}

void DataSet::sigCurrent()
{
    if (m_freeze)
        m_frozenDirty = true;
    else
        emit currentRowChanged(m_cur);
}

} // namespace tamarack::data
