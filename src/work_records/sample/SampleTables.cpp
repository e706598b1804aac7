/*
 * Collects new rows for each table and writes them. NewRows opens an empty dataset with a table's
 * columns, and add appends and posts one row, drawing a key from the key procedure when a key
 * column is given. save commits several such datasets together and throws SampleError on failure.
 * number, day and clock wrap parsed decimals, dates and times of day as Values.
 */
#include "SampleTables.h"

#include "SampleData.h"
#include "data/Keys.h"
#include "data/Provider.h"

namespace tamarack::work_records::sample {

// WHERE 1 = 0 returns no rows but still gives the dataset every column of the table.
NewRows::NewRows(db::Connection &connection, const QString &table)
    : m_connection(connection), m_table(table), m_rows(std::make_unique<data::DataSet>(QStringLiteral("CDS_") + table))
{
    // The table name comes from the generator's own code, never from input.
    data::fillDataSet(connection, *m_rows, QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(table));
}

QString NewRows::add(const char *keyColumn, const char *keyProcedure, Columns values)
{
    QString key;
    m_rows->append();
    if (keyColumn) {
        key = drawKey(m_connection, QString::fromLatin1(keyProcedure));
        m_rows->field(QString::fromLatin1(keyColumn)).setValue(Value(key));
    }
    for (const auto &[column, value] : values)
        m_rows->field(QString::fromLatin1(column)).setValue(value);
    m_rows->post();
    return key;
}

void save(db::Connection &connection, const std::vector<NewRows *> &tables)
{
    std::vector<data::TableWrite> writes;
    for (NewRows *t : tables)
        writes.push_back({&t->dataSet(), t->table()});
    QString error;
    if (!data::commitDataSets(connection, writes, &error))
        throw SampleError(error);
}

Value number(const char *decimal)
{
    return Value(*Decimal4::parse(QString::fromLatin1(decimal)));
}

Value day(int y, int m, int d)
{
    return Value(QDate(y, m, d));
}

Value clock(int h, int m)
{
    return Value(QDateTime(QDate(1899, 12, 31), QTime(h, m), Qt::UTC));
}

} // namespace tamarack::work_records::sample
