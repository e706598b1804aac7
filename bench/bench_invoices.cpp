// Invoice batch: 1,000 customers with 2,000 sites and 50,000 work records in a month (two
// guards per site and shift, every tenth record with a booked material, every other site
// with a monthly material), embedded engine. Prints the batch's time and rate, the time of
// the aggregation alone, of drawing the keys alone, a re-run that aggregates every invoice
// again, and the peak memory; then 200 of the invoices printed into one PDF as the batch
// print does, pages streamed to the file.
#include "BenchDatabase.h"
#include "RewriteAnchor.h"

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

QString k(int n)
{
    return QStringLiteral("%1").arg(n, 10, 10, QLatin1Char('0'));
}

QStringList typesOf(const QString &table, const QStringList &columns)
{
    QStringList types;
    for (const QString &c : columns)
        types << QStringLiteral("TYPE OF COLUMN %1.%2").arg(table, c);
    return types;
}

void fill(db::Connection &c)
{
    db::Transaction t(c);
    db::exec(c, QStringLiteral("UPDATE T_KAISYA SET TAX_KUBUN = '税抜き', TAX_RITSU = 10, GENBA_NAME = '業務'"));
    db::exec(c, QStringLiteral("INSERT INTO T_BUZAI (BUZAI_ID, BUZAI_CD, BUZAI_NAME, TANKA, G_TANKA, TANI) VALUES ('0000000001', '01', '無線機', 500, 120, '台')"));
    db::exec(c, QStringLiteral("INSERT INTO T_BUZAI (BUZAI_ID, BUZAI_CD, BUZAI_NAME, KAZEI_KUBUN, TANKA, G_TANKA, TANI) VALUES ('0000000002', '02', '駐車券', '非課税', 210, 210, '枚')"));
    db::BlockWriter customers(c, QStringLiteral("INSERT INTO T_CUSTMOR (CUST_ID, CUST_CD, CUST_NAME, SHIMEBI, HASU_SYORI, TAX_OUT, SEIKYUSAKI) "
                                                "VALUES (:P0, :P1, :P2, '末日', :P3, '税込み合計', :P2)"),
                              typesOf(u"T_CUSTMOR"_qs, {u"CUST_ID"_qs, u"CUST_CD"_qs, u"CUST_NAME"_qs, u"HASU_SYORI"_qs}));
    db::BlockWriter sites(c, QStringLiteral("INSERT INTO T_GENBA (GENBA_ID, GENBA_CD, GENBA_NAME, CUST_ID) VALUES (:P0, :P1, :P2, :P3)"),
                          typesOf(u"T_GENBA"_qs, {u"GENBA_ID"_qs, u"GENBA_CD"_qs, u"GENBA_NAME"_qs, u"CUST_ID"_qs}));
    db::BlockWriter categories(c, QStringLiteral("INSERT INTO T_G_S_KUBUN (G_S_KUBUN_ID, GENBA_ID, G_S_KUBUN_CD, G_S_KUBUN_NAME, TANKA, TANI) "
                                                 "VALUES (:P0, :P0, '01', '日勤', 15000, '円/日')"),
                               typesOf(u"T_G_S_KUBUN"_qs, {u"G_S_KUBUN_ID"_qs}));
    db::BlockWriter monthly(c, QStringLiteral("INSERT INTO T_G_BUZAI_TSUKI (G_BUZAI_TSUKI_ID, GENBA_ID, BUZAI_ID, SU, TANKA, G_TANKA, TANI) "
                                              "VALUES (:P0, :P0, '0000000001', 2, 480, 120, '台')"),
                            typesOf(u"T_G_BUZAI_TSUKI"_qs, {u"G_BUZAI_TSUKI_ID"_qs}));
    db::BlockWriter records(c, QStringLiteral("INSERT INTO T_JISSEKI (JISSEKI_ID, JISSEKI_DATE, SYAIN_ID, CUST_ID, GENBA_ID, G_S_KUBUN_ID, "
                                              "S_JOBAN, S_GEBAN, S_TANKA, S_TANKA_GAI, S_TANI, S_KYUKEI_JIKAN, S_KIHON_JIKAN, S_ZANGYO_JIKAN, "
                                              "S_KIHON_KIN, S_ZANGYO_KIN) VALUES (:P0, :P1, :P2, :P3, :P4, :P4, :P5, :P6, 15000, 1875.5, "
                                              "'円/日', 1, 8, :P7, 15000, :P8)"),
                            typesOf(u"T_JISSEKI"_qs, {u"JISSEKI_ID"_qs, u"JISSEKI_DATE"_qs, u"SYAIN_ID"_qs, u"CUST_ID"_qs,
                                                      u"GENBA_ID"_qs, u"S_JOBAN"_qs, u"S_GEBAN"_qs, u"S_ZANGYO_JIKAN"_qs,
                                                      u"S_ZANGYO_KIN"_qs}));
    db::BlockWriter booked(c, QStringLiteral("INSERT INTO T_J_BUZAI (J_BUZAI_ID, JISSEKI_ID, JISSEKI_DATE, CUST_ID, GENBA_ID, BUZAI_ID, "
                                             "SU, TANKA, TANI, G_TANKA) VALUES (:P0, :P0, :P1, :P2, :P3, '0000000002', 3, 210, '枚', 210)"),
                           typesOf(u"T_J_BUZAI"_qs, {u"J_BUZAI_ID"_qs, u"JISSEKI_DATE"_qs, u"CUST_ID"_qs, u"GENBA_ID"_qs}));
    for (int cu = 1; cu <= Customers; ++cu) {
        static const QString modes[] = {u"四捨五入"_qs, u"切上げ"_qs, u"切捨て"_qs};
        customers.add({Value(k(cu)), Value(QStringLiteral("%1").arg(cu, 5, 10, QLatin1Char('0'))),
                       Value(QStringLiteral("得意先%1").arg(cu)), Value(modes[cu % 3])});
    }
    for (int s = 1; s <= Sites; ++s) {
        const int customer = (s - 1) / 2 + 1;
        sites.add({Value(k(s)), Value(QStringLiteral("%1").arg(s, 5, 10, QLatin1Char('0'))),
                   Value(QStringLiteral("現場%1").arg(s)), Value(k(customer))});
        categories.add({Value(k(s))});
        if (s % 2)
            monthly.add({Value(k(s))});
    }
    for (int r = 0; r < Records; ++r) {
        const int site = r % Sites + 1;
        const int pair = r / (2 * Sites); // two guards per site and shift
        const QDate day(2013, 7, 1 + pair % 31);
        const bool night = (pair / 31) % 2;
        const QDateTime start(day, QTime(night ? 20 : 8, 0), Qt::UTC);
        const bool overtime = site % 5 == 0;
        records.add({Value(k(r + 1)), Value(day), Value(k(r % 300 + 1)), Value(k((site - 1) / 2 + 1)), Value(k(site)),
                     Value(start), Value(start.addSecs((overtime ? 10 : 9) * 3600)),
                     overtime ? Value(Decimal4::fromInt(1)) : Value(), overtime ? Value(*Decimal4::parse(u"1875.5"_qs)) : Value()});
        if (r % 10 == 0)
            booked.add({Value(k(r + 1)), Value(day), Value(k((site - 1) / 2 + 1)), Value(k(site))});
    }
    for (db::BlockWriter *w : {&customers, &sites, &categories, &monthly, &records, &booked})
        w->flush();
    db::exec(c, QStringLiteral("UPDATE T_GENBA SET END_FLG = '契約期間中'"));
    t.commit();
}

