#pragma once

#include "data/dataset/DataSet.h"

#include <QStringList>
#include <memory>
#include <vector>

namespace tamarack::db { class Connection; }

namespace tamarack::data {

// Read-only copies of the master tables through which windows and calculations
// turn keys into codes, names and settings. A window that changes a master
// refreshes the matching copy; A_M_REFRESH reloads all of them.
class DM_db_lookup {
public:
    explicit DM_db_lookup(db::Connection &business);

    // The tables, in the order they are opened.
    static const QStringList &tables();

    // Closes and reopens every copy; false when any fails to open (the rest stay open).
    bool openAll(QString *error = nullptr);
    // Reloads the copy of one table ("T_CUSTMOR"); false on failure.
    bool refresh(const QString &table, QString *error = nullptr);
    void closeAll();

    DataSet &copy(const QString &table); // throws DataSetError for an unknown table
    DataSet &CDS_T_KAISYA() { return copy(QStringLiteral("T_KAISYA")); }
    DataSet &CDS_T_CUSTMOR() { return copy(QStringLiteral("T_CUSTMOR")); }
    DataSet &CDS_T_GENBA() { return copy(QStringLiteral("T_GENBA")); }
    DataSet &CDS_T_SYAIN() { return copy(QStringLiteral("T_SYAIN")); }
    DataSet &CDS_T_K_KUBUN() { return copy(QStringLiteral("T_K_KUBUN")); }
    DataSet &CDS_T_S_KUBUN() { return copy(QStringLiteral("T_S_KUBUN")); }
    DataSet &CDS_T_G_KUBUN() { return copy(QStringLiteral("T_G_KUBUN")); }
    DataSet &CDS_T_BUZAI() { return copy(QStringLiteral("T_BUZAI")); }
    DataSet &CDS_T_SHIKAKU() { return copy(QStringLiteral("T_SHIKAKU")); }
    DataSet &CDS_T_TEATE() { return copy(QStringLiteral("T_TEATE")); }
    DataSet &CDS_T_KOJO() { return copy(QStringLiteral("T_KOJO")); }

private:
    db::Connection &m_business;
    std::vector<std::unique_ptr<DataSet>> m_copies;
};

} // namespace tamarack::data
