// The pay-statement editor as a clerk drives it: the program's own message boxes and
// dialogs, answered by key, the focus moving as a window manager moves it. A row the
// statement refuses never ends the program: every action and page change says why and
// keeps the row being edited.
#include "PayrollFixture.h"

#include "data/dataset/ValueConvert.h"
#include "payroll/DMdb_kyuyo.h"
#include "payroll/ui/Fkyuyo_sub.h"
#include "payroll/ui/PayrollSession.h"
#include "support/ModalAnswers.h"
#include "support/UiSession.h"
#include "ui/DataGrid.h"

#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>

using namespace tamarack;
using namespace tamarack::payroll;

namespace {

struct StatementUi : test::UiSession {
    StatementUi()
    {
        session.sampleMode = true;
        for (const QString &statement : QString::fromUtf8(test::payrollFixtureSql()).split(u";\n"_qs, Qt::SkipEmptyParts))
            if (!statement.trimmed().isEmpty())
                db::exec(dm.SQLC_DB, statement.trimmed());
        for (const char *table : {"T_KAISYA", "T_SYAIN", "T_CUSTMOR", "T_GENBA", "T_TEATE", "T_KOJO"})
            lookup.refresh(QString::fromLatin1(table));
        runPayrollBatch(dm.SQLC_DB, dmKyuyo(), test::PayrollFixture::july());
        kyuyoId = scalar(u"SELECT KYUYO_ID FROM T_KYUYO WHERE SYAIN_ID = '0000000001'"_qs).toText();
    }
    Value scalar(const QString &sql) { return db::scalar(dm.SQLC_DB, sql); }
    // The statement opened as the list opens it, in its editor.
    TF_kyuyo_sub &openEditor()
    {
        dmKyuyo().KYUYO_OPEN(kyuyoId, OpenMode::Edit);
        editor = std::make_unique<TF_kyuyo_sub>(dmKyuyo(), false);
        return *editor;
    }
    // Set up before anything runs: the payroll module speaks through the real boxes too.
    test::ModalAnswers modals{session};
    QString kyuyoId;
    std::unique_ptr<TF_kyuyo_sub> editor;
};

// The tab of the editor's pages clicked with the mouse.
void clickPage(TF_kyuyo_sub &e, int page)
{
    QTabBar *bar = e.tabs()->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(page).center());
    QApplication::processEvents();
}

// A grid clicked into (its first row), as the clerk puts the focus there.
void clickGrid(TF_kyuyo_sub &e, const QString &name)
{
    ui::DataGrid *g = e.grid(name);
    const QModelIndex first = g->model()->index(0, 0);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, first.isValid() ? g->visualRect(first).center() : QPoint(5, 5));
    QApplication::processEvents();
}

data::DataSet &dataSetOf(const QString &grid)
{
    return grid == u"DBG_KOJO_TSUKI" ? dmKyuyo().CDS_KYUYO_KOJO_TSUKI : dmKyuyo().CDS_KYUYO_TEATE_TSUKI;
}

} // namespace

class TestStatementEditor : public QObject {
    Q_OBJECT

private slots:
    // F2 leaves an empty deduction or monthly allowance; whatever comes next (another page by
    // mouse or key, 集計, 登録, 印刷) says why the row is refused and keeps it, on its page.
    void refusedRowSurvivesEveryAction_data()
    {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("message");
        const QString kojo = u"控除を選択してください。"_qs, teate = u"手当を選択してください。"_qs;
        QTest::newRow("控除, 合計 tab clicked") << u"DBG_KOJO_TSUKI"_qs << u"click total"_qs << kojo;
        QTest::newRow("月別手当, 合計 tab clicked") << u"DBG_TEATE_TSUKI"_qs << u"click total"_qs << teate;
        QTest::newRow("控除, Alt+G") << u"DBG_KOJO_TSUKI"_qs << u"Alt+G"_qs << kojo;
        QTest::newRow("控除, F5 集計") << u"DBG_KOJO_TSUKI"_qs << u"F5"_qs << kojo;
        QTest::newRow("月別手当, F5 集計") << u"DBG_TEATE_TSUKI"_qs << u"F5"_qs << teate;
        QTest::newRow("控除, F11 登録") << u"DBG_KOJO_TSUKI"_qs << u"F11"_qs << kojo;
        QTest::newRow("月別手当, 印刷") << u"DBG_TEATE_TSUKI"_qs << u"print"_qs << teate;
        QTest::newRow("控除, F2 again") << u"DBG_KOJO_TSUKI"_qs << u"F2"_qs << kojo;
    }

