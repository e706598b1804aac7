#include "data/Schema.h"
#include "data/settings/Config.h"
#include "data/settings/SettingsSandbox.h"
#include "db/Services.h"
#include "db/SqlScript.h"
#include "db/Statement.h"
#include "maintenance/Backup.h"
#include "maintenance/Restore.h"
#include "support/RecordingMessages.h"
#include "support/TempDatabase.h"

#include <QDir>
#include <QFileInfo>
#include <QUuid>
#include <QtTest>

using namespace tamarack;
using namespace tamarack::maintenance;

namespace {
QString companyName(db::Connection &c)
{
    return db::scalar(c, u"SELECT KAISYA_NAME FROM T_KAISYA"_qs).toText();
}

int workRecords(db::Connection &c)
{
    return int(db::scalar(c, u"SELECT COUNT(*) FROM T_JISSEKI"_qs).toInt());
}

// Enough rows that a backup is a few megabytes: a cut lands in the data, not in the header.
void addWorkRecords(db::Connection &c, int count)
{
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

QStringList safetyCopies(const QString &dir)
{
    return QDir(dir).entryList({u"*.before-restore-*"_qs}, QDir::Files);
}
}

namespace {

void restoreThroughServerSteps()
{
    const QString host = qEnvironmentVariable("TAMARACK_TEST_SERVER");
    const QString dir = qEnvironmentVariable("TAMARACK_TEST_SERVER_DIR");
    if (host.isEmpty() || dir.isEmpty())
        QSKIP("no Firebird test server configured (TAMARACK_TEST_SERVER)");
    const QString id = QUuid::createUuid().toString(QUuid::Id128);
    const QString file = QDir(dir).filePath(id + u".fdb"_qs);
    const db::ConnectParams params{host + u':' + file, qEnvironmentVariable("TAMARACK_TEST_SERVER_USER"),
                                   qEnvironmentVariable("TAMARACK_TEST_SERVER_PASSWORD")};
    db::Connection business;
    createBusinessDatabase(business, params);
    addWorkRecords(business, 20000);
    const QString whole = QDir(dir).filePath(id + u".gbk"_qs);
    QString error;
    QVERIFY2(backupBusinessDatabase(params, whole, &error), qPrintable(error));
    const QString cut = cutCopy(whole, QDir(dir).filePath(id + u"-cut.gbk"_qs), 0.5);
    QFile::setPermissions(cut, QFileDevice::Permissions(0x6666));
    db::exec(business, u"UPDATE T_KAISYA SET KAISYA_NAME = '現在'"_qs);

    const RestoreResult refused = restoreBusinessDatabase(business, params, cut);
    QVERIFY(!refused.ok);
    QCOMPARE(companyName(business), u"現在"_qs);
    QCOMPARE(workRecords(business), 20000);

    // What an interrupted run left on the server.
    {
        db::Connection leftover;
        db::ConnectParams side = params;
        side.database += u".restoring"_qs;
        leftover.create(side);
    }
    const RestoreResult r = restoreBusinessDatabase(business, params, whole);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(workRecords(business), 20000);
    QVERIFY(r.safetyCopy.endsWith(u".GBK"_qs));
    QVERIFY(QFileInfo(r.safetyCopy).size() > 0);
    business.dropDatabase();
    for (const QString &f : QDir(dir).entryList({id + u"*"_qs}, QDir::Files))
        QFile::remove(QDir(dir).filePath(f));
}

} // namespace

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
        QCOMPARE(defaultBackupFileName(u"1.5.1"_qs, QDate(2024, 6, 5)), u"Tamarack_1.5.1_20240605.GBK"_qs);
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
        config.path.BACKUP_PATH = tmp.dir() + u"/missing"_qs;
        test::RecordingMessages messages;
        QVERIFY(!runAutoBackup(config, business, messages));
        QVERIFY(messages.texts(u"error"_qs).value(0).startsWith(u"バックアップに失敗しました。\r\n\r\n※バックアップファイルの保存先フォルダが存在しません。"_qs));
        QCOMPARE(config.kankyo.BackUpCount, 1);

        config.path.BACKUP_PATH = tmp.dir();
        config.kankyo.BACKUP_COUNT_MAX = 3;
        QVERIFY(runAutoBackup(config, business, messages));
        QVERIFY(QFileInfo(tmp.dir() + u"/auto2.gbk"_qs).size() > 0);
        QVERIFY(runAutoBackup(config, business, messages));
        QVERIFY(runAutoBackup(config, business, messages));
        QVERIFY(QFileInfo::exists(tmp.dir() + u"/auto1.gbk"_qs));
        QCOMPARE(sandbox.raw()->value(u"Kankyo/BackUpCount"_qs).toInt(), 1);

        business.close();
        QVERIFY(!runAutoBackup(config, business, messages)); // nothing to back up
    }

    // A backup taken while connected comes back whole; the replaced file is kept aside.
    void restoreReplacesTheDatabaseAndKeepsASafetyCopy()
    {
        test::TempDatabase tmp;
        db::Connection business;
        createBusinessDatabase(business, tmp.params());
        db::exec(business, u"UPDATE T_KAISYA SET KAISYA_NAME = 'バックアップ時点'"_qs);
        const QString gbk = tmp.path(u"Tamarack_test.GBK"_qs);
        QString error;
        QVERIFY(backupBusinessDatabase(business.params(), gbk, &error));
        db::exec(business, u"UPDATE T_KAISYA SET KAISYA_NAME = 'その後の変更'"_qs);

        QCOMPARE(otherAttachmentCount(business), 0);
        {
            db::Connection other;
            other.open(tmp.params());
            QCOMPARE(otherAttachmentCount(business), 1);
        }

        const RestoreResult r = restoreBusinessDatabase(business, tmp.params(), gbk);
        QVERIFY2(r.ok, qPrintable(r.error));
        QVERIFY(business.isOpen());
        QCOMPARE(companyName(business), u"バックアップ時点"_qs);
        db::Connection safety;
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
        createBusinessDatabase(business, tmp.params());
        addWorkRecords(business, 20000);
        const QString whole = tmp.path(u"WHOLE.GBK"_qs);
        QString error;
        QVERIFY2(backupBusinessDatabase(business.params(), whole, &error), qPrintable(error));
        QString candidate;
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
        createBusinessDatabase(business, tmp.params());
        const QString gbk = tmp.path(u"B.GBK"_qs);
        QVERIFY(backupBusinessDatabase(business.params(), gbk));
        db::exec(business, u"UPDATE T_KAISYA SET KAISYA_NAME = '一回目の前'"_qs);
        const RestoreResult first = restoreBusinessDatabase(business, tmp.params(), gbk);
        QVERIFY2(first.ok, qPrintable(first.error));
        db::exec(business, u"UPDATE T_KAISYA SET KAISYA_NAME = '二回目の前'"_qs);
        const RestoreResult second = restoreBusinessDatabase(business, tmp.params(), gbk);
        QVERIFY2(second.ok, qPrintable(second.error));
        QVERIFY(first.safetyCopy != second.safetyCopy);
        QCOMPARE(safetyCopies(tmp.dir()).size(), 2);
        for (const auto &[file, name] : {std::pair{first.safetyCopy, u"一回目の前"_qs}, {second.safetyCopy, u"二回目の前"_qs}}) {
            db::Connection safety;
            safety.open(test::embeddedParams(file));
            QCOMPARE(companyName(safety), name);
        }
        QCOMPARE(QFileInfo(gbk).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());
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

QTEST_GUILESS_MAIN(TestBackup)
#include "tst_backup.moc"
