/*
 * Runs the command-line program's `explain` command against a sample database that initTestCase
 * builds once, and checks both its printed trace and its refusals. initTestCase points the config
 * directory at a sandbox and runs `init --sample`, and every later slot only reads that one file,
 * m_db. printsTheStoredAmounts reads one record's amount columns directly over a db::Connection
 * and compares each labelled trace line with them. It then checks that choosing the same record by
 * site, date and guard prints the same text. refusals is data-driven: each row gives the
 * arguments, the exit code and a fragment that must appear on standard error, while standard
 * output stays empty.
 */
#include "data/settings/SettingsSandbox.h"
#include "db/Connection.h"
#include "db/Statement.h"
#include "support/CliRunner.h"
#include "support/TempDatabase.h"

#include <QRegularExpression>
#include <QtTest>

using namespace tamarack;

namespace {

// The amount a trace line "  → LABEL 12,345" gives, as stored text ("12345").
QString tracedAmount(const QString &text, const QString &label)
{
    // The multiline option anchors the pattern to a whole line: two spaces, the arrow, the escaped
    // label, one space, then either a number with commas, dots or a sign, or なし. Escaping stops
    // label characters from acting as regex syntax, and only the first matching line counts.
    const QRegularExpression line(u"^  → "_qs + QRegularExpression::escape(label) + u" ([-0-9,.]+|なし)$"_qs,
                                  QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = line.match(text);
    if (!m.hasMatch())
        return u"(no line)"_qs;
    // なし becomes "0", lining up with the null case in storedText. Otherwise the thousands
    // separators are removed, so "12,345" becomes "12345".
    return m.captured(1) == u"なし" ? u"0"_qs : m.captured(1).remove(u',');
}

QString storedText(const Value &v)
{
    // A null column counts as zero. Other values go through their decimal text, so both sides
    // compare as plain digit strings.
    return v.isNull() ? u"0"_qs : v.toDecimal().toString();
}

} // namespace

// `explain` through the program's own binary on the example company.
class TestExplainCli : public QObject {
    Q_OBJECT

    SettingsSandbox m_sandbox;
    test::TempDatabase m_tmp;
    QString m_db;

private slots:
    void initTestCase()
    {
        // section(u'/', 0, -3) drops the last two path parts, so /tmp/x/cfg/app/app.ini gives
        // /tmp/x/cfg. It is set before the first CLI run.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_sandbox.iniFile().section(u'/', 0, -3)));
        m_db = m_tmp.path(u"DATA.FDB"_qs);
        // The slots never change this database; they only run `explain` over it.
        const test::CliRun r = test::runCli({u"--db"_qs, m_db, u"init"_qs, u"--sample"_qs});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    }

