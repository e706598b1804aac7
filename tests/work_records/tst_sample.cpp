/*
 * Builds one sample database and checks that it is believable, passes its own editors' checks and
 * already holds exactly what a recalculation computes. initTestCase creates the file in a
 * temporary directory with settings redirected to a sandbox, then opens m_db, the connection every
 * slot shares. Slots either query m_db, load sites through the DM_db_jisseki data module, or run
 * the command-line tool against the same file. Slots that run the tool close m_db first and reopen
 * it afterward. QtTest runs slots in declaration order, and later slots see what earlier ones
 * stored: recalculated subtotal rows, a raised billing price and a leftover exception.
 */
#include "data/DMdb_lookup.h"
#include "data/Provider.h"
#include "masters/CustomerOps.h"
#include "masters/EmployeeRules.h"
#include "data/settings/SettingsSandbox.h"
#include "db/Statement.h"
#include "support/RecordingMessages.h"
#include "support/TempDatabase.h"
#include "work_records/DMdb_jisseki.h"
#include "work_records/sample/SampleData.h"

#include "support/CliRunner.h"

#include <QProcess>
#include <QtTest>

using namespace tamarack;
using namespace tamarack::work_records;

namespace {

using Run = test::CliRun;

// Returns the tool's exit code and its captured standard output and error, which the command-line
// slots search for the expected Japanese messages.
Run cli(const QStringList &args)
{
    return test::runCli(args);
}

// Runs a single-value query such as SELECT COUNT(*) and converts the result with toInt; every
// range check in aBelievableMonth goes through it.
std::int64_t count(db::Connection &c, const QString &sql)
{
    return db::scalar(c, sql).toInt();
}

} // namespace

// The example company: believable, and exactly what the engine computes.
class TestSample : public QObject {
    Q_OBJECT

    SettingsSandbox m_sandbox;
    // Temporary directory holding SAMPLE.FDB and the CLI.FDB that initSampleOnTheCommandLine
    // creates.
    test::TempDatabase m_tmp;
    // Path of the sample database, passed as --db to every command-line run.
    QString m_path;
    // Connection shared by all slots; it is closed around each tool run and must be open again
    // when a slot ends.
    db::Connection m_db;

private slots:
    void initTestCase()
    {
        // Points XDG_CONFIG_HOME at the sandbox: section(u'/', 0, -3) drops the last two path
        // parts of the ini file, so /tmp/x/cfg/vendor/app.ini gives /tmp/x/cfg.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_sandbox.iniFile().section(u'/', 0, -3)));
        m_path = m_tmp.path(u"SAMPLE.FDB"_qs);
        test::RecordingMessages messages;
        // Creation must succeed and report nothing; on failure, every recorded message is printed,
        // one per line.
        QVERIFY(createSampleDatabase(test::embeddedParams(m_path), messages));
        QVERIFY2(messages.entries.isEmpty(), qPrintable(messages.texts().join(u'\n')));
        // Opened only after creation has finished writing the file.
        m_db.open(test::embeddedParams(m_path));
    }

    // The example company passes its own editors' checks unchanged: every guard, every
    // customer (the addressee names the company), and materials stored as their editor does.
    void everyRowSavesUnchangedInItsEditor()
    {
        // Loads every guard in code order; each one is checked against 2013-07-01, the start of
        // the sample month.
        data::DataSet guards(u"T_SYAIN"_qs);
        data::fillDataSet(m_db, guards, u"SELECT * FROM T_SYAIN ORDER BY SYAIN_CD"_qs);
        QCOMPARE(guards.recordCount(), 40);
        QStringList refused;
        for (guards.first(); !guards.eof(); guards.next()) {
            const QString code = guards.field(u"SYAIN_CD").asText();
            // Refusals are collected instead of failing at once, so a single run reports every row
            // that an editor would reject.
            if (const auto r = masters::employeeCheck(m_db, guards, code, QDate(2013, 7, 1)))
                refused << code + u' ' + r->message;
        }
        data::DataSet customers(u"T_CUSTMOR"_qs);
        data::fillDataSet(m_db, customers, u"SELECT * FROM T_CUSTMOR ORDER BY CUST_CD"_qs);
        for (customers.first(); !customers.eof(); customers.next()) {
            const QString code = customers.field(u"CUST_CD").asText();
            const QString name = customers.field(u"CUST_NAME").asText();
            // The customer code is passed both as the code to check and as the third argument.
            if (const auto r = masters::customerRefusal(m_db, code, name, code))
                refused << code + u' ' + r->message;
            // The billing addressee must begin with the customer's own name.
            if (!customers.field(u"SEIKYUSAKI").asText().startsWith(name))
                refused << code + u" 請求先 "_qs + customers.field(u"SEIKYUSAKI").asText();
        }
        // Compared as one joined string, so that a failure lists every refusal.
        QCOMPARE(refused.join(u'\n'), QString());
        // Every material's tax class must be null or the one value shown; any other value counts.
        QCOMPARE(count(m_db, u"SELECT COUNT(*) FROM T_BUZAI WHERE KAZEI_KUBUN IS NOT NULL AND KAZEI_KUBUN <> '非課税'"_qs), 0);
    }

