#include "data/Keys.h"
#include "data/Schema.h"
#include "db/DbError.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "support/TempDatabase.h"

#include <QtTest>
#include <set>

using namespace tamarack;

class TestKeys : public QObject {
    Q_OBJECT

private slots:
    void formats_data()
    {
        QTest::addColumn<qint64>("number");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("document");
        QTest::newRow("small") << qint64(123) << u"0000000123"_qs << u"000123"_qs;
        QTest::newRow("one") << qint64(1) << u"0000000001"_qs << u"000001"_qs;
        QTest::newRow("wide document") << qint64(1234567) << u"0001234567"_qs << u"1234567"_qs;
    }

    void formats()
    {
        QFETCH(qint64, number);
        QFETCH(QString, key);
        QFETCH(QString, document);
        QCOMPARE(formatKey(number), key);
        QCOMPARE(documentNumber(number), document);
    }

    // Two desks drawing from the same generator never get the same key, and a
    // rolled-back draw is not handed out again.
    void twoConnectionsNeverRepeat()
    {
        test::TempDatabase tmp;
        db::Connection a;
        createBusinessDatabase(a, tmp.params());
        db::Connection b;
        b.open(tmp.params());
        std::set<QString> seen;
        for (int i = 0; i < 200; ++i) {
            QVERIFY(seen.insert(drawKey(a, u"STR_GET_JISSEKI_ID"_qs)).second);
            QVERIFY(seen.insert(drawKey(b, u"STR_GET_JISSEKI_ID"_qs)).second);
        }
        {
            db::Transaction tr(a);
            QVERIFY(seen.insert(drawKey(a, u"STR_GET_JISSEKI_ID"_qs)).second);
        } // rolled back
        const QString next = drawKey(b, u"STR_GET_JISSEKI_ID"_qs);
        QVERIFY(seen.insert(next).second);
        QCOMPARE(next, formatKey(402));
        QCOMPARE(drawKey(a, u"STR_GET_CUST_ID"_qs), u"0000000001"_qs); // generators are per key
    }

    // Keys drawn in blocks (a month batch's lines) meet single draws of another desk, of other keys and of
    // the same connection after the scope, and none repeats; keys the scope does not name are drawn singly.
    void blocksNeverRepeatAcrossDesks()
    {
        test::TempDatabase tmp;
        db::Connection a;
        createBusinessDatabase(a, tmp.params());
        db::Connection b;
        b.open(tmp.params());
        std::set<QString> seen;
        {
            KeyBlocks blocks(a, {u"STR_GET_S_NINKU_ID"_qs}, 8);
            for (int i = 0; i < 30; ++i) {
                QVERIFY(seen.insert(drawKey(a, u"STR_GET_S_NINKU_ID"_qs)).second);
                QVERIFY(seen.insert(drawKey(b, u"STR_GET_S_NINKU_ID"_qs)).second); // the other desk, one at a time
            }
            QCOMPARE(drawKey(a, u"STR_GET_S_BUZAI_ID"_qs), formatKey(1)); // not named: one at a time
            QCOMPARE(drawKey(a, u"STR_GET_S_BUZAI_ID"_qs), formatKey(2));
            QVERIFY_THROWS_EXCEPTION(db::DbError, KeyBlocks(a, {u"STR_GET_X_ID; DROP TABLE T_KAISYA"_qs}));
        }
        const QString after = drawKey(a, u"STR_GET_S_NINKU_ID"_qs);
        QVERIFY(seen.insert(after).second);
        // 30 by the other desk and 4 blocks of 8 reserved here: the rest of the last block is skipped.
        QCOMPARE(after, formatKey(30 + 4 * 8 + 1));
    }

    void onlyKeyProceduresAreExecuted()
    {
        test::TempDatabase tmp;
        db::Connection a;
        createBusinessDatabase(a, tmp.params());
        QVERIFY_THROWS_EXCEPTION(db::DbError, drawKey(a, u"STR_GET_CUST_ID; DELETE FROM T_KAISYA"_qs));
        QCOMPARE(db::scalar(a, u"SELECT COUNT(*) FROM T_KAISYA"_qs).toInt(), 1);
    }
};

QTEST_GUILESS_MAIN(TestKeys)
#include "tst_keys.moc"
