/*
 * Drives the command-line program as separate processes through runCli. Each test works on its own
 * temporary or server database, created with init --sample and filled by the July batches. The
 * tests issue invoices and pay statements, then compare what report, archive search, export and
 * delete-period produce against T_ARCHIVE and history rows read back over a direct connection. The
 * helpers read files and turn query rows into space-joined strings, so results compare as string
 * lists. In these tests, exit code 2 marks rejected arguments and 1 a refused deletion.
 */
#include "data/DocumentArchive.h"
#include "db/Connection.h"
#include "db/Statement.h"
#include "support/CliRunner.h"
#include "support/PdfText.h"
#include "support/TempDatabase.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QUuid>
#include <QtTest>

using namespace tamarack;
using test::runCli;

namespace {

// SHA-256 of a file's bytes as hex text, or an empty string if the file cannot be opened.
QString fileHash(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex());
}

// Runs a query and returns one string per row, with the cells as text joined by single spaces.
QStringList rows(db::Connection &c, const QString &sql)
{
    db::Statement q(c, sql);
    q.open();
    QStringList out;
    while (q.fetch()) {
        QStringList cells;
        for (int i = 0; i < q.columnCount(); ++i)
            cells << q.value(i).toText();
        out << cells.join(u' ');
    }
    return out;
}

// The July 2013 arguments shared by the batch, issue and report calls.
const QStringList july{u"--year"_qs, u"2013"_qs, u"--month"_qs, u"7"_qs};

// The whole file contents, or empty bytes if the file cannot be opened.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The kept file of the document of `kind` whose party code is `partyCd`.
QByteArray keptOf(const test::TempDatabase &tmp, const QString &kind, const QString &partyCd)
{
    db::Connection c;
    c.open(tmp.params());
    // Highest VERSION_NO first, so FIRST 1 picks the latest version; the function returns empty
    // bytes when no row matches.
    db::Statement q(c, u"SELECT FIRST 1 PDF FROM T_ARCHIVE WHERE DOC_KIND = :K AND PARTY_CD = :CD ORDER BY VERSION_NO DESC"_qs);
    q.bind(u"K"_qs, Value(kind));
    q.bind(u"CD"_qs, Value(partyCd));
    q.open();
    return q.fetch() ? q.value(0).toBytes() : QByteArray();
}

} // namespace

