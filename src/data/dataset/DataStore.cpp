/*
 * Keeps the store's field-name lookup and the numbering of its rows. Every add and erase renumbers
 * from the affected slot, so each row's pos stays equal to its index in rows; erase depends on
 * this to locate a row directly, and views depend on it for natural order.
 */
#include "DataStore.h"

namespace tamarack::data::detail {

void DataStore::setFields(QVector<FieldDef> defs)
{
    fields = std::move(defs);
    byName.clear();
    for (int i = 0; i < fields.size(); ++i) {
        // A duplicate name throws.
        if (byName.contains(fields[i].name))
            throw DataSetError(QStringLiteral("Duplicate field %1").arg(fields[i].name));
        byName.insert(fields[i].name, i);
    }
}

Row *DataStore::add(std::unique_ptr<Row> row, qsizetype at)
{
    // Out-of-range positions are clamped: negative inserts at the front, and too large appends.
    at = std::clamp<qsizetype>(at, 0, qsizetype(rows.size()));
    Row *raw = row.get();
    rows.insert(rows.begin() + at, std::move(row));
    renumber(at);
    return raw;
}

void DataStore::erase(const Row *row)
{
    // Relies on pos being current, which renumber keeps true.
    const qsizetype at = row->pos;
    Q_ASSERT(at >= 0 && at < qsizetype(rows.size()) && rows[size_t(at)].get() == row);
    rows.erase(rows.begin() + at);
    renumber(at);
}

void DataStore::clear()
{
    rows.clear();
    versioned = false;
    // Views can detect the reset through the changed generation.
    ++generation;
}

void DataStore::renumber(qsizetype from)
{
    for (qsizetype i = from; i < qsizetype(rows.size()); ++i)
        rows[size_t(i)]->pos = i;
}

} // namespace tamarack::data::detail
