// Issuing a month of invoices into the archive: 1,000 customers with one invoice each (1,000
// sites, 10,000 work records), embedded engine. Each invoice is rendered to PDF once and kept
// with its index and history row through the month batch runner, as `invoices issue` does.
// Prints the issuing time beside its anchor (the same invoices painted into one PDF, as the
// month's print does), the bytes kept, a second run that finds everything kept, a search of
// the month and an export of it.
#include "BenchDatabase.h"
#include "InvoiceMonth.h"
#include "RewriteAnchor.h"

#include "archive/ArchiveSearch.h"
#include "archive/IssueInvoice.h"
#include "billing/DMdb_seikyu.h"
#include "billing/InvoiceBatch.h"
#include "billing/InvoiceList.h"
#include "core/FileReplace.h"
#include "data/DMdb_lookup.h"
#include "data/Provider.h"
#include "data/dataset/DataSet.h"
#include "db/Transaction.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextStream>

using namespace tamarack;

namespace {

constexpr int Customers = 1000;
constexpr int Sites = 2000; // two to a customer
constexpr int Records = 10000;

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv); // fonts for the PDF
    db::usePrivateLockFolder();
    bench::BenchDatabase d;
    bench::fillInvoiceMonth(d.connection, Customers, Sites, Records);
    bench::Quiet quiet;
    data::DM_db_lookup lookup(d.connection);
    lookup.openAll();
    billing::DM_db_seikyu dm(d.connection, lookup, quiet);
    billing::BatchConditions b = bench::julyAtMonthEnd();
    billing::runInvoiceBatch(d.connection, dm, b);
    QTextStream out(stdout);

    const QStringList ids = data::documentsOfMonth(d.connection, data::DocKind::Invoice, b.year, b.month);
    // The anchor: the month painted into one PDF before any invoice is issued.
    const qint64 anchorMs = bench::timed([&] {
        data::DataSet selection(QStringLiteral("CDS_SEIKYU_PRINT"), billing::printSelectionFieldDefs());
        data::Params params;
        data::fillDataSet(d.connection, selection, billing::printSelectionSql(b.year, b.month, false, params), params);
        billing::setChoiceAll(selection, true);
        archive::invoicesPdf(dm, lookup, selection);
    });
    int stored = 0;
    const qint64 issueMs = bench::timed([&] {
        for (const archive::IssueItem &item : archive::issueInvoices(dm, lookup, ids, archive::IssueMode::Issue))
            stored += item.outcome.stored ? 1 : 0;
    });
    bench::report(QStringLiteral("invoices issued and kept as PDF"), stored, issueMs, u"invoices"_qs);
    bench::reportRatio(QStringLiteral("issuing %1 invoices").arg(stored), issueMs,
                       QStringLiteral("the same invoices painted into one PDF"), anchorMs);
    const double keptMb = db::scalar(d.connection, QStringLiteral("SELECT SUM(OCTET_LENGTH(PDF)) FROM T_ARCHIVE")).toDecimal().toDouble()
                          / 1024.0 / 1024.0;
    out << "issuing: " << issueMs << " ms for " << stored << " invoices (goal 10000 ms), " << QString::number(keptMb, 'f', 1)
        << " MB of PDF kept" << Qt::endl;

    // Where the time goes: opening the invoices alone (in one read), and looking up their kept versions alone.
    const qint64 openMs = bench::timed([&] {
        db::Transaction reading(d.connection);
        for (const QString &id : ids)
            dm.SEIKYU_OPEN(id, billing::OpenMode::Edit);
    });
    const qint64 lookupMs = bench::timed([&] {
        for (const QString &id : ids)
            data::latestArchivedVersion(d.connection, data::DocKind::Invoice, id);
    });
    out << "of it opening the invoices alone about " << openMs << " ms, reading their kept versions about " << lookupMs
        << " ms" << Qt::endl;

    const qint64 againMs = bench::timed([&] {
        archive::issueInvoices(dm, lookup, ids, archive::IssueMode::Issue);
    });
    bench::report(QStringLiteral("issuing again, every invoice already kept"), ids.size(), againMs, u"invoices"_qs);

    data::DataSet list(QStringLiteral("CDS_ARCHIVE"), archive::archiveListFieldDefs());
    const qint64 searchMs = bench::timed([&] {
        data::Params params;
        data::fillDataSet(d.connection, list,
                          archive::archiveSearchSql({.from = QDate(2013, 7, 1), .to = QDate(2013, 7, 31)}, params), params);
    });
    bench::report(QStringLiteral("archive search of the month"), list.recordCount(), searchMs, u"rows"_qs);

    QTemporaryDir dir;
    QString error;
    bool exported = false;
    const qint64 exportMs = bench::timed([&] {
        StagedFolder set(dir.filePath(QStringLiteral("export")));
        exported = archive::exportArchive(d.connection, list, set, &error);
        QStringList moved;
        exported = exported && set.commit(&moved, &error);
    });
    bench::report(QStringLiteral("archive export of the month (PDFs checked against their hash, index CSV)"),
                  list.recordCount(), exportMs, u"files"_qs);
    return stored == Customers && exported ? 0 : 1;
}
