/*
 * Runs the command-line program for each case and checks its exit codes, its out and err text, and
 * the database files it leaves behind. The cases share one temporary folder through m_tmp, and
 * QtTest runs them in declaration order, so later cases reuse DATA.FDB, ZIP.FDB and KEN.CSV made
 * by earlier ones. initTestCase sets XDG_CONFIG_HOME in this process before any command runs. Each
 * database check opens its own embedded connection and closes it before the next command starts.
 */
#include "data/settings/SettingsSandbox.h"
#include "db/Connection.h"
#include "db/Services.h"
#include "db/Statement.h"
#include "support/TempDatabase.h"

#include <QCryptographicHash>
#include <QFile>
#include "support/CliRunner.h"

#include <QProcess>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>
#include <QtTest>

using namespace tamarack;

namespace {

using Run = test::CliRun;

// Runs the command with these arguments and returns its exit code together with its out and err
// text.
Run cli(const QStringList &args)
{
    return test::runCli(args);
}

// SHA-256 of the whole file, used to show that a refused command left the file byte for byte as it
// was.
QByteArray digest(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

} // namespace

// The command line is a contract for scripts: commands, messages and exit codes.
class TestCli : public QObject {
    Q_OBJECT

    SettingsSandbox m_sandbox; // the commands read the user's settings; keep them in a sandbox
    test::TempDatabase m_tmp;

private slots:
    // section(u'/', 0, -3) drops the last two path parts, so for a sandbox file
    // .../cfg/app/app.ini the config home becomes .../cfg; it is set before any command runs so
    // none reads the real user settings.
    void initTestCase() { qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_sandbox.iniFile().section(u'/', 0, -3))); }

    void initRefusesAnExistingFile()
    {
        const QString db = m_tmp.path(u"DATA.FDB"_qs);
        // The first init creates DATA.FDB, which the later cases reuse.
        const Run first = cli({u"--db"_qs, db, u"init"_qs});
        QCOMPARE(first.exitCode, 0);
        QVERIFY(first.out.contains(db));
        // Taken after the first init so the second can be shown not to touch the file.
        const QByteArray before = digest(db);
        const Run second = cli({u"--db"_qs, db, u"init"_qs});
        QCOMPARE(second.exitCode, 1);
        QVERIFY(second.err.contains(u"データベースファイルが既に存在します。"_qs));
        QCOMPARE(digest(db), before);
    }

    void upgradeOfACurrentDatabaseRunsNothing()
    {
        // DATA.FDB was just created by init, so it is already current and the upgrade reports zero
        // updates.
        const Run r = cli({u"--db"_qs, m_tmp.path(u"DATA.FDB"_qs), u"upgrade"_qs});
        QCOMPARE(r.exitCode, 0);
        QVERIFY(r.out.contains(u"0 件の更新を実行しました。"_qs));
    }

    void upgradeRestoresAnOldDatabase()
    {
        const QString db = m_tmp.path(u"DATA.FDB"_qs);
        {
            // Dropping two company columns makes the file look like an older database; the braces
            // close the connection before the command opens the file.
            db::Connection c;
            c.open(test::embeddedParams(db));
            db::exec(c, u"ALTER TABLE T_KAISYA DROP K_HASU_PRINT_FLG, DROP K_HASU_KIRIAGE_FLG"_qs);
        }
        const Run r = cli({u"--db"_qs, db, u"upgrade"_qs});
        QCOMPARE(r.exitCode, 0);
        // One update per dropped column: two columns give 2 updates, and the output names at least
        // one of them.
        QVERIFY(r.out.contains(u"2 件の更新を実行しました。"_qs));
        QVERIFY(r.out.contains(u"K_HASU_PRINT_FLG"_qs));
    }

    void initZipFillsFromTheNationalFile()
    {
        // A one-line file in the national list's layout, written as raw bytes in its Shift-JIS
        // encoding.
        const QString csv = m_tmp.path(u"KEN.CSV"_qs);
        QFile f(csv);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // 0600000 in Shift-JIS: 北海道 / 札幌市中央区 / 以下に掲載がない場合
        f.write("01101,\"060  \",\"0600000\",\"\xcd\xce\xaf\xb6\xb2\xc4\xde\xb3\",\"x\",\"x\",\"\x96\x6b\x8a\x43\x93\xb9\","
                "\"\x8e\x44\x96\x79\x8e\x73\x92\x86\x89\x9b\x8b\xe6\",\"\x88\xc8\x89\xba\x82\xc9\x8c\x66\x8d\xda\x82\xaa\x82\xc8\x82\xa2\x8f\xea\x8d\x87\",0,0,0,0,0,0\r\n");
        f.close();
        const QString zip = m_tmp.path(u"ZIP.FDB"_qs);
        // init-zip creates ZIP.FDB from this file; the later zip cases reuse it.
        const Run r = cli({u"--db"_qs, zip, u"init-zip"_qs, u"--csv"_qs, csv});
        QCOMPARE(r.exitCode, 0);
        QVERIFY(r.out.contains(u"1 件"_qs));
        db::Connection c;
        c.open(test::embeddedParams(zip));
        // The seven digits 0600000 come back stored with a hyphen as 060-0000.
        QCOMPARE(db::scalar(c, u"SELECT SIKUTYOUSON FROM T_ZIP WHERE ZIPCODE = '060-0000'"_qs).toText(), u"札幌市中央区"_qs);
    }

    void backupThenRestoreGivesTheSameRows()
    {
        const QString db = m_tmp.path(u"DATA.FDB"_qs);
        const QString gbk = m_tmp.path(u"DATA.GBK"_qs);
        // Reads the company name through a new connection each time, so each check sees what the
        // last command left.
        auto name = [&] {
            db::Connection c;
            c.open(test::embeddedParams(db));
            return db::scalar(c, u"SELECT KAISYA_NAME FROM T_KAISYA"_qs).toText();
        };
        {
            db::Connection c;
            c.open(test::embeddedParams(db));
            db::exec(c, u"UPDATE T_KAISYA SET KAISYA_NAME = '保存前'"_qs);
        }
        // The backup holds the name 保存前; it is changed to 保存後 afterwards so the restore has
        // something to undo.
        const Run b = cli({u"--db"_qs, db, u"backup"_qs, gbk});
        QVERIFY2(b.exitCode == 0, qPrintable(b.err));
        {
            db::Connection c;
            c.open(test::embeddedParams(db));
            db::exec(c, u"UPDATE T_KAISYA SET KAISYA_NAME = '保存後'"_qs);
        }
        const Run r = cli({u"--db"_qs, db, u"restore"_qs, gbk});
        QCOMPARE(r.exitCode, 0);
        QVERIFY(r.out.contains(u"データベースを復元しました。"_qs));
        QCOMPARE(name(), u"保存前"_qs);
        // The restore also keeps a copy of the replaced database and names its folder, which lies
        // under the temporary folder.
        QVERIFY2(r.out.contains(u"置き換える前のデータベースの控えを次のフォルダに保存しました"_qs), qPrintable(r.out));
        QVERIFY(r.out.contains(m_tmp.dir()));
        // Restoring from a file that does not exist exits 1 and leaves the restored name in place.
        QCOMPARE(cli({u"--db"_qs, db, u"restore"_qs, m_tmp.path(u"NONE.GBK"_qs)}).exitCode, 1);
        QCOMPARE(name(), u"保存前"_qs);

        // A backup of an older program (no manifest) needs --force, which shows what comes back.
        const QString old = m_tmp.path(u"OLD.GBK"_qs);
        // Made through db::backupDatabase rather than the backup command, while the name is 保存前.
        db::backupDatabase(test::embeddedParams(db), old);
        {
            db::Connection c;
            c.open(test::embeddedParams(db));
            db::exec(c, u"UPDATE T_KAISYA SET KAISYA_NAME = '古いバックアップの後'"_qs);
        }
        const Run refused = cli({u"--db"_qs, db, u"restore"_qs, old});
        QCOMPARE(refused.exitCode, 1);
        QVERIFY2(refused.err.contains(u"--force"_qs), qPrintable(refused.err));
        // The refused restore changes nothing: the name set after the backup stays.
        QCOMPARE(name(), u"古いバックアップの後"_qs);
        const Run forced = cli({u"--db"_qs, db, u"restore"_qs, old, u"--force"_qs});
        QVERIFY2(forced.exitCode == 0, qPrintable(forced.err));
        // Forced, the output lists the tables coming back with their row counts, here one T_KAISYA
        // row; the name returns to 保存前, the value when the backup was taken.
        QVERIFY2(forced.out.contains(u"T_KAISYA　1 件"_qs), qPrintable(forced.out));
        QCOMPARE(name(), u"保存前"_qs);
    }

    void zipUpdateReplacesTheCodes()
    {
        const QString zip = m_tmp.path(u"ZIP.FDB"_qs); // filled by initZipFillsFromTheNationalFile
        const QString csv = m_tmp.path(u"KEN2.CSV"_qs);
        QFile f(csv);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // One code, 1600023, in the same layout; the earlier 0600000 row must not survive the
        // update.
        f.write("13104,\"160  \",\"1600023\",\"x\",\"x\",\"x\",\"\x93\x8c\x8b\x9e\x93\x73\",\"\x90\x56\x8f\x68\x8b\xe6\",\"\",0,0,0,0,0,0\r\n");
        f.close();
        const Run r = cli({u"--db"_qs, zip, u"zip"_qs, u"update"_qs, csv});
        QCOMPARE(r.exitCode, 0);
        db::Connection c;
        c.open(test::embeddedParams(zip));
        // A count of 1 shows the update replaces the whole table rather than adding to it.
        QCOMPARE(db::scalar(c, u"SELECT COUNT(*) FROM T_ZIP"_qs).toInt(), 1);
        QCOMPARE(db::scalar(c, u"SELECT TODOUHUKEN || SIKUTYOUSON FROM T_ZIP WHERE ZIPCODE = '160-0023'"_qs).toText(), u"東京都新宿区"_qs);
    }

    // A file that is not the national list: exit 1, the reason on stderr, the codes untouched.
    void zipUpdateRefusesWhatIsNotTheNationalList_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        // An empty file and the path /dev/null both hold no codes at all.
        QTest::newRow("empty") << QByteArray() << u"CSVファイルに郵便番号データがありません。"_qs;
        // /dev/null is passed as the path itself; the test below writes no file for this row.
        QTest::newRow("/dev/null") << QByteArray("/dev/null") << u"CSVファイルに郵便番号データがありません。"_qs;
        // Five fields where the national list has fifteen.
        QTest::newRow("five fields") << QByteArray("13104,\"160  \",\"1600023\",\"x\",\"x\"\r\n")
                                     << u"CSVファイルの1行目は郵便番号データの形式ではありません。"_qs;
        QTest::newRow("cut short") << QByteArray("13104,\"160  \",\"1600023\",\"x\",\"x\",\"x\",\"a\",\"b\",\"c\",0,0,0,0,0,0\r\n"
                                               "13104,\"160  \",\"1600024\",\"x\",\"x\",\"x\",\"a\",\"b\",\"c\",0,0")
                                   << u"CSVファイルの2行目で途切れています。"_qs;
        QTest::newRow("letters") << QByteArray("\r\n13104,\"160  \",\"ABCDEFG\",\"x\",\"x\",\"x\",\"a\",\"b\",\"\",0,0,0,0,0,0\r\n")
                                 << u"CSVファイルの2行目の郵便番号「ABCDEFG」は7桁の数字ではありません。"_qs;
    }
    void zipUpdateRefusesWhatIsNotTheNationalList()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        const QString zip = m_tmp.path(u"ZIP.FDB"_qs); // filled by initZipFillsFromTheNationalFile
        // Count, lowest and highest code as one string, so any change to the count or to either
        // end shows as a different value.
        auto rows = [&zip] {
            db::Connection c;
            c.open(test::embeddedParams(zip));
            return db::scalar(c, u"SELECT COUNT(*) || '/' || MIN(ZIPCODE) || '/' || MAX(ZIPCODE) FROM T_ZIP"_qs).toText();
        };
        const QString before = rows();
        QString csv = QString::fromLatin1(content);
        // Every other row's bytes go to BAD.CSV, truncated each time since the rows share the
        // file.
        if (csv != u"/dev/null"_qs) {
            csv = m_tmp.path(u"BAD.CSV"_qs);
            QFile f(csv);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(content);
        }
        const Run r = cli({u"--db"_qs, zip, u"zip"_qs, u"update"_qs, csv});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QCOMPARE(rows(), before);
    }

    // Databases hold names, addresses and wages: a new file is its owner's alone whatever the umask.
    void newDatabaseFilesAreTheOwnersAlone_data()
    {
        QTest::addColumn<int>("mask");
        QTest::newRow("umask 022") << 022;
        QTest::newRow("umask 077") << 077;
    }
    void newDatabaseFilesAreTheOwnersAlone()
    {
        QFETCH(int, mask);
        // The umask is set in this process and the commands run under it; it is restored before
        // any check so a failing check cannot leave it changed.
        const mode_t saved = ::umask(mode_t(mask));
        const QString db = m_tmp.path(u"MODE%1.FDB"_qs.arg(mask));
        const QString zip = m_tmp.path(u"ZIPMODE%1.FDB"_qs.arg(mask));
        const Run business = cli({u"--db"_qs, db, u"init"_qs});
        const Run postal = cli({u"--db"_qs, zip, u"init-zip"_qs});
        ::umask(saved);
        QVERIFY2(business.exitCode == 0 && postal.exitCode == 0, qPrintable(business.err + postal.err));
        // 0x7077 keeps the owner, group and other bits of the Qt permission flags and leaves out
        // the user bits; only owner read and write may remain, so under 022, which would leave
        // group and other reading, the file must still end up owner-only.
        for (const QString &file : {db, zip})
            QCOMPARE(QFile::permissions(file) & 0x7077, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    // A command given the other kind of database says which kind it expects and changes nothing.
    void wrongKindOfDatabaseIsRefusedUntouched_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        // Each business command run against ZIP.FDB gets this message; the last row turns it round
        // with zip update against DATA.FDB.
        const QString expectBusiness = u"指定されたデータベースは郵便番号データベースです。業務データベースを指定してください。"_qs;
        QTest::newRow("upgrade") << u"ZIP.FDB"_qs << QStringList{u"upgrade"_qs} << expectBusiness;
        QTest::newRow("recalc") << u"ZIP.FDB"_qs
                                << QStringList{u"recalc"_qs, u"--site"_qs, u"001"_qs, u"--from"_qs, u"2013/07/01"_qs,
                                               u"--to"_qs, u"2013/07/31"_qs}
                                << expectBusiness;
        QTest::newRow("invoices batch") << u"ZIP.FDB"_qs
                                        << QStringList{u"invoices"_qs, u"batch"_qs, u"--year"_qs, u"2013"_qs, u"--month"_qs,
                                                       u"7"_qs, u"--closing-day"_qs, u"末日"_qs, u"--man-days"_qs}
                                        << expectBusiness;
        QTest::newRow("payroll csv") << u"ZIP.FDB"_qs
                                     << QStringList{u"payroll"_qs, u"csv"_qs, u"--year"_qs, u"2013"_qs, u"--month"_qs,
                                                    u"7"_qs, u"--out"_qs, u"pay.csv"_qs}
                                     << expectBusiness;
        QTest::newRow("zip update") << u"DATA.FDB"_qs << QStringList{u"zip"_qs, u"update"_qs, u"KEN.CSV"_qs}
                                    << u"指定されたデータベースは業務データベースです。郵便番号データベースを指定してください。"_qs;
    }
    void wrongKindOfDatabaseIsRefusedUntouched()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        const QString db = m_tmp.path(file); // made by the tests above
        // Arguments ending in .CSV or .csv become paths in the temporary folder: KEN.CSV is the
        // file made earlier, and pay.csv is where a payroll export would land, which the last
        // check requires to stay absent.
        for (QString &a : args)
            if (a.endsWith(u".CSV"_qs) || a.endsWith(u".csv"_qs))
                a = m_tmp.path(a);
        // Counts user tables (system flag 0), so a command that created or dropped a table would
        // change the number.
        auto tables = [&db] {
            db::Connection c;
            c.open(test::embeddedParams(db));
            return db::scalar(c, u"SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$SYSTEM_FLAG = 0"_qs).toInt();
        };
        const int before = tables();
        const Run r = cli(QStringList{u"--db"_qs, db} + args);
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        // The refusal must not mention T_KOJO.
        QVERIFY2(!r.err.contains(u"T_KOJO"_qs), qPrintable(r.err));
        QCOMPARE(tables(), before);
        QVERIFY(!QFileInfo::exists(m_tmp.path(u"pay.csv"_qs)));
    }

    // One rule for every output, backups too: an existing file is replaced only with --force.
    void backupReplacesAnExistingFileOnlyWithForce()
    {
        const QString db = m_tmp.path(u"DATA.FDB"_qs);
        const QString gbk = m_tmp.path(u"KEEP.GBK"_qs);
        {
            // KEEP.GBK gets the bytes "earlier", so any overwrite changes its digest.
            QFile f(gbk);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("earlier");
        }
        const QByteArray before = digest(gbk);
        const Run refused = cli({u"--db"_qs, db, u"backup"_qs, gbk});
        QCOMPARE(refused.exitCode, 1);
        // The refusal must say the file exists and name the --force option.
        QVERIFY2(refused.err.contains(u"は既に存在します。"_qs) && refused.err.contains(u"--force"_qs), qPrintable(refused.err));
        QCOMPARE(digest(gbk), before);
        const Run forced = cli({u"--db"_qs, db, u"backup"_qs, gbk, u"--force"_qs});
        QVERIFY2(forced.exitCode == 0, qPrintable(forced.err));
        QVERIFY(digest(gbk) != before);
    }

    // The password need not show in the process list: from the environment or a file, through
    // a server that checks it.
    void passwordFromTheEnvironmentOrAFile()
    {
        const QString host = qEnvironmentVariable("TAMARACK_TEST_SERVER");
        const QString dir = qEnvironmentVariable("TAMARACK_TEST_SERVER_DIR");
        // Skipped unless both server variables are set.
        if (host.isEmpty() || dir.isEmpty())
            QSKIP("no Firebird test server configured (TAMARACK_TEST_SERVER)");
        const QString user = qEnvironmentVariable("TAMARACK_TEST_SERVER_USER");
        const QString password = qEnvironmentVariable("TAMARACK_TEST_SERVER_PASSWORD");
        // The process id in the file name keeps concurrent runs on one server apart.
        const QString file = dir + u"/cli-password-%1.fdb"_qs.arg(QCoreApplication::applicationPid());
        const QStringList server{u"--server"_qs, host, u"--db"_qs, file, u"--user"_qs, user};
        const QString passwordFile = m_tmp.path(u"password.txt"_qs);
        auto writePassword = [&](const QString &text) {
            QFile f(passwordFile);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(text.toUtf8() + "\n");
        };

        // Each run is recorded first and checked only after the database is dropped, so a failing
        // check does not leave the file on the server.
        qputenv("TAMARACK_DB_PASSWORD", password.toUtf8());
        const Run created = cli(server + QStringList{u"init"_qs});
        qputenv("TAMARACK_DB_PASSWORD", "wrong");
        const Run wrongInEnvironment = cli(server + QStringList{u"upgrade"_qs});
        writePassword(password);
        // The environment still holds "wrong" here, so this success shows the password file is
        // read in place of the environment.
        const Run fromFile = cli(server + QStringList{u"--password-file"_qs, passwordFile, u"upgrade"_qs});
        qunsetenv("TAMARACK_DB_PASSWORD");
        writePassword(u"wrong"_qs);
        const Run wrongInFile = cli(server + QStringList{u"--password-file"_qs, passwordFile, u"upgrade"_qs});
        // A password file that cannot be read is a usage error, exit 2, unlike a rejected
        // password, exit 1.
        const Run missingFile = cli(server + QStringList{u"--password-file"_qs, m_tmp.path(u"none.txt"_qs), u"upgrade"_qs});
        {
            db::Connection c;
            // Dropped with the real password over a direct connection.
            c.open({host + u':' + file, user, password});
            c.dropDatabase();
        }
        QVERIFY2(created.exitCode == 0, qPrintable(created.err));
        QCOMPARE(wrongInEnvironment.exitCode, 1);
        QVERIFY2(fromFile.exitCode == 0, qPrintable(fromFile.err));
        QCOMPARE(wrongInFile.exitCode, 1);
        QCOMPARE(missingFile.exitCode, 2);
        QVERIFY(missingFile.err.contains(u"パスワードファイルを読み込めません"_qs));
    }

    void usageErrorsExitWithTwo_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no command") << QStringList{};
        QTest::newRow("unknown command") << QStringList{u"frobnicate"_qs};
        QTest::newRow("unknown option") << QStringList{u"--colour"_qs, u"init"_qs};
        QTest::newRow("missing value") << QStringList{u"--db"_qs};
        // --server needs a --db naming the file on that server.
        QTest::newRow("server without db") << QStringList{u"--server"_qs, u"127.0.0.1"_qs, u"upgrade"_qs};
        // A path that cannot exist: the failure must come from the missing backup file argument,
        // exit 2, not from connecting, which exits 1.
        QTest::newRow("backup without file") << QStringList{u"--db"_qs, u"/nonexistent/x.fdb"_qs, u"backup"_qs};
        // zip needs the update subcommand before its file.
        QTest::newRow("zip without update") << QStringList{u"zip"_qs, u"x.csv"_qs};
        // upgrade takes no further argument.
        QTest::newRow("stray argument") << QStringList{u"--db"_qs, u"/nonexistent/x.fdb"_qs, u"upgrade"_qs, u"now"_qs};
    }

    void usageErrorsExitWithTwo()
    {
        QFETCH(QStringList, args);
        const Run r = cli(args);
        QCOMPARE(r.exitCode, 2);
        QVERIFY(!r.err.isEmpty());
    }

    void failedConnectionExitsWithOne()
    {
        // A database file that does not exist is a connection failure, exit 1, as opposed to the
        // usage errors' 2.
        const Run r = cli({u"--db"_qs, m_tmp.path(u"MISSING.FDB"_qs), u"upgrade"_qs});
        QCOMPARE(r.exitCode, 1);
        QVERIFY(!r.err.isEmpty());
    }

    // An ordinary user with a fresh profile and no FIREBIRD_LOCK in the environment (the shared
    // lock folder of the engine is the firebird group's): the program's own private folder serves.
    void runsForAPlainUserWithoutLockSetting()
    {
        if (geteuid() != 0)
            QSKIP("switching to another user needs root; this run is not root");
        QTemporaryDir home;
        // 0x7777 opens the folder to everyone, so the uid the command runs as can write the
        // database and its settings there.
        QFile::setPermissions(home.path(), QFileDevice::Permissions(0x7777));
        const QString cli = home.filePath(u"tamarack-cli"_qs);
        // Copied into the open folder so the other user can run it; TAMARACK_CLI is the built
        // program's path.
        QVERIFY(QFile::copy(QStringLiteral(TAMARACK_CLI), cli));
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // With FIREBIRD_LOCK removed and TMPDIR fixed to /tmp, the program's own lock folder
        // checked at the end has a known place.
        env.remove(u"FIREBIRD_LOCK"_qs);
        env.insert(u"HOME"_qs, home.path());
        env.insert(u"XDG_CONFIG_HOME"_qs, home.filePath(u".config"_qs));
        env.insert(u"TMPDIR"_qs, u"/tmp"_qs);
        p.setProcessEnvironment(env);
        const QString db = home.filePath(u"DATA.FDB"_qs);
        // setpriv runs the copy as uid and gid 65534 with its supplementary groups cleared, so it
        // has no group membership to reach the engine's shared lock folder.
        p.start(u"setpriv"_qs, {u"--reuid=65534"_qs, u"--regid=65534"_qs, u"--clear-groups"_qs, cli, u"--db"_qs, db,
                                u"init"_qs});
        QVERIFY(p.waitForFinished(120000));
        QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
        // The new file belongs to the uid the command ran as.
        QCOMPARE(QFileInfo(db).ownerId(), 65534u);
        // A second command on the same file, writing a PDF report, must also succeed as that user.
        p.start(u"setpriv"_qs, {u"--reuid=65534"_qs, u"--regid=65534"_qs, u"--clear-groups"_qs, cli, u"--db"_qs, db,
                                u"report"_qs, u"customers"_qs, u"--out"_qs, home.filePath(u"c.pdf"_qs)});
        QVERIFY(p.waitForFinished(120000));
        QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
        // The program's own lock folder, named with the uid, under the TMPDIR given.
        QVERIFY(QFileInfo::exists(u"/tmp/tamarack-firebird-65534"_qs));
    }
};

// Runs the cases with a core application and no GUI.
QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
