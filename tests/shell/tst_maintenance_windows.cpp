/*
 * Drives the maintenance windows (backup, restore, period deletion and the postal-code update)
 * against a started shell on the working data. The fixture's message recorder stands in for
 * message boxes, and the session hooks saveFileName and openFileName stand in for the file
 * dialogs. Each test builds its own ShellFixture and calls started() so the business actions are
 * on. It then changes the data through db::exec, clicks the window's action button and checks the
 * recorded messages and the database. Answers, reasons and file names must be queued or hooked
 * before the click that asks for them, because the click runs the whole operation before it
 * returns. One test switches the recorder off so the program's real QMessageBox windows appear and
 * are answered by a timer, and it switches the recorder back on at its end.
 */
#include "ShellFixture.h"

#include "db/Services.h"
#include "db/Statement.h"
#include "maintenance/ui/Fbackup.h"
#include "maintenance/ui/Fdelete.h"
#include "maintenance/ui/Frestore.h"
#include "maintenance/ui/Fzip_update.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QApplication>
#include <QProcess>
#include <QProgressBar>
#include <QTimer>
#include <QPushButton>
#include <QtTest>

using namespace tamarack;
using namespace tamarack::maintenance;

namespace {

// A started shell on the working data, business block enabled.
std::unique_ptr<shell::TF_main> started(test::ShellFixture &f)
{
    auto main = f.start();
    // Called directly so that the start-up steps tied to the first activation run, although the
    // main window is never shown here.
    main->firstActivation();
    return main;
}

QString companyName(test::ShellFixture &f)
{
    // db::scalar gives the first column of the first row. The company table holds a single row, so
    // its name tells which copy of the data is live after a restore.
    return db::scalar(f.shell->dm.SQLC_DB, u"SELECT KAISYA_NAME FROM T_KAISYA"_qs).toText();
}

// Every postal row folded into one text, to tell whether a table is exactly as it was.
QByteArray zipDigest(db::Connection &zip)
{
    // SHA-256 over every row. The ORDER BY makes the digest depend only on which rows are present,
    // not on the order they were inserted, so a rebuilt table with the same rows gives the same
    // bytes.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    db::Statement st(zip, u"SELECT ZIPCODE, TODOUHUKEN, SIKUTYOUSON, TYOUIKI FROM T_ZIP ORDER BY ZIPCODE, SIKUTYOUSON, TYOUIKI"_qs);
    st.open();
    while (st.fetch())
        for (const Value &v : st.row())
            hash.addData(v.toText().toUtf8() + '|');
    return hash.result();
}

// Presses the progress window's stop button once half of the rows are in.
void stopProgressWindowWhenHalfDone(QWidget &owner)
{
    // Parented to the window, so the timer goes when the window goes. It is started before the
    // click and fires inside the modal loop of the progress window, because the click does not
    // return until the import ends.
    auto *timer = new QTimer(&owner);
    QObject::connect(timer, &QTimer::timeout, &owner, [&owner, timer] {
        for (auto *bar : owner.findChildren<QProgressBar *>()) {
            // maximum() > 0 skips a bar that has no range set yet. After that the bar counts once
            // it is past half: with a maximum of 146924, any value above 73462.
            if (bar->maximum() > 0 && bar->value() > bar->maximum() / 2) {
                // Every push button of the bar's window is clicked; the test relies on this to
                // stop the import.
                for (auto *b : bar->window()->findChildren<QPushButton *>())
                    b->click();
                // Stopped at once, so later ticks do not click the buttons again while the import
                // winds down.
                timer->stop();
            }
        }
    });
    timer->start(20);
}

} // namespace

