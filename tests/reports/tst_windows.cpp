/*
 * Drives the report windows offscreen: the preview `TF_preview_vb`, the print-range dialog
 * `TF_printout`, the progress windows and the label-sheet dialog `TF_label`. Each window reports
 * to a `test::RecordingMessages`, which records texts by kind ("error", "warning", "confirm") and
 * answers confirmations from its `answers` queue. Preview documents come either from the `pages`
 * helper over a template fixture, or from a temporary database filled by `MasterFixture`. `init`
 * and `cleanup` give each test a fresh `SettingsSandbox`. Stored window and zoom settings
 * therefore carry over only within one test, as `reopensWhereItWasClosed` needs.
 */
#include "MasterFixture.h"

#include "data/Provider.h"
#include "data/Schema.h"
#include "data/dataset/DataSet.h"
#include "data/settings/SettingsSandbox.h"
#include "data/settings/WindowSettings.h"
#include "reports/MasterListReport.h"
#include "reports/MasterListRows.h"
#include "reports/ui/Flabel.h"
#include "reports/ui/Fpreview_vb.h"
#include "ui/Fprint_progress.h"
#include "reports/ui/Fprintout.h"
#include "ui/Fprogress.h"
#include "support/RecordingMessages.h"
#include "support/TempDatabase.h"

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QtTest>

using namespace tamarack;
using namespace tamarack::reports;

// Lets `PrintRange` serve as a `QTest` data column and go through `QFETCH` in `printRangeClamps`.
Q_DECLARE_METATYPE(tamarack::reports::PrintRange)

namespace {

// Fills the template's placeholder cells once per page, with a numbered title so the pages differ.
// The tests rely on `pages(3)` previewing as three pages ("2 / 3" after one step).
ReportDocument pages(int count)
{
    ReportDocument doc;
    doc.loadTemplate(QStringLiteral(REPORT_FIXTURES "/engine.xlsx"));
    for (int i = 0; i < count; ++i) {
        doc.useLayoutSheet(u"一覧"_qs);
        doc.cell(u"**TITLE"_qs).setValue(u"%1 ページ目"_qs.arg(i + 1));
        doc.cell(u"**NAME"_qs).setValue(u"株式会社東和建設"_qs);
        doc.cell(u"**AMOUNT"_qs).setValue(1234567);
        doc.cell(u"**DAY"_qs).setValue(QDate(2013, 7, 31));
    }
    doc.newPage();
    return doc;
}

// Under Xvfb with TAMARACK_SCREENSHOTS set, windows are saved for a person to look at.
void shot(QWidget &w, const QString &name)
{
    // Without the variable, nothing is saved and the tests behave the same.
    const QString dir = qEnvironmentVariable("TAMARACK_SCREENSHOTS");
    if (dir.isEmpty())
        return;
    // Pending layout and paint events are run, and a short wait follows, so the grab shows the
    // finished window.
    QApplication::processEvents();
    QTest::qWait(50);
    w.grab().save(dir + u'/' + name + u".png"_qs);
}

void clear(QSpinBox *spin)
{
    // Empties the text directly; `setValue` cannot produce an empty field.
    // `printDialogWarnsAndStaysOpen` uses this to test the dialog's check of blank entries.
    spin->findChild<QLineEdit *>()->clear();
}

// Object names of the enabled paging actions, always in first, previous, next, last order, so the
// tests can compare against fixed lists.
QStringList enabled(const TF_preview_vb &p)
{
    QStringList on;
    for (QAction *a : {p.A_FIRST, p.A_PRE, p.A_NEXT, p.A_LAST})
        if (a->isEnabled())
            on << a->objectName();
    return on;
}

} // namespace

// The preview, print-range, progress and label-sheet windows, driven offscreen.
class TestWindows : public QObject {
    Q_OBJECT
    std::unique_ptr<SettingsSandbox> m_sandbox;

private slots:
    // A new sandbox per test keeps settings stored by one test (e.g. zoom or geometry) from
    // reaching the next.
    void init() { m_sandbox = std::make_unique<SettingsSandbox>(); }
    void cleanup() { m_sandbox.reset(); }

