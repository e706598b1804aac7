// backup FILE, restore FILE, zip update FILE: the same operations as the maintenance windows.
#include "CliOptions.h"
#include "CommandRegistry.h"
#include "Commands.h"
#include "StderrMessages.h"

#include "data/DMdb_lookup.h"
#include "data/SchemaUpgrade.h"
#include "data/ZipImport.h"
#include "data/settings/Config.h"
#include "db/DbError.h"
#include "db/ErrorMessages.h"
#include "maintenance/Backup.h"
#include "maintenance/Restore.h"

#include <QFileInfo>
#include <QTextStream>

namespace tamarack::cli {

namespace {

// The file must be the only argument at the given position, with nothing after it. For example,
// "zip update FILE" uses position 1, so args must have exactly 2 entries.
std::optional<QString> singleFileArgument(const CommandContext &ctx, int position = 0)
{
    if (ctx.options.args.size() != position + 1) {
        ctx.messages.error(QStringLiteral("ファイルを1つ指定してください。"));
        return std::nullopt;
    }
    return ctx.options.args[position];
}

int runBackup(const CommandContext &ctx)
{
    const auto file = singleFileArgument(ctx);
    if (!file)
        return Usage;
    // The output check comes before any connection, so a refused target costs no database work.
    if (!mayWriteOutput(ctx, *file))
        return Failed;
    QString error;
    // Connection parameters come from the options and config for the business database path.
    const db::ConnectParams params = connectParams(ctx.options, ctx.config, ctx.config.path.DB_PATH);
    // The target is made absolute before it is handed to the backup routine.
    if (!maintenance::backupBusinessDatabase(params, QFileInfo(*file).absoluteFilePath(), &error)) {
        ctx.messages.error(QStringLiteral("バックアップに失敗しました。\r\n\r\n") + error);
        return Failed;
    }
    out() << QStringLiteral("データベースのバックアップが完了しました。") << Qt::endl;
    return Success;
}

// restore FILE [--force]: --force restores a backup without a manifest (an older program's or
// another tool's) after showing the trial restore's counts.
int runRestore(const CommandContext &ctx)
{
    const QStringList &args = ctx.options.args;
    const bool force = ctx.options.force;
    // --force arrives through ctx.options.force, so args must hold only the file. A leading "--"
    // is refused so an unknown option is not taken as a file name.
    if (args.size() != 1 || args.first().startsWith(QLatin1String("--")))
        return usage(ctx, QStringLiteral("使い方: restore FILE [--force]"));
    const QString file = QFileInfo(args.first()).absoluteFilePath();
    const db::ConnectParams params = connectParams(ctx.options, ctx.config, ctx.config.path.DB_PATH);
    db::Connection business;
    try {
        // The business database is opened first so that attachments by other desks can be counted.
        // A restore is refused while any are present.
        business.open(params);
        if (maintenance::otherAttachmentCount(business) > 0) {
            ctx.messages.warning(maintenance::otherDesksAttachedMessage());
            return Failed;
        }
    } catch (const db::DbError &e) {
        // Only database errors from opening or counting are caught here, and they are reported as
        // a failed restore of this file.
        ctx.messages.error(db::failureMessage(e, {.action = db::FailedAction::Restore, .file = file}));
        return Failed;
    }
    maintenance::RestoreOptions options;
    options.keepSafetyCopies = ctx.config.kankyo.RESTORE_KEEP_COUNT;
    // Safety copies go to BACKUP_PATH only when it is an existing folder; otherwise the folder is
    // left empty.
    options.safetyFolder = QFileInfo(ctx.config.path.BACKUP_PATH).isDir() ? ctx.config.path.BACKUP_PATH : QString();
    if (force) {
        // With --force, a backup without a manifest is accepted after the trial counts are
        // printed, with CRLF turned into LF for the console. Without --force no callback is set,
        // and such a backup fails with withoutManifest set.
        options.acceptWithoutManifest = [](const QString &counts) {
            out() << QStringLiteral("検証情報のないバックアップを復元します。試しに復元したデータの件数:") << Qt::endl
                  << QString(counts).replace(QStringLiteral("\r\n"), QStringLiteral("\n")) << Qt::endl;
            return true;
        };
    }
    const auto r = maintenance::restoreBusinessDatabase(business, params, file, options);
    if (!r.ok) {
        QString error = QStringLiteral("リストアできません。\r\n\r\n") + r.error;
        // The --force hint is added only when the failure was the missing manifest.
        if (r.withoutManifest)
            error += QStringLiteral("\r\n内容を確認して復元する場合は --force を指定してください。");
        ctx.messages.error(error);
        return Failed;
    }
    // A restored database may come from an older release.
    if (!upgradeSchema(business, ctx.messages).ok) {
        ctx.messages.error(QStringLiteral("データベースのアップデートに失敗しました。"));
        return Failed;
    }
    // The safety-copy note is appended to the success text, and line endings are converted for the
    // console as above.
    QString done = QStringLiteral("データベースを復元しました。") + maintenance::safetyCopyNote(r);
    out() << done.replace(QStringLiteral("\r\n"), QStringLiteral("\n")) << Qt::endl;
    return Success;
}

int runZip(const CommandContext &ctx)
{
    // Only the "update" subcommand exists, and the file must come right after it.
    if (ctx.options.args.value(0) != QLatin1String("update"))
        return usage(ctx, QStringLiteral("使い方: zip update FILE"));
    const auto file = singleFileArgument(ctx, 1);
    if (!file)
        return Usage;
    db::Connection zip;
    try {
        // The postal code data lives in its own database at ZIP_PATH, separate from the business
        // database.
        zip.open(connectParams(ctx.options, ctx.config, ctx.config.path.ZIP_PATH));
    } catch (const db::DbError &e) {
        ctx.messages.error(db::failureMessage(e, {.action = db::FailedAction::Connect}));
        return Failed;
    }
    // importNationalZipCsv reports its own failures through ctx.messages, so a failure returns
    // Failed without another message.
    const ZipImportResult r = importNationalZipCsv(zip, *file, ctx.messages);
    if (!r.ok)
        return Failed;
    // The count printed is the number of rows the import reports.
    out() << r.rows << QStringLiteral(" 件") << Qt::endl;
    return Success;
}

const CommandRegistration backupCommand(QStringLiteral("backup"), runBackup,
                                        QStringLiteral("  backup FILE              業務データベースをバックアップする"));
const CommandRegistration restoreCommand(QStringLiteral("restore"), runRestore,
                                         QStringLiteral("  restore FILE [--force]   バックアップから業務データベースを復元する（--force: 検証情報のない古いバックアップも復元）"));
const CommandRegistration zipCommand(QStringLiteral("zip"), runZip,
                                     QStringLiteral("  zip update FILE          郵便番号データを全国一括CSVで置き換える"));

} // namespace

} // namespace tamarack::cli
