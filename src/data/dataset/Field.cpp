/*
 * Field and RowRef are small handles holding a dataset, a field index and an optional fixed row.
 * Reads go to the dataset's readValue and readText, using the fixed row or, when none is set, the
 * current row. Writes are allowed only through unbound handles and are forwarded to the dataset's
 * write methods. Handlers are stored on the dataset per field index, so every handle on the same
 * field shares them.
 */
#include "Field.h"

#include "DataSet.h"

#include <algorithm>

namespace tamarack::data {

const FieldDef &Field::def() const
{
    return m_ds->m_store->fields[m_index];
}

Value Field::value() const
{
    // An unbound handle reads whatever row is current at the time of the call.
    return m_ds->readValue(m_index, m_row ? m_row : m_ds->currentRow());
}

Field Field::sibling(QAnyStringView name) const
{
    return Field(m_ds, m_ds->requireField(name), m_row);
}

namespace {

void requireCurrentRow(const Field &f)
{
    // Despite its name, this throws for row-bound handles, so only current-row handles can write.
    if (f.isBoundToRow())
        throw DataSetError(QStringLiteral("%1.%2: a row handle is read-only").arg(f.dataSet().name(), f.name()));
}

} // namespace

void Field::setValue(const Value &v) const
{
    requireCurrentRow(*this);
    m_ds->writeValue(m_index, v);
}

bool Field::setIfChanged(const Value &v) const
{
    requireCurrentRow(*this);
    return m_ds->writeIfChanged(m_index, v);
}

bool Field::setText(const QString &text, QString *error) const
{
    requireCurrentRow(*this);
    return m_ds->writeText(m_index, text, error);
}

QString Field::text() const
{
    // A null row is passed on, and readText resolves it.
    return m_ds->readText(m_index, m_row, true);
}

QString Field::editText() const
{
    return m_ds->readText(m_index, m_row, false);
}

int Field::onChange(ChangeHandler handler) const
{
    // Ids come from one counter per dataset, so they are unique across all of its fields.
    const int id = m_ds->m_nextHandlerId++;
    m_ds->handlers(m_index).change.emplace_back(id, std::move(handler));
    return id;
}

void Field::removeChangeHandler(int id) const
{
    auto &list = m_ds->handlers(m_index).change;
    // An unknown id removes nothing.
    std::erase_if(list, [id](const auto &entry) { return entry.first == id; });
}

void Field::setGetText(GetTextHandler handler) const
{
    m_ds->handlers(m_index).getText = std::move(handler);
}

void Field::setSetText(SetTextHandler handler) const
{
    m_ds->handlers(m_index).setText = std::move(handler);
}

void Field::setCalc(CalcFunction calc) const
{
    const FieldKind kind = def().kind;
    // Stored and aggregate fields get their values elsewhere, so a calc function is refused for
    // them.
    if (kind == FieldKind::Stored || kind == FieldKind::Aggregate)
        throw DataSetError(QStringLiteral("%1.%2: only calculated and looked-up fields are computed")
                               .arg(m_ds->name(), name()));
    m_ds->handlers(m_index).calc = std::move(calc);
}

// ---- RowRef

Field RowRef::field(QAnyStringView name) const
{
    return Field(m_ds, m_ds->requireField(name), m_row);
}

RowId RowRef::id() const
{
    return m_row->id;
}

RowState RowRef::state() const
{
    return m_row->state;
}

} // namespace tamarack::data
