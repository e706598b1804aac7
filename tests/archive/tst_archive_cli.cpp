#include "data/DocumentArchive.h"
#include "db/Connection.h"
#include "db/Statement.h"
#include "support/CliRunner.h"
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

QString fileHash(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex());
}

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

const QStringList july{u"--year"_qs, u"2013"_qs, u"--month"_qs, u"7"_qs};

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
        QVERIFY(issued.out.contains(u"3 件の請求書を発行し保存しました。"_qs));
        const test::CliRun again = runCli(db + QStringList{u"invoices"_qs, u"issue"_qs} + july);
        QVERIFY(again.out.contains(u"0 件の請求書を発行し保存しました。"_qs));
        QCOMPARE(runCli(db + QStringList{u"invoices"_qs, u"issue"_qs, u"--year"_qs, u"2013"_qs}).exitCode, 2);

        // The month handed out again: every file is the kept one, byte for byte.
        const QString out = tmp.path(u"out"_qs);
        QCOMPARE(runCli(db + QStringList{u"report"_qs, u"invoices"_qs} + july + QStringList{u"--out"_qs, out}).exitCode, 0);
        QStringList hashes;
        for (const QString &name : QDir(out).entryList({u"*.pdf"_qs}, QDir::Files, QDir::Name))
            hashes << fileHash(QDir(out).filePath(name));
        {
            db::Connection c;
            c.open(tmp.params());
            QCOMPARE(hashes, rows(c, u"SELECT SHA256 FROM T_ARCHIVE ORDER BY DOC_NO"_qs));
        }

        const QString today = QDate::currentDate().toString(u"yyyy/MM/dd");
        const QStringList range{u"--from"_qs, today, u"--to"_qs, today};
        const test::CliRun found = runCli(db + QStringList{u"archive"_qs, u"search"_qs} + range
                                          + QStringList{u"--customer"_qs, u"006"_qs});
        QCOMPARE(found.exitCode, 0);
        QVERIFY2(found.out.contains(u"1 件"_qs), qPrintable(found.out));
        QCOMPARE(runCli(db + QStringList{u"archive"_qs, u"search"_qs} + range + QStringList{u"--min"_qs, u"abc"_qs}).exitCode, 2);

        const QString exported = tmp.path(u"inspector"_qs);
        QCOMPARE(runCli(db + QStringList{u"archive"_qs, u"export"_qs} + range + QStringList{u"--out"_qs, exported}).exitCode, 0);
        QCOMPARE(QDir(exported).entryList(QDir::Files).size(), 4);
        QFile index(QDir(exported).filePath(u"index.csv"_qs));
        QVERIFY(index.open(QIODevice::ReadOnly));
        QCOMPARE(index.readAll().count("\r\n"), 4); // titles and three documents

        // Inside the retention a period deletion needs a reason, then goes ahead.
        const QStringList deletion = db + QStringList{u"delete-period"_qs} + range + QStringList{u"--invoices"_qs};
        const test::CliRun refused = runCli(deletion);
        QCOMPARE(refused.exitCode, 1);
        QVERIFY2(refused.err.contains(u"保存期間内"_qs), qPrintable(refused.err));
        QCOMPARE(runCli(deletion + QStringList{u"--reason"_qs, u"テスト用データの整理"_qs}).exitCode, 0);
        db::Connection c;
        c.open(tmp.params());
        QCOMPARE(rows(c, u"SELECT COUNT(*) FROM T_SEIKYU"_qs), QStringList{u"0"_qs});
        QCOMPARE(rows(c, u"SELECT COUNT(*) FROM T_ARCHIVE"_qs), QStringList{u"3"_qs});
        QCOMPARE(rows(c, u"SELECT COUNT(*) FROM T_ARCHIVE_RIREKI WHERE SOUSA = '期間削除'"_qs), QStringList{u"3"_qs});
    }

    // Pay statements the same way: each kept once with its net figures, a re-issue adds a version.
    void payStatementsAreKeptToo()
    {
        test::TempDatabase tmp;
        const QStringList db{u"--db"_qs, tmp.path()};
        QCOMPARE(runCli(db + QStringList{u"init"_qs, u"--sample"_qs}).exitCode, 0);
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
        QVERIFY(issued.out.contains(statements + u" 件の給与明細を発行し保存しました。"_qs));
        QCOMPARE(rows(c, u"SELECT COUNT(*) FROM T_KYUYO WHERE SUMI_FLG IS NULL"_qs), QStringList{u"0"_qs});
        // The index carries the statement's gross pay and the guard.
        QCOMPARE(rows(c, u"SELECT COUNT(*) FROM T_ARCHIVE A JOIN T_KYUYO K ON K.KYUYO_ID = A.DOC_ID JOIN T_SYAIN S "
                         "ON S.SYAIN_ID = K.SYAIN_ID WHERE A.DOC_KIND = '給与明細' AND A.AMOUNT = K.SHIKYU_KEI "
                         "AND A.PARTY_CD = S.SYAIN_CD AND A.DOC_DATE = K.KYUYO_DATE"_qs),
                 QStringList{statements});
        const QString guard = rows(c, u"SELECT FIRST 1 S.SYAIN_CD FROM T_KYUYO K JOIN T_SYAIN S ON S.SYAIN_ID = K.SYAIN_ID"_qs).value(0);
        c.close();
        const test::CliRun again = runCli(db + QStringList{u"payroll"_qs, u"issue"_qs} + july
                                          + QStringList{u"--guard"_qs, guard, u"--reissue"_qs, u"--reason"_qs, u"控除額の訂正"_qs});
        QVERIFY2(again.exitCode == 0, qPrintable(again.err));
        c.open(tmp.params());
        QCOMPARE(rows(c, u"SELECT RIYU FROM T_ARCHIVE_RIREKI WHERE SOUSA = '再発行'"_qs).size(), rows(c, u"SELECT 1 FROM T_KYUYO K JOIN T_SYAIN S ON S.SYAIN_ID = K.SYAIN_ID WHERE S.SYAIN_CD = '%1'"_qs.arg(guard)).size());
    }

    // Two desks issuing the same month through one server at once: each invoice is kept once.
    void twoDesksIssueAtOnce()
    {
        const QString host = qEnvironmentVariable("TAMARACK_TEST_SERVER");
        const QString dir = qEnvironmentVariable("TAMARACK_TEST_SERVER_DIR");
        if (host.isEmpty() || dir.isEmpty())
            QSKIP("no Firebird test server configured (TAMARACK_TEST_SERVER)");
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
        a.start(QStringLiteral(TAMARACK_CLI), desk + QStringList{u"invoices"_qs, u"issue"_qs} + july);
        b.start(QStringLiteral(TAMARACK_CLI), desk + QStringList{u"invoices"_qs, u"issue"_qs} + july);
        QVERIFY(a.waitForFinished(300000) && b.waitForFinished(300000));
        QCOMPARE(a.exitCode(), 0);
        QCOMPARE(b.exitCode(), 0);
        db::Connection c;
        c.open(params);
        const QStringList perInvoice = rows(c, u"SELECT COUNT(*) FROM T_ARCHIVE GROUP BY DOC_ID"_qs);
        const QStringList invoices = rows(c, u"SELECT COUNT(*) FROM T_SEIKYU"_qs);
        const QStringList issues = rows(c, u"SELECT COUNT(*) FROM T_ARCHIVE_RIREKI WHERE SOUSA = '発行'"_qs);
        c.dropDatabase();
        QCOMPARE(QString::number(perInvoice.size()), invoices.value(0));
        QCOMPARE(perInvoice, QStringList(perInvoice.size(), u"1"_qs));
        QCOMPARE(issues, invoices);
    }
};

QTEST_GUILESS_MAIN(TestArchiveCli)
#include "tst_archive_cli.moc"
