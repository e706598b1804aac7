/*
 * Tests backing up and restoring the business database through the maintenance layer. Most cases
 * use an embedded database in a temporary folder; two cases run through a Firebird server only
 * when environment variables name one. Helpers build a database with a chosen number of work
 * records and take its backup, then make cut or bit-flipped copies of it and count the safety
 * copies left beside the database. Each restore case changes the company name after the backup, so
 * the name read afterwards shows whether the database was replaced or left alone. The T_JISSEKI
 * row count checks whether the data came back whole.
 */
#include "data/Schema.h"
#include "data/settings/Config.h"
#include "data/settings/SettingsSandbox.h"
#include "db/Services.h"
#include "db/DbError.h"
#include "db/SqlScript.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "maintenance/Backup.h"
#include "maintenance/BackupManifest.h"
#include "maintenance/Restore.h"
#include "support/RecordingMessages.h"
#include "support/TempDatabase.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

#include <atomic>
#include <map>
#include <thread>

using namespace tamarack;
using namespace tamarack::maintenance;

namespace {
// Reads the company name. Tests write a marker value here before a restore and read it afterwards
// to see which database is in place.
QString companyName(db::Connection &c)
{
    return db::scalar(c, u"SELECT KAISYA_NAME FROM T_KAISYA"_qs).toText();
}

// Counts T_JISSEKI rows. The int narrowing is enough, since these tests insert at most 20000 rows.
int workRecords(db::Connection &c)
{
    return int(db::scalar(c, u"SELECT COUNT(*) FROM T_JISSEKI"_qs).toInt());
}

// Enough rows that a backup is a few megabytes: a cut lands in the data, not in the header.
void addWorkRecords(db::Connection &c, int count)
{
    // Inserts `count` rows in a single EXECUTE BLOCK instead of `count` separate statements. SET
    // TERM switches the terminator to ^ so the semicolons inside the block stay part of one
    // statement. Each ID is the loop index padded to ten digits, so index 42 becomes 0000000042
    // and indexes 0–99 are exactly the IDs below '0000000100'. Dates cycle over 365 days, SYAIN_ID
    // over 97 values and GENBA_ID over 13.
    db::runSqlScript(c, uR"(SET TERM ^ ;
EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN
        WHILE (I < %1) DO BEGIN
            INSERT INTO T_JISSEKI (JISSEKI_ID, JISSEKI_DATE, SYAIN_ID, GENBA_ID)
            VALUES (LPAD(:I, 10, '0'), DATEADD(MOD(:I, 365) DAY TO TIMESTAMP '2013-01-01'), LPAD(MOD(:I, 97), 10, '0'),
                    LPAD(MOD(:I, 13), 10, '0'));
            I = I + 1;
        END END^
SET TERM ; ^
)"_qs.arg(count));
}

// Writes the leading `fraction` of the source's bytes to `to` and returns `to`. The length is
// truncated: 0.5 of a 1000001-byte file keeps 500000 bytes.
QString cutCopy(const QString &from, const QString &to, double fraction)
{
    QFile in(from);
    in.open(QIODevice::ReadOnly);
    const QByteArray all = in.readAll();
    QFile out(to);
    out.open(QIODevice::WriteOnly);
    out.write(all.left(qsizetype(all.size() * fraction)));
    return to;
}

// Lists files in `dir` matching *.before-restore-*, the names the safety-copy checks here look
// for. An empty list means no such file was left behind.
QStringList safetyCopies(const QString &dir)
{
    return QDir(dir).entryList({u"*.before-restore-*"_qs}, QDir::Files);
}

// A business database with `records` work records on `business`, and its backup WHOLE.GBK.
QString databaseWithBackup(const test::TempDatabase &tmp, db::Connection &business, int records)
{
    createBusinessDatabase(business, tmp.params());
    addWorkRecords(business, records);
    const QString whole = tmp.path(u"WHOLE.GBK"_qs);
    QString error;
    // QVERIFY only works in functions returning void, so a failed backup is reported by throwing
    // std::runtime_error carrying the backup's error text.
    if (!backupBusinessDatabase(business.params(), whole, &error))
        throw std::runtime_error(error.toStdString());
    return whole;
}

// Returns the whole file. If the file cannot be opened, QFile::readAll yields an empty array.
QByteArray readAll(const QString &file)
{
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// QVERIFY inside a void helper returns only from this helper. The failure is still recorded, but
// the calling slot carries on.
void writeAll(const QString &file, const QByteArray &bytes)
{
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// A fresh database on the test server; skips without one. Dropped with the object.
struct ServerDatabase {
    // Filled only by start(): host:path, where the path is <serverDir>/<id>.fdb, plus the user and
    // password from the environment.
    db::ConnectParams params;
    // Server-side folder for the test database. The destructor does nothing while it is empty.
    QString serverDir;
    // Random 128-bit id as plain hex digits. It makes the database name unique per object and lets
    // the destructor delete every file whose name starts with it.
    QString id = QUuid::createUuid().toString(QUuid::Id128);

    // Returns false unless both TAMARACK_TEST_SERVER and TAMARACK_TEST_SERVER_DIR are set. The
    // user and password may be empty.
    bool start()
    {
        const QString host = qEnvironmentVariable("TAMARACK_TEST_SERVER");
        serverDir = qEnvironmentVariable("TAMARACK_TEST_SERVER_DIR");
        if (host.isEmpty() || serverDir.isEmpty())
            return false;
        params = {host + u':' + QDir(serverDir).filePath(id + u".fdb"_qs), qEnvironmentVariable("TAMARACK_TEST_SERVER_USER"),
                  qEnvironmentVariable("TAMARACK_TEST_SERVER_PASSWORD")};
        return true;
    }
    // Drops the database through a fresh connection and ignores DbError, because the database may
    // never have been created or may already have been dropped by the steps. It then deletes every
    // file in serverDir starting with the id, as seen from this machine, such as side files
    // created next to the database.
    ~ServerDatabase()
    {
        if (serverDir.isEmpty())
            return;
        try {
            db::Connection c;
            c.open(params);
            c.dropDatabase();
        } catch (const db::DbError &) {
        }
        for (const QString &f : QDir(serverDir).entryList({id + u"*"_qs}, QDir::Files))
            QFile::remove(QDir(serverDir).filePath(f));
    }
};

// A folder of this desk that the server's own user cannot write into (nor read).
struct DeskFolder {
    QTemporaryDir dir;
    // Sets the folder to 0700 (owner read, write and execute only), so group and others can
    // neither list nor enter it.
    DeskFolder() { QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner); }
    QString path(const QString &name) const { return dir.filePath(name); }
};
}

namespace {

void restoreThroughServerSteps()
{
    ServerDatabase server;
    if (!server.start())
        QSKIP("no Firebird test server configured (TAMARACK_TEST_SERVER)");
    const db::ConnectParams &params = server.params;
    db::Connection business;
    createBusinessDatabase(business, params);
    addWorkRecords(business, 20000);

    // The backup lands in the desk's own folder, which the server cannot even enter.
    DeskFolder desk;
    const QString whole = desk.path(u"DATA.GBK"_qs);
    QString error;
    QVERIFY2(backupBusinessDatabase(params, whole, &error), qPrintable(error));
    QCOMPARE(inspectBackupFile(whole).kind, BackupKind::Proven);
    QCOMPARE(inspectBackupFile(whole).manifest.rowCounts.value(u"T_JISSEKI"_qs), 20000);
    // Masks the group and other read bits. An empty result means only the owner may read the
    // backup.
    QCOMPARE(QFileInfo(whole).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
    const QString cut = cutCopy(whole, desk.path(u"CUT.GBK"_qs), 0.5);
    db::exec(business, u"UPDATE T_KAISYA SET KAISYA_NAME = '現在'"_qs);

    // The cut copy must be refused without touching the database: the marker name and all 20000
    // rows must still be there.
    const RestoreResult refused = restoreBusinessDatabase(business, params, cut);
    QVERIFY(!refused.ok);
    QCOMPARE(companyName(business), u"現在"_qs);
    QCOMPARE(workRecords(business), 20000);

    // Another desk on the database: nothing is replaced.
    {
        // `other` stays attached until the block ends, so the restore sees one extra attachment
        // and must fail with otherDesksAttachedMessage().
        db::Connection other;
        other.open(params);
        const RestoreResult r = restoreBusinessDatabase(business, params, whole);
        QVERIFY(!r.ok);
        QCOMPARE(r.error, otherDesksAttachedMessage());
        QCOMPARE(companyName(business), u"現在"_qs);
    }

    // What an interrupted run left on the server.
    {
        // Creates an empty database at <database>.restoring and closes it on leaving scope. The
        // restore at 185 must go ahead despite it.
        db::Connection leftover;
        db::ConnectParams side = params;
        side.database += u".restoring"_qs;
        leftover.create(side);
    }
    // Deletes the rows with indexes 0–99, leaving 19900. Getting 20000 back proves the data came
    // from the backup, and the safety copy's 19900 proves it holds the replaced state.
    db::exec(business, u"DELETE FROM T_JISSEKI WHERE JISSEKI_ID < '0000000100'"_qs);
    RestoreOptions options;
    // Sends the safety copy to the desk folder. r.safetyFolder comes back with native separators,
    // hence the fromNativeSeparators at 190.
    options.safetyFolder = desk.dir.path();
    const RestoreResult r = restoreBusinessDatabase(business, params, whole, options);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(workRecords(business), 20000);
    QVERIFY(r.safetyCopy.startsWith(desk.dir.path()));
    QVERIFY(r.safetyCopy.endsWith(u".GBK"_qs));
    QCOMPARE(QDir::fromNativeSeparators(r.safetyFolder), desk.dir.path());
    // The kept copy is itself a proven backup of the replaced database.
    const BackupInspection kept = inspectBackupFile(r.safetyCopy);
    QCOMPARE(kept.kind, BackupKind::Proven);
    QCOMPARE(kept.manifest.rowCounts.value(u"T_JISSEKI"_qs), 20000 - 100);
    // Dropped here, so the destructor's own drop fails and its DbError is ignored.
    business.dropDatabase();
}

// The backup at exit through a server writes the desk's numbered files and moves the count on.
void autoBackupThroughServerSteps()
{
    ServerDatabase server;
    if (!server.start())
        QSKIP("no Firebird test server configured (TAMARACK_TEST_SERVER)");
    // sandbox.raw() at 217 reads back the count that runAutoBackup stored.
    SettingsSandbox sandbox;
    db::Connection business;
    createBusinessDatabase(business, server.params);
    DeskFolder desk;
    settings::Config config;
    config.load();
    config.path.BACKUP_PATH = desk.dir.path();
    // With max 2 and last number 1, the first run writes auto2.gbk (next after 1 is 2). The second
    // wraps to auto1.gbk (next after 2 at max 2 is 1), leaving 1 stored.
    config.kankyo.BACKUP_COUNT_MAX = 2;
    config.kankyo.BackUpCount = 1;
    test::RecordingMessages messages;
    QVERIFY(runAutoBackup(config, business, messages));
    QVERIFY(runAutoBackup(config, business, messages));
    // Any recorded message fails the check, and its texts are joined one per line into the failure
    // report.
    QVERIFY2(messages.entries.isEmpty(), qPrintable(messages.texts().join(u'\n')));
    QCOMPARE(sandbox.raw()->value(u"Kankyo/BackUpCount"_qs).toInt(), 1);
    for (const QString &name : {u"auto1.gbk"_qs, u"auto2.gbk"_qs})
        QCOMPARE(inspectBackupFile(desk.path(name)).kind, BackupKind::Proven);

    // And such a file restores through the server.
    db::exec(business, u"UPDATE T_KAISYA SET KAISYA_NAME = '変更後'"_qs);
    // Both auto files predate this rename, so restoring auto1.gbk must change the name back.
    const QString before = companyName(business);
    const RestoreResult r = restoreBusinessDatabase(business, server.params, desk.path(u"auto1.gbk"_qs));
    QVERIFY2(r.ok, qPrintable(r.error));
    QVERIFY(companyName(business) != before);
    business.dropDatabase();
}

} // namespace

// QtTest runs private slots in declaration order, which is why the server restore slot comes
// first.
class TestBackup : public QObject {
    Q_OBJECT

private slots:
    // First in the run: the embedded engine's restore of a cut-off backup below leaves a thread
    // behind that still touches the process's standard input, where a later socket may sit.
    // Through a server: a cut-off backup is refused with the database untouched, a side file an
    // interrupted run left behind does not block the next restore, and the replaced database
    // is kept as a backup on the server.
    // A failure on the server names its reason instead of aborting the test run.
    void restoreThroughTheServer()
    {
        try {
            restoreThroughServerSteps();
        } catch (const std::exception &e) {
            QFAIL(e.what());
        }
    }