class TestMaintenanceWindows : public QObject {
    Q_OBJECT

private slots:
    void backupThenRestore()
    {
        // Renames the company, backs up, renames again, shows that the restore is refused while a
        // second connection is open, then restores and expects the first name back.
        test::ShellFixture f([](settings::Config &c) { c.kankyo.DataSelectFlg = false; });
        auto main = started(f);
        // Set before the backup so that the restored data can be recognised by this name.
        db::exec(f.shell->dm.SQLC_DB, u"UPDATE T_KAISYA SET KAISYA_NAME = '東和警備保障'"_qs);

        const QString file = f.shell->config.path.BACKUP_PATH + u"/manual.GBK"_qs;
        TF_backup backup;
        QString suggested;
        // The third argument is the file name the program suggests. It is captured to check its
        // form: a file name starting with Tamarack_ and ending in today's date and .GBK, for
        // example ...20240501.GBK.
        f.shell->session.saveFileName = [&](const QString &, const QString &, const QString &s) {
            suggested = s;
            return file;
        };
        backup.A_BACKUP->click();
        QVERIFY(QFileInfo(suggested).fileName().startsWith(u"Tamarack_"_qs));
        QVERIFY(suggested.endsWith(QDate::currentDate().toString(u"yyyyMMdd"_qs) + u".GBK"_qs));
        QVERIFY(QFileInfo(file).size() > 0);
        QCOMPARE(f.messages.texts(), QStringList{u"データベースのバックアップが完了しました。"_qs});

        // Changed after the backup, so only a real restore can bring back the earlier name.
        db::exec(f.shell->dm.SQLC_DB, u"UPDATE T_KAISYA SET KAISYA_NAME = '変更後'"_qs);
        f.messages.clear();
        {
            // A second connection to the same database. While it is open, TF_restore disables its
            // restore button as it is constructed and says why.
            db::Connection other; // another desk
            other.open(f.shell->dm.SQLC_DB.params());
            TF_restore refused;
            // The check happens in the constructor, so the button is already off before anything
            // is clicked.
            QVERIFY(!refused.A_RESTORE->isEnabled());
            QCOMPARE(f.messages.texts(), QStringList{u"他にデータベース接続者がいるのでリストアできません。"_qs});
        }
        // The block above has ended, which closed the second connection, so this window sees a
        // single user and enables its button.
        f.messages.clear();
        TF_restore restore;
        QVERIFY(restore.A_RESTORE->isEnabled());
        f.shell->session.openFileName = [&](const QString &, const QString &, const QString &) { return file; };
        restore.A_RESTORE->click();
        QCOMPARE(f.messages.texts().size(), 1);
        const QString done = f.messages.texts().value(0);
        QVERIFY2(done.startsWith(u"データベースを復元しました。\r\n\r\n置き換える前のデータベースの控えを次のフォルダに保存しました"_qs),
                 qPrintable(done));
        // The message names, in native separators, the folder of the live database file; the copy
        // of the replaced data is kept there.
        QVERIFY(done.contains(QDir::toNativeSeparators(QFileInfo(f.shell->dm.SQLC_DB.params().database).absolutePath())));
        QCOMPARE(companyName(f), u"東和警備保障"_qs);
        // The lookup copy of the company table must be open again once the data under it has been
        // replaced.
        QVERIFY(f.shell->lookup.CDS_T_KAISYA().isOpen());
    }

