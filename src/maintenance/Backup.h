#pragma once

#include <QDate>
#include <QString>

namespace tamarack { class MessageSink; }
namespace tamarack::settings { class Config; }
#include "db/Services.h"

namespace tamarack::db { class Connection; struct ConnectParams; }

namespace tamarack::maintenance {

// "Tamarack_1.5.1_20240605.GBK"
QString defaultBackupFileName(const QString &productVersion, QDate day);

// The automatic backups cycle over auto1.gbk .. autoN.gbk: the number after the last one,
// starting again at 1 after `countMax` (a missing last number counts as 1).
int nextAutoBackupNumber(int lastNumber, int countMax);
QString autoBackupFile(const QString &backupFolder, int number);

// A backup of the business database to `file` on this machine, also when the database is on
// a server (the engine streams it here), with its manifest inside (see BackupManifest.h);
// owner-only from the first byte, renamed into place when whole. False with the reason in
// *error. `progress` receives the amount written (called on the calling thread).
bool backupBusinessDatabase(const db::ConnectParams &business, const QString &file, QString *error = nullptr,
                            const db::ServiceOutput &progress = {});

// The backup run at shutdown: nothing when the business connection is closed; a missing
// backup folder is reported and leaves BackUpCount as it was; otherwise the next numbered
// file is written and its number stored in BackUpCount. `progress` as for a backup.
bool runAutoBackup(settings::Config &config, db::Connection &business, MessageSink &messages,
                   const db::ServiceOutput &progress = {});

} // namespace tamarack::maintenance
