// The payroll list window end to end with a real database: month navigation, the search
// dialog and kana index, delete and issue-all with their questions, and batch creation
// through its dialog with the refusals of its checks.
#include "PayrollFixture.h"

#include "data/DMdb_m.h"
#include "data/dataset/ValueConvert.h"
#include "masters/ui/KanaTabs.h"
#include "payroll/ui/Fkyuyo.h"
#include "payroll/ui/Fkyuyo_csv.h"
#include "payroll/ui/Fkyuyo_ikkatsu.h"
#include "core/ShiftJis.h"
#include "payroll/PayrollCsv.h"
#include <QFile>
#include <QTreeWidget>
#include "payroll/ui/Fkyuyo_insert.h"
#include "payroll/ui/Fkyuyo_sub.h"
#include "payroll/ui/Fkyuyo_sub_edit.h"
#include "payroll/ui/KyuyoLineCells.h"
#include "payroll/KyuyoColumns.h"
#include "data/dataset/DataSetModel.h"
#include "ui/PickerDialog.h"
#include "ui/DataGrid.h"
#include "ui/FieldBinder.h"
#include "payroll/ui/PayrollSession.h"
#include "support/UiSession.h"
#include "ui/CalendarDialog.h"
#include "ui/DateField.h"
#include "ui/SearchConditionDialog.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QTimer>
#include <QCheckBox>
#include <QHeaderView>
#include <QScrollBar>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

using namespace tamarack;
using namespace tamarack::payroll;

namespace {

// The sample company of the payroll fixture in a GUI session, July 2013 shown.
struct PayrollUi : test::UiSession {
    // Sets up the sample company on the connection the windows use. After the fixture's inserts it
    // reloads the lookup caches of the six master tables, so windows reading those caches see the
    // fixture's rows.
    PayrollUi()
    {
        session.sampleMode = true; // the list opens on July 2013
        // Splits the fixture at a semicolon that ends a line. Trimming and the empty check keep
        // whitespace-only pieces, such as the tail after the last statement, away from exec.
        for (const QString &statement : QString::fromUtf8(test::payrollFixtureSql()).split(u";\n"_qs, Qt::SkipEmptyParts)) {
            if (!statement.trimmed().isEmpty())
                db::exec(dm.SQLC_DB, statement.trimmed());
        }
        for (const char *table : {"T_KAISYA", "T_SYAIN", "T_CUSTMOR", "T_GENBA", "T_TEATE", "T_KOJO"})
            lookup.refresh(QString::fromLatin1(table));
    }
    // Runs the July batch through the windows' own connection and data module. With withoutRecords
    // set, guards with no work records also get statements: the search test then lists 105 and 107
    // beside 101 to 103.
    void batch(bool withoutRecords = false)
    {
        auto b = test::PayrollFixture::july();
        b.includeWithoutRecords = withoutRecords;
        runPayrollBatch(dm.SQLC_DB, dmKyuyo(), b);
    }
    // Reads one value on the same connection the windows use, so it sees whatever they saved.
    Value scalar(const QString &sql) { return db::scalar(dm.SQLC_DB, sql); }
};

// Collects the guard codes in row order, reading each row by index.
QStringList codes(data::DataSet &list)
{
    QStringList out;
    for (int i = 0; i < list.recordCount(); ++i)
        out << list.rowAt(i).value(u"SYAIN_CD").toText();
    return out;
}

// Clicks the dialog's own commit button and reports the result it then holds. A refused check
// leaves it not Accepted, which the refusal tests rely on. The same function also serves as a
// script for a dialog that needs nothing changed.
int commitDialog(QDialog &d)
{
    d.findChild<QPushButton *>(u"B_COMMIT"_qs)->click();
    return d.result();
}

// Shows the window and waits until it is active, so that key clicks and focus checks land on it.
void activate(QWidget &w)
{
    w.show();
    w.activateWindow();
    QApplication::setActiveWindow(&w); // a dialog over the editor: the platform leaves the editor active
    QVERIFY(QTest::qWaitForWindowActive(&w));
}

// The editor on its details page with the focus in the lines grid, on the line at `row`.
void focusLines(TF_kyuyo_sub &e, int row)
{
    // Page 1 is the details page. The cursor moves before the grid takes focus, so actions on the
    // current line use that row. processEvents lets the focus change and the actions' enabling
    // follow before the caller acts.
    activate(e);
    e.tabs()->setCurrentIndex(1);
    dmKyuyo().CDS_KYUYO_MEISAI.moveTo(row);
    e.grid(u"DBG_MEISAI"_qs)->setFocus();
    QApplication::processEvents();
}

// The statement editor's script that opens its first line in the line dialog and then closes.
test::UiSession::Script openFirstLine()
{
    // A_LOAD opens the line dialog, which takes the next queued script. The editor then closes
    // rejected, so a test reads the line dataset directly rather than the database.
    return [](QDialog &d) {
        focusLines(static_cast<TF_kyuyo_sub &>(d), 0);
        static_cast<TF_kyuyo_sub &>(d).A_LOAD->trigger();
        return int(QDialog::Rejected);
    };
}

// Guard 101's statement of July 2013 with three lines (06/21 with two day allowances,
// 07/01 cancelled, 07/20 holiday) and the day allowance of 07/02, which has no line.
QString threeLineStatement(PayrollUi &s)
{
    // Removing record 15 before the batch leaves the lines of records 11, 12 and 14, which the
    // insert and step tests expect.
    db::exec(s.dm.SQLC_DB, u"DELETE FROM T_JISSEKI WHERE JISSEKI_ID = '0000000015'"_qs);
    s.batch();
    return s.scalar(u"SELECT KYUYO_ID FROM T_KYUYO WHERE SYAIN_ID = '0000000001'"_qs).toText();
}

// Reads one field of every line of the open statement, by row index.
QStringList lineColumn(const QString &field)
{
    QStringList out;
    data::DataSet &l = dmKyuyo().CDS_KYUYO_MEISAI;
    for (int i = 0; i < l.recordCount(); ++i)
        out << l.rowAt(i).value(field).toText();
    return out;
}

// The picker's row at `row` chosen, as a double click does.
PayrollUi::Script pickRow(int row)
{
    // The result returned is whatever the picker set in answer to the activation.
    return [row](QDialog &d) {
        auto &p = static_cast<ui::PickerDialog &>(d);
        p.grid()->setCurrentIndex(p.grid()->model()->index(row, 0));
        emit p.grid()->rowActivated();
        return d.result();
    };
}

} // namespace

// Each test builds its own PayrollUi, so the database, the queued scripts and the recorded
// messages start fresh. Scripts are queued in the order the modal dialogs will open; prepend puts
// one ahead for a dialog that opens in the middle of another script.
class TestPayrollWindows : public QObject {
    Q_OBJECT

private slots:
    void listShowsTheMonthAndMoves()
    {
        PayrollUi s;
        s.batch();
        TF_kyuyo w;
        w.show();
        // The list of July 2013 shows the three statements of the batch, with every action
        // enabled.
        QVERIFY(w.listReady());
        QCOMPARE(w.E_Y->value(), 2013);
        QCOMPARE(w.E_M->value(), 7);
        QCOMPARE(codes(w.CDS_Q_KYUYO()), (QStringList{u"101"_qs, u"102"_qs, u"103"_qs}));
        QVERIFY(w.A_INSERT->isEnabled() && w.A_IKKATSU->isEnabled() && w.A_DELETE->isEnabled());
        // The sums below the grids are those of the stored statements.
        const QString total = data::formatNumber(s.scalar(u"SELECT SUM(SASHIHIKI_KEI) FROM T_KYUYO"_qs).toDecimal(), u",0"_qs);
        // The stored sum over the whole table equals the shown total, because only the July
        // statements exist.
        QCOMPARE(w.findChild<QLineEdit *>(u"E_SUM_SASHIHIKI_KEI"_qs)->text(), total);

        // August has no statements, so delete turns off while batch creation stays available.
        w.A_YOKUGETSU->trigger();
        QCOMPARE(w.E_M->value(), 8);
        QVERIFY(w.CDS_Q_KYUYO().isEmpty());
        QVERIFY(!w.A_DELETE->isEnabled());
        QVERIFY(w.A_IKKATSU->isEnabled());

        // January back to December of the year before, fields following, one load.
        w.E_Y->setValue(2009);
        w.E_M->setValue(1);
        // From January 2009, 前月 must give December 2008. The data module's list year and month
        // confirm that the load used both fields after they changed together.
        w.A_ZENGETSU->trigger();
        QCOMPARE(w.E_Y->value(), 2008);
        QCOMPARE(w.E_M->value(), 12);
        QCOMPARE(dmKyuyo().listYear(), 2008);
        QCOMPARE(dmKyuyo().listMonth(), 12);
        QVERIFY(w.listReady());
    }

