/*
 * Tests the placement check that flags shifts lacking enough certified guards. It first calls
 * checkPlacement directly on one site "S" with duties and certificates written as short text
 * lines, then compares the shortfalls, formatted as text, with expected lines. It then runs the
 * command line against a sample database: first stored, then edited so that some site falls short
 * on every night, then printed as a PDF report. A last test repeats the stored-month check on a
 * database that a Firebird server reaches over TCP, and only when the environment names one.
 */
#include "data/settings/SettingsSandbox.h"
#include "db/Statement.h"
#include "support/CliRunner.h"
#include "support/RecordingMessages.h"
#include "support/TempDatabase.h"
#include "work_records/PlacementLoad.h"
#include "work_records/sample/SampleData.h"

#include <QProcess>
#include <QtTest>

using namespace tamarack;
using namespace tamarack::work_records::placement;
using namespace Qt::StringLiterals;

namespace {

// Every duty falls on this day, so a certificate dated 2013/08/01 lies in the future and a "翌"
// time lands on 2013-07-11.
const QDate Day(2013, 7, 10);

// Builds a UTC time on Day, or on the day after when the text starts with 翌. For example, "翌03:00"
// gives 2013-07-11 03:00 and "12:00" gives 2013-07-10 12:00.
QDateTime at(const QString &clock)
{
    // "翌06:00" is the next morning.
    const bool next = clock.startsWith(u'翌');
    // mid(1) strips the 翌 before parsing, because the HH:mm format would not accept it.
    return QDateTime(next ? Day.addDays(1) : Day, QTime::fromString(next ? clock.mid(1) : clock, u"HH:mm"_s), Qt::UTC);
}

// "G1 09:00 17:00" (times may be left out: the whole shift); "G1 日勤 09:00 17:00" names the shift.
QVector<Duty> duties(const QStringList &lines)
{
    // Record ids are numbered 1, 2, 3… in line order, so a test can name a duty by its place in
    // the list.
    QVector<Duty> out;
    int n = 0;
    for (const QString &line : lines) {
        // After the guard is taken, three words mean shift, start and end; one word means shift
        // only; two mean times only; none keeps 日勤 with no times. For example, "A 夜勤 21:00 翌06:00"
        // leaves three words, loses 夜勤 and then reads the two times.
        QStringList w = line.split(u' ');
        Duty d{.recordId = QString::number(++n), .siteId = u"S"_s, .date = Day, .shift = u"日勤"_s, .guardId = w.takeFirst()};
        if (w.size() == 3 || w.size() == 1)
            d.shift = w.takeFirst();
        if (w.size() == 2) {
            d.start = at(w[0]);
            d.end = at(w[1]);
        }
        out << d;
    }
    return out;
}

// "G1 交通誘導 2級" or "G1 交通誘導 2級 2013/08/01" (counts from that day on).
QVector<Certificate> certificates(const QStringList &lines)
{
    QVector<Certificate> out;
    for (const QString &line : lines) {
        const QStringList w = line.split(u' ');
        // A missing fourth word leaves since as an invalid QDate.
        out << Certificate{.guardId = w[0], .exam = w[1], .grade = gradeOf(w[2]),
                           .since = w.size() > 3 ? QDate::fromString(w[3], u"yyyy/MM/dd"_s) : QDate()};
    }
    return out;
}

// Each shortfall becomes one line, as "日勤 09:00～17:00 交通誘導検定 1級または2級が1名不足", so the expected data
// can be written as plain text.
QStringList shown(const QVector<Shortfall> &found)
{
    QStringList out;
    for (const Shortfall &s : found)
        out << s.shift + u' ' + spanText(s) + u' ' + missingText(s);
    return out;
}

} // namespace

// m_sandbox provides the settings directory that the command-line child processes are pointed at.
class TestPlacement : public QObject {
    Q_OBJECT

