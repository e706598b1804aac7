/*
 * Checks deletePeriod against a fixture that holds three records of each kind, dated 2023-12-31,
 * 2024-01-01 and 2024-12-31, each with one row in every line table. init builds a fresh temporary
 * database for every test function and data row, and cleanup closes the connection before removing
 * the database. remaining() reads back the ids left in each table and expect() builds the same
 * strings from three digit lists, so one QCOMPARE shows which kinds and days survived. The cases
 * cover chosen kinds and periods, rollback of every kind when one step fails, and refusal while a
 * transaction is already open.
 */
#include "data/Schema.h"
#include "db/SqlScript.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "maintenance/PeriodDeletion.h"
#include "support/TempDatabase.h"

#include <QtTest>

using namespace tamarack;
using namespace tamarack::maintenance;

namespace {

// One record of each kind on 2023/12/31, 2024/01/01 and 2024/12/31 (ids 1, 2, 3), each with its lines.
QString fixture()
{
    QString sql;
    const QStringList days = {u"2023-12-31"_qs, u"2024-01-01"_qs, u"2024-12-31"_qs};
    for (int i = 0; i < days.size(); ++i) {
        // Gives the keys "0000000001" to "0000000003". The single appended digit only stays ten
        // characters long while there are at most nine days.
        const QString id = u"000000000%1"_qs.arg(i + 1);
        const QString d = days[i];
        sql += u"INSERT INTO T_JISSEKI (JISSEKI_ID, JISSEKI_DATE) VALUES ('%1', '%2');\n"_qs.arg(id, d);
        // Each line row reuses its parent's id as both its own key and the foreign key, so every
        // record has exactly one line per line table.
        sql += u"INSERT INTO T_J_BUZAI (J_BUZAI_ID, JISSEKI_ID) VALUES ('%1', '%1');\n"_qs.arg(id);
        sql += u"INSERT INTO T_J_TEATE (J_TEATE_ID, JISSEKI_ID) VALUES ('%1', '%1');\n"_qs.arg(id);
        sql += u"INSERT INTO T_SEIKYU (SEIKYU_ID, SEIKYU_DATE) VALUES ('%1', '%2');\n"_qs.arg(id, d);
        sql += u"INSERT INTO T_S_MIDASHI (SEIKYU_ID, S_MIDASHI_ID) VALUES ('%1', '%1');\n"_qs.arg(id);
        sql += u"INSERT INTO T_S_NINKU (SEIKYU_ID, S_NINKU_ID) VALUES ('%1', '%1');\n"_qs.arg(id);
        sql += u"INSERT INTO T_S_BUZAI (SEIKYU_ID, S_BUZAI_ID) VALUES ('%1', '%1');\n"_qs.arg(id);
        sql += u"INSERT INTO T_KYUYO (KYUYO_ID, KYUYO_DATE) VALUES ('%1', '%2');\n"_qs.arg(id, d);
        sql += u"INSERT INTO T_KYUYO_MEISAI (KYUYO_ID, K_MEISAI_ID) VALUES ('%1', '%1');\n"_qs.arg(id);
        sql += u"INSERT INTO T_KYUYO_TEATE_HI (K_TEATE_HI_ID, KYUYO_ID) VALUES ('%1', '%1');\n"_qs.arg(id);
        sql += u"INSERT INTO T_KYUYO_TEATE_TSUKI (K_TEATE_TSUKI_ID, KYUYO_ID) VALUES ('%1', '%1');\n"_qs.arg(id);
        sql += u"INSERT INTO T_KYUYO_KOJO_TSUKI (K_KOJO_TSUKI_ID, KYUYO_ID) VALUES ('%1', '%1');\n"_qs.arg(id);
    }
    return sql;
}

// remaining() and expect() both walk this list in this order, so their outputs line up element by
// element.
const QStringList allTables = {u"T_JISSEKI"_qs, u"T_J_BUZAI"_qs, u"T_J_TEATE"_qs, u"T_SEIKYU"_qs, u"T_S_MIDASHI"_qs,
                               u"T_S_NINKU"_qs, u"T_S_BUZAI"_qs, u"T_KYUYO"_qs, u"T_KYUYO_MEISAI"_qs,
                               u"T_KYUYO_TEATE_HI"_qs, u"T_KYUYO_TEATE_TSUKI"_qs, u"T_KYUYO_KOJO_TSUKI"_qs};

// Remaining ids per table, e.g. "T_JISSEKI:13".
QStringList remaining(db::Connection &c)
{
    QStringList out;
    for (const QString &t : allTables) {
        // The explicit T_JISSEKI test is needed because that name does not start with "T_J_".
        // "T_S" catches T_SEIKYU as well as the T_S_ line tables, and everything else is keyed by
        // KYUYO_ID.
        const QString key = t == u"T_JISSEKI"_qs ? u"JISSEKI_ID"_qs
            : t.startsWith(u"T_J_"_qs)           ? u"JISSEKI_ID"_qs
            : t.startsWith(u"T_S"_qs)            ? u"SEIKYU_ID"_qs
                                                 : u"KYUYO_ID"_qs;
        QString ids;
        // RIGHT(..., 1) keeps only the last digit of each ten-character id, and ORDER BY 1 makes
        // ids 1 and 3 read "13", never "31".
        db::Statement st(c, u"SELECT RIGHT(%1, 1) FROM %2 ORDER BY 1"_qs.arg(key, t));
        st.open();
        while (st.fetch())
            ids += st.value(0).toText();
        // A table left empty gives just "T_NAME:" with no digits.
        out << t + u':' + ids;
    }
    return out;
}

// For example, expect("1", "123", "123") yields "T_JISSEKI:1", "T_J_BUZAI:1", "T_J_TEATE:1",
// "T_SEIKYU:123" and so on through the T_KYUYO tables, all "123".
QStringList expect(const QString &jisseki, const QString &seikyu, const QString &kyuyo)
{
    QStringList out;
    for (const QString &t : allTables) {
        // Uses the same prefix rule as remaining(), so a table's expected digits come from the
        // argument for its kind.
        const QString ids = t == u"T_JISSEKI"_qs || t.startsWith(u"T_J_"_qs) ? jisseki
            : t.startsWith(u"T_S"_qs)                                        ? seikyu
                                                                             : kyuyo;
        out << t + u':' + ids;
    }
    return out;
}

} // namespace