    void onePageOpensWithPagingOff()
    {
        test::RecordingMessages messages;
        TF_preview_vb p(messages);
        p.setDocument(pages(1), u"契約先一覧表"_qs, u"A4 210 x 297 mm"_qs);
        p.show();
        // With one page there is nowhere to go, so all four paging actions are off.
        QVERIFY(enabled(p).isEmpty());
        // `panel[0]` shows current page / total, `panel[1]` the caption and `panel[2]` the paper
        // text given to `setDocument`.
        QCOMPARE(p.panel[0]->text(), u"1 / 1"_qs);
        QCOMPARE(p.panel[1]->text(), u"契約先一覧表"_qs);
        QCOMPARE(p.panel[2]->text(), u"A4 210 x 297 mm"_qs);
        QVERIFY(p.A_SAVE->isEnabled());
        QVERIFY(p.A_SAVE_PDF->isEnabled());
        QCOMPARE(p.CB_HI->currentText(), u"横幅"_qs); // nothing stored yet: index 0
    }

    void pagesMoveAndPagingFollows()
    {
        test::RecordingMessages messages;
        TF_preview_vb p(messages);
        p.setDocument(pages(3), u"一覧"_qs, u"A4 210 x 297 mm"_qs);
        p.show();
        QCOMPARE(enabled(p), (QStringList{u"A_NEXT"_qs, u"A_LAST"_qs}));
        p.A_NEXT->trigger();
        QCOMPARE(p.CurrentPage(), 2);
        // On a middle page every paging action is on.
        QCOMPARE(enabled(p).size(), 4);
        QCOMPARE(p.panel[0]->text(), u"2 / 3"_qs);
        p.A_LAST->trigger();
        QCOMPARE(p.CurrentPage(), 3);
        QCOMPARE(enabled(p), (QStringList{u"A_FIRST"_qs, u"A_PRE"_qs}));
        p.A_NEXT->trigger(); // beyond the last: stays
        QCOMPARE(p.CurrentPage(), 3);
        p.A_PRE->trigger();
        p.A_FIRST->trigger();
        QCOMPARE(p.CurrentPage(), 1);
        QCOMPARE(enabled(p), (QStringList{u"A_NEXT"_qs, u"A_LAST"_qs}));
    }

    void zoomStepsAndScaleList()
    {
        // The customer list of a database, as an office sees it.
        test::TempDatabase tmp;
        db::Connection c;
        createBusinessDatabase(c, tmp.params());
        test::MasterFixture::insert(c, 50);
        data::DataSet rows(u"CDS_Q_CUSTMOR"_qs);
        // Fifty customers give the preview a multi-page list to zoom.
        loadCustomerRows(c, rows);
        test::RecordingMessages messages;
        TF_preview_vb p(messages);
        p.setDocument(buildMasterList(MasterList::Customers, rows), u"契約先一覧表"_qs, u"A4 210 x 297 mm"_qs);
        p.resize(900, 700);
        p.show();
        // Fit-to-width and whole-page zooms depend on the viewport, so the window must be shown at
        // its fixed size first.
        QVERIFY(QTest::qWaitForWindowExposed(&p));
        const QStringList names{u"zoom-fit-width"_qs, u"zoom-whole-page"_qs, u"zoom-50"_qs, u"zoom-75"_qs,
                                u"zoom-100"_qs, u"zoom-150"_qs, u"zoom-200"_qs};
        // Entries 0 and 1 fit to the window and have no fixed percentage (-2 and -1 mark them), so
        // only entries 2 to 6 are compared.
        const QVector<int> percent{-2, -1, 50, 75, 100, 150, 200};
        for (int i = 0; i < 7; ++i) {
            p.CB_HI->setCurrentIndex(i);
            // `setCurrentIndex` does not emit `activated`, which Qt sends only for a user's
            // choice, so the test emits it itself to reach the preview's handler.
            emit p.CB_HI->activated(i);
            if (percent[i] > 0)
                QCOMPARE(p.Zoom(), percent[i]);
            shot(p, u"preview-"_qs + names[i]);
        }
        p.CB_HI->setCurrentIndex(4);
        emit p.CB_HI->activated(4);
        p.A_ZOOM_IN->trigger();
        QCOMPARE(p.Zoom(), 110);
        // 100 + 10 = 110 is not on the list, so the combo box shows no entry (-1).
        QCOMPARE(p.CB_HI->currentIndex(), -1);
        p.A_ZOOM_OUT->trigger();
        p.A_ZOOM_OUT->trigger();
        // 110 − 10 − 10 = 90.
        QCOMPARE(p.Zoom(), 90);
        p.CB_HI->setCurrentIndex(0);
        emit p.CB_HI->activated(0);
        const int fit = p.Zoom();
        QVERIFY(fit > 20 && fit != 90);
        p.A_ZOOM_IN->trigger(); // from fitting, ten more than what is shown
        // Zoom in adds 10 to the fitted value on view, not to the earlier 90.
        QCOMPARE(p.Zoom(), fit + 10);
    }

