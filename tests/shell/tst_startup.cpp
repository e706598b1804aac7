/*
 * Exercises the shell's start-up and shutdown through ShellFixture. It covers a fresh
 * installation, sample data, failed server connections and the start-up password. It also covers
 * the one-window-of-each-kind rule, the lookup refresh, the placement and automatic backup written
 * at shutdown, first-start placement, the program's own files and the single-instance signal. Each
 * test shapes a sandboxed Config through the fixture's callback; then f.start() builds the main
 * window and firstActivation() runs the steps that follow the first show. Dialogs go to f.onDialog
 * and messages to f.messages, and both must be scripted before the call that raises them. Settings
 * written at close are read back through f.sandbox.raw().
 */
#include "ShellFixture.h"

#include "data/Schema.h"
#include "db/Statement.h"
#include "shell/Fdata_change.h"
#include "shell/Fpassword.h"
#include "shell/SingleInstance.h"
#include "maintenance/BackupManifest.h"
#include "core/StartupPassword.h"
#include "ui/Fclose.h"
#include "ui/ZipDictionaryOffer.h"
#include "maintenance/ui/Fzip_update.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

#include <tuple>

using namespace tamarack;
using namespace tamarack::shell;

namespace {

// Names of the enabled actions that start with A_. They are sorted so that a comparison does not
// depend on the order of the children.
QStringList enabledActions(TF_main &main)
{
    QStringList out;
    for (QAction *a : main.findChildren<QAction *>())
        if (a->isEnabled() && a->objectName().startsWith(u"A_"_qs))
            out << a->objectName();
    out.sort();
    return out;
}

void setCompanyPassword(shell::Shell &s, const QString &flag, const QVariant &password)
{
    // A null QVariant becomes a database NULL rather than empty text, which the "empty accepts
    // empty" row relies on.
    db::exec(s.dm.SQLC_DB, u"UPDATE T_KAISYA SET PASSWORD_FLG = :F, PASS_WORD = :P"_qs,
             {{u"F"_qs, Value(flag)}, {u"P"_qs, password.isNull() ? Value() : Value(password.toString())}});
    // The lookup copies are not reloaded on their own, so without this refresh firstActivation
    // would still see the old flag and password.
    s.lookup.refresh(u"T_KAISYA"_qs);
}

// Watches the shutdown's status window: the text it first shows with, whether it is ever
// drawn disabled, and the last progress line it held.
class StatusWatch : public QObject {
public:
    QStringList shownWith;
    bool shownGreyed = false;
    QString lastDetail;

    bool eventFilter(QObject *o, QEvent *e) override
    {
        // Installed on the whole application, so the filter sees every object's events and picks
        // out only the shutdown status window.
        auto *status = qobject_cast<ui::TF_close *>(o);
        if (!status)
            return false;
        // Recorded at each Show, so the first entry is the text the window first appeared with.
        if (e->type() == QEvent::Show)
            shownWith << status->status();
        if ((e->type() == QEvent::Show || e->type() == QEvent::Paint) && !status->isEnabled())
            shownGreyed = true;
        // Taken on every paint and on the final hide, and only when not empty, so the last
        // progress line survives after the window clears it.
        if ((e->type() == QEvent::Paint || e->type() == QEvent::Hide) && !status->detail().isEmpty())
            lastDetail = status->detail();
        // Returns false so that every event still reaches its object; the watch only looks.
        return false;
    }
};

} // namespace