// The command line as a month-end script drives it: issue the month, hand out the invoices,
// search and export for an inspector, and delete a period under the retention rule.
class TestArchiveCli : public QObject {
    Q_OBJECT

private slots:
    void issueReprintSearchExportAndDelete()
    {
        test::TempDatabase tmp;
        const QStringList db{u"--db"_qs, tmp.path()};
        // A fresh sample database, then the July invoice batch.
        QCOMPARE(runCli(db + QStringList{u"init"_qs, u"--sample"_qs}).exitCode, 0);
        QCOMPARE(runCli(db + QStringList{u"invoices"_qs, u"batch"_qs} + july
                        + QStringList{u"--closing-day"_qs, u"末日"_qs, u"--man-days"_qs, u"--materials"_qs})
                     .exitCode,
                 0);
        {
            // Dated today, so that they are inside their retention.
            db::Connection c;
            c.open(tmp.params());
            db::exec(c, u"UPDATE T_SEIKYU SET SEIKYU_DATE = CURRENT_DATE"_qs);
        }
        const test::CliRun issued = runCli(db + QStringList{u"invoices"_qs, u"issue"_qs} + july);
        QVERIFY2(issued.exitCode == 0, qPrintable(issued.err));
        // The first run issues the three July invoices.
        QVERIFY(issued.out.contains(u"3 件の請求書を発行し保存しました。"_qs));
        const test::CliRun again = runCli(db + QStringList{u"invoices"_qs, u"issue"_qs} + july);
        // A second run finds them already issued and stores nothing.
        QVERIFY(again.out.contains(u"0 件の請求書を発行し保存しました。"_qs));
        // Without --month the arguments are rejected with exit code 2.
        QCOMPARE(runCli(db + QStringList{u"invoices"_qs, u"issue"_qs, u"--year"_qs, u"2013"_qs}).exitCode, 2);

        // The month handed out again: every file is the kept one, byte for byte.
        const QString out = tmp.path(u"out"_qs);
        // Written to a folder, the month gives one PDF per invoice.
        QCOMPARE(runCli(db + QStringList{u"report"_qs, u"invoices"_qs} + july + QStringList{u"--out"_qs, out}).exitCode, 0);
        QStringList hashes;
        // Hashes of the files sorted by name must match, in order, the stored SHA256 values sorted
        // by DOC_NO.
        for (const QString &name : QDir(out).entryList({u"*.pdf"_qs}, QDir::Files, QDir::Name))
            hashes << fileHash(QDir(out).filePath(name));
        {
            db::Connection c;
            c.open(tmp.params());
            QCOMPARE(hashes, rows(c, u"SELECT SHA256 FROM T_ARCHIVE ORDER BY DOC_NO"_qs));
        }

        // The invoices were dated today, so a range from today to today, in yyyy/MM/dd form, finds
        // them.
        const QString today = QDate::currentDate().toString(u"yyyy/MM/dd");
        const QStringList range{u"--from"_qs, today, u"--to"_qs, today};
        // Customer 006 has exactly one of the three invoices.
        const test::CliRun found = runCli(db + QStringList{u"archive"_qs, u"search"_qs} + range
                                          + QStringList{u"--customer"_qs, u"006"_qs});
        QCOMPARE(found.exitCode, 0);
        QVERIFY2(found.out.contains(u"1 件"_qs), qPrintable(found.out));
        // A non-numeric --min is rejected as a bad argument.
        QCOMPARE(runCli(db + QStringList{u"archive"_qs, u"search"_qs} + range + QStringList{u"--min"_qs, u"abc"_qs}).exitCode, 2);

        const QString exported = tmp.path(u"inspector"_qs);
        QCOMPARE(runCli(db + QStringList{u"archive"_qs, u"export"_qs} + range + QStringList{u"--out"_qs, exported}).exitCode, 0);
        // The export holds three PDFs plus index.csv.
        QCOMPARE(QDir(exported).entryList(QDir::Files).size(), 4);
        QFile index(QDir(exported).filePath(u"index.csv"_qs));
        QVERIFY(index.open(QIODevice::ReadOnly));
        QCOMPARE(index.readAll().count("\r\n"), 4); // titles and three documents

        // Inside the retention a period deletion needs a reason, then goes ahead.
        const QStringList deletion = db + QStringList{u"delete-period"_qs} + range + QStringList{u"--invoices"_qs};
        const test::CliRun refused = runCli(deletion);
        // Exit code 1 with a retention message, because invoices dated today are inside their
        // retention.
        QCOMPARE(refused.exitCode, 1);
        QVERIFY2(refused.err.contains(u"保存期間内"_qs), qPrintable(refused.err));
        // The same deletion succeeds once --reason is given.
        QCOMPARE(runCli(deletion + QStringList{u"--reason"_qs, u"テスト用データの整理"_qs}).exitCode, 0);
        db::Connection c;
        c.open(tmp.params());
        QCOMPARE(rows(c, u"SELECT COUNT(*) FROM T_SEIKYU"_qs), QStringList{u"0"_qs});
        // All three invoices are gone, their archived versions remain, and each got a '期間削除'
        // history row.
        QCOMPARE(rows(c, u"SELECT COUNT(*) FROM T_ARCHIVE"_qs), QStringList{u"3"_qs});
        QCOMPARE(rows(c, u"SELECT COUNT(*) FROM T_ARCHIVE_RIREKI WHERE SOUSA = '期間削除'"_qs), QStringList{u"3"_qs});
    }

