// The choice-grid dialog: choosing rows by action and key, the counter, OK, the minimum
// size, and the size and grid layout kept from one opening to the next.
#include "data/dataset/DataSet.h"
#include "support/UiSession.h"
#include "ui/ChoiceDialog.h"
#include "ui/DataGrid.h"
#include "ui/FrozenColumns.h"
#include "ui/WindowState.h"

#include <QAction>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>

#include <memory>

using namespace tamarack;

namespace {

const QString kWindow = u"F_sample_print"_qs;

// A dialog over `count` rows with codes "1", "2", …; the current row is `current`.
std::unique_ptr<ui::ChoiceDialog> openDialog(int count, int current = 0)
{
    auto d = std::make_unique<ui::ChoiceDialog>(ui::ChoiceDialog::Def{
        .windowName = kWindow,
        .caption = u"一括印刷"_qs,
        .dataSetName = u"CDS_SAMPLE_PRINT"_qs,
        .noneChosenWarning = u"印刷する見本を選択してください。"_qs,
        .designedSize = QSize(700, 400)});
    d->rows().setFieldDefs({data::FieldDef::text(u"CODE"_qs, 10), data::FieldDef::text(u"NAME"_qs, 20),
                            data::FieldDef::text(u"CHOICE"_qs, 2).inMemory()});
    std::vector<std::vector<Value>> rows;
    for (int i = 1; i <= count; ++i)
        rows.push_back({Value(QString::number(i)), Value(u"見本"_qs + QString::number(i))});
    d->rows().loadRows({u"CODE"_qs, u"NAME"_qs}, rows);
    [&] { QCOMPARE(d->countLabel()->text(), u"0 / 0"_qs); }(); // before the rows are shown
    d->showRows({{u"CHOICE"_qs, u"選択"_qs, 36}, {u"CODE"_qs, u"コード"_qs, 60}, {u"NAME"_qs, u"名称"_qs, 120}}, 2);
    if (count > 0)
        d->rows().moveTo(current);
    return d;
}

} // namespace

class TestChoiceDialog : public QObject {
    Q_OBJECT

private slots:
    void choosing_data();
    void choosing();
    void okNeedsAChoice();
    void minimumSize();
    void keptFromOneOpeningToTheNext_data();
    void keptFromOneOpeningToTheNext();
};

// Steps: S 選択, A すべて選択, C すべて非選択, _ Space, E Enter, ^ Ctrl+A, K a click on the
// current row's 選択 cell, D a double click on it, N a click on another cell of the row, each
// on the grid or its actions; the counter, the chosen codes and the row left current after them.
void TestChoiceDialog::choosing_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("current");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("counter");
    QTest::addColumn<QStringList>("chosen");

    QTest::newRow("nothing chosen") << 3 << 0 << u""_qs << u"0 / 3"_qs << QStringList{};
    QTest::newRow("select one") << 3 << 1 << u"S"_qs << u"1 / 3"_qs << QStringList{u"2"_qs};
    QTest::newRow("select toggles back") << 3 << 1 << u"SS"_qs << u"0 / 3"_qs << QStringList{};
    QTest::newRow("all on keeps the row") << 3 << 2 << u"A"_qs << u"3 / 3"_qs << QStringList{u"1"_qs, u"2"_qs, u"3"_qs};
    QTest::newRow("all on, one off") << 3 << 0 << u"AS"_qs << u"2 / 3"_qs << QStringList{u"2"_qs, u"3"_qs};
    QTest::newRow("all off") << 3 << 1 << u"SAC"_qs << u"0 / 3"_qs << QStringList{};
    QTest::newRow("space toggles") << 3 << 2 << u"_"_qs << u"1 / 3"_qs << QStringList{u"3"_qs};
    QTest::newRow("space twice") << 3 << 2 << u"__"_qs << u"0 / 3"_qs << QStringList{};
    QTest::newRow("enter toggles") << 3 << 0 << u"E"_qs << u"1 / 3"_qs << QStringList{u"1"_qs};
    QTest::newRow("ctrl+a in the grid") << 3 << 1 << u"^"_qs << u"3 / 3"_qs << QStringList{u"1"_qs, u"2"_qs, u"3"_qs};
    QTest::newRow("empty list") << 0 << 0 << u"SA_E"_qs << u"0 / 0"_qs << QStringList{};
    QTest::newRow("click on 選択") << 3 << 1 << u"K"_qs << u"1 / 3"_qs << QStringList{u"2"_qs};
    QTest::newRow("click on 選択 twice") << 3 << 1 << u"KK"_qs << u"0 / 3"_qs << QStringList{};
    QTest::newRow("double click on 選択 toggles once") << 3 << 1 << u"D"_qs << u"1 / 3"_qs << QStringList{u"2"_qs};
    QTest::newRow("click elsewhere chooses nothing") << 3 << 1 << u"N"_qs << u"0 / 3"_qs << QStringList{};
    QTest::newRow("thousands grouped") << 1234 << 5 << u"AS"_qs << u"1,233 / 1,234"_qs << QStringList{};
}