class TestStartup : public QObject {
    Q_OBJECT

private slots:
    // A fresh machine: the database files are created, the data selection opens the working
    // data, and the business block comes up.
    void freshStartCreatesTheDatabases()
    {
        // No callback: the default settings, with the data selection switched on.
        test::ShellFixture f;
        // Set so that the postal dictionary offer has not yet been made in this run.
        f.shell->session.zipUpdateOffered = false;
        QStringList dialogs;
        // Accepts each dialog; in the data selection it picks the working data first.
        f.onDialog = [&](QDialog &d) {
            dialogs << d.windowTitle();
            if (auto *sel = qobject_cast<TF_data_change *>(&d))
                sel->RB_DATA->setChecked(true);
            d.accept();
            return d.result();
        };
        auto main = f.start();
        const auto &p = f.shell->config.path;
        for (const QString &file : {p.DB_PATH, p.ZIP_PATH, p.SAMPLE_PATH})
            QVERIFY2(QFileInfo::exists(file), qPrintable(file));
        QCOMPARE(f.shell->state, ConnectionState::Ready);
        main->firstActivation();
        // Only the data selection dialog appears; the password dialog does not.
        QCOMPARE(dialogs, QStringList{u"データの選択"_qs});
        QVERIFY(main->action(u"A_M_BUZAI"_qs)->isEnabled());
        QVERIFY(main->action(u"A_BACKUP"_qs)->isEnabled());
        QCOMPARE(main->action(u"A_M_GENBA"_qs)->text(), u"業務"_qs);
        QCOMPARE(main->action(u"A_M_GENBA"_qs)->toolTip(), u"業務を登録します。"_qs);
        // The postal dictionary is empty until the national file is read in: the first start
        // says so and, answered yes, opens its update window.
        QCOMPARE(f.messages.entries.size(), 1);
        QCOMPARE(f.messages.entries.first().kind, u"confirm"_qs);
        QVERIFY(f.messages.entries.first().text.startsWith(u"郵便番号辞書にデータがありません。"_qs));
        auto *zip = main->findChild<maintenance::TF_zip_update *>();
        QVERIFY(zip && zip->isVisible());
        // Asked once a run: a postal code typed later does not ask again.
        f.messages.clear();
        // The offer was already made in this run, so the call returns true without asking again.
        QVERIFY(ui::offerZipDictionaryUpdate());
        QVERIFY(f.messages.entries.isEmpty());
        // The dialog's "don't show" box was left unticked, so the flag stays True and the next
        // start asks again.
        QCOMPARE(f.sandbox.raw()->value(u"Kankyo/DataSelectFlg"_qs).toString(), u"True"_qs);
        QCOMPARE(f.shell->dm.SQLC_DB.database(), p.DB_PATH);
    }

    void sampleDataKeepsBackupAndRestoreOff()
    {
        test::ShellFixture f({}, true);
        f.onDialog = [](QDialog &d) {
            auto *sel = qobject_cast<TF_data_change *>(&d);
            // Sample data with the "don't show" box ticked, which stores the flag as False, as
            // checked below.
            sel->RB_SAMPLE->setChecked(true);
            sel->CB_NOT->setChecked(true);
            d.accept();
            return d.result();
        };
        auto main = f.start();
        main->firstActivation();
        QVERIFY(f.shell->sampleMode);
        QCOMPARE(f.shell->dm.SQLC_DB.database(), f.shell->config.path.SAMPLE_PATH);
        // A fresh installation's sample holds the July 2013 company.
        QVERIFY(db::scalar(f.shell->dm.SQLC_DB, u"SELECT COUNT(*) FROM T_JISSEKI WHERE JISSEKI_DATE BETWEEN '2013-07-01' AND '2013-07-31'"_qs).toInt() > 100);
        QVERIFY(main->action(u"A_M_BUZAI"_qs)->isEnabled());
        QVERIFY(!main->action(u"A_BACKUP"_qs)->isEnabled());
        QVERIFY(!main->action(u"A_RESTORE"_qs)->isEnabled());
        QCOMPARE(f.sandbox.raw()->value(u"Kankyo/DataSelectFlg"_qs).toString(), u"False"_qs);
        // No automatic backup at shutdown in sample mode.
        main->close();
        QVERIFY(QDir(f.shell->config.path.BACKUP_PATH).entryList(QDir::Files).isEmpty());
    }