    // Same wrapping as restoreThroughTheServer: a std::exception from the steps becomes a failure
    // carrying its text.
    void autoBackupThroughTheServer()
    {
        try {
            autoBackupThroughServerSteps();
        } catch (const std::exception &e) {
            QFAIL(e.what());
        }
    }


    // A last below max steps up by one; a last at or above max restarts at 1. A last of 0 expects
    // 2, the same as a last of 1.
    void autoBackupNumbers_data()
    {
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("max");
        QTest::addColumn<int>("next");
        QTest::newRow("cycle restarts") << 3 << 3 << 1;
        QTest::newRow("after the first") << 1 << 3 << 2;
        QTest::newRow("fresh settings") << 1 << 20 << 2;
        QTest::newRow("unreadable count") << 0 << 20 << 2;
        QTest::newRow("max lowered below last") << 15 << 3 << 1;
    }

    void autoBackupNumbers()
    {
        QFETCH(int, last);
        QFETCH(int, max);
        QFETCH(int, next);
        QCOMPARE(nextAutoBackupNumber(last, max), next);
    }

    void names()
    {
        // The date is formatted yyyyMMdd, so 5 June 2024 becomes 20240605.
        QCOMPARE(defaultBackupFileName(u"1.5.1"_qs, QDate(2024, 6, 5)), u"Tamarack_1.5.1_20240605.GBK"_qs);
        // The folder joined with auto<number>.gbk.
        QCOMPARE(autoBackupFile(u"/b"_qs, 12), u"/b/auto12.gbk"_qs);
    }

