/*
 * Provokes real engine failures and checks that failureMessage turns each one into Japanese text.
 * The failures are missing or invalid files, bad folders, a closed port and an unknown host, plus,
 * when a test server is configured, login, permission, locking, duplicate-file and cut-connection
 * errors. Every message must split on blank lines into a headline, a reason with advice indented
 * below it, and a last part that names where the failure happened and keeps the engine's own
 * detail. failureOf runs a lambda and returns the DbError it throws, and initTestCase creates
 * GOOD.FDB for the cases that need a working database.
 */
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/ErrorMessages.h"
#include "db/Services.h"
#include "db/Statement.h"
#include "support/CliRunner.h"
#include "support/TempDatabase.h"

#include <QDir>
#include <QFile>
#include <QUuid>
#include <QtTest>

#include <functional>

using namespace tamarack;
using namespace tamarack::db;

namespace {

// Test server settings read from the environment when the fixture is built; present() needs a host
// and a folder, while the user and password may be empty.
struct Server {
    QString host = qEnvironmentVariable("TAMARACK_TEST_SERVER");
    QString dir = qEnvironmentVariable("TAMARACK_TEST_SERVER_DIR");
    QString user = qEnvironmentVariable("TAMARACK_TEST_SERVER_USER");
    QString password = qEnvironmentVariable("TAMARACK_TEST_SERVER_PASSWORD");
    bool present() const { return !host.isEmpty() && !dir.isEmpty(); }
    QString file(const QString &stem) const
    {
        // A UUID in the file name keeps runs and rows from clashing on the server, giving for
        // example login- followed by 32 hex digits and .fdb.
        return QDir(dir).filePath(u"%1-%2.fdb"_qs.arg(stem, QUuid::createUuid().toString(QUuid::Id128)));
    }
    // Uses the host:path form that connectionString produces for TCP.
    ConnectParams params(const QString &path) const { return {host + u':' + path, user, password}; }
};

// What provoking the failure throws.
DbError failureOf(const std::function<void()> &provoke)
{
    // Only DbError is caught and anything else propagates; if nothing throws, an Other error whose
    // text says so is returned instead.
    try {
        provoke();
    } catch (const DbError &e) {
        return e;
    }
    return DbError(ErrorCategory::Other, u"(nothing failed)"_qs);
}

void openIt(const ConnectParams &params)
{
    // Keeps the Connection local to one call, so every attempt starts with a fresh one.
    Connection c;
    c.open(params);
}

} // namespace

// Real failures of the engine, each provoked against a real file or server, told the system's way.
class TestErrorMessages : public QObject {
    Q_OBJECT

    test::TempDatabase m_tmp;
    // Read once per test object; the cases that need a server check present() and skip otherwise.
    Server m_server;

private slots:
    // Created once and reused as a real database by the backup, not-a-database, held-file and
    // unknown-code cases.
    void initTestCase()
    {
        Connection c;
        c.create(test::embeddedParams(m_tmp.path(u"GOOD.FDB"_qs)));
    }

    // Each row gives the expected headline, the start of the reason, a text the last part must
    // contain, and whether a real server is needed.
    void engineFailuresInJapanese_data()
    {
        QTest::addColumn<QString>("headline");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("where");
        QTest::addColumn<bool>("needsServer");
        QTest::newRow("missing file") << u"データベースに接続できません。"_qs << u"※データベースファイルが見つかりません。"_qs
                                      << u"データベース: "_qs + m_tmp.path(u"NONE.FDB"_qs) << false;
        QTest::newRow("not a database") << u"データベースに接続できません。"_qs
                                        << u"※指定したファイルはデータベースファイルではありません。"_qs
                                        << u"データベース: "_qs + m_tmp.path(u"TEXT.FDB"_qs) << false;
        QTest::newRow("new file in a missing folder") << u"データベースを作成できません。"_qs
                                                      << u"※作成先のフォルダが見つかりません。"_qs << u"NEW.FDB"_qs << false;
        QTest::newRow("backup into a missing folder") << u"バックアップに失敗しました。"_qs
                                                      << u"※バックアップファイルを作成できません。"_qs
                                                      << u"バックアップファイル: "_qs << false;
        QTest::newRow("restore from a file that is no backup") << u"リストアできません。"_qs
                                                               << u"※バックアップファイルが壊れているか"_qs
                                                               << u"バックアップファイル: "_qs << false;
        // Port 1 is expected to be closed on the test machine, and the reserved .invalid domain
        // never resolves.
        QTest::newRow("server port closed") << u"データベースに接続できません。"_qs << u"※サーバに接続できません。"_qs
                                            << u"サーバ: 127.0.0.1（ポート 1）"_qs << false;
        QTest::newRow("no such server") << u"データベースに接続できません。"_qs << u"※サーバが見つかりません。"_qs
                                        << u"サーバ: no-such-host.invalid（ポート 3050）"_qs << false;
        QTest::newRow("wrong password") << u"データベースに接続できません。"_qs
                                        << u"※データベースのユーザ名またはパスワードが正しくありません。"_qs << u"サーバ: "_qs
                                        << true;
        QTest::newRow("folder the server cannot read") << u"データベースに接続できません。"_qs
                                                       << u"※データベースファイルを読み書きする権限がありません。"_qs
                                                       << u"サーバ: "_qs << true;
        QTest::newRow("file held by the server") << u"データベースに接続できません。"_qs
                                                 << u"※データベースファイルは別の方法"_qs << u"データベース: "_qs << true;
        QTest::newRow("server file exists") << u"データベースを作成できません。"_qs
                                            << u"※同じ名前のファイルが既に存在します。"_qs << u"サーバ: "_qs << true;
        QTest::newRow("connection cut by the server") << u"データベースとの接続が切れました。"_qs
                                                      << u"※サーバとの接続が切れました。"_qs << u"詳細: "_qs << true;
    }