class TestPeriodDeletion : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TempDatabase> m_tmp;
    // Declared after m_tmp so that, even without cleanup, the connection is destroyed before the
    // temporary database.
    std::unique_ptr<db::Connection> m_c;

private slots:
    void init()
    {
        // QtTest calls init before every test function and every data row, so each run starts from
        // the full fixture.
        m_tmp = std::make_unique<test::TempDatabase>();
        m_c = std::make_unique<db::Connection>();
        createBusinessDatabase(*m_c, m_tmp->params());
        db::runSqlScript(*m_c, fixture());
    }

    void cleanup()
    {
        // The connection is released first so the database it uses is closed before TempDatabase
        // removes it.
        m_c.reset();
        m_tmp.reset();
    }

    void deletesTheChosenKindsOfThePeriod_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<bool>("jisseki");
        QTest::addColumn<bool>("seikyu");
        QTest::addColumn<bool>("kyuyo");
        QTest::addColumn<QStringList>("left");
        // The whole of 2024 removes ids 2 and 3 of every kind, leaving only the 2023-12-31 record,
        // id 1.
        QTest::newRow("year 2024, everything") << QDate(2024, 1, 1) << QDate(2024, 12, 31) << true << true << true
                                               << expect(u"1"_qs, u"1"_qs, u"1"_qs);
        // Only the work-record tables lose ids 2 and 3. Billing and payroll keep all three.
        QTest::newRow("work records only") << QDate(2024, 1, 1) << QDate(2024, 12, 31) << true << false << false
                                           << expect(u"1"_qs, u"123"_qs, u"123"_qs);
        // With from equal to to, only 2024-01-01 (id 2) goes, which shows a one-day period
        // includes its single day.
        QTest::newRow("one day") << QDate(2024, 1, 1) << QDate(2024, 1, 1) << true << true << true
                                 << expect(u"13"_qs, u"13"_qs, u"13"_qs);
        // A period that matches nothing still has to succeed and leave every row.
        QTest::newRow("empty period") << QDate(2022, 1, 1) << QDate(2022, 12, 31) << true << true << true
                                      << expect(u"123"_qs, u"123"_qs, u"123"_qs);
    }

    void deletesTheChosenKindsOfThePeriod()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(bool, jisseki);
        QFETCH(bool, seikyu);
        QFETCH(bool, kyuyo);
        QFETCH(QStringList, left);
        QString error;
        // The braces fill the options in the order from, to, jisseki, seikyu, kyuyo. The error
        // text becomes the failure message.
        QVERIFY2(deletePeriod(*m_c, {from, to, jisseki, seikyu, kyuyo}, &error), qPrintable(error));
        QCOMPARE(remaining(*m_c), left);
        // The indexes are active again.
        QCOMPARE(db::scalar(*m_c, u"SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_INACTIVE = 1"_qs).toInt(), 0);
    }

    void failureRollsBackEveryKind()
    {
        // Dropping this index makes deletePeriod fail on it. The later check expects its name in
        // the error text.
        db::exec(*m_c, u"DROP INDEX T_KYUYO_KYUYO_M"_qs);
        // The snapshot is taken after the drop, so it holds the full fixture.
        const QStringList before = remaining(*m_c);
        QString error;
        QVERIFY(!deletePeriod(*m_c, {QDate(2024, 1, 1), QDate(2024, 12, 31), true, true, true}, &error));
        QVERIFY(error.contains(u"T_KYUYO_KYUYO_M"_qs));
        // The work-record and billing rows also remain, so any deletion done before the failure
        // was undone together with the payroll part.
        QCOMPARE(remaining(*m_c), before);
        // After a failure, the connection must not be left inside a transaction.
        QVERIFY(!m_c->inTransaction());
    }

    void nothingHappensWhileATransactionIsOpen()
    {
        const QStringList before = remaining(*m_c);
        {
            // This guard holds a transaction open on the same connection for the rest of this
            // block. deletePeriod must refuse, and no error pointer is passed.
            db::Transaction open(*m_c);
            QVERIFY(!deletePeriod(*m_c, {QDate(2024, 1, 1), QDate(2024, 12, 31), true, true, true}));
        }
        // Compared after the guard's scope has ended, so the rows are checked once the outer
        // transaction is gone.
        QCOMPARE(remaining(*m_c), before);
    }
};

// Runs the tests under a QCoreApplication, with no windows.
QTEST_GUILESS_MAIN(TestPeriodDeletion)
#include "tst_period_deletion.moc"