    void autoBackupWritesTheNextFileAndRemembersIt()
    {
        SettingsSandbox sandbox;
        test::TempDatabase tmp;
        db::Connection business;
        createBusinessDatabase(business, tmp.params());
        settings::Config config;
        config.load();
        // A subfolder that does not exist, so the first run must fail.
        config.path.BACKUP_PATH = tmp.dir() + u"/missing"_qs;
        test::RecordingMessages messages;
        QVERIFY(!runAutoBackup(config, business, messages));
        QVERIFY(messages.texts(u"error"_qs).value(0).startsWith(u"バックアップに失敗しました。\r\n\r\n※バックアップファイルの保存先フォルダが存在しません。"_qs));
        // The failed run leaves the count at 1, so the next run still writes auto2.gbk.
        QCOMPARE(config.kankyo.BackUpCount, 1);

        config.path.BACKUP_PATH = tmp.dir();
        // With max 3 the three runs write auto2, auto3 and then auto1, leaving 1 stored.
        config.kankyo.BACKUP_COUNT_MAX = 3;
        QVERIFY(runAutoBackup(config, business, messages));
        QVERIFY(QFileInfo(tmp.dir() + u"/auto2.gbk"_qs).size() > 0);
        QVERIFY(runAutoBackup(config, business, messages));
        QVERIFY(runAutoBackup(config, business, messages));
        QVERIFY(QFileInfo::exists(tmp.dir() + u"/auto1.gbk"_qs));
        QCOMPARE(sandbox.raw()->value(u"Kankyo/BackUpCount"_qs).toInt(), 1);

        business.close();
        // With the connection closed, runAutoBackup must return false.
        QVERIFY(!runAutoBackup(config, business, messages)); // nothing to back up
    }