qint64 timed(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.elapsed();
}

billing::BatchConditions july()
{
    billing::BatchConditions b;
    b.year = 2013;
    b.month = 7;
    b.closingDay = QStringLiteral("末日");
    b.from = QDate(2013, 7, 1);
    b.to = QDate(2013, 7, 31);
    b.ninku = true;
    b.buzai = true;
    return b;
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
void batchAgainstAnchor(const QString &where, bench::BenchDatabase &d, data::DM_db_lookup &lookup, const billing::BatchConditions &b)
{
    bench::Quiet quiet;
    billing::DM_db_seikyu dm(d.connection, lookup, quiet);
    billing::BatchResult result;
    const qint64 batchMs = timed([&] { result = billing::runInvoiceBatch(d.connection, dm, b); });
    qint64 rows = 0;
    const qint64 anchorMs = bench::rewriteAnchorMs(d.connection, julyInvoices(), &rows);
    bench::reportRatio(QStringLiteral("invoice batch %1, %2 invoices").arg(where).arg(result.committed), batchMs,
                       QStringLiteral("its %1 rows written again by block inserts").arg(rows), anchorMs);
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv); // fonts for the PDF
    db::usePrivateLockFolder();
    bench::BenchDatabase d;
    fill(d.connection);
    bench::Quiet quiet;
    data::DM_db_lookup lookup(d.connection);
    lookup.openAll();
    billing::DM_db_seikyu dm(d.connection, lookup, quiet);
    billing::BatchConditions b = july();
    QTextStream out(stdout);

    // The work-record list of the large month (under contract: every site, with or without records) beside
    // its grouped query alone.
    {
        work_records::JissekiGenbaList list(d.connection, lookup);
        const qint64 listMs = timed([&] {
            list.open(b.from, b.to, work_records::SiteListView::UnderContract, {}, false);
        });
        const qint64 plainMs = timed([&] {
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
    const qint64 aggregateMs = timed([&] {
        db::Transaction t(d.connection);
        for (int cu = 1; cu <= Customers; ++cu) {
            dm.SEIKYU_OPEN({}, billing::OpenMode::New);
            dm.INS_INI(k(cu), b.year, b.month, b.from, b.to);
            dm.S_JISSEKI_SYUKEI(k(cu), true, true, b.from, b.to);
            dm.CDS_S_NINKU.setFiltered(false);
            dm.CDS_S_BUZAI.setFiltered(false);
            lines += dm.CDS_S_NINKU.recordCount() + dm.CDS_S_BUZAI.recordCount() + dm.CDS_S_MIDASHI.recordCount() + 1;
            dm.cancelUpdates();
        }
        t.rollback();
    });
    bench::report(QStringLiteral("aggregation in memory (no writes), invoices"), Customers, aggregateMs, u"invoices"_qs);

    // The same number of keys drawn alone, inside one transaction as the batch draws them.
    const qint64 keysMs = timed([&] {
        db::Transaction t(d.connection);
        for (int i = 0; i < lines; ++i)
            drawKeyNumber(d.connection, QStringLiteral("STR_GET_S_NINKU_ID"));
        t.rollback();
    });
    bench::report(QStringLiteral("key draws of the batch alone"), lines, keysMs, u"keys"_qs);

    billing::BatchResult result;
    const qint64 batchMs = timed([&] { result = billing::runInvoiceBatch(d.connection, dm, b); });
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
    const qint64 againMs = timed([&] { result = billing::runInvoiceBatch(d.connection, dm, b); });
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
    const qint64 pdfMs = timed([&] {
        billing::TF_ap_seikyu filler(dm, lookup, billing::InvoiceDocument::Invoice);
        reports::PdfStream pdf(pdfPath);
        filler.document().streamPagesTo([&pdf](const reports::Sheet &page, const reports::StyleTable &styles) {
            pdf.addPage(page, styles);
        });
        filler.A_SEIKYUSYO_IKKATSU(selection);
        pdf.finish();
        pages = pdf.pageCount();
    });
    bench::report(QStringLiteral("invoices to one PDF, %1 pages").arg(pages), Printed, pdfMs, u"invoices"_qs);
    // Where the time goes: opening the invoices alone, and opening and filling without painting.
    const qint64 openMs = timed([&] {
        db::Transaction t(d.connection); // as the batch print reads them
        for (int i = 0; i < Printed && i < selection.recordCount(); ++i)
            dm.SEIKYU_OPEN(selection.rowAt(i).value(u"SEIKYU_ID").toText(), billing::OpenMode::Edit);
        t.rollback();
    });

    const qint64 fillMs = timed([&] {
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
        const qint64 filesMs = timed([&] { names = billing::writeInvoiceFiles(dm, lookup, selection, folder.path()); });
        bench::report(QStringLiteral("one PDF per invoice into a folder"), double(names.size()), filesMs, u"invoices"_qs);
    }

    if (bench::serverNamed()) {
        bench::BenchDatabase s(bench::BenchDatabase::Server);
        fill(s.connection);
        data::DM_db_lookup serverLookup(s.connection);
        serverLookup.openAll();
        batchAgainstAnchor(QStringLiteral("through the server"), s, serverLookup, july());
    } else {
        out << "(no server figures: source the test server's environment for them)" << Qt::endl;
    }
    return result.failures() == 0 ? 0 : 1;
}
