/*
 * Qt Test cases for the TF_kankyo settings dialog, each built on a fresh test::ShellFixture whose
 * config the dialog edits. The tests set widgets directly, call accept, reject or a button's
 * click, and then read three things: the config, the raw sandboxed settings store
 * (f.sandbox.raw()) and the recorded messages. Queued answers in f.messages stand in for the
 * user's replies to confirmations. They cover the order of OK's checks, what OK and Cancel store,
 * the reset buttons, and the F1 toggle for the protocol field.
 */
#include "ShellFixture.h"

#include "shell/Fkankyo.h"
#include "data/settings/WindowSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

using namespace tamarack;
using namespace tamarack::shell;

class TestKankyo : public QObject {
    Q_OBJECT

private slots:
    // OK checks in a fixed order; the first failure is shown on its tab with the focus on the field.
    void validationOrder_data()
    {
        QTest::addColumn<QString>("backupPath");
        QTest::addColumn<QString>("count");
        QTest::addColumn<bool>("embedded");
        QTest::addColumn<int>("connect"); // 0 コンピュータ名, 1 IPアドレス
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("octet3");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("focus");
        // The marker "<ok>" is replaced at run time by the fixture's existing backup folder. Each
        // row passes every earlier check, so the expected message names the first check that
        // fails. Tab 1 is the backup tab and tab 2 the server tab; tab -1 with an empty message
        // means the dialog accepts.
        const QString ok = u"<ok>"_qs;
        QTest::newRow("no folder") << QString() << u"0"_qs << false << 1 << QString() << QString()
                                   << u"自動バックアップファイルの保存先フォルダを入力してください。"_qs << 1 << u"E_BACKUP_PATH"_qs;
        QTest::newRow("missing folder") << u"/no/such/folder"_qs << u"0"_qs << false << 1 << QString() << QString()
                                        << u"自動バックアップファイルの保存先フォルダが存在しません。"_qs << 1 << u"E_BACKUP_PATH"_qs;
        QTest::newRow("count 0") << ok << u"0"_qs << false << 1 << QString() << QString()
                                 << u"自動バックアップファイルの作成数を入力してください。"_qs << 1 << u"VNE_MAX_SU"_qs;
        QTest::newRow("count empty") << ok << QString() << false << 1 << QString() << QString()
                                     << u"自動バックアップファイルの作成数を入力してください。"_qs << 1 << u"VNE_MAX_SU"_qs;
        QTest::newRow("empty octet") << ok << u"3"_qs << false << 1 << QString() << QString()
                                     << u"IPアドレスが不正です。"_qs << 2 << u"VNE_IP3"_qs;
        // With a computer name chosen (index 0), an empty name fails. The next row shows that an
        // empty octet no longer matters once a name is given.
        QTest::newRow("empty name") << ok << u"3"_qs << false << 0 << QString() << QString()
                                    << u"コンピュータ名を入力してください。"_qs << 2 << u"CB_SV_NAME"_qs;
        QTest::newRow("name ignores octets") << ok << u"3"_qs << false << 0 << u"server1"_qs << QString() << QString() << -1
                                             << QString();
        // The embedded database skips every server check, so an IP address with an empty octet is
        // still accepted.
        QTest::newRow("embedded ignores the server") << ok << u"3"_qs << true << 1 << QString() << QString() << QString()
                                                     << -1 << QString();
    }

    void validationOrder()
    {
        QFETCH(QString, backupPath);
        QFETCH(QString, count);
        QFETCH(bool, embedded);
        QFETCH(int, connect);
        QFETCH(QString, name);
        QFETCH(QString, octet3);
        QFETCH(QString, message);
        QFETCH(int, tab);
        QFETCH(QString, focus);
        test::ShellFixture f;
        TF_kankyo dialog(f.shell->config);
        dialog.show();
        dialog.E_BACKUP_PATH->setText(backupPath == u"<ok>"_qs ? f.shell->config.path.BACKUP_PATH : backupPath);
        dialog.VNE_MAX_SU->setText(count);
        dialog.CB_EMBEDDED->setChecked(embedded);
        dialog.CB_CONNECT->setCurrentIndex(connect);
        dialog.CB_SV_NAME->setCurrentText(name);
        dialog.VNE_IP3->setText(octet3);
        // Starting on tab 0 makes the tab comparison prove that the dialog switched to the failing
        // field's tab itself.
        dialog.tabs->setCurrentIndex(0);
        dialog.accept();
        if (message.isEmpty()) {
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QVERIFY(f.messages.entries.isEmpty());
            // A row that is accepted writes the count 3 to the store.
            QCOMPARE(f.sandbox.raw()->value(u"Kankyo/BACKUP_COUNT_MAX"_qs).toInt(), 3);
            return;
        }
        // On failure the dialog stays open, shows exactly one warning, and leaves the config's
        // count at 20.
        QVERIFY(dialog.isVisible());
        QCOMPARE(f.messages.texts(u"warning"_qs), QStringList{message});
        QCOMPARE(dialog.tabs->currentIndex(), tab);
        QCOMPARE(dialog.focusWidget() ? dialog.focusWidget()->objectName() : QString(), focus);
        QCOMPARE(f.shell->config.kankyo.BACKUP_COUNT_MAX, 20); // nothing stored
    }

