#pragma once

#include <QString>

namespace tamarack { class MessageSink; }
#include "db/Services.h"

namespace tamarack::db { class Connection; struct ConnectParams; }

namespace tamarack::maintenance {

// Other attachments to the business database than this connection (the monitoring tables
// of the engine list them).
int otherAttachmentCount(db::Connection &business);

struct RestoreResult {
    bool ok = false;
    QString error;      // the engine's text on failure
    QString safetyCopy; // the replaced database file kept beside it (embedded engine)
};

// Replaces the business database with a backup without ever leaving the user without one:
// the backup is restored into a new file first, and only after that succeeded does it take
// the old file's place (embedded engine: the old file is kept as "<name>.before-restore";
// server: the proven backup is then restored over the database). `business` is closed for
// the swap and reopened on the restored database. On failure the old database is untouched
// and reopened. `progress` receives each line the engine reports.
RestoreResult restoreBusinessDatabase(db::Connection &business, const db::ConnectParams &params, const QString &backupFile,
                                      const db::ServiceOutput &progress = {});

} // namespace tamarack::maintenance