    SettingsSandbox m_sandbox;

private slots:
    void shortfalls_data()
    {
        // An empty kind, passed through kindOf, stands for a site with no placement rule; units is
        // the count the rule is applied to.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("units");
        QTest::addColumn<QStringList>("duties");
        QTest::addColumn<QStringList>("certificates");
        QTest::addColumn<QStringList>("expected");

        const QStringList none;
        const QStringList twoGuards{u"A 09:00 17:00"_s, u"B 09:00 17:00"_s};
        QTest::newRow("no rule") << QString() << 1 << twoGuards << none << none;
        QTest::newRow("traffic, nobody qualified")
            << u"交通誘導"_s << 1 << twoGuards << none << QStringList{u"日勤 09:00～17:00 交通誘導検定 1級または2級が1名不足"_s};
        QTest::newRow("traffic, a 2級 for the whole shift") << u"交通誘導"_s << 1 << twoGuards
                                                           << QStringList{u"B 交通誘導 2級"_s} << none;
        // B's 1級 covers only 09:00 to 12:00, so only the afternoon is reported.
        QTest::newRow("traffic, qualified only until noon")
            << u"交通誘導"_s << 1 << QStringList{u"A 09:00 17:00"_s, u"B 09:00 12:00"_s} << QStringList{u"B 交通誘導 1級"_s}
            << QStringList{u"日勤 12:00～17:00 交通誘導検定 1級または2級が1名不足"_s};
        QTest::newRow("traffic, qualified guards relieve each other")
            << u"交通誘導"_s << 1 << QStringList{u"A 09:00 17:00"_s, u"B 09:00 13:00"_s, u"C 13:00 17:00"_s}
            << QStringList{u"B 交通誘導 2級"_s, u"C 交通誘導 2級"_s} << none;
        // Qualified cover 09:00–12:00 and 13:00–17:00 leave exactly the hour between them short.
        QTest::newRow("traffic, an hour's gap between two qualified guards")
            << u"交通誘導"_s << 1 << QStringList{u"A 09:00 17:00"_s, u"B 09:00 12:00"_s, u"C 13:00 17:00"_s}
            << QStringList{u"B 交通誘導 2級"_s, u"C 交通誘導 2級"_s}
            << QStringList{u"日勤 12:00～13:00 交通誘導検定 1級または2級が1名不足"_s};
        // The span is reported with 翌 on both ends, because it lies wholly on the next morning.
        QTest::newRow("traffic, overnight: the qualified guard leaves at three")
            << u"交通誘導"_s << 1 << QStringList{u"A 夜勤 21:00 翌06:00"_s, u"B 夜勤 21:00 翌03:00"_s}
            << QStringList{u"B 交通誘導 2級"_s} << QStringList{u"夜勤 翌03:00～翌06:00 交通誘導検定 1級または2級が1名不足"_s};
        QTest::newRow("traffic, another kind's certificate does not count")
            << u"交通誘導"_s << 1 << twoGuards << QStringList{u"B 雑踏 1級"_s}
            << QStringList{u"日勤 09:00～17:00 交通誘導検定 1級または2級が1名不足"_s};
        QTest::newRow("traffic, a certificate from next month does not count yet")
            << u"交通誘導"_s << 1 << twoGuards << QStringList{u"B 交通誘導 2級 2013/08/01"_s}
            << QStringList{u"日勤 09:00～17:00 交通誘導検定 1級または2級が1名不足"_s};
        // B has no times, yet still covers A's 08:00 start, because a record without times counts
        // as the whole shift.
        QTest::newRow("traffic, records without times cover the shift")
            << u"交通誘導"_s << 1 << QStringList{u"A 08:00 17:00"_s, u"B"_s} << QStringList{u"B 交通誘導 2級"_s} << none;
        // With two units, B's overlapping records still count as one qualified guard, so one guard
        // is still missing.
        QTest::newRow("traffic, one guard twice counts once")
            << u"交通誘導"_s << 2 << QStringList{u"B 09:00 13:00"_s, u"B 12:00 17:00"_s} << QStringList{u"B 交通誘導 2級"_s}
            << QStringList{u"日勤 09:00～17:00 交通誘導検定 1級または2級が1名不足"_s};
        QTest::newRow("traffic, each shift is judged on its own")
            << u"交通誘導"_s << 1 << QStringList{u"A 日勤 08:00 17:00"_s, u"B 夜勤 17:00 翌08:00"_s}
            << QStringList{u"A 交通誘導 2級"_s} << QStringList{u"夜勤 17:00～翌08:00 交通誘導検定 1級または2級が1名不足"_s};
        QTest::newRow("crowd, one zone, a 2級") << u"雑踏"_s << 1 << twoGuards << QStringList{u"A 雑踏 2級"_s} << none;
        // These three rows expect a 1級 for two zones of 2級, and one more 1級 or 2級 when a 1級 takes
        // one of the two places. They are satisfied by three guards: two 1級 and one 2級.
        QTest::newRow("crowd, two zones of 2級 lack a 1級")
            << u"雑踏"_s << 2 << twoGuards << QStringList{u"A 雑踏 2級"_s, u"B 雑踏 2級"_s}
            << QStringList{u"日勤 09:00～17:00 雑踏検定 1級が1名不足"_s};
        QTest::newRow("crowd, two zones: the 1級 over them is one more guard")
            << u"雑踏"_s << 2 << twoGuards << QStringList{u"A 雑踏 1級"_s, u"B 雑踏 2級"_s}
            << QStringList{u"日勤 09:00～17:00 雑踏検定 1級または2級が1名不足"_s};
        QTest::newRow("crowd, two zones and a 1級")
            << u"雑踏"_s << 2 << QStringList{u"A 09:00 17:00"_s, u"B 09:00 17:00"_s, u"C 09:00 17:00"_s}
            << QStringList{u"A 雑踏 1級"_s, u"B 雑踏 2級"_s, u"C 雑踏 1級"_s} << none;
        QTest::newRow("valuables, two vehicles, one qualified")
            << u"貴重品運搬"_s << 2 << twoGuards << QStringList{u"A 貴重品運搬 2級"_s}
            << QStringList{u"日勤 09:00～17:00 貴重品運搬検定 1級または2級が1名不足"_s};
        QTest::newRow("valuables, two vehicles, two qualified")
            << u"貴重品運搬"_s << 2 << twoGuards << QStringList{u"A 貴重品運搬 2級"_s, u"B 貴重品運搬 1級"_s} << none;
        QTest::newRow("nuclear transport, a 1級 on each vehicle")
            << u"核燃料等運搬"_s << 2 << twoGuards << QStringList{u"A 核燃料等運搬 1級"_s, u"B 核燃料等運搬 2級"_s}
            << QStringList{u"日勤 09:00～17:00 核燃料等運搬検定 1級が1名不足"_s};
        QTest::newRow("nuclear facility, a 1級 and a 2級 per facility")
            << u"施設（核）"_s << 1 << twoGuards << QStringList{u"A 施設 2級"_s}
            << QStringList{u"日勤 09:00～17:00 施設検定 1級が1名不足"_s};
        // Two lacks in the same span are joined with 、 on one line.
        QTest::newRow("nuclear facility, nobody qualified")
            << u"施設（核）"_s << 1 << twoGuards << none
            << QStringList{u"日勤 09:00～17:00 施設検定 1級が1名不足、施設検定 1級または2級が1名不足"_s};
    }

