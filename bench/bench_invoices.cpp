// Invoice batch: 1,000 customers with 2,000 sites and 50,000 work records in a month (two
// guards per site and shift, every tenth record with a booked material, every other site
// with a monthly material), embedded engine. Prints the batch's time and rate, the time of
// the aggregation alone, of drawing the keys alone, a re-run that aggregates every invoice
// again, and the peak memory; then 200 of the invoices printed into one PDF as the batch
// print does, pages streamed to the file.
#include "BenchDatabase.h"
#include "RewriteAnchor.h"
#include "InvoiceMonth.h"

#include "billing/DMdb_seikyu.h"
#include "billing/InvoiceBatch.h"
#include "billing/InvoiceList.h"
#include "billing/report/Fap_seikyu.h"
#include "billing/report/InvoiceFiles.h"
#include "data/Provider.h"
#include "reports/PageOutput.h"
#include "work_records/JissekiGenbaList.h"
#include "data/DMdb_lookup.h"
#include "data/Keys.h"
#include "data/MessageSink.h"
#include "db/BlockWriter.h"
#include "db/Statement.h"
#include "db/Transaction.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

using namespace tamarack;

namespace {

constexpr int Customers = 1000;
constexpr int Sites = 2000;
constexpr int Records = 50000;

double statusMb(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key)) + 1).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

// The month's invoices and their lines, headers first.
std::vector<bench::WrittenRows> julyInvoices()
{
    const QString month = QStringLiteral("SEIKYU_ID IN (SELECT SEIKYU_ID FROM T_SEIKYU WHERE SEIKYU_Y = 2013 AND SEIKYU_M = 7)");
    return {{QStringLiteral("T_SEIKYU"), QStringLiteral("SEIKYU_Y = 2013 AND SEIKYU_M = 7")},
            {QStringLiteral("T_S_MIDASHI"), month},
            {QStringLiteral("T_S_NINKU"), month},
            {QStringLiteral("T_S_BUZAI"), month}};
}

// The batch beside its anchor: the same rows written again with nothing else to do.
bool batchAgainstAnchor(const QString &where, bench::BenchDatabase &d, data::DM_db_lookup &lookup, const billing::BatchConditions &b)
{
    bench::Quiet quiet;
    billing::DM_db_seikyu dm(d.connection, lookup, quiet);
    billing::BatchResult result;
    const qint64 batchMs = bench::timed([&] { result = billing::runInvoiceBatch(d.connection, dm, b); });
    qint64 rows = 0;
    const qint64 anchorMs = bench::rewriteAnchorMs(d.connection, julyInvoices(), &rows);
    bench::reportRatio(QStringLiteral("invoice batch %1, %2 invoices").arg(where).arg(result.committed), batchMs,
                       QStringLiteral("its %1 rows written again by block inserts").arg(rows), anchorMs);
    return result.failures() == 0;
}

