#include "MasterFixture.h"

#include "data/Schema.h"
#include "data/settings/SettingsSandbox.h"
#include "reports/Workbook.h"
#include "support/TempDatabase.h"

#include "support/CliRunner.h"

#include <QProcess>
#include <QtTest>

using namespace tamarack;

namespace {

using Run = test::CliRun;

Run cli(const QStringList &args)
{
    return test::runCli(args);
}

} // namespace

// `tamarack-cli report`: every master list and the labels, as PDF or workbook.
class TestReportCli : public QObject {
    Q_OBJECT
    SettingsSandbox m_sandbox;
    test::TempDatabase m_tmp;
    QString m_db;

private slots:
    void initTestCase()
    {
        m_db = m_tmp.path(u"DATA.FDB"_qs);
        db::Connection c;
        createBusinessDatabase(c, test::embeddedParams(m_db));
        test::MasterFixture::insert(c, 40);
    }

    void writesEveryDocument_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("pages");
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
        QVERIFY(r.out.contains(u"%1 ページを出力しました"_qs.arg(pages)));
        QVERIFY(QFileInfo(out).size() > 1000);
        if (file.endsWith(u".xlsx"_qs))
            QCOMPARE(reports::readXlsx(out).sheets.size(), pages);
    }

    // Run from a script without a desktop session: nothing but our own messages on stderr.
    void quietWithoutADesktopSession()
    {
        qunsetenv("XDG_RUNTIME_DIR");
        const Run r = cli({u"--db"_qs, m_db, u"report"_qs, u"customers"_qs, u"--out"_qs, m_tmp.path(u"quiet.pdf"_qs)});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.err, QString());
    }

    void oneSheetOfOneCustomersLabels()
    {
        const QString out = m_tmp.path(u"one.xlsx"_qs);
        const Run r = cli({u"--db"_qs, m_db, u"report"_qs, u"labels"_qs, u"--code"_qs, u"00003"_qs, u"--out"_qs, out});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY(r.out.contains(u"1 ページを出力しました"_qs));
        const Run missing = cli({u"--db"_qs, m_db, u"report"_qs, u"labels"_qs, u"--code"_qs, u"99999"_qs, u"--out"_qs, out});
        QCOMPARE(missing.exitCode, 1);
        QVERIFY(missing.err.contains(u"契約先コード 99999 が見つかりません。"_qs));
    }

    void usageAndFailures_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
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
        QVERIFY(!r.err.isEmpty());
    }
};

QTEST_MAIN(TestReportCli)
#include "tst_report_cli.moc"
