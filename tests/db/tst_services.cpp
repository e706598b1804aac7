/*
 * Tests the database backup and restore services, both on embedded temporary databases and, when
 * environment variables name one, through a Firebird server. The helpers fill and rows share one
 * table layout: fill creates T and commits 500 rows, and rows reads them back in ID order as
 * pipe-joined text. Comparing two such lists checks a restored copy against its source row by row.
 * Backups go either to a file or to a callback that receives bytes, and restores read either a
 * file or bytes pulled from a callback. Each test makes its own file names; the server test drops
 * every database it made and removes its backup file.
 */
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Services.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "support/TempDatabase.h"

#include <QDir>
#include <QFileInfo>
#include <QUuid>
#include <QtTest>

#include <algorithm>
#include <cstring>

using namespace tamarack;
using namespace tamarack::db;

namespace {
QStringList rows(Connection &c)
{
    QStringList out;
    // The ORDER BY ID makes the list order fixed, so two databases with the same rows give equal
    // lists.
    Statement st(c, u"SELECT ID, NAME, AMOUNT FROM T ORDER BY ID"_qs);
    st.open();
    while (st.fetch())
        out << st.value(0).toText() + u'|' + st.value(1).toText() + u'|' + st.value(2).toText();
    return out;
}

void fill(Connection &c)
{
    exec(c, u"CREATE TABLE T (ID VARCHAR(10) NOT NULL PRIMARY KEY, NAME VARCHAR(20), AMOUNT DOUBLE PRECISION)"_qs);
    Transaction tr(c);
    Statement ins(c, u"INSERT INTO T VALUES (:ID, :NAME, :AMOUNT)"_qs);
    for (int i = 1; i <= 500; ++i) {
        // IDs are zero-padded to ten digits (1 becomes 0000000001), so text order matches numeric
        // order and the later "ID > '0000000100'" delete keeps exactly rows 1 to 100.
        ins.bind(u"ID"_qs, Value(u"%1"_qs.arg(i, 10, 10, QLatin1Char('0'))));
        ins.bind(u"NAME"_qs, Value(u"隊員%1"_qs.arg(i)));
        // The raw value grows with the row number, e.g. 24690 for row 2, so each row carries a
        // distinct amount to compare after restore.
        ins.bind(u"AMOUNT"_qs, Value(Decimal4::fromRaw(i * 12345)));
        ins.execute();
    }
    // A single commit covers all 500 inserts, so later reads and backups see every row.
    tr.commit();
}
}

class TestServices : public QObject {
    Q_OBJECT

private slots:
    void serviceTargets_data()
    {
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("manager");
        QTest::addColumn<QString>("path");
        QTest::newRow("embedded") << u"/data/DATA.FDB"_qs << u"service_mgr"_qs << u"/data/DATA.FDB"_qs;
        QTest::newRow("tcp") << u"127.0.0.1:/srv/DATA.FDB"_qs << u"127.0.0.1:service_mgr"_qs << u"/srv/DATA.FDB"_qs;
        // Only the host's colon is taken off; the drive letter's colon stays in the path.
        QTest::newRow("windows path") << u"srv:C:\\data\\DATA.FDB"_qs << u"srv:service_mgr"_qs << u"C:\\data\\DATA.FDB"_qs;
        QTest::newRow("pipe") << u"\\\\srv\\C:\\data\\DATA.FDB"_qs << u"\\\\srv\\service_mgr"_qs << u"C:\\data\\DATA.FDB"_qs;
    }

    void serviceTargets()
    {
        QFETCH(QString, database);
        QFETCH(QString, manager);
        QFETCH(QString, path);
        const ServiceTarget t = serviceTargetOf(database);
        QCOMPARE(t.manager, manager);
        QCOMPARE(t.path, path);
    }

    // The program keeps its embedded attachment open while it backs up.
    void backupWhileConnectedRestoresTheSameRows()
    {
        test::TempDatabase tmp;
        Connection c;
        c.create(tmp.params());
        fill(c);
        const QStringList before = rows(c);
        const QString gbk = tmp.path(u"DATA.GBK"_qs);
        QStringList output;
        // The backup runs while c is still attached. The callback collects the engine's progress
        // lines, which must not be empty.
        backupDatabase(tmp.params(), gbk, [&](const QString &line) { output << line; });
        QVERIFY(QFileInfo(gbk).size() > 0);
        QVERIFY(!output.isEmpty());
        QVERIFY(c.isOpen());
        exec(c, u"DELETE FROM T WHERE ID > '0000000100'"_qs); // later changes are not in the backup

        // The restore is checked against the rows taken before the delete, so it must hold all
        // 500.
        restoreDatabase(tmp.params(u"RESTORED.FDB"_qs), gbk, RestoreMode::CreateNew);
        Connection restored;
        restored.open(tmp.params(u"RESTORED.FDB"_qs));
        QCOMPARE(rows(restored), before);

        // A second restore into an existing file is refused unless asked to replace it.
        restored.close();
        QVERIFY_THROWS_EXCEPTION(DbError, restoreDatabase(tmp.params(u"RESTORED.FDB"_qs), gbk, RestoreMode::CreateNew));
        restoreDatabase(tmp.params(u"RESTORED.FDB"_qs), gbk, RestoreMode::Replace);
        restored.open(tmp.params(u"RESTORED.FDB"_qs));
        // The row count is 500, not the 100 left in the source, because the restore again uses the
        // backup made before the delete.
        QCOMPARE(rows(restored).size(), 500);
    }

