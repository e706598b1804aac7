// check placement: the month's shortfalls of examination-qualified guards, one line each;
// report placement: the same as 配置基準チェック表.
#include "CliOptions.h"
#include "CommandRegistry.h"
#include "Commands.h"
#include "StderrMessages.h"

#include "core/DateText.h"
#include "db/Connection.h"
#include "db/Statement.h"
#include "reports/MasterListRows.h"
#include "reports/PageOutput.h"
#include "reports/ReportError.h"
#include "work_records/PlacementLoad.h"
#include "work_records/report/PlacementReport.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace tamarack::cli {

namespace {

// Exit code when the check found a shortfall: the run itself succeeded.
constexpr int ShortfallFound = 3;

// The month, plus an optional site code, that the placement check and report cover.
struct MonthOfSite {
    int year = 0;
    int month = 0;
    QString site;
    QDate from() const { return QDate(year, month, 1); }
    // The last day of the month, taken as the day before the first of the next month, so month 2
    // ends on its 28th or 29th.
    QDate to() const { return from().addMonths(1).addDays(-1); }
};

// --year Y --month M [--site CODE] and the command's own options; nullopt (the usage told) on a fault.
std::optional<MonthOfSite> monthOfSite(const CommandContext &ctx, const QStringList &valued)
{
    const QStringList &args = ctx.options.args;
    // Only --year, --month, --site and the caller's valued options are accepted, with no flags.
    // The fault is printed directly, and the caller returns Usage.
    if (const auto bad = unknownArgument(args, QStringList{QStringLiteral("--year"), QStringLiteral("--month"), QStringLiteral("--site")} + valued, {})) {
        ctx.messages.error(QStringLiteral("不明な引数です: ") + *bad);
        return std::nullopt;
    }
    const auto ym = yearMonthOptions(args);
    if (!ym) {
        ctx.messages.error(QStringLiteral("--year と --month（1～12）を指定してください。"));
        return std::nullopt;
    }
    MonthOfSite m;
    m.year = ym->year;
    m.month = ym->month;
    // An empty site code means every site.
    m.site = optionValue(args, QStringLiteral("--site")).value_or(QString()).trimmed();
    return m;
}

// Opens the business database and reads the month's rules, records and shortfalls; false (the
// reason told) when the database is of another kind or the site code is unknown.
bool openAndCheck(const CommandContext &ctx, db::Connection &c, const MonthOfSite &m,
                  work_records::placement::PlacementInput &in, QVector<work_records::placement::Shortfall> &found)
{
    using namespace work_records::placement;
    if (!openBusiness(ctx, c))
        return false;
    // A typed site code must match a T_GENBA row. The message uses the company's own word for a
    // site.
    if (!m.site.isEmpty()
        && db::scalar(c, QStringLiteral("SELECT COUNT(*) FROM T_GENBA WHERE GENBA_CD = :CD"), {{QStringLiteral("CD"), Value(m.site)}})
                   .toInt() == 0) {
        ctx.messages.error(QStringLiteral("コード「%1」の%2が見つかりません。").arg(m.site, reports::companySiteWord(c)));
        return false;
    }
    in = loadPlacement(c, m.from(), m.to(), m.site);
    // Shortfalls come from the loaded rules, duties and certificates. The PlacementInput is kept
    // so callers can name each site and fill the report.
    found = checkPlacement(in.rules, in.duties, in.certificates);
    return true;
}

int runCheckPlacement(const CommandContext &ctx)
{
    using namespace work_records::placement;
    const auto m = monthOfSite(ctx, {});
    if (!m)
        return Usage;
    db::Connection c;
    PlacementInput in;
    QVector<Shortfall> found;
    // openAndCheck reports its own reason, so only the exit code is set here.
    if (!openAndCheck(ctx, c, *m, in, found))
        return Failed;
    for (const Shortfall &s : found) {
        // Each shortfall's site rule is found by its site id to print the site's code and name.
        const SiteRule &rule = in.rules[s.siteId];
        // Columns are tab-separated: date, site code, site name, shift, span and what is missing.
        out() << QStringList{s.date.toString(DateFormat), rule.code, rule.name, s.shift, spanText(s), missingText(s)}.join(u'\t')
              << Qt::endl;
    }
    if (!found.isEmpty()) {
        ctx.messages.warning(QStringLiteral("配置基準を満たさない勤務が %1 件あります。").arg(found.size()));
        // The summary goes through the messages channel, so stdout holds only the shortfall lines.
        // Exit code 3 separates "shortfalls found" from a failed run.
        return ShortfallFound;
    }
    // With no shortfalls, stdout stays empty and the result is reported only as a message.
    ctx.messages.warning(QStringLiteral("%1年%2月の配置基準の不足はありません。").arg(m->year).arg(m->month));
    return Success;
}

} // namespace

// report placement --year Y --month M [--site CODE] --out FILE.pdf|FILE.xlsx
int runPlacementReport(const CommandContext &ctx)
{
    using namespace work_records::placement;
    const auto m = monthOfSite(ctx, {QStringLiteral("--out")});
    if (!m)
        return Usage;
    const auto outFile = optionValue(ctx.options.args, QStringLiteral("--out"));
    // A missing --out yields an empty suffix, which fails the check below.
    const QString suffix = outFile ? QFileInfo(*outFile).suffix().toLower() : QString();
    // Only .pdf and .xlsx targets are accepted, and the suffix comparison ignores case.
    if (!outFile || (suffix != u"pdf" && suffix != u"xlsx"))
        return usage(ctx, QStringLiteral("使い方: report placement --year Y --month M [--site CODE] --out FILE.pdf|FILE.xlsx"));
    // The target is checked before connecting, so a refused file costs no database work.
    if (!mayWriteOutput(ctx, *outFile))
        return Failed;
    db::Connection c;
    PlacementInput in;
    QVector<Shortfall> found;
    if (!openAndCheck(ctx, c, *m, in, found))
        return Failed;
    reports::ReportDocument doc;
    // The report gets the same shortfalls the check command prints, along with the company's word
    // for a site.
    fillPlacementReport(doc, in, found, m->year, m->month, reports::companySiteWord(c));
    // The suffix chosen above decides between PDF export and a workbook.
    if (suffix == u"pdf")
        reports::exportPdf(doc, *outFile);
    else
        doc.saveWorkbook(*outFile);
    out() << doc.pageCount() << QStringLiteral(" ページを出力しました: ") << QDir::toNativeSeparators(*outFile) << Qt::endl;
    return Success;
}

namespace {

int runCheck(const CommandContext &ctx)
{
    // placement is the only check, so any other word, or none, gives the usage message.
    if (ctx.options.args.value(0) == u"placement")
        return runCheckPlacement(ctx);
    return usage(ctx, QStringLiteral("check の後に placement を指定してください。"));
}

const CommandRegistration checkCommand(
    QStringLiteral("check"), runCheck,
    QStringLiteral("  check placement --year Y --month M [--site CODE]\n"
                   "                           配置基準（検定合格警備員の配置）の不足を1件1行で表示する（不足があれば終了コード 3）"));

} // namespace

} // namespace tamarack::cli
