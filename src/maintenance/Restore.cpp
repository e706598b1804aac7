#include "maintenance/Restore.h"

#include "core/FileReplace.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/ErrorMessages.h"
#include "db/Services.h"
#include "db/Statement.h"
#include "maintenance/Backup.h"
#include "maintenance/BackupManifest.h"
#include "maintenance/DatabaseProof.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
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

QString otherDesksAttachedMessage()
{
    return QStringLiteral("他にデータベース接続者がいるのでリストアできません。");
}

QString safetyCopyNote(const RestoreResult &r)
{
    if (r.safetyCopy.isEmpty())
        return {};
    return QStringLiteral("\r\n\r\n置き換える前のデータベースの控えを次のフォルダに保存しました"
                          "（控えは新しいものから %1 個まで残し、それより古いものは削除します）。\r\nフォルダ: %2\r\n控え: %3")
        .arg(r.safetyCopiesLimit)
        .arg(r.safetyFolder, QFileInfo(r.safetyCopy).fileName());
}

QString withoutManifestMessage()
{
    return QStringLiteral("このバックアップファイルには検証情報（マニフェスト）がありません。\r\n"
                          "以前のバージョンまたは他のプログラムで作成されたファイルのため、"
                          "内容が作成時のままかどうかを確認できません。");
}

QString withoutManifestQuestion(const QString &restoredCounts)
{
    return withoutManifestMessage()
        + QStringLiteral("\r\n\r\n試しに復元したデータの件数:\r\n%1\r\n\r\n"
                         "このデータで現在のデータを置き換えますか？\r\n"
                         "（置き換える前のデータベースは控えとして残ります）")
              .arg(restoredCounts);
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

QString damaged(const QString &why)
{
    return QStringLiteral("バックアップファイルが壊れているため復元できません。\r\n%1\r\nデータベースは変更していません。").arg(why);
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

// Whether the restored file is a whole business database, and its rows.
struct Proof {
    std::optional<QString> why;
    TableCounts counts;
};

Proof prove(const db::ConnectParams &restored)
{
    try {
        db::Connection c;
        c.open(restored);
        if (auto why = whyNotAWholeBusinessDatabase(c))
            return {notWhole(*why), {}};
        return {std::nullopt, tableRowCounts(c)};
    } catch (const db::DbError &e) {
        return {notWhole(e.text()), {}};
    }
}

// The trial restore's rows against the manifest; without one, the user's word.
std::optional<QString> whyRefused(const BackupInspection &backup, const Proof &proof, const RestoreOptions &options,
                                  RestoreResult &r)
{
    if (proof.why)
        return proof.why;
    if (backup.kind == BackupKind::Proven) {
        const QStringList differences = countDifferences(backup.manifest.rowCounts, proof.counts);
        if (differences.isEmpty())
            return std::nullopt;
        return QStringLiteral("復元したデータの件数がバックアップ作成時と一致しません。\r\n%1\r\nデータベースは変更していません。")
            .arg(differences.join(QStringLiteral("\r\n")));
    }
    if (options.acceptWithoutManifest && options.acceptWithoutManifest(countsText(proof.counts)))
        return std::nullopt;
    r.declined = true;
    return QStringLiteral("復元を中止しました。データベースは変更していません。");
}

// The engine's part of the backup file, read from the desk by whichever engine restores it.
void restoreFromFile(const db::ConnectParams &target, const QString &file, const BackupInspection &backup,
                     db::RestoreMode mode, const db::ServiceOutput &progress)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly) || !in.seek(backup.payloadOffset))
        throw db::DbError(db::ErrorCategory::Other, QStringLiteral("%1 を読み込めません。").arg(file));
    qint64 left = backup.payloadSize;
    db::restoreDatabaseFrom(
        target,
        [&](char *data, qint64 max) -> qint64 {
            const qint64 n = left > 0 ? in.read(data, std::min(max, left)) : 0;
            if (n > 0)
                left -= n;
            return std::max<qint64>(n, 0);
        },
        mode, 8192, progress);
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

// A safety copy's place in time: the stamp in its name, then its number within that second.
std::pair<QString, int> safetyOrder(const QString &fileName)
{
    static const QRegularExpression stamp(QStringLiteral("before-restore-(\\d{8}-\\d{6})(?:-(\\d+))?"));
    const auto m = stamp.match(fileName);
    return {m.captured(1), m.captured(2).isEmpty() ? 1 : m.captured(2).toInt()};
}

// A name beside `path` that no earlier restore used and that orders after every earlier one:
// old safety copies are never overwritten.
QString unusedSafetyName(const QString &path, const QString &suffix = QString())
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QFileInfo info(path);
    int last = 0;
    for (const QString &same : QDir(info.absolutePath()).entryList({info.fileName() + QStringLiteral(".before-restore-") + stamp + u'*'}, QDir::Files))
        last = std::max(last, safetyOrder(same).second);
    if (last == 0)
        return QStringLiteral("%1.before-restore-%2%3").arg(path, stamp, suffix);
    return QStringLiteral("%1.before-restore-%2-%3%4").arg(path, stamp).arg(last + 1).arg(suffix);
}

