/*
 * Builds the "payroll" command, whose batch, csv and issue subcommands are chosen by the first
 * argument. batch checks the year, month, pay kind and which parts to aggregate, then opens the
 * database. It opens first because the default pay date and period come from the company pay
 * calendar and today's date. Typed dates override those defaults before runPayrollBatch runs, and
 * the result is printed with printBatch. csv reads the month's statement ids and the CSV items
 * chosen in the database, and writes them to the --out file only when both are non-empty.
 */
#include "CliOptions.h"
#include "CommandRegistry.h"
#include "BatchLines.h"
#include "Commands.h"
#include "StderrMessages.h"

#include "core/DateText.h"
#include "data/DMdb_lookup.h"
#include "data/settings/Config.h"
#include "payroll/DMdb_kyuyo.h"
#include "payroll/PayPeriod.h"
#include "payroll/PayrollBatch.h"
#include "payroll/PayrollCsv.h"

#include <QFileInfo>
#include <QTextStream>

namespace tamarack::cli {

namespace {

// All dates in the batch header are shown in the shared DateFormat.
QString formatDate(QDate d)
{
    return d.toString(DateFormat);
}

// payroll batch --year Y --month M [--pay-kind K] [--from D1 --to D2 --pay-date D3] [--work-records]
//               [--monthly-allowances] [--deductions] [--reaggregate-unissued] [--include-without-records]
int runBatch(const CommandContext &ctx)
{
    const QStringList &args = ctx.options.args;
    // The order matters: the first three flags choose parts of the aggregation, and indexes 3 and
    // 4 are the two independent switches.
    const QStringList flags{QStringLiteral("--work-records"), QStringLiteral("--monthly-allowances"),
                            QStringLiteral("--deductions"), QStringLiteral("--reaggregate-unissued"),
                            QStringLiteral("--include-without-records")};
    if (!onlyKnownOptions(ctx, flags,
                          {QStringLiteral("--year"), QStringLiteral("--month"), QStringLiteral("--pay-kind"),
                           QStringLiteral("--from"), QStringLiteral("--to"), QStringLiteral("--pay-date")},
                          1))
        return Usage;
    const auto ym = yearMonthOptions(args);
    if (!ym)
        return usage(ctx, QStringLiteral("--year と --month（1～12）を指定してください。"));
    payroll::BatchConditions b;
    b.year = ym->year;
    b.month = ym->month;
    // A missing --pay-kind means 月払い. Any other text outside the three kinds is a usage error.
    b.payKind = optionValue(args, QStringLiteral("--pay-kind")).value_or(QStringLiteral("月払い"));
    if (b.payKind != u"月払い" && b.payKind != u"週払い" && b.payKind != u"日払い")
        return usage(ctx, QStringLiteral("--pay-kind は 月払い、週払い、日払い のいずれかです: ") + b.payKind);
    // Only the first three flags count as naming a part. For example, "--deductions" alone gives
    // anyPart true, so workRecords and monthlyAllowances become false and deductions stays true.
    const bool anyPart = args.contains(flags[0]) || args.contains(flags[1]) || args.contains(flags[2]);
    b.workRecords = !anyPart || args.contains(flags[0]); // none named: all three, as the dialog starts
    b.monthlyAllowances = !anyPart || args.contains(flags[1]);
    b.deductions = !anyPart || args.contains(flags[2]);
    // These two switches are off unless named, and they do not affect the choice of parts.
    b.reaggregateUnissued = args.contains(flags[3]);
    b.includeWithoutRecords = args.contains(flags[4]);

    // Unlike invoices batch, the database opens before the dates are checked, because the defaults
    // below need the company record. A bad date is therefore reported only after connecting.
    db::Connection connection;
    data::DM_db_lookup lookup(connection);
    if (!openWithLookups(ctx, connection, lookup))
        return Failed;
    // The defaults depend on pay kind, year, month, the company's pay calendar and the current
    // date, so the same command can default differently on another day.
    const payroll::PayDates defaults = payroll::defaultPayDates(
        b.payKind, b.year, b.month, payroll::PayCalendar::fromCompany(lookup.CDS_T_KAISYA()), QDate::currentDate());
    const QString notADate = QStringLiteral("日付として認識できません。");
    // dateOption gives the default when --pay-date is absent. A typed but unreadable date yields
    // an invalid QDate and is rejected.
    b.payDate = dateOption(args, QStringLiteral("--pay-date"), defaults.payDate);
    if (!b.payDate.isValid())
        return usage(ctx, notADate);
    // --from and --to override the calendar-based period in the same way as the invoices batch.
    const auto period = periodOptions(ctx, notADate, {defaults.from, defaults.to});
    if (!period)
        return Usage;
    b.from = period->from;
    b.to = period->to;

    // The data module takes the configured sort order, the same setting the csv subcommand uses
    // for its statement list.
    payroll::DM_db_kyuyo dm(connection, lookup, ctx.messages, ctx.config.kankyo.SORT_ORDER);
    const payroll::BatchResult r = payroll::runPayrollBatch(connection, dm, b);
    // Here the header is printed after the batch has run, just before the per-guard results.
    out() << QStringLiteral("給与一括集計: %1年%2月分 %3 計算期間 %4～%5 給与支給日 %6")
                 .arg(b.year).arg(b.month).arg(b.payKind, formatDate(b.from), formatDate(b.to), formatDate(b.payDate))
          << Qt::endl;
    return printBatch(ctx, r,
                      {.skippedExisting = QStringLiteral("スキップ（集計済み）"),
                       .noneFound = QStringLiteral("集計対象となる隊員はいませんでした。"),
                       .owners = QStringLiteral("隊員")});
}

// payroll csv --year Y --month M --out FILE.csv [--header]
int runCsv(const CommandContext &ctx)
{
    const QStringList &args = ctx.options.args;
    // Only --header is a flag. --year, --month and --out take values.
    if (!onlyKnownOptions(ctx, {QStringLiteral("--header")},
                          {QStringLiteral("--year"), QStringLiteral("--month"), QStringLiteral("--out")}, 1))
        return Usage;
    const auto ym = yearMonthOptions(args);
    const auto path = optionValue(args, QStringLiteral("--out"));
    // An empty --out value is treated the same as a missing one.
    if (!ym || !path || path->isEmpty())
        return usage(ctx, QStringLiteral("--year、--month（1～12）、--out を指定してください。"));
    db::Connection connection;
    data::DM_db_lookup lookup(connection);
    if (!openWithLookups(ctx, connection, lookup))
        return Failed;
    // Statement ids come back in the configured sort order. None for the month ends the command
    // before anything is written.
    const QStringList ids = payroll::statementsOfMonth(connection, ym->year, ym->month, ctx.config.kankyo.SORT_ORDER);
    if (ids.isEmpty()) {
        ctx.messages.error(QStringLiteral("データを作成する隊員を選択してください。"));
        return Failed;
    }
    // The CSV columns are the items chosen and stored in the database. With none chosen there is
    // nothing to write.
    const std::vector<payroll::CsvItem> items = payroll::loadChosenCsvItems(connection);
    if (items.empty()) {
        ctx.messages.error(QStringLiteral("データを作成する項目を選択してください。"));
        return Failed;
    }
    // Permission to write is checked only once there are both statements and items.
    if (!mayWriteOutput(ctx, *path))
        return Failed;
    QString error;
    // On failure the specific error is printed first, then the general message.
    if (!payroll::writePayrollCsv(connection, ids, items, args.contains(QStringLiteral("--header")), *path, &error)) {
        ctx.messages.error(error);
        ctx.messages.error(QStringLiteral("データ作成に失敗しました。"));
        return Failed;
    }
    // The count is the number of statements written, not the number of lines in the file.
    out() << QStringLiteral("%1 件の給与データを作成しました: ").arg(ids.size()) << *path << Qt::endl;
    return Success;
}

int runPayroll(const CommandContext &ctx)
{
    const QString sub = ctx.options.args.value(0);
    if (sub == u"batch")
        return runBatch(ctx);
    if (sub == u"csv")
        return runCsv(ctx);
    if (sub == u"issue")
        return runPayIssue(ctx);
    // Any other or missing first word gives this usage message.
    return usage(ctx, QStringLiteral("payroll の後に batch、csv または issue を指定してください。"));
}

const CommandRegistration payrollCommand(
    QStringLiteral("payroll"), runPayroll,
    QStringLiteral("  payroll batch --year Y --month M [--pay-kind 月払い|週払い|日払い] [--from yyyy/mm/dd --to yyyy/mm/dd\n"
                   "                --pay-date yyyy/mm/dd] [--work-records] [--monthly-allowances] [--deductions]\n"
                   "                [--reaggregate-unissued] [--include-without-records]\n"
                   "                           給与を一括集計する\n"
                   "  payroll csv --year Y --month M --out FILE.csv [--header]\n"
                   "                           給与データ（CSV）を作成する\n"
                   "  payroll issue --year Y --month M [--guard CODE] [--reissue [--reason TEXT]]\n"
                   "                           給与明細を発行済みにし、発行した PDF を電子帳簿に保存する"),
    true); // issuing renders the statements

} // namespace

} // namespace tamarack::cli
