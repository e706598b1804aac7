#include "maintenance/Backup.h"

#include "core/FileReplace.h"
#include "core/SystemInfo.h"
#include "data/MessageSink.h"
#include "data/settings/Config.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Services.h"
#include "maintenance/BackupManifest.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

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

TableCounts countsOf(const db::ConnectParams &params, QString *schema = nullptr)
{
    db::Connection c;
    c.open(params);
    if (schema)
        *schema = schemaFingerprint(c);
    return tableRowCounts(c);
}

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
        const TableCounts before = countsOf(business, &manifest.schema);
        QFile::remove(writing);
        // Names, addresses, birthdays and wages: for its owner's eyes only, from the first byte.
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            return fail(QStringLiteral("%1 を作成できません。\r\n%2").arg(file, out.errorString()));
        BackupFileWriter writer(out);
        report(QStringLiteral("バックアップを書き込んでいます．．．"));
        qint64 reportedMb = 0;
        db::backupDatabaseTo(business, [&](const char *data, qint64 size) {
            if (!writer.write(data, size))
                throw db::DbError(db::ErrorCategory::Other,
                                  QStringLiteral("%1 に書き込めません。\r\n%2").arg(file, out.errorString()));
            if (const qint64 mb = writer.size() >> 20; mb > reportedMb) {
                reportedMb = mb;
                report(QStringLiteral("%1 MB 書き込みました．．．").arg(mb));
            }
        });
        report(QStringLiteral("検証情報を書き込んでいます．．．"));
        // A table another desk changed meanwhile has no count the backup is sure to match.
        const TableCounts after = countsOf(business);
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            if (after.value(it.key(), -1) == it.value())
                manifest.rowCounts.insert(it.key(), it.value());
        manifest.program = GetProductVersion();
        manifest.created = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
        manifest.database = business.database;
        if (!writer.finish(manifest) || !syncToDisk(out))
            return fail(QStringLiteral("%1 に書き込めません。\r\n%2").arg(file, out.errorString()));
    } catch (const db::DbError &e) {
        return fail(e.text());
    }
    out.close();
    if (out.error() != QFileDevice::NoError)
        return fail(QStringLiteral("%1 に書き込めません。\r\n%2").arg(file, out.errorString()));
    if (!replaceFile(writing, file))
        return fail(QStringLiteral("%1 を作成できません。").arg(file));
    return true;
}

bool runAutoBackup(settings::Config &config, db::Connection &business, MessageSink &messages)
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
    if (!backupBusinessDatabase(business.params(), autoBackupFile(config.path.BACKUP_PATH, number), &error)) {
        messages.error(QStringLiteral("バックアップに失敗しました。\r\n\r\n") + error);
        return false;
    }
    config.kankyo.BackUpCount = number;
    config.saveBackUpCount();
    return true;
}

} // namespace tamarack::maintenance