    void refusedRowSurvivesEveryAction()
    {
        QFETCH(QString, grid);
        QFETCH(QString, action);
        QFETCH(QString, message);
        StatementUi s;
        auto &modals = s.modals;
        TF_kyuyo_sub &e = s.openEditor();
        const int rowsBefore = dataSetOf(grid).recordCount();
        int page = -1;
        bool stillEditing = false, gridFocused = false;
        test::whenShown(e, [&] {
            QTest::keyClick(&e, Qt::Key_J, Qt::AltModifier); // 明細(&J)
            clickGrid(e, grid);
            QTest::keyClick(test::focused(e), Qt::Key_F2);
            QCOMPARE(dataSetOf(grid).state(), data::DataSetState::Insert);
            if (action == u"click total")
                clickPage(e, 0);
            else if (action == u"Alt+G")
                QTest::keyClick(test::focused(e), Qt::Key_G, Qt::AltModifier);
            else if (action == u"F5")
                QTest::keyClick(test::focused(e), Qt::Key_F5);
            else if (action == u"F11")
                QTest::keyClick(test::focused(e), Qt::Key_F11);
            else if (action == u"F2")
                QTest::keyClick(test::focused(e), Qt::Key_F2);
            else if (action == u"print")
                e.A_P_KYUYO_MEISAI->trigger();
            QApplication::processEvents();
            page = e.tabs()->currentIndex();
            stillEditing = dataSetOf(grid).state() == data::DataSetState::Insert;
            gridFocused = e.grid(grid)->hasFocus() || e.grid(grid)->isAncestorOf(QApplication::focusWidget());
            // The clerk gives up: F12, and Yes to the question.
            modals.thenKey(Qt::Key_Y, Qt::AltModifier);
            QTest::keyClick(test::focused(e), Qt::Key_F12);
        });
        e.run();
        QCOMPARE(modals.texts.value(0), message);
        QCOMPARE(page, 1);
        QVERIFY(stillEditing);
        QVERIFY(gridFocused);
        QVERIFY(modals.windows.isEmpty()); // no aggregation choice, no preview over a refused row
        QCOMPARE(modals.texts.value(1), u"中止してよろしいですか？\r\n\r\n※現在編集中の内容は破棄されます。"_qs);
        QVERIFY(!e.saved());
        QCOMPARE(dataSetOf(grid).recordCount(), rowsBefore);
    }

    // A code typed into 【控除】 or 【月別手当】: one the masters have is taken at once; another
    // opens the master's list on it (here closed by Escape, which leaves the code empty).
    void typedCodeTakenOrPicked_data()
    {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("picker");
        QTest::addColumn<QString>("name");
        QTest::newRow("控除 known") << u"DBG_KOJO_TSUKI"_qs << u"01"_qs << QString() << u"寮費"_qs;
        QTest::newRow("控除 unknown") << u"DBG_KOJO_TSUKI"_qs << u"99"_qs << u"F_kojo_list"_qs << QString();
        QTest::newRow("月別手当 known") << u"DBG_TEATE_TSUKI"_qs << u"03"_qs << QString() << u"役職手当"_qs;
        QTest::newRow("月別手当 unknown") << u"DBG_TEATE_TSUKI"_qs << u"99"_qs << u"F_teate_list"_qs << QString();
    }

