#pragma once

#include "db/Services.h"

#include <QString>

namespace tamarack { class MessageSink; }

namespace tamarack::db { class Connection; struct ConnectParams; }

namespace tamarack::maintenance {

// Other attachments to the business database than this connection (the monitoring tables
// of the engine list them).
int otherAttachmentCount(db::Connection &business);

struct RestoreResult {
    bool ok = false;
    QString error;      // the engine's text on failure
    QString safetyCopy; // the replaced database kept beside it: the file itself (embedded engine),
                        // a backup of it on the server ("<name>.before-restore-<time>.GBK")
};

// Replaces the business database with a backup without ever leaving the user without one.
// The backup is restored into a side file first and proven whole (the tool reached its last
// line; the file has this system's tables, company row, primary keys and indexes); only then
// does it take the old file's place (embedded engine: in one rename, the old file kept as
// "<name>.before-restore-<time>"; server: the old database is first backed up on the server,
// then the proven backup is restored over it). `business` is closed for the swap and reopened
// on the restored database. On failure the old database stays in place and is reopened.
// `progress` receives each line the engine reports.
RestoreResult restoreBusinessDatabase(db::Connection &business, const db::ConnectParams &params, const QString &backupFile,
                                      const db::ServiceOutput &progress = {});

} // namespace tamarack::maintenance