    // The outputs that join documents into one file take an issued document's kept pages
    // unchanged and paint the others now: an edit made after issuing shows only on those.
    void joinedOutputsTakeTheKeptPages()
    {
        test::TempDatabase tmp;
        const QStringList db{u"--db"_qs, tmp.path()};
        QCOMPARE(runCli(db + QStringList{u"init"_qs, u"--sample"_qs}).exitCode, 0);
        QCOMPARE(runCli(db + QStringList{u"invoices"_qs, u"batch"_qs} + july
                        + QStringList{u"--closing-day"_qs, u"末日"_qs, u"--man-days"_qs, u"--materials"_qs}).exitCode, 0);
        QCOMPARE(runCli(db + QStringList{u"payroll"_qs, u"batch"_qs} + july + QStringList{u"--work-records"_qs}).exitCode, 0);
        QString guard;
        {
            db::Connection c;
            c.open(tmp.params());
            // BIKOU1 is set on every invoice before issuing, so the kept invoice carries this
            // remark.
            db::exec(c, u"UPDATE T_SEIKYU SET BIKOU1 = '発行時の備考'"_qs);
            // The guard with the lowest SYAIN_CD among those with a pay record.
            guard = rows(c, u"SELECT FIRST 1 S.SYAIN_CD FROM T_KYUYO K JOIN T_SYAIN S ON S.SYAIN_ID = K.SYAIN_ID "
                            "ORDER BY S.SYAIN_CD"_qs).value(0);
        }
        // Only customer 006's invoice and this guard's statement are issued.
        QCOMPARE(runCli(db + QStringList{u"invoices"_qs, u"issue"_qs} + july + QStringList{u"--customer"_qs, u"006"_qs}).exitCode, 0);
        QCOMPARE(runCli(db + QStringList{u"payroll"_qs, u"issue"_qs} + july + QStringList{u"--guard"_qs, guard}).exitCode, 0);
        {
            db::Connection c;
            c.open(tmp.params());
            // The remark is changed after issuing, so only documents that were not issued can show
            // the new text.
            db::exec(c, u"UPDATE T_SEIKYU SET BIKOU1 = '後からの備考'"_qs);
        }

        const QString month = tmp.path(u"month.pdf"_qs);
        const test::CliRun invoices = runCli(db + QStringList{u"report"_qs, u"invoices"_qs} + july + QStringList{u"--out"_qs, month});
        QVERIFY2(invoices.exitCode == 0, qPrintable(invoices.err));
        // The kept invoice's text still has the remark from issue time.
        const QString keptInvoice = test::pdfText(keptOf(tmp, u"請求書"_qs, u"006"_qs));
        QVERIFY(keptInvoice.contains(u"発行時の備考"_qs));
        const QString monthText = test::pdfText(fileBytes(month));
        // The joined month contains the kept invoice's text in full.
        QVERIFY(monthText.contains(keptInvoice));
        QVERIFY(monthText.contains(u"後からの備考"_qs)); // the invoices not issued, painted now
        // The old remark appears no more often than in the kept invoice, so no other page shows
        // it.
        QCOMPARE(monthText.count(u"発行時の備考"_qs), keptInvoice.count(u"発行時の備考"_qs));
        // The pages the command counts are the file's.
        QVERIFY2(invoices.out.contains(u"（%1 ページ）"_qs.arg(monthText.count(u'\f'))), qPrintable(invoices.out));

        const QString keptStatement = test::pdfText(keptOf(tmp, u"給与明細"_qs, guard));
        QVERIFY(!keptStatement.isEmpty());
        const QString slips = tmp.path(u"slips.pdf"_qs);
        QCOMPARE(runCli(db + QStringList{u"report"_qs, u"payslips"_qs} + july + QStringList{u"--out"_qs, slips}).exitCode, 0);
        const QString slipsText = test::pdfText(fileBytes(slips));
        // The joined pay slips contain the kept statement's text.
        QVERIFY(slipsText.contains(keptStatement));
        QVERIFY(slipsText.count(u'\f') > keptStatement.count(u'\f')); // the other guards' statements, painted
        const QString folder = tmp.path(u"slips"_qs);
        // With a folder as --out, each guard gets a file named by code, and this guard's file
        // holds the kept statement.
        QCOMPARE(runCli(db + QStringList{u"report"_qs, u"payslips"_qs} + july + QStringList{u"--out"_qs, folder}).exitCode, 0);
        QVERIFY(test::pdfText(fileBytes(QDir(folder).filePath(guard + u".pdf"_qs))).contains(keptStatement));
    }

    // Pay statements the same way: each kept once with its net figures, a re-issue adds a version.
    void payStatementsAreKeptToo()
    {
        test::TempDatabase tmp;
        const QStringList db{u"--db"_qs, tmp.path()};
        QCOMPARE(runCli(db + QStringList{u"init"_qs, u"--sample"_qs}).exitCode, 0);
        // Pay batch with work records, monthly allowances and deductions.
        QCOMPARE(runCli(db + QStringList{u"payroll"_qs, u"batch"_qs} + july
                        + QStringList{u"--work-records"_qs, u"--monthly-allowances"_qs, u"--deductions"_qs})
                     .exitCode,
                 0);
        const test::CliRun issued = runCli(db + QStringList{u"payroll"_qs, u"issue"_qs} + july);
        QVERIFY2(issued.exitCode == 0, qPrintable(issued.err));
        db::Connection c;
        c.open(tmp.params());
        const QString statements = rows(c, u"SELECT COUNT(*) FROM T_KYUYO"_qs).value(0);
        QVERIFY(statements.toInt() > 0);
        // The issue message reports as many statements as T_KYUYO holds.
        QVERIFY(issued.out.contains(statements + u" 件の給与明細を発行し保存しました。"_qs));
        // No statement is left without SUMI_FLG. The join below must then match every statement on
        // amount SHIKYU_KEI, party SYAIN_CD and date KYUYO_DATE.
        QCOMPARE(rows(c, u"SELECT COUNT(*) FROM T_KYUYO WHERE SUMI_FLG IS NULL"_qs), QStringList{u"0"_qs});
        // The index carries the statement's gross pay and the guard.
        QCOMPARE(rows(c, u"SELECT COUNT(*) FROM T_ARCHIVE A JOIN T_KYUYO K ON K.KYUYO_ID = A.DOC_ID JOIN T_SYAIN S "
                         "ON S.SYAIN_ID = K.SYAIN_ID WHERE A.DOC_KIND = '給与明細' AND A.AMOUNT = K.SHIKYU_KEI "
                         "AND A.PARTY_CD = S.SYAIN_CD AND A.DOC_DATE = K.KYUYO_DATE"_qs),
                 QStringList{statements});
        const QString guard = rows(c, u"SELECT FIRST 1 S.SYAIN_CD FROM T_KYUYO K JOIN T_SYAIN S ON S.SYAIN_ID = K.SYAIN_ID"_qs).value(0);
        // The connection is closed while the command runs and reopened afterwards to read the
        // result.
        c.close();
        // A reissue for one guard is requested with --reissue and a reason.
        const test::CliRun again = runCli(db + QStringList{u"payroll"_qs, u"issue"_qs} + july
                                          + QStringList{u"--guard"_qs, guard, u"--reissue"_qs, u"--reason"_qs, u"控除額の訂正"_qs});
        QVERIFY2(again.exitCode == 0, qPrintable(again.err));
        c.open(tmp.params());
        // The count of '再発行' history rows is compared with that guard's number of statements.
        QCOMPARE(rows(c, u"SELECT RIYU FROM T_ARCHIVE_RIREKI WHERE SOUSA = '再発行'"_qs).size(), rows(c, u"SELECT 1 FROM T_KYUYO K JOIN T_SYAIN S ON S.SYAIN_ID = K.SYAIN_ID WHERE S.SYAIN_CD = '%1'"_qs.arg(guard)).size());
    }

