/*
 * Implements the archive search and export commands, delete-period, and the monthly issuing of
 * invoices and pay statements. Search and export share readQuery, and runArchive dispatches on the
 * verb in args[0]. Export builds everything in a StagedFolder and moves it into --out only once
 * the whole set is written. The issue commands follow one order: read and check the options, open
 * the database with its lookups, find the month's document ids, issue them, then print one line
 * per document through reportIssued.
 */
#include "CliOptions.h"
#include "CommandRegistry.h"
#include "Commands.h"
#include "StderrMessages.h"

#include "archive/ArchiveSearch.h"
#include "archive/IssueInvoice.h"
#include "archive/IssuePayStatement.h"
#include "billing/DMdb_seikyu.h"
#include "core/DateText.h"
#include "core/FileReplace.h"
#include "data/DMdb_lookup.h"
#include "data/dataset/DataSet.h"
#include "data/dataset/DataSetTypes.h"
#include "data/settings/Config.h"
#include "db/Connection.h"
#include "maintenance/PeriodDeletion.h"
#include "reports/ReportError.h"

#include <QDir>
#include <QTextStream>

namespace tamarack::cli {

namespace {

// This message is shared by search, export and delete-period, which all require both dates.
const QString kPeriodRequired = QStringLiteral("--from と --to に日付（yyyy/mm/dd）を指定してください。");

// --from/--to (both required), --min/--max, --customer: the search of the archive.
std::optional<archive::ArchiveQuery> readQuery(const CommandContext &ctx, const QStringList &args)
{
    // Checking starts at 1 because args[0] is the verb, search or export. --out is accepted for
    // both verbs, and each verb reads it for itself.
    if (!onlyKnownOptions(ctx, {},
                          {QStringLiteral("--from"), QStringLiteral("--to"), QStringLiteral("--min"), QStringLiteral("--max"),
                           QStringLiteral("--customer"), QStringLiteral("--out")},
                          1))
        return std::nullopt;
    // No defaults are passed, so both --from and --to are required.
    const auto period = periodOptions(ctx, kPeriodRequired);
    if (!period)
        return std::nullopt;
    archive::ArchiveQuery q;
    q.from = period->from;
    q.to = period->to;
    // One loop handles --min and --max through a pointer to each slot. An empty result from
    // Decimal4::parse means the text is not an amount.
    for (const auto &[option, slot] : {std::pair{QStringLiteral("--min"), &q.minAmount}, std::pair{QStringLiteral("--max"), &q.maxAmount}}) {
        if (const auto text = optionValue(args, option)) {
            *slot = Decimal4::parse(*text);
            if (!*slot) {
                ctx.messages.error(option + QStringLiteral(" は金額です: ") + *text);
                return std::nullopt;
            }
        }
    }
    // The range is compared only when both bounds are given, and equal bounds pass.
    if (q.minAmount && q.maxAmount && *q.maxAmount < *q.minAmount) {
        ctx.messages.error(QStringLiteral("金額の範囲として正しくありません。"));
        return std::nullopt;
    }
    // An absent --customer yields an empty code after trimming.
    q.partyCode = optionValue(args, QStringLiteral("--customer")).value_or(QString()).trimmed();
    return q;
}

// The kept versions the query finds (index rows, no bytes).
void loadList(db::Connection &connection, const archive::ArchiveQuery &query, data::DataSet &list)
{
    data::Params params;
    // archiveSearchSql fills params as it builds the SQL. Both are evaluated before fillDataSet
    // runs, so the parameters are ready when the query executes.
    data::fillDataSet(connection, list, archive::archiveSearchSql(query, params), params);
}

// archive search --from D1 --to D2 [--min N --max N] [--customer CODE] [--out index.csv]
int runSearch(const CommandContext &ctx)
{
    const QStringList &args = ctx.options.args;
    const auto query = readQuery(ctx, args);
    if (!query)
        return Usage;
    const QString outPath = optionValue(args, QStringLiteral("--out")).value_or(QString());
    // The overwrite rule is checked before the database is opened, so a refused output does no
    // database work.
    if (!outPath.isEmpty() && !mayWriteOutput(ctx, outPath))
        return Failed;
    db::Connection connection;
    if (!openBusiness(ctx, connection))
        return Failed;
    data::DataSet list(QStringLiteral("CDS_ARCHIVE"), archive::archiveListFieldDefs());
    loadList(connection, *query, list);
    if (!outPath.isEmpty()) {
        QString error;
        // With --out, the rows go to the CSV file instead of stdout, but the count line is still
        // printed.
        if (!data::CSV_EXPORT(list, archive::archiveColumns(), outPath, &error)) {
            ctx.messages.error(error);
            return Failed;
        }
    } else {
        for (int i = 0; i < list.recordCount(); ++i) {
            const data::RowRef r = list.rowAt(i);
            // Tab-separated fields: date, kind, number, version prefixed by 版, party code, party
            // name and amount.
            out() << QStringLiteral("%1\t%2\t%3\t版%4\t%5\t%6\t%7")
                         .arg(r.value(u"DOC_DATE").toText(), r.value(u"DOC_KIND").toText(), r.value(u"DOC_NO").toText(),
                              r.value(u"VERSION_NO").toText(), r.value(u"PARTY_CD").toText(), r.value(u"PARTY_NAME").toText(),
                              r.value(u"AMOUNT").toDecimal().toString())
                  << Qt::endl;
        }
    }
    out() << list.recordCount() << QStringLiteral(" 件") << Qt::endl;
    return Success;
}

// archive export --from D1 --to D2 [--min --max --customer] --out DIR
int runExport(const CommandContext &ctx)
{
    const QStringList &args = ctx.options.args;
    const auto query = readQuery(ctx, args);
    if (!query)
        return Usage;
    const QString outPath = optionValue(args, QStringLiteral("--out")).value_or(QString());
    // Unlike search, export cannot run without a destination folder.
    if (outPath.isEmpty())
        return usage(ctx, QStringLiteral("--out に出力先のフォルダを指定してください。"));
    db::Connection connection;
    if (!openBusiness(ctx, connection))
        return Failed;
    data::DataSet list(QStringLiteral("CDS_ARCHIVE"), archive::archiveListFieldDefs());
    loadList(connection, *query, list);
    // Built beside the folder and moved in whole: a run that fails adds nothing.
    StagedFolder set(outPath);
    // The set is invalid when its staging folder could not be created.
    if (!set.isValid()) {
        ctx.messages.error(QStringLiteral("フォルダを作成できません: ") + QDir::toNativeSeparators(outPath));
        return Failed;
    }
    QString error;
    if (!archive::exportArchive(connection, list, set, &error)) {
        ctx.messages.error(error);
        return Failed;
    }
    // moveSetIn applies the overwrite rule by file name, so a clash is reported only after all
    // documents were built.
    if (!moveSetIn(ctx, set, outPath))
        return Failed;
    out() << list.recordCount() << QStringLiteral(" 件の書類と index.csv を出力しました: ")
          << QDir::toNativeSeparators(outPath) << Qt::endl;
    return Success;
}

int runArchive(const CommandContext &ctx)
{
    // value(0) gives an empty string when there are no arguments, which falls through to the usage
    // message.
    const QString verb = ctx.options.args.value(0);
    if (verb == u"search")
        return runSearch(ctx);
    if (verb == u"export")
        return runExport(ctx);
    return usage(ctx, QStringLiteral("archive の後に search または export を指定してください。"));
}

const CommandRegistration archiveCommand(
    QStringLiteral("archive"), runArchive,
    QStringLiteral("  archive search --from yyyy/mm/dd --to yyyy/mm/dd [--min N --max N] [--customer CODE] [--out index.csv]\n"
                   "                           発行済み書類を取引年月日・金額・取引先で検索する\n"
                   "  archive export --from yyyy/mm/dd --to yyyy/mm/dd [--min N --max N] [--customer CODE] --out DIR\n"
                   "                           発行済み書類の PDF と索引 CSV を出力する"));

// delete-period --from D1 --to D2 [--work-records] [--invoices] [--payroll] [--reason TEXT]
int runDeletePeriod(const CommandContext &ctx)
{
    const QStringList &args = ctx.options.args;
    const QString work = QStringLiteral("--work-records"), invoices = QStringLiteral("--invoices"),
                  payroll = QStringLiteral("--payroll");
    // The default from = 0 checks every argument, because delete-period has no verb word.
    if (!onlyKnownOptions(ctx, {work, invoices, payroll},
                          {QStringLiteral("--from"), QStringLiteral("--to"), QStringLiteral("--reason")}))
        return Usage;
    const auto period = periodOptions(ctx, kPeriodRequired);
    if (!period)
        return Usage;
    maintenance::PeriodDeletion what;
    what.from = period->from;
    what.to = period->to;
    // Each kind is chosen by its own flag, and at least one is required.
    what.workRecords = args.contains(work);
    what.invoices = args.contains(invoices);
    what.payStatements = args.contains(payroll);
    if (!what.workRecords && !what.invoices && !what.payStatements)
        return usage(ctx, QStringLiteral("削除するデータを選択してください。（--work-records、--invoices、--payroll）"));
    what.reason = optionValue(args, QStringLiteral("--reason")).value_or(QString());
    // The help text says issued documents still inside their keeping years need a reason. These
    // years come from the configuration and go with the request to deletePeriod.
    what.keepYearsInvoices = ctx.config.kankyo.KEEP_YEARS_SEIKYU;
    what.keepYearsPay = ctx.config.kankyo.KEEP_YEARS_KYUYO;
    db::Connection connection;
    if (!openBusiness(ctx, connection))
        return Failed;
    QString error;
    if (!maintenance::deletePeriod(connection, what, &error)) {
        // A generic message is used when deletePeriod fails without giving a reason.
        ctx.messages.error(error.isEmpty() ? QStringLiteral("削除できませんでした。") : error);
        return Failed;
    }
    out() << QStringLiteral("%1～%2 のデータを削除しました。")
                 .arg(what.from.toString(DateFormat), what.to.toString(DateFormat))
          << Qt::endl;
    return Success;
}

const CommandRegistration deletePeriodCommand(
    QStringLiteral("delete-period"), runDeletePeriod,
    QStringLiteral("  delete-period --from yyyy/mm/dd --to yyyy/mm/dd [--work-records] [--invoices] [--payroll] [--reason TEXT]\n"
                   "                           期間のデータを削除する（保存期間内の発行済み書類は理由が必要）"));

} // namespace

namespace {

// One line per document, the count, and the failures on stderr (exit 1 when any).
int reportIssued(const CommandContext &ctx, const std::vector<archive::IssueItem> &items, const QString &noun)
{
    // stored counts only documents stored in this run; ones already stored print as 保存済み but are
    // not counted. With three items (one new, one already stored, one failed), it prints "1 件" and
    // exits with Failed.
    int stored = 0, failed = 0;
    for (const archive::IssueItem &item : items) {
        if (!item.error.isEmpty()) {
            ++failed;
            // CRLF in the error is replaced so each failure stays on one stderr line.
            ctx.messages.error(item.outcome.docNo + u'\t' + QString(item.error).replace(QStringLiteral("\r\n"), QStringLiteral(" ")));
            continue;
        }
        out() << (item.outcome.stored ? QStringLiteral("発行") : QStringLiteral("保存済み")) << u'\t' << item.outcome.docNo
              << QStringLiteral("\t版") << item.outcome.version << Qt::endl;
        stored += item.outcome.stored ? 1 : 0;
    }
    out() << stored << QStringLiteral(" 件の%1を発行し保存しました。").arg(noun) << Qt::endl;
    if (failed == 0)
        return Success;
    ctx.messages.error(QStringLiteral("%1 件の%2は発行できませんでした。").arg(failed).arg(noun));
    return Failed;
}

// --year, --month, the party option, --reissue, --reason: nullopt (usage shown) when wrong.
struct IssueRun {
    int year = 0;
    int month = 0;
    QString partyCode;
    archive::IssueMode mode = archive::IssueMode::Issue;
    QString reason;
};

std::optional<IssueRun> readIssueRun(const CommandContext &ctx, const QString &partyOption)
{
    const QStringList &args = ctx.options.args;
    const QString reissue = QStringLiteral("--reissue");
    // from defaults to 1, so args[0], the verb word, is not checked. The first list holds the
    // valued options and the second holds the flags.
    if (const auto bad = unknownArgument(args, {QStringLiteral("--year"), QStringLiteral("--month"), partyOption,
                                                QStringLiteral("--reason")},
                                         {reissue})) {
        ctx.messages.error(QStringLiteral("不明な引数です: ") + *bad);
        return std::nullopt;
    }
    IssueRun run;
    const auto ym = yearMonthOptions(args);
    if (!ym) {
        ctx.messages.error(QStringLiteral("--year と --month（1～12）を指定してください。"));
        return std::nullopt;
    }
    run.year = ym->year;
    run.month = ym->month;
    run.partyCode = optionValue(args, partyOption).value_or(QString()).trimmed();
    // --reason is read whether or not --reissue is given.
    run.mode = args.contains(reissue) ? archive::IssueMode::Reissue : archive::IssueMode::Issue;
    run.reason = optionValue(args, QStringLiteral("--reason")).value_or(QString());
    return run;
}

} // namespace

// invoices issue --year Y --month M [--customer CODE] [--reissue [--reason TEXT]]
int runInvoiceIssue(const CommandContext &ctx)
{
    const auto run = readIssueRun(ctx, QStringLiteral("--customer"));
    if (!run)
        return Usage;
    db::Connection connection;
    // The lookup is built over the connection before it is opened; openWithLookups opens the
    // connection first, then the lookups.
    data::DM_db_lookup lookup(connection);
    if (!openWithLookups(ctx, connection, lookup))
        return Failed;
    billing::DM_db_seikyu dm(connection, lookup, ctx.messages);
    const QStringList ids = data::documentsOfMonth(connection, data::DocKind::Invoice, run->year, run->month, run->partyCode);
    // A month with no documents exits with Failed, not Usage, because the arguments themselves
    // were correct.
    if (ids.isEmpty()) {
        ctx.messages.error(QStringLiteral("%1年%2月分の請求書はありません。").arg(run->year).arg(run->month));
        return Failed;
    }
    return reportIssued(ctx, archive::issueInvoices(dm, lookup, ids, run->mode, run->reason), QStringLiteral("請求書"));
}

// payroll issue --year Y --month M [--guard CODE] [--reissue [--reason TEXT]]
int runPayIssue(const CommandContext &ctx)
{
    const auto run = readIssueRun(ctx, QStringLiteral("--guard"));
    if (!run)
        return Usage;
    db::Connection connection;
    data::DM_db_lookup lookup(connection);
    if (!openWithLookups(ctx, connection, lookup))
        return Failed;
    const QStringList ids = data::documentsOfMonth(connection, data::DocKind::PayStatement, run->year, run->month, run->partyCode);
    if (ids.isEmpty()) {
        ctx.messages.error(QStringLiteral("%1年%2月分の給与がありません。").arg(run->year).arg(run->month));
        return Failed;
    }
    return reportIssued(ctx,
                        archive::issuePayStatements(connection, lookup, ids, run->mode,
                                                    ctx.config.kankyo.useOldTeateMeisai(), run->reason),
                        QStringLiteral("給与明細"));
}

} // namespace tamarack::cli
