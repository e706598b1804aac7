// The invoice list and batch creation end to end on a real database: month and search
// modes, batch creation through its dialog (refusals, a failing customer), marking every
// listed invoice issued, deletion and its refusal.
#include "BillingFixture.h"
#include "support/UiSession.h"

#include "billing/ui/Fseikyu.h"
#include "billing/ui/Fseikyu_ikkatsu.h"
#include "billing/ui/Fseikyu_insert.h"
#include "billing/ui/Fseikyu_print.h"
#include "reports/ui/Flabel.h"
#include "reports/ui/Fpreview_vb.h"
#include "billing/ui/Fseikyu_sub.h"
#include "billing/ui/Fseikyu_p_option.h"
#include "work_records/ui/Fjisseki_genba.h"
#include "ui/FieldBinder.h"
#include "db/Transaction.h"
#include "ui/CalendarDialog.h"
#include "ui/DataGrid.h"
#include "ui/DateField.h"
#include "ui/PickerDialog.h"
#include "ui/SearchConditionDialog.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

using namespace tamarack;
using billing::TF_seikyu;
using billing::TF_seikyu_ikkatsu;
using billing::TF_seikyu_insert;
using billing::TF_seikyu_sub;

namespace {

// Runs the fixture script against the session's database, then opens the lookups, so the lookups
// are opened only after the fixture's rows are in place. Every test below starts with this, right
// after it builds its own UiSession.
void fill(test::UiSession &s)
{
    // The script is cut at a semicolon that ends a line, so a semicolon inside a line stays in its
    // statement. Pieces made only of whitespace are skipped by SkipEmptyParts together with the
    // trimmed check.
    for (const QString &statement : QString::fromUtf8(test::billingFixtureSql()).split(u";\n"_qs, Qt::SkipEmptyParts))
        if (!statement.trimmed().isEmpty())
            db::exec(s.dm.SQLC_DB, statement.trimmed());
    s.lookup.openAll();
}

// Year first, then month. The tests read the list straight after this call, for example the count
// label or a further month step, and expect it to show the month given here.
void setMonth(TF_seikyu &w, int year, int month)
{
    w.E_Y->setValue(year);
    w.E_M->setValue(month);
}

// The batch dialog filled as the user would: closing day chosen, kinds ticked, confirmed.
test::UiSession::Script batchScript(const QString &closingDay, bool ninku, bool buzai, bool reaggregate = false)
{
    // The closing-day text and the flags are captured by value, so the script can outlive the call
    // that made it. It runs later, when the session hands it the batch dialog.
    return [=](QDialog &d) {
        auto &b = static_cast<TF_seikyu_ikkatsu &>(d);
        // When the closing day is not in the list, findText gives -1 and the dialog keeps the
        // choice it opened with. For that default, batchDialogOpensWithPeriod expects the last
        // closing day and its month-long period.
        const int i = b.CB_SHIMEBI->findText(closingDay);
        if (i >= 0) {
            b.CB_SHIMEBI->setCurrentIndex(i);
            // chooseClosingDay is the call the tests use to move the period fields to the chosen
            // day. closingDayMovesPeriod checks the dates it fills.
            b.chooseClosingDay(i);
        }
        b.CB_NINKU->setChecked(ninku);
        b.CB_BUZAI->setChecked(buzai);
        // Unchecked, a second run skips customers that already have an invoice. batchThenMonthList
        // shows this: after the first run of two, the second reports 0 and the table still holds 2
        // rows.
        b.RB_OVER_WRITE->setChecked(reaggregate);
        // commit runs the dialog's own checks. The result returned next is Accepted only if those
        // checks pass and the dialog closes, so the session sees whether the batch went ahead.
        b.commit();
        return d.result();
    };
}

// Reads the field from each row of the list by position, without moving its current row. The
// strings therefore come in list order, for example {"001", "004"} for the month's two invoices.
QStringList listed(TF_seikyu &w, const char *field)
{
    QStringList out;
    for (int i = 0; i < w.CDS_Q_SEIKYU().recordCount(); ++i)
        out << w.CDS_Q_SEIKYU().rowAt(i).value(QString::fromLatin1(field)).toText();
    return out;
}

// The aggregation choice confirmed with both kinds.
int chooseBoth(QDialog &d)
{
    // The check boxes are found by object name, so this script does not depend on the dialog's
    // class. Both kinds are ticked before accepting, and the result is Accepted.
    d.findChild<QCheckBox *>(u"CB_NINKU"_qs)->setChecked(true);
    d.findChild<QCheckBox *>(u"CB_BUZAI"_qs)->setChecked(true);
    d.accept();
    return d.result();
}

void typeInto(QDialog &d, const char *field, const QString &text)
{
    // A failed QVERIFY returns from this helper only. The caller's script goes on, and the test
    // records the failure.
    auto &editor = static_cast<TF_seikyu_sub &>(d);
    auto *edit = qobject_cast<QLineEdit *>(editor.control(QString::fromLatin1(field)));
    QVERIFY(edit);
    // setText changes only the widget. storeAll on the next line copies the bound controls' text
    // into the dataset, so the totals the caller reads right after this call already include the
    // typed value.
    edit->setText(text);
    editor.binder()->storeAll();
}

// The editor of customer 001's invoice (the session filled before the list opened) (two headings, 東和ビル with several lines) after
// the month's batch; `script` runs inside it.
void editInvoiceOf001(test::UiSession &s, TF_seikyu &w, const std::function<void(TF_seikyu_sub &)> &script)
{
    // The list must be shown and batched before A_LOAD, which opens the editor on the list's
    // current row. The locate below chooses 001 as that row.
    w.show();
    s.scripts << batchScript(u"20"_qs, true, true);
    w.A_IKKATSU->trigger();
    w.CDS_Q_SEIKYU().locate(u"CUST_CD", Value(u"001"_qs));
    // Clearing the messages drops the batch's own "2 件 集計しました。" line. Later checks on s.messages
    // then see only what the editor produced.
    s.messages.clear();
    // Scripts are taken in the order dialogs open. The batch dialog has already used the first
    // one, so this one answers the editor opened by A_LOAD.
    s.scripts << [&](QDialog &d) {
        auto &editor = static_cast<TF_seikyu_sub &>(d);
        // The editor is shown and activated before the script runs, so focus, key clicks and the
        // active-grid tracking behave as they do for a user.
        d.show();
        d.activateWindow();
        script(editor);
        return d.result();
    };
    w.A_LOAD->trigger();
}

void focusGrid(TF_seikyu_sub &editor, const QString &grid)
{
    ui::DataGrid *g = editor.grid(grid);
    QTabWidget *tabs = editor.tabs();
    // The tab that contains the grid is brought forward before focusing. The `tabs &&` test lets
    // this run on an editor that has no tab widget.
    for (int i = 0; tabs && i < tabs->count(); ++i)
        if (tabs->widget(i)->isAncestorOf(g))
            tabs->setCurrentIndex(i);
    g->setFocus();
    // Processing events lets the focus change arrive before the caller acts.
    // editorDeletesHeadingWithLines relies on this: once the grid has focus, it expects the form's
    // activeGrid to name it.
    QApplication::processEvents();
}

// Every row of a dataset in key order, the filter set aside: its key and its stored contents.
struct Rows {
    // keys[i] and contents[i] describe the same row. contents holds only the stored fields from
    // the third field on, so it can be compared before and after an insertion.
    QStringList keys;
    QList<QList<Value>> contents;
};

Rows rowsOf(data::DataSet &ds)
{
    // The filter is switched off so the rows under every heading are listed, not just the current
    // heading's. Both the filter state and the current key are saved first and put back before
    // returning.
    const bool filtered = ds.isFiltered();
    const Value at = ds.field(1).value();
    ds.setFiltered(false);
    Rows r;
    for (int i = 0; i < ds.recordCount(); ++i) {
        // Field 1 is used as the row's key throughout these tests; editorF4PicksIntoCell also
        // takes its key column name from this field. It is collected apart from the contents
        // compared below.
        r.keys << ds.rowAt(i).field(1).value().toText();
        QList<Value> values;
        // Only stored fields count. Fields the dataset derives for display are left out, so the
        // comparison in editorInsertsLine looks only at what a save would write.
        for (int c = 2; c < ds.fieldCount(); ++c)
            if (ds.fieldDefs()[c].isStored())
                values << ds.rowAt(i).field(c).value();
        r.contents << values;
    }
    // After the filter is restored, the row positions are those of the filtered view. That is why
    // the current row is found again by its saved key and not by its old index.
    ds.setFiltered(filtered);
    // The loop does not stop at the first match. If two rows shared a key, the last one would
    // become current; if no row matches, the dataset stays wherever setFiltered left it.
    for (int i = 0; i < ds.recordCount(); ++i)
        if (ds.rowAt(i).field(1).value() == at) {
            ds.moveTo(i);
        }
    return r;
}

// Heading site -> its lines' total amounts, through the link.
QMap<QString, QString> linesBySite(test::UiSession &s)
{
    QMap<QString, QString> out;
    // A subquery that picks customer 0000000001's invoice. It is put into both queries below, so
    // the counts cover only that invoice's headings.
    const QString inv = u"(SELECT SEIKYU_ID FROM T_SEIKYU WHERE CUST_ID = '0000000001')"_qs;
    // For each site the text is "man-day count/man-day KIHON_KIN sum material count". For example,
    // two man-day lines of 30000 and 15000 with one material line give "2/45000 1", and a site
    // with no lines gives "0/0 0" through COALESCE.
    for (const char *site : {"0000000001", "0000000002"})
        out[QString::fromLatin1(site)] =
            db::scalar(s.dm.SQLC_DB, u"SELECT COUNT(*) || '/' || COALESCE(SUM(n.KIHON_KIN), 0) FROM T_S_MIDASHI m "
                                     u"JOIN T_S_NINKU n ON n.S_LINK_ID = m.S_LINK_ID WHERE m.SEIKYU_ID = %1 AND m.GENBA_ID = '%2'"_qs
                                         .arg(inv, QString::fromLatin1(site))).toText()
            + u" "_qs
            + db::scalar(s.dm.SQLC_DB, u"SELECT COUNT(*) FROM T_S_MIDASHI m JOIN T_S_BUZAI b ON b.S_LINK_ID = m.S_LINK_ID "
                                       u"WHERE m.SEIKYU_ID = %1 AND m.GENBA_ID = '%2'"_qs
                                           .arg(inv, QString::fromLatin1(site))).toText();
    return out;
}

int count(test::UiSession &s, const QString &sql)
{
    // COUNT queries come back as the database's integer type. This converts them to int so they
    // can be compared with plain numbers and with counts taken earlier in the same test.
    return int(db::scalar(s.dm.SQLC_DB, sql).toInt());
}

// A stored value as the screens show it: dates as yyyy/MM/dd, numbers without trailing zeros.
QString shown(const Value &v)
{
    // A null value becomes the literal "null". The data tables rely on this, for example
    // "MEISAI_DATE=null" after a cancelled calendar.
    if (v.isNull())
        return u"null"_qs;
    // Dates are checked by the variant's held type before anything else. A stored date then reads
    // "2013/07/15" whatever time part the database returns.
    if (std::holds_alternative<QDateTime>(v.storage()))
        return v.toDate().toString(u"yyyy/MM/dd");
    // Decimals go through Decimal4's own text. The expected values in the data tables are written
    // without separators or trailing zeros, such as "4542" or "-909".
    if (std::holds_alternative<Decimal4>(v.storage()))
        return v.toDecimal().toString();
    return v.toText();
}

QString storedOf001(test::UiSession &s, const char *column)
{
    // The column name is put straight into the SQL text, so only column names written in these
    // tests should be passed. The row is always customer 0000000001's invoice.
    return shown(db::scalar(s.dm.SQLC_DB, u"SELECT %1 FROM T_SEIKYU WHERE CUST_ID = '0000000001'"_qs.arg(QString::fromLatin1(column))));
}

// The grid's cell of that field on the dataset's current row becomes the current cell.
void selectCell(ui::DataGrid &g, const QString &field)
{
    // The row is the dataset's current index, taken as the grid's model row. When several columns
    // show the field, the last one wins; when none does, the current cell stays as it was.
    for (int c = 0; c < g.model()->columnCount(); ++c)
        if (g.fieldOfColumn(c) == field)
            g.setCurrentIndex(g.model()->index(g.dataSet()->currentIndex(), c));
}

} // namespace

