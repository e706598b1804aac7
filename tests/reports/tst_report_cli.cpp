/*
 * Runs the `report` command of the command-line tool through `test::runCli` and checks its exit
 * code, stdout, stderr and the files it leaves. `initTestCase` builds one temporary business
 * database with 40 master records, and every test then reads it through `m_db`. Each test writes
 * its output into `m_tmp`'s folder. The cases cover each document kind and file type, and the rule
 * that an existing file is replaced only with `--force` or `--yes`. They also cover a full disk
 * and the split between usage errors (exit 2) and run-time failures (exit 1).
 */
#include "MasterFixture.h"

#include "data/Schema.h"
#include "data/settings/SettingsSandbox.h"
#include "reports/Workbook.h"
#include "support/TempDatabase.h"

#include "support/CliRunner.h"
#include "support/FullDisk.h"

#include <QProcess>
#include <QtTest>

using namespace tamarack;

namespace {

using Run = test::CliRun;

// Thin wrapper so each case reads as the command line it runs; the returned `Run` carries
// `exitCode`, `out` and `err`.
Run cli(const QStringList &args)
{
    return test::runCli(args);
}

} // namespace

// `tamarack-cli report`: every master list and the labels, as PDF or workbook.
class TestReportCli : public QObject {
    Q_OBJECT
    SettingsSandbox m_sandbox;
    // Owns the temporary folder: both the database file and every output path come from
    // `m_tmp.path`.
    test::TempDatabase m_tmp;
    QString m_db;

private slots:
    void initTestCase()
    {
        // The database sits in the temporary folder, and this path goes to every run as `--db`.
        m_db = m_tmp.path(u"DATA.FDB"_qs);
        db::Connection c;
        createBusinessDatabase(c, test::embeddedParams(m_db));
        // Forty records is the number the expected page counts in `writesEveryDocument_data` rest
        // on. No test writes to the database, so all of them share this one set.
        test::MasterFixture::insert(c, 40);
    }

