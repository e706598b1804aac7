#include "maintenance/ui/Frestore.h"

#include "maintenance/ui/BackupFiles.h"

#include "data/DMdb_lookup.h"
#include "data/DMdb_m.h"
#include "data/Messages.h"
#include "data/SchemaUpgrade.h"
#include "data/settings/Config.h"
#include "data/settings/Folders.h"
#include "db/DbError.h"
#include "db/ErrorMessages.h"
#include "maintenance/Restore.h"
#include "ui/BackgroundWork.h"
#include "ui/Fclose.h"
#include "ui/Session.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tamarack::maintenance {

TF_restore::TF_restore(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("F_restore"));
    setWindowTitle(QStringLiteral("データの復元"));
    auto *layout = new QVBoxLayout(this);
    for (const QString &line : {QStringLiteral("すべてのデータを以前にバックアップしたデータに戻します。"),
                                QStringLiteral("※この処理を実行すると、現在のデータは消去されます。"),
                                QStringLiteral("※他メディアからリストアする場合は一度ハードディスクに"),
                                QStringLiteral("　バックアップファイルをコピーし、そのファイルからリストアを"),
                                QStringLiteral("　実行してください。")})
        layout->addWidget(new QLabel(line));
    A_RESTORE = new QPushButton(QStringLiteral("データのリストアを実行する(&E)"));
    A_RESTORE->setObjectName(QStringLiteral("A_RESTORE"));
    A_RESTORE->setEnabled(false);
    layout->addSpacing(12);
    layout->addWidget(A_RESTORE);
    connect(A_RESTORE, &QPushButton::clicked, this, &TF_restore::runRestore);

    // Another desk on the database would lose its work: refuse before any file is chosen.
    ui::Session &s = ui::Session::current();
    int others = 0;
    try {
        others = s.dm.SQLC_DB.isOpen() ? otherAttachmentCount(s.dm.SQLC_DB) : 0;
    } catch (const db::DbError &) {
        others = 0; // the check could not run; the restore itself will tell
    }
    if (others > 0) {
        s.messages().warning(otherDesksAttachedMessage());
        return;
    }
    m_ready = true;
    A_RESTORE->setEnabled(true);
}

void TF_restore::runRestore()
{
    if (!m_ready)
        return;
    ui::Session &s = ui::Session::current();
    QString folder = s.config.path.BACKUP_PATH;
    if (!QDir(folder).exists())
        folder = settings::dataFolder() + QStringLiteral("data/backup");
    const QString file = s.openFileName(QStringLiteral("データベースの復元"), backupFileFilter(), folder);
    if (file.isEmpty())
        return;
    setEnabled(false);
    auto *status = new ui::TF_close(this);
    status->show();
    status->setStatus(QStringLiteral("データベース復元中．．．"));
    RestoreResult r;
    db::Connection &business = s.dm.SQLC_DB;
    const db::ConnectParams params = business.params();
    RestoreOptions options;
    options.keepSafetyCopies = s.config.kankyo.RESTORE_KEEP_COUNT;
    options.safetyFolder = QDir(s.config.path.BACKUP_PATH).exists() ? s.config.path.BACKUP_PATH : QString();
    // Asked from the worker: the question is a modal box on this window's thread, its focus
    // on No (the data it would replace cannot be checked).
    options.acceptWithoutManifest = [this, &s](const QString &counts) {
        bool yes = false;
        QMetaObject::invokeMethod(
            this, [&] { yes = s.messages().confirmNoByDefault(withoutManifestQuestion(counts)); },
            Qt::BlockingQueuedConnection);
        return yes;
    };
    ui::runInBackground(
        [&](const ui::ProgressLine &report) {
            try {
                r = restoreBusinessDatabase(business, params, file, options, report);
            } catch (const db::DbError &e) {
                r.ok = false;
                r.error = db::failureExplanation(e, {.action = db::FailedAction::Restore, .database = params.database, .file = file});
            }
        },
                        [status](const QString &line) { status->setDetail(line); });
    setEnabled(true);
    status->close();
    if (r.declined)
        return;
    if (!r.ok) {
        s.messages().error(QStringLiteral("リストアできません。\r\n\r\n") + r.error);
        return;
    }
    // The restored file is in place; a failed update step leaves it unusable for this
    // version, so that is reported as the failure it is, not as a completed restore.
    if (!upgradeSchema(business, s.messages()).ok) {
        s.messages().error(messages::upgradeFailed());
        return;
    }
    QString error;
    if (!s.lookup.openAll(&error)) {
        s.messages().error(error);
        return;
    }
    s.messages().information(QStringLiteral("データベースを復元しました。") + safetyCopyNote(r));
    accept();
}

} // namespace tamarack::maintenance