void TestChoiceDialog::choosing()
{
    QFETCH(int, count);
    QFETCH(int, current);
    QFETCH(QString, steps);
    QFETCH(QString, counter);
    QFETCH(QStringList, chosen);

    test::UiSession s;
    auto d = openDialog(count, current);
    d->show();
    QVERIFY(QTest::qWaitForWindowActive(d.get()));
    ui::DataGrid *grid = d->choiceGrid();
    for (QChar step : steps) {
        grid->setFocus();
        switch (step.unicode()) {
        case u'S': d->A_SELECT->trigger(); break;
        case u'A': d->A_ALL_ON->trigger(); break;
        case u'C': d->A_ALL_OFF->trigger(); break;
        case u'_': QTest::keyClick(grid, Qt::Key_Space); break;
        case u'E': QTest::keyClick(grid, Qt::Key_Return); break;
        case u'^': QTest::keyClick(grid, Qt::Key_A, Qt::ControlModifier); break;
        case u'K':
        case u'D':
        case u'N': {
            int column = 0;
            for (int c = 0; c < grid->model()->columnCount(); ++c)
                if ((grid->fieldOfColumn(c) == u"CHOICE") != (step == u'N'))
                    column = c;
            const QPoint at = grid->visualRect(grid->model()->index(d->rows().currentIndex(), column)).center();
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
            if (step == u'D') // the second click of a double click, as the platform sends it
                QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
            break;
        }
        }
    }
    QCOMPARE(d->countLabel()->text(), counter);
    if (count < 1000)
        QCOMPARE(d->chosenValues(u"CODE"), chosen);
    QCOMPARE(d->chosenCount(), d->chosenValues(u"CODE").size());
    if (count > 0)
        QCOMPARE(d->rows().currentIndex(), current);
    QVERIFY(d->isVisible()); // Enter chose a row and left the dialog open
}

void TestChoiceDialog::okNeedsAChoice()
{
    test::UiSession s;
    auto d = openDialog(3, 1);
    d->show();
    d->B_OK->click();
    QCOMPARE(s.messages.texts(u"warning"_qs), QStringList{u"印刷する見本を選択してください。"_qs});
    QVERIFY(!d->confirmed());
    QVERIFY(d->isVisible());

    d->A_SELECT->trigger();
    d->B_OK->click();
    QVERIFY(d->confirmed());
    QCOMPARE(d->result(), int(QDialog::Accepted));
    QCOMPARE(d->chosenValues(u"NAME"), QStringList{u"見本2"_qs});

    auto cancelled = openDialog(3);
    cancelled->show();
    cancelled->A_ALL_ON->trigger();
    cancelled->B_CANCEL->click();
    QVERIFY(!cancelled->confirmed());
    QCOMPARE(cancelled->result(), int(QDialog::Rejected));
}

void TestChoiceDialog::minimumSize()
{
    test::UiSession s;
    auto d = openDialog(3);
    d->show();
    QCOMPARE(d->size(), QSize(700, 400)); // the designed size while none is stored
    d->resize(300, 100);
    QCOMPARE(d->size(), QSize(611, 296));
}

void TestChoiceDialog::keptFromOneOpeningToTheNext_data()
{
    QTest::addColumn<bool>("keepLayouts");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("layouts kept, OK") << true << true;
    QTest::newRow("layouts kept, cancelled") << true << false;
    QTest::newRow("layouts not kept") << false << false;
}

// A fresh settings folder each time: the first opening has nothing stored.
void TestChoiceDialog::keptFromOneOpeningToTheNext()
{
    QFETCH(bool, keepLayouts);
    QFETCH(bool, accepted);
    test::UiSession s;
    s.config.kankyo.GRID_SAVE = keepLayouts;
    QVERIFY(!QFile::exists(ui::gridLayoutPath(kWindow)));

    QVector<ui::GridColumn> arranged;
    {
        auto d = openDialog(3);
        d->show();
        d->resize(900, 520);
        QHeaderView *h = d->choiceGrid()->horizontalHeader();
        h->resizeSection(2, 200);         // 名称 wider
        h->moveSection(h->visualIndex(2), 1); // and before コード
        arranged = d->choiceGrid()->columns();
        QCOMPARE(arranged.at(1).field, u"NAME"_qs);
        if (accepted) {
            d->A_SELECT->trigger();
            d->ok();
        } else {
            d->close(); // as the title bar's close button
        }
        QVERIFY(!d->isVisible());
    }
    QCOMPARE(QFile::exists(ui::gridLayoutPath(kWindow)), keepLayouts);

    auto again = openDialog(3);
    again->show();
    QCOMPARE(again->size(), QSize(900, 520));
    QCOMPARE(again->countLabel()->text(), u"0 / 3"_qs); // the choice is not kept
    const QVector<ui::GridColumn> columns = again->choiceGrid()->columns();
    if (keepLayouts) {
        QCOMPARE(columns.at(1).field, u"NAME"_qs);
        QCOMPARE(columns.at(1).width, 200);
    } else {
        QCOMPARE(columns.at(1).field, u"CODE"_qs);
        QCOMPARE(columns.at(2).width, 120);
    }
    // The frozen columns still follow the grid after the layout was read.
    QVERIFY(again->choiceGrid()->findChild<ui::FrozenColumns *>());
}

QTEST_MAIN(TestChoiceDialog)
#include "tst_choice_dialog.moc"
