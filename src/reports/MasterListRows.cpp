#include "MasterListRows.h"

#include "data/Provider.h"
#include "data/dataset/DataSet.h"
#include "db/Statement.h"

namespace tamarack::reports {

void loadCustomerRows(db::Connection &connection, data::DataSet &rows)
{
    rows.close();
    rows.setFieldDefs({});
    data::fillDataSet(connection, rows, QStringLiteral("SELECT * FROM T_CUSTMOR ORDER BY CUST_CD, CUST_ID"));
}

void loadSiteRows(db::Connection &connection, data::DataSet &rows)
{
    rows.close();
    rows.setFieldDefs({});
    data::fillDataSet(connection, rows,
                      QStringLiteral("SELECT G.*, C.CUST_NAME, K.G_KUBUN_NAME FROM T_GENBA G "
                                     "LEFT JOIN T_CUSTMOR C ON C.CUST_ID = G.CUST_ID "
                                     "LEFT JOIN T_G_KUBUN K ON K.G_KUBUN_ID = G.G_KUBUN_ID "
                                     "ORDER BY G.GENBA_CD, G.GENBA_ID"));
}

void loadEmployeeRows(db::Connection &connection, data::DataSet &rows, QDate today)
{
    rows.close();
    rows.setFieldDefs({});
    db::Statement probe(connection, QStringLiteral("SELECT S.* FROM T_SYAIN S"));
    QVector<data::FieldDef> defs = data::fieldDefsOf(probe);
    defs.removeIf([](const data::FieldDef &f) { return f.type == data::FieldType::Blob; });
    QStringList columns;
    for (const data::FieldDef &f : defs)
        columns << QStringLiteral("S.") + f.name;
    defs.append(data::FieldDef::integer(QStringLiteral("AGE")).inMemory());
    defs.append(data::FieldDef::text(QStringLiteral("KINZOKU"), 20).inMemory());
    rows.setFieldDefs(defs);
    // The photograph stays in the database: a list has no use for it.
    data::fillDataSet(connection, rows,
                      QStringLiteral("SELECT ") + columns.join(QStringLiteral(", "))
                          + QStringLiteral(" FROM T_SYAIN S ORDER BY S.SYAIN_CD, S.SYAIN_ID"));
    for (int i = 0; i < rows.recordCount(); ++i) {
        rows.moveTo(i);
        const Value birth = rows.value(QStringLiteral("BIRTH"));
        if (!birth.isNull()) // no birth date: no age, rather than 0
            rows.field(QStringLiteral("AGE")).setValue(Value(ageOn(birth.toDate(), today)));
        rows.field(QStringLiteral("KINZOKU"))
            .setValue(Value(lengthOfService(rows.value(QStringLiteral("NYUSYA")).toDate(),
                                            rows.value(QStringLiteral("TAISYA")).toDate(), today)));
        rows.post();
    }
    if (!rows.isEmpty())
        rows.first();
}

QString companySiteWord(db::Connection &connection)
{
    db::Statement q(connection, QStringLiteral("SELECT FIRST 1 GENBA_NAME FROM T_KAISYA"));
    q.open();
    const QString word = q.fetch() ? q.value(0).toText() : QString();
    return word.isEmpty() ? QStringLiteral("業務") : word;
}

} // namespace tamarack::reports