    // The rule sits under key "S", the site id that every parsed duty carries.
    void shortfalls()
    {
        QFETCH(QString, kind);
        QFETCH(int, units);
        QFETCH(QStringList, duties);
        QFETCH(QStringList, certificates);
        QFETCH(QStringList, expected);
        QHash<QString, SiteRule> rules;
        rules.insert(u"S"_s, {.siteId = u"S"_s, .code = u"001"_s, .kind = masters::placement::kindOf(kind), .units = units});
        // The :: prefixes reach the helper functions, which the fetched locals of the same names
        // hide.
        QCOMPARE(shown(checkPlacement(rules, ::duties(duties), ::certificates(certificates))), expected);
    }

    // A shortfall names the records on duty while it lasts, so the entry window can mark them.
    void shortfallNamesItsRecords()
    {
        // The rule gives no units.
        QHash<QString, SiteRule> rules{{u"S"_s, {.siteId = u"S"_s, .kind = Kind::Traffic}}};
        const auto found = checkPlacement(rules, duties({u"A 09:00 17:00"_s, u"B 09:00 12:00"_s, u"C 13:00 17:00"_s}),
                                          certificates({u"B 交通誘導 2級"_s}));
        QCOMPARE(found.size(), 1);
        // The 12:00–13:00 gap names A and C, whose ids are 1 and 3 from their order in the list.
        QCOMPARE(found[0].recordIds, (QStringList{u"1"_s, u"3"_s}));
    }

