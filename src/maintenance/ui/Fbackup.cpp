/*
 * Backs up the whole business database to a file the user names. The constructor lays out fixed
 * instruction lines and one button wired to runBackup. runBackup proposes a name built from the
 * product version and today's date in the backup folder. It then runs backupBusinessDatabase
 * through ui::runInBackground while a status window shows each progress line. The dialog is
 * disabled during the work and closes only after a successful backup.
 */
#include "maintenance/ui/Fbackup.h"

#include "maintenance/ui/BackupFiles.h"

#include "core/SystemInfo.h"
#include "data/DMdb_m.h"
#include "data/settings/Config.h"
#include "data/settings/Folders.h"
#include "db/DbError.h"
#include "db/ErrorMessages.h"
#include "maintenance/Backup.h"
#include "ui/BackgroundWork.h"
#include "ui/Fclose.h"
#include "ui/Session.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tamarack::maintenance {

TF_backup::TF_backup(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("F_backup"));
    setWindowTitle(QStringLiteral("データのバックアップ"));
    auto *layout = new QVBoxLayout(this);
    for (const QString &line : {QStringLiteral("すべてのデータを別のファイルとして保存します。"),
                                QStringLiteral("バックアップを実行する場合は下のボタンを押してください。"),
                                QStringLiteral("※他メディアにバックアップする場合は一度ハードディスクに"),
                                QStringLiteral("　保存し、そのファイルをメディアに書き込んでください。")})
        layout->addWidget(new QLabel(line));
    A_BACKUP = new QPushButton(QStringLiteral("データのバックアップを実行する(&E)"));
    A_BACKUP->setObjectName(QStringLiteral("A_BACKUP"));
    layout->addSpacing(12);
    layout->addWidget(A_BACKUP);
    connect(A_BACKUP, &QPushButton::clicked, this, &TF_backup::runBackup);
}

void TF_backup::runBackup()
{
    ui::Session &s = ui::Session::current();
    QString folder = s.config.path.BACKUP_PATH;
    if (!QDir(folder).exists())
        folder = settings::dataFolder() + QStringLiteral("data/backup");
    const QString file = s.saveFileName(QStringLiteral("バックアップ"), backupFileFilter(),
                                        QDir(folder).filePath(defaultBackupFileName(GetProductVersion(), QDate::currentDate())));
    // An empty name means the save dialog was cancelled, so nothing has been started.
    if (file.isEmpty())
        return;
    setEnabled(false);
    auto *status = new ui::TF_close(this);
    status->show();
    status->setStatus(QStringLiteral("データベースバックアップ中．．．"));
    QString error;
    bool ok = false;
    // The parameters are copied on this thread, so the worker uses only this copy and never
    // touches the session's connection object.
    const db::ConnectParams params = s.dm.SQLC_DB.params();
    // The worker writes ok and error by reference, and they are read only after runInBackground
    // returns.
    ui::runInBackground(
        [&](const ui::ProgressLine &report) {
            try {
                ok = backupBusinessDatabase(params, file, &error, report);
            } catch (const db::DbError &e) {
                ok = false;
                error = db::failureExplanation(e, {.action = db::FailedAction::Backup, .database = params.database, .file = file});
            }
        },
                        [status](const QString &line) { status->setDetail(line); });
    setEnabled(true);
    status->close();
    // On failure the dialog stays open for another try, and only success accepts it.
    if (!ok) {
        s.messages().error(QStringLiteral("バックアップに失敗しました。\r\n\r\n") + error);
        return;
    }
    s.messages().information(QStringLiteral("データベースのバックアップが完了しました。"));
    accept();
}

} // namespace tamarack::maintenance
