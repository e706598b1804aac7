/*
 * Holds one read-only DataSet for each master table in tables(), created in the constructor in
 * that list's order. Because of this, a table's position in the list is also its position in
 * m_copies. refresh reloads one copy with SELECT * over the business connection, openAll closes
 * everything and reloads each table, and copy() maps a table name to its dataset.
 */
#include "data/DMdb_lookup.h"

#include "data/Provider.h"
#include "db/DbError.h"
#include "db/ErrorMessages.h"

namespace tamarack::data {

const QStringList &DM_db_lookup::tables()
{
    static const QStringList names = {
        QStringLiteral("T_KAISYA"), QStringLiteral("T_CUSTMOR"), QStringLiteral("T_GENBA"),
        QStringLiteral("T_SYAIN"),  QStringLiteral("T_S_KUBUN"), QStringLiteral("T_K_KUBUN"),
        QStringLiteral("T_G_KUBUN"), QStringLiteral("T_BUZAI"),  QStringLiteral("T_SHIKAKU"),
        QStringLiteral("T_TEATE"),  QStringLiteral("T_KOJO"),
    };
    return names;
}

DM_db_lookup::DM_db_lookup(db::Connection &business)
    : m_business(business)
{
    for (const QString &table : tables()) {
        // Each dataset is named "CDS_" plus the table name, for example CDS_T_GENBA.
        auto ds = std::make_unique<DataSet>(QStringLiteral("CDS_") + table);
        ds->setReadOnly(true);
        m_copies.push_back(std::move(ds));
    }
}

DataSet &DM_db_lookup::copy(const QString &table)
{
    // The name is found by position in the fixed list: "T_CUSTMOR" is at index 1, so its copy is
    // m_copies[1].
    const qsizetype i = tables().indexOf(table);
    if (i < 0)
        throw DataSetError(QStringLiteral("no lookup copy of %1").arg(table));
    return *m_copies[size_t(i)];
}

bool DM_db_lookup::refresh(const QString &table, QString *error)
{
    DataSet &ds = copy(table);
    try {
        // The table name comes from the fixed list above, never from input.
        fillDataSet(m_business, ds, QStringLiteral("SELECT * FROM ") + table);
    } catch (const db::DbError &e) {
        // A failed load leaves the copy closed rather than partly filled.
        ds.close();
        if (error)
            *error = db::failureMessage(e, {});
        return false;
    }
    return true;
}

bool DM_db_lookup::openAll(QString *error)
{
    closeAll();
    bool ok = true;
    for (const QString &table : tables())
        ok = refresh(table, error) && ok;
    return ok;
}

void DM_db_lookup::closeAll()
{
    for (auto &ds : m_copies)
        ds->close();
}

} // namespace tamarack::data