    void writesEveryDocument_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("pages");
        // `pages` is the count the command must report on stdout; for a workbook it is also the
        // number of sheets, checked at the end of `writesEveryDocument`.
        QTest::newRow("customers pdf") << u"customers"_qs << u"c.pdf"_qs << 2;
        QTest::newRow("customers xlsx") << u"customers"_qs << u"c.xlsx"_qs << 2;
        QTest::newRow("sites") << u"sites"_qs << u"s.xlsx"_qs << 2;
        QTest::newRow("employees") << u"employees"_qs << u"e.pdf"_qs << 2;
        QTest::newRow("addresses") << u"employee-addresses"_qs << u"a.xlsx"_qs << 2;
        QTest::newRow("labels") << u"labels"_qs << u"l.pdf"_qs << 4; // 40 on 12-up sheets
    }
    void writesEveryDocument()
    {
        QFETCH(QString, kind);
        QFETCH(QString, file);
        QFETCH(int, pages);
        const QString out = m_tmp.path(file);
        const Run r = cli({u"--db"_qs, m_db, u"report"_qs, kind, u"--out"_qs, out});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        // The success message must carry the row's page count, e.g. "4 ページを出力しました" for the labels.
        QVERIFY(r.out.contains(u"%1 ページを出力しました"_qs.arg(pages)));
        // More than 1000 bytes is a rough check that a real document was written, not an empty or
        // stub file.
        QVERIFY(QFileInfo(out).size() > 1000);
        if (file.endsWith(u".xlsx"_qs))
            QCOMPARE(reports::readXlsx(out).sheets.size(), pages);
    }

    // Run from a script without a desktop session: nothing but our own messages on stderr.
    void quietWithoutADesktopSession()
    {
        // Removed from this process before the run and never restored, so the tests that run after
        // this one also run without it.
        qunsetenv("XDG_RUNTIME_DIR");
        const Run r = cli({u"--db"_qs, m_db, u"report"_qs, u"customers"_qs, u"--out"_qs, m_tmp.path(u"quiet.pdf"_qs)});
        QCOMPARE(r.exitCode, 0);
        // Stderr must be exactly empty: any warning printed by Qt or a plugin fails the case.
        QCOMPARE(r.err, QString());
    }

    void oneSheetOfOneCustomersLabels()
    {
        const QString out = m_tmp.path(u"one.xlsx"_qs);
        // `--code` limits the labels to one customer, whose labels fit on one page.
        const Run r = cli({u"--db"_qs, m_db, u"report"_qs, u"labels"_qs, u"--code"_qs, u"00003"_qs, u"--out"_qs, out});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY(r.out.contains(u"1 ページを出力しました"_qs));
        // Writes to the same `out` that the first run just created, with `--force`. The failure
        // seen is then the unknown code and not the existing file.
        const Run missing = cli({u"--db"_qs, m_db, u"report"_qs, u"labels"_qs, u"--code"_qs, u"99999"_qs, u"--out"_qs, out,
                                 u"--force"_qs});
        // An unknown code counts as a run-time failure (1), not a usage error (2).
        QCOMPARE(missing.exitCode, 1);
        QVERIFY(missing.err.contains(u"契約先コード 99999 が見つかりません。"_qs));
    }

    // One rule for every output: a file already there is replaced only with --force, before or
    // after the command's name (--yes, the word scripts used, still counts).
    void existingOutputIsReplacedOnlyWithForce_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<bool>("replaced");
        // `before` goes between `--db` and the command name, and `after` follows `--out`. Rows
        // without either must fail and keep the file.
        QTest::newRow("pdf") << u"keep.pdf"_qs << QStringList() << QStringList() << false;
        QTest::newRow("workbook") << u"keep.xlsx"_qs << QStringList() << QStringList() << false;
        QTest::newRow("--force after") << u"keep.xlsx"_qs << QStringList() << QStringList{u"--force"_qs} << true;
        QTest::newRow("--force before") << u"keep.pdf"_qs << QStringList{u"--force"_qs} << QStringList() << true;
        QTest::newRow("--yes") << u"keep.pdf"_qs << QStringList{u"--yes"_qs} << QStringList() << true;
    }
    void existingOutputIsReplacedOnlyWithForce()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        QFETCH(bool, replaced);
        const QString out = m_tmp.path(file);
        {
            QFile old(out);
            QVERIFY(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // Seven bytes of known content: a replaced file is told apart by its size, and a kept
            // one by its exact bytes.
            old.write("earlier");
        }
        const Run r = cli(QStringList{u"--db"_qs, m_db} + before + QStringList{u"report"_qs, u"customers"_qs, u"--out"_qs, out}
                          + after);
        QFile written(out);
        QVERIFY(written.open(QIODevice::ReadOnly));
        if (replaced) {
            QVERIFY2(r.exitCode == 0, qPrintable(r.err));
            QVERIFY(written.size() > 1000);
        } else {
            QCOMPARE(r.exitCode, 1);
            // The refusal must both name the existing file and point the user at `--force`.
            QVERIFY2(r.err.contains(u"は既に存在します。"_qs) && r.err.contains(u"--force"_qs), qPrintable(r.err));
            QCOMPARE(written.readAll(), QByteArray("earlier"));
        }
    }

    // A disk that is full: exit 1 with the reason, the earlier file as it was, nothing beside it.
    // A small list's bytes all fit in the file's buffer and meet the full disk only on the last flush.
    void fullDiskExitsOneKeepingTheEarlierFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("file");
        QTest::newRow("customers xlsx") << u"customers"_qs << u"c.xlsx"_qs;
        QTest::newRow("employees xlsx") << u"employees"_qs << u"e.xlsx"_qs;
        QTest::newRow("sites pdf") << u"sites"_qs << u"s.pdf"_qs;
    }
    void fullDiskExitsOneKeepingTheEarlierFile()
    {
        QFETCH(QString, kind);
        QFETCH(QString, file);
        test::FullDisk disk;
        // Without a mountable small file system, the case is skipped rather than failed.
        if (!disk.isValid())
            QSKIP("mounting a small file system takes root");
        const QString out = disk.filePath(file);
        {
            QFile old(out);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("earlier");
        }
        // The earlier file is written first, so it already occupies space when the rest of the
        // disk is filled.
        QVERIFY(disk.fill());
        // `--force` gets the run past the existing-file rule, so the failure can only come from
        // the full disk.
        const Run r = cli({u"--db"_qs, m_db, u"--force"_qs, u"report"_qs, kind, u"--out"_qs, out});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(u"ファイルを保存できません。"_qs), qPrintable(r.err));
        QVERIFY(!r.out.contains(u"出力しました"_qs));
        QFile old(out);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("earlier"));
        // The folder must hold only the original file: no temporary or partial output left beside
        // it.
        QCOMPARE(QDir(QFileInfo(out).path()).entryList(QDir::Files), QStringList{file});
    }

    void usageAndFailures_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        // The first three rows are usage errors and exit with 2; an output folder that does not
        // exist is a run-time failure and exits with 1.
        QTest::newRow("unknown list") << QStringList{u"report"_qs, u"invoices"_qs, u"--out"_qs, u"x.pdf"_qs} << 2;
        QTest::newRow("no output") << QStringList{u"report"_qs, u"customers"_qs} << 2;
        QTest::newRow("unknown file type") << QStringList{u"report"_qs, u"customers"_qs, u"--out"_qs, u"x.doc"_qs} << 2;
        QTest::newRow("unwritable output")
            << QStringList{u"report"_qs, u"customers"_qs, u"--out"_qs, u"/nonexistent-folder/x.pdf"_qs} << 1;
    }
    void usageAndFailures()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        const Run r = cli(QStringList{u"--db"_qs, m_db} + args);
        QCOMPARE(r.exitCode, exitCode);
        // Every failure, usage or run-time, must explain itself on stderr.
        QVERIFY(!r.err.isEmpty());
    }
};

// `QTEST_MAIN` supplies `main`, and the `.moc` include is needed because the `Q_OBJECT` class is
// declared in this `.cpp` file.
QTEST_MAIN(TestReportCli)
#include "tst_report_cli.moc"
