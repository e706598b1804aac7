// Payroll batch: 500 guards with 15,000 work records in a month (30 each, a third with a
// day allowance, every guard with a monthly allowance and a deduction), embedded engine.
// Prints the batch's time, the time of the aggregation alone (the rest is writing and
// committing each statement), a re-run that aggregates every statement again, the 500
// pay statements printed into one PDF (with the time of opening and filling alone), and
// the peak memory.
#include "BenchDatabase.h"
#include "RewriteAnchor.h"

#include "data/DMdb_lookup.h"
#include "data/MessageSink.h"
#include "db/BlockWriter.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "payroll/DMdb_kyuyo.h"
#include "payroll/PayrollBatch.h"
#include "payroll/PayrollCsv.h"
#include "payroll/report/Fap_kyuyo.h"
#include "archive/Reprint.h"
#include "reports/PdfPages.h"
#include "reports/PageOutput.h"
#include "reports/FontMapper.h"
#include "reports/Sheet.h"

#include <QPainter>
#include <QPdfWriter>

#include <QFile>
#include <ctime>
#include <QGuiApplication>
#include <QTemporaryDir>

using namespace tamarack;

namespace {

// Guard count for the whole run; main may replace it with argv[1], never below 1. fill() sizes the
// data by it, and the per-guard figures divide by it.
int Guards = 500; // bench_payroll [GUARDS]
constexpr int RecordsPerGuard = 30;

// Returns a /proc/self/status entry in MB: the first number after "key:", divided by 1024 because
// the file gives kB. For example, "VmHWM:   204800 kB" gives 200.0. Returns 0 when the file cannot
// be opened (no /proc) or no line starts with the key.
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

// The same pages through the bare writer: each cell's text at its place on a fixed grid in one
// font, each bordered edge one line with one pen; no cell model, formats, alignment or merges.
qint64 plainWriterMs(const std::vector<reports::Sheet> &pages, const reports::StyleTable &styles, const QString &path)
{
    // The timer covers opening the writer through p.end(), so finishing the PDF is counted.
    QElapsedTimer t;
    t.start();
    QPdfWriter writer(path);
    // At 1200 dpi, k = 1200/72 turns points into device units. A 14 pt column is about 233 units.
    writer.setResolution(1200);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    // Fixed grid in points. For example, the cell at row 3, column 5 gets its top-left corner at x
    // = 20 + 5·14 = 90 and y = 20 + 3·11 = 53.
    const double k = 1200 / 72.0, colWidth = 14, rowHeight = 11, left = 20, top = 20;
    QPainter p(&writer);
    p.setFont(reports::paintFont(QStringLiteral("ＭＳ ゴシック"), 8));
    p.setPen(QPen(Qt::black, 0.5 * k));
    bool first = true;
    QVector<QLineF> lines;
    for (const reports::Sheet &page : pages) {
        // std::exchange returns the old flag and clears it, so newPage runs before every page
        // except the first.
        if (!std::exchange(first, false))
            writer.newPage();
        // Border lines are gathered per page and drawn with one drawLines call per page.
        lines.clear();
        page.forEachCell([&](reports::CellRef at, const reports::Cell &cell) {
            const double x = (left + at.col * colWidth) * k, y = (top + at.row * rowHeight) * k;
            if (!cell.value.isEmpty()) {
                // Text starts 2 pt in from the left edge, with its baseline 2 pt above the row's
                // bottom. Numbers are printed with no decimals.
                p.drawText(QPointF(x + 2 * k, y + (rowHeight - 2) * k),
                           cell.value.kind() == reports::CellValue::Kind::Text ? cell.value.text()
                                                                                : QString::number(cell.value.number(), 'f', 0));
            }
            // Each cell's borders come from the StyleTable passed in, looked up by the cell's
            // style index. When two neighbours both set their common edge, that edge is drawn
            // twice.
            const reports::CellStyle &s = styles.at(cell.style);
            const double r = x + colWidth * k, b = y + rowHeight * k;
            if (s.left.line != reports::BorderLine::None)
                lines << QLineF(x, y, x, b);
            if (s.right.line != reports::BorderLine::None)
                lines << QLineF(r, y, r, b);
            if (s.top.line != reports::BorderLine::None)
                lines << QLineF(x, y, r, y);
            if (s.bottom.line != reports::BorderLine::None)
                lines << QLineF(x, b, r, b);
        });
        p.drawLines(lines);
    }
    p.end();
    return t.elapsed();
}

// Builds the 10-digit, zero-padded ids that match the '0000000001' literals in fill. For example,
// k(42) gives "0000000042".
QString k(int n)
{
    return QStringLiteral("%1").arg(n, 10, 10, QLatin1Char('0'));
}

// Writes the master rows and the month's data in one transaction, committed only after every
// BlockWriter has been flushed.
void fill(db::Connection &c)
{
    db::Transaction t(c);
    db::exec(c, QStringLiteral("UPDATE T_KAISYA SET K_SHIMEBI = '末日', SHIKYUBI = '25', SHIKYU_TSUKI = '翌月', "
                               "K_HASU_TANKA = '四捨五入', K_HASU_KIN_TOTAL = '四捨五入'"));
    db::exec(c, QStringLiteral("INSERT INTO T_CUSTMOR (CUST_ID, CUST_CD, CUST_NAME) VALUES ('0000000001', '001', '得意先')"));
    db::exec(c, QStringLiteral("INSERT INTO T_GENBA (GENBA_ID, GENBA_CD, GENBA_NAME, CUST_ID) VALUES ('0000000001', '001', '現場', '0000000001')"));
    db::exec(c, QStringLiteral("INSERT INTO T_G_K_KUBUN (G_K_KUBUN_ID, GENBA_ID, G_K_KUBUN_CD, G_K_KUBUN_NAME, K_KIHON_RITSU, "
                               "K_ZANGYO_RITSU, K_SHINYA_RITSU, K_KYUJITSU_RITSU, NISSU_KUBUN, NISSU, NISSU_TANI) "
                               "VALUES ('0000000001', '0000000001', '01', '日勤', 1, 1.25, 0.25, 1.35, '日勤', 1, '日')"));
    db::exec(c, QStringLiteral("INSERT INTO T_TEATE (TEATE_ID, TEATE_CD, TEATE_NAME, KIKAN_KUBUN, CHINGIN_KUBUN) VALUES ('0000000001', '01', '現場手当', '日別・業務別', '対象')"));
    db::exec(c, QStringLiteral("INSERT INTO T_TEATE (TEATE_ID, TEATE_CD, TEATE_NAME, KIKAN_KUBUN, CHINGIN_KUBUN) VALUES ('0000000002', '02', '役職手当', '月別', '対象')"));
    db::exec(c, QStringLiteral("INSERT INTO T_KOJO (KOJO_ID, KOJO_CD, KOJO_NAME) VALUES ('0000000001', '01', '寮費')"));

    // Each BlockWriter binds :P0, :P1, … from the rows passed to add, in order. The list after the
    // SQL gives one column type per parameter in that same order.
    db::BlockWriter guards(c, QStringLiteral("INSERT INTO T_SYAIN (SYAIN_ID, SYAIN_CD, SYAIN_NAME, KIHON_HOU, JIKYU, "
                                             "SYOTEI_JIKAN_HI, SYOTEI_JIKAN_TSUKI, SHIKYU_KUBUN) VALUES (:P0, :P1, :P2, '時給', :P3, 8, 160, '月払い')"),
                           {u"TYPE OF COLUMN T_SYAIN.SYAIN_ID"_qs, u"TYPE OF COLUMN T_SYAIN.SYAIN_CD"_qs,
                            u"TYPE OF COLUMN T_SYAIN.SYAIN_NAME"_qs, u"TYPE OF COLUMN T_SYAIN.JIKYU"_qs});
    // :P0 fills both the row id and SYAIN_ID, so each guard gets one monthly allowance of 16000
    // and, below, one deduction of 5000, with ids equal to the guard's.
    db::BlockWriter standing(c, QStringLiteral("INSERT INTO T_SYAIN_TEATE (S_TEATE_ID, SYAIN_ID, TEATE_ID, KIN) VALUES (:P0, :P0, '0000000002', 16000)"),
                             {u"TYPE OF COLUMN T_SYAIN.SYAIN_ID"_qs});
    db::BlockWriter kojo(c, QStringLiteral("INSERT INTO T_SYAIN_KOJO (S_KOJO_ID, SYAIN_ID, KOJO_ID, KIN) VALUES (:P0, :P0, '0000000001', 5000)"),
                         {u"TYPE OF COLUMN T_SYAIN.SYAIN_ID"_qs});
    db::BlockWriter records(c, QStringLiteral("INSERT INTO T_JISSEKI (JISSEKI_ID, JISSEKI_DATE, SYAIN_ID, CUST_ID, GENBA_ID, G_K_KUBUN_ID, "
                                              "K_JOBAN, K_GEBAN, K_TANI, K_TANKA_JIKAN, K_KYUJITSU_KUBUN, K_KIHON_JIKAN, K_ZANGYO_JIKAN, "
                                              "K_SHINYA_JIKAN, K_TEATE_IN_KIN) VALUES (:P0, :P1, :P2, '0000000001', '0000000001', '0000000001', "
                                              ":P3, :P4, '隊員の時給', :P5, :P6, 8, :P7, :P8, :P9)"),
                            {u"TYPE OF COLUMN T_JISSEKI.JISSEKI_ID"_qs, u"TYPE OF COLUMN T_JISSEKI.JISSEKI_DATE"_qs,
                             u"TYPE OF COLUMN T_JISSEKI.SYAIN_ID"_qs, u"TYPE OF COLUMN T_JISSEKI.K_JOBAN"_qs,
                             u"TYPE OF COLUMN T_JISSEKI.K_GEBAN"_qs, u"TYPE OF COLUMN T_JISSEKI.K_TANKA_JIKAN"_qs,
                             u"TYPE OF COLUMN T_JISSEKI.K_KYUJITSU_KUBUN"_qs, u"TYPE OF COLUMN T_JISSEKI.K_ZANGYO_JIKAN"_qs,
                             u"TYPE OF COLUMN T_JISSEKI.K_SHINYA_JIKAN"_qs, u"TYPE OF COLUMN T_JISSEKI.K_TEATE_IN_KIN"_qs});
    db::BlockWriter teate(c, QStringLiteral("INSERT INTO T_J_TEATE (J_TEATE_ID, JISSEKI_ID, JISSEKI_DATE, SYAIN_ID, TEATE_ID, KINGAKU) "
                                            "VALUES (:P0, :P0, :P1, :P2, '0000000001', 1000)"),
                          {u"TYPE OF COLUMN T_JISSEKI.JISSEKI_ID"_qs, u"TYPE OF COLUMN T_JISSEKI.JISSEKI_DATE"_qs,
                           u"TYPE OF COLUMN T_JISSEKI.SYAIN_ID"_qs});
    // Record ids run on across guards. Guard g's r-th record is (g−1)·30 + r + 1, so guard 2's
    // first record is 31.
    int record = 0;
    for (int g = 1; g <= Guards; ++g) {
        // Hourly wage is 1000 + (g % 7)·50, because % and * bind left to right. For example, g = 3
        // gives 1150 and g = 7 gives 1000.
        guards.add({Value(k(g)), Value(QString::number(1000 + g)), Value(QStringLiteral("隊員%1").arg(g)), Value(1000 + g % 7 * 50)});
        standing.add({Value(k(g))});
        kojo.add({Value(k(g))});
        for (int r = 0; r < RecordsPerGuard; ++r) {
            // r = 0..29 maps to July 1..30. RecordsPerGuard above 31 would build an invalid date.
            const QDate day(2013, 7, 1 + r);
            // Odd r starts at 20:00 and even r at 08:00. Every shift lasts 11 hours, so night
            // shifts end at 07:00 the next day.
            const QDateTime start(day, QTime(r % 2 ? 20 : 8, 0), Qt::UTC);
            // r = 0, 3, …, 27 gives 10 of the 30 records, one third, with a day allowance.
            const bool withAllowance = r % 3 == 0;
            ++record;
            // Sundays (dayOfWeek 7) are marked as holidays. Every record has 2.25 h overtime.
            // Night hours (7) go only on odd r, and the 1000 allowance only on every third record;
            // Value() leaves the other cells empty.
            records.add({Value(k(record)), Value(day), Value(k(g)), Value(start), Value(start.addSecs(11 * 3600)),
                         Value(1000 + g % 7 * 50), Value(day.dayOfWeek() == 7 ? u"休日"_qs : u"平日"_qs),
                         Value(*Decimal4::parse(u"2.25"_qs)), r % 2 ? Value(*Decimal4::parse(u"7"_qs)) : Value(),
                         withAllowance ? Value(*Decimal4::parse(u"1000"_qs)) : Value()});
            // The allowance row reuses its work record's id as its own id.
            if (withAllowance)
                teate.add({Value(k(record)), Value(day), Value(k(g))});
        }
    }
    // Each writer is flushed before commit so rows still buffered in a block are written too.
    for (db::BlockWriter *w : {&guards, &standing, &kojo, &records, &teate})
        w->flush();
    t.commit();
}

} // namespace