    void engineFailuresInJapanese()
    {
        QFETCH(QString, headline);
        QFETCH(QString, reason);
        QFETCH(QString, where);
        QFETCH(bool, needsServer);
        if (needsServer && !m_server.present())
            QSKIP("no Firebird test server configured (TAMARACK_TEST_SERVER)");
        // The data tag chooses how the failure is provoked, so the row names and the branches
        // below must match.
        const QString row = QString::fromUtf8(QTest::currentDataTag());
        const ConnectParams good = test::embeddedParams(m_tmp.path(u"GOOD.FDB"_qs));
        QString message;
        if (row == u"missing file") {
            message = failureMessage(failureOf([&] { openIt(test::embeddedParams(m_tmp.path(u"NONE.FDB"_qs))); }),
                                     {.action = FailedAction::Connect});
        } else if (row == u"not a database") {
            QFile text(m_tmp.path(u"TEXT.FDB"_qs));
            QVERIFY(text.open(QIODevice::WriteOnly));
            // The file exists but holds only x bytes, so opening it fails as not being a database.
            text.write(QByteArray(16384, 'x'));
            text.close();
            message = failureMessage(failureOf([&] { openIt(test::embeddedParams(text.fileName())); }),
                                     {.action = FailedAction::Connect});
        } else if (row == u"new file in a missing folder") {
            const QString path = m_tmp.path(u"no/such/folder/NEW.FDB"_qs);
            message = failureMessage(failureOf([&] {
                                         Connection c;
                                         c.create(test::embeddedParams(path));
                                     }),
                                     {.action = FailedAction::Create, .database = path});
        } else if (row == u"backup into a missing folder") {
            const QString file = m_tmp.path(u"no/such/folder/B.GBK"_qs);
            message = failureMessage(failureOf([&] { backupDatabase(good, file); }),
                                     {.action = FailedAction::Backup, .database = good.database, .file = file});
        } else if (row == u"restore from a file that is no backup") {
            const QString file = m_tmp.path(u"NOT_A_BACKUP.GBK"_qs);
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Filler bytes that are no backup make the restore fail while reading the file, not
            // because the file is missing.
            f.write(QByteArray(65536, '\x5a'));
            f.close();
            const ConnectParams target = test::embeddedParams(m_tmp.path(u"RESTORED.FDB"_qs));
            message = failureMessage(failureOf([&] { restoreDatabase(target, file, RestoreMode::CreateNew); }),
                                     {.action = FailedAction::Restore, .database = target.database, .file = file});
        } else if (row == u"server port closed") {
            // The /1 after the host asks for port 1, as the expected text shows.
            message = failureMessage(failureOf([&] { openIt({u"127.0.0.1/1:/srv/DATA.FDB"_qs, u"SYSDBA"_qs, u"x"_qs}); }), {});
        } else if (row == u"no such server") {
            message = failureMessage(failureOf([&] { openIt({u"no-such-host.invalid:/srv/DATA.FDB"_qs, u"SYSDBA"_qs, u"x"_qs}); }), {});
        } else if (row == u"wrong password") {
            ConnectParams wrong = m_server.params(m_server.file(u"login"_qs));
            // Appending to the configured password makes it wrong, whatever it is.
            wrong.password += u"-wrong"_qs;
            message = failureMessage(failureOf([&] { openIt(wrong); }), {.action = FailedAction::Connect});
        } else if (row == u"folder the server cannot read") {
            // The desk's own folder (its owner's alone): the server's user may not look inside.
            QTemporaryDir own;
            // Owner-only permissions on the folder keep a server running as another user out of
            // it.
            QFile::setPermissions(own.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            QFile::copy(good.database, own.filePath(u"DATA.FDB"_qs));
            message = failureMessage(failureOf([&] { openIt(m_server.params(own.filePath(u"DATA.FDB"_qs))); }),
                                     {.action = FailedAction::Connect});
        } else if (row == u"file held by the server") {
            const QString path = m_server.file(u"held"_qs);
            Connection held;
            held.create(m_server.params(path));
            // The server still holds the file open through held, so the embedded open of the same
            // file fails.
            message = failureMessage(failureOf([&] { openIt(test::embeddedParams(path)); }), {.action = FailedAction::Connect});
            // Dropped through the holding connection, which deletes the file on the server.
            held.dropDatabase();
        } else if (row == u"server file exists") {
            const QString path = m_server.file(u"exists"_qs);
            Connection first;
            first.create(m_server.params(path));
            first.close();
            message = failureMessage(failureOf([&] {
                                         Connection second;
                                         second.create(m_server.params(path));
                                     }),
                                     {.action = FailedAction::Create});
            // Reopened only to drop the file made by the first create.
            first.open(m_server.params(path));
            first.dropDatabase();
        } else if (row == u"connection cut by the server") {
            const QString path = m_server.file(u"cut"_qs);
            Connection victim;
            victim.create(m_server.params(path));
            Connection admin;
            admin.open(m_server.params(path));
            // Deleting every other user attachment from the monitoring table cuts the victim's
            // connection, so the next query on it fails.
            exec(admin, u"DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND MON$SYSTEM_FLAG = 0"_qs);
            message = failureMessage(failureOf([&] { scalar(victim, u"SELECT 1 FROM RDB$DATABASE"_qs); }), {});
            admin.dropDatabase();
        }
        // Parts are separated by a blank line in CRLF form, and at least the headline, the reason
        // and the last part are required.
        const QStringList parts = message.split(u"\r\n\r\n"_qs);
        QVERIFY2(parts.size() >= 3, qPrintable(message));
        QCOMPARE(parts[0], headline);
        QVERIFY2(parts[1].startsWith(reason), qPrintable(message));
        QVERIFY2(parts[1].contains(u"\r\n　"_qs), qPrintable(message)); // what to do, below the reason
        // where is looked for in the last part, so extra parts between the reason and the location
        // are allowed.
        QVERIFY2(parts.last().contains(where), qPrintable(message));
        QVERIFY2(parts.last().contains(u"詳細: "_qs), qPrintable(message)); // the engine's own words stay
    }

    // Texts of the program's own pass as they are; an unknown engine code still gets a headline.
    void ownTextsAndUnknownCodes()
    {
        const DbError own(ErrorCategory::NotConnected, u"データベースに接続されていません。"_qs);
        // With no action, the program's own text is returned bare; with an action, the action's
        // headline is put above it.
        QCOMPARE(failureMessage(own, {}), u"データベースに接続されていません。"_qs);
        QCOMPARE(failureMessage(own, {.action = FailedAction::Backup}),
                 u"バックアップに失敗しました。\r\n\r\nデータベースに接続されていません。"_qs);
        // An unknown column gives an engine code with no dedicated reason, so only the generic
        // headline is expected, followed by the engine text that names the column.
        const DbError unknown = failureOf([&] {
            Connection c;
            c.open(test::embeddedParams(m_tmp.path(u"GOOD.FDB"_qs)));
            scalar(c, u"SELECT NO_SUCH_COLUMN FROM RDB$DATABASE"_qs);
        });
        const QString message = failureMessage(unknown, {});
        QVERIFY2(message.startsWith(u"データベースエラーが発生しました。\r\n\r\n"_qs) && message.contains(u"NO_SUCH_COLUMN"_qs),
                 qPrintable(message));
    }

    // The command line tells the same as the windows.
    void commandLineTellsTheSame()
    {
        // The program is run with --db on a missing file; it must exit with 1 and write the same
        // headline, reason, native path and detail to stderr.
        const QString missing = m_tmp.path(u"GONE.FDB"_qs);
        const test::CliRun r = test::runCli({u"--db"_qs, missing, u"upgrade"_qs});
        QCOMPARE(r.exitCode, 1);
        // toNativeSeparators is used because the command line shows the path in the platform's own
        // form.
        QVERIFY2(r.err.startsWith(u"データベースに接続できません。"_qs) && r.err.contains(u"※データベースファイルが見つかりません。"_qs)
                     && r.err.contains(QDir::toNativeSeparators(missing)) && r.err.contains(u"詳細: "_qs),
                 qPrintable(r.err));
    }
};

QTEST_GUILESS_MAIN(TestErrorMessages)
#include "tst_error_messages.moc"
