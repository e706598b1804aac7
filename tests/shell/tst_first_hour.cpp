/*
 * Qt Test cases that drive the main window through a test::ShellFixture and check the windows,
 * files, stored settings and recorded messages it leaves behind. Most slots build a fixture with a
 * lambda that edits its config, start the main window, trigger named actions, then inspect the
 * results. The fixture's hooks (onDialog, the recorded messages with their queued answers, and
 * session callbacks such as openDocument, openFileName and saveFileName) take the place of modal
 * dialogs and outside programs, so the run needs no user. initTestCase points HOME and
 * XDG_CONFIG_HOME at a temporary folder before the application is set up, so default folders are
 * created inside it. Any hook a test needs during start-up is installed between start() and
 * firstActivation().
 */
#include "ShellFixture.h"

#include "db/Statement.h"
#include "maintenance/ui/Fbackup.h"
#include "maintenance/ui/Frestore.h"
#include "maintenance/ui/Fzip_update.h"
#include "reports/XlsxPackage.h"
#include "reports/ui/Fpreview_vb.h"
#include "shell/Application.h"
#include "shell/Fkankyo.h"
#include "shell/MainActions.h"
#include "ui/BrowseWindow.h"
#include "ui/DataGrid.h"
#include "ui/Fclose.h"
#include "ui/Icons.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSortFilterProxyModel>
#include <QTimer>
#include <QtTest>

#include <sys/stat.h>

using namespace tamarack;
using namespace tamarack::shell;

namespace {

// Runs start() and then firstActivation(), the order every test here needs before it touches an
// action. Tests that must install a hook between the two steps call them separately instead.
std::unique_ptr<TF_main> started(test::ShellFixture &f)
{
    auto main = f.start();
    main->firstActivation();
    return main;
}

// Returns only the permission bits of path, for example 0600 for a file that only its owner can
// read and write, or -1 when stat fails. Masking with 0777 drops the file-type and
// setuid/setgid/sticky bits.
int fileMode(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

// The files a real (non-native) open dialog lists in `folder` with `filter`.
QStringList listedByFileDialog(const QString &folder, const QString &filter)
{
    // Uses a non-native dialog so that its QFileSystemModel and the QListView named "listView"
    // exist as children and can be read. A native dialog has neither.
    QFileDialog dialog(nullptr, QString(), folder, filter);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.show();
    auto *model = dialog.findChild<QFileSystemModel *>();
    auto *view = dialog.findChild<QListView *>(u"listView"_qs);
    // If either child is absent, an empty list is returned, so the caller's comparison fails
    // instead of dereferencing null.
    if (!model || !view)
        return {};
    // QFileSystemModel loads the folder asynchronously. The wait result is ignored, so a signal
    // that already fired only costs the 3-second timeout. The extra 100 ms lets the filtered view
    // catch up.
    QSignalSpy loaded(model, &QFileSystemModel::directoryLoaded);
    loaded.wait(3000);
    QTest::qWait(100);
    QStringList names;
    // Rows are read from the view's own model at the view's root, which has the name filter
    // applied, not from the file-system model, which would also list notes.txt.
    QAbstractItemModel *shown = view->model();
    const QModelIndex root = view->rootIndex();
    for (int r = 0; r < shown->rowCount(root); ++r)
        names << shown->index(r, 0, root).data().toString();
    return names;
}

} // namespace

class TestFirstHour : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;

private slots:
    void initTestCase()
    {
        // The documents folder (default backups and grid layouts) of a fresh user of our own.
        qputenv("HOME", m_home.path().toUtf8());
        // Configuration resolved through the XDG config folder also lands inside m_home, so no
        // test reads or writes the real user's files.
        qputenv("XDG_CONFIG_HOME", (m_home.path() + u"/.config"_qs).toUtf8());
        setUpApplication(*qApp);
    }