    void reopensWhereItWasClosed()
    {
        test::RecordingMessages messages;
        {
            TF_preview_vb p(messages);
            p.setDocument(pages(1), u"一覧"_qs, u"A4 210 x 297 mm"_qs);
            p.show();
            // Set after `show` so this geometry is what closing stores.
            p.setGeometry(140, 90, 820, 640);
            p.CB_HI->setCurrentIndex(5);
            emit p.CB_HI->activated(5);
            // Entry 5 is 150%; closing through `A_CLOSE` stores it, and leaving the scope destroys
            // the window.
            p.A_CLOSE->trigger();
        }
        const settings::WindowSettings ws(u"F_preview_vb"_qs);
        // -9 is a default no stored value would equal, so a missing key fails the check.
        QCOMPARE(ws.integer(u"PreviewSize"_qs, -9), 5);
        QVERIFY(ws.geometry().has_value());
        TF_preview_vb again(messages);
        again.setDocument(pages(1), u"一覧"_qs, u"A4 210 x 297 mm"_qs);
        again.show();
        QCOMPARE(again.CB_HI->currentIndex(), 5);
        QCOMPARE(again.Zoom(), 150);
        // Only the size is compared, not the position.
        QCOMPARE(again.geometry().size(), QSize(820, 640));
    }

    void printsToAPdfPrinterAndSaves()
    {
        test::RecordingMessages messages;
        TF_preview_vb p(messages);
        p.setDocument(pages(3), u"一覧"_qs, u"A4 210 x 297 mm"_qs);
        QTemporaryDir dir;
        p.printer().setOutputFormat(QPrinter::PdfFormat);
        // Output goes to a PDF file through `QPrinter`, so printing needs no real printer.
        p.printer().setOutputFileName(dir.filePath(u"printed.pdf"_qs));
        p.show();
        QVERIFY(p.A_PRINT->isEnabled()); // a printer (here: a file) is ready
        QVERIFY(p.PrintPages(2, 3, 2));
        QFile printed(dir.filePath(u"printed.pdf"_qs));
        QVERIFY(printed.open(QIODevice::ReadOnly));
        const QByteArray pdf = printed.readAll();
        // Each printed page has one `/MediaBox`: 2 pages × 2 copies = 4.
        QCOMPARE(pdf.count("/MediaBox"), 4); // pages 2 and 3, two copies

        // Stands in for the save dialog: the PDF filter gets `saved.pdf`, and the workbook keeps
        // the suggested name, which the next checks expect to be `一覧.xlsx`.
        p.chooseSaveFile = [&dir](const QString &filter, const QString &suggested) {
            return dir.filePath(filter.contains(u"pdf"_qs) ? u"saved.pdf"_qs : suggested);
        };
        p.A_SAVE->trigger();
        p.A_SAVE_PDF->trigger();
        QVERIFY(QFile::exists(dir.filePath(u"一覧.xlsx"_qs)));
        QVERIFY(QFile::exists(dir.filePath(u"saved.pdf"_qs)));
        p.chooseSaveFile = [](const QString &, const QString &) { return u"/nonexistent-folder/x"_qs; };
        p.A_SAVE->trigger();
        // A save into a missing folder is reported as exactly one error instead of failing
        // silently.
        QCOMPARE(messages.texts(u"error"_qs).size(), 1);
    }

