#include "data/DMdb_lookup.h"
#include "data/DMdb_m.h"
#include "data/Installation.h"
#include "data/SchemaUpgrade.h"
#include "data/settings/Config.h"
#include "data/settings/SettingsSandbox.h"
#include "db/DbError.h"
#include "support/RecordingMessages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

using namespace tamarack;
using namespace tamarack::data;

class TestInstallation : public QObject {
    Q_OBJECT

private slots:
    // An empty configuration on a fresh machine ends connected to new embedded databases.
    void freshMachineGetsItsDatabases()
    {
        SettingsSandbox sandbox;
        settings::Config config;
        config.load();
        QVERIFY(config.path.EMBEDDED);
        QVERIFY(config.path.DB_PATH.startsWith(sandbox.home()));

        const QStringList created = createMissingDatabases(config);
        QCOMPARE(created, (QStringList{config.path.DB_PATH, config.path.ZIP_PATH}));
        QVERIFY(createMissingDatabases(config).isEmpty());

        DM_db_m m;
        m.connect(config);
        QVERIFY(m.SQLC_DB.isOpen());
        QVERIFY(m.SQLC_ZIP.isOpen());
        QVERIFY(!m.SQLC_ALIVE.isOpen());
        m.keepAlive();
        QVERIFY(!m.SQLC_ALIVE.isOpen());
        test::RecordingMessages messages;
        QVERIFY(upgradeSchema(m.SQLC_DB, messages).ok);
        DM_db_lookup lookup(m.SQLC_DB);
        QVERIFY(lookup.openAll());
    }

    // A configured file that is missing (a typo, an unplugged drive) is a connection
    // failure, never a new empty database that the automatic backup would then rotate in.
    void missingConfiguredFileIsNotCreated()
    {
        SettingsSandbox sandbox;
        settings::Config config;
        config.load();
        config.path.DB_PATH = sandbox.home() + QStringLiteral("/usb-stick/DATA.FDB");
        const QStringList created = createMissingDatabases(config);
        QCOMPARE(created, QStringList{config.path.ZIP_PATH});
        QVERIFY(!QFileInfo::exists(config.path.DB_PATH));
        DM_db_m m;
        QVERIFY_THROWS_EXCEPTION(db::DbError, m.connect(config));
        QVERIFY(!m.SQLC_DB.isOpen());
        QVERIFY(!QFileInfo::exists(config.path.DB_PATH));
    }

    // What a kill during an earlier creation left behind does not stop the next one,
    // and never counts as the database.
    void leftoverOfAKilledCreationIsReplaced()
    {
        SettingsSandbox sandbox;
        settings::Config config;
        config.load();
        QDir().mkpath(QFileInfo(config.path.DB_PATH).absolutePath());
        QFile half(config.path.DB_PATH + QStringLiteral(".building"));
        QVERIFY(half.open(QIODevice::WriteOnly));
        half.write(QByteArray(4096, 'x'));
        half.close();
        QVERIFY(createMissingDatabases(config).contains(config.path.DB_PATH));
        QVERIFY(!QFileInfo::exists(config.path.DB_PATH + QStringLiteral(".building")));
        DM_db_m m;
        m.connect(config);
        QVERIFY(m.SQLC_DB.isOpen());
    }

    void serverFilesAreLeftAlone()
    {
        SettingsSandbox sandbox;
        settings::Config config;
        config.load();
        config.path.EMBEDDED = false;
        QVERIFY(createMissingDatabases(config).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestInstallation)
#include "tst_installation.moc"
