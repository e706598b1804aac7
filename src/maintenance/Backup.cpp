#include "maintenance/Backup.h"

#include "data/MessageSink.h"
#include "data/settings/Config.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Services.h"

#include <QDir>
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
    try {
        db::backupDatabase(business, file, progress);
    } catch (const db::DbError &e) {
        if (error)
            *error = e.text();
        return false;
    }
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