    // 閉じる (F12) closes the child-window frame too: no empty frame, no "2 手当".
    void closingAListWindowLeavesNoEmptyFrame()
    {
        test::ShellFixture f([](settings::Config &c) {
            c.kankyo.DataSelectFlg = false;
            c.kankyo.KIDO_ACTION = u"なし"_qs; // no work-record list at start-up: only the window under test
        });
        auto main = started(f);
        main->show();
        // Two rounds check that a window reopened after a close is also closed cleanly, not only
        // the first one.
        for (int round = 0; round < 2; ++round) {
            main->action(u"A_M_TEATE"_qs)->trigger();
            auto *window = qobject_cast<ui::BrowseWindow *>(main->child(u"A_M_TEATE"_qs));
            QVERIFY(window);
            window->A_CLOSE->trigger();
            // Flushes pending deleteLater calls. Without this, a frame that is closed but not yet
            // deleted could still appear in subWindowList.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(main->mdiArea()->subWindowList().isEmpty());
        }
        // A leftover frame would make the count 2 and give the new frame a numbered title, so
        // exactly one frame titled 手当 with an icon proves nothing was left.
        main->action(u"A_M_TEATE"_qs)->trigger();
        QCOMPARE(main->mdiArea()->subWindowList().size(), 1);
        QCOMPARE(main->mdiArea()->subWindowList().first()->windowTitle(), u"手当"_qs);
        QVERIFY(!main->mdiArea()->subWindowList().first()->windowIcon().isNull());
    }

    // F8 in 資機材, in a binary that links what the program links (the report engine's zip too).
    void excelExportFromTheMaterialsWindow()
    {
        test::ShellFixture f([](settings::Config &c) { c.kankyo.DataSelectFlg = false; });
        auto main = started(f);
        // The seeded name contains double quotes and the price has a fraction, so the sheet checks
        // cover XML escaping (&quot;) and a numeric cell written as <v>1234.5</v>.
        db::exec(f.shell->dm.SQLC_DB,
                 u"INSERT INTO T_BUZAI (BUZAI_ID, BUZAI_CD, BUZAI_NAME, TANKA) VALUES ('0000000001', '1', 'カラーコーン \"大\"', 1234.5)"_qs);
        QString opened;
        // Replaces opening the document in an outside program: it records the path and reports
        // success, so the test can then read the file itself.
        f.shell->session.openDocument = [&](const QString &path) {
            opened = path;
            return true;
        };
        main->show();
        main->action(u"A_M_BUZAI"_qs)->trigger();
        auto *window = qobject_cast<ui::BrowseWindow *>(main->child(u"A_M_BUZAI"_qs));
        QVERIFY(window);
        // QTRY because the grid may fill only after the event loop runs.
        QTRY_COMPARE(window->grid()->model()->rowCount(), 1);
        window->A_EXCEL->trigger();
        QVERIFY2(!opened.isEmpty(), qPrintable(f.messages.texts().join(u'\n')));
        // The exported file must be readable and writable by its owner only.
        QCOMPARE(fileMode(opened), 0600);
        // The package is read as a map from part name to bytes. The first worksheet and the styles
        // part are checked.
        const auto parts = reports::xlsx::readPackage(opened);
        const QString sheet = QString::fromUtf8(parts.value(u"xl/worksheets/sheet1.xml"_qs));
        QVERIFY2(sheet.contains(u"カラーコーン &quot;大&quot;"_qs), qPrintable(sheet));
        QVERIFY(sheet.contains(u"<v>1234.5</v>"_qs));
        QVERIFY(parts.contains(u"xl/styles.xml"_qs));
    }

    // A fresh installation: the default backup and grid folders exist, so the first exit
    // backs up without a word and the settings accept OK unchanged.
    void freshInstallationHasItsDefaultFolders()
    {
        // Puts back the default backup and grid paths after the fixture's own config, so the
        // start-up code must handle the real default folders.
        test::ShellFixture f([](settings::Config &c) {
            const settings::Config defaults = settings::Config::defaults();
            c.path.BACKUP_PATH = defaults.path.BACKUP_PATH;
            c.path.GRID_PATH = defaults.path.GRID_PATH;
            c.kankyo.DataSelectFlg = false;
        });
        // The default must lie under the temporary HOME set in initTestCase, so the removal on the
        // next line only touches test data.
        QVERIFY(f.shell->config.path.BACKUP_PATH.startsWith(m_home.path()));
        QDir(f.shell->config.path.BACKUP_PATH).removeRecursively();
        auto main = started(f);
        QVERIFY(QFileInfo(f.shell->config.path.BACKUP_PATH).isDir());
        QVERIFY(QFileInfo(f.shell->config.path.GRID_PATH).isDir());
        // A backup folder created at start-up is accessible to its owner only.
        QCOMPARE(fileMode(f.shell->config.path.BACKUP_PATH), 0700);

        // Accepting unchanged settings must succeed, which means the created default folders pass
        // the dialog's checks.
        TF_kankyo settingsDialog(f.shell->config, main.get());
        settingsDialog.accept();
        QCOMPARE(settingsDialog.result(), int(QDialog::Accepted));

        // Closing runs the first-exit backup. It must produce no error message and at least one
        // auto*.gbk file.
        QVERIFY(main->close());
        QVERIFY2(f.messages.texts(u"error"_qs).isEmpty(), qPrintable(f.messages.texts().join(u'\n')));
        QVERIFY(!QDir(f.shell->config.path.BACKUP_PATH).entryList({u"auto*.gbk"_qs}, QDir::Files).isEmpty());
    }

