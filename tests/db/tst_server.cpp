#include "db/Connection.h"
#include "db/Statement.h"
#include "db/Transaction.h"

#include <QDir>
#include <QUuid>
#include <QtTest>

using namespace tamarack;
using namespace tamarack::db;

// Runs against the Firebird server CI starts on 127.0.0.1; skipped when none is configured.
class TestServer : public QObject {
    Q_OBJECT

private slots:
    void createsAndUsesDatabaseOverTcp()
    {
        const QString host = qEnvironmentVariable("TAMARACK_TEST_SERVER");
        const QString dir = qEnvironmentVariable("TAMARACK_TEST_SERVER_DIR");
        if (host.isEmpty() || dir.isEmpty())
            QSKIP("no Firebird test server configured (TAMARACK_TEST_SERVER)");
        const QString file = QDir(dir).filePath(u"server-%1.fdb"_qs.arg(QUuid::createUuid().toString(QUuid::Id128)));
        const ConnectParams params{host + u':' + file, qEnvironmentVariable("TAMARACK_TEST_SERVER_USER"),
                                   qEnvironmentVariable("TAMARACK_TEST_SERVER_PASSWORD")};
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
};

QTEST_GUILESS_MAIN(TestServer)
#include "tst_server.moc"