    // The search conditions and the kana index narrow the list.
    void searchAndIndex_data()
    {
        // Each setup is "kind:argument:argument". kihon takes a value and an operator, period two
        // dates, paydate one date, and tab a kana tab index. An empty setup applies no condition.
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("no condition") << u""_qs << QStringList{u"101"_qs, u"102"_qs, u"103"_qs, u"105"_qs, u"107"_qs};
        // With batch(true) the list holds 101, 102, 103, 105 and 107. The method condition splits
        // them into 101, 105, 107 and 102, 103.
        QTest::newRow("hourly") << u"kihon:時給:である"_qs << QStringList{u"101"_qs, u"105"_qs, u"107"_qs};
        QTest::newRow("not hourly") << u"kihon:時給:でない"_qs << QStringList{u"102"_qs, u"103"_qs};
        QTest::newRow("exact period") << u"period:2013/06/21:2013/07/20"_qs
                                      << QStringList{u"101"_qs, u"102"_qs, u"103"_qs, u"105"_qs, u"107"_qs};
        // The period condition matches the stored period exactly: a period that only overlaps it
        // finds nothing.
        QTest::newRow("overlapping period is not the period") << u"period:2013/06/21:2013/07/31"_qs << QStringList{};
        QTest::newRow("payment date") << u"paydate:2013/08/25"_qs
                                      << QStringList{u"101"_qs, u"102"_qs, u"103"_qs, u"105"_qs, u"107"_qs};
        QTest::newRow("other payment date") << u"paydate:2013/08/26"_qs << QStringList{};
        // Tab 1 shows only 101, and tab 2 shows only 103, whose kana the test changes to one
        // starting with が.
        QTest::newRow("tab あ") << u"tab:1"_qs << QStringList{u"101"_qs};
        QTest::newRow("tab か") << u"tab:2"_qs << QStringList{u"103"_qs};
    }
    void searchAndIndex()
    {
        QFETCH(QString, setup);
        PayrollUi s;
        db::exec(s.dm.SQLC_DB, u"UPDATE T_SYAIN SET SYAIN_NAME_KANA = 'がみ さぶろう' WHERE SYAIN_CD = '103'"_qs);
        s.batch(true);
        TF_kyuyo w;
        w.show();
        const QStringList parts = setup.split(u':');
        // A tab needs no dialog. The other kinds queue a script for the search dialog, which A_SQL
        // then opens.
        if (parts[0] == u"tab") {
            w.TC_KANA->setCurrentIndex(parts[1].toInt());
        } else if (!setup.isEmpty()) {
            s.scripts << [&](QDialog &d) {
                auto &search = static_cast<ui::SearchConditionDialog &>(d);
                if (parts[0] == u"kihon")
                    search.setCondition(CondKihonHou, parts[1], parts[2]);
                else if (parts[0] == u"period") {
                    search.rowCheck(CondPeriod)->setChecked(true);
                    search.setDates(CondPeriod, QDate::fromString(parts[1], u"yyyy/MM/dd"),
                                    QDate::fromString(parts[2], u"yyyy/MM/dd"));
                } else {
                    search.rowCheck(CondPayDate)->setChecked(true);
                    search.setDates(CondPayDate, QDate::fromString(parts[1], u"yyyy/MM/dd"));
                }
                return commitDialog(d);
            };
            w.A_SQL->trigger();
        }
        // QTEST compares against the data row's expected column.
        QTEST(codes(w.CDS_Q_KYUYO()), "expected");
    }

    void unreadablePeriodKeepsTheSearchOpen()
    {
        PayrollUi s;
        TF_kyuyo w;
        w.show();
        int result = -1;
        s.scripts << [&](QDialog &d) {
            auto &search = static_cast<ui::SearchConditionDialog &>(d);
            search.rowCheck(CondPeriod)->setChecked(true);
            // 2013/13/40 is no date, so the commit must warn once and the dialog must not be
            // accepted.
            d.findChild<ui::DateField *>(u"E_E_DATE"_qs)->setText(u"2013/13/40"_qs);
            result = commitDialog(d);
            return result;
        };
        w.A_SQL->trigger();
        QCOMPARE(s.messages.texts(u"warning"_qs), QStringList{u"日付として認識できません。"_qs});
        QVERIFY(result != QDialog::Accepted);
    }

    void deleteAndIssueAskFirst()
    {
        PayrollUi s;
        s.batch();
        TF_kyuyo w;
        w.show();
        // The first question gets No, so all three statements remain.
        s.messages.answers << ui::Answer::No;
        w.A_DELETE->trigger();
        QCOMPARE(s.scalar(u"SELECT COUNT(*) FROM T_KYUYO"_qs).toInt(), 3);
        w.CDS_Q_KYUYO().last(); // 103
        w.A_DELETE->trigger(); // Yes
        QCOMPARE(s.messages.texts(u"confirm"_qs).last(), u"この給与を削除します。よろしいですか？"_qs);
        QCOMPARE(s.scalar(u"SELECT COUNT(*) FROM T_KYUYO"_qs).toInt(), 2);
        QCOMPARE(w.CDS_Q_KYUYO().recordCount(), 2);
        // Deleting a statement must also take its lines: no line is left without its statement.
        QCOMPARE(s.scalar(u"SELECT COUNT(*) FROM T_KYUYO_MEISAI M WHERE NOT EXISTS (SELECT * FROM T_KYUYO K WHERE K.KYUYO_ID = M.KYUYO_ID)"_qs).toInt(), 0);

        w.TC_KANA->setCurrentIndex(1); // only 101, shown: only it is issued
        // Issue-all acts only on the statements shown. It marks 101, and its issued copy goes to
        // the archive as 給与明細.
        w.A_SUMI_FLG_ALL->trigger();
        QCOMPARE(s.scalar(u"SELECT COUNT(*) FROM T_KYUYO WHERE SUMI_FLG IS NOT NULL"_qs).toInt(), 1);
        QCOMPARE(w.CDS_Q_KYUYO().field(u"SUMI_FLG").isNull(), false);
        QCOMPARE(s.scalar(u"SELECT COUNT(*) FROM T_ARCHIVE WHERE DOC_KIND = '給与明細'"_qs).toInt(), 1);

        // The issued one is deleted only with a reason; its kept version stays.
        s.messages.clear();
        // No reason is queued, so the reason is asked once and nothing is deleted.
        w.A_DELETE->trigger();
        QCOMPARE(s.messages.texts(u"reason"_qs).size(), 1);
        QCOMPARE(s.scalar(u"SELECT COUNT(*) FROM T_KYUYO"_qs).toInt(), 2);
        s.messages.reasons << u"誤って作成"_qs;
        // With a reason the issued statement goes, its archived copy stays, and the history
        // records the deletion with that reason.
        w.A_DELETE->trigger();
        QCOMPARE(s.scalar(u"SELECT COUNT(*) FROM T_KYUYO"_qs).toInt(), 1);
        QCOMPARE(s.scalar(u"SELECT COUNT(*) FROM T_ARCHIVE"_qs).toInt(), 1);
        QCOMPARE(s.scalar(u"SELECT COUNT(*) FROM T_ARCHIVE_RIREKI WHERE SOUSA = '削除' AND RIYU = '誤って作成'"_qs).toInt(), 1);

        // Nothing shown: nothing is asked.
        w.A_YOKUGETSU->trigger();
        s.messages.clear();
        w.A_SUMI_FLG_ALL->trigger();
        w.A_DELETE->trigger();
        // In an empty month, neither issue-all nor delete records any message.
        QVERIFY(s.messages.entries.isEmpty());
    }

    void batchThroughTheDialog()
    {
        PayrollUi s;
        TF_kyuyo w;
        w.show();
        QDate shownFrom;
        s.scripts << [&](QDialog &d) {
            auto &b = static_cast<TF_kyuyo_ikkatsu &>(d);
            // The batch dialog proposes the period start 2013/06/21 from the sample month and
            // closing day.
            shownFrom = b.E_S_DATE->date();
            return commitDialog(d);
        };
        w.A_IKKATSU->trigger();
        QCOMPARE(shownFrom, QDate(2013, 6, 21));
        QCOMPARE(s.messages.last(), u"information:3 件 集計しました。"_qs);
        QCOMPARE(codes(w.CDS_Q_KYUYO()), (QStringList{u"101"_qs, u"102"_qs, u"103"_qs}));
        // The list now searches for what the batch made.
        QVERIFY(w.searchDialog().rowCheck(CondPeriod)->isChecked());
        QVERIFY(w.searchDialog().rowCheck(CondPayDate)->isChecked());

        // Again: nothing new; with re-aggregation only the unissued two.
        db::exec(s.dm.SQLC_DB, u"UPDATE T_KYUYO SET SUMI_FLG = '済' WHERE SYAIN_ID = '0000000001'"_qs);
        // With no overwrite, a second batch finds nothing new to make.
        s.scripts << commitDialog;
        w.A_IKKATSU->trigger();
        QCOMPARE(s.messages.last(), u"information:0 件 集計しました。"_qs);
        s.scripts << [](QDialog &d) {
            static_cast<TF_kyuyo_ikkatsu &>(d).RB_OVER_WRITE->setChecked(true);
            return commitDialog(d);
        };
        w.A_IKKATSU->trigger();
        // With overwrite, only 102 and 103 are remade because 101 is issued. The count stays 3, so
        // the remade statements replace their old ones rather than add to them.
        QCOMPARE(s.messages.last(), u"information:2 件 集計しました。"_qs);
        QCOMPARE(s.scalar(u"SELECT COUNT(*) FROM T_KYUYO"_qs).toInt(), 3);

        // A pay kind no guard has: told so.
        s.scripts << [](QDialog &d) {
            // No guard has this pay kind, so the batch reports that no one was aggregated.
            static_cast<TF_kyuyo_ikkatsu &>(d).CB_SHIKYU_KUBUN->setCurrentText(u"日払い"_qs);
            return commitDialog(d);
        };
        w.A_IKKATSU->trigger();
        QCOMPARE(s.messages.last(), u"information:集計対象となる隊員はいませんでした。"_qs);
    }

