/*
 * Tests the statement layer against one embedded temporary database, created in initTestCase with
 * table T. The slots share m_conn and T's rows, and Qt runs them in declaration order, so the
 * order matters. roundTripsEveryType leaves two rows, and affectedRowsAndScalar and the rollback
 * test count on them. The length and block-writer tests delete their own L-, B- and M-prefixed
 * rows. The named-parameter and remote-string tests call plain functions and touch no database.
 */
#include "db/BlockWriter.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/NamedParameters.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "support/TempDatabase.h"

#include <QtTest>

using namespace tamarack;
using namespace tamarack::db;

class TestStatement : public QObject {
    Q_OBJECT

    test::TempDatabase m_db;
    // m_conn is declared after m_db, so it is constructed after the temporary database and
    // destroyed before it.
    Connection m_conn;

private slots:
    void initTestCase()
    {
        m_conn.create(m_db.params());
        // T has one column of each kind the value type handles, including a binary blob (PHOTO)
        // and a text blob (MEMO).
        exec(m_conn, QStringLiteral(
            "CREATE TABLE T (ID VARCHAR(10) NOT NULL PRIMARY KEY, NAME VARCHAR(20), AMOUNT DOUBLE PRECISION, "
            "QTY SMALLINT, AT_TS TIMESTAMP, AT_TIME TIME, PHOTO BLOB SUB_TYPE 0, MEMO BLOB SUB_TYPE 1)"));
    }

