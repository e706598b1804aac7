/*
 * Holds the helpers every command shares: the stdout stream, usage and argument checks, date and
 * period options, batch outcome words, rules for overwriting output, and opening the business
 * database with or without the master lookups. It also defines the init, init-zip and upgrade
 * commands, which register at static initialization. The command table and help text are
 * function-local statics, so registrations from other files' static initializers find them
 * constructed whatever order the files initialize in.
 */
#include "Commands.h"
#include "BatchLines.h"
#include "CommandsWorkRecords.h"

#include "CliOptions.h"
#include "CommandRegistry.h"
#include "StderrMessages.h"

#include "core/DateText.h"
#include "core/FileReplace.h"
#include "data/DMdb_lookup.h"
#include "data/DatabaseKind.h"
#include "data/Schema.h"
#include "data/SchemaUpgrade.h"
#include "data/ZipImport.h"
#include "data/settings/Config.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/ErrorMessages.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace tamarack::cli {

QTextStream &out()
{
    // The stream is created on first use and shared by every command, so report lines keep their
    // order. Each Qt::endl flushes it.
    static QTextStream s(stdout);
    return s;
}

int usage(const CommandContext &ctx, const QString &text)
{
    ctx.messages.error(text);
    return Usage;
}

QDate dateOption(const QStringList &args, const QString &name, QDate fallback)
{
    const auto text = optionValue(args, name);
    // Only the option's presence picks the fallback. Whether a present option's text is a valid
    // date is checked by the caller, as periodOptions does.
    return text ? parseDateText(*text) : fallback;
}

std::optional<Period> periodOptions(const CommandContext &ctx, const QString &notADate, Period defaults)
{
    const QStringList &args = ctx.options.args;
    // Default dates are default-constructed and invalid, so a missing --from or --to with no
    // default fails the isValid check.
    const Period p{dateOption(args, QStringLiteral("--from"), defaults.from),
                   dateOption(args, QStringLiteral("--to"), defaults.to)};
    if (!p.from.isValid() || !p.to.isValid()) {
        ctx.messages.error(notADate);
        return std::nullopt;
    }
    // Equal dates pass, which makes a one-day period.
    if (p.to < p.from) {
        ctx.messages.error(QStringLiteral("期間として正しくありません。"));
        return std::nullopt;
    }
    return p;
}

QString outcomeWord(data::BatchOutcome outcome, const BatchWords &words)
{
    switch (outcome) {
    case data::BatchOutcome::Created: return QStringLiteral("作成");
    case data::BatchOutcome::Reaggregated: return QStringLiteral("再集計");
    // Only this word varies with the kind of batch. The other outcomes use fixed words.
    case data::BatchOutcome::SkippedExisting: return words.skippedExisting;
    case data::BatchOutcome::SkippedIssued: return QStringLiteral("スキップ（発行済み）");
    case data::BatchOutcome::Failed: return QStringLiteral("失敗");
    }
    // Reached only for a value that matches none of the enumerators; it gives an empty word.
    return {};
}

bool onlyKnownOptions(const CommandContext &ctx, const QStringList &flags, const QStringList &valued, int from)
{
    // With from = 0 (the header's default), every argument is checked, including args[0].
    if (const auto bad = unknownArgument(ctx.options.args, valued, flags, from)) {
        ctx.messages.error(QStringLiteral("不明な引数です: ") + *bad);
        return false;
    }
    return true;
}

int runInit(const CommandContext &ctx)
{
    if (!onlyKnownOptions(ctx, {QStringLiteral("--sample")}, {}))
        return Usage;
    const db::ConnectParams params = connectParams(ctx.options, ctx.config, ctx.config.path.DB_PATH);
    try {
        db::Connection c;
        DatabaseFill fill;
        if (ctx.options.args.contains(QStringLiteral("--sample")))
            fill = [&ctx](db::Connection &building) { fillSampleDatabase(building, ctx); };
        createBusinessDatabase(c, params, fill);
    } catch (const SchemaError &e) {
        ctx.messages.error(e.text());
        return Failed;
    }
    out() << QStringLiteral("データベースを作成しました: ") << params.database << Qt::endl;
    return Success;
}

int runInitZip(const CommandContext &ctx)
{
    if (!onlyKnownOptions(ctx, {}, {QStringLiteral("--csv")}))
        return Usage;
    // ZIP_PATH is only the configured fallback; --db and --server still take precedence in
    // connectParams.
    const db::ConnectParams params = connectParams(ctx.options, ctx.config, ctx.config.path.ZIP_PATH);
    db::Connection zip;
    try {
        createZipDatabase(zip, params);
    } catch (const SchemaError &e) {
        ctx.messages.error(e.text());
        return Failed;
    }
    out() << QStringLiteral("郵便番号データベースを作成しました: ") << params.database << Qt::endl;
    if (const auto csv = optionValue(ctx.options.args, QStringLiteral("--csv"))) {
        // The database already exists when the import starts, and importNationalZipCsv reports its
        // own errors through the messages it is given, so a failed import just returns Failed.
        const ZipImportResult r = importNationalZipCsv(zip, *csv, ctx.messages);
        if (!r.ok)
            return Failed;
        out() << r.rows << QStringLiteral(" 件") << Qt::endl;
    }
    return Success;
}

