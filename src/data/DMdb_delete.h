#pragma once

#include <QString>

namespace tamarack { class MessageSink; }

namespace tamarack::data {

class DM_db_m;

// Deletes a master with its dependent rows in one transaction, and the guards that
// refuse to delete a site category still used by work records. Each operation is
// refused (false) while the business connection has an open transaction and rolls
// back everything on any failure.
class DM_db_delete {
public:
    DM_db_delete(DM_db_m &master, MessageSink &messages);

    bool CUST_DELETE(const QString &custId);
    bool GENBA_DELETE(const QString &genbaId);
    bool SYAIN_DELETE(const QString &syainId);

    // True when no work record uses the category; otherwise warns and refuses.
    bool G_S_KUBUN_DELETE_CHK(const QString &gSKubunId);
    bool G_K_KUBUN_DELETE_CHK(const QString &gKKubunId);

private:
    bool deleteAll(const QStringList &statements, const QString &keyName, const QString &key);
    bool unusedCategory(const QString &column, const QString &key);

    DM_db_m &m_master;
    MessageSink &m_messages;
};

} // namespace tamarack::data
