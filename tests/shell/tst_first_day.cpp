// What made a new clerk guess or stop on the first day: the file dialogs' extensions, the
// list windows' tool bars on a 1,024-pixel screen, postal codes typed into an empty
// dictionary.
#include "ShellFixture.h"

#include "billing/ui/Fseikyu.h"
#include "payroll/ui/Fkyuyo.h"
#include "ui/BrowseWindow.h"
#include "ui/EditorDialog.h"
#include "ui/ZipSearchDialog.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QtTest>

using namespace tamarack;

namespace {

// Types `name` into the open save dialog and presses Enter; answers an overwrite question
// with Yes and records it.
void typeIntoSaveDialog(const QString &name, bool *askedToOverwrite)
{
    QTimer::singleShot(0, [name, askedToOverwrite] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        auto *edit = dialog->findChild<QLineEdit *>(u"fileNameEdit"_qs);
        QVERIFY(edit);
        edit->setFocus();
        edit->selectAll();
        edit->insert(name); // as an input method commits it (key events carry ASCII only)
        QTimer::singleShot(0, [askedToOverwrite] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                *askedToOverwrite = true;
                box->button(QMessageBox::Yes)->setFocus();
                QTest::keyClick(box->button(QMessageBox::Yes), Qt::Key_Space);
            }
        });
        QTest::keyClick(edit, Qt::Key_Return);
    });
}

} // namespace

class TestFirstDay : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    // A name typed without an extension gets the filter's before the overwrite question:
    // the file asked about is the file written, and a backup keeps the ".GBK" the restore
    // window lists.
    void saveDialogAddsTheExtensionBeforeAskingToOverwrite_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("existing");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("asked");
        QTest::newRow("text file exists") << u"テキストファイル (*.txt)"_qs << u"一覧.txt"_qs << u"一覧"_qs << u"一覧.txt"_qs << true;
        QTest::newRow("new text file") << u"テキストファイル (*.txt)"_qs << u"一覧.txt"_qs << u"新規"_qs << u"新規.txt"_qs << false;
        QTest::newRow("backup") << u"バックアップファイル (*.GBK *.gbk)"_qs << QString() << u"月末"_qs << u"月末.GBK"_qs << false;
        QTest::newRow("own extension") << u"テキストファイル (*.txt)"_qs << QString() << u"a.csv"_qs << u"a.csv"_qs << false;
    }

    void saveDialogAddsTheExtensionBeforeAskingToOverwrite()
    {
        QFETCH(QString, filter);
        QFETCH(QString, existing);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        QFETCH(bool, asked);
        test::ShellFixture f;
        QTemporaryDir folder;
        if (!existing.isEmpty()) {
            QFile file(folder.filePath(existing));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        bool askedToOverwrite = false;
        typeIntoSaveDialog(typed, &askedToOverwrite);
        const QString path = f.shell->session.saveFileName(u"ファイルの保存"_qs, filter, folder.filePath(u"資機材.txt"_qs));
        QCOMPARE(path, folder.filePath(expected));
        QCOMPARE(askedToOverwrite, asked);
    }

    // At 1,024 pixels the invoice and pay lists keep 印刷 and 閉じる on their tool bar.
    void listToolBarsKeepPrintAndCloseAt1024()
    {
        test::ShellFixture f([](settings::Config &c) {
            c.kankyo.DataSelectFlg = false;
            c.kankyo.KIDO_ACTION = u"なし"_qs;
        });
        auto main = f.start();
        main->firstActivation();
        main->setGeometry(0, 0, 1024, 748);
        main->show();
        for (const char *name : {"A_SEIKYU", "A_KYUYO"}) {
            main->action(QString::fromLatin1(name))->trigger();
            auto *window = qobject_cast<ui::BrowseWindow *>(main->child(QString::fromLatin1(name)));
            QVERIFY2(window, name);
            window->parentWidget()->showMaximized();
            QAction *print = nullptr;
            if (auto *seikyu = qobject_cast<billing::TF_seikyu *>(window))
                print = seikyu->A_PRINT;
            if (auto *kyuyo = qobject_cast<payroll::TF_kyuyo *>(window))
                print = kyuyo->A_PRINT;
            QVERIFY(print);
            QToolBar *bar = window->toolBar();
            for (QAction *a : {print, window->A_CLOSE}) {
                QTRY_VERIFY2(bar->widgetForAction(a) && bar->widgetForAction(a)->isVisible(), qPrintable(a->text()));
                QVERIFY(bar->rect().contains(bar->widgetForAction(a)->geometry()));
            }
            // A wide window shows the captions beside the icons again.
            main->resize(1600, 900);
            QTRY_COMPARE(bar->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
            main->resize(1024, 748);
            window->A_CLOSE->trigger();
        }
    }

    // A postal code typed while the dictionary is empty says why nothing fills, once.
    void postalCodeIntoAnEmptyDictionaryIsExplained()
    {
        test::ShellFixture f([](settings::Config &c) {
            c.kankyo.DataSelectFlg = false;
            c.kankyo.FirstTime = false; // not the first start: the editor is the first to meet it
        });
        f.shell->session.zipUpdateOffered = false;
        auto main = f.start();
        main->firstActivation();
        QVERIFY(f.messages.entries.isEmpty());
        f.messages.answers << ui::Answer::No;
        bool editorOpened = false;
        f.onDialog = [&](QDialog &d) {
            auto *yubin = d.findChild<QLineEdit *>(u"DBE_YUBIN"_qs);
            if (!yubin)
                return int(QDialog::Rejected);
            editorOpened = true;
            d.show();
            QApplication::setActiveWindow(&d);
            for (const QString &code : {u"190-0012"_qs, u"190-0013"_qs}) {
                yubin->setFocus();
                yubin->selectAll();
                QTest::keyClicks(yubin, code);
                QTest::keyClick(yubin, Qt::Key_Return);
            }
            d.reject();
            return int(QDialog::Rejected);
        };
        main->action(u"A_M_KAISYA"_qs)->trigger();
        QVERIFY(editorOpened);
        int offers = 0;
        for (const auto &e : f.messages.entries)
            if (e.text.startsWith(u"郵便番号辞書にデータがありません。"_qs)) {
                QCOMPARE(e.kind, u"confirm"_qs);
                QVERIFY(e.text.contains(u"郵便番号辞書更新"_qs));
                ++offers;
            }
        QCOMPARE(offers, 1);
    }

    // The address search of an empty dictionary says why it finds nothing, at every search.
    void addressSearchInAnEmptyDictionarySaysWhy()
    {
        test::ShellFixture f([](settings::Config &c) { c.kankyo.DataSelectFlg = false; });
        auto main = f.start();
        main->firstActivation();
        ui::TF_zip search;
        for (int round = 0; round < 2; ++round) {
            f.messages.clear();
            f.messages.answers << ui::Answer::No;
            search.E_ZIP->setText(u"190"_qs);
            search.search();
            QCOMPARE(f.messages.entries.size(), 1);
            QCOMPARE(f.messages.entries.first().kind, u"confirm"_qs);
            QVERIFY(f.messages.entries.first().text.startsWith(u"郵便番号辞書にデータがありません。"_qs));
        }
    }
};

QTEST_MAIN(TestFirstDay)
#include "tst_first_day.moc"