    // Two desks issuing the same month through one server at once: each invoice is kept once.
    void twoDesksIssueAtOnce()
    {
        // The test needs a Firebird server named in the environment and is skipped without one.
        const QString host = qEnvironmentVariable("TAMARACK_TEST_SERVER");
        const QString dir = qEnvironmentVariable("TAMARACK_TEST_SERVER_DIR");
        if (host.isEmpty() || dir.isEmpty())
            QSKIP("no Firebird test server configured (TAMARACK_TEST_SERVER)");
        // A new UUID names the database file, so separate runs on one server never share a
        // database.
        const QString file = QDir(dir).filePath(u"archive-%1.fdb"_qs.arg(QUuid::createUuid().toString(QUuid::Id128)));
        const db::ConnectParams params{host + u':' + file, qEnvironmentVariable("TAMARACK_TEST_SERVER_USER"),
                                       qEnvironmentVariable("TAMARACK_TEST_SERVER_PASSWORD")};
        const QStringList desk{u"--server"_qs, host, u"--db"_qs, file, u"--user"_qs, params.user, u"--password"_qs, params.password};
        QCOMPARE(runCli(desk + QStringList{u"init"_qs, u"--sample"_qs}).exitCode, 0);
        QCOMPARE(runCli(desk + QStringList{u"invoices"_qs, u"batch"_qs} + july
                        + QStringList{u"--closing-day"_qs, u"末日"_qs, u"--man-days"_qs, u"--materials"_qs})
                     .exitCode,
                 0);
        QProcess a, b;
        // Both processes are started before either is waited on, so their issues overlap.
        a.start(QStringLiteral(TAMARACK_CLI), desk + QStringList{u"invoices"_qs, u"issue"_qs} + july);
        b.start(QStringLiteral(TAMARACK_CLI), desk + QStringList{u"invoices"_qs, u"issue"_qs} + july);
        // Each process gets up to 300000 ms, which is five minutes.
        QVERIFY(a.waitForFinished(300000) && b.waitForFinished(300000));
        QCOMPARE(a.exitCode(), 0);
        QCOMPARE(b.exitCode(), 0);
        db::Connection c;
        c.open(params);
        const QStringList perInvoice = rows(c, u"SELECT COUNT(*) FROM T_ARCHIVE GROUP BY DOC_ID"_qs);
        const QStringList invoices = rows(c, u"SELECT COUNT(*) FROM T_SEIKYU"_qs);
        const QStringList issues = rows(c, u"SELECT COUNT(*) FROM T_ARCHIVE_RIREKI WHERE SOUSA = '発行'"_qs);
        // The database is dropped before the comparisons, because a failing QCOMPARE returns from
        // the test and would skip the drop.
        c.dropDatabase();
        // One group per invoice means every invoice was kept.
        QCOMPARE(QString::number(perInvoice.size()), invoices.value(0));
        // Every group has a single row, so no invoice was kept twice.
        QCOMPARE(perInvoice, QStringList(perInvoice.size(), u"1"_qs));
        // The number of '発行' history rows equals the invoice count, one per invoice.
        QCOMPARE(issues, invoices);
    }
};

QTEST_GUILESS_MAIN(TestArchiveCli)
#include "tst_archive_cli.moc"