    void saveAsksAboutTheFileItWrites()
    {
        test::RecordingMessages messages;
        TF_preview_vb p(messages);
        p.setDocument(pages(1), u"一覧"_qs, u"A4 210 x 297 mm"_qs);
        QTemporaryDir dir;
        for (const QString &name : {u"一覧.xlsx"_qs, u"一覧.pdf"_qs}) {
            QFile old(dir.filePath(name));
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        const auto size = [&dir](const QString &name) { return QFileInfo(dir.filePath(name)).size(); };
        // Without an extension, the preview adds `.xlsx` or `.pdf` itself and has to ask about the
        // full name.
        QString answer = dir.filePath(u"一覧"_qs); // typed without its extension
        p.chooseSaveFile = [&answer](const QString &, const QString &) { return answer; };

        // One "No" for each of the two saves that follow.
        messages.answers = {false, false};
        p.A_SAVE->trigger();
        p.A_SAVE_PDF->trigger();
        // The questions name the full path with its extension, in native separators.
        QCOMPARE(messages.texts(u"confirm"_qs),
                 (QStringList{QDir::toNativeSeparators(dir.filePath(u"一覧.xlsx"_qs)) + u"　は既に存在します。\n\n上書きしますか？"_qs,
                              QDir::toNativeSeparators(dir.filePath(u"一覧.pdf"_qs)) + u"　は既に存在します。\n\n上書きしますか？"_qs}));
        QCOMPARE(size(u"一覧.xlsx"_qs), 3); // No keeps the file
        QCOMPARE(size(u"一覧.pdf"_qs), 3);

        messages.answers = {true};
        p.A_SAVE->trigger();
        QVERIFY(size(u"一覧.xlsx"_qs) > 3);
        // The third question was answered Yes and the workbook was replaced.
        QCOMPARE(messages.texts(u"confirm"_qs).size(), 3);

        // The dialog's own answer with the extension (it asked already), and a new name: no question.
        answer = dir.filePath(u"一覧.pdf"_qs);
        p.A_SAVE_PDF->trigger();
        answer = dir.filePath(u"新規"_qs);
        p.A_SAVE->trigger();
        // Neither of the last two saves asked, so the count stays at three.
        QCOMPARE(messages.texts(u"confirm"_qs).size(), 3);
        QVERIFY(size(u"一覧.pdf"_qs) > 3);
        QVERIFY(size(u"新規.xlsx"_qs) > 0);
        QVERIFY(messages.texts(u"error"_qs).isEmpty());
    }

    void printRangeClamps_data()
    {
        QTest::addColumn<int>("choice"); // 0 all, 1 this page, 2 typed
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<PrintRange>("range");
        // `setPages(4, 3)` below means 4 pages with page 3 on view. "All" ignores the typed
        // numbers (1 to 4) and "this page" gives 3 to 3. Typed numbers are clamped: 5–3 becomes
        // 4–4, 3–2 becomes 2–2, and 2–9 becomes 2–4.
        QTest::newRow("all") << 0 << 1 << 1 << PrintRange{1, 4};
        QTest::newRow("the page on view") << 1 << 1 << 1 << PrintRange{3, 3};
        QTest::newRow("typed within") << 2 << 2 << 3 << PrintRange{2, 3};
        QTest::newRow("start beyond the pages") << 2 << 5 << 3 << PrintRange{4, 4};
        QTest::newRow("start beyond the end") << 2 << 3 << 2 << PrintRange{2, 2};
        QTest::newRow("end beyond the pages") << 2 << 2 << 9 << PrintRange{2, 4};
    }
    void printRangeClamps()
    {
        QFETCH(int, choice);
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(PrintRange, range);
        test::RecordingMessages messages;
        TF_printout d(messages);
        d.setPages(4, 3);
        (choice == 0 ? d.RB_ALL : choice == 1 ? d.RB_THIS : d.RB_SHITEI)->setChecked(true);
        // The typed start is editable only when the typed choice is checked.
        QCOMPARE(d.E_START->isEnabled(), choice == 2);
        d.E_START->setValue(start);
        d.E_END->setValue(end);
        d.E_BUSU->setValue(2);
        d.ok();
        QVERIFY(d.confirmed());
        QCOMPARE(d.range(), range);
        QCOMPARE(d.copies(), 2);
        // The free function and the dialog agree exactly for typed rows. For "all" and "this
        // page", clamping the typed 1–1 gives another range than the dialog's.
        QCOMPARE(clampPrintRange(start, end, 4) == range, choice == 2);
    }

    void printDialogWarnsAndStaysOpen()
    {
        test::RecordingMessages messages;
        TF_printout d(messages);
        d.setPages(4, 1);
        d.RB_SHITEI->setChecked(true);
        d.show();
        shot(d, u"print-range-dialog"_qs);
        clear(d.E_START);
        // Each `ok` has one blank field in turn (start, then end, then copies). Each one warns
        // once and leaves the dialog open and unconfirmed.
        d.ok();
        clear(d.E_END);
        d.E_START->setValue(1);
        d.ok();
        d.E_END->setValue(2);
        clear(d.E_BUSU);
        d.ok();
        QCOMPARE(messages.texts(u"warning"_qs), (QStringList{u"開始ページが正しくありません。"_qs,
                                                             u"終了ページが正しくありません。"_qs,
                                                             u"部数が正しくありません。"_qs}));
        QVERIFY(!d.confirmed());
        QVERIFY(d.isVisible());
        // Cancel after the failed attempts still leaves the dialog unconfirmed.
        d.cancel();
        QVERIFY(!d.confirmed());
    }

    void progressWindowsStopOnRequest()
    {
        // Made without a parent; the `QPointer` shows when closing has deleted it.
        auto *w = new ui::TF_progress(u"給与集計中"_qs);
        QPointer<ui::TF_progress> alive(w);
        w->start(3);
        w->advance();
        QCOMPARE(w->PB_NOW->value(), 1);
        QCOMPARE(w->L_COUNT->text(), u"1 / 3"_qs);
        QVERIFY(!w->stopRequested());
        shot(*w, u"progress"_qs);
        w->findChild<QPushButton *>(u"B_STOP"_qs)->click();
        QVERIFY(w->stopRequested());
        w->start(2); // showing again clears the request and the counter
        QVERIFY(!w->stopRequested());
        QCOMPARE(w->count(), 0);
        w->close();
        // Polls while running events, so a deletion deferred to the event loop is still seen.
        QTRY_VERIFY(alive.isNull()); // closing frees it

        ui::TF_print_progress p;
        p.show();
        // `onProgress` returns true to go on; after Cancel it returns false and the window is
        // hidden.
        QVERIFY(p.onProgress(1, 4));
        QCOMPARE(p.PB_NOW->maximum(), 4);
        p.findChild<QPushButton *>(u"B_CANCEL"_qs)->click();
        QVERIFY(!p.onProgress(2, 4));
        QVERIFY(!p.isVisible());
    }

    void labelSheetDialogChecksAndSaves()
    {
        test::TempDatabase tmp;
        db::Connection c;
        createBusinessDatabase(c, tmp.params());
        test::RecordingMessages messages;
        {
            TF_label d(c, messages);
            d.show();
            shot(d, u"label-dialog"_qs);
            QVERIFY(d.RB_ONE->isChecked());
            // A fresh database stores A4 sheets with two columns, and the dialog opens in
            // one-label mode.
            QCOMPARE(d.E_SIZE->text(), u"A4"_qs);
            QCOMPARE(d.DBE_COL->value(), 2);
            d.DBE_LeftMargin->setValue(40); // 40 + 2 × 86.4 > 210
            d.DBE_ColumnSpace->setValue(3);
            d.ok();
            // One warning for the width, and the dialog stays unconfirmed.
            QCOMPARE(messages.texts(u"warning"_qs), (QStringList{u"横幅設定が正しくありません。"_qs}));
            QVERIFY(!d.confirmed());
            // A failed `ok` writes nothing: the stored left margin is still 18.6.
            QCOMPARE(loadLabelSheet(c)->LEFT_MARGIN, *Decimal4::parse(u"18.6"_qs)); // nothing written
            d.DBE_LeftMargin->setValue(18.6);
            d.DBE_writetop->setValue(50);
            d.ok();
            QCOMPARE(messages.texts(u"warning"_qs).last(), u"印刷開始位置設定が正しくありません。"_qs);
            // Focus should land on the rejected field. Offscreen the dialog may not be the active
            // window, and then focus cannot be checked.
            QCOMPARE(QApplication::focusWidget() == d.DBE_writetop || !d.isActiveWindow(), true);
            d.DBE_writetop->setValue(4.5);
            d.DBCB_FONT_SIZE->setCurrentText(u"14"_qs);
            d.RB_ALL->setChecked(true);
            d.ok();
            QVERIFY(d.confirmed());
            // With "all" checked, the dialog reports `LabelRange::All`; its settings are written
            // when `ok` is confirmed, as read back after the scope.
            QCOMPARE(d.range(), LabelRange::All);
        }
        const auto saved = loadLabelSheet(c);
        // The column space entered as 3 is stored as `MIDDLE_MARGIN`.
        QCOMPARE(saved->MIDDLE_MARGIN, Decimal4::fromInt(3));
        QCOMPARE(saved->WRITE_TOP, *Decimal4::parse(u"4.5"_qs));
        QCOMPARE(saved->FONT_SIZE, 14);
        {
            TF_label d(c, messages);
            // Disables the one-label choice and fixes the range at all.
            d.setAllOnly();
            QVERIFY(!d.RB_ONE->isEnabled());
            QCOMPARE(d.range(), LabelRange::All);
            d.DBCB_FONT_SIZE->setCurrentText(u"20"_qs);
            d.cancel();
            QVERIFY(!d.confirmed());
        }
        QCOMPARE(loadLabelSheet(c)->FONT_SIZE, 14); // cancel writes nothing
    }

    void labelSheetDialogKeepsStoredAndTypedMeasures()
    {
        test::TempDatabase tmp;
        db::Connection c;
        createBusinessDatabase(c, tmp.params());
        LabelSheet stored = *loadLabelSheet(c);
        // Four decimal places, more than a plain number field might show, to test that the stored
        // values display and survive unchanged.
        stored.LABEL_WIDTH = *Decimal4::parse(u"86.3625"_qs);
        stored.WRITE_LEFT = *Decimal4::parse(u"5.125"_qs);
        saveLabelSheet(c, stored);
        test::RecordingMessages messages;
        {
            TF_label d(c, messages);
            d.show();
            shot(d, u"label-dialog-measures"_qs);
            QCOMPARE(d.DBE_Width->text(), u"86.3625"_qs);
            QCOMPARE(d.DBE_writeleft->text(), u"5.125"_qs);
            QCOMPARE(d.DBE_LeftMargin->text(), u"18.6"_qs);
            d.ok(); // nothing changed: nothing may change
            QVERIFY(d.confirmed());
        }
        const LabelSheet untouched = *loadLabelSheet(c);
        QCOMPARE(untouched.LABEL_WIDTH, stored.LABEL_WIDTH);
        QCOMPARE(untouched.WRITE_LEFT, stored.WRITE_LEFT);
        QCOMPARE(untouched.LEFT_MARGIN, stored.LEFT_MARGIN);
        {
            TF_label d(c, messages);
            d.show();
            QLineEdit *edit = d.DBE_writetop->findChild<QLineEdit *>();
            edit->selectAll();
            // Typed as keystrokes so the typed-text path is tested, not `setValue`.
            QTest::keyClicks(edit, u"4.5625"_qs);
            d.ok();
            QVERIFY(d.confirmed());
        }
        QCOMPARE(loadLabelSheet(c)->WRITE_TOP, *Decimal4::parse(u"4.5625"_qs));
        // No warning was raised in any of these runs.
        QVERIFY(messages.texts(u"warning"_qs).isEmpty());
    }

    void labelsPreview()
    {
        // The labels of 25 customers as the preview shows them (for the screenshots).
        test::TempDatabase tmp;
        db::Connection c;
        createBusinessDatabase(c, tmp.params());
        test::MasterFixture::insert(c, 25);
        data::DataSet rows(u"CDS_Q_CUSTMOR"_qs);
        // Rows come from a plain query in code order rather than from `loadCustomerRows`.
        data::fillDataSet(c, rows, u"SELECT * FROM T_CUSTMOR ORDER BY CUST_CD"_qs);
        test::RecordingMessages messages;
        TF_preview_vb p(messages);
        p.setDocument(buildAddressLabels(*loadLabelSheet(c), LabelSource::Customers, rows, LabelRange::All),
                      kLabelCaption, u"A4 210 x 297 mm"_qs);
        p.resize(900, 1000);
        p.show();
        p.CB_HI->setCurrentIndex(1);
        emit p.CB_HI->activated(1);
        // Twenty-five labels come to three pages.
        QCOMPARE(p.PageCount(), 3);
        shot(p, u"preview-labels"_qs);
    }
};

// `QTEST_MAIN` supplies `main` for this `Q_OBJECT` test class.
QTEST_MAIN(TestWindows)
#include "tst_windows.moc"