    // Without a server: only the environment settings, the window menu, the manual and closing work.
    void failedConnectionLeavesOnlyTheEnvironmentSettings_data()
    {
        QTest::addColumn<QString>("connect");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("lastMessage");
        // The local row uses an IP address and the remote row a host name. A name under the
        // reserved .invalid domain never resolves.
        QTest::newRow("local server") << u"IP"_qs << u"127.0.0.2"_qs
                                      << u"データベースと接続できません。\r\n\r\nサービス確認ツールを起動しますか?"_qs;
        QTest::newRow("remote server") << u"NAME"_qs << u"no-such-host.invalid"_qs << u"サーバと接続できません。"_qs;
    }

    void failedConnectionLeavesOnlyTheEnvironmentSettings()
    {
        QFETCH(QString, connect);
        QFETCH(QString, address);
        QFETCH(QString, lastMessage);
        test::ShellFixture f([&](settings::Config &c) {
            c.path.EMBEDDED = false;
            c.path.SV_CONNECT = connect;
            c.path.SV_NAME = address;
            const QStringList octets = address.split(u'.');
            if (connect == u"IP"_qs) {
                c.path.SV_IP1 = octets[0];
                c.path.SV_IP2 = octets[1];
                c.path.SV_IP3 = octets[2];
                c.path.SV_IP4 = octets[3];
            }
        });
        // No to the question about starting the service-check tool.
        f.messages.answers = {ui::Answer::No};
        bool toolStarted = false;
        // The hook stands in for the tool's start and only records that it was asked for.
        f.shell->startServiceCheck = [&] { return toolStarted = true; };
        auto main = f.start();
        QCOMPARE(f.shell->state, ConnectionState::Failed);
        QVERIFY(!toolStarted);
        const QStringList texts = f.messages.texts();
        // Two messages: the client's error first, then the summary that the row expects.
        QCOMPARE(texts.size(), 2);
        QVERIFY(!texts[0].isEmpty()); // the client's own error text
        QVERIFY2(texts[1].startsWith(lastMessage), qPrintable(texts[1]));
        main->firstActivation();
        // Only closing, the environment settings and the manual stay on.
        QCOMPARE(enabledActions(*main), (QStringList{u"A_CLOSE"_qs, u"A_KANKYO"_qs, u"A_MANUAL"_qs}));
    }