    // The editor from the list: an edit and the issued mark are saved together; a cancel
    // keeps nothing.
    void editorSavesWholeStatement()
    {
        PayrollUi s;
        s.batch();
        TF_kyuyo w;
        w.show();
        QString mode, shownNet;
        Decimal4 storedNet;
        s.scripts << [&](QDialog &d) {
            auto &e = static_cast<TF_kyuyo_sub &>(d);
            // A_LOAD opens the editor on the list's current statement, 101, in edit mode.
            mode = e.P_KUBUN->text();
            auto &dm = dmKyuyo();
            // Computed amounts are shown as the list shows them.
            shownNet = qobject_cast<QLineEdit *>(e.control(u"SASHIHIKI_KEI"_qs))->text();
            storedNet = dm.CDS_KYUYO.field(u"SASHIHIKI_KEI").value().toDecimal();
            dm.CDS_KYUYO.field(u"BIKOU2").setValue(Value(u"確認済"_qs));
            dm.CDS_KYUYO.field(u"SUMI_FLG").setValue(Value(u"発行"_qs));
            e.A_COMMIT->trigger();
            return d.result();
        };
        w.A_LOAD->trigger();
        QCOMPARE(mode, u"修正"_qs);
        // A net pay of three figures or fewer would show no separator, and the formatted
        // comparison would then prove nothing.
        QVERIFY2(storedNet.toString().size() > 3, "a net pay of four figures or more shows the separator");
        QCOMPARE(shownNet, data::formatNumber(storedNet, u",0"_qs));
        QCOMPARE(s.scalar(u"SELECT BIKOU2 FROM T_KYUYO WHERE SYAIN_ID = '0000000001'"_qs).toText(), u"確認済"_qs);
        QCOMPARE(s.scalar(u"SELECT SUMI_FLG FROM T_KYUYO WHERE SYAIN_ID = '0000000001'"_qs).toText(), u"発行"_qs);
        // The list row shows the saved remark without reopening the month.
        QCOMPARE(w.CDS_Q_KYUYO().field(u"BIKOU2").asText(), u"確認済"_qs);

        // Cancelled: nothing changes.
        s.scripts << [&](QDialog &d) {
            auto &e = static_cast<TF_kyuyo_sub &>(d);
            // The change made before the cancel must never reach the database.
            dmKyuyo().CDS_KYUYO.field(u"BIKOU2").setValue(Value(u"取消"_qs));
            e.A_CANCEL->trigger();
            return d.result();
        };
        w.A_LOAD->trigger();
        QCOMPARE(s.scalar(u"SELECT BIKOU2 FROM T_KYUYO WHERE SYAIN_ID = '0000000001'"_qs).toText(), u"確認済"_qs);
    }

    // Deleting a line takes its day allowances; the saved totals no longer hold them.
    void editorDeletesLineWithAllowances()
    {
        PayrollUi s;
        s.batch();
        auto &dm = dmKyuyo();
        const QString id = s.scalar(u"SELECT KYUYO_ID FROM T_KYUYO WHERE SYAIN_ID = '0000000001'"_qs).toText();
        const Value before = s.scalar(u"SELECT SHIKYU_KEI FROM T_KYUYO WHERE KYUYO_ID = '"_qs + id + u"'"_qs);
        bool found = false;
        s.scripts << [&](QDialog &d) {
            auto &e = static_cast<TF_kyuyo_sub &>(d);
            e.show();
            e.activateWindow();
            QTest::qWaitForWindowActive(&e);
            e.tabs()->setCurrentIndex(1);
            // found confirms that record 11 has both a line and a day allowance. Without it, the
            // zero counts after the save could not tell a deletion from data that was never there.
            found = dm.CDS_KYUYO_TEATE_HI.locate(u"JISSEKI_ID", Value(u"0000000011"_qs))
                    && dm.CDS_KYUYO_MEISAI.locate(u"JISSEKI_ID", Value(u"0000000011"_qs));
            e.grid(u"DBG_MEISAI"_qs)->setFocus();
            QApplication::processEvents();
            // The lines grid has the focus, so A_DELETE removes the current line. Its day
            // allowance must go with it in the same save.
            e.A_DELETE->trigger();
            e.A_COMMIT->trigger();
            return d.result();
        };
        QVERIFY(TF_kyuyo_sub::editStatement(nullptr, id));
        QVERIFY(found);
        QCOMPARE(s.scalar(u"SELECT COUNT(*) FROM T_KYUYO_TEATE_HI WHERE JISSEKI_ID = '0000000011'"_qs).toInt(), 0);
        QCOMPARE(s.scalar(u"SELECT COUNT(*) FROM T_KYUYO_MEISAI WHERE JISSEKI_ID = '0000000011'"_qs).toInt(), 0);
        const Value after = s.scalar(u"SELECT SHIKYU_KEI FROM T_KYUYO WHERE KYUYO_ID = '"_qs + id + u"'"_qs);
        // The saved total falls, so the header totals are recomputed from the remaining lines on
        // save.
        QVERIFY(after.toDecimal() < before.toDecimal());
    }