// Each slot builds its own session, loads the fixture and turns on sampleMode, under which the
// list opens on July 2013. Dialogs are answered by scripts queued in s.scripts in the order they
// open, so a dialog opened from inside a running script gets its script by prepend. Message boxes
// land in s.messages.
class TestInvoiceWindows : public QObject {
    Q_OBJECT

private slots:
    // Batch from the dialog, the month's list and its total, and moving between months.
    // Printing from the list: the selection dialog refuses OK with nothing chosen and
    // counts what is chosen; the chosen invoices, the list and the labels reach the preview.
    void printing()
    {
        test::UiSession s;
        s.session.sampleMode = true;
        fill(s);
        TF_seikyu w;
        w.show();
        s.scripts << batchScript(u"20"_qs, true, true);
        w.A_IKKATSU->trigger();
        // The fixture's July batch for closing day 20 produces invoices for customers 001 and 004.
        // The printing actions below all work from this two-row list.
        QCOMPARE(w.CDS_Q_SEIKYU().recordCount(), 2);

        QStringList previews;
        // Each preview adds its sheet names, joined by commas, to previews and is rejected, so
        // nothing is printed. The index in previews tells which action opened it: statement, list,
        // label, then the editor's print.
        auto preview = [&](QDialog &d) {
            auto &p = static_cast<reports::TF_preview_vb &>(d);
            QStringList names;
            for (const reports::Sheet &page : p.document().pages())
                names << page.name();
            previews << names.join(u',');
            return int(QDialog::Rejected);
        };
        s.messages.clear();
        s.scripts << [&](QDialog &d) {
            auto &p = static_cast<billing::TF_seikyu_print &>(d);
            // QCOMPARE and QVERIFY expand to a bare return on failure, and that does not compile
            // in a lambda returning int. The inner void lambda holds them; a failure ends only
            // that lambda while the test still records it.
            [&] {
                // The label reads "chosen / listed". All three counts below are checked against
                // the two listed invoices.
                QCOMPARE(p.L_COUNT->text(), u"0 / 2"_qs);
                p.ok(); // nothing chosen
                QCOMPARE(s.messages.texts(u"warning"_qs), QStringList{u"印刷する請求書を選択してください。"_qs});
                QVERIFY(!p.confirmed());
                p.A_ALL_ON->trigger();
                QCOMPARE(p.L_COUNT->text(), u"2 / 2"_qs);
                // From "2 / 2", A_SELECT on the first row takes that row out, giving "1 / 2". The
                // two Space presses that follow toggle the same row back in and out again.
                p.CDS_SEIKYU_PRINT().first();
                p.A_SELECT->trigger();
                QCOMPARE(p.L_COUNT->text(), u"1 / 2"_qs);
                p.grid->setFocus();
                QTest::keyClick(p.grid, Qt::Key_Space); // Space toggles as 選択 does
                QCOMPARE(p.L_COUNT->text(), u"2 / 2"_qs);
                QTest::keyClick(p.grid, Qt::Key_Space);
                QCOMPARE(p.L_COUNT->text(), u"1 / 2"_qs);
            }();
            // This ok is confirmed because one invoice is now chosen. Its preview is answered by
            // the preview script queued next, and it becomes previews[0].
            p.ok();
            return d.result();
        };
        s.scripts << preview;
        w.A_P_SEIKYU->trigger();
        s.scripts << preview;
        w.A_P_ICHIRAN->trigger();
        // The list-label path opens three dialogs in turn: the invoice selection with all rows
        // chosen, the label dialog accepted as it stands, and the preview, which becomes
        // previews[2].
        s.scripts << [](QDialog &d) {
            static_cast<billing::TF_seikyu_print &>(d).A_ALL_ON->trigger();
            static_cast<billing::TF_seikyu_print &>(d).ok();
            return d.result();
        };
        s.scripts << [](QDialog &d) {
            static_cast<reports::TF_label &>(d).ok();
            return d.result();
        };
        s.scripts << preview;
        w.A_P_LABEL->trigger();
        // The editor prints the invoice it shows and stays on its heading.
        w.CDS_Q_SEIKYU().first();
        s.scripts << [&](QDialog &d) {
            auto &e = static_cast<TF_seikyu_sub &>(d);
            // The editor moves to its last heading before printing. The check after A_PRINT shows
            // that printing does not change the current heading.
            e.dm().CDS_S_MIDASHI.last();
            const int heading = e.dm().CDS_S_MIDASHI.currentIndex();
            // The preview opens from inside this script while the editor is still running. It is
            // prepended so it is answered ahead of anything queued later.
            s.scripts.prepend(preview);
            e.A_PRINT->trigger();
            [&] { QCOMPARE(e.dm().CDS_S_MIDASHI.currentIndex(), heading); }();
            // Rejecting closes the editor without saving. The list therefore keeps the two rows
            // and totals the batch made, as the check on its record count shows.
            return int(QDialog::Rejected);
        };
        w.A_LOAD->trigger();
        QCOMPARE(s.messages.texts(u"error"_qs), QStringList{});
        QCOMPARE(previews.size(), 4);
        // The statement's first sheet may have either of two names, so both are accepted.
        // previews[0] is checked the same way on the next line.
        QVERIFY2(previews[3].startsWith(u"A4縦"_qs) || previews[3].startsWith(u"明細"_qs), qPrintable(previews[3]));
        QVERIFY2(previews[0].startsWith(u"A4縦"_qs) || previews[0].startsWith(u"明細"_qs), qPrintable(previews[0]));
        QCOMPARE(previews[1], u"請求一覧表"_qs);
        QCOMPARE(previews[2], u"Sheet1"_qs); // two labels on one sheet
        QCOMPARE(w.CDS_Q_SEIKYU().recordCount(), 2); // the list stays as it was
    }

    void batchThenMonthList()
    {
        test::UiSession s;
        s.session.sampleMode = true; // July 2013
        fill(s);
        TF_seikyu w;
        w.show();
        // Under sampleMode the list opens on July 2013 and is still empty before the batch.
        QCOMPARE(w.E_Y->value(), 2013);
        QCOMPARE(w.E_M->value(), 7);
        QCOMPARE(w.countLabel()->text(), u"0 件"_qs);
        s.scripts << [&](QDialog &d) {
            auto &b = static_cast<TF_seikyu_ikkatsu &>(d);
            [&] {
                // The fixture's customers close on "20" and at month end, which gives the two
                // entries here. The dialog opens with no kind of line ticked, so a batch always
                // needs them ticked first.
                QCOMPARE(b.CB_SHIMEBI->count(), 2); // "20" and "末日"
                QVERIFY(b.RB_NOT_CALC->isChecked());
                QVERIFY(b.RB_JISSEKI_NOT->isChecked());
                QVERIFY(!b.CB_NINKU->isChecked() && !b.CB_BUZAI->isChecked());
            }();
            // The defaults are checked on this dialog first. batchScript's lambda is then run on
            // the same dialog to fill it and confirm.
            return batchScript(u"20"_qs, true, true)(d);
        };
        w.A_IKKATSU->trigger();
        QCOMPARE(s.messages.texts(), QStringList{u"2 件 集計しました。"_qs});
        QCOMPARE(listed(w, "CUST_CD"), (QStringList{u"001"_qs, u"004"_qs}));
        QCOMPARE(listed(w, "S_GOKEI"), (QStringList{u"412810"_qs, u"13200"_qs}));
        // The footer adds the listed totals, 412,810 + 13,200 = 426,010, and shows the sum with
        // thousands separators. The listed values themselves are the stored figures without
        // separators.
        QCOMPARE(w.L_SUM_S_GOKEI->text(), u"426,010"_qs);
        QCOMPARE(w.countLabel()->text(), u"2 件"_qs);
        // With closing day 20, the July invoice's period starts the day after June's closing day,
        // shown in the list as 6/21.
        QCOMPARE(w.CDS_Q_SEIKYU().field(u"S_DATE").text(), u"6/21"_qs);

        // Run again without re-aggregation: both skipped, nothing new.
        s.messages.clear();
        // A second run without re-aggregation, here also with materials unticked. It makes no new
        // invoice: the message says 0 and the table still holds the two first made.
        s.scripts << batchScript(u"20"_qs, true, false);
        w.A_IKKATSU->trigger();
        QCOMPARE(s.messages.texts(), QStringList{u"0 件 集計しました。"_qs});
        QCOMPARE(count(s, u"SELECT COUNT(*) FROM T_SEIKYU"_qs), 2);

        w.A_ZENGETSU->trigger();
        QCOMPARE(w.E_M->value(), 6);
        QCOMPARE(w.countLabel()->text(), u"0 件"_qs);
        w.A_YOKUGETSU->trigger();
        QCOMPARE(w.countLabel()->text(), u"2 件"_qs);
        // Starting from January 2024, one month back crosses the year: both the spin boxes and the
        // data module's billing year and month become December 2023.
        setMonth(w, 2024, 1);
        w.A_ZENGETSU->trigger();
        QCOMPARE(w.E_Y->value(), 2023);
        QCOMPARE(w.E_M->value(), 12);
        QCOMPARE(w.dm().billingYear(), 2023);
        QCOMPARE(w.dm().billingMonth(), 12);
    }