    void okStoresEverythingAndCancelNothing()
    {
        test::ShellFixture f;
        settings::Config &config = f.shell->config;
        {
            TF_kankyo dialog(config);
            dialog.setSwatchColor(u"GRID_COLOR"_qs, QColor(0x11, 0x22, 0x33));
            dialog.CB_HINT->setChecked(false);
            dialog.reject();
        }
        QCOMPARE(config.kankyo.GRID_COLOR, 0xD8E7FE);
        QVERIFY(config.kankyo.SHOW_HINT);
        QVERIFY(!f.sandbox.raw()->contains(u"Kankyo/GRID_COLOR"_qs));

        TF_kankyo dialog(config);
        dialog.setSwatchColor(u"GRID_COLOR"_qs, QColor(0x11, 0x22, 0x33));
        dialog.CB_HINT->setChecked(false);
        dialog.CB_ORDER->setCurrentIndex(1);
        dialog.CB_ACTION->setCurrentIndex(0);
        dialog.CB_EMBEDDED->setChecked(false);
        dialog.CB_CONNECT->setCurrentIndex(0);
        dialog.CB_SV_NAME->setCurrentText(u"server1"_qs);
        dialog.E_DB_PATH->setText(u"/srv/tamarack/DATA.FDB"_qs);
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // QColor(0x11, 0x22, 0x33) with red 11, green 22 and blue 33 is stored as 0x332211.
        QCOMPARE(config.kankyo.GRID_COLOR, 0x332211); // Windows colour order BBGGRR
        QVERIFY(!config.kankyo.SHOW_HINT);
        auto raw = f.sandbox.raw();
        QCOMPARE(raw->value(u"Kankyo/GRID_COLOR"_qs).toInt(), 0x332211);
        QCOMPARE(raw->value(u"Kankyo/SHOW_HINT"_qs).toString(), u"False"_qs);
        QCOMPARE(raw->value(u"Kankyo/SORT_ORDER"_qs).toString(), u"コードNo順"_qs);
        QCOMPARE(raw->value(u"Kankyo/KIDO_ACTION"_qs).toString(), u"なし"_qs);
        QCOMPARE(raw->value(u"Path/SV_CONNECT"_qs).toString(), u"NAME"_qs);
        QCOMPARE(raw->value(u"Path/SV_NAME"_qs).toString(), u"server1"_qs);
        QCOMPARE(raw->value(u"Path/EMBEDDED"_qs).toString(), u"False"_qs);
        QCOMPARE(raw->value(u"Path/DB_PATH"_qs).toString(), u"/srv/tamarack/DATA.FDB"_qs);
        // OK also writes values that were not edited, such as the print colour, and never writes
        // the database password.
        QCOMPARE(raw->value(u"PColor/ColorA"_qs).toString(), u"E0E1FC"_qs);
        QVERIFY(!raw->contains(u"Path/DB_PASSWORD"_qs));
    }

    void resetsAskFirst()
    {
        test::ShellFixture f;
        settings::Config &config = f.shell->config;
        // Creates a saved grid layout and a saved geometry for F_calendar, so both reset buttons
        // have something to remove.
        QDir().mkpath(config.path.GRID_PATH);
        QFile grd(config.path.GRID_PATH + u"/F_buzai.grd"_qs);
        QVERIFY(grd.open(QIODevice::WriteOnly));
        grd.close();
        settings::WindowSettings(u"F_calendar"_qs).setGeometry(QRect(5, 6, 300, 200));
        TF_kankyo dialog(config);
        // The answers are used in order: No keeps the layout file, Yes deletes it, and Yes resets
        // the window positions.
        f.messages.answers = {ui::Answer::No, ui::Answer::Yes, ui::Answer::Yes};
        dialog.B_GRID_RESET->click();
        QVERIFY(QFile::exists(grd.fileName()));
        dialog.B_GRID_RESET->click();
        QVERIFY(!QFile::exists(grd.fileName()));
        dialog.B_FORM_RESET->click();
        // The position reset removes Top but keeps Width at 300, so only the placement is cleared.
        QVERIFY(!f.sandbox.raw()->contains(u"F_calendar/Top"_qs));
        QCOMPARE(f.sandbox.raw()->value(u"F_calendar/Width"_qs).toInt(), 300);
        QCOMPARE(f.messages.texts(u"confirm"_qs),
                 (QStringList{u"グリッドの設定を初期化してよろしいですか？"_qs, u"グリッドの設定を初期化してよろしいですか？"_qs,
                              u"フォームの位置を初期化してよろしいですか？"_qs}));

        // The colour reset returns the edited swatch to its default F8FDB5.
        dialog.setSwatchColor(u"ENTER_COLOR"_qs, Qt::red);
        dialog.B_COLOR_RESET->click();
        QCOMPARE(dialog.swatchColor(u"ENTER_COLOR"_qs), QColor(0xF8, 0xFD, 0xB5));
    }

    void protocolAppearsWithF1OnTheServerTab()
    {
        test::ShellFixture f;
        TF_kankyo dialog(f.shell->config);
        dialog.show();
        // F1 on the first tab leaves the protocol field hidden. Only on the server tab (index 2)
        // does it show.
        QTest::keyClick(&dialog, Qt::Key_F1);
        QVERIFY(!dialog.CB_PROTOCOL->isVisible());
        dialog.tabs->setCurrentIndex(2);
        QTest::keyClick(&dialog, Qt::Key_F1);
        QVERIFY(dialog.CB_PROTOCOL->isVisible());
    }
};

QTEST_MAIN(TestKankyo)
#include "tst_kankyo.moc"
