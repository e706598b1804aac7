#include "maintenance/Backup.h"

#include "core/FileReplace.h"
#include "data/MessageSink.h"
#include "data/settings/Config.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Services.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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

bool backupBusinessDatabase(const db::ConnectParams &business, const QString &file, QString *error,
                            const db::ServiceOutput &progress)
{
    // Written under a side name and renamed when complete, so a kill mid-way never leaves a
    // cut-off file under the backup's name. A server writes its files itself, under the name given.
    const bool local = !db::isRemoteDatabase(business.database);
    const QString writing = local ? file + QStringLiteral(".part") : file;
    try {
        if (local)
            QFile::remove(writing);
        db::backupDatabase(business, writing, progress);
    } catch (const db::DbError &e) {
        if (local)
            QFile::remove(writing);
        if (error)
            *error = e.text();
        return false;
    }
    if (!local)
        return true;
    // Names, addresses, birthdays and wages: for its owner's eyes only.
    QFile::setPermissions(writing, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!replaceFile(writing, file)) {
        QFile::remove(writing);
        if (error)
            *error = QStringLiteral("%1 を作成できません。").arg(file);
        return false;
    }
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