    // Japanese settings read back as stored: the dialog shows them and OK keeps them; the
    // start-up window setting opens the work-record window.
    void japaneseSettingsRoundTrip_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("startWindow");
        QTest::newRow("登録順, 実績") << u"登録順"_qs << u"実績"_qs;
        QTest::newRow("コードNo順, なし") << u"コードNo順"_qs << u"なし"_qs;
    }

    void japaneseSettingsRoundTrip()
    {
        QFETCH(QString, order);
        QFETCH(QString, startWindow);
        // Captures by reference so the lambda uses this data row's values.
        test::ShellFixture f([&](settings::Config &c) {
            c.kankyo.DataSelectFlg = false;
            c.kankyo.SORT_ORDER = order;
            c.kankyo.KIDO_ACTION = startWindow;
        });
        // Writes the environment to the settings store before start, so both the start-up and the
        // later reread see these Japanese values.
        f.shell->config.saveEnvironment();
        auto main = f.start();
        bool workRecordsOpened = false;
        // The factory for the work-record window is replaced by a stub that records the call. It
        // has to be registered before firstActivation, which is where the start-up window is
        // opened.
        main->registerChild(u"A_JISSEKI_GENBA"_qs, u"F_jisseki_genba"_qs, [&](TF_main &) {
            workRecordsOpened = true;
            return new QWidget;
        });
        main->firstActivation();
        // Only 実績 opens the window; なし must not.
        QCOMPARE(workRecordsOpened, startWindow == u"実績"_qs);

        {
            // The combo box must show the stored order text exactly. The block destroys the dialog
            // after OK, and the values are then reread from the store to compare them unchanged.
            TF_kankyo dialog(f.shell->config, main.get());
            QCOMPARE(dialog.findChild<QComboBox *>(u"CB_ORDER"_qs)->currentText(), order);
            dialog.accept();
        }
        settings::Config reread;
        reread.load();
        QCOMPARE(reread.kankyo.SORT_ORDER, order);
        QCOMPARE(reread.kankyo.KIDO_ACTION, startWindow);
    }

    // "実績" at start-up opens the real work-record list inside the main window.
    void workRecordListAtStartUp()
    {
        test::ShellFixture f([](settings::Config &c) {
            c.kankyo.DataSelectFlg = false;
            c.kankyo.KIDO_ACTION = u"実績"_qs;
        });
        auto main = f.start();
        main->firstActivation();
        QWidget *list = nullptr;
        // Finds the frame whose widget carries the work-record window's object name, so a frame
        // holding any other widget does not count.
        for (QMdiSubWindow *w : main->mdiArea()->subWindowList())
            if (w->widget() && w->widget()->objectName() == u"F_jisseki_genba"_qs)
                list = w->widget();
        QVERIFY(list);
        QCOMPARE(list->windowTitle(), u"実績"_qs);
    }

    // The first exit writes FirstTime False, so the second start restores the placement.
    void secondStartRestoresTheGeometry()
    {
        test::ShellFixture f([](settings::Config &c) {
            c.kankyo.DataSelectFlg = false;
            // With AUTO_BACKUP off, the first close does not back up, so only the settings written
            // at exit are under test.
            c.kankyo.AUTO_BACKUP = false;
        });
        {
            auto main = started(f);
            main->setGeometry(50, 60, 900, 650);
            main->show();
            QVERIFY(main->close());
        }
        settings::Config reread;
        reread.load();
        QVERIFY(!reread.kankyo.FirstTime);
        // The second start uses the reread config, so it sees FirstTime false and the saved
        // geometry.
        f.shell->config = reread;
        auto main = f.start();
        // Placed on a 1920×1080 screen, the window should take back the saved 900×650 size. QTRY
        // allows time for the window system to apply it.
        main->placeOnStart(QRect(0, 0, 1920, 1080));
        main->show();
        QTRY_COMPARE(main->geometry().size(), QSize(900, 650)); // the frame saved, the client within it
    }

    // The print menu reaches the preview of each master list.
    void printMenuOpensThePreview_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("caption");
        QTest::newRow("customers") << u"A_P_CUSTMOR"_qs << u"契約先一覧表"_qs;
        QTest::newRow("sites") << u"A_P_GENBA"_qs << u"業務一覧表"_qs;
        QTest::newRow("guards") << u"A_P_SYAIN"_qs << u"隊員一覧表"_qs;
        QTest::newRow("addresses") << u"A_P_ADDRESS"_qs << u"隊員住所録"_qs;
    }

    void printMenuOpensThePreview()
    {
        QFETCH(QString, action);
        QFETCH(QString, caption);
        test::ShellFixture f([](settings::Config &c) { c.kankyo.DataSelectFlg = false; });
        auto main = started(f);
        QVERIFY(main->action(action)->isEnabled());
        int pages = -1;
        QString shown;
        // Intercepts modal dialogs. For the preview it records the page count and the caption in
        // panel[1]. Every dialog is rejected, so none blocks the test.
        f.onDialog = [&](QDialog &d) {
            if (auto *preview = qobject_cast<reports::TF_preview_vb *>(&d)) {
                pages = preview->PageCount();
                shown = preview->panel[1]->text();
            }
            return int(QDialog::Rejected);
        };
        main->action(action)->trigger();
        // At least one page. On failure, the recorded messages are shown.
        QVERIFY2(pages >= 1, qPrintable(f.messages.texts().join(u'\n')));
        QCOMPARE(shown, caption);
    }

    void companyInformationOpensTheCompanyWindow()
    {
        test::ShellFixture f([](settings::Config &c) { c.kankyo.DataSelectFlg = false; });
        auto main = started(f);
        QStringList opened;
        // Records every modal dialog as objectName:title. Exactly one company dialog and no
        // message are expected.
        f.onDialog = [&](QDialog &d) {
            opened << d.objectName() + u':' + d.windowTitle();
            return int(QDialog::Rejected);
        };
        main->action(u"A_M_KAISYA"_qs)->trigger();
        QCOMPARE(opened, QStringList{u"F_kaisya_sub:会社情報"_qs});
        QCOMPARE(f.messages.texts(), QStringList());
    }

    // Every backup file dialog lists the backups, the manual ".GBK" and the automatic ".gbk".
    void backupDialogsListTheBackups()
    {
        test::ShellFixture f([](settings::Config &c) { c.kankyo.DataSelectFlg = false; });
        auto main = started(f);
        const QString folder = f.shell->config.path.BACKUP_PATH;
        // A manual ".GBK" backup, an automatic ".gbk" backup and a text file that the backup
        // filters must hide.
        for (const char *name : {"Tamarack_1.0_20240605.GBK", "auto2.gbk", "notes.txt"}) {
            QFile file(folder + u'/' + QString::fromLatin1(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QString restoreFilter, backupFilter;
        // The file dialogs are replaced by functions that record the filter and return an empty
        // name, as a cancelled QFileDialog call would.
        f.shell->session.openFileName = [&](const QString &, const QString &filter, const QString &) {
            restoreFilter = filter;
            return QString();
        };
        f.shell->session.saveFileName = [&](const QString &, const QString &filter, const QString &) {
            backupFilter = filter;
            return QString();
        };
        maintenance::TF_restore restore(main.get());
        restore.runRestore();
        maintenance::TF_backup backup(main.get());
        backup.runBackup();
        // Each recorded filter is given to a real dialog. The case-sensitive sort puts "Tamarack…"
        // before "auto2.gbk" because uppercase letters sort first.
        for (const QString &filter : {restoreFilter, backupFilter}) {
            QStringList listed = listedByFileDialog(folder, filter);
            listed.sort();
            QCOMPARE(listed, (QStringList{u"Tamarack_1.0_20240605.GBK"_qs, u"auto2.gbk"_qs}));
        }
    }

    // The manual backup runs off the window's thread: timers keep firing (the window
    // repaints) and the status window shows how far it is.
    void backupKeepsTheWindowResponsive()
    {
        test::ShellFixture f([](settings::Config &c) { c.kankyo.DataSelectFlg = false; });
        auto main = started(f);
        const QString file = f.shell->config.path.BACKUP_PATH + u"/manual.GBK"_qs;
        f.shell->session.saveFileName = [&](const QString &, const QString &, const QString &) { return file; };
        maintenance::TF_backup backup(main.get());
        int ticks = 0;
        QStringList details;
        // A 1 ms timer that counts its ticks and collects non-empty status details. It can only
        // fire if the event loop runs while runBackup is in progress.
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&] {
            ++ticks;
            for (auto *status : backup.findChildren<ui::TF_close *>())
                if (!status->detail().isEmpty())
                    details << status->detail();
        });
        tick.start(1);
        backup.runBackup();
        tick.stop();
        // The last recorded message is the completion notice, written as kind:text.
        QCOMPARE(f.messages.last(), u"information:データベースのバックアップが完了しました。"_qs);
        QVERIFY(QFileInfo(file).size() > 0);
        QVERIFY2(ticks > 0, "the event loop did not run during the backup");
        QVERIFY(!details.isEmpty());
        // The busy flag on the connection must be cleared once the backup has finished.
        QVERIFY(!f.shell->session.connectionBusy);
    }

    // 単価 refuses a letter as it is typed; a name past its length gets a word, not silence.
    void editorsRefuseBadInputWithAWord()
    {
        test::ShellFixture f([](settings::Config &c) { c.kankyo.DataSelectFlg = false; });
        auto main = started(f);
        main->action(u"A_M_BUZAI"_qs)->trigger();
        auto *window = qobject_cast<ui::BrowseWindow *>(main->child(u"A_M_BUZAI"_qs));
        QVERIFY(window);
        QString price, priceWord, name, nameWord;
        int nameLimit = 0;
        // Runs inside the insert dialog. It types into the price and name fields, keeps what they
        // hold and the refusal text each sets, then rejects the dialog.
        f.onDialog = [&](QDialog &d) {
            d.show();
            auto *tanka = d.findChild<QLineEdit *>(u"DBE_TANKA"_qs);
            tanka->setFocus();
            // The letter in "12a5.555" is refused, so the field keeps 125.555.
            QTest::keyClicks(tanka, u"12a5.555"_qs);
            price = tanka->text();
            priceWord = tanka->property("refusedInputText").toString();
            auto *edit = d.findChild<QLineEdit *>(u"DBE_NAME"_qs);
            edit->setFocus();
            nameLimit = edit->maxLength();
            // Types three letters past the limit. With a limit of 40, 43 are typed and 40 are
            // kept.
            QTest::keyClicks(edit, QString(nameLimit + 3, u'A'));
            name = edit->text();
            nameWord = edit->property("refusedInputText").toString();
            d.reject();
            return int(QDialog::Rejected);
        };
        window->A_INSERT->trigger();
        QCOMPARE(price, u"125.555"_qs);
        QCOMPARE(priceWord, u"単価には数値を入力してください。"_qs);
        // A plausibility check that the field really has a length limit set.
        QVERIFY(nameLimit > 0 && nameLimit < 1000);
        QCOMPARE(name.size(), nameLimit);
        QCOMPARE(nameWord, u"資機材名は%1文字までです。"_qs.arg(nameLimit));
    }

    // The postal update opens over the main window, Esc closes it, and its completion box
    // comes after the progress window has gone.
    void postalUpdateWindow()
    {
        // The sample postal CSV is looked up under TAMARACK_SHARED_DATA. The test is skipped when
        // the file is absent.
        const QString csv = qEnvironmentVariable("TAMARACK_SHARED_DATA") + u"/postal/KEN_ALL_SAMPLE.CSV"_qs;
        if (!QFileInfo::exists(csv))
            QSKIP("sample postal file not present");
        // When the completion box arrives, this counts the visible top-level progress windows. It
        // starts at -1, so a box that never comes also fails the check for 0.
        struct Messages : test::RecordingUiMessages {
            QWidget *owner = nullptr;
            int progressWindowsOpen = -1;
            void information(const QString &text) override
            {
                progressWindowsOpen = 0;
                for (QWidget *w : QApplication::topLevelWidgets())
                    if (w->isVisible() && w->inherits("tamarack::ui::TF_progress"))
                        ++progressWindowsOpen;
                RecordingUiMessages::information(text);
            }
        } messages;
        test::ShellFixture f([](settings::Config &c) { c.kankyo.DataSelectFlg = false; });
        // The update's messages go to this recorder instead of the fixture's.
        f.shell->session.setMessages(&messages);
        auto main = started(f);
        main->setGeometry(200, 150, 1000, 700);
        main->show();
        main->action(u"A_YUBIN_UTIL"_qs)->trigger();
        auto *window = main->findChild<maintenance::TF_zip_update *>();
        QVERIFY(window && window->isVisible());
        // Not at the origin, and centred inside the main window's frame, which shows it opened
        // over the main window.
        QVERIFY(window->pos() != QPoint(0, 0));
        QVERIFY(main->frameGeometry().contains(window->frameGeometry().center()));

        window->E_CSV_PATH->setText(csv);
        window->A_EXEC->click();
        QCOMPARE(messages.texts(), QStringList{u"データ読み込みが完了しました。"_qs});
        QCOMPARE(messages.progressWindowsOpen, 0);

        window->activateWindow();
        // Esc pressed in the path field must close the whole window.
        QTest::keyClick(window->E_CSV_PATH, Qt::Key_Escape);
        QVERIFY(!window->isVisible());
    }

    // Sample mode: dates default to the example month, SAMPLE_PATH is written back, and the
    // service-check tool chosen after a failed connection ends the program.
    void sampleModeAndDataSelection()
    {
        // With DataSelectFlg on, firstActivation asks for a data selection. The hook is installed
        // after start and before firstActivation, and it picks RB_SAMPLE and accepts.
        test::ShellFixture f([](settings::Config &c) { c.kankyo.DataSelectFlg = true; });
        auto main = f.start();
        f.onDialog = [](QDialog &d) {
            if (auto *sample = d.findChild<QRadioButton *>(u"RB_SAMPLE"_qs))
                sample->setChecked(true);
            d.accept();
            return int(QDialog::Accepted);
        };
        main->firstActivation();
        QVERIFY(f.shell->sampleMode);
        QCOMPARE(f.shell->session.today(), QDate(2013, 7, 1));
        // The sample path is written back to the raw settings store.
        QCOMPARE(f.sandbox.raw()->value(u"Path/SAMPLE_PATH"_qs).toString(), f.shell->config.path.SAMPLE_PATH);
    }

    void serviceCheckAfterDataSelectionEndsTheProgram()
    {
        test::ShellFixture f([](settings::Config &c) { c.kankyo.DataSelectFlg = true; });
        auto main = f.start();
        main->show();
        // The working database has gone away and the server is this machine.
        f.shell->config.path.EMBEDDED = false;
        f.shell->config.path.SV_CONNECT = u"IP"_qs;
        f.shell->config.path.SV_IP1 = u"127"_qs;
        f.shell->config.path.SV_IP2 = u"0"_qs;
        f.shell->config.path.SV_IP3 = u"0"_qs;
        f.shell->config.path.SV_IP4 = u"1"_qs;
        // A database path that does not exist under the sandbox home, so the connection attempt
        // fails.
        f.shell->config.path.DB_PATH = f.sandbox.home() + u"missing/DATA.FDB"_qs;
        bool toolStarted = false, ended = false;
        // The service-check tool and the program's end are replaced by flags. The assignment both
        // sets toolStarted and returns true to the caller.
        f.shell->startServiceCheck = [&] { return toolStarted = true; };
        main->endProgram = [&] { ended = true; };
        main->firstActivation();
        QVERIFY(toolStarted);
        QVERIFY(ended);
        // The main window must be hidden after the program ends.
        QVERIFY(!main->isVisible());
    }

    // Qt's own texts in Japanese, the program's icon on every window, no application name
    // appended to titles that already carry it.
    void applicationSetUp()
    {
        // Qt's own button texts are translated, so the Japanese translation is installed.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), u"キャンセル"_qs);
        QVERIFY(!QApplication::windowIcon().isNull());
        // Every main action has a picture of its own set (the print reports share the printer).
        QSet<QString> seen;
        // Each main action's icon must load at 32×32. Apart from the shared "print" icon, no two
        // actions may use the same icon.
        for (const MainActionDef &def : mainActionDefs()) {
            const QString icon = QString::fromUtf16(def.icon);
            QVERIFY2(!ui::actionIcon(def.icon).pixmap(32, 32).isNull(), def.name);
            if (icon != u"print"_qs) {
                QVERIFY2(!seen.contains(icon), def.name);
                seen.insert(icon);
            }
        }
        // applicationDisplayName() follows the name only while no display name was set.
        QCoreApplication::setApplicationName(u"Probe"_qs);
        QCOMPARE(QGuiApplication::applicationDisplayName(), u"Probe"_qs);
        // Puts the application name back after the probe.
        QCoreApplication::setApplicationName(u"Tamarack"_qs);
    }
};

QTEST_MAIN(TestFirstHour)
#include "tst_first_hour.moc"