    // The lines grid draws two lines a row: the date over its weekday, the hours over their
    // amount, nothing when both are zero, "月給" for a monthly guard's basic amount.
    void lineCellsShowHoursOverAmounts_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("hours");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("shown");
        const QString daily = u"隊員の日給"_qs, monthly = u"隊員の月給"_qs;
        // 2013-07-01 is a Monday. Hours show with two places, and amounts show with separators and
        // keep a fraction such as 1,687.5.
        QTest::newRow("date, Monday") << u"MEISAI_DATE"_qs << daily << u""_qs << u""_qs << u"7/1\n月"_qs;
        QTest::newRow("basic hours and amount") << u"KIHON_KIN"_qs << daily << u"8"_qs << u"12500"_qs << u"8.00\n12,500"_qs;
        QTest::newRow("overtime keeps a fraction") << u"ZANGYO_KIN"_qs << daily << u"1.5"_qs << u"1687.5"_qs << u"1.50\n1,687.5"_qs;
        // Both parts zero draw an empty cell. Hours with a zero amount draw both, as in 2.25 over
        // 0.
        QTest::newRow("night, both zero") << u"SHINYA_KIN"_qs << daily << u"0"_qs << u"0"_qs << u""_qs;
        QTest::newRow("holiday hours, no amount") << u"KYUJITSU_KIN"_qs << daily << u"2.25"_qs << u"0"_qs << u"2.25\n0"_qs;
        // Amount-only columns draw an empty first text line. A zero allowance draws nothing.
        QTest::newRow("allowance, amount only") << u"HI_TEATE_IN_KIN"_qs << daily << u""_qs << u"1500"_qs << u"\n1,500"_qs;
        QTest::newRow("allowance outside, zero") << u"HI_TEATE_OUT_KIN"_qs << daily << u""_qs << u"0"_qs << u""_qs;
        QTest::newRow("line total") << u"KIN_TOTAL"_qs << daily << u""_qs << u"14187.5"_qs << u"\n14,187.5"_qs;
        // A monthly guard's basic amount shows 月給 under its hours. With no hours the cell is
        // empty, but its overtime is drawn as a normal amount.
        QTest::newRow("monthly basic") << u"KIHON_KIN"_qs << monthly << u"8"_qs << u"0"_qs << u"8.00\n月給"_qs;
        QTest::newRow("monthly basic, no hours") << u"KIHON_KIN"_qs << monthly << u"0"_qs << u"0"_qs << u""_qs;
        QTest::newRow("monthly overtime is paid") << u"ZANGYO_KIN"_qs << monthly << u"1"_qs << u"1250"_qs << u"1.00\n1,250"_qs;
    }
    void lineCellsShowHoursOverAmounts()
    {
        QFETCH(QString, field);
        QFETCH(QString, kind);
        QFETCH(QString, hours);
        QFETCH(QString, amount);
        QFETCH(QString, shown);
        // Builds a dataset of its own from the line field definitions, so the cell text is checked
        // without a database or a window.
        data::DataSet lines{u"CDS_KYUYO_MEISAI"_qs, meisaiFieldDefs()};
        lines.open();
        lines.append();
        lines.field(u"MEISAI_DATE").setValue(Value(QDate(2013, 7, 1)));
        lines.field(u"TANKA_KUBUN").setValue(Value(kind));
        lines.field(u"GENBA_NAME").setValue(Value(u"東和倉庫"_qs));
        // Derives the hours field from the amount field, so KIHON_KIN pairs with KIHON_JIKAN.
        // MEISAI_DATE and KIN_TOTAL contain no "_KIN" and stay as they are, but their rows set no
        // hours.
        const QString hoursField = QString(field).replace(u"_KIN"_qs, u"_JIKAN"_qs);
        if (!hours.isEmpty())
            lines.field(hoursField).setValue(Value(*Decimal4::parse(hours)));
        if (!amount.isEmpty())
            lines.field(field).setValue(Value(*Decimal4::parse(amount)));
        lines.post();
        QCOMPARE(lineCellText(lines, 0, field), std::optional<QString>(shown));
        // Other columns show their field's own text.
        QCOMPARE(lineCellText(lines, 0, u"GENBA_NAME"_qs), std::nullopt);
        lines.field(u"MEISAI_DATE").setValue(Value());
        // A null date still yields an empty string rather than nullopt, because the date column is
        // one that lineCellText draws itself.
        QCOMPARE(lineCellText(lines, 0, u"MEISAI_DATE"_qs), std::optional<QString>(QString()));
    }

    // Each grid of the details page keeps its own layout file, written when the page is left
    // or the editor closes on it, and read when the editor is next built.
    void editorKeepsGridLayouts()
    {
        PayrollUi s;
        s.batch();
        const QString id = s.scalar(u"SELECT KYUYO_ID FROM T_KYUYO WHERE SYAIN_ID = '0000000001'"_qs).toText();
        const QString folder = s.config.path.GRID_PATH + u"/"_qs;
        // Gives -1 for a hidden column and 0 for a field the grid lacks, so a missing column never
        // passes as a saved width.
        const auto widthOf = [](ui::DataGrid *g, const QString &field) {
            for (const ui::GridColumn &c : g->columns())
                if (c.field == field)
                    return c.visible ? c.width : -1;
            return 0;
        };
        bool savedOnLeaving = false, twoLines = false;
        QString drawnDate;
        s.scripts << [&](QDialog &d) {
            auto &e = static_cast<TF_kyuyo_sub &>(d);
            activate(e);
            e.tabs()->setCurrentIndex(1);
            QApplication::processEvents();
            ui::DataGrid *lines = e.grid(u"DBG_MEISAI"_qs);
            // The lines draw their date over the weekday, in rows two text lines high.
            const QModelIndex date = lines->model()->index(0, lines->dataModel()->columnOfField(u"MEISAI_DATE"_qs));
            drawnDate = lines->cellText()(0, u"MEISAI_DATE"_qs).value_or(QString());
            // Both the row's height and the delegate's size hint must give at least two font
            // lines.
            twoLines = lines->rowHeight(0) >= 2 * lines->fontMetrics().height()
                       && lines->itemDelegate()->sizeHint(QStyleOptionViewItem(), date).height() >= 2 * lines->fontMetrics().height();
            QHeaderView *h = lines->horizontalHeader();
            // Visual position 4 moves to the front; the next session checks GENBA_NAME is first.
            // Section 4 of the allowance grid is resized and is later read as KINGAKU's width.
            // Column 0 of the deductions is hidden and is later read as KOJO_ID at -1.
            h->moveSection(h->visualIndex(4), 0); // 勤務場所 first
            h->resizeSection(lines->dataModel()->columnOfField(u"KIHON_KIN"_qs), 111);
            e.grid(u"DBG_TEATE_TSUKI"_qs)->horizontalHeader()->resizeSection(4, 93);
            e.grid(u"DBG_KOJO_TSUKI"_qs)->horizontalHeader()->hideSection(0);
            // Leaving the details page must already write the three layout files, before the
            // editor closes.
            e.tabs()->setCurrentIndex(0);
            savedOnLeaving = QFile::exists(folder + u"F_kyuyo_sub1.grd"_qs) && QFile::exists(folder + u"F_kyuyo_sub3.grd"_qs)
                             && QFile::exists(folder + u"F_kyuyo_sub4.grd"_qs);
            // The editor is cancelled, yet the layouts count as written.
            e.A_CANCEL->trigger();
            return d.result();
        };
        TF_kyuyo_sub::editStatement(nullptr, id);
        QVERIFY(savedOnLeaving);
        QVERIFY(twoLines);
        QVERIFY2(QRegularExpression(u"^\\d+/\\d+\n[月火水木金土日]$"_qs).match(drawnDate).hasMatch(), qPrintable(drawnDate));

        QString first;
        int basic = 0, amount = 0, code = 0;
        s.scripts << [&](QDialog &d) {
            auto &e = static_cast<TF_kyuyo_sub &>(d);
            first = e.grid(u"DBG_MEISAI"_qs)->columns().first().field;
            basic = widthOf(e.grid(u"DBG_MEISAI"_qs), u"KIHON_KIN"_qs);
            amount = widthOf(e.grid(u"DBG_TEATE_TSUKI"_qs), u"KINGAKU"_qs);
            code = widthOf(e.grid(u"DBG_KOJO_TSUKI"_qs), u"KOJO_ID"_qs);
            // Closing on the details page writes what it shows.
            activate(e);
            e.tabs()->setCurrentIndex(1);
            ui::DataGrid *lines = e.grid(u"DBG_MEISAI"_qs);
            // Resizing the basic column to 77 and cancelling while still on the details page must
            // write 77 into F_kyuyo_sub1.grd.
            lines->horizontalHeader()->resizeSection(lines->dataModel()->columnOfField(u"KIHON_KIN"_qs), 77);
            e.A_CANCEL->trigger();
            return d.result();
        };
        TF_kyuyo_sub::editStatement(nullptr, id);
        QCOMPARE(first, u"GENBA_NAME"_qs);
        QCOMPARE(basic, 111);
        QCOMPARE(amount, 93);
        QCOMPARE(code, -1);
        const auto saved = ui::readGridLayout(folder + u"F_kyuyo_sub1.grd"_qs);
        QVERIFY(saved);
        QCOMPARE(saved->first().field, u"GENBA_NAME"_qs);
        const auto basicSaved = std::find_if(saved->begin(), saved->end(), [](const ui::GridColumn &c) { return c.field == u"KIHON_KIN"; });
        QCOMPARE(basicSaved->width, 77);
    }

    // Without a saved layout a grid's name column gives way, once the page shows, so that the
    // grid needs no horizontal scroll bar; it is never widened, and left alone when the other
    // columns overflow anyway. The fitted widths are saved and shown as saved next time.
    void editorNarrowsNameColumnsWithoutLayout_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("narrowed");
        // At 1250 the lines grid narrows its name column. At 1000 the other columns overflow
        // anyway, so it is left alone. At 2000 it already fits and is never widened.
        QTest::newRow("lines") << 1250 << u"DBG_MEISAI"_qs << u"GENBA_NAME"_qs << true;
        QTest::newRow("lines, others overflow") << 1000 << u"DBG_MEISAI"_qs << u"GENBA_NAME"_qs << false;
        QTest::newRow("lines, never widened") << 2000 << u"DBG_MEISAI"_qs << u"GENBA_NAME"_qs << false;
        // Allowances narrow at 1366 but not at 2000. Deductions narrow at 1000 and already fit at
        // 1366.
        QTest::newRow("allowances") << 1366 << u"DBG_TEATE_TSUKI"_qs << u"TEATE_NAME"_qs << true;
        QTest::newRow("allowances, never widened") << 2000 << u"DBG_TEATE_TSUKI"_qs << u"TEATE_NAME"_qs << false;
        QTest::newRow("deductions") << 1000 << u"DBG_KOJO_TSUKI"_qs << u"KOJO_NAME"_qs << true;
        QTest::newRow("deductions fit already") << 1366 << u"DBG_KOJO_TSUKI"_qs << u"KOJO_NAME"_qs << false;
    }
    void editorNarrowsNameColumnsWithoutLayout()
    {
        QFETCH(int, windowWidth);
        QFETCH(QString, grid);
        QFETCH(QString, name);
        QFETCH(bool, narrowed);
        PayrollUi s;
        s.batch();
        const QString id = s.scalar(u"SELECT KYUYO_ID FROM T_KYUYO WHERE SYAIN_ID = '0000000001'"_qs).toText();
        int width = 0, designed = 0, length = 0, room = 0;
        // The script captures the lambda's own width by value. showDetails runs twice with
        // different widths.
        const auto showDetails = [&](int windowWidth) {
            s.scripts << [&, windowWidth](QDialog &d) {
                auto &e = static_cast<TF_kyuyo_sub &>(d);
                e.resize(windowWidth, 700);
                activate(e);
                e.tabs()->setCurrentIndex(1);
                // Waits briefly so that the fitting done once the page shows has happened before
                // the widths are read.
                QTest::qWait(20);
                ui::DataGrid *g = e.grid(grid);
                width = g->horizontalHeader()->sectionSize(g->dataModel()->columnOfField(name));
                designed = std::find_if(g->designedColumns().begin(), g->designedColumns().end(),
                                        [&](const ui::GridColumn &c) { return c.field == name; })->width;
                length = g->horizontalHeader()->length();
                room = g->viewport()->width();
                e.A_CANCEL->trigger();
                return d.result();
            };
            TF_kyuyo_sub::editStatement(nullptr, id);
        };
        showDetails(windowWidth);
        if (narrowed) {
            QVERIFY2(width < designed, qPrintable(u"%1 of %2"_qs.arg(width).arg(designed)));
            // A narrowed grid's header must fit its viewport, so no horizontal scroll bar is
            // needed.
            QVERIFY2(length <= room, qPrintable(u"%1 in %2"_qs.arg(length).arg(room)));
        } else {
            QCOMPARE(width, designed);
        }
        const int fitted = width;
        // A second session at another width must show the first session's width. The fitted layout
        // was saved, and a saved layout is not fitted again. For the 2000 rows, 1000 would
        // otherwise narrow.
        showDetails(windowWidth >= 2000 ? 1000 : 2200);
        QCOMPARE(width, fitted);
    }

    // Inserting moves the data down while the keys stay: the emptied row gets a fresh
    // record key, every line keeps its day allowances, and the save writes one row more.
    void insertLineMovesDataDown_data()
    {
        QTest::addColumn<int>("at");
        QTest::addColumn<QStringList>("expected"); // record keys in order, "new" for the fresh one
        // At 0, record 11's data moves to the second row. At 2, record 14's data moves to the new
        // fourth row.
        QTest::newRow("before the first") << 0 << QStringList{u"new"_qs, u"0000000011"_qs, u"0000000012"_qs, u"0000000014"_qs};
        QTest::newRow("before the last") << 2 << QStringList{u"0000000011"_qs, u"0000000012"_qs, u"new"_qs, u"0000000014"_qs};
    }
    void insertLineMovesDataDown()
    {
        QFETCH(int, at);
        QFETCH(QStringList, expected);
        PayrollUi s;
        const QString id = threeLineStatement(s);
        auto &dm = dmKyuyo();
        const Value shikyu = s.scalar(u"SELECT SHIKYU_KEI FROM T_KYUYO WHERE KYUYO_ID = '"_qs + id + u"'"_qs);
        QStringList keysBefore, keysAfter, jisseki;
        QString currentKey, fresh;
        Value firstTotal, emptiedTotal, emptiedDate;
        bool enabled = false;
        s.scripts << [&](QDialog &d) {
            auto &e = static_cast<TF_kyuyo_sub &>(d);
            focusLines(e, at);
            keysBefore = lineColumn(u"K_MEISAI_ID"_qs);
            firstTotal = dm.CDS_KYUYO_MEISAI.rowAt(0).value(u"KIN_TOTAL");
            enabled = e.A_INSERT->isEnabled();
            e.A_INSERT->trigger();
            keysAfter = lineColumn(u"K_MEISAI_ID"_qs);
            jisseki = lineColumn(u"JISSEKI_ID"_qs);
            currentKey = dm.CDS_KYUYO_MEISAI.field(u"K_MEISAI_ID").asText();
            fresh = jisseki.value(at);
            emptiedTotal = dm.CDS_KYUYO_MEISAI.rowAt(at).value(u"KIN_TOTAL");
            emptiedDate = dm.CDS_KYUYO_MEISAI.rowAt(at).value(u"MEISAI_DATE");
            e.A_COMMIT->trigger();
            return d.result();
        };
        QVERIFY(TF_kyuyo_sub::editStatement(nullptr, id));
        QVERIFY(enabled);
        QCOMPARE(keysBefore.size(), 3);
        // The key order is kept: the three old keys stay in place and the fourth is one never used
        // before.
        QCOMPARE(keysAfter.mid(0, 3), keysBefore);
        QVERIFY(!keysBefore.contains(keysAfter.value(3)));
        QCOMPARE(currentKey, keysBefore[at]); // back on the line where the insertion was asked for
        const QStringList recordKeys{u"0000000011"_qs, u"0000000012"_qs, u"0000000014"_qs};
        QVERIFY(!fresh.isEmpty() && !recordKeys.contains(fresh));
        // The fresh record key is known only after the insert, so it replaces "new" in the
        // expected order.
        expected.replace(at, fresh);
        QCOMPARE(jisseki, expected);
        // The emptied row holds a fresh record key, no amount and no date.
        QVERIFY(emptiedTotal.isNull() || emptiedTotal.toDecimal().isZero());
        QVERIFY(emptiedDate.isNull());

        // Saved: four rows, the emptied one under the key it had, the moved data under the next key.
        const QString where = u" FROM T_KYUYO_MEISAI WHERE KYUYO_ID = '"_qs + id + u"'"_qs;
        QCOMPARE(s.scalar(u"SELECT COUNT(*)"_qs + where).toInt(), 4);
        QCOMPARE(s.scalar(u"SELECT JISSEKI_ID"_qs + where + u" AND K_MEISAI_ID = '"_qs + keysBefore[at] + u"'"_qs).toText(), fresh);
        // Record 11 stays under the first key unless the insert was at 0, when it moved down to
        // the second.
        QCOMPARE(s.scalar(u"SELECT K_MEISAI_ID"_qs + where + u" AND JISSEKI_ID = '0000000011'"_qs).toText(),
                 keysAfter[at == 0 ? 1 : 0]);
        QCOMPARE(s.scalar(u"SELECT KIN_TOTAL"_qs + where + u" AND JISSEKI_ID = '0000000011'"_qs).toDecimal(), firstTotal.toDecimal());
        // The moved line keeps both its day allowances, and the header total is unchanged because
        // the empty line adds nothing.
        QCOMPARE(s.scalar(u"SELECT COUNT(*) FROM T_KYUYO_TEATE_HI WHERE JISSEKI_ID = '0000000011'"_qs).toInt(), 2);
        QCOMPARE(s.scalar(u"SELECT SHIKYU_KEI FROM T_KYUYO WHERE KYUYO_ID = '"_qs + id + u"'"_qs).toDecimal(), shikyu.toDecimal());
    }

    // Appending in the lines grid posts an empty line of its own record key; a statement
    // without lines gets its first line from an insert too.
    void appendAndInsertOnEmptyGrid()
    {
        PayrollUi s;
        const QString id = threeLineStatement(s);
        auto &dm = dmKyuyo();
        int afterAppend = 0, afterInsert = 0;
        bool appendedPosted = false, emptied = false;
        s.scripts << [&](QDialog &d) {
            auto &e = static_cast<TF_kyuyo_sub &>(d);
            focusLines(e, 0);
            e.A_APPEND->trigger();
            afterAppend = dm.CDS_KYUYO_MEISAI.recordCount();
            // recNo counts from 1, so equality with the count means the cursor is on the appended
            // last row, posted and given a record key.
            appendedPosted = !dm.CDS_KYUYO_MEISAI.isEditing() && dm.CDS_KYUYO_MEISAI.recNo() == afterAppend
                             && !dm.CDS_KYUYO_MEISAI.field(u"JISSEKI_ID").isNull();
            // Each delete removes the current line, so four deletes empty the grid.
            for (int i = 0; i < afterAppend; ++i)
                e.A_DELETE->trigger();
            emptied = dm.CDS_KYUYO_MEISAI.isEmpty();
            // An insert into the empty grid must still create a line.
            e.A_INSERT->trigger();
            afterInsert = dm.CDS_KYUYO_MEISAI.recordCount();
            e.A_COMMIT->trigger();
            return d.result();
        };
        QVERIFY(TF_kyuyo_sub::editStatement(nullptr, id));
        QCOMPARE(afterAppend, 4);
        QVERIFY(appendedPosted);
        QVERIFY(emptied);
        QCOMPARE(afterInsert, 1);
        QCOMPARE(s.scalar(u"SELECT COUNT(*) FROM T_KYUYO_MEISAI WHERE KYUYO_ID = '"_qs + id + u"'"_qs).toInt(), 1);
        // Only the allowance of 07/02, which never had a line, is left.
        QCOMPARE(s.scalar(u"SELECT COUNT(*) FROM T_KYUYO_TEATE_HI WHERE KYUYO_ID = '"_qs + id + u"'"_qs).toInt(), 1);
    }

    // The line dialog recalculates at once: the amounts are shown, never typed.
    void lineDialogRecalculates_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("amountField");
        QTest::addColumn<QString>("amount"); // empty: none
        // 06/21: 8 h at 1,000 yen an hour, rate 1
        QTest::newRow("hours") << u"KIHON_JIKAN"_qs << u"10"_qs << u"KIHON_KIN"_qs << u"10000"_qs;
        QTest::newRow("hourly wage") << u"JIKYU"_qs << u"1200"_qs << u"KIHON_KIN"_qs << u"9600"_qs;
        QTest::newRow("rate") << u"KIHON_RITSU"_qs << u"1.5"_qs << u"KIHON_KIN"_qs << u"12000"_qs;
        // An empty amount means none is expected. No overtime, a monthly guard's line, and a fixed
        // daily wage with no daily wage on the line all clear the amount.
        QTest::newRow("no overtime") << u"ZANGYO_JIKAN"_qs << u"0"_qs << u"ZANGYO_KIN"_qs << u""_qs;
        QTest::newRow("monthly guard's line") << u"TANKA_KUBUN"_qs << u"隊員の月給"_qs << u"KIHON_KIN"_qs << u""_qs;
        QTest::newRow("fixed daily wage") << u"TANKA_KUBUN"_qs << u"固定日給"_qs << u"KIHON_KIN"_qs << u""_qs; // no daily wage
    }
    void lineDialogRecalculates()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, amountField);
        QFETCH(QString, amount);
        PayrollUi s;
        const QString id = threeLineStatement(s);
        auto &dm = dmKyuyo();
        data::DataSet &l = dm.CDS_KYUYO_MEISAI;
        QStringList writable;
        QString shownAmount;
        Decimal4 amountBefore, amountAfter, totalAfter, partsAfter;
        s.scripts << openFirstLine();
        s.scripts << [&](QDialog &d) {
            auto &dlg = static_cast<TF_kyuyo_sub_edit &>(d);
            activate(dlg);
            for (const char *f : {"KIHON_KIN", "ZANGYO_KIN", "SHINYA_KIN", "KYUJITSU_KIN", "KYUKEI_JIKAN", "KIN_TOTAL",
                                  "HI_TEATE_IN_KIN", "HI_TEATE_OUT_KIN", "TEATE_TANKA_HI", "TEATE_TANKA_TSUKI", "JITSUDO_JIKAN"}) {
                auto *edit = qobject_cast<QLineEdit *>(dlg.form()->control(QString::fromLatin1(f)));
                // A computed field counts as writable unless it is a read-only line edit, so each
                // one must exist as such.
                if (!edit || !edit->isReadOnly())
                    writable << QString::fromLatin1(f);
            }
            amountBefore = l.field(amountField).asDecimal();
            QWidget *c = dlg.form()->control(field);
            if (auto *combo = qobject_cast<QComboBox *>(c)) {
                combo->setCurrentText(text);
                // setCurrentText alone does not emit activated, so the test emits it to act as a
                // choice by hand.
                emit combo->activated(combo->currentIndex()); // as chosen by hand
            } else {
                auto *edit = qobject_cast<QLineEdit *>(c);
                edit->selectAll();
                // selectAll makes the typing replace the old value.
                QTest::keyClicks(edit, text);
                dlg.form()->binder()->storeAll(); // as leaving the field does
            }
            shownAmount = qobject_cast<QLineEdit *>(dlg.form()->control(amountField))->text();
            amountAfter = l.field(amountField).asDecimal();
            totalAfter = l.field(u"KIN_TOTAL").asDecimal();
            for (const char16_t *part : {u"KIHON_KIN", u"ZANGYO_KIN", u"SHINYA_KIN", u"KYUJITSU_KIN", u"HI_TEATE_IN_KIN",
                                         u"HI_TEATE_OUT_KIN"})
                partsAfter += l.field(QStringView(part)).asDecimal();
            dlg.A_CLOSE->trigger();
            return d.result();
        };
        TF_kyuyo_sub::editStatement(nullptr, id);
        QCOMPARE(writable, QStringList{});
        QCOMPARE(amountAfter, amount.isEmpty() ? Decimal4() : test::dec(amount.toLatin1().constData()));
        QCOMPARE(shownAmount, l.field(amountField).text());
        // Every case must change its amount, and the total must still equal the sum of the six
        // parts.
        QVERIFY(amountAfter != amountBefore);
        QCOMPARE(totalAfter, partsAfter);
    }

    // F5 in the line dialog shows the working of the line as typed, over the dialog, closed
    // again by Esc; the line stays in edit with the typed value.
    void lineDialogExplainsTheLine()
    {
        PayrollUi s;
        const QString id = threeLineStatement(s);
        data::DataSet &l = dmKyuyo().CDS_KYUYO_MEISAI;
        QString working;
        QString stillTyped;
        s.scripts << openFirstLine();
        s.scripts << [&](QDialog &d) {
            auto &dlg = static_cast<TF_kyuyo_sub_edit &>(d);
            activate(dlg);
            auto *hours = qobject_cast<QLineEdit *>(dlg.form()->control(u"KIHON_JIKAN"_qs));
            hours->setFocus();
            hours->selectAll();
            // The typed hours are not yet stored when F5 is pressed.
            QTest::keyClicks(hours, u"10"_qs); // typed, not yet left
            QTest::keyClick(hours, Qt::Key_F5);
            stillTyped = l.field(u"KIHON_JIKAN").text() + u'/' + QString::number(int(l.state()));
            dlg.A_CLOSE->trigger();
            return d.result();
        };
        s.scripts << [&](QDialog &d) {
            // The timer fires inside the working dialog's own loop once exec has started, so the
            // text can be read and Esc sent while it is open.
            QTimer::singleShot(0, &d, [&d, &working] {
                activate(d);
                working = d.findChild<QPlainTextEdit *>(u"M_UTIWAKE"_qs)->toPlainText();
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            });
            return d.exec();
        };
        TF_kyuyo_sub::editStatement(nullptr, id);
        // The first two dialogs are the editor and the line dialog, and F5 adds exactly the
        // working dialog.
        QCOMPARE(s.dialogs.mid(2), QStringList{u"F_keisan_utiwake"_qs});
        QVERIFY2(working.contains(u"基本給 = 時間内 10時間 × 時給 1,000 × 基本率 1"_qs), qPrintable(working));
        QVERIFY(working.contains(u"→ 基本給 10,000"_qs));
        QVERIFY(working.contains(u"元の実績 0000000011"_qs));
        // The line still shows the typed 10 and remains in edit state, so F5 stored the typed
        // value without posting the line.
        QCOMPARE(stillTyped, u"10/"_qs + QString::number(int(data::DataSetState::Edit)));
    }

    // A day allowance added in the dialog fills the line's allowance column and reaches the
    // saved totals; one outside the premium base adds exactly its amount, one inside more.
    void dayAllowanceFromLineDialog_data()
    {
        QTest::addColumn<int>("pickerRow");
        QTest::addColumn<QString>("column");
        QTest::addColumn<bool>("premiumBase");
        // Picker row 0 is an allowance in the premium base and fills HI_TEATE_IN_KIN. Row 1 is
        // outside it and fills HI_TEATE_OUT_KIN.
        QTest::newRow("現場手当 対象") << 0 << u"HI_TEATE_IN_KIN"_qs << true;
        QTest::newRow("交通費 対象外") << 1 << u"HI_TEATE_OUT_KIN"_qs << false;
    }
    void dayAllowanceFromLineDialog()
    {
        QFETCH(int, pickerRow);
        QFETCH(QString, column);
        QFETCH(bool, premiumBase);
        PayrollUi s;
        const QString id = threeLineStatement(s);
        auto &dm = dmKyuyo();
        auto header = [&](const QString &f) {
            return s.scalar(u"SELECT "_qs + f + u" FROM T_KYUYO WHERE KYUYO_ID = '"_qs + id + u"'"_qs).toDecimal();
        };
        const Decimal4 columnBefore = header(column), shikyuBefore = header(u"SHIKYU_KEI"_qs);
        int shownRows = -1, rowsAfterDelete = -1;
        QString lineColumnText, deleteQuestion;
        Value afterDelete;
        s.scripts << [&](QDialog &d) {
            auto &e = static_cast<TF_kyuyo_sub &>(d);
            // A double click on 07/20, record 14, opens the line dialog, which takes the next
            // script. The editor then commits.
            focusLines(e, 2); // 07/20, no day allowance
            emit e.grid(u"DBG_MEISAI"_qs)->rowActivated(); // a double click
            e.A_COMMIT->trigger();
            return d.result();
        };
        s.scripts << [&](QDialog &d) {
            auto &dlg = static_cast<TF_kyuyo_sub_edit &>(d);
            activate(dlg);
            data::DataSet &hi = dm.CDS_KYUYO_TEATE_HI;
            // Added twice: the second one is deleted again after the question.
            for (int i = 0; i < 2; ++i) {
                // The picker opens inside this script, so its script must go to the front of the
                // queue to be taken first.
                s.scripts.prepend(pickRow(pickerRow));
                dlg.A_INSERT->trigger();
                hi.field(u"KINGAKU").setValue(Value(1000));
                hi.post();
            }
            // Added and left without a choice: the empty row goes when the dialog moves on.
            s.scripts.prepend([](QDialog &) { return int(QDialog::Rejected); });
            dlg.A_INSERT->trigger();
            // Moving back and forth leaves the empty row, which is dropped, so the grid shows only
            // the two picked allowances.
            dlg.A_PRI->trigger();
            dlg.A_NEXT->trigger();
            shownRows = dlg.form()->grid(u"DBG_TEATE_HI"_qs)->model()->rowCount();
            // Deleting the second allowance asks first and leaves one, so the line's column holds
            // 1,000.
            dlg.A_DELETE->trigger();
            deleteQuestion = s.messages.texts(u"confirm"_qs).value(0);
            rowsAfterDelete = hi.recordCount();
            lineColumnText = qobject_cast<QLineEdit *>(dlg.form()->control(column))->text();
            afterDelete = dm.CDS_KYUYO_MEISAI.field(column).value();
            dlg.A_CLOSE->trigger();
            return d.result();
        };
        QVERIFY(TF_kyuyo_sub::editStatement(nullptr, id));
        QCOMPARE(shownRows, 2);
        QCOMPARE(deleteQuestion, u"選択している手当を削除してよろしいですか？"_qs);
        QCOMPARE(rowsAfterDelete, 1);
        QCOMPARE(afterDelete.toDecimal(), test::dec("1000"));
        QVERIFY(!lineColumnText.isEmpty());
        QCOMPARE(s.scalar(u"SELECT COUNT(*) FROM T_KYUYO_TEATE_HI WHERE JISSEKI_ID = '0000000014'"_qs).toInt(), 1);
        QCOMPARE(s.scalar(u"SELECT "_qs + column + u" FROM T_KYUYO_MEISAI WHERE JISSEKI_ID = '0000000014'"_qs).toDecimal(),
                 test::dec("1000"));
        QCOMPARE(header(column) - columnBefore, test::dec("1000"));
        if (premiumBase)
            QVERIFY(header(u"SHIKYU_KEI"_qs) - shikyuBefore > test::dec("1000")); // the holiday premium grows too
        else
            QCOMPARE(header(u"SHIKYU_KEI"_qs) - shikyuBefore, test::dec("1000"));
    }

    // 前へ/次へ: enabled away from the ends, each step showing that line's day allowances;
    // a line that may not be posted keeps the dialog on it.
    void lineDialogSteps()
    {
        PayrollUi s;
        const QString id = threeLineStatement(s);
        auto &dm = dmKyuyo();
        struct Step {
            QAction *action;
            bool prior, next;
            QString line;
            int allowances;
        };
        QStringList failures;
        QString refusal;
        QString lineAfterRefusal;
        bool filteredAfterClose = true;
        s.scripts << [&](QDialog &d) {
            auto &e = static_cast<TF_kyuyo_sub &>(d);
            focusLines(e, 0);
            e.A_LOAD->trigger();
            // Read after A_LOAD returns, when the line dialog has closed: the allowance dataset
            // must no longer be filtered to one line.
            filteredAfterClose = dm.CDS_KYUYO_TEATE_HI.isFiltered();
            return int(QDialog::Rejected);
        };
        s.scripts << [&](QDialog &d) {
            auto &dlg = static_cast<TF_kyuyo_sub_edit &>(d);
            activate(dlg);
            // Each step gives the enabled state of 前へ and 次へ, the line's record key, and the
            // allowance rows shown. Record 11 shows its two; 12 and 14 show none.
            const QVector<Step> steps = {
                {nullptr, false, true, u"0000000011"_qs, 2},   {dlg.A_NEXT, true, true, u"0000000012"_qs, 0},
                {dlg.A_NEXT, true, false, u"0000000014"_qs, 0}, {dlg.A_NEXT, true, false, u"0000000014"_qs, 0},
                {dlg.A_PRI, true, true, u"0000000012"_qs, 0},  {dlg.A_PRI, false, true, u"0000000011"_qs, 2},
            };
            for (int i = 0; i < steps.size(); ++i) {
                const Step &st = steps[i];
                if (st.action)
                    st.action->trigger();
                const QString got = u"%1 %2 %3 %4"_qs.arg(dlg.A_PRI->isEnabled()).arg(dlg.A_NEXT->isEnabled())
                                        .arg(dm.CDS_KYUYO_MEISAI.field(u"JISSEKI_ID").asText())
                                        .arg(dlg.form()->grid(u"DBG_TEATE_HI"_qs)->model()->rowCount());
                const QString want = u"%1 %2 %3 %4"_qs.arg(st.prior).arg(st.next).arg(st.line).arg(st.allowances);
                if (got != want)
                    failures << u"step %1: %2, expected %3"_qs.arg(i).arg(got, want);
            }
            // An amount without a site is refused: the dialog stays on the line.
            data::DataSet &l = dm.CDS_KYUYO_MEISAI;
            // With the site cleared in edit, 次へ must post first. The refused post keeps the dialog
            // on record 11.
            l.edit();
            l.field(u"GENBA_ID").setValue(Value());
            dlg.A_NEXT->trigger();
            refusal = s.messages.last();
            lineAfterRefusal = l.field(u"JISSEKI_ID").asText();
            // Restores the site so that closing can post the line.
            l.field(u"GENBA_ID").setValue(Value(u"0000000001"_qs));
            dlg.A_CLOSE->trigger();
            return d.result();
        };
        TF_kyuyo_sub::editStatement(nullptr, id);
        QCOMPARE(failures, QStringList{});
        QCOMPARE(refusal, u"warning:金額発生時は業務を選択してください。"_qs);
        QCOMPARE(lineAfterRefusal, u"0000000011"_qs);
        QVERIFY(!filteredAfterClose);
    }

    // The site entry of the dialog: a known code at once, another text through the picker,
    // and the company's word for a site in its label and hint.
    void lineDialogSiteEntry()
    {
        PayrollUi s;
        // The company's word for a site is set to 現場, and a second site 002 is added. The
        // refreshes make the lookups see both changes.
        db::exec(s.dm.SQLC_DB, u"UPDATE T_KAISYA SET GENBA_NAME = '現場'"_qs);
        db::exec(s.dm.SQLC_DB, u"INSERT INTO T_GENBA (GENBA_ID, GENBA_CD, GENBA_NAME, CUST_ID) VALUES ('0000000002', '002', '西和倉庫', '0000000001')"_qs);
        s.lookup.refresh(u"T_KAISYA"_qs);
        s.lookup.refresh(u"T_GENBA"_qs);
        const QString id = threeLineStatement(s);
        auto &dm = dmKyuyo();
        QString hint, siteAction, nameAfterCode, nameAfterUnknown;
        s.scripts << [&](QDialog &d) {
            auto &e = static_cast<TF_kyuyo_sub &>(d);
            siteAction = e.A_GENBA_INFO->text();
            focusLines(e, 0);
            e.A_LOAD->trigger();
            return int(QDialog::Rejected);
        };
        s.scripts << [&](QDialog &d) {
            auto &dlg = static_cast<TF_kyuyo_sub_edit &>(d);
            activate(dlg);
            auto *code = qobject_cast<QLineEdit *>(dlg.form()->control(u"GENBA_ID"_qs));
            hint = code->toolTip();
            auto type = [&](const QString &text) {
                code->selectAll();
                QTest::keyClicks(code, text);
                dlg.form()->binder()->storeAll();
            };
            // A known code resolves its site name at once.
            type(u"002"_qs);
            nameAfterCode = dm.CDS_KYUYO_MEISAI.field(u"GENBA_NAME").asText();
            s.scripts.prepend([](QDialog &) { return int(QDialog::Rejected); }); // the picker, nothing chosen
            // The unknown 9 opens F_genba_list. Its rejection leaves no site name.
            type(u"9"_qs);
            nameAfterUnknown = dm.CDS_KYUYO_MEISAI.field(u"GENBA_NAME").asText();
            // Restores a valid site so that the dialog can close.
            dm.CDS_KYUYO_MEISAI.field(u"GENBA_ID").setValue(Value(u"0000000001"_qs));
            dlg.A_CLOSE->trigger();
            return d.result();
        };
        TF_kyuyo_sub::editStatement(nullptr, id);
        QCOMPARE(siteAction, u"現場(&G)"_qs);
        QVERIFY2(hint.startsWith(u"現場のコード番号"_qs), qPrintable(hint));
        QCOMPARE(nameAfterCode, u"西和倉庫"_qs);
        QVERIFY(s.dialogs.contains(u"F_genba_list"_qs));
        QCOMPARE(nameAfterUnknown, u""_qs);
    }

    // 隊員 and the site action follow the main window's rights and the page; a saved guard
    // shows at once in the header.
    void masterActionsFollowRights_data()
    {
        QTest::addColumn<QString>("denied");
        QTest::addColumn<bool>("guard");
        QTest::addColumn<bool>("siteOnDetails");
        QTest::newRow("all rights") << u""_qs << true << true;
        QTest::newRow("no guard master") << u"A_M_SYAIN"_qs << false << true;
        QTest::newRow("no site master") << u"A_M_GENBA"_qs << true << false;
    }
    void masterActionsFollowRights()
    {
        QFETCH(QString, denied);
        QFETCH(bool, guard);
        QFETCH(bool, siteOnDetails);
        PayrollUi s;
        const QString id = threeLineStatement(s);
        // Refuses just the named action of the main window. An empty name refuses nothing.
        s.session.actionEnabled = [denied](const QString &name) { return name != denied; };
        bool guardEnabled = false, siteOnTotals = true, siteDetails = false;
        s.scripts << [&](QDialog &d) {
            auto &e = static_cast<TF_kyuyo_sub &>(d);
            activate(e);
            guardEnabled = e.A_SYAIN_INFO->isEnabled();
            // On the totals page, neither the site action nor A_LOAD may be enabled.
            siteOnTotals = e.A_GENBA_INFO->isEnabled() || e.A_LOAD->isEnabled();
            focusLines(e, 0);
            // Only with the lines focused on the details page does the site action follow the
            // rights.
            siteDetails = e.A_GENBA_INFO->isEnabled();
            return int(QDialog::Rejected);
        };
        TF_kyuyo_sub::editStatement(nullptr, id);
        QCOMPARE(guardEnabled, guard);
        QVERIFY(!siteOnTotals);
        QCOMPARE(siteDetails, siteOnDetails);
    }

    // A save in the guard's or the line's site editor shows in the statement at once.
    void masterEditorSaveShowsAtOnce_data()
    {
        QTest::addColumn<bool>("site");
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("table");
        QTest::newRow("guard") << false << u"F_syain_sub"_qs << u"T_SYAIN"_qs;
        QTest::newRow("site") << true << u"F_genba_sub"_qs << u"T_GENBA"_qs;
    }
    void masterEditorSaveShowsAtOnce()
    {
        QFETCH(bool, site);
        QFETCH(QString, editor);
        QFETCH(QString, table);
        PayrollUi s;
        // What the two editors require besides the fixture's columns.
        db::exec(s.dm.SQLC_DB, u"UPDATE T_SYAIN SET KOYO_KUBUN = '正社員' WHERE SYAIN_ID = '0000000001'"_qs);
        db::exec(s.dm.SQLC_DB, u"UPDATE T_GENBA SET G_KUBUN_ID = (SELECT FIRST 1 G_KUBUN_ID FROM T_G_KUBUN)"_qs);
        const QString id = threeLineStatement(s);
        const QString field = site ? u"GENBA_NAME"_qs : u"SYAIN_NAME"_qs;
        QString shown;
        s.scripts << [&](QDialog &d) {
            auto &e = static_cast<TF_kyuyo_sub &>(d);
            if (site) {
                focusLines(e, 0);
                e.A_GENBA_INFO->trigger();
                // Read after the master editor returns: the line must already show the new name.
                shown = dmKyuyo().CDS_KYUYO_MEISAI.field(field).asText();
            } else {
                activate(e);
                e.A_SYAIN_INFO->trigger();
                shown = qobject_cast<QLineEdit *>(e.control(field))->text();
            }
            return int(QDialog::Rejected);
        };
        // The master editor opens inside the first script and takes this second one, which types
        // the name and commits.
        s.scripts << [&](QDialog &d) {
            auto &g = static_cast<ui::EditorDialog &>(d);
            qobject_cast<QLineEdit *>(g.control(field))->setText(u"新しい名前"_qs);
            g.A_COMMIT->trigger();
            return d.result();
        };
        TF_kyuyo_sub::editStatement(nullptr, id);
        QCOMPARE(s.messages.texts(), QStringList{});
        // The master editor is the second dialog opened.
        QCOMPARE(s.dialogs.value(1), editor);
        QCOMPARE(s.scalar(u"SELECT %1 FROM %2 WHERE %3 = '0000000001'"_qs.arg(field, table, site ? u"GENBA_ID"_qs : u"SYAIN_ID"_qs)).toText(),
                 u"新しい名前"_qs);
        QCOMPARE(shown, u"新しい名前"_qs);
    }

    // An amount still being typed in the allowance grid is written before 次へ moves on.
    void typedAllowanceAmountSurvivesStep()
    {
        PayrollUi s;
        const QString id = threeLineStatement(s);
        auto &dm = dmKyuyo();
        s.scripts << [&](QDialog &d) {
            auto &e = static_cast<TF_kyuyo_sub &>(d);
            focusLines(e, 0);
            e.A_LOAD->trigger();
            e.A_COMMIT->trigger();
            return d.result();
        };
        s.scripts << [&](QDialog &d) {
            auto &dlg = static_cast<TF_kyuyo_sub_edit &>(d);
            activate(dlg);
            ui::DataGrid *g = dlg.form()->grid(u"DBG_TEATE_HI"_qs);
            g->setFocus();
            // Row 0 of record 11's allowances, column 4, holds 現場手当 at 1,000.
            const QModelIndex amount = g->model()->index(0, 4); // 現場手当 1,000
            g->setCurrentIndex(amount);
            g->edit(amount);
            auto *editor = qobject_cast<QLineEdit *>(g->indexWidget(amount));
            // If no editor widget is found, the amount stays 1,000 and the checks below fail.
            if (editor)
                editor->setText(u"1500"_qs);
            // 次へ must commit the open cell editor before leaving the line.
            dlg.A_NEXT->trigger();
            dlg.A_CLOSE->trigger();
            return d.result();
        };
        QVERIFY(TF_kyuyo_sub::editStatement(nullptr, id));
        QCOMPARE(s.scalar(u"SELECT KINGAKU FROM T_KYUYO_TEATE_HI WHERE JISSEKI_ID = '0000000011' AND TEATE_ID = '0000000001'"_qs).toDecimal(),
                 test::dec("1500"));
        QCOMPARE(s.scalar(u"SELECT HI_TEATE_IN_KIN FROM T_KYUYO_MEISAI WHERE JISSEKI_ID = '0000000011'"_qs).toDecimal(), test::dec("1500"));
        // Only that one allowance takes 1,500, and the line's in-base column follows it.
        QCOMPARE(s.scalar(u"SELECT COUNT(*) FROM T_KYUYO_TEATE_HI WHERE KINGAKU = 1500"_qs).toInt(), 1);
    }

    // With a cell editor open in the allowance grid, a move of the dataset from code stands:
    // the view's commit of the editor it closes does not take the cursor back.
    void cursorFollowsCodeWithCellEditorOpen()
    {
        PayrollUi s;
        const QString id = threeLineStatement(s);
        auto &dm = dmKyuyo();
        int datasetRow = -1, gridRow = -1;
        s.scripts << [&](QDialog &d) {
            auto &e = static_cast<TF_kyuyo_sub &>(d);
            focusLines(e, 0);
            e.A_LOAD->trigger();
            return int(QDialog::Rejected);
        };
        s.scripts << [&](QDialog &d) {
            auto &dlg = static_cast<TF_kyuyo_sub_edit &>(d);
            activate(dlg);
            data::DataSet &hi = dm.CDS_KYUYO_TEATE_HI; // 06/21: two day allowances
            ui::DataGrid *g = dlg.form()->grid(u"DBG_TEATE_HI"_qs);
            // Record 11 has two allowances. The editor opens on the second row, and code then
            // moves the dataset back to the first.
            hi.moveTo(1);
            g->edit(g->model()->index(1, 4)); // typing in the amount cell of the second row
            hi.moveTo(0);
            datasetRow = hi.currentIndex();
            gridRow = g->currentIndex().row();
            dlg.A_CLOSE->trigger();
            return d.result();
        };
        TF_kyuyo_sub::editStatement(nullptr, id);
        // Both the grid and the dataset must stay on row 0 after the view commits the editor it
        // closes.
        QCOMPARE(gridRow, 0);
        QCOMPARE(datasetRow, 0);
    }

    // Single creation: an unknown guard is refused; a known one gets the calendar's dates,
    // an empty statement in the editor, and its lines from the editor's aggregation.
    void singleCreation()
    {
        PayrollUi s;
        TF_kyuyo w;
        w.show();
        QString name, from, unknownWarning;
        s.scripts << [&](QDialog &d) {
            auto &ins = static_cast<TF_kyuyo_insert &>(d);
            // Code 999 is no guard, so the commit warns and the dialog stays open for the next
            // code.
            ins.E_SYAIN_CD->setText(u"999"_qs);
            commitDialog(d);
            unknownWarning = s.messages.last();
            ins.E_SYAIN_CD->setText(u"102"_qs);
            name = ins.E_SYAIN_NAME->text();
            // Typing 102 fills the name from the master and the start date from the calendar.
            from = ins.E_S_DATE->text();
            return commitDialog(d);
        };
        int linesBefore = -1;
        s.scripts << [&](QDialog &d) {
            auto &e = static_cast<TF_kyuyo_sub &>(d);
            linesBefore = dmKyuyo().CDS_KYUYO_MEISAI.recordCount();
            // A_SYUKEI opens the choice dialog, which takes the last queued script, commitDialog.
            e.A_SYUKEI->trigger(); // the choice dialog runs next
            e.A_COMMIT->trigger();
            return d.result();
        };
        s.scripts << commitDialog; // "集計するデータの選択"
        w.A_INSERT->trigger();
        QCOMPARE(unknownWarning, u"warning:隊員を選択してください。"_qs);
        QCOMPARE(name, u"石井 次郎"_qs);
        QCOMPARE(from, u"2013/06/21"_qs);
        QCOMPARE(linesBefore, 0);
        QCOMPARE(s.dialogs, (QStringList{u"F_kyuyo_insert"_qs, u"F_kyuyo_sub"_qs, u"F_kyuyo_syukei_choice"_qs}));
        // The editor's aggregation gives 102 one line. The payment date 2013/08/25 comes from the
        // calendar.
        QCOMPARE(s.scalar(u"SELECT COUNT(*) FROM T_KYUYO_MEISAI M JOIN T_KYUYO K ON K.KYUYO_ID = M.KYUYO_ID WHERE K.SYAIN_ID = '0000000002'"_qs).toInt(), 1);
        QCOMPARE(s.scalar(u"SELECT KYUYO_DATE FROM T_KYUYO WHERE SYAIN_ID = '0000000002'"_qs).toDate(), QDate(2013, 8, 25));
        // No batch ran, so the list holds only the statement just made.
        QCOMPARE(codes(w.CDS_Q_KYUYO()), QStringList{u"102"_qs});
    }

    // F4 in a date of the single creation opens its calendar (the key is the dialog's list
    // key, as in every condition dialog) and writes the chosen date.
    void singleCreationDateListKey()
    {
        PayrollUi s;
        TF_kyuyo w;
        w.show();
        QStringList seen;
        s.scripts << [&](QDialog &d) {
            auto &ins = static_cast<TF_kyuyo_insert &>(d);
            // Active with the focus in the date, as a window manager leaves it.
            d.activateWindow();
            QApplication::setActiveWindow(&d);
            // Put at the front for the calendar, which opens inside this script. It records the
            // dialog's object name and title, sets 6/25 and accepts.
            s.scripts.prepend([&](QDialog &c) {
                seen << c.objectName() << c.windowTitle();
                if (auto *calendar = qobject_cast<ui::TF_calendar *>(&c)) {
                    calendar->setDate(QDate(2013, 6, 25));
                    calendar->accept();
                }
                return c.result();
            });
            ins.E_E_DATE->edit()->setFocus();
            if (QApplication::focusWidget() != ins.E_E_DATE->edit())
                seen << u"focus elsewhere"_qs;
            QTest::keyClick(ins.E_E_DATE->edit(), Qt::Key_F4);
            seen << ins.E_E_DATE->text();
            return int(QDialog::Rejected);
        };
        w.A_INSERT->trigger();
        // The calendar must open titled 終了日, and the chosen date must reach the field.
        QCOMPARE(seen, (QStringList{u"F_calendar"_qs, u"終了日"_qs, u"2013/06/25"_qs}));
    }

    // The CSV wizard: the chosen statements, the items in the order given, the header; the
    // order is remembered for the next export.
    void csvWizardWritesChosenItemsInOrder()
    {
        PayrollUi s;
        s.batch();
        TF_kyuyo w;
        w.show();
        const QString path = s.tmp.dir() + u"/給与.csv"_qs;
        auto pick = [](TF_kyuyo_csv &c, const QString &kubun, const QString &name) {
            for (int i = 0; i < c.available()->topLevelItemCount(); ++i) {
                QTreeWidgetItem *row = c.available()->topLevelItem(i);
                // Column 1 of the available list holds the group and column 0 the item's name.
                if (row->text(1) == kubun && row->text(0) == name) {
                    c.available()->setCurrentItem(row);
                    c.A_APPEND->trigger();
                    return;
                }
            }
        };
        QStringList warnings;
        s.scripts << [&](QDialog &d) {
            auto &c = static_cast<TF_kyuyo_csv &>(d);
            // Each B_NEXT without a choice, an item or a path must warn once and stay on its page.
            c.B_NEXT->click(); // nothing chosen
            c.CDS_KYUYO_PRINT().first();
            c.A_SELECT->trigger(); // 101
            c.CDS_KYUYO_PRINT().last();
            c.A_SELECT->trigger(); // 103
            c.B_NEXT->click();
            c.B_NEXT->click(); // no item
            pick(c, payroll::csvgroup::Statement, u"隊員名"_qs);
            pick(c, payroll::csvgroup::Statement, u"総支給額"_qs);
            pick(c, payroll::csvgroup::Deduction, u"寮費"_qs);
            c.chosen()->setCurrentItem(c.chosen()->topLevelItem(1));
            // 総支給額 is second after the picks and moves up to become first.
            c.A_UP->trigger(); // 総支給額 first
            c.B_NEXT->click();
            c.E_PATH->clear();
            c.B_NEXT->click(); // no path
            c.E_PATH->setText(path);
            c.CB_HEADER->setChecked(true);
            // Read before the last click, so only the three refusals are recorded.
            warnings = s.messages.texts(u"warning"_qs);
            c.B_NEXT->click();
            return d.result();
        };
        w.A_CSV_WIZARD->trigger();
        QCOMPARE(warnings, (QStringList{u"データを作成する隊員を選択してください。"_qs, u"データを作成する項目を選択してください。"_qs,
                                        u"出力先を指定してください。"_qs}));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The bytes are CP932 with CRLF line ends and every value quoted. 60477 is 101's stored
        // total pay.
        const QByteArray expected = *encodeCp932(u"\"総支給額\",\"隊員名\",\"寮費\"\r\n"
                                                 "\"60477\",\"青木 一郎\",\"5000\"\r\n"
                                                 "\"10782\",\"上田 三郎\",\"0\"\r\n"_qs);
        QCOMPARE(f.readAll(), expected);
        const auto remembered = payroll::loadChosenCsvItems(s.dm.SQLC_DB);
        // The chosen items are remembered in the given order, 総支給額 first.
        QCOMPARE(int(remembered.size()), 3);
        QCOMPARE(remembered[0].dispName, u"総支給額"_qs);
    }

    // The batch dialog's checks: each refusal keeps it open and creates nothing.
    void batchRefusals_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // 2013/02/30 and "x" cannot be read as dates. An end of 06/20 comes before the start
        // 06/21. An empty payment date also counts as unreadable.
        QTest::newRow("start unreadable") << u"E_S_DATE"_qs << u"2013/02/30"_qs << u"日付として認識できません。"_qs;
        QTest::newRow("end unreadable") << u"E_E_DATE"_qs << u"x"_qs << u"日付として認識できません。"_qs;
        QTest::newRow("end before start") << u"E_E_DATE"_qs << u"2013/06/20"_qs << u"期間として正しくありません。"_qs;
        QTest::newRow("payment date unreadable") << u"E_SHIKYUBI"_qs << u""_qs << u"日付として認識できません。"_qs;
        // "parts" names no field. It clears all three aggregation choices instead.
        QTest::newRow("nothing to aggregate") << u"parts"_qs << u""_qs << u"集計するデータを選択してください。"_qs;
    }
    void batchRefusals()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, message);
        PayrollUi s;
        TF_kyuyo w;
        w.show();
        int result = -1;
        s.scripts << [&](QDialog &d) {
            auto &b = static_cast<TF_kyuyo_ikkatsu &>(d);
            if (field == u"parts") {
                for (QCheckBox *c : {b.CB_KANSEI, b.CB_TSUKI_TEATE, b.CB_KOJO})
                    c->setChecked(false);
            } else {
                d.findChild<ui::DateField *>(field)->setText(text);
            }
            result = commitDialog(d);
            return result;
        };
        w.A_IKKATSU->trigger();
        QCOMPARE(s.messages.texts(u"warning"_qs), QStringList{message});
        QVERIFY(result != QDialog::Accepted);
        // Each refusal gives exactly one warning and creates no statement.
        QCOMPARE(s.scalar(u"SELECT COUNT(*) FROM T_KYUYO"_qs).toInt(), 0);
    }
};

// The windows need a widget application, so QTEST_MAIN is used rather than the GUI-less main.
QTEST_MAIN(TestPayrollWindows)
#include "tst_payroll_windows.moc"
