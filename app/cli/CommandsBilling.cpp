/*
 * Builds the "invoices" command, which hands "batch" to runBatch here and "issue" to
 * runInvoiceIssue. runBatch checks the year, month, closing day, aggregation choices and optional
 * period before opening the database. Only then does it build the billing data module and run the
 * invoice batch. The batch result is printed with printBatch, using invoice-specific labels.
 */
#include "CliOptions.h"
#include "CommandRegistry.h"
#include "BatchLines.h"
#include "Commands.h"
#include "StderrMessages.h"

#include "billing/DMdb_seikyu.h"
#include "billing/InvoiceBatch.h"
#include "core/ClosingPeriod.h"
#include "core/DateText.h"
#include "data/DMdb_lookup.h"
#include "data/settings/Config.h"

#include <QTextStream>

namespace tamarack::cli {

namespace {

// A closing day is accepted only as "末日" or as a day number 1 to 31 in its plain form. For
// example, "5" passes, but "05" and "+5" parse to 5 and fail, because QString::number(5) gives
// "5".
bool isClosingDay(const QString &text)
{
    bool ok = false;
    const int day = text.toInt(&ok);
    return text == u"末日" || (ok && day >= 1 && day <= 31 && text == QString::number(day));
}

// invoices batch --year Y --month M --closing-day D [--from yyyy/mm/dd --to yyyy/mm/dd] [--man-days]
//                [--materials] [--reaggregate-unissued] [--include-without-records]
int runBatch(const CommandContext &ctx)
{
    const QStringList &args = ctx.options.args;
    const QString manDays = QStringLiteral("--man-days"), materials = QStringLiteral("--materials"),
                  reaggregate = QStringLiteral("--reaggregate-unissued"),
                  withoutRecords = QStringLiteral("--include-without-records");
    if (!onlyKnownOptions(ctx, {manDays, materials, reaggregate, withoutRecords},
                          {QStringLiteral("--year"), QStringLiteral("--month"), QStringLiteral("--closing-day"),
                           QStringLiteral("--from"), QStringLiteral("--to")},
                          1))
        return Usage;
    // Year and month are checked first. A missing or out-of-range month stops the command before
    // any other option is read.
    const auto ym = yearMonthOptions(args);
    if (!ym)
        return usage(ctx, QStringLiteral("--year と --month（1～12）を指定してください。"));
    billing::BatchConditions b;
    b.year = ym->year;
    b.month = ym->month;
    // A missing --closing-day becomes an empty string, which isClosingDay rejects, so the option
    // is required in practice.
    b.closingDay = optionValue(args, QStringLiteral("--closing-day")).value_or(QString()).trimmed();
    if (!isClosingDay(b.closingDay))
        return usage(ctx, QStringLiteral("--closing-day は 1～31 または 末日 です: ") + b.closingDay);
    b.ninku = args.contains(manDays);
    b.buzai = args.contains(materials);
    b.reaggregateUnissued = args.contains(reaggregate);
    b.includeWithoutRecords = args.contains(withoutRecords);
    // At least one kind of record must be chosen. Unlike payroll batch, naming none is an error
    // here rather than meaning all.
    if (!b.ninku && !b.buzai)
        return usage(ctx, QStringLiteral("集計する実績データを選択してください。") +
                              QStringLiteral("（--man-days と --materials のどちらか、または両方）"));
    // As the dialog: the period follows the closing day unless dates are typed.
    const auto period = periodOptions(ctx, QStringLiteral("日付として認識できません。"),
                                      {CALC_START_DATE(b.year, b.month, b.closingDay), CALC_END_DATE(b.year, b.month, b.closingDay)});
    // periodOptions is given the context and the message, so nothing more is printed here before
    // returning Usage.
    if (!period)
        return Usage;
    b.from = period->from;
    b.to = period->to;

    // The database is opened only after every argument has passed, so a bad command line never
    // connects.
    db::Connection connection;
    data::DM_db_lookup lookup(connection);
    if (!openWithLookups(ctx, connection, lookup))
        return Failed;
    billing::DM_db_seikyu dm(connection, lookup, ctx.messages);
    // The header line is printed before the batch runs, so it appears even when the batch finds
    // nothing.
    out() << QStringLiteral("請求書一括作成: %1年%2月分 締め日 %3 期間 %4～%5")
                 .arg(b.year).arg(b.month).arg(b.closingDay, b.from.toString(DateFormat), b.to.toString(DateFormat))
          << Qt::endl;
    const billing::BatchResult r = billing::runInvoiceBatch(connection, dm, b);
    // The labels tailor printBatch's shared layout to invoices, with the owners being contract
    // customers.
    return printBatch(ctx, r,
                      {.skippedExisting = QStringLiteral("スキップ（作成済み）"),
                       .noneFound = QStringLiteral("集計対象となる契約先はありませんでした。"),
                       .owners = QStringLiteral("契約先")});
}

int runInvoices(const CommandContext &ctx)
{
    // args.value(0) gives an empty string when no arguments were typed, so a bare "invoices" falls
    // through to the usage message.
    if (ctx.options.args.value(0) == u"batch")
        return runBatch(ctx);
    if (ctx.options.args.value(0) == u"issue")
        return runInvoiceIssue(ctx);
    return usage(ctx, QStringLiteral("invoices の後に batch または issue を指定してください。"));
}

const CommandRegistration invoicesCommand(
    QStringLiteral("invoices"), runInvoices,
    QStringLiteral("  invoices batch --year Y --month M --closing-day D [--from yyyy/mm/dd --to yyyy/mm/dd]\n"
                   "                 [--man-days] [--materials] [--reaggregate-unissued] [--include-without-records]\n"
                   "                           請求書を一括作成する\n"
                   "  invoices issue --year Y --month M [--customer CODE] [--reissue [--reason TEXT]]\n"
                   "                           請求書を発行済みにし、発行した PDF を電子帳簿に保存する"),
    true); // issuing renders the invoices

} // namespace

} // namespace tamarack::cli
