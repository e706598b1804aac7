/*
 * Writes kept PDF bytes to an owner-only folder in the user's cache and passes the file to the
 * session's document opener. The two invoice helpers first check whether a reprint or batch print
 * can use kept files, then fetch the PDF and show it through openPdfCopy. Each helper returns true
 * once it has taken over showing, even after reporting a ReportError, so the caller paints the
 * invoices only on false.
 */
#include "archive/ui/KeptPdfViewer.h"

#include "archive/ArchiveSearch.h"
#include "archive/IssueInvoice.h"
#include "archive/Reprint.h"
#include "billing/BillingWords.h"
#include "billing/DMdb_seikyu.h"
#include "data/dataset/DataSet.h"
#include "reports/ReportError.h"
#include "ui/Session.h"
#include "ui/WaitCursor.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace tamarack::archive {

QString openPdfCopy(const QByteArray &pdf, const QString &fileName)
{
    // A copy for the viewer in the user's own cache; the kept bytes never leave the database otherwise.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/denshi_chobo");
    QDir().mkpath(folder);
    // The folder is restricted to its owner before any file is written into it.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile file(QDir(folder).filePath(fileName));
    // A failed open, a short write or a failed flush is reported with the path, and an empty
    // string is returned.
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size() || !file.flush()) {
        ui::messages().error(QStringLiteral("ファイルを保存できません。\r\n") + QDir::toNativeSeparators(file.fileName()));
        return {};
    }
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    file.close();
    // When no program opens the file, the user is told, but the path is still returned.
    if (!ui::Session::current().openDocument(file.fileName()))
        ui::messages().information(QStringLiteral("PDF を開くプログラムが見つかりません。\r\n")
                                   + QDir::toNativeSeparators(file.fileName()));
    return file.fileName();
}

bool showKeptInvoice(billing::DM_db_seikyu &dm, const QString &seikyuId, const QString &seikyuNo)
{
    // A ReportError is shown and still gives true, so the caller does not paint the invoice as
    // well.
    try {
        const auto kept = keptPdf(dm.connection(), data::DocKind::Invoice, seikyuId);
        if (!kept)
            return false;
        openPdfCopy(*kept, safeFileName(QStringLiteral("請求書_%1_%2").arg(seikyuNo, seikyuId)) + QStringLiteral(".pdf"));
    } catch (const reports::ReportError &e) {
        ui::messages().error(e.text());
    }
    return true;
}

bool showInvoicesWithKept(billing::DM_db_seikyu &dm, data::DM_db_lookup &lookup, data::DataSet &selection, int year,
                          int month)
{
    bool anyIssued = false;
    // The scan stops at the first chosen row whose SUMI_FLG is set; without one, no PDF is built.
    for (int i = 0; i < selection.recordCount() && !anyIssued; ++i) {
        const data::RowRef r = selection.rowAt(i);
        anyIssued = r.value(u"CHOICE").toText() == billing::words::Chosen && !r.value(u"SUMI_FLG").isNull();
    }
    if (!anyIssued)
        return false;
    try {
        QByteArray pdf;
        int kept = 0;
        {
            // The wait cursor covers only the building of the PDF, not the viewer.
            ui::WaitCursor wait;
            pdf = invoicesPdf(dm, lookup, selection, &kept);
        }
        if (kept == 0) // issued before documents were kept: painted as ever
            return false;
        // The month is padded to two digits, so 3 becomes 03 in the file name.
        openPdfCopy(pdf, QStringLiteral("請求書_%1年%2月.pdf").arg(year).arg(month, 2, 10, QLatin1Char('0')));
    } catch (const reports::ReportError &e) {
        ui::messages().error(e.text());
    }
    return true;
}

} // namespace tamarack::archive
