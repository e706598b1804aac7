// report payslips --year Y --month M --out DIR | FILE.pdf | FILE.xlsx
// The month's pay statements, each followed by its allowance statement when it has day
// allowances (the batch print's default): one PDF per guard named by the employee code,
// or all in one file.
#include "CliOptions.h"
#include "CommandRegistry.h"
#include "Commands.h"
#include "StderrMessages.h"

#include "archive/Reprint.h"
#include "core/FileReplace.h"
#include "data/DMdb_lookup.h"
#include "data/settings/Config.h"
#include "db/Statement.h"
#include "payroll/PayWords.h"
#include "payroll/report/Fap_kyuyo.h"
#include "reports/PageOutput.h"
#include "reports/PdfPages.h"
#include "reports/ReportError.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace tamarack::cli {

namespace {

// The same usage text serves both an unknown argument and a missing year, month or --out.
const QString kUsage = QStringLiteral("使い方: report payslips --year Y --month M --out DIR|FILE.pdf|FILE.xlsx");

// Holds one guard's employee code with that guard's statement ids for the month, kept in query
// order.
struct GuardStatements {
    QString syainCd;
    QStringList kyuyoIds;
};

// The month's statements grouped by guard, in the list's order.
QVector<GuardStatements> statementsByGuard(db::Connection &c, int year, int month, const QString &sortOrder)
{
    // The LEFT JOIN keeps statements whose employee row is missing, and their code reads as empty.
    // Ordering by guard id or by code, then by date, keeps each guard's rows next to each other.
    db::Statement q(c, QStringLiteral("SELECT K.KYUYO_ID, S.SYAIN_CD FROM T_KYUYO K LEFT OUTER JOIN T_SYAIN S "
                                      "ON K.SYAIN_ID = S.SYAIN_ID WHERE K.KYUYO_Y = :Y AND K.KYUYO_M = :M ") +
                           (sortOrder == payroll::words::RegistrationOrder ? QStringLiteral("ORDER BY K.SYAIN_ID, K.KYUYO_DATE")
                                                                           : QStringLiteral("ORDER BY S.SYAIN_CD, K.KYUYO_DATE")));
    q.bind(QStringLiteral("Y"), Value(year));
    q.bind(QStringLiteral("M"), Value(month));
    q.open();
    QVector<GuardStatements> guards;
    while (q.fetch()) {
        const QString code = q.value(1).toText();
        // A new group starts whenever the code differs from the previous row's. For example, rows
        // (K1,"001"), (K2,"001"), (K3,"002") give [{"001",[K1,K2]}, {"002",[K3]}].
        if (guards.isEmpty() || guards.last().syainCd != code)
            guards.append({code, {}});
        guards.last().kyuyoIds << q.value(0).toText();
    }
    return guards;
}

// An employee code as a file name: characters a file name cannot hold (or that would
// leave the folder) become "_".
QString fileNameOf(const QString &code)
{
    QString name = code.trimmed();
    for (QChar &ch : name) {
        if (ch.unicode() < 0x20 || QStringLiteral("\\/:*?\"<>|").contains(ch))
            ch = u'_';
    }
    // An empty or dot-led name gets a leading "_". So "" becomes "_.pdf" and ".x" becomes
    // "_.x.pdf", which can never be hidden or point to a parent folder.
    if (name.isEmpty() || name.startsWith(u'.'))
        name.prepend(u'_');
    return name + QStringLiteral(".pdf");
}

int runPayslips(const CommandContext &ctx)
{
    const QStringList &args = ctx.options.args;
    if (unknownArgument(args, kMonthReportOptions, {}))
        return usage(ctx, kUsage);
    const auto ym = yearMonthOptions(args);
    // Zero stands in only until the check below, which returns before year or month is used.
    const int year = ym ? ym->year : 0;
    const int month = ym ? ym->month : 0;
    const auto target = optionValue(args, QStringLiteral("--out"));
    if (!ym || !target || target->isEmpty())
        return usage(ctx, kUsage);
    const QString suffix = QFileInfo(*target).suffix().toLower();
    // A single file is written only for a .pdf or .xlsx target that is not an existing folder. A
    // folder named "x.pdf" is still filled with per-guard files.
    const bool oneFile = (suffix == u"pdf" || suffix == u"xlsx") && !QFileInfo(*target).isDir();
    // Folder targets skip this check, because their output is staged and moved in by moveSetIn.
    if (oneFile && !mayWriteOutput(ctx, *target))
        return Failed;
    // failedGuard is set before each guard's work and cleared after each loop. A ReportError then
    // names the guard being rendered, and never a guard from a finished loop.
    QString failedGuard;
    try {
        db::Connection c;
        data::DM_db_lookup lookup(c);
        if (!openWithLookups(ctx, c, lookup))
            return Failed;
        const QVector<GuardStatements> guards = statementsByGuard(c, year, month, ctx.config.kankyo.SORT_ORDER);
        // An empty month is an error, so no file or folder is created for it.
        if (guards.isEmpty()) {
            ctx.messages.error(QStringLiteral("%1年%2月分の給与がありません。").arg(year).arg(month));
            return Failed;
        }
        const payroll::PayslipSource source(c, lookup, year, month);
        payroll::TF_ap_kyuyo ap(payroll::payslipSettings(lookup, ctx.config.kankyo.useOldTeateMeisai()));
        // A_PRE_SYORI is called once with the statement kind before any statement is filled.
        ap.A_PRE_SYORI(payroll::kStatementKind);
        reports::ReportDocument &doc = ap.document();
        // An issued statement is its kept file, pages taken over unchanged; the others are painted.
        const auto statementsInto = [&](archive::ReprintPdf &pdf, const QStringList &kyuyoIds) {
            // Each call attaches the shared document with streamFrom and ends with
            // streamPagesTo({}). This lets the next ReprintPdf take the same document's pages in
            // turn.
            pdf.streamFrom(doc);
            // addKept returning false means the statement has no kept file, so it is painted from
            // the source, including its allowance statement.
            for (const QString &id : kyuyoIds)
                if (!pdf.addKept(id))
                    ap.fillChosen(source.payslip(id), true);
            doc.streamPagesTo({});
        };

        if (oneFile) {
            if (suffix == u"pdf") {
                // Only the single combined PDF asks for painting on its own thread. The per-guard
                // files below use the default.
                archive::ReprintPdf file(c, data::DocKind::PayStatement, reports::PdfStream::Painting::OnItsOwnThread);
                for (const GuardStatements &g : guards) {
                    failedGuard = g.syainCd;
                    statementsInto(file, g.kyuyoIds);
                }
                failedGuard.clear();
                // finish produces the PDF bytes with the statement sheet layout, and the page
                // count printed is read back from those bytes.
                const QByteArray bytes = file.finish(ap.layout().statementSheet);
                archive::writePdfFile(*target, bytes);
                out() << reports::pdfPageCount(bytes) << QStringLiteral(" ページを出力しました: ")
                      << QDir::toNativeSeparators(*target) << Qt::endl;
                return Success;
            }
            // In the workbook branch kept files are not used: every statement is painted into the
            // document.
            for (const GuardStatements &g : guards) { // a workbook keeps its pages
                failedGuard = g.syainCd;
                for (const QString &id : g.kyuyoIds)
                    ap.fillChosen(source.payslip(id), true);
            }
            failedGuard.clear();
            doc.saveWorkbook(*target);
            out() << doc.pageCount() << QStringLiteral(" ページを出力しました: ") << QDir::toNativeSeparators(*target)
                  << Qt::endl;
            return Success;
        }

        // The set is built beside the folder and moved in whole: a run that fails or is killed
        // part-way adds none of it.
        StagedFolder set(*target);
        if (!set.isValid()) {
            ctx.messages.error(QStringLiteral("フォルダを作成できません: ") + QDir::toNativeSeparators(*target));
            return Failed;
        }
        // Report lines are collected during the loop but printed only after the set has been moved
        // in, so a failed move prints none of them.
        QStringList lines;
        const QDir dir(*target);
        for (const GuardStatements &g : guards) {
            failedGuard = g.syainCd;
            const QString name = fileNameOf(g.syainCd);
            // A new ReprintPdf per guard gives each guard a separate file.
            archive::ReprintPdf file(c, data::DocKind::PayStatement);
            statementsInto(file, g.kyuyoIds);
            const QByteArray bytes = file.finish(ap.layout().statementSheet);
            // The file is written into the staging folder, while the line printed shows its path
            // in the final folder.
            archive::writePdfFile(set.filePath(name), bytes);
            lines << g.syainCd + u'\t' + QString::number(reports::pdfPageCount(bytes)) + QStringLiteral(" ページ\t")
                         + QDir::toNativeSeparators(dir.filePath(name));
        }
        failedGuard.clear();
        // moveSetIn takes the context and reports its own failure.
        if (!moveSetIn(ctx, set, *target))
            return Failed;
        for (const QString &line : lines)
            out() << line << Qt::endl;
        out() << guards.size() << QStringLiteral(" 名分を出力しました: ") << QDir::toNativeSeparators(*target) << Qt::endl;
        return Success;
    } catch (const reports::ReportError &e) {
        // Only report errors are caught. The message is prefixed with the guard's code when one
        // was being rendered.
        ctx.messages.error((failedGuard.isEmpty() ? QString() : QStringLiteral("隊員 %1: ").arg(failedGuard)) + e.text());
    }
    return Failed;
}

// The "report" command hands "payslips" here; its help line is added beside the others.
[[maybe_unused]] const bool payslipHelp = [] {
    // Runs once during static initialization to append the help lines, and the bool only holds the
    // lambda's result.
    commandHelp() += QStringLiteral("  report payslips --year Y --month M --out DIR|FILE.pdf|FILE.xlsx\n"
                                    "                           給与の勤務実績明細書・手当明細書を隊員ごとのPDF（DIR）または1つのファイルに出力する\n");
    return true;
}();

} // namespace

// Has external linkage so the "report" command can reach the payslip handler, which stays private
// to this file.
int runPayslipReport(const CommandContext &ctx)
{
    return runPayslips(ctx);
}

} // namespace tamarack::cli
