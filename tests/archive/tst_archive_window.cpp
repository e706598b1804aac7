/*
 * Drives the archive list window, the billing list and the invoice editor through a
 * test::UiSession over the billing fixture, checking searches, opened PDFs, printed reports and
 * reprints. Each test first calls issueJuly to load the fixture, run the July batch and issue
 * invoices, then builds a window and triggers its actions. Modal dialogs do not block here: each
 * dialog opened is handed to the next handler queued in s.scripts, which inspects it and returns
 * its result. Opened files are caught by replacing s.session.openDocument, so the tests read back
 * paths and bytes.
 */
#include "archive/IssueInvoice.h"
#include "archive/ui/Fdenshi_chobo.h"
#include "billing/BillingFixture.h"
#include "billing/DMdb_seikyu.h"
#include "billing/InvoiceBatch.h"
#include "billing/ui/Fseikyu.h"
#include "billing/ui/Fseikyu_print.h"
#include "billing/ui/Fseikyu_sub.h"
#include "reports/ui/Fpreview_vb.h"
#include "support/PdfText.h"
#include "support/UiSession.h"
#include "ui/DataGrid.h"
#include "ui/DateField.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

using namespace tamarack;
using archive::TF_denshi_chobo;

namespace {

// The fixture's July invoices (001 and 004), dated 2024/05/20 and issued (the first `howMany`).
void issueJuly(test::UiSession &s, int howMany = 2)
{
    for (const QString &statement : QString::fromUtf8(test::billingFixtureSql()).split(u";\n"_qs, Qt::SkipEmptyParts))
        if (!statement.trimmed().isEmpty())
            db::exec(s.dm.SQLC_DB, statement.trimmed());
    // The lookup copies are opened only after the fixture rows exist, so they include the
    // customers and sites that the batch and issuing read.
    s.lookup.openAll();
    billing::DM_db_seikyu dm(s.dm.SQLC_DB, s.lookup, s.messages);
    billing::runInvoiceBatch(s.dm.SQLC_DB, dm, test::BillingFixture::july());
    // Every invoice is redated to 2024-05-20 so the May 2024 searches below find them.
    db::exec(s.dm.SQLC_DB, u"UPDATE T_SEIKYU SET SEIKYU_DATE = '2024-05-20'"_qs);
    // IDs are read in SEIKYU_NO order and the cursor is closed before issuing, so the lowest
    // numbers are issued; a `howMany` above the count issues all.
    db::Statement ids(s.dm.SQLC_DB, u"SELECT SEIKYU_ID FROM T_SEIKYU ORDER BY SEIKYU_NO"_qs);
    ids.open();
    QStringList keys;
    while (ids.fetch())
        keys << ids.value(0).toText();
    ids.closeCursor();
    for (const QString &key : keys.mid(0, howMany))
        archive::issueInvoice(dm, s.lookup, key, archive::IssueMode::Issue);
}

// Sets all four fields on each call; the defaults clear E_MIN and E_PARTY_CD, so an earlier
// condition never carries over.
void setConditions(TF_denshi_chobo &w, const QString &from, const QString &to, const QString &min = {},
                   const QString &code = {})
{
    w.findChild<ui::DateField *>(u"E_FROM"_qs)->setText(from);
    w.findChild<ui::DateField *>(u"E_TO"_qs)->setText(to);
    w.findChild<QLineEdit *>(u"E_MIN"_qs)->setText(min);
    w.findChild<QLineEdit *>(u"E_PARTY_CD"_qs)->setText(code);
}

} // namespace

class TestArchiveWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan)); }

    // Conditions combine; the kept PDF opens byte for byte; a bad amount is named, not searched.
    void searchAndOpen()
    {
        test::UiSession s;
        issueJuly(s);
        QStringList opened;
        // Records each path and reports success, so the file can be read back here.
        s.session.openDocument = [&](const QString &path) {
            opened << path;
            return true;
        };
        TF_denshi_chobo w(data::DocKind::Invoice);
        w.show();
        setConditions(w, u"2024/05/01"_qs, u"2024/05/31"_qs);
        w.A_SEARCH->trigger();
        QCOMPARE(w.countLabel()->text(), u"2 件"_qs);
        // A minimum of 100,000 keeps only 001 (412,810 by the fixture's hand totals) and drops
        // 004, whose one shift is 12,000.
        setConditions(w, u"2024/05/01"_qs, u"2024/05/31"_qs, u"100,000"_qs);
        w.A_SEARCH->trigger();
        QCOMPARE(w.countLabel()->text(), u"1 件"_qs);
        // Both invoices are dated the 20th, so a range from the 21st matches nothing.
        setConditions(w, u"2024/05/21"_qs, u"2024/05/31"_qs);
        w.A_SEARCH->trigger();
        QCOMPARE(w.countLabel()->text(), u"0 件"_qs);
        // Party code 004 leaves only 004's row, which is why the opened file is compared with
        // 004's archived PDF.
        setConditions(w, u"2024/05/01"_qs, u"2024/05/31"_qs, QString(), u"004"_qs);
        w.A_SEARCH->trigger();
        QCOMPARE(w.countLabel()->text(), u"1 件"_qs);

        w.A_OPEN_PDF->trigger();
        QCOMPARE(opened.size(), 1);
        QFile file(opened[0]);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray shown = file.readAll();
        QCOMPARE(shown, db::scalar(s.dm.SQLC_DB, u"SELECT PDF FROM T_ARCHIVE WHERE PARTY_CD = '004'"_qs).toBytes());
        // The written file must be readable by neither the group nor others.
        QCOMPARE(file.permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());

        s.messages.clear();
        // An amount that cannot be parsed yields exactly one message and no new search.
        setConditions(w, u"2024/05/01"_qs, u"2024/05/31"_qs, u"十万"_qs);
        w.A_SEARCH->trigger();
        QCOMPARE(s.messages.texts(), QStringList{u"金額として認識できません。"_qs});
        QCOMPARE(w.countLabel()->text(), u"1 件"_qs); // the earlier result stays

        // The history of what is shown: the two issues.
        int historyRows = -1;
        // Runs when A_RIREKI opens its dialog: reads the G_RIREKI grid's row count and accepts;
        // one issue entry per issued invoice gives 2.
        s.scripts << [&](QDialog &d) {
            historyRows = d.findChild<ui::DataGrid *>(u"G_RIREKI"_qs)->model()->rowCount();
            return int(QDialog::Accepted);
        };
        setConditions(w, u"2024/05/01"_qs, u"2024/05/31"_qs);
        w.A_RIREKI->trigger();
        QCOMPARE(historyRows, 2);
    }

    // The list and the history print through the list report: a row per document shown and
    // per history entry, from the list window's menu and from the history window.
    void printsTheListAndTheHistory()
    {
        test::UiSession s;
        issueJuly(s);
        TF_denshi_chobo w(data::DocKind::Invoice);
        w.show();
        setConditions(w, u"2024/05/01"_qs, u"2024/05/31"_qs);
        w.A_SEARCH->trigger();
        QCOMPARE(w.countLabel()->text(), u"2 件"_qs);

        QStringList names, texts;
        // Collects every sheet name and cell text of the previewed document, then rejects; both
        // lists are cleared on each call, so they hold only the latest preview.
        const auto preview = [&](QDialog &d) {
            names.clear();
            texts.clear();
            for (const reports::Sheet &page : static_cast<reports::TF_preview_vb &>(d).document().pages()) {
                names << page.name();
                page.forEachCell([&](reports::CellRef, const reports::Cell &cell) { texts << cell.value.text(); });
            }
            return int(QDialog::Rejected);
        };
        s.scripts << preview;
        w.A_P_ICHIRAN->trigger();
        QCOMPARE(names, QStringList{u"電子帳簿一覧表"_qs});
        const QStringList numbers = db::scalar(s.dm.SQLC_DB, u"SELECT LIST(DOC_NO, ' ') FROM T_ARCHIVE"_qs).toText().split(u' ');
        QCOMPARE(numbers.size(), 2);
        for (const QString &no : numbers)
            QVERIFY2(texts.contains(no), qPrintable(no));
        // One 請求書 per listed row.
        QCOMPARE(texts.count(u"請求書"_qs), 2);

        s.scripts << preview;
        w.A_P_RIREKI->trigger();
        QCOMPARE(names, QStringList{u"電子帳簿履歴"_qs});
        QCOMPARE(texts.count(u"発行"_qs), 2);

        // Cleared so the check below shows the nested preview really ran.
        names.clear();
        s.scripts << [&](QDialog &d) {
            // B_PRINT opens the preview while this handler is still running, so its handler goes
            // to the front of s.scripts to be taken next.
            s.scripts.prepend(preview);
            d.findChild<QPushButton *>(u"B_PRINT"_qs)->click();
            return int(QDialog::Accepted);
        };
        w.A_RIREKI->trigger();
        QCOMPARE(names, QStringList{u"電子帳簿履歴"_qs});
        QVERIFY(s.messages.texts(u"error"_qs).isEmpty());
    }

    // The invoice windows reprint an issued invoice as its kept file: the list's 請求書 print
    // joins it with the others, painted now, and the editor's print opens it alone.
    void invoiceWindowsReprintTheKeptFile()
    {
        test::UiSession s;
        issueJuly(s, 1);
        // Changed after issuing: the kept PDF must lack this remark, while anything painted now
        // shows it.
        db::exec(s.dm.SQLC_DB, u"UPDATE T_SEIKYU SET BIKOU1 = '後からの備考'"_qs); // after issuing
        const QByteArray kept = db::scalar(s.dm.SQLC_DB, u"SELECT PDF FROM T_ARCHIVE"_qs).toBytes();
        const QString keptText = test::pdfText(kept);
        QVERIFY(!keptText.isEmpty() && !keptText.contains(u"後からの備考"_qs));
        QStringList opened;
        s.session.openDocument = [&](const QString &path) {
            opened << path;
            return true;
        };
        const auto openedBytes = [&](int i) {
            QFile file(opened.value(i));
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };

        billing::TF_seikyu w;
        w.show();
        w.E_Y->setValue(2013);
        w.E_M->setValue(7);
        // With 2013 and 7 set, the list holds the batch's two invoices, one issued and one not.
        QCOMPARE(w.CDS_Q_SEIKYU().recordCount(), 2);
        s.scripts << [](QDialog &d) {
            auto &p = static_cast<billing::TF_seikyu_print &>(d);
            p.A_ALL_ON->trigger();
            p.ok();
            return d.result();
        };
        w.A_P_SEIKYU->trigger();
        // Both invoices land in one opened file: the issued one as its kept text, the other
        // painted from current data with the new remark.
        QCOMPARE(opened.size(), 1);
        const QString month = test::pdfText(openedBytes(0));
        QVERIFY(month.contains(keptText));
        QVERIFY(month.contains(u"後からの備考"_qs)); // the invoice not issued

        // Moves the cursor to each row whose SUMI_FLG is not null, so A_LOAD opens the editor on
        // the last such row.
        for (int i = 0; i < w.CDS_Q_SEIKYU().recordCount(); ++i)
            if (!w.CDS_Q_SEIKYU().rowAt(i).value(u"SUMI_FLG").isNull())
                w.CDS_Q_SEIKYU().moveTo(i);
        s.scripts << [](QDialog &d) {
            static_cast<billing::TF_seikyu_sub &>(d).A_PRINT->trigger();
            return int(QDialog::Rejected);
        };
        w.A_LOAD->trigger();
        QCOMPARE(opened.size(), 2);
        // The editor's print must hand over the kept PDF byte for byte.
        QCOMPARE(openedBytes(1), kept);
        QVERIFY(s.messages.texts(u"error"_qs).isEmpty());
    }
};

QTEST_MAIN(TestArchiveWindow)
#include "tst_archive_window.moc"