    // The stored month of the example company through the command line: its fireworks night
    // lacks a 1級 over the two zones; without its traffic certificates the night road works
    // fall short on every night worked, and cancelled nights are left out.
    void commandLineOnTheExampleCompany()
    {
        // Cutting the last two path parts off the sandbox ini file gives a config root. For
        // example, "/tmp/s/tamarack/app.ini" becomes "/tmp/s". The CLI child then reads the
        // sandboxed settings.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_sandbox.iniFile().section(u'/', 0, -3)));
        test::TempDatabase tmp;
        const QString path = tmp.path(u"SAMPLE.FDB"_s);
        test::RecordingMessages messages;
        QVERIFY(work_records::createSampleDatabase(test::embeddedParams(path), messages));

        test::CliRun r = test::runCli({u"--db"_s, path, u"check"_s, u"placement"_s, u"--year"_s, u"2013"_s, u"--month"_s, u"7"_s});
        // Exit code 3 goes with printed shortfalls, and exit code 0 below goes with none.
        QCOMPARE(r.exitCode, 3);
        // Exactly one tab-separated line: date, site code, site name, kind, span and what is
        // missing.
        QCOMPARE(r.out, u"2013/07/27\t015\tたまがわ花火大会\tイベント\t16:00～23:00\t雑踏検定 1級が1名不足\n"_s);
        QVERIFY(r.err.contains(u"1 件"_s));

        r = test::runCli({u"--db"_s, path, u"check"_s, u"placement"_s, u"--year"_s, u"2013"_s, u"--month"_s, u"7"_s, u"--site"_s, u"004"_s});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QString());