    // The backup through the engine's standard output and back through its standard input,
    // in blocks of every size the engine asks for; a backup of a database that is not there
    // fails instead of giving an empty stream.
    void streamedBackupRestoresTheSameRows()
    {
        test::TempDatabase tmp;
        Connection c;
        c.create(tmp.params());
        fill(c);
        QByteArray stream;
        // The sink appends every chunk, so the whole backup is held in memory for the restore
        // below.
        backupDatabaseTo(tmp.params(), [&](const char *data, qint64 size) { stream.append(data, size); });
        QVERIFY(stream.size() > 10000);
        qint64 at = 0;
        int reads = 0;
        QStringList output;
        restoreDatabaseFrom(
            tmp.params(u"STREAMED.FDB"_qs),
            [&](char *data, qint64 max) {
                ++reads;
                // Each read hands over at most 7777 bytes, below the 8192 passed below, and only
                // what is left near the end. For example, a 20000-byte stream gives 7777, 7777,
                // 4446 and then 0. The check that at equals the stream size shows the restore read
                // all of it.
                const qint64 n = std::min<qint64>({max, stream.size() - at, 7777});
                memcpy(data, stream.constData() + at, size_t(n));
                at += n;
                return n;
            },
            RestoreMode::CreateNew, 8192, [&](const QString &line) { output << line; });
        QCOMPARE(at, stream.size());
        // The 7777-byte cap alone forces more than one read for a stream over 10000 bytes.
        QVERIFY(reads > 1);
        QVERIFY(!output.isEmpty());
        Connection restored;
        restored.open(tmp.params(u"STREAMED.FDB"_qs));
        QCOMPARE(rows(restored), rows(c));

        QVERIFY_THROWS_EXCEPTION(DbError, backupDatabaseTo(tmp.params(u"MISSING.FDB"_qs), [](const char *, qint64) {}));
        // A cut stream fails the restore.
        at = 0;
        QVERIFY_THROWS_EXCEPTION(DbError, restoreDatabaseFrom(
                                              tmp.params(u"CUT.FDB"_qs),
                                              [&](char *data, qint64 max) {
                                                  // Here at is reset and the reader stops at half the
                                                  // stream, returning 0 from then on. The restore sees
                                                  // a truncated backup and has to throw.
                                                  const qint64 n = std::min<qint64>(max, stream.size() / 2 - at);
                                                  memcpy(data, stream.constData() + at, size_t(n));
                                                  at += n;
                                                  return n;
                                              },
                                              RestoreMode::CreateNew));
    }

    void brokenBackupFileFails()
    {
        test::TempDatabase tmp;
        const QString gbk = tmp.path(u"BROKEN.GBK"_qs);
        QFile f(gbk);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a backup");
        f.close();
        // Bytes that are not a backup make the restore throw. The serverVersion call afterwards
        // must still report a Firebird version.
        QVERIFY_THROWS_EXCEPTION(DbError, restoreDatabase(tmp.params(u"X.FDB"_qs), gbk, RestoreMode::CreateNew));
        QVERIFY(serverVersion(tmp.params()).contains(u"Firebird"_qs));
    }

    // This test is skipped unless both the host and directory variables are set. Every name
    // derives from one new UUID, so separate runs do not touch each other's files.
    void backupAndRestoreThroughTheServer()
    {
        const QString host = qEnvironmentVariable("TAMARACK_TEST_SERVER");
        const QString dir = qEnvironmentVariable("TAMARACK_TEST_SERVER_DIR");
        if (host.isEmpty() || dir.isEmpty())
            QSKIP("no Firebird test server configured (TAMARACK_TEST_SERVER)");
        const QString id = QUuid::createUuid().toString(QUuid::Id128);
        // Builds "host:dir/file" together with the user and password taken from the environment.
        auto params = [&](const QString &file) {
            return ConnectParams{host + u':' + QDir(dir).filePath(file), qEnvironmentVariable("TAMARACK_TEST_SERVER_USER"),
                                 qEnvironmentVariable("TAMARACK_TEST_SERVER_PASSWORD")};
        };
        Connection c;
        c.create(params(id + u".fdb"_qs));
        fill(c);
        // Streamed: the bytes are this process's, the server reads and writes no file for them.
        QByteArray stream;
        // The streamed round trip restores into a second name, which is dropped once it matches.
        backupDatabaseTo(params(id + u".fdb"_qs), [&](const char *data, qint64 size) { stream.append(data, size); });
        qint64 at = 0;
        restoreDatabaseFrom(params(id + u"-streamed.fdb"_qs), [&](char *data, qint64 max) {
            const qint64 n = std::min<qint64>(max, stream.size() - at);
            memcpy(data, stream.constData() + at, size_t(n));
            at += n;
            return n;
        }, RestoreMode::CreateNew);
        {
            Connection streamed;
            streamed.open(params(id + u"-streamed.fdb"_qs));
            QCOMPARE(rows(streamed), rows(c));
            streamed.dropDatabase();
        }
        // The file-based round trip comes next and uses the same UUID prefix for the .gbk and for
        // the restored database.
        const QString gbk = QDir(dir).filePath(id + u".gbk"_qs);
        backupDatabase(params(id + u".fdb"_qs), gbk);
        restoreDatabase(params(id + u"-restored.fdb"_qs), gbk, RestoreMode::CreateNew);
        Connection restored;
        restored.open(params(id + u"-restored.fdb"_qs));
        QCOMPARE(rows(restored), rows(c));
        restored.dropDatabase();
        c.dropDatabase();
        QFile::remove(gbk);
    }
};

QTEST_GUILESS_MAIN(TestServices)
#include "tst_services.moc"
