#include "maintenance/Restore.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Services.h"
#include "db/Statement.h"

#include <QFile>
#include <QFileInfo>

namespace tamarack::maintenance {

int otherAttachmentCount(db::Connection &business)
{
    return int(db::scalar(business, QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS "
                                                   "WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION "
                                                   "AND MON$SYSTEM_FLAG = 0"))
                   .toInt());
}

namespace {

void reopen(db::Connection &business, const db::ConnectParams &params)
{
    try {
        if (!business.isOpen())
            business.open(params);
    } catch (const db::DbError &) {
        // the caller reports the restore's own outcome; a failed reopen shows at the next use
    }
}

RestoreResult restoreEmbedded(db::Connection &business, const db::ConnectParams &params, const QString &backupFile,
                              const db::ServiceOutput &progress)
{
    RestoreResult r;
    const QString target = params.database;
    const QString incoming = target + QStringLiteral(".restoring");
    const QString safety = target + QStringLiteral(".before-restore");
    QFile::remove(incoming);
    db::ConnectParams side = params;
    side.database = incoming;
    try {
        db::restoreDatabase(side, backupFile, db::RestoreMode::CreateNew, 8192, progress);
    } catch (const db::DbError &e) {
        QFile::remove(incoming);
        r.error = e.text();
        reopen(business, params);
        return r;
    }
    business.close();
    QFile::remove(safety);
    if (QFileInfo::exists(target) && !QFile::rename(target, safety)) {
        QFile::remove(incoming);
        r.error = QStringLiteral("%1 を置き換えられません。").arg(target);
        reopen(business, params);
        return r;
    }
    if (!QFile::rename(incoming, target)) {
        QFile::rename(safety, target); // put the old database back
        r.error = QStringLiteral("%1 を置き換えられません。").arg(target);
        reopen(business, params);
        return r;
    }
    r.ok = true;
    r.safetyCopy = safety;
    reopen(business, params);
    return r;
}

RestoreResult restoreOnServer(db::Connection &business, const db::ConnectParams &params, const QString &backupFile,
                              const db::ServiceOutput &progress)
{
    RestoreResult r;
    // The server's files are out of reach for renaming: prove the backup on a side file first,
    // then restore it over the database.
    db::ConnectParams side = params;
    side.database = params.database + QStringLiteral(".restoring");
    try {
        db::restoreDatabase(side, backupFile, db::RestoreMode::CreateNew, 8192, progress);
        db::Connection proof;
        proof.open(side);
        proof.dropDatabase();
        business.close();
        db::restoreDatabase(params, backupFile, db::RestoreMode::Replace, 8192, progress);
    } catch (const db::DbError &e) {
        r.error = e.text();
        reopen(business, params);
        return r;
    }
    r.ok = true;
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
