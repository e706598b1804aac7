#include "CliOptions.h"
#include "Commands.h"
#include "StderrMessages.h"

#include "data/DocumentArchive.h"
#include "core/FileReplace.h"
#include "archive/IssueInvoice.h"
#include "archive/Reprint.h"
#include "billing/DMdb_seikyu.h"
#include "billing/InvoiceList.h"
#include "billing/report/Fap_seikyu.h"
#include "billing/report/InvoiceFiles.h"
#include "data/DMdb_lookup.h"
#include "data/Provider.h"
#include "data/dataset/DataSet.h"
#include "data/dataset/DataSetTypes.h"
#include "data/settings/Config.h"
#include "db/Connection.h"
#include "db/Transaction.h"
#include "reports/PageOutput.h"
#include "reports/PdfPages.h"
#include "reports/ReportError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace tamarack::cli {

namespace {

// The whole month into one document. A PDF takes an issued invoice's kept file unchanged and
// paints the others; a workbook is painted whole.
int writeMonth(billing::DM_db_seikyu &dm, data::DM_db_lookup &lookup, data::DataSet &selection, const QString &path,
               bool pdf)
{
    if (!pdf) {
        billing::TF_ap_seikyu filler(dm, lookup, billing::InvoiceDocument::Invoice);
        filler.A_SEIKYUSYO_IKKATSU(selection);
        filler.document().saveWorkbook(path); // written beside its final name and renamed once whole
        return filler.document().pageCount();
    }
    const QByteArray bytes = archive::invoicesPdf(dm, lookup, selection);
    archive::writePdfFile(path, bytes);
    return reports::pdfPageCount(bytes);
}

} // namespace

// report invoices --year Y --month M --out DIR | FILE.pdf | FILE.xlsx
int runInvoiceReport(const CommandContext &ctx)
{
    const QStringList &args = ctx.options.args;
    const QString usageText = QStringLiteral("使い方: report invoices --year Y --month M --out DIR|FILE.pdf|FILE.xlsx");
    if (const auto bad = unknownArgument(args, kMonthReportOptions, {}))
        return usage(ctx, QStringLiteral("不明な引数です: ") + *bad + u'\n' + usageText);
    const auto ym = yearMonthOptions(args);
    const int year = ym ? ym->year : 0;
    const int month = ym ? ym->month : 0;
    const QString outPath = optionValue(args, QStringLiteral("--out")).value_or(QString());
    if (!ym || outPath.isEmpty())
        return usage(ctx, usageText);
    // A name with a suffix is one file of the month; anything else is the folder of one PDF per invoice.
    const QFileInfo outInfo(outPath);
    const QString suffix = outInfo.isDir() ? QString() : outInfo.suffix().toLower();
    if (!suffix.isEmpty() && suffix != u"pdf" && suffix != u"xlsx")
        return usage(ctx, QStringLiteral("--out はフォルダ、.pdf または .xlsx のファイルです: ") + outPath);
    if (!suffix.isEmpty() && !mayWriteOutput(ctx, outPath))
        return Failed;
    db::Connection connection;
    data::DM_db_lookup lookup(connection);
    if (!openWithLookups(ctx, connection, lookup))
        return Failed;
    billing::DM_db_seikyu dm(connection, lookup, ctx.messages);
    data::DataSet selection(QStringLiteral("CDS_SEIKYU_PRINT"), billing::printSelectionFieldDefs());
    data::Params params;
    const QString sql = billing::printSelectionSql(year, month, ctx.config.kankyo.SORT_ORDER == u"登録順", params);
    data::fillDataSet(connection, selection, sql, params);
    if (selection.isEmpty()) {
        ctx.messages.error(QStringLiteral("%1年%2月分の請求書はありません。").arg(year).arg(month));
        return Failed;
    }
    billing::setChoiceAll(selection, true);

    if (!suffix.isEmpty()) {
        const int pages = writeMonth(dm, lookup, selection, outPath, suffix == u"pdf");
        out() << selection.recordCount() << QStringLiteral(" 件の請求書（") << pages
              << QStringLiteral(" ページ）を出力しました: ") << QDir::toNativeSeparators(outPath) << Qt::endl;
        return Success;
    }

    // The set is built beside the folder and moved in whole: a run that fails or is killed
    // part-way adds none of it.
    StagedFolder set(outPath);
    if (!set.isValid()) {
        ctx.messages.error(QStringLiteral("フォルダを作成できません: ") + QDir::toNativeSeparators(outPath));
        return Failed;
    }
    // An issued invoice is served as it was sent: the bytes kept when it was issued.
    const QStringList names = billing::writeInvoiceFiles(
        dm, lookup, selection, set.filePath(QString()),
        [&connection](const QString &seikyuId) { return archive::keptPdf(connection, data::DocKind::Invoice, seikyuId); });
    if (!moveSetIn(ctx, set, outPath))
        return Failed;
    for (const QString &name : names)
        out() << name << Qt::endl;
    out() << names.size() << QStringLiteral(" 件の請求書を出力しました: ") << QDir::toNativeSeparators(outPath) << Qt::endl;
    return Success;
}

} // namespace tamarack::cli
