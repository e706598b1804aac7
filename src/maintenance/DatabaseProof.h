#pragma once

#include <QString>
#include <optional>

namespace tamarack::db { class Connection; }

namespace tamarack::maintenance {

// Why the database on `connection` is not a whole business database of this system: a table
// of the layout missing (any version's layout: the tables the upgrade adds may be absent),
// the company row missing, a primary key or an index missing or inactive. Nothing when it is
// whole. A restore that stopped half-way leaves exactly such gaps.
std::optional<QString> whyNotAWholeBusinessDatabase(db::Connection &connection);

} // namespace tamarack::maintenance
