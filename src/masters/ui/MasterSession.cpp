/*
 * The pick-list module is looked up among the session's direct children or created as one, so the
 * session owns and frees it.
 */
#include "masters/ui/MasterSession.h"

#include "data/DMdb_m.h"
#include "data/settings/Config.h"
#include "masters/DMdb_list.h"
#include "ui/Session.h"

namespace tamarack::masters {

DM_db_list &dmList()
{
    ui::Session &s = ui::Session::current();
    if (auto *existing = s.findChild<DM_db_list *>(QString(), Qt::FindDirectChildrenOnly))
        return *existing;
    return *new DM_db_list(s.dm.SQLC_DB, &s);
}

QString listOrder()
{
    return ui::Session::current().config.kankyo.SORT_ORDER;
}

} // namespace tamarack::masters