    // A backup taken while connected comes back whole; the replaced file is kept aside.
    void restoreReplacesTheDatabaseAndKeepsASafetyCopy()
    {
        test::TempDatabase tmp;
        db::Connection business;
        createBusinessDatabase(business, tmp.params());
        // This value is in the backup; the update at 324 comes after it, so it lives only in the
        // replaced database.
        db::exec(business, u"UPDATE T_KAISYA SET KAISYA_NAME = 'バックアップ時点'"_qs);
        const QString gbk = tmp.path(u"Tamarack_test.GBK"_qs);
        QString error;
        QVERIFY(backupBusinessDatabase(business.params(), gbk, &error));
        db::exec(business, u"UPDATE T_KAISYA SET KAISYA_NAME = 'その後の変更'"_qs);

        // The business connection's own attachment is not counted: 0 alone, 1 while `other` is
        // open. `other` is closed again before the restore.
        QCOMPARE(otherAttachmentCount(business), 0);
        {
            db::Connection other;
            other.open(tmp.params());
            QCOMPARE(otherAttachmentCount(business), 1);
        }

        const RestoreResult r = restoreBusinessDatabase(business, tmp.params(), gbk);
        QVERIFY2(r.ok, qPrintable(r.error));
        // After a successful restore the same connection is open again, on the restored database.
        QVERIFY(business.isOpen());
        QCOMPARE(companyName(business), u"バックアップ時点"_qs);
        db::Connection safety;
        // The safety copy is opened directly with embedded parameters and must hold the state just
        // before the restore.
        safety.open(test::embeddedParams(r.safetyCopy));
        QCOMPARE(companyName(safety), u"その後の変更"_qs);
    }