// Keeps the newest `keep` safety copies of `baseName` in `folder` (at least the one just
// made). Returns how many remain.
int pruneSafetyCopies(const QString &folder, const QString &baseName, int keep)
{
    QFileInfoList copies = QDir(folder).entryInfoList({baseName + QStringLiteral(".before-restore-*")}, QDir::Files);
    std::sort(copies.begin(), copies.end(),
              [](const QFileInfo &a, const QFileInfo &b) { return safetyOrder(a.fileName()) > safetyOrder(b.fileName()); });
    const int kept = std::max(keep, 1);
    for (qsizetype i = kept; i < copies.size(); ++i)
        QFile::remove(copies[i].absoluteFilePath());
    return int(std::min<qsizetype>(copies.size(), kept));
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
                              const BackupInspection &backup, const RestoreOptions &options,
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
        restoreFromFile(incoming, backupFile, backup, db::RestoreMode::CreateNew, progress);
    } catch (const db::DbError &e) {
        return fail(restoreFailure(e, params, backupFile));
    }
    if (const auto why = whyRefused(backup, prove(incoming), options, r))
        return fail(*why);
    QFile::setPermissions(incoming.database, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    business.close();
    QString safety;
    if (QFileInfo::exists(target) && !keepSafetyCopy(target, &safety))
        return fail(QStringLiteral("%1 の控えを作成できません。").arg(target));
    if (!replaceFile(incoming.database, target))
        return fail(QStringLiteral("%1 を置き換えられません。").arg(target));
    r.ok = true;
    r.safetyCopy = safety;
    const QFileInfo info(target);
    r.safetyFolder = QDir::toNativeSeparators(info.absolutePath());
    r.safetyCopiesKept = pruneSafetyCopies(info.absolutePath(), info.fileName(), options.keepSafetyCopies);
    r.safetyCopiesLimit = std::max(options.keepSafetyCopies, 1);
    reopen(business, params);
    return r;
}

// The database's file name on the server, whatever the server's path separators.
QString serverFileName(const db::ConnectParams &params)
{
    const QString path = db::serviceTargetOf(params.database).path;
    return path.mid(std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\')) + 1);
}

RestoreResult restoreOnServer(db::Connection &business, const db::ConnectParams &params, const QString &backupFile,
                              const BackupInspection &backup, const RestoreOptions &options,
                              const db::ServiceOutput &progress)
{
    RestoreResult r;
    const auto fail = [&](const QString &error) {
        r.error = error;
        reopen(business, params);
        return r;
    };
    // The server's files are out of reach for renaming: prove the backup on a side file first
    // (replacing what an interrupted run may have left there), keep a backup of the database
    // on this desk, then restore over it.
    db::ConnectParams side = params;
    side.database = params.database + QStringLiteral(".restoring");
    try {
        restoreFromFile(side, backupFile, backup, db::RestoreMode::Replace, progress);
    } catch (const db::DbError &e) {
        dropQuietly(side);
        return fail(restoreFailure(e, params, backupFile));
    }
    const Proof proof = prove(side);
    dropQuietly(side);
    if (const auto why = whyRefused(backup, proof, options, r))
        return fail(*why);

    // Another desk may have attached since the window's check: it would lose its work.
    try {
        if (business.isOpen() && otherAttachmentCount(business) > 0)
            return fail(otherDesksAttachedMessage());
    } catch (const db::DbError &e) {
        return fail(restoreFailure(e, params, backupFile));
    }
    const QString folder = options.safetyFolder.isEmpty() ? QFileInfo(backupFile).absolutePath() : options.safetyFolder;
    const QString safety = unusedSafetyName(QDir(folder).filePath(serverFileName(params)), QStringLiteral(".GBK"));
    QString error;
    if (!backupBusinessDatabase(params, safety, &error))
        return fail(QStringLiteral("置き換える前のデータベースの控えを作成できません。\r\n%1").arg(error));
    business.close();
    try {
        restoreFromFile(params, backupFile, backup, db::RestoreMode::Replace, progress);
        if (const auto after = prove(params).why)
            throw db::DbError(db::ErrorCategory::Other, *after);
    } catch (const db::DbError &e) {
        r.error = restoreFailure(e, params, backupFile);
        try {
            const BackupInspection kept = inspectBackupFile(safety);
            restoreFromFile(params, safety, kept, db::RestoreMode::Replace, {}); // put the old database back
        } catch (const db::DbError &back) {
            r.error += QStringLiteral("\r\n元のデータベースは %1 に残っています。\r\n%2").arg(safety, back.text());
        }
        reopen(business, params);
        return r;
    }
    r.ok = true;
    r.safetyCopy = safety;
    r.safetyFolder = QDir::toNativeSeparators(folder);
    r.safetyCopiesKept = pruneSafetyCopies(folder, serverFileName(params), options.keepSafetyCopies);
    r.safetyCopiesLimit = std::max(options.keepSafetyCopies, 1);
    reopen(business, params);
    return r;
}

} // namespace

RestoreResult restoreBusinessDatabase(db::Connection &business, const db::ConnectParams &params, const QString &backupFile,
                                      const RestoreOptions &options, const db::ServiceOutput &progress)
{
    RestoreResult refused;
    if (!QFileInfo(backupFile).isFile()) {
        refused.error = QStringLiteral("%1 が見つかりません。").arg(backupFile);
        return refused;
    }
    // The proof of the bytes comes before anything touches the engine.
    const BackupInspection backup = inspectBackupFile(backupFile);
    if (backup.kind == BackupKind::Damaged) {
        refused.error = damaged(backup.why);
        return refused;
    }
    if (backup.kind == BackupKind::WithoutManifest && !options.acceptWithoutManifest) {
        refused.withoutManifest = true;
        refused.error = withoutManifestMessage();
        return refused;
    }
    return db::isRemoteDatabase(params.database) ? restoreOnServer(business, params, backupFile, backup, options, progress)
                                                 : restoreEmbedded(business, params, backupFile, backup, options, progress);
}

} // namespace tamarack::maintenance
