#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QMap>
#include <QString>
#include <QStringList>

class QFile;

namespace tamarack::db { class Connection; }

namespace tamarack::maintenance {

// Rows per table (views and the engine's own tables left out), by table name.
using TableCounts = QMap<QString, qint64>;

TableCounts tableRowCounts(db::Connection &connection);
QStringList userTableNames(db::Connection &connection);

// A short digest of the tables and columns of the database: two files with the same layout
// have the same one.
QString schemaFingerprint(db::Connection &connection);

// What a backup proves about itself.
struct BackupManifest {
    QString sha256;        // hex, of the engine's backup bytes
    qint64 size = 0;       // their length
    TableCounts rowCounts; // a table whose count changed while the backup ran is left out
    QString schema;        // schemaFingerprint()
    QString program;       // the program's version
    QString created;       // UTC, ISO 8601
    QString database;      // the database string it was taken from
};

// A backup file of this program: a fixed first line, the engine's backup, the manifest (JSON)
// and a fixed-size last line with the manifest's length and SHA-256. The manifest travels
// inside the file, so a backup copied alone still proves itself.
class BackupFileWriter {
public:
    explicit BackupFileWriter(QFile &file);
    bool write(const char *data, qint64 size); // the engine's backup, in order
    qint64 size() const { return m_size; }
    // Completes `manifest` with the hash and size and writes it; false when a write failed.
    bool finish(BackupManifest &manifest);

private:
    QFile &m_file;
    QCryptographicHash m_hash;
    bool m_ok = true;
    qint64 m_size = 0;
};

enum class BackupKind {
    Proven,          // the manifest is whole and the backup's bytes match it
    WithoutManifest, // an older program's or another tool's backup: nothing to check against
    Damaged,         // the manifest or the bytes differ from what was written
};

struct BackupInspection {
    BackupKind kind = BackupKind::WithoutManifest;
    BackupManifest manifest;  // Proven only
    qint64 payloadOffset = 0; // where the engine's backup lies in the file
    qint64 payloadSize = 0;
    QString why;              // Damaged: what does not match
};

// Reads the whole file (the hash covers every byte of the backup).
BackupInspection inspectBackupFile(const QString &file);

// One line per table whose count differs from the manifest's ("T_JISSEKI: 作成時 … 件、復元後 … 件").
QStringList countDifferences(const TableCounts &expected, const TableCounts &actual);

// The counts for a person: the tables that have rows, one per line, and how many are empty.
QString countsText(const TableCounts &counts);

} // namespace tamarack::maintenance