    // A cut-off backup, or a backup of another kind of database, is refused: the database in
    // place stays as it was and connected, and no leftovers remain.
    void incompleteOrForeignBackupIsRefused_data()
    {
        QTest::addColumn<double>("cut"); // fraction of the backup kept; 0: the postal-code database's backup
        QTest::newRow("cut at a quarter") << 0.25;
        QTest::newRow("cut at a half") << 0.5;
        QTest::newRow("cut near the end (index definitions)") << 0.95;
        QTest::newRow("last bytes missing") << 0.999;
        QTest::newRow("postal-code database") << 0.0;
    }
    void incompleteOrForeignBackupIsRefused()
    {
        QFETCH(double, cut);
        test::TempDatabase tmp;
        db::Connection business;
        const QString whole = databaseWithBackup(tmp, business, 20000);
        QString error;
        QString candidate;
        // A cut > 0 makes a truncated copy of this database's backup. A cut of 0 instead takes a
        // whole backup of the zip database with the same backup function.
        if (cut > 0) {
            candidate = cutCopy(whole, tmp.path(u"CUT.GBK"_qs), cut);
        } else {
            db::Connection zip;
            createZipDatabase(zip, tmp.params(u"ZIP.FDB"_qs));
            candidate = tmp.path(u"ZIP.GBK"_qs);
            QVERIFY(backupBusinessDatabase(zip.params(), candidate, &error));
        }
        db::exec(business, u"UPDATE T_KAISYA SET KAISYA_NAME = '現在'"_qs);

        const RestoreResult r = restoreBusinessDatabase(business, tmp.params(), candidate);
        QVERIFY(!r.ok);
        QVERIFY(!r.error.isEmpty());
        QVERIFY(business.isOpen());
        QCOMPARE(companyName(business), u"現在"_qs);
        QCOMPARE(workRecords(business), 20000);
        // tmp.path() without a name is the database file itself (see 528), so this checks that no
        // <database>.restoring file remains.
        QVERIFY(!QFileInfo::exists(tmp.path() + u".restoring"_qs));
        QVERIFY(safetyCopies(tmp.dir()).isEmpty());

        // The whole backup still restores, completely.
        const RestoreResult ok = restoreBusinessDatabase(business, tmp.params(), whole);
        QVERIFY2(ok.ok, qPrintable(ok.error));
        QCOMPARE(workRecords(business), 20000);
    }

    // A safety copy of an earlier restore is never removed by a later one.
    void everyRestoreKeepsItsOwnSafetyCopy()
    {
        test::TempDatabase tmp;
        db::Connection business;
        // No work records are needed; only the company name distinguishes the states.
        const QString gbk = databaseWithBackup(tmp, business, 0);
        db::exec(business, u"UPDATE T_KAISYA SET KAISYA_NAME = '一回目の前'"_qs);
        const RestoreResult first = restoreBusinessDatabase(business, tmp.params(), gbk);
        QVERIFY2(first.ok, qPrintable(first.error));
        db::exec(business, u"UPDATE T_KAISYA SET KAISYA_NAME = '二回目の前'"_qs);
        const RestoreResult second = restoreBusinessDatabase(business, tmp.params(), gbk);
        QVERIFY2(second.ok, qPrintable(second.error));
        // Two restores from the same backup must produce two differently named safety copies, and
        // both must remain.
        QVERIFY(first.safetyCopy != second.safetyCopy);
        QCOMPARE(safetyCopies(tmp.dir()).size(), 2);
        // Each copy must hold the name set just before its own restore.
        for (const auto &[file, name] : {std::pair{first.safetyCopy, u"一回目の前"_qs}, {second.safetyCopy, u"二回目の前"_qs}}) {
            db::Connection safety;
            safety.open(test::embeddedParams(file));
            QCOMPARE(companyName(safety), name);
        }
        // The backup written by databaseWithBackup is readable by its owner only.
        QCOMPARE(QFileInfo(gbk).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());
    }