    // A night shift with overtime: the printed amounts are the stored columns, and the same
    // record chosen by site, day and guard prints the same text.
    void printsTheStoredAmounts()
    {
        QString key;
        QString site;
        QString guard;
        QDate day;
        QHash<QString, Value> stored;
        const QStringList columns{u"K_KIHON_KIN"_qs, u"K_ZANGYO_KIN"_qs, u"K_SHINYA_KIN"_qs, u"K_GOKEI_KIN"_qs,
                                  u"S_KIHON_KIN"_qs, u"S_GOKEI_KIN"_qs};
        {
            db::Connection c;
            c.open(test::embeddedParams(m_db));
            // Picks the lowest-id record whose two amounts in the WHERE are both above zero. join
            // plus prepend qualifies every column, giving J.K_KIHON_KIN, J.K_ZANGYO_KIN and so on,
            // so result values 4 onward follow the order of columns.
            db::Statement q(c, u"SELECT FIRST 1 J.JISSEKI_ID, G.GENBA_CD, S.SYAIN_CD, J.JISSEKI_DATE, "_qs + columns.join(u", J."_qs).prepend(u"J."_qs)
                                   + u" FROM T_JISSEKI J JOIN T_GENBA G ON G.GENBA_ID = J.GENBA_ID JOIN T_SYAIN S ON S.SYAIN_ID = J.SYAIN_ID"
                                     " WHERE J.K_SHINYA_KIN > 0 AND J.K_ZANGYO_KIN > 0 ORDER BY J.JISSEKI_ID"_qs);
            q.open();
            QVERIFY(q.fetch());
            // The connection and statement live only in this block, so they are released before
            // the CLI runs.
            key = q.value(0).toText();
            site = q.value(1).toText();
            guard = q.value(2).toText();
            day = q.value(3).toDate();
            for (int i = 0; i < columns.size(); ++i)
                stored.insert(columns[i], q.value(4 + i));
        }
        // toLongLong drops leading zeros from the text key, so the number can come back padded.
        // The refusals row shows this: 9999999 is reported as 0009999999.
        const test::CliRun r = test::runCli({u"--db"_qs, m_db, u"explain"_qs, u"--record"_qs, QString::number(key.toLongLong())});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY(r.out.contains(u"実績 "_qs + key));
        // The failure message prints the whole output, to show where the text turned up.
        QVERIFY2(!r.out.contains(u"保存値"_qs), qPrintable(r.out));
        const QList<std::pair<QString, QString>> labels{{u"K_KIHON_KIN"_qs, u"基本給"_qs}, {u"K_ZANGYO_KIN"_qs, u"残業手当"_qs},
                                                         {u"K_SHINYA_KIN"_qs, u"深夜手当"_qs}, {u"K_GOKEI_KIN"_qs, u"給与"_qs},
                                                         {u"S_KIHON_KIN"_qs, u"時間内金額"_qs}, {u"S_GOKEI_KIN"_qs, u"請求"_qs}};
        // Each label's traced amount is compared with its own column's stored value.
        for (const auto &[column, label] : labels)
            QCOMPARE(tracedAmount(r.out, label), storedText(stored.value(column)));

        const test::CliRun byPlace = test::runCli({u"--db"_qs, m_db, u"explain"_qs, u"--site"_qs, site, u"--date"_qs,
                                                   day.toString(u"yyyy/MM/dd"_qs), u"--guard"_qs, guard});
        QVERIFY2(byPlace.exitCode == 0, qPrintable(byPlace.err));
        // The check is contains rather than equality: the run chosen by place may print more, but
        // it must hold the by-record output whole.
        QVERIFY(byPlace.out.contains(r.out));
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        // Rows expecting 2 fail on the arguments themselves, and the message names the option or
        // the date at fault. Rows expecting 1 parse but find nothing.
        QTest::newRow("nothing chosen") << QStringList{} << 2 << u"--record"_qs;
        QTest::newRow("both ways") << QStringList{u"--record"_qs, u"1"_qs, u"--site"_qs, u"001"_qs} << 2 << u"--record"_qs;
        QTest::newRow("site without guard") << QStringList{u"--site"_qs, u"001"_qs, u"--date"_qs, u"2013/07/01"_qs} << 2 << u"--guard"_qs;
        QTest::newRow("bad date") << QStringList{u"--site"_qs, u"001"_qs, u"--date"_qs, u"7月1日"_qs, u"--guard"_qs, u"101"_qs}
                                  << 2 << u"日付"_qs;
        QTest::newRow("no such record") << QStringList{u"--record"_qs, u"9999999"_qs} << 1 << u"0009999999"_qs;
        QTest::newRow("no such site") << QStringList{u"--site"_qs, u"999"_qs, u"--date"_qs, u"2013/07/01"_qs, u"--guard"_qs, u"101"_qs}
                                      << 1 << u"999"_qs;
        QTest::newRow("no record that day") << QStringList{u"--site"_qs, u"001"_qs, u"--date"_qs, u"2014/01/01"_qs, u"--guard"_qs, u"101"_qs}
                                            << 1 << u"実績はありません"_qs;
    }
    void refusals()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        // The shared prefix is added here, so each data row lists only explain's own arguments.
        const test::CliRun r = test::runCli(QStringList{u"--db"_qs, m_db, u"explain"_qs} + args);
        QCOMPARE(r.exitCode, exitCode);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        // A refusal writes only to standard error; standard output must stay empty.
        QVERIFY(r.out.isEmpty());
    }
};

// Uses a QCoreApplication main, since nothing here needs a GUI.
QTEST_GUILESS_MAIN(TestExplainCli)
#include "tst_explain_cli.moc"
