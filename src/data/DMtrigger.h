#pragma once

#include <QString>

namespace tamarack::data {

class DM_db_m;

// Saves of a site and of an employee together with their dependent rows, each in one
// transaction (refused while another is open; rolled back whole on failure, the
// in-memory tables keeping their pending changes).
class DM_trigger {
public:
    explicit DM_trigger(DM_db_m &master) : m_master(master) {}

    bool GENBA_COMMIT(QString *error = nullptr);
    // Saving an existing site: its work records, their materials and allowances follow
    // the site's current customer and duty category, in the same transaction.
    bool GENBA_TRIGER(const QString &custId, const QString &genbaId, const QString &gKubunId, QString *error = nullptr);
    bool SYAIN_COMMIT(QString *error = nullptr);

private:
    DM_db_m &m_master;
};

} // namespace tamarack::data