    // The dialog's refusals keep it open; a confirmed batch with nobody to bill says so.
    void batchDialogRefusals_data()
    {
        QTest::addColumn<QString>("closingDay");
        QTest::addColumn<bool>("ninku");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("message");
        // Each row gives the message that one refusal produces. The test expects that message to
        // be the only one shown and no invoice to be written.
        QTest::newRow("no kind of line") << u"20"_qs << false << QString() << u"集計する実績データを選択してください。"_qs;
        QTest::newRow("unreadable start") << QString() << true << u"2013/13/45"_qs << u"日付として認識できません。"_qs;
        QTest::newRow("end before start") << u"20"_qs << true << u"2013/07/21"_qs << u"期間として正しくありません。"_qs;
    }
    void batchDialogRefusals()
    {
        QFETCH(QString, closingDay);
        QFETCH(bool, ninku);
        QFETCH(QString, from);
        QFETCH(QString, message);
        test::UiSession s;
        s.session.sampleMode = true;
        fill(s);
        TF_seikyu w;
        w.show();
        s.scripts << [&](QDialog &d) {
            auto &b = static_cast<TF_seikyu_ikkatsu &>(d);
            const int i = b.CB_SHIMEBI->findText(closingDay);
            // The closing day is chosen only when it is in the list, and the start date is typed
            // only when the row gives one. The material box is left as the dialog opened it.
            if (i >= 0)
                b.chooseClosingDay(i);
            if (!from.isEmpty())
                b.E_S_DATE->setText(from);
            b.CB_NINKU->setChecked(ninku);
            b.commit();
            // After a refused commit the dialog either stays visible or ends without being
            // accepted. Either way the batch must not run.
            [&] { QVERIFY(b.isVisible() || b.result() != QDialog::Accepted); }();
            return d.result();
        };
        w.A_IKKATSU->trigger();
        QCOMPARE(s.messages.texts(), QStringList{message});
        QCOMPARE(count(s, u"SELECT COUNT(*) FROM T_SEIKYU"_qs), 0);
    }

    // The dialog opens ready to run: the last closing day chosen and its period of the month filled.
    void batchDialogOpensWithPeriod()
    {
        test::UiSession s;
        s.session.sampleMode = true;
        fill(s);
        TF_seikyu w;
        w.show();
        QStringList shown;
        s.scripts << [&](QDialog &d) {
            auto &b = static_cast<TF_seikyu_ikkatsu &>(d);
            shown << b.CB_SHIMEBI->currentText() << b.E_S_DATE->text() << b.E_E_DATE->text();
            return int(QDialog::Rejected);
        };
        w.A_IKKATSU->trigger();
        // Of the fixture's closing days, 末日 is last in the list, so the dialog opens with it and
        // the whole of July 2013 as the period.
        QCOMPARE(shown, QStringList({u"末日"_qs, u"2013/07/01"_qs, u"2013/07/31"_qs}));
    }

    // The period follows the closing day in the billing month; nobody closing on it is said.
    void closingDayMovesPeriod()
    {
        test::UiSession s;
        s.session.sampleMode = true;
        fill(s);
        // Moving customer 0000000002 to closing day 15 adds "15" ahead of "20" and 末日 in the
        // dialog's list. The batch at the end is then run for 15.
        db::exec(s.dm.SQLC_DB, u"UPDATE T_CUSTMOR SET SHIMEBI = '15' WHERE CUST_ID = '0000000002'"_qs);
        TF_seikyu w;
        w.show();
        setMonth(w, 2024, 6);
        s.scripts << [&](QDialog &d) {
            auto &b = static_cast<TF_seikyu_ikkatsu &>(d);
            [&] {
                QCOMPARE(b.CB_SHIMEBI->currentText(), u"末日"_qs); // the last of "15", "20", "末日"
                b.chooseClosingDay(b.CB_SHIMEBI->findText(u"20"_qs));
                // With closing day 20 in June 2024, the period runs from the day after May's
                // closing day to June's: 2024/05/21 to 2024/06/20.
                QCOMPARE(b.E_S_DATE->text(), u"2024/05/21"_qs);
                QCOMPARE(b.E_E_DATE->text(), u"2024/06/20"_qs);
                b.chooseClosingDay(b.CB_SHIMEBI->findText(u"末日"_qs));
                // 末日 gives the calendar month, 2024/06/01 to 2024/06/30, 30 days for June.
                QCOMPARE(b.E_S_DATE->text(), u"2024/06/01"_qs);
                QCOMPARE(b.E_E_DATE->text(), u"2024/06/30"_qs);
            }();
            return batchScript(u"15"_qs, true, true)(d);
        };
        w.A_IKKATSU->trigger();
        QCOMPARE(s.messages.texts(), QStringList{u"集計対象となる契約先はありませんでした。"_qs});
    }

    // A customer whose invoice the database refuses is reported by code and reason; the
    // others' invoices are made and listed.
    void failingCustomerReported()
    {
        test::UiSession s;
        s.session.sampleMode = true;
        fill(s);
        // A database exception and a before-insert trigger on T_S_NINKU. The trigger refuses any
        // man-day line whose TYUSHI_FLG is 中止, so the insert of that line fails during the batch.
        db::exec(s.dm.SQLC_DB, u"CREATE EXCEPTION E_REFUSED 'line refused'"_qs);
        db::exec(s.dm.SQLC_DB, u"CREATE TRIGGER T_S_NINKU_REFUSE FOR T_S_NINKU BEFORE INSERT AS BEGIN "
                               "IF (NEW.TYUSHI_FLG = '中止') THEN EXCEPTION E_REFUSED; END"_qs);
        TF_seikyu w;
        w.show();
        s.scripts << batchScript(u"20"_qs, true, true);
        w.A_IKKATSU->trigger();
        const QStringList errors = s.messages.texts(u"error"_qs);
        QCOMPARE(errors.size(), 1);
        // The error begins with the customer code line, ended by CR LF, and carries the database's
        // own message text. The batch then goes on to the other customer.
        QVERIFY2(errors[0].startsWith(u"契約先コード：001\r\n"_qs) && errors[0].contains(u"line refused"_qs),
                 qPrintable(errors[0]));
        // Only 004's invoice is made and listed. The window is enabled again afterwards, as the
        // check after the listing shows.
        QCOMPARE(s.messages.texts(u"information"_qs), QStringList{u"1 件 集計しました。"_qs});
        QCOMPARE(listed(w, "CUST_CD"), QStringList{u"004"_qs});
        QVERIFY(w.isEnabled());
    }

    // Search mode: amounts given the wrong way round are swapped; the month controls go
    // away until a search with nothing ticked brings the month back.
    void searchMode()
    {
        test::UiSession s;
        s.session.sampleMode = true;
        fill(s);
        TF_seikyu w;
        w.show();
        s.scripts << batchScript(u"20"_qs, true, true);
        w.A_IKKATSU->trigger();
        // January 2013 has no invoices, so any rows listed by the searches below come from the
        // search and not from the month.
        setMonth(w, 2013, 1);
        QCOMPARE(w.countLabel()->text(), u"0 件"_qs);

        ui::SearchConditionDialog &search = w.searchDialog();
        s.scripts << [&](QDialog &) {
            // Amount row 3 is given 50,000 as its lower bound and 10000 as its upper. Commit swaps
            // them, so the fields read 10,000 and 50,000; only 004's total of 13,200 lies in that
            // range.
            search.setCondition(3, u"50,000"_qs, {}, u"10000"_qs);
            search.findChild<QAction *>(u"A_COMMIT"_qs)->trigger();
            [&] {
                QCOMPARE(search.rowValue(3)->findChild<QLineEdit *>(u"E_S"_qs)->text(), u"10,000"_qs);
                QCOMPARE(search.rowUpper(3)->text(), u"50,000"_qs);
            }();
            return search.result();
        };
        w.A_SQL->trigger();
        QVERIFY(w.searchMode());
        QCOMPARE(listed(w, "CUST_CD"), QStringList{u"004"_qs});
        // In search mode the year control is hidden and the month, batch and mark-all actions are
        // disabled. They stay so until a search with no row ticked brings the month view back.
        QVERIFY(!w.E_Y->isVisible());
        for (QAction *a : {w.A_ZENGETSU, w.A_YOKUGETSU, w.A_IKKATSU, w.A_SUMI_FLG_ALL})
            QVERIFY(!a->isEnabled());

        // Customer by code, "でない", and issue dates of the sample month.
        s.scripts << [&](QDialog &) {
            // The amount row is unticked, and the customer row is set to "not 004". Together with
            // the July 2013 issue-date range, this leaves only 001.
            search.rowCheck(3)->setChecked(false);
            search.setCondition(1, u"004"_qs, u"でない"_qs);
            search.setCondition(2, u"2013/07/01"_qs, {}, u"2013/07/31"_qs);
            // 抽出実行 by its key, F8.
            search.show();
            search.activateWindow();
            QApplication::setActiveWindow(&search);
            QTest::keyClick(search.focusWidget() ? search.focusWidget() : &search, Qt::Key_F8);
            return search.result();
        };
        w.A_SQL->trigger();
        QCOMPARE(listed(w, "CUST_CD"), QStringList{u"001"_qs});

        // Bad input keeps the dialog open with its warning.
        s.messages.clear();
        s.scripts << [&](QDialog &) {
            search.setCondition(3, u"12x"_qs);
            search.findChild<QAction *>(u"A_COMMIT"_qs)->trigger();
            // Only a dialog that stayed open can report its own result here. If it closed
            // accepted, Rejected is returned, so the list is not searched again with the bad
            // amount.
            return search.result() == QDialog::Accepted && !search.isVisible() ? int(QDialog::Rejected) : search.result();
        };
        w.A_SQL->trigger();
        QCOMPARE(s.messages.texts(), QStringList{u"金額として認識できません。"_qs});
        QCOMPARE(listed(w, "CUST_CD"), QStringList{u"001"_qs});

        s.scripts << [&](QDialog &) {
            // With every row unticked the search has no conditions. Committing it leaves search
            // mode, and the list returns to the month last set, January 2013, with no rows.
            for (int i = 0; i < search.rowCount(); ++i)
                search.rowCheck(i)->setChecked(false);
            search.findChild<QAction *>(u"A_COMMIT"_qs)->trigger();
            return search.result();
        };
        w.A_SQL->trigger();
        QVERIFY(!w.searchMode());
        QVERIFY(w.E_Y->isVisible());
        QVERIFY(w.A_IKKATSU->isEnabled());
        QCOMPARE(w.countLabel()->text(), u"0 件"_qs); // January 2013 again
    }

