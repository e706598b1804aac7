#include "maintenance/Restore.h"

#include "core/FileReplace.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/ErrorMessages.h"
#include "db/Services.h"
#include "db/Statement.h"
#include "maintenance/DatabaseProof.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace tamarack::maintenance {

int otherAttachmentCount(db::Connection &business)
{
    return int(db::scalar(business, QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS "
                                                   "WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION "
                                                   "AND MON$SYSTEM_FLAG = 0"))
                   .toInt());
}

namespace {

QString restoreFailure(const db::DbError &e, const db::ConnectParams &params, const QString &backupFile)
{
    return db::failureExplanation(e, {.action = db::FailedAction::Restore, .database = params.database, .file = backupFile});
}

QString notWhole(const QString &why)
{
    return QStringLiteral("バックアップファイルが不完全か、このシステムのデータベースのバックアップではありません。\r\n%1")
        .arg(why);
}

// After a restore the program's connection must work again, also when the server dropped it
// while its service failed on a bad backup (the attachment then looks open but is dead).
void reopen(db::Connection &business, const db::ConnectParams &params)
{
    try {
        if (business.isOpen()) {
            try {
                db::scalar(business, QStringLiteral("SELECT 1 FROM RDB$DATABASE"));
                return;
            } catch (const db::DbError &) {
                try {
                    business.close();
                } catch (const db::DbError &) {
                    // the detach of a dropped connection fails; the handle is gone all the same
                }
            }
        }
        business.open(params);
    } catch (const db::DbError &) {
        // the caller reports the restore's own outcome; a failed reopen shows at the next use
    }
}

std::optional<QString> prove(const db::ConnectParams &restored)
{
    try {
        db::Connection proof;
        proof.open(restored);
        return whyNotAWholeBusinessDatabase(proof);
    } catch (const db::DbError &e) {
        return e.text();
    }
}

void dropQuietly(const db::ConnectParams &params)
{
    try {
        db::Connection c;
        c.open(params);
        c.dropDatabase();
    } catch (const db::DbError &) {
    }
}

// A name beside `path` that no earlier restore used: old safety copies are never overwritten.
QString unusedSafetyName(const QString &path, const QString &suffix = QString())
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = QStringLiteral("%1.before-restore-%2%3").arg(path, stamp, suffix);
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = QStringLiteral("%1.before-restore-%2-%3%4").arg(path, stamp).arg(n).arg(suffix);
    return name;
}

std::filesystem::path fsPath(const QString &p)
{
    return std::filesystem::path(p.toStdU16String());
}

// The replaced database stays reachable under the safety name: a second name for the same
// file where the file system allows it (instant), a copy otherwise.
bool keepSafetyCopy(const QString &target, QString *safety)
{
    *safety = unusedSafetyName(target);
    std::error_code ec;
    std::filesystem::create_hard_link(fsPath(target), fsPath(*safety), ec);
    return !ec || QFile::copy(target, *safety);
}

RestoreResult restoreEmbedded(db::Connection &business, const db::ConnectParams &params, const QString &backupFile,
                              const db::ServiceOutput &progress)
{
    RestoreResult r;
    const QString target = params.database;
    db::ConnectParams incoming = params;
    incoming.database = target + QStringLiteral(".restoring");
    QFile::remove(incoming.database); // what an interrupted restore left: never the database itself
    const auto fail = [&](const QString &error) {
        QFile::remove(incoming.database);
        r.error = error;
        reopen(business, params);
        return r;
    };
    try {
        db::restoreDatabase(incoming, backupFile, db::RestoreMode::CreateNew, 8192, progress);
    } catch (const db::DbError &e) {
        return fail(restoreFailure(e, params, backupFile));
    }
    if (const auto why = prove(incoming))
        return fail(notWhole(*why));
    QFile::setPermissions(incoming.database, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    business.close();
    QString safety;
    if (QFileInfo::exists(target) && !keepSafetyCopy(target, &safety))
        return fail(QStringLiteral("%1 の控えを作成できません。").arg(target));
    if (!replaceFile(incoming.database, target))
        return fail(QStringLiteral("%1 を置き換えられません。").arg(target));
    r.ok = true;
    r.safetyCopy = safety;
    reopen(business, params);
    return r;
}

RestoreResult restoreOnServer(db::Connection &business, const db::ConnectParams &params, const QString &backupFile,
                              const db::ServiceOutput &progress)
{
    RestoreResult r;
    // The server's files are out of reach for renaming: prove the backup on a side file first
    // (replacing what an interrupted run may have left there), keep a backup of the database
    // on the server, then restore over it.
    db::ConnectParams side = params;
    side.database = params.database + QStringLiteral(".restoring");
    try {
        db::restoreDatabase(side, backupFile, db::RestoreMode::Replace, 8192, progress);
    } catch (const db::DbError &e) {
        dropQuietly(side);
        r.error = restoreFailure(e, params, backupFile);
        reopen(business, params);
        return r;
    }
    const auto why = prove(side);
    dropQuietly(side);
    if (why) {
        r.error = notWhole(*why);
        reopen(business, params);
        return r;
    }
    const QString safety = unusedSafetyName(db::serviceTargetOf(params.database).path, QStringLiteral(".GBK"));
    try {
        db::backupDatabase(params, safety);
    } catch (const db::DbError &e) {
        r.error = QStringLiteral("置き換える前のデータベースの控えを作成できません。\r\n\r\n%1")
                      .arg(db::failureExplanation(e, {.action = db::FailedAction::Backup, .database = params.database, .file = safety}));
        reopen(business, params);
        return r;
    }
    business.close();
    try {
        db::restoreDatabase(params, backupFile, db::RestoreMode::Replace, 8192, progress);
        if (const auto after = prove(params))
            throw db::DbError(db::ErrorCategory::Other, notWhole(*after));
    } catch (const db::DbError &e) {
        r.error = restoreFailure(e, params, backupFile);
        try {
            db::restoreDatabase(params, safety, db::RestoreMode::Replace); // put the old database back
        } catch (const db::DbError &back) {
            r.error += QStringLiteral("\r\n元のデータベースは %1 に残っています。\r\n%2").arg(safety, back.text());
        }
        reopen(business, params);
        return r;
    }
    r.ok = true;
    r.safetyCopy = safety;
    reopen(business, params);
    return r;
}

} // namespace

RestoreResult restoreBusinessDatabase(db::Connection &business, const db::ConnectParams &params, const QString &backupFile,
                                      const db::ServiceOutput &progress)
{
    if (!QFileInfo::exists(backupFile) && !db::isRemoteDatabase(params.database))
        return {false, QStringLiteral("%1 が見つかりません。").arg(backupFile), {}};
    return db::isRemoteDatabase(params.database) ? restoreOnServer(business, params, backupFile, progress)
                                                 : restoreEmbedded(business, params, backupFile, progress);
}

} // namespace tamarack::maintenance