    void startupPassword_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("typed"); // each an OK; the last may be "<cancel>"
        QTest::addColumn<bool>("passes");
        QTest::addColumn<int>("refusals");
        QTest::newRow("right") << u"gate7"_qs << QStringList{u"gate7"_qs} << true << 0;
        QTest::newRow("wrong then right") << u"gate7"_qs << QStringList{u"gate8"_qs, u"gate7"_qs} << true << 1;
        QTest::newRow("wrong then cancel") << u"gate7"_qs << QStringList{u"x"_qs, u"<cancel>"_qs} << false << 1;
        // A stored hash of the password, which the typed plain text must still match.
        QTest::newRow("hashed") << core::hashStartupPassword(u"gate7"_qs) << QStringList{u"gate7"_qs} << true << 0;
        QTest::newRow("hashed, wrong") << core::hashStartupPassword(u"gate7"_qs) << QStringList{u"gate8"_qs, u"<cancel>"_qs}
                                       << false << 1;
        // The configured DB_PASSWORD also opens the data, whatever the company's password is.
        QTest::newRow("administrator") << u"gate7"_qs << QStringList{u"admin-secret"_qs} << true << 0;
        // A NULL stored password with an empty entry passes.
        QTest::newRow("empty accepts empty") << QString() << QStringList{QString()} << true << 0;
    }

    void startupPassword()
    {
        QFETCH(QString, stored);
        QFETCH(QStringList, typed);
        QFETCH(bool, passes);
        QFETCH(int, refusals);
        test::ShellFixture f([](settings::Config &c) {
            c.kankyo.DataSelectFlg = false;
            c.path.DB_PASSWORD = u"admin-secret"_qs;
        });
        int shown = 0;
        // The same dialog is tried with each entry in turn. After accept(), a refused password
        // leaves the result not Accepted, so the loop goes on to the next entry; shown therefore
        // stays at 1.
        f.onDialog = [&](QDialog &d) {
            auto *pw = qobject_cast<TF_password *>(&d);
            ++shown;
            for (const QString &t : typed) {
                if (t == u"<cancel>"_qs) {
                    d.reject();
                    break;
                }
                pw->E_password->setText(t);
                d.accept();
                if (d.result() == QDialog::Accepted)
                    break;
            }
            return d.result();
        };
        auto main = f.start();
        // Set after start but before firstActivation, which is where the prompt appears.
        setCompanyPassword(*f.shell, u"True"_qs, stored.isNull() ? QVariant() : QVariant(stored));
        main->firstActivation();
        QCOMPARE(shown, 1);
        // The business actions follow the outcome, while the environment settings are on in every
        // case.
        QCOMPARE(main->action(u"A_M_BUZAI"_qs)->isEnabled(), passes);
        QVERIFY(main->action(u"A_KANKYO"_qs)->isEnabled());
        // One wrong-password error for each refused entry.
        QCOMPARE(f.messages.texts(u"error"_qs).count(u"パスワードが違います！"_qs), refusals);
    }

    void noPasswordAskedWhenNotInUse()
    {
        test::ShellFixture f([](settings::Config &c) { c.kankyo.DataSelectFlg = false; });
        int shown = 0;
        // Any dialog is counted and rejected; none may appear.
        f.onDialog = [&](QDialog &d) { ++shown; d.reject(); return d.result(); };
        auto main = f.start();
        // A password is stored but the flag is off, so no prompt appears.
        setCompanyPassword(*f.shell, u"False"_qs, u"gate7"_qs);
        main->firstActivation();
        QCOMPARE(shown, 0);
        QVERIFY(main->action(u"A_M_BUZAI"_qs)->isEnabled());
    }

    void oneWindowOfEachKind()
    {
        test::ShellFixture f([](settings::Config &c) {
            c.kankyo.DataSelectFlg = false;
            c.kankyo.KIDO_ACTION = u"なし"_qs; // only the windows under test
        });
        auto main = f.start();
        main->firstActivation();
        int created = 0;
        // A factory for A_SEIKYU under the object name F_seikyu; the counter shows how often it
        // builds a window.
        main->registerChild(u"A_SEIKYU"_qs, u"F_seikyu"_qs, [&](TF_main &) {
            ++created;
            auto *w = new QWidget;
            w->setWindowTitle(u"請求書"_qs);
            return w;
        });
        main->action(u"A_SEIKYU"_qs)->trigger();
        // The second trigger reuses the open window instead of building another.
        main->action(u"A_SEIKYU"_qs)->trigger();
        QCOMPARE(created, 1);
        QCOMPARE(main->mdiArea()->subWindowList().size(), 1);
        QVERIFY(main->child(u"A_SEIKYU"_qs));
        QVERIFY(main->action(u"A_SEIKYU"_qs)->isEnabled());
        // The first window of an empty area opens maximised.
        QVERIFY(main->mdiArea()->subWindowList().first()->isMaximized());
        main->mdiArea()->closeAllSubWindows();
        // closeAllSubWindows only schedules the deletion. Delivering the posted deferred deletes
        // now removes the window before child() is asked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!main->child(u"A_SEIKYU"_qs));
        main->action(u"A_SEIKYU"_qs)->trigger();
        // Once the window is gone, a trigger builds a new one.
        QCOMPARE(created, 2);
    }

    void masterWindowsOpenFromTheirActions()
    {
        test::ShellFixture f([](settings::Config &c) {
            c.kankyo.DataSelectFlg = false;
            c.kankyo.KIDO_ACTION = u"なし"_qs; // only the windows under test
        });
        auto main = f.start();
        main->firstActivation();
        // A_M_BUZAI comes twice; the fifth trigger reuses its window and makes it the active one.
        for (const char *action : {"A_M_BUZAI", "A_M_SHIKAKU", "A_M_TEATE", "A_M_KOJO", "A_M_BUZAI"})
            main->action(QString::fromLatin1(action))->trigger();
        QCOMPARE(main->mdiArea()->subWindowList().size(), 4);
        QCOMPARE(main->child(u"A_M_BUZAI"_qs)->objectName(), u"F_buzai"_qs);
        QCOMPARE(main->mdiArea()->activeSubWindow()->widget(), main->child(u"A_M_BUZAI"_qs));
        QVERIFY(f.messages.entries.isEmpty());
    }

    void refreshReloadsTheLookupCopies()
    {
        test::ShellFixture f([](settings::Config &c) { c.kankyo.DataSelectFlg = false; });
        auto main = f.start();
        main->firstActivation();
        // Inserted behind the lookup's back, so its copy still counts 0 until the refresh action.
        db::exec(f.shell->dm.SQLC_DB, u"INSERT INTO T_BUZAI (BUZAI_ID, BUZAI_CD, BUZAI_NAME) VALUES ('0000000001', '1', 'コーン')"_qs);
        QCOMPARE(f.shell->lookup.CDS_T_BUZAI().recordCount(), 0);
        main->action(u"A_M_REFRESH"_qs)->trigger();
        QCOMPARE(f.shell->lookup.CDS_T_BUZAI().recordCount(), 1);
        QCOMPARE(f.messages.texts(), QStringList{u"最新のデータに更新しました。"_qs});
    }

    // Closing writes the placement and leaves an automatic backup behind.
    void shutdownSavesGeometryAndBacksUp()
    {
        test::ShellFixture f([](settings::Config &c) {
            c.kankyo.DataSelectFlg = false;
            // From the default counter, the first exit writes auto2 and stores 2, as checked
            // below.
            c.kankyo.BACKUP_COUNT_MAX = 3;
        });
        auto main = f.start();
        main->firstActivation();
        // Sets the client area; the saved values are those of the frame around it.
        main->setGeometry(30, 40, 900, 700);
        main->show();
        QVERIFY(main->close());
        QVERIFY(QFileInfo(f.shell->config.path.BACKUP_PATH + u"/auto2.gbk"_qs).size() > 0);
        auto raw = f.sandbox.raw();
        QCOMPARE(raw->value(u"Fmain/State"_qs).toString(), u"wsNormal"_qs);
        // The frame, as the user sees the window (the client area is smaller by the frame).
        QCOMPARE(raw->value(u"Fmain/Width"_qs).toInt(), main->frameGeometry().width());
        QCOMPARE(raw->value(u"Fmain/Height"_qs).toInt(), main->frameGeometry().height());
        QCOMPARE(raw->value(u"Fmain/Left"_qs).toInt(), main->frameGeometry().left());
        QVERIFY(main->frameGeometry().width() >= 900);
        QCOMPARE(raw->value(u"Kankyo/BackUpCount"_qs).toInt(), 2);
        // Close also closes both database connections.
        QVERIFY(!f.shell->dm.SQLC_DB.isOpen());
        QVERIFY(!f.shell->dm.SQLC_ZIP.isOpen());
    }

    // Through a server: the backups at exit land in this desk's own folder (which the server
    // cannot write into) and the numbering moves on: the first exit, then one at the end of the cycle.
    void shutdownThroughAServerBacksUpToTheDesk()
    {
        const QString dir = qEnvironmentVariable("TAMARACK_TEST_SERVER_DIR");
        if (qEnvironmentVariableIsEmpty("TAMARACK_TEST_SERVER") || dir.isEmpty())
            QSKIP("no Firebird test server configured (TAMARACK_TEST_SERVER)");
        // A fresh id keeps these database files apart from others in the shared server folder, and
        // also marks them for removal at the end.
        const QString id = QUuid::createUuid().toString(QUuid::Id128);
        int lastNumber = 1;
        const auto serverConfig = [&](settings::Config &c) {
            c.kankyo.DataSelectFlg = false;
            c.kankyo.BACKUP_COUNT_MAX = 2;
            // serverConfig reads lastNumber when each fixture is built, so each loop pass starts
            // from its own counter.
            c.kankyo.BackUpCount = lastNumber;
            c.path.EMBEDDED = false;
            c.path.SV_CONNECT = u"IP"_qs;
            c.path.SV_IP1 = u"127"_qs;
            c.path.SV_IP2 = u"0"_qs;
            c.path.SV_IP3 = u"0"_qs;
            c.path.SV_IP4 = u"1"_qs;
            c.path.DB_PATH = QDir(dir).filePath(id + u".fdb"_qs);
            c.path.ZIP_PATH = QDir(dir).filePath(id + u"-zip.fdb"_qs);
            c.path.DB_USER = qEnvironmentVariable("TAMARACK_TEST_SERVER_USER");
            c.path.DB_PASSWORD = qEnvironmentVariable("TAMARACK_TEST_SERVER_PASSWORD");
        };
        {
            // The two databases are created through the server before any fixture exists; the
            // connections close at the end of this block.
            const auto params = [&](const QString &name) {
                return db::ConnectParams{u"127.0.0.1:"_qs + QDir(dir).filePath(name), qEnvironmentVariable("TAMARACK_TEST_SERVER_USER"),
                                         qEnvironmentVariable("TAMARACK_TEST_SERVER_PASSWORD")};
            };
            db::Connection business, zipCodes;
            createBusinessDatabase(business, params(id + u".fdb"_qs));
            createZipDatabase(zipCodes, params(id + u"-zip.fdb"_qs));
        }
        // With BACKUP_COUNT_MAX 2: last 1 writes auto2 and stores 2, while last 2 wraps round to
        // write auto1 and store 1.
        for (const auto &[last, file, next] : {std::tuple{1, u"/auto2.gbk"_qs, 2}, std::tuple{2, u"/auto1.gbk"_qs, 1}}) {
            lastNumber = last;
            test::ShellFixture f(serverConfig);
            // Owner-only rights on the desk's backup folder. The backup must still arrive there,
            // which the file check below confirms.
            QFile::setPermissions(f.shell->config.path.BACKUP_PATH,
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            auto main = f.start();
            QVERIFY2(f.shell->state == ConnectionState::Ready, qPrintable(f.messages.texts().join(u'\n')));
            main->firstActivation();
            main->show();
            QVERIFY(main->close());
            QVERIFY2(f.messages.texts(u"error"_qs).isEmpty(), qPrintable(f.messages.texts().join(u'\n')));
            // The file must inspect as a proven backup, not merely exist.
            QCOMPARE(maintenance::inspectBackupFile(f.shell->config.path.BACKUP_PATH + file).kind,
                     maintenance::BackupKind::Proven);
            QCOMPARE(f.sandbox.raw()->value(u"Kankyo/BackUpCount"_qs).toInt(), next);
        }
        // Removes every file of this run's id from the server folder.
        for (const QString &f : QDir(dir).entryList({id + u"*"_qs}, QDir::Files))
            QFile::remove(QDir(dir).filePath(f));
    }

    // 「画面」 (AUTO_BACKUP_DISPLAY) decides how the automatic backup shows at shutdown; the
    // status window is never drawn greyed out although the main window is disabled.
    void shutdownStatusFollowsTheBackupDisplay_data()
    {
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("firstShownWith");
        QTest::addColumn<bool>("progressLines");
        // 表示 shows the backup text with progress lines, 最小化 shows the same text without lines, and
        // 非表示 is first shown with the disconnect text.
        QTest::newRow("表示") << u"表示"_qs << u"データベースバックアップ中．．．"_qs << true;
        QTest::newRow("最小化") << u"最小化"_qs << u"データベースバックアップ中．．．"_qs << false;
        QTest::newRow("非表示") << u"非表示"_qs << u"データベース切断中．．．"_qs << false;
    }

    void shutdownStatusFollowsTheBackupDisplay()
    {
        QFETCH(QString, display);
        QFETCH(QString, firstShownWith);
        QFETCH(bool, progressLines);
        test::ShellFixture f([&](settings::Config &c) {
            c.kankyo.DataSelectFlg = false;
            c.kankyo.AUTO_BACKUP_DISPLAY = display;
        });
        auto main = f.start();
        main->firstActivation();
        main->show();
        StatusWatch watch;
        // Installed only around close(), so only the shutdown's windows are watched.
        qApp->installEventFilter(&watch);
        QVERIFY(main->close());
        qApp->removeEventFilter(&watch);
        QVERIFY(QFileInfo(f.shell->config.path.BACKUP_PATH + u"/auto2.gbk"_qs).size() > 0);
        // value(0) gives an empty text if the window was never shown, so the comparison fails
        // then.
        QCOMPARE(watch.shownWith.value(0), firstShownWith);
        QVERIFY(!watch.shownGreyed);
        QCOMPARE(!watch.lastDetail.isEmpty(), progressLines);
    }

    void maximisedShutdownKeepsTheNormalGeometry()
    {
        test::ShellFixture f([](settings::Config &c) {
            c.kankyo.DataSelectFlg = false;
            c.kankyo.AUTO_BACKUP = false;
        });
        // A normal placement of 800 by 600, saved before start.
        settings::Config::saveMainWindow(QRect(10, 20, 800, 600), false);
        auto main = f.start();
        main->firstActivation();
        main->showMaximized();
        QVERIFY(main->close());
        auto raw = f.sandbox.raw();
        // The state is saved as maximised, while the width stays the normal 800 instead of the
        // maximised size.
        QCOMPARE(raw->value(u"Fmain/State"_qs).toString(), u"wsMaximized"_qs);
        QCOMPARE(raw->value(u"Fmain/Width"_qs).toInt(), 800);
        // With the automatic backup off, the backup folder stays empty.
        QVERIFY(QDir(f.shell->config.path.BACKUP_PATH).entryList(QDir::Files).isEmpty());
    }

    void firstStartPlacement_data()
    {
        QTest::addColumn<QRect>("workArea");
        QTest::addColumn<QRect>("expected");
        // A work area wider than 1280 gets 1024 by 748 at its top left, even though its height is
        // only 728. A work area of exactly 1280 by 1024 is filled.
        QTest::newRow("wide screen") << QRect(0, 0, 1366, 728) << QRect(0, 0, 1024, 748);
        QTest::newRow("1280 by 1024") << QRect(0, 0, 1280, 1024) << QRect(0, 0, 1280, 1024);
    }

    void firstStartPlacement()
    {
        QFETCH(QRect, workArea);
        QFETCH(QRect, expected);
        test::ShellFixture f;
        // Built without start(). placeOnStart takes the work area as an argument, so no real
        // screen is involved.
        TF_main main(*f.shell);
        main.placeOnStart(workArea);
        QCOMPARE(main.geometry(), expected);
    }

    // With TAMARACK_HOME pointing the data elsewhere (the fixture's sandbox), the manual and the
    // service-check tool are still found beside the program; a manual no viewer takes is named.
    void programFilesComeFromTheProgramFolder()
    {
        const QString folder = QCoreApplication::applicationDirPath() + u'/';
        const QString manual = folder + u"マニュアル.pdf"_qs;
        const QString tool = folder + u"fbsvcchk"_qs;
        // Neither file may be there beforehand, so the guard removes only what this test creates.
        QVERIFY(!QFile::exists(manual) && !QFile::exists(tool));
        QTemporaryDir marks;
        const QString started = marks.filePath(u"started"_qs);
        // The guard runs on every way out, a failed check included.
        auto removeFiles = qScopeGuard([&] {
            QFile::remove(manual);
            QFile::remove(tool);
        });

        {
            test::ShellFixture f([](settings::Config &c) {
                c.kankyo.DataSelectFlg = false;
                c.path.EMBEDDED = false;
                c.path.SV_CONNECT = u"IP"_qs;
                // A server address that fails to connect, which leads to the service-check
                // question.
                c.path.SV_IP1 = u"127"_qs, c.path.SV_IP2 = u"0"_qs, c.path.SV_IP3 = u"0"_qs, c.path.SV_IP4 = u"2"_qs;
            });
            QVERIFY(!qEnvironmentVariableIsEmpty("TAMARACK_HOME"));
            QVERIFY(!f.shell->config.path.DB_PATH.startsWith(folder));

            // No tool beside the program: said, naming where it was looked for.
            f.messages.answers = {ui::Answer::Yes};
            auto main = f.start();
            QVERIFY(!f.shell->serviceCheckStarted);
            QVERIFY2(f.messages.last().startsWith(u"error:サービス確認ツールを起動できません。"_qs)
                         && f.messages.last().contains(QDir::toNativeSeparators(tool)),
                     qPrintable(f.messages.last()));

            // The manual missing beside the program: named there, not in the data folder.
            f.messages.clear();
            main->action(u"A_MANUAL"_qs)->trigger();
            // The warning names the path beside the program, in native separators.
            QCOMPARE(f.messages.last(), u"warning:"_qs + QDir::toNativeSeparators(manual) + u" が見つかりません。"_qs);

            // Present, but nothing on the desktop can show a PDF.
            {
                QFile pdf(manual);
                QVERIFY(pdf.open(QIODevice::WriteOnly));
                // Just enough to make the file exist; the hook below decides whether it opens.
                pdf.write("%PDF-1.4\n%%EOF\n");
            }
            QStringList opened;
            bool viewer = false;
            // Stands in for the desktop viewer; returning false means that nothing could open the
            // file.
            f.shell->session.openDocument = [&](const QString &path) {
                opened << path;
                return viewer;
            };
            f.messages.clear();
            main->action(u"A_MANUAL"_qs)->trigger();
            QCOMPARE(opened, QStringList{QDir::toNativeSeparators(manual)});
            QVERIFY2(f.messages.last().startsWith(u"warning:マニュアルを表示できません。"_qs)
                         && f.messages.last().endsWith(QDir::toNativeSeparators(manual)),
                     qPrintable(f.messages.last()));
            viewer = true;
            f.messages.clear();
            main->action(u"A_MANUAL"_qs)->trigger();
            // With a viewer, nothing is reported.
            QVERIFY(f.messages.entries.isEmpty());
            main->close();
        }

        // The real tool beside the program is started, as the user's answer asks.
        {
            QFile script(tool);
            QVERIFY(script.open(QIODevice::WriteOnly));
            // The script writes the file named by TAMARACK_TEST_STARTED, which proves that it ran.
            script.write("#!/bin/sh\necho started > \"$TAMARACK_TEST_STARTED\"\n");
        }
        // Owner execute permission, so the script can be started as a program.
        QFile::setPermissions(tool, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("TAMARACK_TEST_STARTED", QFile::encodeName(started));
        test::ShellFixture again([](settings::Config &c) {
            c.kankyo.DataSelectFlg = false;
            c.path.EMBEDDED = false;
            c.path.SV_CONNECT = u"IP"_qs;
            c.path.SV_IP1 = u"127"_qs, c.path.SV_IP2 = u"0"_qs, c.path.SV_IP3 = u"0"_qs, c.path.SV_IP4 = u"2"_qs;
        });
        again.messages.answers = {ui::Answer::Yes};
        auto second = again.start();
        // The tool was started inside start() and has already taken the variable along with it.
        qunsetenv("TAMARACK_TEST_STARTED");
        QVERIFY(again.shell->serviceCheckStarted);
        // The tool runs as a separate process, so its file appears later.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(started), 10000);
        // The connection failure itself was told in Japanese, naming the server.
        const QString told = again.messages.texts(u"error"_qs).value(0);
        // The first error names the server's address.
        QVERIFY2(told.startsWith(u"データベースに接続できません。"_qs) && told.contains(u"サーバ: 127.0.0.2"_qs), qPrintable(told));
    }

    void secondInstanceWakesTheFirst()
    {
        // The process id in the name keeps parallel test runs from sharing one channel.
        const QString name = u"TamarackTest-%1"_qs.arg(QCoreApplication::applicationPid());
        SingleInstance first(name);
        QVERIFY(first.tryPrimary());
        QSignalSpy woken(&first, &SingleInstance::activationRequested);
        SingleInstance second(name);
        // The second instance finds the first, fails to become primary and signals it, which the
        // spy waits for.
        QVERIFY(!second.tryPrimary());
        QVERIFY(woken.wait(3000));
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