int runUpgrade(const CommandContext &ctx)
{
    if (!onlyKnownOptions(ctx, {}, {}))
        return Usage;
    db::Connection c;
    try {
        // Unlike openBusiness, a connection failure here is caught and turned into a shown
        // message.
        c.open(connectParams(ctx.options, ctx.config, ctx.config.path.DB_PATH));
    } catch (const db::DbError &e) {
        ctx.messages.error(db::failureMessage(e, {.action = db::FailedAction::Connect}));
        return Failed;
    }
    const UpgradeResult r = upgradeSchema(c, ctx.messages);
    if (!r.ok) {
        ctx.messages.error(QStringLiteral("データベースのアップデートに失敗しました。"));
        return Failed;
    }
    for (const QString &statement : r.executed)
        out() << statement.simplified() << Qt::endl;
    out() << r.executed.size() << QStringLiteral(" 件の更新を実行しました。") << Qt::endl;
    return Success;
}

namespace {
const CommandRegistration initCommand(QStringLiteral("init"), runInit,
                                      QStringLiteral("  init [--sample]          業務データベースを --db に作成する"));
const CommandRegistration initZipCommand(QStringLiteral("init-zip"), runInitZip,
                                         QStringLiteral("  init-zip [--csv FILE]    郵便番号データベースを --db に作成する（全国一括CSVから登録）"));
const CommandRegistration upgradeCommand(QStringLiteral("upgrade"), runUpgrade,
                                         QStringLiteral("  upgrade                  データベースのアップデートを実行する"));
} // namespace

std::map<QString, Command> &commandTable()
{
    // The table is a function-local static, so it exists before any registration's constructor
    // uses it.
    static std::map<QString, Command> table;
    return table;
}

QString &commandHelp()
{
    static QString help;
    return help;
}

bool openBusiness(const CommandContext &ctx, db::Connection &connection)
{
    connection.open(connectParams(ctx.options, ctx.config, ctx.config.path.DB_PATH));
    // The file is opened before its kind can be checked.
    if (const auto wrong = wrongDatabaseKind(connection, DatabaseKind::Business)) {
        ctx.messages.error(*wrong);
        return false;
    }
    return true;
}

bool mayWriteOutput(const CommandContext &ctx, const QString &path)
{
    // Writing is allowed with --force, or when nothing exists at the path yet.
    if (ctx.options.force || !QFileInfo::exists(path))
        return true;
    ctx.messages.error(QDir::toNativeSeparators(path)
                       + QStringLiteral("　は既に存在します。\r\n上書きする場合は --force を指定してください。"));
    return false;
}

bool mayWriteOutputs(const CommandContext &ctx, const QString &folder, const QStringList &existingNames)
{
    if (ctx.options.force || existingNames.isEmpty())
        return true;
    ctx.messages.error(QDir::toNativeSeparators(folder) + QStringLiteral(" に同じ名前のファイルが既に存在します: ")
                       + existingNames.join(QStringLiteral("、"))
                       + QStringLiteral("\r\n上書きする場合は --force を指定してください。"));
    return false;
}

bool moveSetIn(const CommandContext &ctx, StagedFolder &set, const QString &folder)
{
    // Name clashes are checked before anything is moved, so a refusal leaves the folder untouched.
    if (!mayWriteOutputs(ctx, folder, set.existingNames()))
        return false;
    QStringList moved;
    QString failed;
    if (set.commit(&moved, &failed))
        return true;
    ctx.messages.error(QStringLiteral("ファイルを保存できません。\r\n") + QDir::toNativeSeparators(failed));
    // After a partial commit, the files already moved are listed so the user knows what arrived.
    if (!moved.isEmpty())
        ctx.messages.error(QStringLiteral("保存したファイル: ") + moved.join(QStringLiteral("、")));
    return false;
}

bool openWithLookups(const CommandContext &ctx, db::Connection &connection, data::DM_db_lookup &lookup)
{
    if (!openBusiness(ctx, connection))
        return false;
    QString error;
    // The lookups are opened only after the database has been confirmed to be a business database.
    if (lookup.openAll(&error))
        return true;
    ctx.messages.error(error);
    return false;
}

} // namespace tamarack::cli