    // Running creation again on the existing path must fail with exactly one error and leave the
    // 20 sites untouched.
    void anExistingFileIsLeftAlone()
    {
        test::RecordingMessages messages;
        QVERIFY(!createSampleDatabase(test::embeddedParams(m_path), messages));
        QCOMPARE(messages.texts(u"error"_qs).size(), 1);
        QCOMPARE(count(m_db, u"SELECT COUNT(*) FROM T_GENBA"_qs), 20);
    }

    // Each row gives a count query and inclusive bounds; equal bounds, as for customers or guards,
    // demand an exact count.
    void aBelievableMonth_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("atLeast");
        QTest::addColumn<int>("atMost");
        QTest::newRow("customers") << u"SELECT COUNT(*) FROM T_CUSTMOR"_qs << 8 << 8;
        QTest::newRow("closing days") << u"SELECT COUNT(DISTINCT SHIMEBI) FROM T_CUSTMOR"_qs << 4 << 8;
        QTest::newRow("rounding modes") << u"SELECT COUNT(DISTINCT HASU_SYORI) FROM T_CUSTMOR"_qs << 3 << 3;
        QTest::newRow("tax modes") << u"SELECT COUNT(DISTINCT TAX_KUBUN) FROM T_CUSTMOR"_qs << 2 << 2;
        QTest::newRow("sites") << u"SELECT COUNT(*) FROM T_GENBA"_qs << 20 << 20;
        QTest::newRow("price units") << u"SELECT COUNT(DISTINCT TANI) FROM T_G_S_KUBUN"_qs << 4 << 4;
        QTest::newRow("breaks billed") << u"SELECT COUNT(*) FROM T_G_S_KUBUN WHERE S_KYUKEI_CAL_FLG = '●'"_qs << 1 << 20;
        QTest::newRow("breaks paid") << u"SELECT COUNT(*) FROM T_G_K_KUBUN WHERE K_KYUKEI_CAL_FLG = '●'"_qs << 1 << 20;
        QTest::newRow("holiday premiums") << u"SELECT COUNT(*) FROM T_G_K_KUBUN WHERE K_KYUJITSU_RITSU > 0"_qs << 20 << 100;
        QTest::newRow("guards") << u"SELECT COUNT(*) FROM T_SYAIN"_qs << 40 << 40;
        QTest::newRow("pay methods") << u"SELECT COUNT(DISTINCT KIHON_HOU) FROM T_SYAIN"_qs << 3 << 3;
        QTest::newRow("standing allowances") << u"SELECT COUNT(*) FROM T_SYAIN_TEATE"_qs << 10 << 100;
        QTest::newRow("standing deductions") << u"SELECT COUNT(*) FROM T_SYAIN_KOJO"_qs << 10 << 100;
        QTest::newRow("site materials") << u"SELECT COUNT(*) FROM T_G_BUZAI"_qs << 5 << 100;
        // Counts work records only: subtotal rows carry a SYOKEI_FLG and are excluded.
        QTest::newRow("work records") << u"SELECT COUNT(*) FROM T_JISSEKI WHERE SYOKEI_FLG IS NULL"_qs << 600 << 900;
        QTest::newRow("all in July 2013") << u"SELECT COUNT(*) FROM T_JISSEKI WHERE JISSEKI_DATE < '2013-07-01' OR JISSEKI_DATE > '2013-07-31'"_qs << 0 << 0;
        // A shift counts as a night shift when its pay end time falls on a later date than the
        // record date.
        QTest::newRow("night shifts") << u"SELECT COUNT(*) FROM T_JISSEKI WHERE CAST(K_GEBAN AS DATE) > JISSEKI_DATE"_qs << 100 << 900;
        QTest::newRow("late-night hours") << u"SELECT COUNT(*) FROM T_JISSEKI WHERE K_SHINYA_JIKAN > 0"_qs << 100 << 900;
        QTest::newRow("overtime") << u"SELECT COUNT(*) FROM T_JISSEKI WHERE K_ZANGYO_JIKAN > 0 AND S_ZANGYO_JIKAN > 0"_qs << 50 << 900;
        QTest::newRow("cancelled shifts") << u"SELECT COUNT(*) FROM T_JISSEKI WHERE TYUSHI_FLG = '中止'"_qs << 4 << 20;
        QTest::newRow("trainees") << u"SELECT COUNT(*) FROM T_JISSEKI WHERE MINARAI_FLG = '見習'"_qs << 10 << 100;
        QTest::newRow("holidays") << u"SELECT COUNT(*) FROM T_JISSEKI WHERE K_KYUJITSU_KUBUN = '休日' AND K_KYUJITSU_KIN > 0"_qs << 20 << 200;
        QTest::newRow("pay times differ") << u"SELECT COUNT(*) FROM T_JISSEKI WHERE K_JOBAN <> S_JOBAN"_qs << 50 << 900;
        QTest::newRow("monthly prices") << u"SELECT COUNT(*) FROM T_JISSEKI WHERE S_TANI = '円/月' AND S_KIHON_KIN IS NULL"_qs << 10 << 50;
        QTest::newRow("per-visit prices") << u"SELECT COUNT(*) FROM T_JISSEKI WHERE S_TANI = '円/回'"_qs << 20 << 200;
        QTest::newRow("subtotal rows") << u"SELECT COUNT(*) FROM T_JISSEKI WHERE SYOKEI_FLG = '小計'"_qs << 4 << 6;
        QTest::newRow("allowance lines") << u"SELECT COUNT(*) FROM T_J_TEATE"_qs << 100 << 2000;
        QTest::newRow("hand-typed leader allowances") << u"SELECT COUNT(*) FROM T_J_TEATE T JOIN T_TEATE M ON M.TEATE_ID = T.TEATE_ID WHERE M.TEATE_CD = '05'"_qs << 5 << 5;
        QTest::newRow("material lines") << u"SELECT COUNT(*) FROM T_J_BUZAI"_qs << 100 << 2000;
        // The LEFT JOIN catches allowance lines that have no record, or whose date differs from
        // their record's date; there must be none.
        QTest::newRow("lines of records only") << u"SELECT COUNT(*) FROM T_J_TEATE T LEFT JOIN T_JISSEKI J ON J.JISSEKI_ID = T.JISSEKI_ID WHERE J.JISSEKI_ID IS NULL OR J.JISSEKI_DATE <> T.JISSEKI_DATE"_qs << 0 << 0;
        // Groups records by guard and date; any group with more than one row means a guard was
        // booked twice on one day.
        QTest::newRow("no guard twice a day") << u"SELECT COUNT(*) FROM (SELECT SYAIN_ID FROM T_JISSEKI WHERE SYAIN_ID IS NOT NULL GROUP BY SYAIN_ID, JISSEKI_DATE HAVING COUNT(*) > 1)"_qs << 0 << 0;
        // Readings in hiragana, so that the kana index of every list finds them.
        QTest::newRow("guards under あ…わ") << u"SELECT COUNT(*) FROM T_SYAIN WHERE SUBSTRING(SYAIN_NAME_KANA FROM 1 FOR 1) BETWEEN 'ぁ' AND 'ん'"_qs << 40 << 40;
        QTest::newRow("customers under あ…わ") << u"SELECT COUNT(*) FROM T_CUSTMOR WHERE SUBSTRING(CUST_NAME_KANA FROM 1 FOR 1) BETWEEN 'ぁ' AND 'ん'"_qs << 8 << 8;
        // A record dated after its guard's TAISYA or before NYUSYA counts; a null date gives an
        // unknown comparison, so it counts nothing.
        QTest::newRow("no work after leaving") << u"SELECT COUNT(*) FROM T_JISSEKI J JOIN T_SYAIN S ON S.SYAIN_ID = J.SYAIN_ID WHERE J.JISSEKI_DATE > S.TAISYA OR J.JISSEKI_DATE < S.NYUSYA"_qs << 0 << 0;
    }
    void aBelievableMonth()
    {
        QFETCH(QString, sql);
        QFETCH(int, atLeast);
        QFETCH(int, atMost);
        const auto n = count(m_db, sql);
        // The failure message is the actual count.
        QVERIFY2(n >= atLeast && n <= atMost, qPrintable(QString::number(n)));
    }

    // Every computed column is what a recalculation from the masters gives; only the
    // subtotal rows (never calculated while typed) take their empty rates.
    void recalculationChangesNothingTwice()
    {
        data::DM_db_lookup lookup(m_db);
        // All masters must be open before the data module looks anything up.
        QVERIFY(lookup.openAll());
        test::RecordingMessages messages;
        DM_db_jisseki dm(m_db, lookup, messages);
        // Site ids are collected first, in code order, and each site is then loaded for the whole
        // of July.
        db::Statement sites(m_db, u"SELECT GENBA_ID FROM T_GENBA ORDER BY GENBA_CD"_qs);
        QStringList ids;
        sites.open();
        while (sites.fetch())
            ids << sites.value(0).toText();
        // Taken before the first pass: it is the number of rows that pass is allowed to change.
        const auto subtotals = count(m_db, u"SELECT COUNT(*) FROM T_JISSEKI WHERE SYOKEI_FLG = '小計'"_qs);
        // The first pass fills the subtotal rows' empty rates and commits; the second must change
        // nothing at all. With 5 subtotal rows, the expected counts are 5 and then 0.
        for (int run = 1; run <= 2; ++run) {
            int changed = 0;
            for (const QString &id : ids) {
                dm.open(id, QDate(2013, 7, 1), QDate(2013, 7, 31));
                // A negative result means the recalculation failed.
                QVERIFY(dm.recalculate(RecalcSide::All) >= 0);
                // Allowance and material lines must come out of the recalculation identical.
                QCOMPARE(dm.CDS_J_TEATE.changeCount(), 0);
                QCOMPARE(dm.CDS_J_BUZAI.changeCount(), 0);
                for (int i = 0; i < dm.CDS_JISSEKI_GENBA.recordCount(); ++i) {
                    // Any row not left Unchanged must be a subtotal row.
                    if (dm.CDS_JISSEKI_GENBA.rowAt(i).state() != data::RowState::Unchanged) {
                        QCOMPARE(dm.CDS_JISSEKI_GENBA.rowAt(i).value(u"SYOKEI_FLG").toText(), u"小計"_qs);
                        ++changed;
                    }
                }
                // Committing stores the first pass, so the second pass starts from its result.
                QVERIFY(dm.commit());
            }
            QCOMPARE(changed, run == 1 ? int(subtotals) : 0);
        }
        // Neither pass may report anything.
        QVERIFY(messages.entries.isEmpty());
    }

    // A guard chosen and given up with Esc: the shift's allowances are paid to the guard
    // who worked it, not to the one whose allowances were loaded meanwhile.
    void cancelledGuardChangeKeepsThePay()
    {
        data::DM_db_lookup lookup(m_db);
        QVERIFY(lookup.openAll());
        test::RecordingMessages messages;
        DM_db_jisseki dm(m_db, lookup, messages);
        const QString site = db::scalar(m_db, u"SELECT GENBA_ID FROM T_GENBA WHERE GENBA_CD = '004'"_qs).toText();
        const Value worked = db::scalar(m_db, u"SELECT SYAIN_ID FROM T_SYAIN WHERE SYAIN_CD = '114'"_qs);
        dm.open(site, QDate(2013, 7, 1), QDate(2013, 7, 31));
        data::DataSet &r = dm.CDS_JISSEKI_GENBA;
        // Moves to the record worked by guard 114 at site 004.
        QVERIFY(r.locate(u"SYAIN_ID", worked));
        const Value record = r.field(J::JISSEKI_ID).value();
        const Value pay = r.field(J::K_TEATE_KIN).value();
        QCOMPARE(pay, Value(Decimal4::fromInt(1300))); // the site's 1,000 and 114's own 300
        // LIST turns the record's allowance lines into one comparable string of
        // guard:allowance:amount entries, sorted by TEATE_ID in the subquery.
        const auto lines = u"SELECT LIST(SYAIN_ID || ':' || TEATE_ID || ':' || CAST(KINGAKU AS INTEGER)) FROM "
                           "(SELECT * FROM T_J_TEATE WHERE JISSEKI_ID = :J ORDER BY TEATE_ID)"_qs;
        const Value before = db::scalar(m_db, lines, {{u"J"_qs, record}});

        // Typing guard 121 reloads the allowances, so the total becomes the site's 1,000 plus
        // 121's own 500.
        QVERIFY(r.field(J::SYAIN_ID).setText(u"121"_qs));
        QCOMPARE(r.field(J::K_TEATE_KIN).value(), Value(Decimal4::fromInt(1500))); // 121's own 500
        // Cancelling the edit must restore both the guard and the total of 1,300.
        r.cancel();
        QCOMPARE(r.field(J::SYAIN_ID).value(), worked);
        QCOMPARE(r.field(J::K_TEATE_KIN).value(), pay);
        // Nothing is pending, so the commit must write nothing and the stored lines stay byte for
        // byte as before.
        QVERIFY(!dm.hasPendingChanges());
        QVERIFY(dm.commit());
        QCOMPARE(db::scalar(m_db, lines, {{u"J"_qs, record}}), before);
        // Across all records, no allowance line may name a guard other than its record's; IS
        // DISTINCT FROM also counts a null on just one side.
        QCOMPARE(db::scalar(m_db, u"SELECT COUNT(*) FROM T_J_TEATE T JOIN T_JISSEKI J ON J.JISSEKI_ID = T.JISSEKI_ID "
                                  "WHERE T.SYAIN_ID IS DISTINCT FROM J.SYAIN_ID"_qs).toInt(), 0);
        QVERIFY(messages.entries.isEmpty());
    }

    void recalcOnTheCommandLine()
    {
        const QStringList site{u"--db"_qs, m_path, u"recalc"_qs, u"--site"_qs, u"013"_qs};
        const QStringList july{u"--from"_qs, u"2013/07/01"_qs, u"--to"_qs, u"2013/07/31"_qs};
        // Closed so that the tool runs without this connection holding the file open.
        m_db.close();
        Run r = cli(site + july);
        QCOMPARE(r.exitCode, 0);
        // The earlier slot stored a full recalculation, so site 013 reports zero changes.
        QVERIFY2(r.out.contains(u"件の実績を再計算しました。（変更 0 件）"_qs), qPrintable(r.out + r.err));

        {
            db::Connection c;
            c.open(test::embeddedParams(m_path));
            // Raises every billing price of site 013 by 100 through a short-lived connection that
            // goes out of scope before the next run.
            db::exec(c, u"UPDATE T_G_S_KUBUN SET TANKA = TANKA + 100 WHERE GENBA_ID = (SELECT GENBA_ID FROM T_GENBA WHERE GENBA_CD = '013')"_qs);
        }
        r = cli(site + july + QStringList{u"--side"_qs, u"pay"_qs});
        QCOMPARE(r.exitCode, 0);
        // The pay side ignores billing prices, so the raised price changes nothing.
        QVERIFY2(r.out.contains(u"（変更 0 件）"_qs), qPrintable(r.out)); // billing not touched
        // Billing side over the first week only; records from 8 July on keep the old price.
        r = cli(site + QStringList{u"--from"_qs, u"2013/07/01"_qs, u"--to"_qs, u"2013/07/07"_qs, u"--side"_qs, u"billing"_qs});
        QCOMPARE(r.exitCode, 0);
        m_db.open(test::embeddedParams(m_path));
        const auto week = count(m_db, u"SELECT COUNT(*) FROM T_JISSEKI J JOIN T_GENBA G ON G.GENBA_ID = J.GENBA_ID "
                                      "WHERE G.GENBA_CD = '013' AND J.JISSEKI_DATE <= '2013-07-07'"_qs);
        // At least one record a day for the seven days.
        QVERIFY(week >= 7);
        // Every record in the week is recalculated and every one changes; with 7 records the line
        // reads 7 and 7.
        QVERIFY2(r.out.contains(u"%1 件の実績を再計算しました。（変更 %1 件）"_qs.arg(week)), qPrintable(r.out)); // every price moved
        m_db.close();

        // A failing save changes nothing.
        {
            db::Connection c;
            c.open(test::embeddedParams(m_path));
            db::exec(c, u"CREATE EXCEPTION E_LOCKED 'locked'"_qs);
            // The trigger raises E_LOCKED before any update of T_JISSEKI, so every save of a
            // changed record fails.
            db::exec(c, u"CREATE TRIGGER T_JISSEKI_LOCK FOR T_JISSEKI BEFORE UPDATE AS BEGIN EXCEPTION E_LOCKED; END"_qs);
        }
        const QString sum = u"SELECT SUM(S_GOKEI_KIN) FROM T_JISSEKI"_qs;
        m_db.open(test::embeddedParams(m_path));
        // The billed total and the material line count are taken before the run for comparison.
        const Value before = db::scalar(m_db, sum);
        const auto lines = count(m_db, u"SELECT COUNT(*) FROM T_J_BUZAI"_qs);
        m_db.close();
        // Site 013's records after 7 July still carry the old billing price, so this run has rows
        // to update and hits the trigger.
        r = cli(site + july);
        // A failed save gives exit code 1 and the registration error on standard error.
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(u"登録エラーが発生しました。"_qs), qPrintable(r.err));
        m_db.open(test::embeddedParams(m_path));
        // Both values are unchanged, so the failed run left no partial writes.
        QCOMPARE(db::scalar(m_db, sum), before);
        QCOMPARE(count(m_db, u"SELECT COUNT(*) FROM T_J_BUZAI"_qs), lines);
        // Dropped so that later slots can update records again; the exception itself stays.
        db::exec(m_db, u"DROP TRIGGER T_JISSEKI_LOCK"_qs);
    }

    // Usage mistakes (a missing option, an unreadable date, a reversed period, an unknown --side)
    // exit with 2; an unknown site code exits with 1.
    void recalcUsage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("no site") << QStringList{u"--from"_qs, u"2013/07/01"_qs, u"--to"_qs, u"2013/07/31"_qs} << 2 << u"--site、--from、--to を指定してください。"_qs;
        QTest::newRow("bad date") << QStringList{u"--site"_qs, u"001"_qs, u"--from"_qs, u"7月1日"_qs, u"--to"_qs, u"2013/07/31"_qs} << 2 << u"日付として認識できません: 7月1日"_qs;
        QTest::newRow("reversed period") << QStringList{u"--site"_qs, u"001"_qs, u"--from"_qs, u"2013/07/31"_qs, u"--to"_qs, u"2013/07/01"_qs} << 2 << u"期間の開始日が終了日より後になっています。"_qs;
        QTest::newRow("bad side") << QStringList{u"--site"_qs, u"001"_qs, u"--from"_qs, u"2013/07/01"_qs, u"--to"_qs, u"2013/07/31"_qs, u"--side"_qs, u"both"_qs} << 2 << u"--side は all、billing、pay のいずれかです: both"_qs;
        QTest::newRow("unknown site") << QStringList{u"--site"_qs, u"999"_qs, u"--from"_qs, u"2013/07/01"_qs, u"--to"_qs, u"2013/07/31"_qs} << 1 << u"コード「999」の業務が見つかりません。"_qs;
    }
    void recalcUsage()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        // The connection is closed for the tool and reopened at the end, so the next row and the
        // following slots find it open.
        m_db.close();
        const Run r = cli(QStringList{u"--db"_qs, m_path, u"recalc"_qs} + args);
        QCOMPARE(r.exitCode, exitCode);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        m_db.open(test::embeddedParams(m_path));
    }

    void initSampleOnTheCommandLine()
    {
        // Uses a separate file, so the sample database the other slots use is untouched.
        const QString path = m_tmp.path(u"CLI.FDB"_qs);
        const Run r = cli({u"--db"_qs, path, u"init"_qs, u"--sample"_qs});
        QCOMPARE(r.exitCode, 0);
        // The summary must name 8 customers, 20 sites and 40 guards, the same counts checked
        // above.
        QVERIFY2(r.out.contains(u"サンプルデータを登録しました: 契約先 8 件、業務 20 件、隊員 40 件"_qs), qPrintable(r.out + r.err));
        db::Connection c;
        c.open(test::embeddedParams(path));
        // The tool must create as many records as the database built in initTestCase; only the
        // counts are compared.
        QCOMPARE(count(c, u"SELECT COUNT(*) FROM T_JISSEKI"_qs), count(m_db, u"SELECT COUNT(*) FROM T_JISSEKI"_qs));
    }
};

QTEST_GUILESS_MAIN(TestSample)
#include "tst_sample.moc"