    // A backup of an older program is restored only after a question that shows the trial
    // restore's counts; No leaves the data as it is.
    void backupWithoutManifestIsAsked()
    {
        test::ShellFixture f([](settings::Config &c) { c.kankyo.DataSelectFlg = false; });
        auto main = started(f);
        db::exec(f.shell->dm.SQLC_DB, u"UPDATE T_KAISYA SET KAISYA_NAME = '古い形式'"_qs);
        const QString file = f.shell->config.path.BACKUP_PATH + u"/old.GBK"_qs;
        // Written with db::backupDatabase instead of through TF_backup, so the file lacks what
        // TF_backup adds, as an older program's backup would.
        db::backupDatabase(f.shell->dm.SQLC_DB.params(), file);
        db::exec(f.shell->dm.SQLC_DB, u"UPDATE T_KAISYA SET KAISYA_NAME = '現在'"_qs);
        f.shell->session.openFileName = [&](const QString &, const QString &, const QString &) { return file; };

        f.messages.clear();
        // The answers are used in order. This No refuses the confirm that a backup of this kind
        // raises.
        f.messages.answers = {ui::Answer::No};
        {
            // The window lives only inside this block, so it has been destroyed before the checks
            // below run.
            TF_restore restore;
            restore.A_RESTORE->click();
        }
        QCOMPARE(f.messages.entries.size(), 1);
        QCOMPARE(f.messages.entries[0].kind, u"confirm"_qs);
        // The question carries the trial restore's row counts; the company table has one row.
        QVERIFY2(f.messages.entries[0].text.contains(u"T_KAISYA　1 件"_qs), qPrintable(f.messages.entries[0].text));
        QCOMPARE(companyName(f), u"現在"_qs);

        f.messages.clear();
        // Yes this time, so the recorder holds two entries: the confirm first and the completion
        // message second.
        f.messages.answers = {ui::Answer::Yes};
        TF_restore restore;
        restore.A_RESTORE->click();
        QCOMPARE(f.messages.entries.size(), 2);
        QVERIFY(f.messages.entries[1].text.startsWith(u"データベースを復元しました。"_qs));
        QCOMPARE(companyName(f), u"古い形式"_qs);
    }

    // A backup the update step cannot bring up to date is restored, but the window says the
    // update failed instead of reporting a completed restore.
    void restoreWhoseUpdateFailsIsAFailure()
    {
        test::ShellFixture f([](settings::Config &c) { c.kankyo.DataSelectFlg = false; });
        auto main = started(f);
        db::Connection &c = f.shell->dm.SQLC_DB;
        // An old layout (a column the update adds is missing) that refuses every table change.
        db::exec(c, u"ALTER TABLE T_KAISYA DROP K_HASU_PRINT_FLG"_qs);
        // An exception together with a trigger that fires before each ALTER TABLE. Both are part
        // of the backup, so after the restore every table change that the update step tries raises
        // E_FROZEN.
        db::exec(c, u"CREATE EXCEPTION E_FROZEN 'frozen layout'"_qs);
        db::exec(c, u"CREATE TRIGGER FROZEN_LAYOUT BEFORE ALTER TABLE AS BEGIN EXCEPTION E_FROZEN; END"_qs);
        const QString file = f.shell->config.path.BACKUP_PATH + u"/frozen.GBK"_qs;
        f.shell->session.saveFileName = [&](const QString &, const QString &, const QString &) { return file; };
        TF_backup backup;
        // Backed up through the window itself, so the file is a normal backup of the frozen
        // layout.
        backup.A_BACKUP->click();
        QVERIFY(QFileInfo(file).size() > 0);

        f.messages.clear();
        TF_restore restore;
        f.shell->session.openFileName = [&](const QString &, const QString &, const QString &) { return file; };
        restore.A_RESTORE->click();
        // The restore itself succeeds, but the completion message must not appear. The last
        // recorded entry, prefixed with its kind, is the failed-update error.
        QVERIFY2(!f.messages.texts().contains(u"データベースを復元しました。"_qs), qPrintable(f.messages.texts().join(u'\n')));
        QCOMPARE(f.messages.last(), u"error:データベースのアップデートに失敗しました。"_qs);
    }