int main(int argc, char **argv)
{
    // A QGuiApplication is needed for the fonts and QPdfWriter used when printing.
    QGuiApplication app(argc, argv);
    // A non-numeric argument gives toInt() = 0, which std::max lifts to 1.
    if (argc > 1)
        Guards = std::max(1, QString::fromLocal8Bit(argv[1]).toInt());
    db::usePrivateLockFolder();
    bench::BenchDatabase d;
    fill(d.connection);
    bench::Quiet quiet;
    data::DM_db_lookup lookup(d.connection);
    // Lookups are opened before the payroll module is built on them.
    lookup.openAll();
    payroll::DM_db_kyuyo dm(d.connection, lookup, quiet);
    payroll::BatchConditions b;
    b.year = 2013;
    b.month = 7;
    b.payKind = QStringLiteral("月払い");
    b.from = QDate(2013, 7, 1);
    b.to = QDate(2013, 7, 31);
    b.payDate = QDate(2013, 8, 25);
    const int records = Guards * RecordsPerGuard;
    QTextStream out(stdout);
    // VmHWM is the process's peak resident memory. Taking it after fill lets the last line report
    // growth beyond the filled database.
    const double baseMb = statusMb("VmHWM");

    // Aggregation and calculation only: every statement built in memory, nothing kept.
    const qint64 aggregateMs = bench::timed([&] {
        // Everything in this pass is rolled back, so the batch below starts with no statements for
        // the month.
        db::Transaction t(d.connection);
        // All ids are read and the cursor is closed before the per-guard calls, which run
        // statements of their own on the same connection.
        db::Statement q(d.connection, QStringLiteral("SELECT SYAIN_ID FROM T_SYAIN ORDER BY 1"));
        q.open();
        std::vector<QString> ids;
        while (q.fetch())
            ids.push_back(q.value(0).toText());
        q.closeCursor();
        for (const QString &id : ids) {
            // Each guard: open a new statement for the month, aggregate its work records, then
            // drop the in-memory changes.
            dm.KYUYO_OPEN({}, payroll::OpenMode::New, id, b.from, b.to, b.year, b.month);
            dm.JISSEKI_SYUKEI(true, true, true);
            dm.cancelUpdates();
        }
        t.rollback();
    });
    bench::report(QStringLiteral("aggregation in memory (no writes), work records"), records, aggregateMs, u"records"_qs);

    payroll::BatchResult result;
    // The first real batch creates and commits the statements. result.committed counts them.
    const qint64 batchMs = bench::timed([&] { result = payroll::runPayrollBatch(d.connection, dm, b); });
    bench::report(QStringLiteral("payroll batch, %1 statements created, work records").arg(result.committed), records,
                  batchMs, u"records"_qs);
    {
        // Subquery used to select the child rows that belong to July 2013's statements.
        const QString month = QStringLiteral("KYUYO_ID IN (SELECT KYUYO_ID FROM T_KYUYO WHERE KYUYO_Y = 2013 AND KYUYO_M = 7)");
        qint64 rows = 0;
        // Rewrites the same tables' rows for the month by block inserts. The number of rows it
        // wrote is returned through &rows.
        const qint64 anchorMs = bench::rewriteAnchorMs(
            d.connection,
            {{QStringLiteral("T_KYUYO"), QStringLiteral("KYUYO_Y = 2013 AND KYUYO_M = 7")},
             {QStringLiteral("T_KYUYO_MEISAI"), month},
             {QStringLiteral("T_KYUYO_TEATE_HI"), month},
             {QStringLiteral("T_KYUYO_TEATE_TSUKI"), month},
             {QStringLiteral("T_KYUYO_KOJO_TSUKI"), month}},
            &rows);
        bench::reportRatio(QStringLiteral("payroll batch, %1 statements").arg(result.committed), batchMs,
                           QStringLiteral("its %1 rows written again by block inserts").arg(rows), anchorMs);
    }
    // The writing share is estimated as batchMs − aggregateMs. For example, 3000 ms against 1200
    // ms gives 1800 ms.
    out << "payroll batch: " << batchMs << " ms for " << result.committed << " statements ("
        << QString::number(double(batchMs) / std::max(1, Guards), 'f', 2) << " ms per guard; goal 5000 ms); writing and "
        << "committing take about " << (batchMs - aggregateMs) << " ms of it" << Qt::endl;

    // With this flag the second run aggregates the month's existing, unissued statements again
    // instead of skipping them.
    b.reaggregateUnissued = true;
    const qint64 againMs = bench::timed([&] { result = payroll::runPayrollBatch(d.connection, dm, b); });
    bench::report(QStringLiteral("payroll batch again, %1 statements aggregated again (%2 ms per guard), work records")
                      .arg(result.committed)
                      .arg(double(againMs) / std::max(1, Guards), 0, 'f', 2),
                  records, againMs, u"records"_qs);
    // The month's statements into one PDF, pages streamed as they are filled.
    const QStringList ids = payroll::statementsOfMonth(d.connection, b.year, b.month, {});
    // Because VmHWM is a peak, the growth printed later is 0 when printing stays below the earlier
    // peak.
    const double beforePdfMb = statusMb("VmHWM");
    // Times only reading the month's statements. The source is built and discarded at once.
    const qint64 loadMs = bench::timed([&] { payroll::PayslipSource(d.connection, lookup, b.year, b.month); });
    std::vector<reports::Sheet> filled; // the pages as filled, for the plain writer
    reports::StyleTable filledStyles;
    // Each filled page is copied into `filled` for the plain writer. filledStyles is overwritten
    // per page, so it keeps the last page's table.
    const qint64 fillMs = bench::timed([&] {
        const payroll::PayslipSource source(d.connection, lookup, b.year, b.month);
        payroll::TF_ap_kyuyo ap(payroll::payslipSettings(lookup, false));
        ap.A_PRE_SYORI(payroll::kStatementKind);
        ap.document().streamPagesTo([&](const reports::Sheet &page, const reports::StyleTable &styles) {
            filled.push_back(page);
            filledStyles = styles;
        });
        for (const QString &id : ids)
            ap.fillChosen(source.payslip(id), true);
    });
    QTemporaryDir tmp;
    int pages = 0;
    // std::clock counts the whole process's CPU time, including the painting thread, so it can
    // exceed wall time.
    const std::clock_t cpuStart = std::clock(); // the machine may be shared: CPU time too
    const qint64 pdfMs = bench::timed([&] {
        payroll::TF_ap_kyuyo ap(payroll::payslipSettings(lookup, false));
        ap.A_PRE_SYORI(payroll::kStatementKind);
        const payroll::PayslipSource source(d.connection, lookup, b.year, b.month);
        // As "report payslips --out FILE.pdf" writes them: parts painted on two threads, then joined.
        archive::ReprintPdf pdf(d.connection, data::DocKind::PayStatement, reports::PdfStream::Painting::OnItsOwnThread);
        pdf.streamFrom(ap.document());
        for (const QString &id : ids)
            if (!pdf.addKept(id))
                ap.fillChosen(source.payslip(id), true);
        // The page sink is cleared before finish so no later page reaches the finished PDF.
        ap.document().streamPagesTo({});
        const QByteArray bytes = pdf.finish(ap.layout().statementSheet);
        archive::writePdfFile(tmp.filePath(QStringLiteral("payslips.pdf")), bytes);
        pages = reports::pdfPageCount(bytes);
    });
    const qint64 pdfCpuMs = qint64((std::clock() - cpuStart) * 1000.0 / CLOCKS_PER_SEC);
    // Runs after the timed PDF, on the pages captured during the fill step.
    const qint64 plainMs = plainWriterMs(filled, filledStyles, tmp.filePath(QStringLiteral("plain.pdf")));
    bench::report(QStringLiteral("pay statements to one PDF (%1 pages), statements").arg(pages), int(ids.size()), pdfMs,
                  u"statements"_qs);
    // The ratio divides by at least 1 ms, so a zero plain time cannot divide by zero.
    out << "payslips PDF: " << pdfMs << " ms (" << pdfCpuMs << " ms of CPU) for " << ids.size() << " statements, " << pages << " pages; anchor: a plain QPdfWriter drawing the same pages' texts and borders " << plainMs << " ms, ratio "
        << QString::number(double(pdfMs) / std::max<qint64>(plainMs, 1), 'f', 2) << " (goal 1.1, or 3000 ms); "
        << "reading the month's statements takes " << loadMs << " ms of it, reading and filling "
        << fillMs << " ms, painting the pages the rest; peak memory grew "
        << QString::number(statusMb("VmHWM") - beforePdfMb, 'f', 1) << " MB while printing" << Qt::endl;
    out << "peak memory: " << QString::number(statusMb("VmHWM"), 'f', 1) << " MB (" << QString::number(statusMb("VmHWM") - baseMb, 'f', 1)
        << " MB beyond the filled database)" << Qt::endl;
    // The exit status reflects only the failures of the last batch run, the re-aggregation.
    return result.failures() == 0 ? 0 : 1;
}
