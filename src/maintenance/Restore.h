#pragma once

#include "db/Services.h"

#include <QString>
#include <functional>

namespace tamarack { class MessageSink; }

namespace tamarack::db { class Connection; struct ConnectParams; }

namespace tamarack::maintenance {

// Other attachments to the business database than this connection (the monitoring tables
// of the engine list them).
int otherAttachmentCount(db::Connection &business);

struct RestoreResult {
    bool ok = false;
    bool declined = false;       // the user chose not to restore a backup without a manifest
    bool withoutManifest = false; // refused unasked: the backup has no manifest
    QString error;         // why it was refused or failed; the database is then as it was
    QString safetyCopy;    // the replaced database, kept: the file itself beside the database
                           // (embedded engine), a backup in the safety folder (server)
    QString safetyFolder;  // where the kept copies lie (the newest few; older ones are removed)
    int safetyCopiesKept = 0;   // how many are there now
    int safetyCopiesLimit = 0;  // how many are kept at the most
};

struct RestoreOptions {
    // A backup without a manifest (an older program's, another tool's) is restored only when
    // this says yes, after the trial restore, given the restored rows per table (countsText).
    // Unset: such a backup is refused before anything is restored.
    std::function<bool(const QString &restoredCounts)> acceptWithoutManifest;
    int keepSafetyCopies = 3;
    // Through a server: the desk's folder for the backup of the replaced database (the
    // backup file's own folder when empty).
    QString safetyFolder;
};

// Replaces the business database with a backup without ever leaving the user without one.
// The backup proves itself first: its manifest's SHA-256 before anything else (a backup
// without one only as `options` allow); then it is restored into a side file, proven whole
// (the tool reached its last line; the file has this system's tables, company row, primary
// keys and indexes) and its rows counted against the manifest. Only then does it take the
// old database's place (embedded engine: in one rename, the old file kept as
// "<name>.before-restore-<time>"; server: the old database is first backed up to the desk's
// safety folder, then the proven backup is restored over it, refused while another desk is
// attached). The backup is read from the desk's file in both cases. `business` is closed for
// the swap and reopened on the restored database; on failure the old database stays in place
// and is reopened. `progress` receives each line the engine reports.
RestoreResult restoreBusinessDatabase(db::Connection &business, const db::ConnectParams &params, const QString &backupFile,
                                      const RestoreOptions &options = {}, const db::ServiceOutput &progress = {});

// "他にデータベース接続者がいるのでリストアできません。"
QString otherDesksAttachedMessage();

// The completion message's note on the kept copy of the replaced database (empty when none).
QString safetyCopyNote(const RestoreResult &result);

// Why a backup without a manifest is not restored unasked.
QString withoutManifestMessage();

// The question before such a backup replaces the data, with the trial restore's counts.
QString withoutManifestQuestion(const QString &restoredCounts);

} // namespace tamarack::maintenance