    // The same with the program's own message boxes, answered from the keyboard: Enter takes
    // the default (No), Alt+Y replaces the data; every box is modal over the restore window.
    void backupWithoutManifestAskedInARealMessageBox()
    {
        test::ShellFixture f([](settings::Config &c) { c.kankyo.DataSelectFlg = false; });
        auto main = started(f);
        const QString file = f.shell->config.path.BACKUP_PATH + u"/old.GBK"_qs;
        db::exec(f.shell->dm.SQLC_DB, u"UPDATE T_KAISYA SET KAISYA_NAME = '古い形式'"_qs);
        db::backupDatabase(f.shell->dm.SQLC_DB.params(), file);
        db::exec(f.shell->dm.SQLC_DB, u"UPDATE T_KAISYA SET KAISYA_NAME = '現在'"_qs);
        f.shell->session.openFileName = [&](const QString &, const QString &, const QString &) { return file; };
        // With the recorder removed, the session shows the program's own message boxes. The
        // recorder is set again on the last line of this test.
        f.shell->session.setMessages(nullptr);

        QStringList seen;
        QList<QKeyCombination> keys;
        QPointer<QMessageBox> answered;
        QTimer answer;
        // Polling is needed because each box runs its own modal loop inside the click, so nothing
        // after the click can run until the box closes.
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            // One key a box: a mnemonic clicks its button a moment later (animated).
            if (!box || !box->isVisible() || keys.isEmpty() || box == answered)
                return;
            // The box is kept in a QPointer, so the pointer becomes null once the box is deleted.
            // A later box created at the same address is therefore not taken for one already
            // answered.
            answered = box;
            seen << box->text();
            // As a window manager does: the new modal box becomes the active window and the
            // keys go to its focused button.
            QApplication::setActiveWindow(box);
            QWidget *target = QApplication::focusWidget();
            QVERIFY(target && box->isAncestorOf(target));
            const QKeyCombination key = keys.takeFirst();
            QTest::keyClick(target, key.key(), key.keyboardModifiers());
        });
        answer.start(50);

        // Return presses the default button, which is No, so the data must stay as it is.
        keys = {QKeyCombination(Qt::Key_Return)};
        {
            // Parented to the main window and shown, so each box opens modal over a visible
            // restore window.
            TF_restore restore(main.get());
            restore.show();
            restore.A_RESTORE->click();
        }
        QCOMPARE(seen.size(), 1);
        QVERIFY(seen[0].contains(u"検証情報"_qs));
        QVERIFY(seen[0].contains(u"T_KAISYA　1 件"_qs));
        QCOMPARE(companyName(f), u"現在"_qs);

        seen.clear();
        // Two keys for two boxes: Alt+Y answers the question and Return closes the completion
        // message.
        keys = {Qt::AltModifier | Qt::Key_Y, QKeyCombination(Qt::Key_Return)}; // はい(&Y), then OK
        TF_restore restore(main.get());
        restore.show();
        restore.A_RESTORE->click();
        // One question and one completion message; the completion is the second box text seen.
        QCOMPARE(seen.size(), 2);
        QVERIFY2(seen.value(1).startsWith(u"データベースを復元しました。"_qs), qPrintable(seen.join(u"\n---\n"_qs)));
        QCOMPARE(companyName(f), u"古い形式"_qs);
        f.shell->session.setMessages(&f.messages);
    }

    void deletionChecks_data()
    {
        // One row for each check that refuses the deletion. kind is the state of CB_KANSEI, the
        // one kind box these rows tick. The rows cover no kind ticked with good dates, month 13 as
        // the start, text that is not a date as the end, and a start after the end.
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("no kind") << u"2024/01/01"_qs << u"2024/12/31"_qs << false << u"削除するデータを選択して下さい。"_qs;
        QTest::newRow("bad start") << u"2024/13/01"_qs << u"2024/12/31"_qs << true << u"日付として認識できません。"_qs;
        QTest::newRow("bad end") << u"2024/01/01"_qs << u"x"_qs << true << u"日付として認識できません。"_qs;
        QTest::newRow("reversed") << u"2024/12/31"_qs << u"2024/01/01"_qs << true << u"期間として正しくありません。"_qs;
    }

    void deletionChecks()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, kind);
        QFETCH(QString, message);
        test::ShellFixture f([](settings::Config &c) { c.kankyo.DataSelectFlg = false; });
        auto main = started(f);
        TF_delete dialog;
        dialog.E_S_DATE->setText(from);
        dialog.E_E_DATE->setText(to);
        dialog.CB_KANSEI->setChecked(kind);
        dialog.A_COMMIT->click();
        // Each row must produce exactly one message, so a refused check stops before any other
        // step runs.
        QCOMPARE(f.messages.texts(), QStringList{message});
    }

    void deletionRuns()
    {
        test::ShellFixture f([](settings::Config &c) { c.kankyo.DataSelectFlg = false; });
        auto main = started(f);
        // A single record dated inside the period used below.
        db::exec(f.shell->dm.SQLC_DB, u"INSERT INTO T_JISSEKI (JISSEKI_ID, JISSEKI_DATE) VALUES ('0000000001', '2024-05-01')"_qs);
        TF_delete dialog;
        // The start date defaults to January 1 of the previous year: in 2025 the field reads
        // 2024/01/01.
        QCOMPARE(dialog.E_S_DATE->text(), QDate(QDate::currentDate().year() - 1, 1, 1).toString(u"yyyy/MM/dd"_qs));
        dialog.E_S_DATE->setText(u"2024/05/01"_qs);
        dialog.E_E_DATE->setText(u"2024/05/01"_qs);
        dialog.CB_KANSEI->setChecked(true);
        // Only one answer is queued. The first click's confirm gets No and deletes nothing; the
        // second click has no answer queued and goes through to the deletion, as the count of 0
        // shows.
        f.messages.answers = {ui::Answer::No};
        dialog.A_COMMIT->click();
        QCOMPARE(db::scalar(f.shell->dm.SQLC_DB, u"SELECT COUNT(*) FROM T_JISSEKI"_qs).toInt(), 1);
        dialog.A_COMMIT->click();
        QCOMPARE(db::scalar(f.shell->dm.SQLC_DB, u"SELECT COUNT(*) FROM T_JISSEKI"_qs).toInt(), 0);
        // The confirm appears for both clicks, and the completion message only after the second.
        QCOMPARE(f.messages.texts(), (QStringList{u"データを削除します。よろしいですか？"_qs, u"データを削除します。よろしいですか？"_qs,
                                                  u"データの削除が完了しました。"_qs}));
    }

    // An issued invoice still inside its retention goes only with a reason, which its history keeps.
    void deletionInsideRetentionAsksAReason()
    {
        test::ShellFixture f([](settings::Config &c) { c.kankyo.DataSelectFlg = false; });
        auto main = started(f);
        db::Connection &c = f.shell->dm.SQLC_DB;
        // An issued invoice dated inside the deletion period.
        db::exec(c, u"INSERT INTO T_SEIKYU (SEIKYU_ID, SEIKYU_NO, SEIKYU_DATE, SUMI_FLG) VALUES ('0000000001', '000001', '2024-05-01', '発行')"_qs);
        TF_delete dialog;
        dialog.E_S_DATE->setText(u"2024/05/01"_qs);
        dialog.E_E_DATE->setText(u"2024/05/01"_qs);
        dialog.CB_SEIKYU->setChecked(true);
        dialog.A_COMMIT->click(); // the reason prompt cancelled
        QCOMPARE(db::scalar(c, u"SELECT COUNT(*) FROM T_SEIKYU"_qs).toInt(), 1);
        // texts("reason") keeps only the prompts of the reason kind. The prompt names the invoice
        // number and the date until which it must be kept.
        QCOMPARE(f.messages.texts(u"reason"_qs),
                 QStringList{u"保存期間内の発行済み書類が 1 件あります（請求書 No 000001 は 2031/12/31 まで保存）。\r\n"
                             "削除する理由を入力してください。"_qs});
        // The queued reason is given to the next prompt, so the second click deletes the invoice.
        f.messages.reasons << u"二重登録の整理"_qs;
        dialog.A_COMMIT->click();
        QCOMPARE(db::scalar(c, u"SELECT COUNT(*) FROM T_SEIKYU"_qs).toInt(), 0);
        // The deletion leaves a history row for this operation, and the row holds the reason that
        // was typed.
        QCOMPARE(db::scalar(c, u"SELECT RIYU FROM T_ARCHIVE_RIREKI WHERE SOUSA = '期間削除'"_qs).toText(), u"二重登録の整理"_qs);
    }

    // The nationwide file goes in whole; a cancel halfway leaves the codes exactly as they were.
    void postalUpdateOfTheNationwideFile()
    {
        // The compressed nationwide file comes from a shared folder named by the environment;
        // without it the test is skipped.
        const QString gz = qEnvironmentVariable("TAMARACK_SHARED_DATA") + u"/postal/KEN_ALL.CSV.gz"_qs;
        if (!QFileInfo::exists(gz))
            QSKIP("nationwide postal file not present");
        test::ShellFixture f([](settings::Config &c) { c.kankyo.DataSelectFlg = false; });
        auto main = started(f);
        const QString csv = f.sandbox.home() + u"KEN_ALL.CSV"_qs;
        QProcess gunzip;
        gunzip.setStandardOutputFile(csv);
        // gzip -dc writes the unpacked text to standard output, which setStandardOutputFile sends
        // into the CSV file.
        gunzip.start(u"gzip"_qs, {u"-dc"_qs, gz});
        QVERIFY(gunzip.waitForFinished(60000));

        TF_zip_update window(main.get());
        // Clicked with an empty path, this only asks for a file.
        window.A_EXEC->click();
        QCOMPARE(f.messages.texts(), QStringList{u"読込むCSVファイルを指定してください。"_qs});
        f.messages.clear();
        window.E_CSV_PATH->setText(csv);
        qint64 lastTotal = 0;
        // Returning true lets the import go on. The last total seen is kept to check how the file
        // was measured.
        window.progress = [&](qint64, qint64 total) { lastTotal = total; return true; };
        window.A_EXEC->click();
        QCOMPARE(f.messages.texts(), QStringList{u"データ読み込みが完了しました。"_qs});
        db::Connection &zip = f.shell->dm.SQLC_ZIP;
        QCOMPARE(db::scalar(zip, u"SELECT COUNT(*) FROM T_ZIP"_qs).toInt(), 146923);
        QCOMPARE(lastTotal, qint64(146923 + 1)); // one CR LF after the last line
        QCOMPARE(db::scalar(zip, u"SELECT COUNT(*) FROM T_ZIP WHERE ZIPCODE = '060-0000'"_qs).toInt(), 1);
        // The digest of the complete table, compared after each cancelled run below.
        const QByteArray before = zipDigest(zip);

        f.messages.clear();
        // The stop button of the progress window halfway through.
        window.progress = {};
        // A zero-length single shot runs only once the event loop turns, and that is inside the
        // modal run started by the next click. It arms the half-way stop there.
        QTimer::singleShot(0, [&] { stopProgressWindowWhenHalfDone(window); });
        window.A_EXEC->click();
        // A cancelled import reports nothing, and the digest shows that no row was added, removed
        // or changed.
        QVERIFY(f.messages.entries.isEmpty());
        QCOMPARE(zipDigest(zip), before);

        // The hook itself cancels past half: with a total of 146924, it returns false once done
        // reaches 73462.
        window.progress = [](qint64 done, qint64 total) { return done < total / 2; };
        window.A_EXEC->click();
        QVERIFY(f.messages.entries.isEmpty());
        QCOMPARE(zipDigest(zip), before);
        // After a cancel, both the update window and the main window must be usable again.
        QVERIFY(window.isEnabled());
        QVERIFY(main->isEnabled());
    }
};

QTEST_MAIN(TestMaintenanceWindows)
#include "tst_maintenance_windows.moc"
