#include "db/BlockWriter.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Statement.h"
#include "db/Transaction.h"

#include <QDir>
#include <memory>
#include <optional>
#include <QUuid>
#include <QtTest>

using namespace tamarack;
using namespace tamarack::db;

// Runs against the Firebird server CI starts on 127.0.0.1; skipped when none is configured.
class TestServer : public QObject {
    Q_OBJECT

    // A new database's name on the test server; empty when none is configured.
    static std::optional<ConnectParams> serverDatabase()
    {
        const QString host = qEnvironmentVariable("TAMARACK_TEST_SERVER");
        const QString dir = qEnvironmentVariable("TAMARACK_TEST_SERVER_DIR");
        if (host.isEmpty() || dir.isEmpty())
            return std::nullopt;
        const QString file = QDir(dir).filePath(u"server-%1.fdb"_qs.arg(QUuid::createUuid().toString(QUuid::Id128)));
        return ConnectParams{host + u':' + file, qEnvironmentVariable("TAMARACK_TEST_SERVER_USER"),
                             qEnvironmentVariable("TAMARACK_TEST_SERVER_PASSWORD")};
    }

private slots:
    void createsAndUsesDatabaseOverTcp()
    {
        const auto server = serverDatabase();
        if (!server)
            QSKIP("no Firebird test server configured (TAMARACK_TEST_SERVER)");
        const ConnectParams params = *server;
        QVERIFY(isRemoteDatabase(params.database));
        {
            Connection c;
            c.create(params);
            exec(c, u"CREATE TABLE T (ID VARCHAR(10), NAME VARCHAR(20))"_qs);
            Transaction tr(c);
            exec(c, u"INSERT INTO T VALUES (:ID, :NAME)"_qs, {{u"ID"_qs, Value(u"0000000001"_qs)}, {u"NAME"_qs, Value(u"交通誘導"_qs)}});
            tr.commit();
        }
        Connection again;
        again.open(params);
        QCOMPARE(scalar(again, u"SELECT NAME FROM T"_qs).toText(), u"交通誘導"_qs);
        again.dropDatabase(); // leave no file behind on the server
        QVERIFY(!again.isOpen());
    }

    // Through a server, rows go in blocks: a row of a block that matches nothing fails the
    // block with Conflict wherever it is in the block, and the blocks before it stay undone
    // with the transaction; rows that all match are all written.
    void blockOfRowsReportsARowThatMatchedNothing()
    {
        const auto server = serverDatabase();
        if (!server)
            QSKIP("no Firebird test server configured (TAMARACK_TEST_SERVER)");
        Connection c;
        c.create(*server);
        exec(c, u"CREATE TABLE T (ID VARCHAR(10) NOT NULL PRIMARY KEY, QTY INTEGER)"_qs);
        {
            Transaction tr(c);
            for (int i = 0; i < 12; ++i)
                exec(c, u"INSERT INTO T VALUES (:ID, 1)"_qs, {{u"ID"_qs, Value(u"R%1"_qs.arg(i, 2, 10, QLatin1Char('0')))}});
            tr.commit();
        }
        const auto update = [&c] {
            return std::make_unique<BlockWriter>(c, u"UPDATE T SET QTY = QTY + 10 WHERE ID = :P0"_qs,
                                                 QStringList{u"TYPE OF COLUMN T.ID"_qs}, BlockWriter::Options{4, true});
        };
        for (const int missingAt : {0, 5, 11}) {
            Transaction tr(c);
            const auto w = update();
            QVERIFY(w->rowsPerBlock() > 1);
            try {
                for (int i = 0; i < 12; ++i)
                    w->add({Value(i == missingAt ? u"NONE"_qs : u"R%1"_qs.arg(i, 2, 10, QLatin1Char('0')))});
                w->flush();
                QFAIL("no conflict reported");
            } catch (const DbError &e) {
                QCOMPARE(e.category(), ErrorCategory::Conflict);
            }
        }
        QCOMPARE(scalar(c, u"SELECT SUM(QTY) FROM T"_qs).toInt(), 12);
        {
            Transaction tr(c);
            const auto w = update();
            for (int i = 0; i < 12; ++i)
                w->add({Value(u"R%1"_qs.arg(i, 2, 10, QLatin1Char('0')))});
            w->flush();
            tr.commit();
        }
        QCOMPARE(scalar(c, u"SELECT SUM(QTY) FROM T"_qs).toInt(), 12 * 11);
        c.dropDatabase();
    }
};

QTEST_GUILESS_MAIN(TestServer)
#include "tst_server.moc"
