#pragma once

#include <QString>
#include <optional>

namespace tamarack::db { class Connection; }

namespace tamarack {

// The two databases the program keeps: the business data and the postal codes.
enum class DatabaseKind { Business, Zip };

// Nothing when the open database holds the tables of `expected`; otherwise the message that
// says which kind was expected (and what the file is instead). Asked before anything is
// changed, so that a command given the wrong file neither alters it nor fails half-way.
std::optional<QString> wrongDatabaseKind(db::Connection &connection, DatabaseKind expected);

} // namespace tamarack
