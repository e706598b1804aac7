/*
 * Fills datasets with the whole customer, site and employee tables in code order for printing the
 * lists. Each loader first closes the dataset and clears its field definitions, then hands its
 * query to load. load fills either everything at once or in chunks and calls the callback for each
 * fill. The employee loader also picks its columns from the table and adds two computed fields,
 * which are filled for each chunk before the callback sees it.
 */
#include "MasterListRows.h"

#include "data/Provider.h"
#include "data/dataset/DataSet.h"
#include "db/Statement.h"

namespace tamarack::reports {

namespace {

void load(db::Connection &connection, data::DataSet &rows, const QString &sql, int chunk, const RowChunks &each)
{
    // A positive chunk leaves the callback calls to fillDataSetInChunks; zero or less fills every
    // row and then calls each once, if given.
    if (chunk > 0) {
        data::fillDataSetInChunks(connection, rows, sql, chunk, each);
        return;
    }
    data::fillDataSet(connection, rows, sql);
    if (each)
        each(rows);
}

} // namespace

void loadCustomerRows(db::Connection &connection, data::DataSet &rows, int chunk, const RowChunks &each)
{
    // Drops the field definitions left by an earlier load before the new query runs.
    rows.close();
    rows.setFieldDefs({});
    load(connection, rows, QStringLiteral("SELECT * FROM T_CUSTMOR ORDER BY CUST_CD, CUST_ID"), chunk, each);
}

void loadSiteRows(db::Connection &connection, data::DataSet &rows, int chunk, const RowChunks &each)
{
    rows.close();
    rows.setFieldDefs({});
    load(connection, rows,
         QStringLiteral("SELECT G.*, C.CUST_NAME, K.G_KUBUN_NAME FROM T_GENBA G "
                        "LEFT JOIN T_CUSTMOR C ON C.CUST_ID = G.CUST_ID "
                        "LEFT JOIN T_G_KUBUN K ON K.G_KUBUN_ID = G.G_KUBUN_ID "
                        "ORDER BY G.GENBA_CD, G.GENBA_ID"),
         chunk, each);
}

void loadEmployeeRows(db::Connection &connection, data::DataSet &rows, QDate today, int chunk, const RowChunks &each)
{
    rows.close();
    rows.setFieldDefs({});
    // The table's columns are learned from a probe statement and blob columns are dropped, so the
    // SELECT names every other column explicitly with the S. prefix.
    db::Statement probe(connection, QStringLiteral("SELECT S.* FROM T_SYAIN S"));
    QVector<data::FieldDef> defs = data::fieldDefsOf(probe);
    defs.removeIf([](const data::FieldDef &f) { return f.type == data::FieldType::Blob; });
    QStringList columns;
    for (const data::FieldDef &f : defs)
        columns << QStringLiteral("S.") + f.name;
    // AGE and KINZOKU exist only in memory; counted fills them record by record.
    defs.append(data::FieldDef::integer(QStringLiteral("AGE")).inMemory());
    defs.append(data::FieldDef::text(QStringLiteral("KINZOKU"), 20).inMemory());
    rows.setFieldDefs(defs);
    // The photograph stays in the database: a list has no use for it.
    const auto counted = [&](data::DataSet &chunkRows) {
        for (int i = 0; i < chunkRows.recordCount(); ++i) {
            // Each record is made current, its computed fields are set, and it is posted. The
            // cursor is then returned to the first row so the callback starts from the top.
            chunkRows.moveTo(i);
            const Value birth = chunkRows.value(QStringLiteral("BIRTH"));
            if (!birth.isNull()) // no birth date: no age, rather than 0
                chunkRows.field(QStringLiteral("AGE")).setValue(Value(ageOn(birth.toDate(), today)));
            chunkRows.field(QStringLiteral("KINZOKU"))
                .setValue(Value(lengthOfService(chunkRows.value(QStringLiteral("NYUSYA")).toDate(),
                                                chunkRows.value(QStringLiteral("TAISYA")).toDate(), today)));
            chunkRows.post();
        }
        if (!chunkRows.isEmpty())
            chunkRows.first();
        if (each)
            each(chunkRows);
    };
    // counted is passed even without chunking, so a whole-table fill also gets AGE and KINZOKU.
    load(connection, rows,
         QStringLiteral("SELECT ") + columns.join(QStringLiteral(", "))
             + QStringLiteral(" FROM T_SYAIN S ORDER BY S.SYAIN_CD, S.SYAIN_ID"),
         chunk, counted);
}

QString companySiteWord(db::Connection &connection)
{
    db::Statement q(connection, QStringLiteral("SELECT FIRST 1 GENBA_NAME FROM T_KAISYA"));
    q.open();
    // A missing T_KAISYA row and an empty GENBA_NAME both fall back to the default word.
    const QString word = q.fetch() ? q.value(0).toText() : QString();
    return word.isEmpty() ? QStringLiteral("業務") : word;
}

} // namespace tamarack::reports