    // Marking every listed invoice issued, then deleting one and a delete the database refuses.
    void issuedAndDelete()
    {
        test::UiSession s;
        s.session.sampleMode = true;
        fill(s);
        TF_seikyu w;
        w.show();
        s.scripts << batchScript(u"20"_qs, true, true);
        w.A_IKKATSU->trigger();
        // The last row, 004, is made current before marking all issued. A later check shows it is
        // still the current row afterwards.
        w.CDS_Q_SEIKYU().last();
        s.messages.clear();
        w.A_SUMI_FLG_ALL->trigger();
        QCOMPARE(s.messages.texts(), QStringList{u"表示している請求書をすべて発行済みにします。よろしいですか？"_qs});
        QCOMPARE(listed(w, "SUMI_FLG"), (QStringList{u"発行"_qs, u"発行"_qs}));
        QCOMPARE(w.CDS_Q_SEIKYU().field(u"CUST_CD").asText(), u"004"_qs); // still the current invoice
        // Issued rows are drawn in blue. rowColor() gives a function of the row index, and row 0
        // is checked here.
        QCOMPARE(w.grid()->rowColor()(0), QColor(Qt::blue));

        // Issuing kept each invoice as sent.
        QCOMPARE(count(s, u"SELECT COUNT(*) FROM T_ARCHIVE"_qs), 2);

        // An issued invoice is deleted only with a reason: cancelling the prompt leaves it; a
        // refused delete reports and lists the true state.
        s.messages.clear();
        // No reason is queued, so the reason prompt is cancelled. Exactly one such prompt is
        // shown, and both invoices remain listed.
        w.A_DELETE->trigger();
        QCOMPARE(s.messages.texts(u"reason"_qs).size(), 1);
        QVERIFY(s.messages.texts(u"reason"_qs).first().endsWith(u"削除する理由を入力してください。"_qs));
        QCOMPARE(w.countLabel()->text(), u"2 件"_qs);
        {
            // A transaction held open on the same connection while A_DELETE runs makes the delete
            // fail with the error checked below. The transaction ends at the closing brace, before
            // the next attempt.
            db::Transaction open(s.dm.SQLC_DB);
            s.messages.reasons << u"重複して作成"_qs;
            w.A_DELETE->trigger();
        }
        QCOMPARE(s.messages.texts(u"error"_qs), QStringList{u"削除エラーが発生しました。"_qs});
        QCOMPARE(w.countLabel()->text(), u"2 件"_qs);
        // With the transaction gone and a reason queued again, the delete goes through: one
        // invoice is left. Its man-day lines remain in T_S_NINKU through the other invoice.
        s.messages.reasons << u"重複して作成"_qs;
        w.A_DELETE->trigger();
        QCOMPARE(w.countLabel()->text(), u"1 件"_qs);
        QCOMPARE(count(s, u"SELECT COUNT(*) FROM T_S_NINKU"_qs) > 0, true);
        QCOMPARE(count(s, u"SELECT COUNT(*) FROM T_SEIKYU"_qs), 1);
        QCOMPARE(count(s, u"SELECT COUNT(*) FROM T_ARCHIVE"_qs), 2); // its kept version stays
        QCOMPARE(count(s, u"SELECT COUNT(*) FROM T_ARCHIVE_RIREKI WHERE SOUSA = '削除' AND RIYU = '重複して作成'"_qs), 1);
    }

    // Single creation: the code fills name, closing day and period, the month moves the
    // period; the editor aggregates the new invoice and saves it.
    void singleCreation()
    {
        test::UiSession s;
        s.session.sampleMode = true;
        fill(s);
        TF_seikyu w;
        w.show();
        s.scripts << [&](QDialog &d) {
            auto &c = static_cast<TF_seikyu_insert &>(d);
            // Typing the code 004 fills the name, closing day 20 and a period starting 2013/06/21.
            // Moving the month to 8 shifts the period to 2013/07/21 to 2013/08/20, one month on.
            c.E_CUST_CD->setText(u"004"_qs);
            [&] {
                QCOMPARE(c.E_CUST_NAME->text(), u"西部建設"_qs);
                QCOMPARE(c.E_SHIMEBI->text(), u"20"_qs);
                QCOMPARE(c.E_S_DATE->text(), u"2013/06/21"_qs);
                c.E_M->setValue(8);
                QCOMPARE(c.E_S_DATE->text(), u"2013/07/21"_qs);
                QCOMPARE(c.E_E_DATE->text(), u"2013/08/20"_qs);
            }();
            // July is set back before commit, so the invoice is made for the sample month.
            c.E_M->setValue(7);
            c.commit();
            return d.result();
        };
        s.scripts << [&](QDialog &d) {
            auto &editor = static_cast<TF_seikyu_sub &>(d);
            [&] { QCOMPARE(editor.P_KUBUN->text(), u"新規"_qs); }();
            // A_SYUKEI opens the aggregation choice from inside the editor. That dialog takes
            // chooseBoth, queued after this script. The total must read 13,200 once the commas are
            // removed.
            editor.A_SYUKEI->trigger();
            [&] { QCOMPARE(editor.control(u"S_GOKEI"_qs)->property("text").toString().remove(u','), u"13200"_qs); }();
            editor.A_COMMIT->trigger();
            return d.result();
        };
        s.scripts << chooseBoth; // the aggregation choice, opened from inside the editor
        w.A_INSERT->trigger();
        // The whole creation produces no message at all, and the new invoice holds one man-day
        // line.
        QCOMPARE(s.messages.texts(), QStringList{});
        QCOMPARE(listed(w, "CUST_CD"), QStringList{u"004"_qs});
        QCOMPARE(listed(w, "S_GOKEI"), QStringList{u"13200"_qs});
        QCOMPARE(count(s, u"SELECT COUNT(*) FROM T_S_NINKU"_qs), 1);
    }

