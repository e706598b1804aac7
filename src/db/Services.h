#pragma once

#include "db/Connection.h"

#include <QString>
#include <functional>

namespace tamarack::db {

// Called with each line the service reports (verbose output), for progress displays.
using ServiceOutput = std::function<void(const QString &line)>;

// Backup and restore through the service manager of the engine that holds the database:
// the embedded engine in this process for a plain path (so they work while this process
// keeps its own attachment), the server for "host:path". Paths of the backup file are as
// that engine sees them. Failures throw DbError with the engine's text.
void backupDatabase(const ConnectParams &database, const QString &backupFile, const ServiceOutput &output = {});

enum class RestoreMode { CreateNew, Replace };
void restoreDatabase(const ConnectParams &database, const QString &backupFile, RestoreMode mode, int pageSize = 8192,
                     const ServiceOutput &output = {});

// The same through the engine's standard streams, so that the backup file is the caller's,
// wherever the engine runs (a server writes no file of its own and reads none): the backup
// comes to `sink` in blocks; the restore reads from `source` (0 at the end). The streamed
// backup reports no lines; a failure throws DbError as above.
using BackupSink = std::function<void(const char *data, qint64 size)>;
using BackupSource = std::function<qint64(char *data, qint64 max)>;
void backupDatabaseTo(const ConnectParams &database, const BackupSink &sink);
void restoreDatabaseFrom(const ConnectParams &database, const BackupSource &source, RestoreMode mode,
                         int pageSize = 8192, const ServiceOutput &output = {});

// The engine's version text ("LI-V3.0.11.33703 Firebird 3.0").
QString serverVersion(const ConnectParams &database);

// "host:service_mgr" and the path as the engine sees it, for a database string.
struct ServiceTarget {
    QString manager;
    QString path;
};
ServiceTarget serviceTargetOf(const QString &database);

} // namespace tamarack::db