    void namedParameters_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("translated");
        QTest::addColumn<QStringList>("names");
        // translateNamedParameters replaces each :NAME with ? and lists the names in placeholder
        // order.
        QTest::newRow("simple") << u"SELECT * FROM T WHERE ID = :ID"_qs << u"SELECT * FROM T WHERE ID = ?"_qs
                                << QStringList{u"ID"_qs};
        // The names come back upper-cased, so :X and :x both give X, and a repeated name appears
        // once per use.
        QTest::newRow("repeated") << u"A = :X OR B = :x"_qs << u"A = ? OR B = ?"_qs << QStringList{u"X"_qs, u"X"_qs};
        QTest::newRow("quoted text kept") << u"A = ':NOT' AND B = :YES"_qs << u"A = ':NOT' AND B = ?"_qs
                                          << QStringList{u"YES"_qs};
        // A name inside a quoted string or a -- comment is left as text and is not listed.
        QTest::newRow("comment kept") << u"-- :C\nA = :D"_qs << u"-- :C\nA = ?"_qs << QStringList{u"D"_qs};
        // A plain ? is listed as a null QString, so names[i] always belongs to the i-th
        // placeholder.
        QTest::newRow("positional") << u"A = ? AND B = :B"_qs << u"A = ? AND B = ?"_qs
                                    << QStringList{QString(), u"B"_qs};
        // The colon in the quoted '12:30' is not read as a parameter, so the list is empty.
        QTest::newRow("time literal") << u"CAST('12:30' AS TIME)"_qs << u"CAST('12:30' AS TIME)"_qs << QStringList{};
        // Inside EXECUTE BLOCK, :A in the body is left alone. Only the two ? in the header are
        // listed, both without names.
        QTest::newRow("block body kept") << u"EXECUTE BLOCK (A INTEGER = ?, B TYPE OF COLUMN T.ID = ?) AS BEGIN X = :A; END"_qs
                                         << u"EXECUTE BLOCK (A INTEGER = ?, B TYPE OF COLUMN T.ID = ?) AS BEGIN X = :A; END"_qs
                                         << QStringList{QString(), QString()};
    }

    void namedParameters()
    {
        QFETCH(QString, sql);
        QFETCH(QString, translated);
        QFETCH(QStringList, names);
        const NamedParameters np = translateNamedParameters(sql);
        QCOMPARE(np.sql, translated);
        QCOMPARE(np.names, names);
    }

    // Every value type goes in as a parameter and comes back unchanged; null stays null.
    void roundTripsEveryType()
    {
        const QDateTime night(QDate(2013, 7, 31), QTime(22, 0), Qt::UTC);
        // The photo is 100003 bytes and ends in a zero byte, so the blob path must carry binary
        // data of that length unchanged.
        const QByteArray photo = QByteArray(100000, '\x7f') + QByteArray("\0\1\2", 3);
        Statement ins(m_conn, QStringLiteral("INSERT INTO T (ID, NAME, AMOUNT, QTY, AT_TS, AT_TIME, PHOTO, MEMO) "
                                             "VALUES (:ID, :NAME, :AMOUNT, :QTY, :AT_TS, :AT_TIME, :PHOTO, :MEMO)"));
        ins.bind(u"ID"_qs, Value(u"0000000001"_qs));
        ins.bind(u"NAME"_qs, Value(u"施設警備ｱｲｳ1～2~"_qs));
        ins.bind(u"AMOUNT"_qs, Value(Decimal4::fromRaw(-12345678)));
        ins.bind(u"QTY"_qs, Value(7));
        ins.bind(u"AT_TS"_qs, Value(night));
        ins.bind(u"AT_TIME"_qs, Value(QTime(5, 30)));
        ins.bind(u"PHOTO"_qs, Value(photo));
        ins.bind(u"MEMO"_qs, Value(u"一行目\r\n二行目"_qs));
        ins.execute();
        QCOMPARE(ins.affectedRows(), 1);
        // After clearBindings only ID is bound, so every other column of the second row goes in as
        // null, which the second fetch checks.
        ins.clearBindings();
        ins.bind(u"ID"_qs, Value(u"0000000002"_qs));
        ins.execute();
        QCOMPARE(ins.affectedRows(), 1);

        Statement sel(m_conn, QStringLiteral("SELECT * FROM T ORDER BY ID"));
        sel.open();
        QVERIFY(sel.fetch());
        // Text comes back as typed: "～" as the Windows character, ASCII "~" as ASCII.
        QCOMPARE(sel.value(u"NAME"_qs).toText(), u"施設警備ｱｲｳ1～2~"_qs);
        QCOMPARE(sel.value(u"AMOUNT"_qs).toDecimal().raw(), -12345678);
        QCOMPARE(sel.value(u"QTY"_qs).toInt(), 7);
        QCOMPARE(sel.value(u"AT_TS"_qs).toDateTime(), night);
        QCOMPARE(sel.value(u"AT_TIME"_qs).toTime(), QTime(5, 30));
        QCOMPARE(sel.value(u"PHOTO"_qs).toBytes(), photo);
        QCOMPARE(sel.value(u"MEMO"_qs).toText(), u"一行目\r\n二行目"_qs);
        QVERIFY(sel.fetch());
        for (const char *column : {"NAME", "AMOUNT", "QTY", "AT_TS", "AT_TIME", "PHOTO"})
            QVERIFY2(sel.value(QString::fromLatin1(column)).isNull(), column);
        // Only the two inserted rows exist at this point.
        QVERIFY(!sel.fetch());
    }

    void affectedRowsAndScalar()
    {
        Statement update(m_conn, u"UPDATE T SET QTY = QTY WHERE ID STARTING WITH :ID"_qs);
        update.bind(u"ID"_qs, Value(u"nope"_qs));
        // "nope" starts no ID, so nothing is affected.
        update.execute();
        QCOMPARE(update.affectedRows(), 0);
        // STARTING WITH an empty string matches every ID, so both rows count. SET QTY = QTY still
        // counts rows even though no value changes.
        update.bind(u"ID"_qs, Value(QString()));
        update.execute();
        QCOMPARE(update.affectedRows(), 2);
        QCOMPARE(scalar(m_conn, u"SELECT COUNT(*) FROM T"_qs).toInt(), 2);
        // A query that returns no row gives a null Value.
        QVERIFY(scalar(m_conn, u"SELECT NAME FROM T WHERE ID = 'none'"_qs).isNull());
    }

    // One prepared statement takes text of any length the column holds, nulls between, text for
    // a number; text too long for the column is the engine's refusal, and the statement still works.
    void textOfEveryLengthThroughOneStatement()
    {
        Statement ins(m_conn, u"INSERT INTO T (ID, NAME, QTY) VALUES (:ID, :NAME, :QTY)"_qs);
        const QStringList names{u"a"_qs, QString(20, u'警'), QString(), u"ｶﾅ～①"_qs, QString(40, u'x')};
        Transaction tr(m_conn);
        for (int i = 0; i < names.size(); ++i) {
            ins.bind(u"ID"_qs, Value(u"L%1"_qs.arg(i)));
            ins.bind(u"NAME"_qs, names[i].isNull() ? Value() : Value(names[i]));
            // Odd rows bind QTY as text ("1", "3") and even rows as a 64-bit integer. The
            // read-back expects QTY == i either way.
            ins.bind(u"QTY"_qs, i % 2 ? Value(u"%1"_qs.arg(i)) : Value(std::int64_t(i)));
            ins.execute();
        }
        ins.bind(u"ID"_qs, Value(u"L9"_qs));
        // 21 characters is one more than VARCHAR(20) allows.
        ins.bind(u"NAME"_qs, Value(QString(21, u'警')));
        try {
            ins.execute();
            QFAIL("a name too long for its column was stored");
        } catch (const DbError &e) {
            QVERIFY2(e.text().contains(u"truncation"_qs), qPrintable(e.text()));
        }
        // The same prepared statement, still inside tr, takes a new NAME after the refused
        // execute.
        ins.bind(u"NAME"_qs, Value(u"b"_qs));
        ins.execute();
        tr.commit();
        Statement st(m_conn, u"SELECT NAME, QTY FROM T WHERE ID STARTING WITH 'L' ORDER BY ID"_qs);
        st.open();
        for (int i = 0; i < names.size(); ++i) {
            QVERIFY(st.fetch());
            QCOMPARE(st.value(0).isNull(), names[i].isNull());
            QCOMPARE(st.value(0).toText(), names[i]);
            QCOMPARE(st.value(1).toInt(), i);
        }
        // L9 sorts after L0 to L4, so it is the next row.
        QVERIFY(st.fetch());
        QCOMPARE(st.value(0).toText(), u"b"_qs);
        st.closeCursor();
        exec(m_conn, u"DELETE FROM T WHERE ID STARTING WITH 'L'"_qs);
    }

    // Rows go in whole blocks and a shorter last one, in order, with nulls and every type.
    void blockWriterSendsEveryRow_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("perBlock");
        QTest::newRow("none") << 0 << 7;
        QTest::newRow("one") << 1 << 7;
        QTest::newRow("exact blocks") << 21 << 7;
        // With 7 rows per block, 23 rows go as three full blocks plus a last block of 2. 21 rows
        // give exactly three blocks.
        QTest::newRow("short last block") << 23 << 7;
        QTest::newRow("one row a block") << 3 << 1;
    }
    void blockWriterSendsEveryRow()
    {
        QFETCH(int, rows);
        QFETCH(int, perBlock);
        exec(m_conn, u"DELETE FROM T WHERE ID STARTING WITH 'B'"_qs);
        Transaction tr(m_conn);
        // Each :Pn gets its type from the matching "TYPE OF COLUMN" string, in the same order as
        // the values in add.
        BlockWriter w(m_conn, u"INSERT INTO T (ID, NAME, AMOUNT, AT_TS) VALUES (:P0, :P1, :P2, :P3)"_qs,
                      {u"TYPE OF COLUMN T.ID"_qs, u"TYPE OF COLUMN T.NAME"_qs, u"TYPE OF COLUMN T.AMOUNT"_qs,
                       u"TYPE OF COLUMN T.AT_TS"_qs},
                      {perBlock, false});
        const QDateTime at(QDate(2013, 7, 1), QTime(8, 30), Qt::UTC);
        for (int i = 0; i < rows; ++i)
            w.add({Value(u"B%1"_qs.arg(i, 3, 10, QLatin1Char('0'))), i % 3 ? Value(u"警備%1"_qs.arg(i)) : Value(),
                   Value(Decimal4::fromRaw(12345 * i)), Value(at.addDays(i))});
        w.flush();
        tr.commit();
        // rowsSent counts rows, not blocks, so it equals rows whatever perBlock is.
        QCOMPARE(w.rowsSent(), qint64(rows));
        Statement st(m_conn, u"SELECT ID, NAME, AMOUNT, AT_TS FROM T WHERE ID STARTING WITH 'B' ORDER BY ID"_qs);
        st.open();
        int i = 0;
        for (; st.fetch(); ++i) {
            QCOMPARE(st.value(0).toText(), u"B%1"_qs.arg(i, 3, 10, QLatin1Char('0')));
            QCOMPARE(st.value(1).isNull(), i % 3 == 0);
            if (i % 3)
                QCOMPARE(st.value(1).toText(), u"警備%1"_qs.arg(i));
            QCOMPARE(st.value(2), Value(Decimal4::fromRaw(12345 * i)));
            QCOMPARE(st.value(3).toDateTime(), at.addDays(i));
        }
        QCOMPARE(i, rows);
        exec(m_conn, u"DELETE FROM T WHERE ID STARTING WITH 'B'"_qs);
    }

    // A row that matches nothing fails the block with Conflict, wherever it is in the block.
    void blockWriterReportsARowThatMatchedNothing()
    {
        exec(m_conn, u"DELETE FROM T WHERE ID STARTING WITH 'M'"_qs);
        exec(m_conn, u"INSERT INTO T (ID, QTY) VALUES ('M1', 1)"_qs);
        exec(m_conn, u"INSERT INTO T (ID, QTY) VALUES ('M2', 2)"_qs);
        // Each pass puts an ID that exists in no row between two that do. tr is never committed,
        // so M1 and M2 keep their quantities of 1 and 2.
        for (const QString &missing : {u"M0"_qs, u"M9"_qs}) {
            Transaction tr(m_conn);
            BlockWriter w(m_conn, u"UPDATE T SET QTY = QTY + 10 WHERE ID = :P0"_qs, {u"TYPE OF COLUMN T.ID"_qs}, {5, true});
            w.add({Value(u"M1"_qs)});
            w.add({Value(missing)});
            w.add({Value(u"M2"_qs)});
            try {
                w.flush();
                QFAIL("no conflict reported");
            } catch (const DbError &e) {
                QCOMPARE(e.category(), ErrorCategory::Conflict);
            }
        }
        Transaction tr(m_conn);
        BlockWriter w(m_conn, u"UPDATE T SET QTY = QTY + 10 WHERE ID = :P0"_qs, {u"TYPE OF COLUMN T.ID"_qs}, {5, true});
        w.add({Value(u"M1"_qs)});
        w.add({Value(u"M2"_qs)});
        w.flush();
        tr.commit();
        // Only the last writer's +10 on each row stays: 11 + 12 = 23. This shows both failed
        // passes left nothing behind.
        QCOMPARE(scalar(m_conn, u"SELECT SUM(QTY) FROM T WHERE ID STARTING WITH 'M'"_qs).toInt(), 23);
        exec(m_conn, u"DELETE FROM T WHERE ID STARTING WITH 'M'"_qs);
    }

    void secondTransactionIsRefused()
    {
        Transaction first(m_conn);
        QVERIFY(m_conn.inTransaction());
        try {
            Transaction second(m_conn);
            QFAIL("a second transaction started");
        } catch (const DbError &e) {
            // A connection holds one transaction at a time, and the second constructor throws
            // instead of nesting.
            QCOMPARE(e.category(), ErrorCategory::TransactionOpen);
        }
        first.rollback();
        QVERIFY(!m_conn.inTransaction());
        // third is rolled back by its destructor when the slot ends, so T is left unchanged.
        Transaction third(m_conn); // allowed again
        QVERIFY(third.isActive());
    }

    void rollbackUndoesAndStatementsJoinTheActiveTransaction()
    {
        {
            Transaction tr(m_conn);
            // exec runs inside tr, so the count on the same connection already sees 0 rows.
            exec(m_conn, u"DELETE FROM T"_qs);
            QCOMPARE(scalar(m_conn, u"SELECT COUNT(*) FROM T"_qs).toInt(), 0);
        } // destructor rolls back
        // The 2 rows left by roundTripsEveryType are back after the rollback.
        QCOMPARE(scalar(m_conn, u"SELECT COUNT(*) FROM T"_qs).toInt(), 2);
    }

    void errorsCarryCategory()
    {
        try {
            // The emoji cannot be stored in the column's character set, and the error is classed
            // as Transliteration.
            exec(m_conn, u"INSERT INTO T (ID, NAME) VALUES ('0000000003', :N)"_qs, {{u"N"_qs, Value(u"丸😀"_qs)}});
            QFAIL("the database took a character Shift-JIS cannot hold");
        } catch (const DbError &e) {
            QCOMPARE(e.category(), ErrorCategory::Transliteration);
        }
        try {
            exec(m_conn, u"SELECT NOPE FROM T"_qs);
            QFAIL("bad column accepted");
        } catch (const DbError &e) {
            // An unknown column falls under Other, and the engine's text names it.
            QCOMPARE(e.category(), ErrorCategory::Other);
            QVERIFY(e.text().contains(u"NOPE"_qs));
        }
    }

    void remoteStringsAreRecognised_data()
    {
        QTest::addColumn<QString>("database");
        QTest::addColumn<bool>("remote");
        QTest::newRow("path") << u"/var/lib/DATA.FDB"_qs << false;
        // The drive letter's colon alone does not make a host.
        QTest::newRow("drive") << u"C:\\Tamarack\\data\\DATA.FDB"_qs << false;
        QTest::newRow("ip") << u"127.0.0.1:/srv/DATA.FDB"_qs << true;
        QTest::newRow("name") << u"server:C:\\data\\DATA.FDB"_qs << true;
        QTest::newRow("port") << u"server/3051:/srv/DATA.FDB"_qs << true;
        QTest::newRow("pipe") << u"\\\\server\\C:\\data\\DATA.FDB"_qs << true;
    }

    void remoteStringsAreRecognised()
    {
        QFETCH(QString, database);
        QFETCH(bool, remote);
        QCOMPARE(isRemoteDatabase(database), remote);
    }
};

QTEST_GUILESS_MAIN(TestStatement)
#include "tst_statement.moc"
