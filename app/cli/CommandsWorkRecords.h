#pragma once

namespace tamarack::db { class Connection; }

namespace tamarack::cli {

struct CommandContext;

// `init --sample`: fills the database just created with the example company. On failure
// the message goes to stderr, the half-filled file is removed, and the result is false.
void fillSampleDatabase(db::Connection &connection, const CommandContext &ctx); // throws SchemaError

} // namespace tamarack::cli