// The batch through the test server beside its anchor, when the server's environment names one.
bool serverBatch()
{
    if (!bench::serverNamed()) {
        QTextStream(stdout) << "(no server figures: source the test server's environment for them)" << Qt::endl;
        return true;
    }
    bench::BenchDatabase s(bench::BenchDatabase::Server);
    bench::fillInvoiceMonth(s.connection, Customers, Sites, Records);
    data::DM_db_lookup serverLookup(s.connection);
    serverLookup.openAll();
    return batchAgainstAnchor(QStringLiteral("through the server"), s, serverLookup, bench::julyAtMonthEnd());
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv); // fonts for the PDF
    db::usePrivateLockFolder();
    // "--server": only the batch through the test server, for looking at its round trips alone.
    if (app.arguments().contains(QStringLiteral("--server")))
        return serverBatch() ? 0 : 1;
    bench::BenchDatabase d;
    bench::fillInvoiceMonth(d.connection, Customers, Sites, Records);
    bench::Quiet quiet;
    data::DM_db_lookup lookup(d.connection);
    lookup.openAll();
    billing::DM_db_seikyu dm(d.connection, lookup, quiet);
    billing::BatchConditions b = bench::julyAtMonthEnd();
    QTextStream out(stdout);

    // The work-record list of the large month (under contract: every site, with or without records) beside
    // its grouped query alone.
    {
        work_records::JissekiGenbaList list(d.connection, lookup);
        const qint64 listMs = bench::timed([&] {
            list.open(b.from, b.to, work_records::SiteListView::UnderContract, {}, false);
        });
        const qint64 plainMs = bench::timed([&] {
            db::Transaction t(d.connection);
            db::Statement q(d.connection, QStringLiteral("SELECT GENBA_ID, SUM(S_KIHON_KIN), COUNT(*) FROM T_JISSEKI "
                                                         "WHERE JISSEKI_DATE >= :S AND JISSEKI_DATE <= :E GROUP BY GENBA_ID"));
            q.bind(QStringLiteral("S"), Value(b.from));
            q.bind(QStringLiteral("E"), Value(b.to));
            q.open();
            while (q.fetch()) {
            }
        });
        bench::reportRatio(QStringLiteral("work-record list, %1 sites under contract, %2 records")
                               .arg(list.CDS_Q_JISSEKI_GENBA.recordCount()).arg(Records),
                           listMs, QStringLiteral("its grouped query alone"), plainMs);
    }
    // The peak from here on: filling the database is not the batch's memory.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
    clear.close();
    const double baseMb = statusMb("VmRSS");

    // Aggregation and calculation only: every invoice built in memory, nothing kept.
    int lines = 0;
    const qint64 aggregateMs = bench::timed([&] {
        db::Transaction t(d.connection);
        for (int cu = 1; cu <= Customers; ++cu) {
            dm.SEIKYU_OPEN({}, billing::OpenMode::New);
            dm.INS_INI(bench::key(cu), b.year, b.month, b.from, b.to);
            dm.S_JISSEKI_SYUKEI(bench::key(cu), true, true, b.from, b.to);
            dm.CDS_S_NINKU.setFiltered(false);
            dm.CDS_S_BUZAI.setFiltered(false);
            lines += dm.CDS_S_NINKU.recordCount() + dm.CDS_S_BUZAI.recordCount() + dm.CDS_S_MIDASHI.recordCount() + 1;
            dm.cancelUpdates();
        }
        t.rollback();
    });
    bench::report(QStringLiteral("aggregation in memory (no writes), invoices"), Customers, aggregateMs, u"invoices"_qs);

    // The same number of keys drawn alone, inside one transaction as the batch draws them.
    const qint64 keysMs = bench::timed([&] {
        db::Transaction t(d.connection);
        for (int i = 0; i < lines; ++i)
            drawKeyNumber(d.connection, QStringLiteral("STR_GET_S_NINKU_ID"));
        t.rollback();
    });
    bench::report(QStringLiteral("key draws of the batch alone"), lines, keysMs, u"keys"_qs);

    billing::BatchResult result;
    const qint64 batchMs = bench::timed([&] { result = billing::runInvoiceBatch(d.connection, dm, b); });
    bench::report(QStringLiteral("invoice batch, %1 invoices created from %2 work records").arg(result.committed).arg(Records),
                  result.committed, batchMs, u"invoices"_qs);
    {
        qint64 rows = 0;
        const qint64 anchorMs = bench::rewriteAnchorMs(d.connection, julyInvoices(), &rows);
        bench::reportRatio(QStringLiteral("invoice batch embedded, %1 invoices").arg(result.committed), batchMs,
                           QStringLiteral("its %1 rows written again by block inserts").arg(rows), anchorMs);
    }
    out << "invoice batch: " << batchMs << " ms for " << result.committed << " invoices with " << lines
        << " rows (goal 5000 ms, 200 invoices/s); of it aggregation and totals about " << (aggregateMs - keysMs)
        << " ms, key draws about " << keysMs << " ms, writing and committing about " << (batchMs - aggregateMs) << " ms"
        << Qt::endl;

    b.reaggregateUnissued = true;
    const qint64 againMs = bench::timed([&] { result = billing::runInvoiceBatch(d.connection, dm, b); });
    bench::report(QStringLiteral("invoice batch again, %1 invoices aggregated again").arg(result.committed), result.committed,
                  againMs, u"invoices"_qs);
    out << "peak memory: " << QString::number(statusMb("VmHWM"), 'f', 1) << " MB ("
        << QString::number(statusMb("VmHWM") - baseMb, 'f', 1) << " MB beyond the memory in use before the batches)"
        << Qt::endl;

    // 200 invoices into one PDF: each opened, filled and its pages painted as they close.
    constexpr int Printed = 200;
    data::DataSet selection(QStringLiteral("CDS_SEIKYU_PRINT"), billing::printSelectionFieldDefs());
    data::Params params;
    data::fillDataSet(d.connection, selection, billing::printSelectionSql(b.year, b.month, false, params), params);
    for (int i = 0; i < selection.recordCount() && i < Printed; ++i) {
        selection.moveTo(i);
        selection.edit();
        selection.field(u"CHOICE").setValue(Value(QStringLiteral("●")));
        selection.post();
    }
    QTemporaryDir dir;
    const QString pdfPath = dir.filePath(QStringLiteral("invoices.pdf"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
    clear.close();
    const double beforePdfMb = statusMb("VmRSS");
    int pages = 0;
    const qint64 pdfMs = bench::timed([&] {
        billing::TF_ap_seikyu filler(dm, lookup, billing::InvoiceDocument::Invoice);
        reports::PdfStream pdf(pdfPath, QString(), reports::PdfStream::Painting::OnItsOwnThread);
        filler.document().streamPagesTo([&pdf](const reports::Sheet &page, const reports::StyleTable &styles) {
            pdf.addPage(page, styles);
        });
        filler.A_SEIKYUSYO_IKKATSU(selection);
        pdf.finish();
        pages = pdf.pageCount();
    });
    bench::report(QStringLiteral("invoices to one PDF, %1 pages").arg(pages), Printed, pdfMs, u"invoices"_qs);
    // Where the time goes: opening the invoices alone, and opening and filling without painting.
    const qint64 openMs = bench::timed([&] {
        db::Transaction t(d.connection); // as the batch print reads them
        for (int i = 0; i < Printed && i < selection.recordCount(); ++i)
            dm.SEIKYU_OPEN(selection.rowAt(i).value(u"SEIKYU_ID").toText(), billing::OpenMode::Edit);
        t.rollback();
    });

    const qint64 fillMs = bench::timed([&] {
        billing::TF_ap_seikyu filler(dm, lookup, billing::InvoiceDocument::Invoice);
        filler.document().streamPagesTo([](const reports::Sheet &, const reports::StyleTable &) {});
        filler.A_SEIKYUSYO_IKKATSU(selection);
    });
    // Filling alone is smaller than the noise of two runs, so the two figures are printed, not subtracted.
    out << "of it opening the invoices alone about " << openMs << " ms, opening and filling without painting about "
        << fillMs << " ms, painting the PDF about " << (pdfMs - fillMs) << " ms" << Qt::endl;
    out << "invoice PDF: " << pdfMs << " ms for " << Printed << " invoices, " << pages << " pages, "
        << QString::number(QFileInfo(pdfPath).size() / 1024.0 / 1024.0, 'f', 1) << " MB (goal 2000 ms); peak memory "
        << QString::number(statusMb("VmHWM") - beforePdfMb, 'f', 1) << " MB beyond the memory in use before it"
        << Qt::endl;
    // The month as one PDF per invoice, as "report invoices --out DIR" writes it.
    {
        QTemporaryDir folder;
        QStringList names;
        const qint64 filesMs = bench::timed([&] { names = billing::writeInvoiceFiles(dm, lookup, selection, folder.path()); });
        bench::report(QStringLiteral("one PDF per invoice into a folder"), double(names.size()), filesMs, u"invoices"_qs);
    }

    return serverBatch() && result.failures() == 0 ? 0 : 1;
}
