/*
 * Field-level reading and writing. readValue resolves a field for a row from its aggregate
 * definition, a calc handler or the stored value, and readText adds get-text handlers and
 * formatting on top. writeValue coerces the value, starts an edit if needed, stores it in m_buffer
 * and runs change handlers under a depth guard. writeText parses the text or passes it to a
 * set-text handler, and puts the buffer back when a calculation overflows. aggregate and lookup
 * work over the visible view. lookup caches an index per key field, checked against the store
 * generation and the view version; setLookup wires a calc handler that reads another dataset
 * through it.
 */
#include "DataSet.h"

#include "NumberLimits.h"
#include "ValueConvert.h"

#include <QPointer>
#include <algorithm>
#include <stdexcept>
#include <utility>

namespace tamarack::data {

using detail::Row;

namespace {

// A cascade of change handlers deeper than this is a cycle of unconditional writes.
constexpr int kMaxChangeDepth = 64;

QString lookupKey(const Value &v)
{
    // Prefixes the value's storage alternative index to its text, so values of different kinds
    // with the same text get different keys.
    return QString::number(v.storage().index()) + QChar(0x1f) + v.toText();
}

} // namespace

int DataSet::requireField(QAnyStringView name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw DataSetError(QStringLiteral("%1: no field %2").arg(this->name(), name.toString()));
    return i;
}

DataSet::FieldHandlers &DataSet::handlers(int field)
{
    // Grows on demand so a handler can be registered for any field; the const handlersIf returns
    // null instead of growing.
    if (size_t(field) >= m_handlers.size())
        m_handlers.resize(size_t(field) + 1);
    return m_handlers[size_t(field)];
}

const DataSet::FieldHandlers *DataSet::handlersIf(int field) const
{
    // The size_t cast turns a negative index into a huge one, so it also gets null.
    return size_t(field) < m_handlers.size() ? &m_handlers[size_t(field)] : nullptr;
}

bool DataSet::isComputed(int field) const
{
    if (field < 0 || field >= fieldCount())
        return false;
    const FieldHandlers *h = handlersIf(field);
    // The grid uses this to make looked-up and calculated columns non-editable.
    return m_store->fields[field].isAggregate() || (h && h->calc);
}

const Row *DataSet::currentRow() const
{
    if (!isOpen() || m_cur < 0)
        return nullptr;
    // While editing or inserting, fields read the buffer, so unposted values are what callers see.
    if (isEditing())
        return &m_buffer;
    return m_view[size_t(m_cur)];
}

Value DataSet::readValue(int field, const Row *row) const
{
    const FieldDef &def = m_store->fields[field];
    // Aggregates ignore the row and span the whole view; an empty source field gives -1, which
    // counts rows.
    if (def.isAggregate())
        return aggregateValue(def.sourceField.isEmpty() ? -1 : requireField(def.sourceField), def.aggregateOp);
    // A null row, or one holding fewer values than there are fields, reads as null.
    if (!row || size_t(field) >= row->current.size())
        return {};
    if (const FieldHandlers *h = handlersIf(field); h && h->calc)
        return h->calc(Field(const_cast<DataSet *>(this), field, row));
    return row->current[size_t(field)];
}

QString DataSet::readText(int field, const Row *row, bool forDisplay) const
{
    if (const FieldHandlers *h = handlersIf(field); h && h->getText)
        return h->getText(Field(const_cast<DataSet *>(this), field, row), forDisplay);
    // Without a row this reads the current row, which is the buffer while editing; a get-text
    // handler receives the row exactly as passed, possibly null.
    return fieldText(m_store->fields[field], readValue(field, row ? row : currentRow()), forDisplay);
}

void DataSet::writeValue(int field, const Value &value)
{
    checkWritable();
    const FieldDef &def = m_store->fields[field];
    const FieldHandlers *h = handlersIf(field);
    if (def.isAggregate() || (h && h->calc))
        throw DataSetError(QStringLiteral("%1.%2 is computed and cannot be written").arg(name(), def.name));
    // Coerced before edit(), so an unconvertible value throws without starting an edit.
    const Value v = coerceToField(def, value);
    // In browse state a write starts an edit, and on an empty view that becomes an append.
    if (m_state == DataSetState::Browse)
        edit();
    m_buffer.current[size_t(field)] = v;
    sigRowChanged(m_cur);
    // fieldChanged is held back while frozen; rowChanged is still sent.
    if (!m_freeze)
        emit fieldChanged(field);

    // Looked up again because slots on the signals above may register handlers and resize
    // m_handlers.
    h = handlersIf(field);
    if (!h || h->change.empty())
        return;
    // Example: two handlers that write each other's fields unconditionally would recurse forever;
    // at depth 64 this throws instead.
    if (m_changeDepth >= kMaxChangeDepth)
        throw DataSetError(QStringLiteral("%1.%2: change handlers nest too deeply").arg(name(), def.name));
    // Scope guard: the depth comes back down even when a handler throws.
    struct Depth {
        int &d;
        explicit Depth(int &depth) : d(depth) { ++d; }
        ~Depth() { --d; }
    } depth(m_changeDepth);
    const auto handlers = h->change; // a handler may add or remove handlers
    for (const auto &entry : handlers)
        entry.second(Field(this, field, nullptr));
}

bool DataSet::writeIfChanged(int field, const Value &value)
{
    checkWritable();
    const Value v = coerceToField(m_store->fields[field], value);
    // Compares with what the field reads now, including calc results. An equal value writes
    // nothing, starts no edit and runs no handlers.
    if (readValue(field, currentRow()) == v)
        return false;
    writeValue(field, v);
    return true;
}

bool DataSet::writeText(int field, const QString &text, QString *error)
{
    checkOpen();
    const FieldDef &def = m_store->fields[field];
    auto refuse = [error](const QString &message) {
        if (error)
            *error = message;
        return false;
    };
    const FieldHandlers *h = handlersIf(field);
    if (def.readOnly || m_readOnly || def.isAggregate() || (h && h->calc))
        return refuse(QStringLiteral("この項目は変更できません。"));

    Value value;
    if (h && h->setText) {
        const auto handler = h->setText;
        SetTextResult r = handler(Field(this, field, nullptr), text);
        if (r.kind == SetTextResult::Kind::Refuse)
            return refuse(r.message);
        // Handled means the handler did the writing itself; no value is written here.
        if (r.kind == SetTextResult::Kind::Handled)
            return true;
        value = r.value;
    } else {
        TextParse parsed = parseFieldText(def, text);
        if (!parsed.value)
            return refuse(parsed.error);
        value = *parsed.value;
    }
    try {
        // A value the field cannot hold becomes a refusal instead of an exception.
        value = coerceToField(def, value);
    } catch (const DataSetError &e) {
        return refuse(e.message());
    }
    // A calculation the typed value sets off may leave the range of amounts: the row
    // goes back to what it held and the text is refused, never half calculated.
    const bool wasEditing = isEditing();
    // A snapshot is taken only when already editing; otherwise the write starts an edit that
    // restore() cancels.
    const std::vector<Value> before = wasEditing ? m_buffer.current : std::vector<Value>();
    auto restore = [&] {
        if (!wasEditing) {
            if (isEditing())
                cancel();
            return;
        }
        // Puts the snapshot back and signals only the fields that differ, such as the typed field
        // and any field a change handler recalculated.
        const std::vector<Value> written = std::exchange(m_buffer.current, before);
        sigRowChanged(m_cur);
        for (std::size_t i = 0; !m_freeze && i < before.size() && i < written.size(); ++i) {
            if (!(before[i] == written[i]))
                emit fieldChanged(int(i));
        }
    };
    try {
        writeValue(field, value);
    } catch (const std::overflow_error &) {
        restore();
        return refuse(amountTooLargeMessage());
    } catch (const std::domain_error &) {
        restore();
        return refuse(QStringLiteral("入力した値では計算できません。"));
    }
    return true;
}

Value DataSet::aggregateValue(int sourceField, AggregateOp op) const
{
    Decimal4 total;
    std::int64_t count = 0;
    Value best;
    for (const Row *row : m_view) {
        if (sourceField < 0) {
            ++count;
            continue;
        }
        const Value v = readValue(sourceField, row);
        // Nulls are skipped: they are not counted and do not affect Sum, Min or Max.
        if (v.isNull())
            continue;
        ++count;
        switch (op) {
        case AggregateOp::Sum:
            total += v.toDecimal();
            break;
        case AggregateOp::Min:
        case AggregateOp::Max: {
            const bool better = op == AggregateOp::Min ? v.storage() < best.storage() : best.storage() < v.storage();
            // The first non-null value seeds best, since comparing against a null best is not
            // used.
            if (best.isNull() || better)
                best = v;
            break;
        }
        case AggregateOp::Count:
            break;
        }
    }
    switch (op) {
    case AggregateOp::Count: return Value(count);
    // A sum over no non-null values is null, not zero; Count gives 0.
    case AggregateOp::Sum: return count ? Value(total) : Value();
    case AggregateOp::Min:
    case AggregateOp::Max: return best;
    }
    return {};
}

Value DataSet::aggregate(QAnyStringView field, AggregateOp op) const
{
    return aggregateValue(requireField(field), op);
}

Value DataSet::lookup(QAnyStringView keyField, const Value &key, QAnyStringView resultField) const
{
    const int k = requireField(keyField);
    const int r = requireField(resultField);
    // Field names are checked even when closed, so a misspelt name throws instead of quietly
    // giving null.
    if (!isOpen())
        return {};
    const Value wanted = coerceToField(m_store->fields[k], key);
    if (wanted.isNull())
        return {};
    LookupIndex &index = m_lookupIndex[k];
    // Rebuilt when the store generation or the view version has moved, or when the index is empty,
    // which includes every call on an empty view.
    if (index.generation != m_store->generation || index.viewVersion != m_viewVersion || index.rows.isEmpty()) {
        index.rows.clear();
        for (const Row *row : m_view) {
            const QString text = lookupKey(readValue(k, row));
            // On duplicate keys the first row in view order wins.
            if (!index.rows.contains(text))
                index.rows.insert(text, row);
        }
        index.generation = m_store->generation;
        index.viewVersion = m_viewVersion;
    }
    const Row *found = index.rows.value(lookupKey(wanted), nullptr);
    return found ? readValue(r, found) : Value();
}

void DataSet::setLookup(QAnyStringView field, QAnyStringView keyField, const DataSet *source,
                        QAnyStringView sourceKeyField, QAnyStringView sourceResultField)
{
    // The key is kept by name and resolved through sibling() on each evaluation.
    const QString key = m_store->fields[requireField(keyField)].name;
    source->requireField(sourceKeyField);
    source->requireField(sourceResultField);
    // If the source dataset is destroyed, the calc gives null instead of reading a dead object.
    QPointer<DataSet> src(const_cast<DataSet *>(source));
    const QString sk = sourceKeyField.toString();
    const QString sr = sourceResultField.toString();
    // Installing a calc makes this field computed, so writes to it are refused from then on.
    this->field(field).setCalc([key, src, sk, sr](const Field &f) -> Value {
        return src ? src->lookup(sk, f.sibling(key).value(), sr) : Value();
    });
}

} // namespace tamarack::data