    // A single flipped bit anywhere in a backup is refused before the engine sees it, with
    // the database untouched; the backup as written restores.
    void flippedBitsAreRefused_data()
    {
        // head runs up to payloadOffset, engine covers the payload, manifest lies between the
        // payload end and tailStart, and tail is the rest.
        QTest::addColumn<QString>("region");
        QTest::addColumn<double>("at"); // within the region: fraction of its length
        QTest::newRow("first line of the file") << u"head"_qs << 0.2;
        QTest::newRow("engine's header") << u"engine"_qs << 0.0001;
        QTest::newRow("engine's header, later") << u"engine"_qs << 0.002;
        QTest::newRow("data pages, a quarter") << u"engine"_qs << 0.25;
        QTest::newRow("data pages, a half") << u"engine"_qs << 0.5;
        QTest::newRow("data pages, three quarters") << u"engine"_qs << 0.75;
        QTest::newRow("end of the engine's part") << u"engine"_qs << 0.9995;
        QTest::newRow("manifest") << u"manifest"_qs << 0.5;
        QTest::newRow("last line") << u"tail"_qs << 0.5;
        QTest::newRow("last byte") << u"tail"_qs << 0.999;
    }
    void flippedBitsAreRefused()
    {
        QFETCH(QString, region);
        QFETCH(double, at);
        test::TempDatabase tmp;
        db::Connection business;
        const QString whole = databaseWithBackup(tmp, business, 3000);
        const BackupInspection good = inspectBackupFile(whole);
        QCOMPARE(good.kind, BackupKind::Proven);
        QByteArray bytes = readAll(whole);
        const qint64 engineEnd = good.payloadOffset + good.payloadSize;
        // The last 97 bytes of the file are treated as the tail region.
        const qint64 tailStart = bytes.size() - 97;
        const std::map<QString, std::pair<qint64, qint64>> regions{
            {u"head"_qs, {0, good.payloadOffset}},
            {u"engine"_qs, {good.payloadOffset, engineEnd}},
            {u"manifest"_qs, {engineEnd, tailStart}},
            {u"tail"_qs, {tailStart, bytes.size()}},
        };
        const auto [from, to] = regions.at(region);
        // The byte position is `from` plus the fraction of the region length, truncated: a region
        // from 1000 to 3000 at 0.5 gives 2000.
        const qsizetype pos = qsizetype(from + qint64(double(to - from) * at));
        // XOR with 0x04 flips exactly one bit of that byte.
        bytes[pos] = char(bytes[pos] ^ 0x04);
        const QString flipped = tmp.path(u"FLIPPED.GBK"_qs);
        writeAll(flipped, bytes);
        db::exec(business, u"UPDATE T_KAISYA SET KAISYA_NAME = '現在'"_qs);

        const RestoreResult r = restoreBusinessDatabase(business, tmp.params(), flipped);
        QVERIFY(!r.ok);
        if (region == u"head"_qs) // no longer recognisable as this program's: asked for, never restored unasked
            QVERIFY(r.withoutManifest);
        else
            QVERIFY2(r.error.startsWith(u"バックアップファイルが壊れているため復元できません。"_qs), qPrintable(r.error));
        QCOMPARE(companyName(business), u"現在"_qs);
        QCOMPARE(workRecords(business), 3000);
        // A refused restore leaves no safety copy behind.
        QVERIFY(safetyCopies(tmp.dir()).isEmpty());

        // The untouched backup still restores, and the marker name is gone.
        const RestoreResult ok = restoreBusinessDatabase(business, tmp.params(), whole);
        QVERIFY2(ok.ok, qPrintable(ok.error));
        QVERIFY(companyName(business) != u"現在"_qs);
    }