    void typedCodeTakenOrPicked()
    {
        QFETCH(QString, grid);
        QFETCH(QString, typed);
        QFETCH(QString, picker);
        QFETCH(QString, name);
        StatementUi s;
        auto &modals = s.modals;
        TF_kyuyo_sub &e = s.openEditor();
        QString shownName;
        test::whenShown(e, [&] {
            QTest::keyClick(&e, Qt::Key_J, Qt::AltModifier);
            clickGrid(e, grid);
            QTest::keyClick(test::focused(e), Qt::Key_F2);
            ui::DataGrid *g = e.grid(grid);
            const QModelIndex code = g->model()->index(g->model()->rowCount() - 1, 0);
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(code).center());
            test::typeText(e, typed);
            QTest::keyClick(test::focused(e), Qt::Key_Return);
            const QString nameField = grid == u"DBG_KOJO_TSUKI" ? u"KOJO_NAME"_qs : u"TEATE_NAME"_qs;
            shownName = dataSetOf(grid).field(nameField).asText();
            modals.thenKey(Qt::Key_Y, Qt::AltModifier);
            QTest::keyClick(test::focused(e), Qt::Key_F12);
        });
        e.run();
        QCOMPARE(modals.windows.value(0), picker);
        QCOMPARE(shownName, name);
    }

    // F12 on a statement nobody touched closes it without a question.
    void untouchedStatementClosesAtOnce()
    {
        StatementUi s;
        auto &modals = s.modals;
        TF_kyuyo_sub &e = s.openEditor();
        bool closed = false;
        test::whenShown(e, [&] {
            QTest::keyClick(test::focused(e), Qt::Key_F12);
            closed = !e.isVisible();
        });
        e.run();
        QVERIFY(closed);
        QCOMPARE(modals.texts, QStringList());
    }

    // Opening an unissued statement recalculates its lines from today's settings and masters;
    // the totals beside them follow at once, not after a page change.
    void openingShowsTotalsOfRecalculatedLines()
    {
        StatementUi s;
        auto &modals = s.modals;
        const Value net = s.scalar(u"SELECT SASHIHIKI_KEI FROM T_KYUYO WHERE KYUYO_ID = '%1'"_qs.arg(s.kyuyoId));
        // Lines stored before a change of the masters, totals stored from them.
        db::exec(s.dm.SQLC_DB, u"UPDATE T_KYUYO_MEISAI SET KIHON_KIN = KIHON_KIN + 8 WHERE KYUYO_ID = '%1'"_qs.arg(s.kyuyoId));
        db::exec(s.dm.SQLC_DB, u"UPDATE T_KYUYO SET SASHIHIKI_KEI = 1, SHIKYU_KEI = 1, KIHON_KIN = 1 WHERE KYUYO_ID = '%1'"_qs.arg(s.kyuyoId));
        TF_kyuyo_sub &e = s.openEditor();
        QString shown;
        test::whenShown(e, [&] {
            shown = qobject_cast<QLineEdit *>(e.control(u"SASHIHIKI_KEI"_qs))->text();
            modals.thenKey(Qt::Key_Y, Qt::AltModifier);
            QTest::keyClick(&e, Qt::Key_F12);
        });
        e.run();
        QCOMPARE(shown, data::formatNumber(net.toDecimal(), u",0"_qs));
    }

    // Lines come back in the order the clerk left them: one inserted ahead of the first stays first.
    void lineOrderSurvivesReopening()
    {
        StatementUi s;
        auto &modals = s.modals;
        auto &dm = dmKyuyo();
        TF_kyuyo_sub &e = s.openEditor();
        const QString secondDate = dm.CDS_KYUYO_MEISAI.rowAt(0).value(u"MEISAI_DATE").toText();
        test::whenShown(e, [&] {
            QTest::keyClick(&e, Qt::Key_J, Qt::AltModifier);
            clickGrid(e, u"DBG_MEISAI"_qs);
            QTest::keyClick(test::focused(e), Qt::Key_F1);
            dm.CDS_KYUYO_MEISAI.edit();
            dm.CDS_KYUYO_MEISAI.field(u"MEISAI_DATE").setValue(Value(QDate(2013, 7, 31)));
            dm.CDS_KYUYO_MEISAI.post();
            QTest::keyClick(test::focused(e), Qt::Key_F11);
        });
        e.run();
        QVERIFY2(e.saved(), qPrintable(modals.texts.join(u'|')));
        dm.KYUYO_OPEN(s.kyuyoId, OpenMode::Edit);
        QCOMPARE(dm.CDS_KYUYO_MEISAI.rowAt(0).value(u"MEISAI_DATE").toDate(), QDate(2013, 7, 31));
        QCOMPARE(dm.CDS_KYUYO_MEISAI.rowAt(1).value(u"MEISAI_DATE").toText(), secondDate);
    }

    // A save that fails names its cause: a memo the database's character set cannot hold.
    void failedSaveNamesItsCause()
    {
        StatementUi s;
        auto &modals = s.modals;
        TF_kyuyo_sub &e = s.openEditor();
        bool open = false;
        test::whenShown(e, [&] {
            auto *memo = qobject_cast<QLineEdit *>(e.control(u"BIKOU2"_qs));
            memo->setFocus();
            test::typeText(e, u"立替€"_qs);
            QTest::keyClick(memo, Qt::Key_F11);
            open = e.isVisible();
            modals.thenKey(Qt::Key_Y, Qt::AltModifier);
            QTest::keyClick(test::focused(e), Qt::Key_F12);
        });
        e.run();
        QVERIFY(open);
        QVERIFY2(!modals.texts.value(0).contains(u"競合"_qs), qPrintable(modals.texts.value(0)));
        QVERIFY2(modals.texts.value(0).contains(u"€"_qs), qPrintable(modals.texts.value(0)));
        QCOMPARE(s.scalar(u"SELECT BIKOU2 FROM T_KYUYO WHERE KYUYO_ID = '%1'"_qs.arg(s.kyuyoId)).toText(), QString());
    }
};

QTEST_MAIN(TestStatementEditor)
#include "tst_statement_editor.moc"
