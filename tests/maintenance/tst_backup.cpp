#include "data/Schema.h"
#include "data/settings/Config.h"
#include "data/settings/SettingsSandbox.h"
#include "db/Services.h"
#include "db/Statement.h"
#include "maintenance/Backup.h"
#include "maintenance/Restore.h"
#include "support/RecordingMessages.h"
#include "support/TempDatabase.h"

#include <QDir>
#include <QFileInfo>
#include <QtTest>

using namespace tamarack;
using namespace tamarack::maintenance;

namespace {
QString companyName(db::Connection &c)
{
    return db::scalar(c, u"SELECT KAISYA_NAME FROM T_KAISYA"_qs).toText();
}
}

class TestBackup : public QObject {
    Q_OBJECT

private slots:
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