    // Another desk saving all the while: the counts in the manifest are those of the backup
    // itself (the desk waits for the moment the backup's snapshot begins), so it restores.
    // A desk holding a write open delays the backup by a few seconds at most.
    void backupWhileAnotherDeskWritesMatchesItsCounts()
    {
        test::TempDatabase tmp;
        db::Connection business;
        createBusinessDatabase(business, tmp.params());
        addWorkRecords(business, 5000);
        std::atomic<bool> stop = false;
        std::atomic<int> written = 0;
        // Another connection inserts up to 100000 rows until told to stop. Its IDs start at
        // 900000000, nine digits, so they never equal the ten-digit padded IDs already present.
        std::thread desk([&] {
            db::Connection other;
            other.open(tmp.params());
            for (int i = 0; !stop && i < 100000; ++i) {
                db::exec(other, u"INSERT INTO T_JISSEKI (JISSEKI_ID, JISSEKI_DATE) VALUES ('%1', '2014-01-01')"_qs
                                    .arg(900000000 + i));
                ++written;
            }
        });
        const QString gbk = tmp.path(u"BUSY.GBK"_qs);
        QString error;
        // The backup runs on this thread while the desk thread is writing. `stop` is set only
        // after the backup returns.
        const bool ok = backupBusinessDatabase(business.params(), gbk, &error);
        stop = true;
        desk.join();
        QVERIFY2(ok, qPrintable(error));
        QVERIFY(written > 0);
        const BackupInspection backup = inspectBackupFile(gbk);
        QVERIFY(backup.manifest.rowCounts.contains(u"T_JISSEKI"_qs));
        const RestoreResult r = restoreBusinessDatabase(business, tmp.params(), gbk);
        QVERIFY2(r.ok, qPrintable(r.error));
        // The restored count must equal the count the manifest recorded, however many inserts
        // landed before the snapshot.
        QCOMPARE(workRecords(business), backup.manifest.rowCounts.value(u"T_JISSEKI"_qs));

        // An open write on another connection: the backup goes on without vouching for that table.
        db::Connection other;
        other.open(tmp.params());
        // Holds an uncommitted update on T_KAISYA through the backup at 505.
        db::Transaction open(other);
        db::exec(other, u"UPDATE T_KAISYA SET KAISYA_NAME = '編集中'"_qs);
        QElapsedTimer took;
        took.start();
        QVERIFY2(backupBusinessDatabase(business.params(), gbk, &error), qPrintable(error));
        // The backup must finish within 30 seconds despite the open write.
        QVERIFY(took.elapsed() < 30000);
        open.rollback();
        // The restore below would be refused while this second attachment is open, as at 171.
        other.close();
        QCOMPARE(inspectBackupFile(gbk).kind, BackupKind::Proven);
        const RestoreResult last = restoreBusinessDatabase(business, tmp.params(), gbk);
        QVERIFY2(last.ok, qPrintable(last.error));
    }

    // A backup whose bytes match its manifest but whose rows do not (a manifest written for
    // other data) is refused after the trial restore, naming the table.
    void rowCountsDifferentFromTheManifestAreRefused()
    {
        test::TempDatabase tmp;
        db::Connection business;
        const QString whole = databaseWithBackup(tmp, business, 500);
        const BackupInspection good = inspectBackupFile(whole);
        QCOMPARE(good.kind, BackupKind::Proven);
        QCOMPARE(good.manifest.rowCounts.value(u"T_JISSEKI"_qs), 500);
        QCOMPARE(good.manifest.rowCounts.value(u"T_KAISYA"_qs), 1);
        QVERIFY(!good.manifest.schema.isEmpty());
        QVERIFY(!good.manifest.program.isEmpty());
        QVERIFY(!good.manifest.created.isEmpty());
        // The manifest records the database path, which equals the file path of the temporary
        // database.
        QCOMPARE(good.manifest.database, tmp.path());

        const QString other = tmp.path(u"OTHER.GBK"_qs);
        {
            QFile out(other);
            QVERIFY(out.open(QIODevice::WriteOnly));
            // Writes the same payload bytes with a manifest claiming 501 work records. Leaving the
            // scope closes the file before it is inspected.
            BackupFileWriter writer(out);
            const QByteArray all = readAll(whole);
            QVERIFY(writer.write(all.constData() + good.payloadOffset, good.payloadSize));
            BackupManifest m = good.manifest;
            m.rowCounts[u"T_JISSEKI"_qs] = 501;
            QVERIFY(writer.finish(m));
        }
        // Still Proven, since the bytes match their own manifest; the mismatch can only show after
        // the trial restore.
        QCOMPARE(inspectBackupFile(other).kind, BackupKind::Proven);
        db::exec(business, u"UPDATE T_KAISYA SET KAISYA_NAME = '現在'"_qs);
        const RestoreResult r = restoreBusinessDatabase(business, tmp.params(), other);
        QVERIFY(!r.ok);
        // The error names the table with the manifest count first and the restored count second.
        QVERIFY2(r.error.contains(u"T_JISSEKI: 作成時 501 件、復元後 500 件"_qs), qPrintable(r.error));
        QCOMPARE(companyName(business), u"現在"_qs);
        QVERIFY(!QFileInfo::exists(tmp.path() + u".restoring"_qs));
    }