    void singleCreationRefusals_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("message");
        QTest::newRow("no customer") << QString() << QString() << u"契約先を選択してください。"_qs;
        QTest::newRow("code of nobody") << u"999"_qs << QString() << u"契約先を選択してください。"_qs;
        QTest::newRow("not a date") << u"004"_qs << u"2013/02/30"_qs << u"日付として認識できません。"_qs;
        QTest::newRow("end before start") << u"004"_qs << u"2013/06/01"_qs << u"期間として正しくありません。"_qs;
    }
    void singleCreationRefusals()
    {
        QFETCH(QString, code);
        QFETCH(QString, to);
        QFETCH(QString, message);
        test::UiSession s;
        s.session.sampleMode = true;
        fill(s);
        TF_seikyu w;
        w.show();
        s.scripts << [&](QDialog &d) {
            auto &c = static_cast<TF_seikyu_insert &>(d);
            // An empty code, or one belonging to no customer, leaves the dialog with no customer.
            // The later rows give a valid code and a bad end date instead.
            c.E_CUST_CD->setText(code);
            if (!to.isEmpty())
                c.E_E_DATE->setText(to);
            c.commit();
            return d.result();
        };
        w.A_INSERT->trigger();
        QCOMPARE(s.messages.texts(), QStringList{message});
        // Only the creation dialog was opened. The refusal stops the flow before any editor, so
        // nothing is written.
        QCOMPARE(s.dialogs, QStringList{u"F_seikyu_insert"_qs}); // no editor
        QCOMPARE(count(s, u"SELECT COUNT(*) FROM T_SEIKYU"_qs), 0);
    }

    // Editing: manual tax, issued; a save the database refuses keeps every edit and a
    // second try saves them.
    void editorFailedSaveKeepsEdits()
    {
        test::UiSession s;
        s.session.sampleMode = true;
        fill(s);
        TF_seikyu w;
        w.show();
        s.scripts << batchScript(u"20"_qs, true, true);
        w.A_IKKATSU->trigger();
        w.CDS_Q_SEIKYU().locate(u"CUST_CD", Value(u"004"_qs));
        s.messages.clear();
        // The blocking transaction is started and ended inside the editor script, between the two
        // commits, by emplace and reset on this optional.
        std::optional<db::Transaction> blocking;
        s.scripts << [&](QDialog &d) {
            auto &editor = static_cast<TF_seikyu_sub &>(d);
            [&] {
                QCOMPARE(editor.P_KUBUN->text(), u"修正"_qs);
                auto *tax = qobject_cast<QLineEdit *>(editor.control(u"S_TAX"_qs));
                // The tax field stays read-only until the manual flag is ticked, and becomes
                // editable as soon as it is.
                QVERIFY(tax->isReadOnly());
                d.findChild<QCheckBox *>(u"CB_TAX_MANUAL_FLG"_qs)->setChecked(true);
                QVERIFY(!tax->isReadOnly());
                typeInto(d, "S_TAX", u"1000"_qs);
                QCOMPARE(w.dm().CDS_SEIKYU.field(u"S_GOKEI").value().toDecimal(), Decimal4::fromInt(13000)); // 12,000 + 1,000
            }();
            d.findChild<QCheckBox *>(u"CB_SUMI_FLG"_qs)->setChecked(true);
            // The transaction opened on the database while the editor saves makes this commit
            // fail. The check after it shows the failed commit leaves the editor unsaved, with the
            // typed tax and the issued box as they were.
            blocking.emplace(s.dm.SQLC_DB);
            editor.A_COMMIT->trigger();
            [&] {
                QVERIFY(!editor.saved());
                QCOMPARE(qobject_cast<QLineEdit *>(editor.control(u"S_TAX"_qs))->text().remove(u','), u"1000"_qs);
                QVERIFY(d.findChild<QCheckBox *>(u"CB_SUMI_FLG"_qs)->isChecked());
            }();
            // Ending the transaction lets the second commit succeed. After that, exactly one
            // error, the conflict, has been shown.
            blocking.reset();
            editor.A_COMMIT->trigger();
            return d.result();
        };
        w.A_LOAD->trigger();
        QCOMPARE(s.messages.texts(u"error"_qs).size(), 1);
        QVERIFY(s.messages.texts(u"error"_qs)[0].startsWith(u"登録が競合しました。"_qs));
        const auto stored = [&](const char *column) {
            return db::scalar(s.dm.SQLC_DB, u"SELECT %1 FROM T_SEIKYU WHERE CUST_ID = '0000000004'"_qs.arg(QString::fromLatin1(column)));
        };
        QCOMPARE(stored("S_TAX").toDecimal(), Decimal4::fromInt(1000));
        QCOMPARE(stored("S_GOKEI").toDecimal(), Decimal4::fromInt(13000));
        QCOMPARE(stored("SUMI_FLG").toText(), u"発行"_qs);
        QCOMPARE(stored("TAX_MANUAL_FLG").toText(), u"手動"_qs);
        // After the save the list is still on 004.
        QCOMPARE(w.CDS_Q_SEIKYU().field(u"CUST_CD").asText(), u"004"_qs);
        // Issued in the editor: kept as sent, with the saved figures.
        QCOMPARE(count(s, u"SELECT COUNT(*) FROM T_ARCHIVE WHERE AMOUNT = 13000 AND VERSION_NO = 1"_qs), 1);

        // Changed after issuing: the save asks for a reason; cancelling keeps the edit unsaved.
        s.messages.clear();
        s.scripts << [&](QDialog &d) {
            auto &editor = static_cast<TF_seikyu_sub &>(d);
            // A change to an invoice already issued needs a reason. With none queued, the first
            // commit asks and is cancelled, so nothing is saved.
            typeInto(d, "BIKOU2", u"宛先訂正"_qs);
            editor.A_COMMIT->trigger();
            [&] {
                QVERIFY(!editor.saved());
                QCOMPARE(s.messages.texts(u"reason"_qs),
                         QStringList{u"発行済みの請求書を変更します。変更の理由を入力してください。"_qs});
            }();
            // The queued reason answers the second prompt. The change is saved and logged as 変更
            // with that reason.
            s.messages.reasons << u"宛先の誤り"_qs;
            editor.A_COMMIT->trigger();
            return d.result();
        };
        w.A_LOAD->trigger();
        QCOMPARE(stored("BIKOU2").toText(), u"宛先訂正"_qs);
        QCOMPARE(count(s, u"SELECT COUNT(*) FROM T_ARCHIVE_RIREKI WHERE SOUSA = '変更' AND RIYU = '宛先の誤り'"_qs), 1);
        QCOMPARE(count(s, u"SELECT COUNT(*) FROM T_ARCHIVE"_qs), 1); // not marked 再発行: what was sent stays the only version
    }

    // Deleting a heading in the editor takes its lines with it and the totals follow.
    void editorDeletesHeadingWithLines()
    {
        test::UiSession s;
        s.session.sampleMode = true;
        fill(s);
        TF_seikyu w;
        w.show();
        s.scripts << batchScript(u"20"_qs, true, true);
        w.A_IKKATSU->trigger();
        w.CDS_Q_SEIKYU().locate(u"CUST_CD", Value(u"001"_qs));
        s.messages.clear();
        s.scripts << [&](QDialog &d) {
            auto &editor = static_cast<TF_seikyu_sub &>(d);
            d.show();
            d.activateWindow();
            // The heading grid is focused so that it becomes the form's active grid. A_DELETE then
            // acts on the current heading, 東和ビル, and not on a line grid.
            editor.grid(u"DBG_S_MIDASHI"_qs)->setFocus();
            QApplication::processEvents();
            [&] {
                QCOMPARE(w.dm().CDS_S_MIDASHI.field(u"GENBA_NAME").asText(), u"東和ビル"_qs);
                QCOMPARE(editor.form()->activeGrid(), u"DBG_S_MIDASHI"_qs);
            }();
            editor.A_DELETE->trigger();
            // Deleting the heading with its lines drops the invoice total to 330,000 before the
            // save. The list shows the same figure afterwards.
            [&] { QCOMPARE(w.dm().CDS_SEIKYU.field(u"S_GOKEI").value().toDecimal(), Decimal4::fromInt(330000)); }();
            editor.A_COMMIT->trigger();
            return d.result();
        };
        w.A_LOAD->trigger();
        QCOMPARE(s.messages.texts(), QStringList{u"選択している行とその内訳を削除します。よろしいですか？"_qs});
        const QString inv = u"(SELECT SEIKYU_ID FROM T_SEIKYU WHERE CUST_ID = '0000000001')"_qs;
        // Once saved, one heading is left, with its one man-day line and no material lines.
        QCOMPARE(count(s, u"SELECT COUNT(*) FROM T_S_MIDASHI WHERE SEIKYU_ID = "_qs + inv), 1);
        QCOMPARE(count(s, u"SELECT COUNT(*) FROM T_S_NINKU WHERE SEIKYU_ID = "_qs + inv), 1);
        QCOMPARE(count(s, u"SELECT COUNT(*) FROM T_S_BUZAI WHERE SEIKYU_ID = "_qs + inv), 0);
        QCOMPARE(listed(w, "S_GOKEI"), (QStringList{u"330000"_qs, u"13200"_qs}));
    }

    // 行挿入 in each grid: the contents from the current line on move one row down under
    // unchanged keys, the line at the insertion point is empty (a line still under its
    // heading), the totals stand, and the save writes one more row.
    void editorInsertsLine_data()
    {
        QTest::addColumn<QString>("grid");
        // at is the row as shown in the grid, counted under the current heading's filter. It is
        // not counted over all of the dataset's rows.
        QTest::addColumn<int>("at"); // in the grid as shown
        QTest::addColumn<QString>("table");
        QTest::newRow("heading") << u"DBG_S_MIDASHI"_qs << 0 << u"T_S_MIDASHI"_qs;
        QTest::newRow("second heading") << u"DBG_S_MIDASHI"_qs << 1 << u"T_S_MIDASHI"_qs;
        QTest::newRow("man-day, second line") << u"DBG_S_NINKU"_qs << 1 << u"T_S_NINKU"_qs;
        QTest::newRow("man-day, first line") << u"DBG_S_NINKU"_qs << 0 << u"T_S_NINKU"_qs;
        QTest::newRow("material, first line") << u"DBG_S_BUZAI"_qs << 0 << u"T_S_BUZAI"_qs;
    }
    void editorInsertsLine()
    {
        QFETCH(QString, grid);
        QFETCH(int, at);
        QFETCH(QString, table);
        test::UiSession s;
        s.session.sampleMode = true;
        fill(s);
        TF_seikyu w;
        const QString inv = u" WHERE SEIKYU_ID = (SELECT SEIKYU_ID FROM T_SEIKYU WHERE CUST_ID = '0000000001')"_qs;
        int rowsBefore = 0;
        QMap<QString, QString> sitesBefore;
        QStringList totalsBefore;
        editInvoiceOf001(s, w, [&](TF_seikyu_sub &editor) {
            // Taken while the editor is open, before any change. These are compared with the list
            // after the save to show that an empty line changes no total.
            totalsBefore = listed(w, "S_GOKEI");
            // The computed total is shown as the list shows it.
            auto *shownTotal = qobject_cast<QLineEdit *>(editor.control(u"S_GOKEI"_qs));
            // The header shows the total with separators and read-only. The same field's editText
            // gives the plain digits.
            QVERIFY(shownTotal && shownTotal->isReadOnly());
            QCOMPARE(shownTotal->text(), u"412,810"_qs);
            QCOMPARE(w.dm().CDS_SEIKYU.field(u"S_GOKEI").editText(), u"412810"_qs);
            rowsBefore = count(s, u"SELECT COUNT(*) FROM "_qs + table + inv);
            sitesBefore = linesBySite(s);
            data::DataSet &ds = grid == u"DBG_S_MIDASHI"_qs ? w.dm().CDS_S_MIDASHI
                                : grid == u"DBG_S_NINKU"_qs ? w.dm().CDS_S_NINKU : w.dm().CDS_S_BUZAI;
            focusGrid(editor, grid);
            QVERIFY2(ds.recordCount() > at, qPrintable(grid));
            // rowsOf moves the dataset while collecting and then locates the key again. The second
            // moveTo and its check confirm the insertion point is the same row both times.
            ds.moveTo(at);
            const Value link = ds.field(u"S_LINK_ID").value();
            const Value total = w.dm().CDS_SEIKYU.field(u"S_GOKEI").value();
            const QString current = ds.field(1).asText();
            const Rows before = rowsOf(ds);
            ds.moveTo(at);
            QCOMPARE(ds.field(1).asText(), current);
            // start is the current row's position among all the dataset's rows with the filter
            // off. at counts only the filtered rows, so for a line grid the two can differ.
            const int start = int(before.keys.indexOf(current));
            editor.A_INSERT->trigger();
            QCOMPARE(s.messages.texts(), QStringList{});
            const Rows after = rowsOf(ds);
            // The keys already present keep their order, and the new key is added at the end.
            // Every row from start on therefore carries the next row's key.
            QCOMPARE(after.keys.mid(0, before.keys.size()), before.keys); // keys stay
            QCOMPARE(after.keys.size(), before.keys.size() + 1);
            // Rows before the insertion point are unchanged. From start on, each row's contents
            // move one key down: with keys A, B, C holding a, b, c and start 1, afterwards A, B,
            // C, D hold a, empty, b, c.
            for (int i = 0; i < start; ++i)
                QCOMPARE(after.contents[i], before.contents[i]);
            for (int i = start; i < before.keys.size(); ++i)
                for (int c = 0; c < before.contents[i].size(); ++c)
                    QVERIFY2(after.contents[i + 1][c] == before.contents[i][c],
                             qPrintable(u"row %1 column %2: %3 / %4"_qs.arg(i).arg(c).arg(after.contents[i + 1][c].toText(),
                                                                              before.contents[i][c].toText())));
            // The current row stays at the shown index and keeps the key it had. It now holds the
            // empty line.
            QCOMPARE(ds.currentIndex(), at);
            QCOMPARE(ds.field(1).asText(), before.keys[start]);
            // A new heading has no site and a fresh link id of its own. It has no lines, so the
            // man-day grid under it is empty.
            if (grid == u"DBG_S_MIDASHI") {
                QVERIFY(ds.field(u"GENBA_ID").isNull());
                QVERIFY(!ds.field(u"S_LINK_ID").isNull() && !(ds.field(u"S_LINK_ID").value() == link));
                QCOMPARE(w.dm().CDS_S_NINKU.recordCount(), 0); // nothing under the empty heading
            } else {
                // A new line takes the current heading's link, so it stays under that heading, and
                // its date and quantity start empty.
                QCOMPARE(ds.field(u"S_LINK_ID").value(), link);
                QCOMPARE(ds.field(u"S_LINK_ID").value(), w.dm().CDS_S_MIDASHI.field(u"S_LINK_ID").value());
                QVERIFY(ds.field(u"MEISAI_DATE").isNull());
                QVERIFY(ds.field(u"SU").isNull());
            }
            QCOMPARE(w.dm().CDS_SEIKYU.field(u"S_GOKEI").value(), total);
            editor.A_COMMIT->trigger();
        });
        QCOMPARE(s.messages.texts(u"error"_qs), QStringList{});
        QCOMPARE(count(s, u"SELECT COUNT(*) FROM "_qs + table + inv), rowsBefore + 1);
        // Every line still under its heading; a new line belongs to the first site's heading.
        const QMap<QString, QString> sitesAfter = linesBySite(s);
        // The second site's text must be unchanged. For the first site only the amount sum is
        // compared, so that one more line changes nothing else: "3/45000 2" yields "45000".
        QCOMPARE(sitesAfter[u"0000000002"_qs], sitesBefore[u"0000000002"_qs]);
        QCOMPARE(sitesAfter[u"0000000001"_qs].section(u'/', 1).section(u' ', 0, 0),
                 sitesBefore[u"0000000001"_qs].section(u'/', 1).section(u' ', 0, 0));
        QCOMPARE(listed(w, "S_GOKEI"), totalsBefore);
    }

    // Moving headings: down from the first place swaps it with the next, each keeps its lines;
    // up from the first place and down from the last do nothing. 実績 opens the work records
    // of the current heading's site over the invoice period.
    void editorMovesHeading_data()
    {
        QTest::addColumn<int>("at");
        QTest::addColumn<bool>("down");
        QTest::addColumn<QString>("firstSite"); // the first heading after the move
        QTest::addColumn<QString>("currentSite");
        QTest::newRow("first down") << 0 << true << u"0000000002"_qs << u"0000000001"_qs;
        QTest::newRow("last up") << 1 << false << u"0000000002"_qs << u"0000000002"_qs;
        QTest::newRow("first up: nothing") << 0 << false << u"0000000001"_qs << u"0000000001"_qs;
        QTest::newRow("last down: nothing") << 1 << true << u"0000000001"_qs << u"0000000002"_qs;
    }
    void editorMovesHeading()
    {
        QFETCH(int, at);
        QFETCH(bool, down);
        QFETCH(QString, firstSite);
        QFETCH(QString, currentSite);
        test::UiSession s;
        s.session.sampleMode = true;
        fill(s);
        TF_seikyu w;
        QStringList opened;
        // The hook that opens the work records is replaced by one that records the site and period
        // and returns false. It is put back after the editor closes, even when a check inside the
        // script has failed.
        const auto keep = work_records::TF_jisseki_genba::runEntry;
        work_records::TF_jisseki_genba::runEntry = [&](QWidget *, const QString &site, QDate from, QDate to) {
            opened << site + u" "_qs + from.toString(Qt::ISODate) + u"～"_qs + to.toString(Qt::ISODate);
            return false;
        };
        QMap<QString, QString> sitesBefore;
        QString period;
        editInvoiceOf001(s, w, [&](TF_seikyu_sub &editor) {
            sitesBefore = linesBySite(s);
            data::DataSet &m = w.dm().CDS_S_MIDASHI;
            focusGrid(editor, u"DBG_S_MIDASHI"_qs);
            QCOMPARE(m.recordCount(), 2);
            m.moveTo(at);
            const Value total = w.dm().CDS_SEIKYU.field(u"S_GOKEI").value();
            (down ? editor.A_DOWN_S_MIDASHI : editor.A_UP_S_MIDASHI)->trigger();
            QCOMPARE(m.rowAt(0).field(u"GENBA_ID").asText(), firstSite);
            QCOMPARE(m.field(u"GENBA_ID").asText(), currentSite);
            // The lines shown are the current heading's.
            for (int i = 0; i < w.dm().CDS_S_NINKU.recordCount(); ++i)
                QCOMPARE(w.dm().CDS_S_NINKU.rowAt(i).field(u"GENBA_ID").asText(), currentSite);
            // Moving a heading changes no amount, so the invoice total must be unchanged.
            QCOMPARE(w.dm().CDS_SEIKYU.field(u"S_GOKEI").value(), total);
            const data::DataSet &h = w.dm().CDS_SEIKYU;
            // The period is the invoice's S_DATE to E_DATE. The const_cast only allows field() on
            // the header dataset; it is read, not changed.
            period = currentSite + u" "_qs + const_cast<data::DataSet &>(h).field(u"S_DATE").asDateTime().date().toString(Qt::ISODate)
                     + u"～"_qs + const_cast<data::DataSet &>(h).field(u"E_DATE").asDateTime().date().toString(Qt::ISODate);
            editor.A_JISSEKI_GENBA->trigger();
            editor.A_COMMIT->trigger();
        });
        work_records::TF_jisseki_genba::runEntry = keep;
        QCOMPARE(s.messages.texts(u"error"_qs), QStringList{});
        QCOMPARE(opened, QStringList{period});
        QCOMPARE(linesBySite(s), sitesBefore);
        // The saved order is read back through S_MIDASHI_ID. The heading with the lowest id after
        // the save must be the site shown first.
        QCOMPARE(db::scalar(s.dm.SQLC_DB, u"SELECT FIRST 1 GENBA_ID FROM T_S_MIDASHI WHERE SEIKYU_ID = (SELECT SEIKYU_ID "
                                          u"FROM T_SEIKYU WHERE CUST_ID = '0000000001') ORDER BY S_MIDASHI_ID"_qs).toText(),
                 firstSite);
    }

    // 印刷設定: the page choice, page break and printed items are written by OK only; the
    // layout lists change the invoice row directly either way.
    void editorPrintOptions_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("OK") << true;
        QTest::newRow("キャンセル") << false;
    }
    void editorPrintOptions()
    {
        QFETCH(bool, ok);
        test::UiSession s;
        s.session.sampleMode = true;
        fill(s);
        TF_seikyu w;
        QStringList shown;
        editInvoiceOf001(s, w, [&](TF_seikyu_sub &editor) {
            // A fixed state is set directly on the header before the dialog opens: a detail page,
            // no page break, no address and a tax rate shown. The options dialog is then read
            // against this state.
            data::DataSet &h = w.dm().CDS_SEIKYU;
            h.edit();
            h.field(u"S_PRINT_PAGE").setValue(Value(u"明細"_qs));
            h.field(u"S_KAI_PAGE").setValue(Value());
            h.field(u"S_ADDRESS").setValue(Value());
            h.field(u"S_TAX_RITSU").setValue(Value(u"あり"_qs));
            h.post();
            // The options dialog opens from inside the editor script and takes this prepended
            // script. It records what it shows first, then changes every choice.
            s.scripts.prepend([&](QDialog &d) {
                auto &o = static_cast<billing::TF_seikyu_p_option &>(d);
                shown << d.windowTitle() << o.RB7->text();
                // The checked radio buttons are recorded by object name. With the state set above,
                // the dialog is expected to show RB3 and RB7 checked.
                for (QRadioButton *b : {o.RB1, o.RB2, o.RB3, o.RB7, o.RB8})
                    if (b->isChecked())
                        shown << b->objectName();
                shown << (o.CB_ADDRESS->isChecked() ? u"address"_qs : u"-"_qs)
                      << (o.CB_S_TAX_RITSU->isChecked() ? u"rate"_qs : u"-"_qs);
                o.RB1->setChecked(true);
                o.RB8->setChecked(true);
                o.CB_ADDRESS->setChecked(true);
                o.CB_S_TAX_RITSU->setChecked(false);
                auto *format = d.findChild<QComboBox *>(u"SEIKYU_FORMAT"_qs);
                format->setCurrentText(u"A4横　単価"_qs);
                d.findChild<QComboBox *>(u"S_HINMEI2"_qs)->setCurrentText(u"請求区分名"_qs);
                // The same changes are made in both rows. Only the button pressed differs, so a
                // difference in the written columns comes from OK alone.
                d.findChild<QPushButton *>(ok ? u"B_OK"_qs : u"B_CANCEL"_qs)->click();
                return d.result();
            });
            editor.A_CONFIG->trigger();
            editor.A_COMMIT->trigger();
        });
        QCOMPARE(s.messages.texts(u"error"_qs), QStringList{});
        QCOMPARE(shown, (QStringList{u"印刷設定"_qs, u"業務名ごと(&P)"_qs, u"RB3"_qs, u"RB7"_qs, u"-"_qs, u"rate"_qs}));
        const auto stored = [&](const char *column) {
            return db::scalar(s.dm.SQLC_DB, u"SELECT %1 FROM T_SEIKYU WHERE CUST_ID = '0000000001'"_qs.arg(QString::fromLatin1(column))).toText();
        };
        const QStringList written{stored("S_PRINT_PAGE"), stored("S_KAI_PAGE"), stored("S_ADDRESS"), stored("S_TAX_RITSU")};
        // With OK the four choices are written as changed. With キャンセル they keep the values set
        // above; the two layout lists are written in both cases.
        QCOMPARE(written, (ok ? QStringList{u"合計"_qs, u"なし"_qs, u"あり"_qs, QString()}
                              : QStringList{u"明細"_qs, QString(), QString(), u"あり"_qs}));
        QCOMPARE(stored("SEIKYU_FORMAT"), u"A4横　単価"_qs);
        QCOMPARE(stored("S_HINMEI2"), u"請求区分名"_qs);
    }

    // 税抜単価に変換 on the monthly material (東和ビル, 4,996 x 1) given another price: the price
    // without the invoice's rate, rounded by its mode; the amount, the totals and the save
    // follow. A price of 0 asks nothing; "No" keeps the price. Totals by hand: the other
    // lines make 370,377 (切捨て: 370,375), of which 1,001 (1,000) is not taxable.
    void editorConvertsMaterialPrice_data()
    {
        // tanka is the price expected after the conversion, both stored and shown. gokei is the
        // invoice total expected both before and after the save.
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("price");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("tanka");
        QTest::addColumn<QString>("gokei");
        // 371,377 + tax 37,037.6
        QTest::newRow("四捨五入 10%") << u"四捨五入"_qs << 10 << 1100 << true << u"1000"_qs << u"408415"_qs;
        // 909.0909 up; 371,287 + 37,028.6 up
        QTest::newRow("切上げ 10%") << u"切上げ"_qs << 10 << 1000 << true << u"910"_qs << u"408316"_qs;
        // 913.6364 down; 371,288 + 37,028.8 down
        QTest::newRow("切捨て 10%") << u"切捨て"_qs << 10 << 1005 << true << u"913"_qs << u"408316"_qs;
        // 925.9259; 371,303 + 29,624.16
        QTest::newRow("四捨五入 8%") << u"四捨五入"_qs << 8 << 1000 << true << u"926"_qs << u"400927"_qs;
        // -909.0909 up is -909 (not away from zero); 369,468 + 36,846.7 up
        QTest::newRow("切上げ, a credit") << u"切上げ"_qs << 10 << -1000 << true << u"-909"_qs << u"406315"_qs;
        // no price at -100 %; 370,377 - 369,376 tax
        QTest::newRow("rate -100") << u"四捨五入"_qs << -100 << 1100 << true << u"0"_qs << u"1001"_qs;
        // 370,377 + 36,937.6
        QTest::newRow("price 0: no question") << u"四捨五入"_qs << 10 << 0 << true << u"0"_qs << u"407315"_qs;
        // 371,477 + 37,047.6
        QTest::newRow("No") << u"四捨五入"_qs << 10 << 1100 << false << u"1100"_qs << u"408525"_qs;
    }
    void editorConvertsMaterialPrice()
    {
        QFETCH(QString, mode);
        QFETCH(int, rate);
        QFETCH(int, price);
        QFETCH(bool, yes);
        QFETCH(QString, tanka);
        QFETCH(QString, gokei);
        test::UiSession s;
        s.session.sampleMode = true;
        fill(s);
        // The rounding mode is set on the customer before the editor opens. The conversion rounds
        // by this mode.
        db::exec(s.dm.SQLC_DB, u"UPDATE T_CUSTMOR SET HASU_SYORI = '%1' WHERE CUST_ID = '0000000001'"_qs.arg(mode));
        TF_seikyu w;
        QString line;
        editInvoiceOf001(s, w, [&](TF_seikyu_sub &editor) {
            data::DataSet &h = w.dm().CDS_SEIKYU;
            h.edit();
            // The invoice's rate is set directly, so the conversion divides by one plus this rate.
            // For example, 1,100 at 10 % gives 1,000.
            h.field(u"TAX_RITSU").setValue(Value(rate));
            h.post();
            data::DataSet &b = w.dm().CDS_S_BUZAI;
            QVERIFY(b.locate(u"BUZAI_ID", Value(u"0000000001"_qs)));
            line = b.field(u"S_BUZAI_ID").asText();
            ui::DataGrid *g = editor.grid(u"DBG_S_BUZAI"_qs);
            focusGrid(editor, u"DBG_S_BUZAI"_qs);
            QVERIFY(g->actions().contains(editor.A_CALC_TANKA_NUKI)); // its context menu
            QVERIFY(editor.A_CALC_TANKA_NUKI->isEnabled());
            // The price typed into its cell, whose editor is still open when the menu or the
            // button above the grid is used.
            selectCell(*g, u"TANKA"_qs);
            g->edit(g->currentIndex());
            auto *cell = qobject_cast<QLineEdit *>(g->indexWidget(g->currentIndex()));
            QVERIFY(cell);
            cell->setFocus();
            cell->setText(QString::number(price));
            s.messages.clear();
            // Only the No row queues an answer. The other rows leave the queue empty and expect
            // the conversion to go ahead on the session's default answer.
            if (!yes)
                s.messages.answers << ui::Answer::No;
            editor.A_CALC_TANKA_NUKI->trigger();
            // Moving the focus out of the grid closes any cell editor still open, so the checks
            // read the line as posted.
            editor.control(u"SEIKYU_TANTO"_qs)->setFocus(); // the focus leaves the grid
            QApplication::processEvents();
            // A price of 0 is converted without any question. Every other price asks once.
            QCOMPARE(s.messages.texts(), price == 0 ? QStringList{} : QStringList{u"単価を税抜金額に変換します。よろしいですか？"_qs});
            QCOMPARE(b.field(u"S_BUZAI_ID").asText(), line);
            QCOMPARE(shown(b.field(u"TANKA").value()), tanka);
            QCOMPARE(shown(h.field(u"S_GOKEI").value()), gokei); // before the save as well
            editor.A_COMMIT->trigger();
        });
        QCOMPARE(s.messages.texts(u"error"_qs), QStringList{});
        const QString stored = u"SELECT %1 FROM T_S_BUZAI WHERE S_BUZAI_ID = '%2'"_qs;
        QCOMPARE(shown(db::scalar(s.dm.SQLC_DB, stored.arg(u"TANKA"_qs, line))), tanka);
        // The line has a quantity of one, so its stored amount equals its price.
        QCOMPARE(shown(db::scalar(s.dm.SQLC_DB, stored.arg(u"KINGAKU"_qs, line))), tanka); // one piece
        QCOMPARE(storedOf001(s, "S_GOKEI"), gokei);
    }

    // F4 on a line grid's cell acts on that cell: the calendar for a date, the customer's
    // sites for a heading's code, the materials for a material's code, the conversion for a
    // material's price (a price being typed counts). The choice goes into the current line
    // with what follows from it, and is saved. Subtotal before: 375,373.
    void editorF4PicksIntoCell_data()
    {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");    // into the cell's editor before F4
        QTest::addColumn<QString>("dialog");   // the picker that opens (none: no dialog)
        QTest::addColumn<QString>("pick");     // a date to choose or a code to locate; empty: cancel
        QTest::addColumn<QStringList>("stored"); // column=value of the line after the save
        QTest::addColumn<QString>("syokei");
        QTest::addColumn<QString>("looked"); // field=text of the line in the editor after the choice
        const QString calendar = u"F_calendar"_qs;
        // Choosing a man-day date leaves the line's amount at 45,000 and the subtotal at 375,373.
        QTest::newRow("man-day date") << u"DBG_S_NINKU"_qs << u"MEISAI_DATE"_qs << QString() << calendar << u"2013/07/15"_qs
                                      << QStringList{u"MEISAI_DATE=2013/07/15"_qs, u"KIHON_KIN=45000"_qs} << u"375373"_qs << QString();
        QTest::newRow("date being typed") << u"DBG_S_NINKU"_qs << u"MEISAI_DATE"_qs << u"2013/07/3"_qs << calendar << u"2013/07/16"_qs
                                          << QStringList{u"MEISAI_DATE=2013/07/16"_qs} << u"375373"_qs << QString();
        QTest::newRow("calendar cancelled") << u"DBG_S_BUZAI"_qs << u"MEISAI_DATE"_qs << QString() << calendar << QString()
                                            << QStringList{u"MEISAI_DATE=null"_qs} << u"375373"_qs << QString();
        QTest::newRow("material date") << u"DBG_S_BUZAI"_qs << u"MEISAI_DATE"_qs << QString() << calendar << u"2013/07/20"_qs
                                       << QStringList{u"MEISAI_DATE=2013/07/20"_qs} << u"375373"_qs << QString();
        // 収入印紙 at 400, not taxable, in place of the radio at 4,996: 375,373 - 4,996 + 400
        QTest::newRow("material code") << u"DBG_S_BUZAI"_qs << u"BUZAI_ID"_qs << QString() << u"F_buzai_list"_qs << u"02"_qs
                                       << QStringList{u"BUZAI_ID=0000000002"_qs, u"TANKA=400"_qs, u"KINGAKU=400"_qs,
                                                      u"G_KINGAKU=200"_qs, u"KAZEI_KUBUN=非課税"_qs}
                                       << u"370777"_qs << u"BUZAI_NAME=収入印紙"_qs;
        QTest::newRow("heading site") << u"DBG_S_MIDASHI"_qs << u"GENBA_ID"_qs << QString() << u"F_genba_list"_qs << u"002"_qs
                                      << QStringList{u"GENBA_ID=0000000002"_qs, u"NINKU_KIN=69376"_qs} << u"375373"_qs << u"GENBA_NAME=東和倉庫"_qs;
        // 4,996 / 1.1 = 4,541.8182: 375,373 - 4,996 + 4,542
        QTest::newRow("material price") << u"DBG_S_BUZAI"_qs << u"TANKA"_qs << QString() << QString() << QString()
                                        << QStringList{u"TANKA=4542"_qs, u"KINGAKU=4542"_qs} << u"374919"_qs << QString();
        // the typed 1,100 is converted: 375,373 - 4,996 + 1,000
        QTest::newRow("price being typed") << u"DBG_S_BUZAI"_qs << u"TANKA"_qs << u"1100"_qs << QString() << QString()
                                           << QStringList{u"TANKA=1000"_qs, u"KINGAKU=1000"_qs} << u"371377"_qs << QString();
    }
    void editorF4PicksIntoCell()
    {
        QFETCH(QString, grid);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, dialog);
        QFETCH(QString, pick);
        QFETCH(QStringList, stored);
        QFETCH(QString, syokei);
        QFETCH(QString, looked);
        test::UiSession s;
        s.session.sampleMode = true;
        fill(s);
        // The site list shows sites under contract with a duty category; 004's site must not show.
        db::exec(s.dm.SQLC_DB, u"UPDATE T_GENBA SET G_KUBUN_ID = '0000000001', END_FLG = '契約期間中'"_qs);
        TF_seikyu w;
        QString table, keyColumn, key;
        QStringList seen; // dialog, caption, what it offered
        editInvoiceOf001(s, w, [&](TF_seikyu_sub &editor) {
            ui::DataGrid *g = editor.grid(grid);
            data::DataSet &ds = *g->dataSet();
            // The table name comes from the dataset's name: the first four characters are dropped
            // and "T_" is prefixed. For example, CDS_S_BUZAI becomes T_S_BUZAI.
            table = u"T_"_qs + ds.name().mid(4);
            keyColumn = ds.fieldDefs()[1].name;
            focusGrid(editor, grid);
            // On the material grid, the monthly material line is located by BUZAI_ID. Its 4,996
            // price is what the material rows in the table start from.
            if (&ds == &w.dm().CDS_S_BUZAI)
                QVERIFY(ds.locate(u"BUZAI_ID", Value(u"0000000001"_qs)));
            key = ds.field(1).asText();
            selectCell(*g, field);
            QCOMPARE(g->fieldOfColumn(g->currentIndex().column()), field);
            // Some rows type into the cell's editor and leave it open before F4. F4 must then act
            // on the text being typed.
            if (!typed.isEmpty()) {
                g->edit(g->currentIndex());
                auto *cell = qobject_cast<QLineEdit *>(g->indexWidget(g->currentIndex()));
                QVERIFY(cell);
                cell->setFocus();
                cell->setText(typed);
            }
            s.scripts.prepend([&](QDialog &d) {
                seen << d.objectName() << d.windowTitle();
                // The calendar's starting date is recorded. An empty pick cancels; otherwise the
                // date is set and accepted.
                if (auto *c = qobject_cast<ui::TF_calendar *>(&d)) {
                    seen << c->date().toString(u"yyyy/MM/dd");
                    if (pick.isEmpty())
                        return int(QDialog::Rejected);
                    c->setDate(QDate::fromString(pick, u"yyyy/MM/dd"));
                    c->accept();
                } else if (auto *p = qobject_cast<ui::PickerDialog *>(&d)) {
                    // Every code the picker offers is recorded. The pick is then located and
                    // rowActivated emitted, as choosing a row in the list does.
                    data::DataSet &list = *p->grid()->dataSet();
                    const QString codeField = dialog == u"F_genba_list" ? u"GENBA_CD"_qs : u"BUZAI_CD"_qs;
                    for (int i = 0; i < list.recordCount(); ++i)
                        seen << list.rowAt(i).value(codeField).toText();
                    list.locate(codeField, Value(pick));
                    emit p->grid()->rowActivated();
                }
                return d.result();
            });
            s.messages.clear();
            // F4 goes to whichever widget has focus, the grid or its open cell editor. Both must
            // reach the same handling.
            QTest::keyClick(editor.focusWidget(), Qt::Key_F4); // the focused grid or its cell editor
            QCOMPARE(ds.field(1).asText(), key); // still the same line
            if (!looked.isEmpty())
                QCOMPARE(looked.section(u'=', 0, 0) + u'=' + ds.field(looked.section(u'=', 0, 0)).asText(), looked);
            // The line is no longer in edit state, so the choice has been posted. The save right
            // after it writes the line.
            QVERIFY(!ds.isEditing());
            editor.A_COMMIT->trigger();
        });
        QCOMPARE(s.messages.texts(u"error"_qs), QStringList{});
        QCOMPARE(s.messages.texts(u"warning"_qs), QStringList{});
        if (dialog.isEmpty()) {
            QCOMPARE(seen, QStringList{});
            // With no picker, F4 on a price converts it and asks the same confirmation as the menu
            // action.
            QCOMPARE(s.messages.texts(u"confirm"_qs), QStringList{u"単価を税抜金額に変換します。よろしいですか？"_qs});
        } else {
            QCOMPARE(seen.value(0), dialog);
        }
        if (dialog == u"F_calendar") {
            QCOMPARE(seen.value(1), u"請求日"_qs);
            // On the man-day grid the calendar starts from the date being typed, or else from the
            // line's own date.
            if (grid == u"DBG_S_NINKU") // the date being typed, else the line's own, to start from
                QCOMPARE(seen.value(2), typed.isEmpty() ? u"2013/07/01"_qs : u"2013/07/03"_qs);
        } else if (dialog == u"F_genba_list") {
            QCOMPARE(seen.mid(2), (QStringList{u"001"_qs, u"002"_qs})); // the invoice's customer's sites only
        }
        // Each "column=value" check is read from the saved line through its key and formatted by
        // shown. For example, "TANKA=4542" compares the stored TANKA.
        for (const QString &check : stored) {
            const QString column = check.section(u'=', 0, 0);
            QCOMPARE(column + u'=' + shown(db::scalar(s.dm.SQLC_DB, u"SELECT %1 FROM %2 WHERE %3 = '%4'"_qs.arg(column, table, keyColumn, key))),
                     check);
        }
        QCOMPARE(storedOf001(s, "S_SYOKEI"), syokei);
    }

    // A site or customer renamed from the editor shows under its new name at once: the
    // headings' site names, the header's customer; nothing becomes an edit to save.
    void editorShowsRenamedMasters_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shownAs"); // grid field or header control
        QTest::newRow("site") << u"A_GENBA_INFO"_qs << u"東和ビル本館"_qs << u"GENBA_NAME"_qs;
        QTest::newRow("customer") << u"A_CUST_INFO"_qs << u"東和不動産ホールディングス"_qs << u"CUST_NAME"_qs;
    }
    void editorShowsRenamedMasters()
    {
        QFETCH(QString, action);
        QFETCH(QString, name);
        QFETCH(QString, shownAs);
        test::UiSession s;
        s.session.sampleMode = true;
        fill(s);
        // The sites are put under contract here as well, so the site master can be opened from the
        // editor for the heading's site.
        db::exec(s.dm.SQLC_DB, u"UPDATE T_GENBA SET G_KUBUN_ID = '0000000001', END_FLG = '契約期間中'"_qs);
        TF_seikyu w;
        QString before;
        editInvoiceOf001(s, w, [&](TF_seikyu_sub &editor) {
            data::DataSet &m = w.dm().CDS_S_MIDASHI;
            focusGrid(editor, u"DBG_S_MIDASHI"_qs);
            m.first();
            before = m.field(u"S_MIDASHI_ID").asText();
            // The master editor opened from the invoice editor takes this prepended script. It
            // sets the name, pushes it into the binder and commits.
            s.scripts.prepend([&](QDialog &d) {
                auto &master = static_cast<ui::EditorDialog &>(d);
                auto *edit = qobject_cast<QLineEdit *>(master.control(shownAs));
                [&] { QVERIFY(edit); }();
                edit->setText(name);
                master.binder()->storeAll();
                master.A_COMMIT->trigger();
                return d.result();
            });
            editor.findChild<QAction *>(action)->trigger();
            QVERIFY2(s.messages.texts().isEmpty(), qPrintable(s.messages.texts().join(u'/')));
            // After the rename the editor stays on the same heading. The new name shows both in
            // the dataset and in the grid's second column.
            QCOMPARE(m.field(u"S_MIDASHI_ID").asText(), before); // the same heading
            if (shownAs == u"GENBA_NAME") {
                QCOMPARE(m.field(u"GENBA_NAME").asText(), name);
                const QModelIndex cell = editor.grid(u"DBG_S_MIDASHI"_qs)->model()->index(0, 1);
                QCOMPARE(cell.data().toString(), name);
            } else {
                QCOMPARE(qobject_cast<QLineEdit *>(editor.control(shownAs))->text(), name);
            }
            // The renamed name is only shown: the invoice has nothing pending to save.
            QVERIFY(!w.dm().hasPendingChanges());
        });
        // The last dialog opened is the master editor for the action used, the site's for
        // A_GENBA_INFO and the customer's for A_CUST_INFO.
        QCOMPARE(s.dialogs.mid(s.dialogs.size() - 1), QStringList{action == u"A_GENBA_INFO" ? u"F_genba_sub"_qs : u"F_custmor_sub"_qs});
    }

};

// QTEST_MAIN builds a full application object, which the windows, dialogs and key clicks here
// need.
QTEST_MAIN(TestInvoiceWindows)
#include "tst_invoice_windows.moc"
