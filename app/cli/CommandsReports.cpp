/*
 * Runs the "report" command: payslips, invoices and placement go to their own runners, and the
 * other kinds fill a master list or address labels into one ReportDocument from the business
 * database. For a PDF, a PdfStream is attached to the document before filling, so master-list
 * pages are painted as the filler hands them over. A labels document is assigned whole and painted
 * page by page after the fill. A workbook is saved once the fill ends. The command is registered
 * as needing a GUI application so that painting has fonts.
 */
#include "CliOptions.h"
#include "CommandRegistry.h"
#include "Commands.h"
#include "StderrMessages.h"

#include "data/settings/Config.h"
#include "db/Connection.h"
#include "data/dataset/DataSet.h"
#include "reports/AddressLabels.h"
#include "reports/MasterListReport.h"
#include "reports/MasterListRows.h"
#include "reports/PageOutput.h"
#include "reports/ReportError.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace tamarack::cli {

namespace {

// Fills the report into `doc`. Master lists read ten pages of rows at a time and fill page by page into
// the document given, so a streaming document writes them as they come and memory stays flat; labels come
// as a document of their own.
void fillReport(db::Connection &c, const QString &kind, const std::optional<QString> &code, reports::ReportDocument &doc)
{
    // The chunk size handed to each loader: ten times the rows of one page, kListLastRow + 1, so
    // every chunk reaches the filler through `print`.
    constexpr int RowsAtATime = 10 * (reports::kListLastRow + 1); // ten pages
    data::DataSet rows(QStringLiteral("CDS_Q_REPORT"));
    // Made only by `begin`; the labels branch never makes one and returns before `finish` is
    // reached.
    std::optional<reports::MasterListFiller> filler;
    // The list's template is loaded into `doc` first, so the filler built next writes its rows
    // into that template.
    const auto begin = [&](reports::MasterList list, const QString &siteWord = {}) {
        doc.loadTemplate(reports::reportTemplatePath(reports::masterListKind(list).templateFile));
        filler.emplace(doc, list, siteWord);
    };
    // Each list branch calls `begin` before its loader, so `filler` is set by the time the first
    // chunk arrives.
    const auto print = [&](data::DataSet &chunk) { filler->addRows(chunk); };
    if (kind == u"customers") {
        begin(reports::MasterList::Customers);
        reports::loadCustomerRows(c, rows, RowsAtATime, print);
    } else if (kind == u"labels") {
        // Labels load every customer row at once with no chunk size, because the label builder
        // takes the whole set.
        reports::loadCustomerRows(c, rows);
        const auto sheet = reports::loadLabelSheet(c);
        if (!sheet)
            throw reports::ReportError(QStringLiteral("ラベル用紙が登録されていません。"));
        // With --code, locate looks for the row whose CUST_CD matches; a code with no row ends the
        // report with a ReportError.
        if (code && !rows.locate(QStringLiteral("CUST_CD"), Value(*code)))
            throw reports::ReportError(QStringLiteral("契約先コード %1 が見つかりません。").arg(*code));
        // The labels document replaces `doc` whole; runReport paints its pages to the PDF after
        // this returns.
        doc = reports::buildAddressLabels(*sheet, reports::LabelSource::Customers, rows,
                                          code ? reports::LabelRange::Current : reports::LabelRange::All);
        return;
    } else if (kind == u"sites") {
        begin(reports::MasterList::Sites, reports::companySiteWord(c));
        reports::loadSiteRows(c, rows, RowsAtATime, print);
    } else {
        // runReport allows only the listed kinds, so anything left here is employees or
        // employee-addresses. Employee rows are read as of today's date.
        begin(kind == u"employees" ? reports::MasterList::Employees : reports::MasterList::EmployeeAddresses);
        reports::loadEmployeeRows(c, rows, QDate::currentDate(), RowsAtATime, print);
    }
    // Reached only by the three master-list branches.
    filler->finish();
}

int runReport(const CommandContext &ctx)
{
    static const QStringList kinds{QStringLiteral("customers"), QStringLiteral("sites"), QStringLiteral("employees"),
                                   QStringLiteral("employee-addresses"), QStringLiteral("labels")};
    const QStringList &args = ctx.options.args;
    // args.value(0) gives an empty string on an empty list, so the checks below match nothing when
    // there are no arguments.
    if (!args.isEmpty() && args[0] == u"payslips")
        return runPayslipReport(ctx);
    if (args.value(0) == u"invoices")
        return runInvoiceReport(ctx);
    if (args.value(0) == u"placement")
        return runPlacementReport(ctx);
    const auto outFile = optionValue(args, QStringLiteral("--out"));
    const auto code = optionValue(args, QStringLiteral("--code"));
    QStringList words;
    // Collects every word except --out, --code and the value after each. Example: "labels --code
    // 00012 --out a.pdf" leaves words = ["labels"].
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == u"--out" || args[i] == u"--code")
            ++i;
        else
            words << args[i];
    }
    // The suffix is lowercased, so "A.PDF" counts as a PDF.
    const QString suffix = outFile ? QFileInfo(*outFile).suffix().toLower() : QString();
    // Refused when there is not exactly one word, the kind is unknown, --out is missing or its
    // suffix is neither pdf nor xlsx, or --code is given for anything but labels.
    if (words.size() != 1 || !kinds.contains(words[0]) || !outFile || (suffix != u"pdf" && suffix != u"xlsx")
        || (code && words[0] != u"labels"))
        return usage(ctx, QStringLiteral("使い方: report customers|sites|employees|employee-addresses|labels [--code 契約先コード] --out FILE.pdf|FILE.xlsx"));
    // The output file is checked before the database is opened.
    if (!mayWriteOutput(ctx, *outFile))
        return Failed;
    db::Connection c;
    if (!openBusiness(ctx, c))
        return Failed;
    // A PDF is written as the pages are filled: memory stays flat for any page count.
    reports::ReportDocument doc;
    std::optional<reports::PdfStream> pdf;
    if (suffix == u"pdf") {
        pdf.emplace(*outFile, QString(), reports::PdfStream::Painting::OnItsOwnThread);
        doc.streamPagesTo([&pdf](const reports::Sheet &page, const reports::StyleTable &styles) {
            pdf->addPage(page, styles);
        });
    }
    fillReport(c, words[0], code, doc);
    // Pages held in `doc` are painted here; this covers the labels document, which is assigned
    // whole rather than streamed.
    if (pdf) {
        for (const reports::Sheet &page : doc.pages()) // a document filled on its own
            pdf->addPage(page, doc.styles());
        pdf->finish();
    } else {
        doc.saveWorkbook(*outFile);
    }
    out() << doc.pageCount() << QStringLiteral(" ページを出力しました: ") << QDir::toNativeSeparators(*outFile) << Qt::endl;
    return Success;
}

// needsGui makes main start a QGuiApplication, on the offscreen platform unless QT_QPA_PLATFORM is
// set.
const CommandRegistration reportCommand(
    QStringLiteral("report"), runReport,
    QStringLiteral("  report customers|sites|employees|employee-addresses|labels [--code 契約先コード] --out FILE.pdf|FILE.xlsx\n"
                   "                           マスタ一覧表・宛名ラベルをPDFまたはExcelファイルに出力する\n"
                   "  report invoices --year Y --month M --out DIR|FILE.pdf|FILE.xlsx\n"
                   "                           請求書を1件ずつのPDF（フォルダ）または1つのファイルに出力する\n"
                   "  report placement --year Y --month M [--site CODE] --out FILE.pdf|FILE.xlsx\n"
                   "                           配置基準チェック表をPDFまたはExcelファイルに出力する"),
    /*needsGui*/ true);

} // namespace

} // namespace tamarack::cli
