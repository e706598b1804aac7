/*
 * Builds one block writer per table name. Its INSERT lists the dataset's stored fields as
 * positional parameters :P0, :P1 and so on. Every row is then fed through that writer, which stays
 * in m_writers until flush.
 */
#include "data/InsertWriters.h"

#include "data/Provider.h"
#include "data/dataset/DataSet.h"
#include "db/BlockWriter.h"
#include "db/DbError.h"

#include <QStringList>

namespace tamarack::data {

InsertWriters::InsertWriters(db::Connection &connection) : m_connection(connection) {}

InsertWriters::~InsertWriters() = default;

void InsertWriters::add(DataSet &rows, const QString &table)
{
    std::vector<int> stored;
    for (int f = 0; f < rows.fieldCount(); ++f) {
        if (rows.fieldDefs()[f].isStored())
            stored.push_back(f);
    }
    // Only a table's first add builds the statement; later datasets for that table must have the
    // same stored fields in the same order.
    auto &writer = m_writers[table];
    if (!writer) {
        QStringList names, values, types;
        for (int f : stored) {
            const QString &name = rows.fieldDefs()[f].name;
            names << name;
            // The size before appending is the index: the third stored field becomes :P2.
            values << QStringLiteral(":P%1").arg(values.size());
            types << QStringLiteral("TYPE OF COLUMN %1.%2").arg(table, name);
        }
        writer = std::make_unique<db::BlockWriter>(
            m_connection,
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(u", "), values.join(u", ")), types);
    }
    for (int i = 0; i < rows.recordCount(); ++i) {
        const RowRef row = rows.rowAt(i);
        std::vector<Value> values;
        values.reserve(stored.size());
        for (int f : stored) {
            values.push_back(row.field(f).value());
            // A throw here leaves this row out, while rows already added stay in the writer.
            if (auto message = unstorableTextMessage(rows.fieldDefs()[f], values.back()))
                throw db::DbError(db::ErrorCategory::Transliteration, *message);
        }
        writer->add(std::move(values));
    }
}

void InsertWriters::flush()
{
    // std::map flushes the tables in name order, not in the order they were added.
    for (auto &[table, writer] : m_writers)
        writer->flush();
}

} // namespace tamarack::data