        db::Connection c;
        c.open(test::embeddedParams(path));
        const std::vector<std::pair<QString, Value>> cancelled{{u"C"_s, Value(u"中止"_s)}};
        // With traffic certificates blanked, site 004 has nobody qualified. The records of
        // 2013-07-01 are then marked as cancelled with 中止.
        db::exec(c, u"UPDATE T_SHIKAKU SET KENTEI_SYU = NULL WHERE KENTEI_SYU = :K"_s, {{u"K"_s, Value(u"交通誘導"_s)}});
        db::exec(c, u"UPDATE T_JISSEKI SET TYUSHI_FLG = :C WHERE JISSEKI_DATE = '2013-07-01' "
                    "AND GENBA_ID = (SELECT GENBA_ID FROM T_GENBA WHERE GENBA_CD = '004')"_s, cancelled);
        // This counts the nights at 004 that were not cancelled; a NULL flag counts as worked.
        // Each of them should produce exactly one output line.
        const int nights = int(db::scalar(c, u"SELECT COUNT(DISTINCT J.JISSEKI_DATE) FROM T_JISSEKI J JOIN T_GENBA G ON G.GENBA_ID = J.GENBA_ID "
                                              "WHERE G.GENBA_CD = '004' AND (J.TYUSHI_FLG IS NULL OR J.TYUSHI_FLG <> :C)"_s, cancelled).toInt());
        // More than ten nights keeps the line-count comparison from passing on a near-empty month.
        QVERIFY(nights > 10);
        c.close();
        r = test::runCli({u"--db"_s, path, u"check"_s, u"placement"_s, u"--year"_s, u"2013"_s, u"--month"_s, u"7"_s, u"--site"_s, u"004"_s});
        QCOMPARE(r.exitCode, 3);
        const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), nights);
        QVERIFY(!r.out.contains(u"2013/07/01"_s));
        // Fields from the fifth onward are the span and the missing text; the night shift crosses
        // midnight.
        QCOMPARE(lines.first().section(u'\t', 4), u"21:00～翌06:00\t交通誘導検定 1級または2級が1名不足"_s);

        // The same month as 配置基準チェック表: every regulated site's nights, 38 rows to a page.
        c.open(test::embeddedParams(path));
        // Turns site 011 into a regulated traffic site, so that the month yields more than one
        // page of rows.
        db::exec(c, u"UPDATE T_GENBA SET HAICHI_SYU = :K, HAICHI_RIYU = :R, HAICHI_SU = 1 WHERE GENBA_CD = '011'"_s,
                 {{u"K"_s, Value(u"交通誘導"_s)}, {u"R"_s, Value(u"高速自動車国道"_s)}});
        c.close();
        r = test::runCli({u"--db"_s, path, u"check"_s, u"placement"_s, u"--year"_s, u"2013"_s, u"--month"_s, u"7"_s});
        const int rows = int(r.out.count(u'\n'));
        QVERIFY2(rows > 38 && rows <= 76, qPrintable(r.out));
        const QString pdf = tmp.path(u"haichi.pdf"_s);
        r = test::runCli({u"--db"_s, path, u"report"_s, u"placement"_s, u"--year"_s, u"2013"_s, u"--month"_s, u"7"_s, u"--out"_s, pdf});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out.section(u' ', 0, 0), u"2"_s);
        // Reading the PDF back needs the pdftotext tool on the path.
        QProcess pdftotext;
        pdftotext.start(u"pdftotext"_s, {u"-enc"_s, u"UTF-8"_s, pdf, u"-"_s});
        QVERIFY2(pdftotext.waitForFinished(30000) && pdftotext.exitCode() == 0, "pdftotext (poppler-utils) must run");
        const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
        for (const QString &printed : {u"配置基準チェック表"_s, u"2013年7月"_s, u"たまがわ花火大会"_s, u"雑踏検定 1級が1名不足"_s,
                                       u"公安委員会指定路線（東京都）"_s, u"21:00～翌06:00"_s, u"2013/07/31"_s})
            QVERIFY2(text.contains(printed), qPrintable(printed + u" in:\n"_s + text));
        QCOMPARE(test::runCli({u"--db"_s, path, u"report"_s, u"placement"_s, u"--year"_s, u"2013"_s, u"--month"_s, u"7"_s, u"--out"_s, pdf})
                     .exitCode,
                 1); // an existing file stays unless --force

        // Each of these is a usage error, exit 2: the month is missing, an option is unknown, or
        // the check has no subject.
        for (const QStringList &bad : {QStringList{u"check"_s, u"placement"_s, u"--year"_s, u"2013"_s},
                                       QStringList{u"check"_s, u"placement"_s, u"--year"_s, u"2013"_s, u"--month"_s, u"7"_s, u"--x"_s},
                                       QStringList{u"check"_s}})
            QCOMPARE(test::runCli(QStringList{u"--db"_s, path} + bad).exitCode, 2);
        // An unknown site code is exit 1, and the message names the code.
        r = test::runCli({u"--db"_s, path, u"check"_s, u"placement"_s, u"--year"_s, u"2013"_s, u"--month"_s, u"7"_s, u"--site"_s, u"999"_s});
        QCOMPARE(r.exitCode, 1);
        QVERIFY(r.err.contains(u"999"_s));
    }

    // The same check of a database on a server, reached over TCP.
    void commandLineThroughTheServer()
    {
        const QString host = qEnvironmentVariable("TAMARACK_TEST_SERVER");
        const QString dir = qEnvironmentVariable("TAMARACK_TEST_SERVER_DIR");
        // Both the host and the directory on the server are needed, so the test is skipped unless
        // both are set.
        if (host.isEmpty() || dir.isEmpty())
            QSKIP("no Firebird test server configured (TAMARACK_TEST_SERVER)");
        const QString user = qEnvironmentVariable("TAMARACK_TEST_SERVER_USER");
        const QString password = qEnvironmentVariable("TAMARACK_TEST_SERVER_PASSWORD");
        // The process id in the file name keeps parallel runs from sharing one database.
        const QString file = dir + u"/placement-%1.fdb"_s.arg(QCoreApplication::applicationPid());
        const QStringList server{u"--server"_s, host, u"--db"_s, file, u"--user"_s, user};
        // The password reaches the CLI through the environment and is removed once both runs are
        // done.
        qputenv("TAMARACK_DB_PASSWORD", password.toUtf8());
        const test::CliRun created = test::runCli(server + QStringList{u"init"_s, u"--sample"_s});
        const test::CliRun r = test::runCli(server + QStringList{u"check"_s, u"placement"_s, u"--year"_s, u"2013"_s, u"--month"_s, u"7"_s});
        qunsetenv("TAMARACK_DB_PASSWORD");
        // The database is dropped before the checks below, so a failed comparison still leaves no
        // file on the server.
        if (created.exitCode == 0) {
            db::Connection c;
            c.open({host + u':' + file, user, password});
            c.dropDatabase();
        }
        QVERIFY2(created.exitCode == 0, qPrintable(created.err));
        QCOMPARE(r.exitCode, 3);
        QCOMPARE(r.out, u"2013/07/27\t015\tたまがわ花火大会\tイベント\t16:00～23:00\t雑踏検定 1級が1名不足\n"_s);
    }
};

QTEST_GUILESS_MAIN(TestPlacement)
#include "tst_placement.moc"
