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

QTextStream &out()
{
    static QTextStream s(stdout);
    return s;
}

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
    if (!mayWriteOutput(ctx, *file))
        return Failed;
    QString error;
    const db::ConnectParams params = connectParams(ctx.options, ctx.config, ctx.config.path.DB_PATH);
    if (!maintenance::backupBusinessDatabase(params, QFileInfo(*file).absoluteFilePath(), &error)) {
        ctx.messages.error(QStringLiteral("バックアップに失敗しました。\r\n\r\n") + error);
        return Failed;
    }
    out() << QStringLiteral("データベースのバックアップが完了しました。") << Qt::endl;
    return Success;
}

int runRestore(const CommandContext &ctx)
{
    const auto file = singleFileArgument(ctx);
    if (!file)
        return Usage;
    const db::ConnectParams params = connectParams(ctx.options, ctx.config, ctx.config.path.DB_PATH);
    db::Connection business;
    try {
        business.open(params);
        if (maintenance::otherAttachmentCount(business) > 0) {
            ctx.messages.warning(QStringLiteral("他にデータベース接続者がいるのでリストアできません。"));
            return Failed;
        }
    } catch (const db::DbError &e) {
        ctx.messages.error(db::failureMessage(e, {.action = db::FailedAction::Restore, .file = *file}));
        return Failed;
    }
    const auto r = maintenance::restoreBusinessDatabase(business, params, QFileInfo(*file).absoluteFilePath());
    if (!r.ok) {
        ctx.messages.error(QStringLiteral("リストアできません。\r\n\r\n") + r.error);
        return Failed;
    }
    // A restored database may come from an older release.
    if (!upgradeSchema(business, ctx.messages).ok) {
        ctx.messages.error(QStringLiteral("データベースのアップデートに失敗しました。"));
        return Failed;
    }
    out() << QStringLiteral("データベースを復元しました。") << Qt::endl;
    if (!r.safetyCopy.isEmpty())
        out() << QStringLiteral("置き換える前のデータベース: ") << r.safetyCopy << Qt::endl;
    return Success;
}

int runZip(const CommandContext &ctx)
{
    if (ctx.options.args.value(0) != QLatin1String("update")) {
        ctx.messages.error(QStringLiteral("使い方: zip update FILE"));
        return Usage;
    }
    const auto file = singleFileArgument(ctx, 1);
    if (!file)
        return Usage;
    db::Connection zip;
    try {
        zip.open(connectParams(ctx.options, ctx.config, ctx.config.path.ZIP_PATH));
    } catch (const db::DbError &e) {
        ctx.messages.error(db::failureMessage(e, {.action = db::FailedAction::Connect}));
        return Failed;
    }
    const ZipImportResult r = importNationalZipCsv(zip, *file, ctx.messages);
    if (!r.ok)
        return Failed;
    out() << r.rows << QStringLiteral(" 件") << Qt::endl;
    return Success;
}

const CommandRegistration backupCommand(QStringLiteral("backup"), runBackup,
                                        QStringLiteral("  backup FILE              業務データベースをバックアップする"));
const CommandRegistration restoreCommand(QStringLiteral("restore"), runRestore,
                                         QStringLiteral("  restore FILE             バックアップから業務データベースを復元する"));
const CommandRegistration zipCommand(QStringLiteral("zip"), runZip,
                                     QStringLiteral("  zip update FILE          郵便番号データを全国一括CSVで置き換える"));

} // namespace

} // namespace tamarack::cli