    // A backup of an older program (the engine's bytes alone) is refused unasked; asked, the
    // trial restore's counts are shown and the answer decides.
    void backupWithoutManifestNeedsAYes()
    {
        test::TempDatabase tmp;
        db::Connection business;
        createBusinessDatabase(business, tmp.params());
        addWorkRecords(business, 250);
        const QString old = tmp.path(u"OLD.GBK"_qs);
        // An engine-only backup with no manifest, as inspectBackupFile reports at 560.
        db::backupDatabase(business.params(), old);
        QCOMPARE(inspectBackupFile(old).kind, BackupKind::WithoutManifest);
        // Emptying T_JISSEKI makes the 250 rows after an accepted restore prove the database was
        // replaced.
        db::exec(business, u"DELETE FROM T_JISSEKI"_qs);

        const RestoreResult unasked = restoreBusinessDatabase(business, tmp.params(), old);
        QVERIFY(!unasked.ok);
        QCOMPARE(unasked.error, withoutManifestMessage());
        QCOMPARE(workRecords(business), 0);

        QStringList shown;
        RestoreOptions options;
        // The callback receives the trial restore's counts text. Returning false declines, and the
        // result must then report `declined` with nothing replaced.
        options.acceptWithoutManifest = [&](const QString &counts) {
            shown << counts;
            return false;
        };
        const RestoreResult no = restoreBusinessDatabase(business, tmp.params(), old, options);
        QVERIFY(!no.ok);
        QVERIFY(no.declined);
        QCOMPARE(workRecords(business), 0);
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].contains(u"T_JISSEKI　250 件"_qs), qPrintable(shown[0]));
        QVERIFY(safetyCopies(tmp.dir()).isEmpty());

        // Accepting replaces the database, bringing back the 250 rows.
        options.acceptWithoutManifest = [](const QString &) { return true; };
        const RestoreResult yes = restoreBusinessDatabase(business, tmp.params(), old, options);
        QVERIFY2(yes.ok, qPrintable(yes.error));
        QCOMPARE(workRecords(business), 250);
        // The question built from the shown counts must ask whether to replace.
        QVERIFY(withoutManifestQuestion(shown[0]).contains(u"置き換えますか"_qs));
    }

    // Safety copies beyond the newest few are removed; the message names their folder.
    void onlyTheNewestSafetyCopiesStay()
    {
        test::TempDatabase tmp;
        db::Connection business;
        const QString gbk = databaseWithBackup(tmp, business, 0);
        RestoreOptions options;
        // Keep the two newest safety copies.
        options.keepSafetyCopies = 2;
        QStringList made;
        for (int i = 0; i < 4; ++i) {
            db::exec(business, u"UPDATE T_KAISYA SET KAISYA_NAME = '%1回目の前'"_qs.arg(i));
            const RestoreResult r = restoreBusinessDatabase(business, tmp.params(), gbk, options);
            QVERIFY2(r.ok, qPrintable(r.error));
            made << QFileInfo(r.safetyCopy).fileName();
            // Copies kept grow 1, 2 and then stay at 2: min(i + 1, 2) for i = 0..3.
            QCOMPARE(r.safetyCopiesKept, std::min(i + 1, 2));
            QVERIFY(safetyCopyNote(r).contains(QDir::toNativeSeparators(tmp.dir())));
            QVERIFY(safetyCopyNote(r).contains(u"新しいものから 2 個まで"_qs));
        }
        QStringList left = safetyCopies(tmp.dir());
        left.sort();
        // Only the last two remain, and the unsorted right-hand list means made[2]'s name must
        // sort before made[3]'s.
        QCOMPARE(left, (QStringList{made[2], made[3]}));
        db::Connection newest;
        newest.open(test::embeddedParams(tmp.path(made[3])));
        // The newest copy holds the name set just before the fourth restore.
        QCOMPARE(companyName(newest), u"3回目の前"_qs);
    }

    void failedRestoreLeavesTheDatabase()
    {
        test::TempDatabase tmp;
        db::Connection business;
        createBusinessDatabase(business, tmp.params());
        db::exec(business, u"UPDATE T_KAISYA SET KAISYA_NAME = '現在'"_qs);
        const QString broken = tmp.path(u"BROKEN.GBK"_qs);
        QFile f(broken);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // 4096 'x' bytes, a file the restore must refuse, with the database still open and
        // unchanged.
        f.write(QByteArray(4096, 'x'));
        f.close();
        const RestoreResult r = restoreBusinessDatabase(business, tmp.params(), broken);
        QVERIFY(!r.ok);
        QVERIFY(!r.error.isEmpty());
        QVERIFY(business.isOpen());
        QCOMPARE(companyName(business), u"現在"_qs);
        QVERIFY(!QFileInfo::exists(tmp.path() + u".restoring"_qs));
    }
};

// Runs the slots with a console-only application object.
QTEST_GUILESS_MAIN(TestBackup)
#include "tst_backup.moc"
