#include "maintenance/Backup.h"

#include "core/FileReplace.h"
#include "core/SystemInfo.h"
#include "data/MessageSink.h"
#include "data/settings/Config.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/ErrorMessages.h"
#include "db/Services.h"
#include "db/Transaction.h"
#include "maintenance/BackupManifest.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace tamarack::maintenance {

QString defaultBackupFileName(const QString &productVersion, QDate day)
{
    return QStringLiteral("Tamarack_%1_%2.GBK").arg(productVersion, day.toString(QStringLiteral("yyyyMMdd")));
}

int nextAutoBackupNumber(int lastNumber, int countMax)
{
    const int last = lastNumber < 1 ? 1 : lastNumber;
    return last < countMax ? last + 1 : 1;
}

QString autoBackupFile(const QString &backupFolder, int number)
{
    return QDir(backupFolder).filePath(QStringLiteral("auto%1.gbk").arg(number));
}

namespace {

// The rows of every table as the engine's backup holds them. The counting snapshot reserves
// the tables, so that no desk writes them from the count until the backup's own snapshot has
// begun (it begins before the first byte comes; release() then lets the desks go on). When the
// tables cannot be reserved within a few seconds (a desk holds a write open), the counts are
// taken again after the backup and only the tables that did not change are vouched for.
class BackupCounts {
public:
    explicit BackupCounts(const db::ConnectParams &params)
    {
        m_connection.open(params);
        try {
            m_hold.emplace(m_connection, userTableNames(m_connection), 10);
        } catch (const db::DbError &) {
            m_hold.reset(); // counted in a plain snapshot, checked after the backup
        }
        schema = schemaFingerprint(m_connection);
        m_counts = tableRowCounts(m_connection);
        m_exact = m_hold.has_value();
    }

    void release()
    {
        if (m_hold)
            m_hold->commit();
        m_hold.reset();
    }

    TableCounts vouchedFor()
    {
        release();
        if (m_exact)
            return m_counts;
        const TableCounts after = tableRowCounts(m_connection);
        TableCounts same;
        for (auto it = m_counts.cbegin(); it != m_counts.cend(); ++it)
            if (after.value(it.key(), -1) == it.value())
                same.insert(it.key(), it.value());
        return same;
    }

    QString schema;

private:
    db::Connection m_connection;
    std::optional<db::Transaction> m_hold;
    TableCounts m_counts;
    bool m_exact = false;
};

// Data and metadata on the disk before the file takes the backup's name.
bool syncToDisk(QFile &file)
{
#ifndef _WIN32
    return ::fsync(file.handle()) == 0;
#else
    return file.flush();
#endif
}

} // namespace

bool backupBusinessDatabase(const db::ConnectParams &business, const QString &file, QString *error,
                            const db::ServiceOutput &progress)
{
    // Written under a side name and renamed when complete, so a kill mid-way never leaves a
    // cut-off file under the backup's name. The engine sends the backup here, also from a
    // server on another machine: the file is always this desk's own.
    const QString writing = file + QStringLiteral(".part");
    QFile out(writing);
    const auto fail = [&](const QString &why) {
        out.close();
        QFile::remove(writing);
        if (error)
            *error = why;
        return false;
    };
    BackupManifest manifest;
    const auto report = [&progress](const QString &line) {
        if (progress)
            progress(line);
    };
    try {
        report(QStringLiteral("テーブルの件数を数えています．．．"));
        BackupCounts counts(business);
        manifest.schema = counts.schema;
        QFile::remove(writing);
        // Names, addresses, birthdays and wages: for its owner's eyes only, from the first byte.
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            return fail(QStringLiteral("%1 を作成できません。\r\n%2").arg(file, out.errorString()));
        BackupFileWriter writer(out);
        report(QStringLiteral("バックアップを書き込んでいます．．．"));
        qint64 reportedMb = 0;
        db::backupDatabaseTo(business, [&](const char *data, qint64 size) {
            counts.release(); // the backup's snapshot has begun
            if (!writer.write(data, size))
                throw db::DbError(db::ErrorCategory::Other,
                                  QStringLiteral("%1 に書き込めません。\r\n%2").arg(file, out.errorString()));
            if (const qint64 mb = writer.size() >> 20; mb > reportedMb) {
                reportedMb = mb;
                report(QStringLiteral("%1 MB 書き込みました．．．").arg(mb));
            }
        });
        report(QStringLiteral("検証情報を書き込んでいます．．．"));
        manifest.rowCounts = counts.vouchedFor();
        manifest.program = GetProductVersion();
        manifest.created = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
        manifest.database = business.database;
        if (!writer.finish(manifest) || !syncToDisk(out))
            return fail(QStringLiteral("%1 に書き込めません。\r\n%2").arg(file, out.errorString()));
    } catch (const db::DbError &e) {
        return fail(db::failureExplanation(e, {.action = db::FailedAction::Backup, .database = business.database, .file = file}));
    }
    out.close();
    if (out.error() != QFileDevice::NoError)
        return fail(QStringLiteral("%1 に書き込めません。\r\n%2").arg(file, out.errorString()));
    if (!replaceFile(writing, file))
        return fail(QStringLiteral("%1 を作成できません。").arg(file));
    return true;
}

bool runAutoBackup(settings::Config &config, db::Connection &business, MessageSink &messages,
                   const db::ServiceOutput &progress)
{
    if (!business.isOpen())
        return false;
    if (!QFileInfo(config.path.BACKUP_PATH).isDir()) {
        messages.error(QStringLiteral("バックアップに失敗しました。\r\n\r\n※バックアップファイルの保存先フォルダが存在しません。\r\n"
                                      "　環境設定を確認してください。"));
        return false;
    }
    const int number = nextAutoBackupNumber(config.kankyo.BackUpCount, config.kankyo.BACKUP_COUNT_MAX);
    QString error;
    if (!backupBusinessDatabase(business.params(), autoBackupFile(config.path.BACKUP_PATH, number), &error, progress)) {
        messages.error(QStringLiteral("バックアップに失敗しました。\r\n\r\n") + error);
        return false;
    }
    config.kankyo.BackUpCount = number;
    config.saveBackUpCount();
    return true;
}

} // namespace tamarack::maintenance
