#pragma once

#include <QString>

namespace tamarack::masters {

class DM_db_list;

// The run's pick-list module, created on first use over the session's business connection
// and freed with the session. The shell may call it at start-up to create it in its place.
DM_db_list &dmList();

// The list order of the environment settings ("登録順" or "コードNo順").
QString listOrder();

} // namespace tamarack::masters
