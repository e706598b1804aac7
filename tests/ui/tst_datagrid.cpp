// The data grid: saved column layouts, fitting a column, the current row in both directions,
// and the browse window's use of them.
#include "data/dataset/DataSet.h"
#include "data/dataset/DataSetModel.h"
#include "data/settings/WindowSettings.h"
#include "support/UiSession.h"
#include "ui/BrowseWindow.h"
#include "ui/DataGrid.h"
#include "ui/Guarded.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QtTest>
#include <QLabel>
#include <QLineEdit>

using namespace tamarack;
using ui::GridColumn;

namespace {

// The designed columns shared by the tests; the fitting test's fixed widths (60 and 150) come from
// CD and BIKOU here.
QVector<GridColumn> designed()
{
    return {{u"CD"_qs, u"コードNo"_qs, 60}, {u"NAME"_qs, u"名称"_qs, 200}, {u"BIKOU"_qs, u"備考"_qs, 150}};
}

// Loads three rows that give only CD and NAME, so BIKOU is null in every row. The data set belongs
// to `parent`; callers that pass nullptr hold it in a unique_ptr themselves.
data::DataSet *sample(QObject *parent)
{
    auto *ds = new data::DataSet(u"CDS_SAMPLE"_qs,
                                 {data::FieldDef::text(u"CD"_qs, 5), data::FieldDef::text(u"NAME"_qs, 50),
                                  data::FieldDef::text(u"BIKOU"_qs, 100)},
                                 parent);
    ds->loadRows({u"CD"_qs, u"NAME"_qs}, std::vector<std::vector<Value>>{{Value(u"1"_qs), Value(u"a"_qs)},
                                                                       {Value(u"2"_qs), Value(u"b"_qs)},
                                                                       {Value(u"3"_qs), Value(u"c"_qs)}});
    return ds;
}

// One string per column, "FIELD:width:title", with "-" after the width of a hidden column: {CD,
// コードNo, 40, false} gives "CD:40-:コードNo". Comparing string lists shows a failing column by name.
QStringList fields(const QVector<GridColumn> &cols)
{
    QStringList out;
    for (const GridColumn &c : cols)
        out << c.field + u':' + QString::number(c.width) + (c.visible ? QString() : u"-"_qs) + u':' + c.title;
    return out;
}

// The smallest browse window: a fixed list, the base does the rest.
class SampleBrowse : public ui::BrowseWindow {
public:
    SampleBrowse()
        : ui::BrowseWindow({u"F_sample"_qs, u"見本"_qs, u"【見本】"_qs, u"見本(&A)"_qs, u"見本"_qs, u"CD"_qs, designed(), u"BIKOU"_qs})
    {
        setListDataSet(sample(this));
    }
    int loads = 0;

protected:
    // Counts the loads so a test can check that showing the window loaded the list exactly once;
    // updateCountAndActions fills the count label ("3 件").
    void loadList() override { ++loads; updateCountAndActions(); }
    void insertRow() override {}
    void editRow() override {}
    void deleteRow() override {}
};

} // namespace

class TestDataGrid : public QObject {
    Q_OBJECT

private slots:
    // The saved layout holds a field the designed set lacks (GONE), a hidden column and changed
    // widths and titles, so a round trip checks all four properties.
    void layoutFilesKeepOrderWidthTitleAndVisibility()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"sub/F_x.grd"_qs);
        QVector<GridColumn> saved = {{u"NAME"_qs, u"品名"_qs, 180}, {u"GONE"_qs, u"x"_qs, 10}, {u"CD"_qs, u"コードNo"_qs, 40, false}};
        QVERIFY(ui::writeGridLayout(path, saved)); // creates the folder
        const auto read = ui::readGridLayout(path);
        QVERIFY(read);
        QCOMPARE(fields(*read), fields(saved));
        // Unknown fields are dropped, new ones keep their designed place at the end.
        QCOMPARE(fields(ui::mergeGridLayout(designed(), *read)),
                 (QStringList{u"NAME:180:品名"_qs, u"CD:40-:コードNo"_qs, u"BIKOU:150:備考"_qs}));
        // A file cut off in the middle of its JSON must read as no layout, just as a missing file
        // does.
        QFile broken(dir.filePath(u"broken.grd"_qs));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("{\"columns\": [");
        broken.close();
        QVERIFY(!ui::readGridLayout(broken.fileName()));
        QVERIFY(!ui::readGridLayout(dir.filePath(u"missing.grd"_qs)));
    }

    void gridAppliesLayoutAndReportsScreenOrder()
    {
        QTemporaryDir dir;
        QWidget holder;
        ui::DataGrid grid(&holder);
        grid.setDataSet(sample(&holder), designed());
        // moveSection changes only the visual order; columns() must report screen order, so BIKOU
        // comes first. setColumnHidden(1) hides NAME, shown with "-".
        grid.horizontalHeader()->moveSection(2, 0); // the user drags BIKOU to the front
        grid.setColumnHidden(1, true);
        QCOMPARE(fields(grid.columns()), (QStringList{u"BIKOU:150:備考"_qs, u"CD:60:コードNo"_qs, u"NAME:200-:名称"_qs}));
        const QString path = dir.filePath(u"F_x.grd"_qs);
        QVERIFY(grid.saveLayout(path));

        ui::DataGrid again(&holder);
        again.setDataSet(sample(&holder), designed());
        QVERIFY(again.loadLayout(path));
        QCOMPARE(fields(again.columns()), fields(grid.columns()));
        // The second grid's model column 0 is 備考, where the designed order has CD: loading the
        // layout reorders the model columns themselves, not only the header's visual order.
        QCOMPARE(again.dataModel()->headerData(0, Qt::Horizontal).toString(), u"備考"_qs);
    }

    void fittingNarrowsOnlyWhenItHelps_data()
    {
        QTest::addColumn<int>("gridWidth");
        QTest::addColumn<int>("expected");
        // Others take 60 + 150 (+1 each), the fitted column's own extra 1, frame and scroll bar.
        const int fixed = 60 + 1 + 150 + 1 + 1;
        QWidget probe;
        ui::DataGrid g(&probe);
        // Both frame sides plus the vertical scroll bar, taken from the style so the widths hold
        // on any platform style.
        const int chrome = 2 * g.frameWidth() + g.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &g);
        // The grid leaves exactly 120 pixels for NAME, so its designed 200 is narrowed to 120.
        QTest::newRow("narrowed") << fixed + chrome + 120 << 120;
        // 300 pixels of room is more than 200: the column keeps its width.
        QTest::newRow("already fits: never widened") << fixed + chrome + 300 << 200;
        // The other columns leave negative room, so the width stays 200.
        QTest::newRow("others fill the grid: unchanged") << fixed + chrome - 10 << 200;
    }

    void fittingNarrowsOnlyWhenItHelps()
    {
        QFETCH(int, gridWidth);
        QFETCH(int, expected);
        QWidget holder;
        ui::DataGrid grid(&holder);
        grid.setDataSet(sample(&holder), designed());
        grid.resize(gridWidth, 200);
        grid.GRID_COLWIDTH_CONTROL(u"NAME"_qs, 1);
        // A field the grid does not show must be ignored; the check below still finds NAME at 120,
        // 200 or 200.
        grid.GRID_COLWIDTH_CONTROL(u"NOT_THERE"_qs, 1);
        QCOMPARE(grid.columns()[1].width, expected);
    }

    void currentRowFollowsBothWays()
    {
        QWidget holder;
        ui::DataGrid grid(&holder);
        data::DataSet *ds = sample(&holder);
        grid.setDataSet(ds, designed());
        // Moving the data set moves the grid's current row (row 2); setting the grid's current
        // index then moves the data set back to the row with CD "1".
        ds->last();
        QCOMPARE(grid.currentIndex().row(), 2);
        grid.setCurrentIndex(grid.model()->index(0, 1));
        QCOMPARE(ds->field(u"CD").asText(), u"1"_qs);
        QSignalSpy activated(&grid, &ui::DataGrid::rowActivated);
        QSignalSpy up(&grid, &ui::DataGrid::upFromFirstRow);
        // On the first row, Return emits rowActivated once and Up emits upFromFirstRow once.
        QTest::keyClick(&grid, Qt::Key_Return);
        QTest::keyClick(&grid, Qt::Key_Up);
        QCOMPARE(activated.count(), 1);
        QCOMPARE(up.count(), 1);
        // Ctrl+Delete in the grid must not delete a row: the count stays 3.
        QTest::keyClick(&grid, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(ds->recordCount(), 3);
    }

    // An editable grid opens a cell editor wherever its current cell goes. Moves made by code
    // (a walk over the rows, a filter switched off and on) must stand, and text typed in an
    // open editor reaches its own row before an action runs.
    void codeMovesStandBesideAnOpenCellEditor()
    {
        test::UiSession session;
        auto *ds = sample(nullptr);
        // Declared before the grid, so the grid is destroyed first and never outlives its data
        // set.
        std::unique_ptr<data::DataSet> owner(ds);
        ui::DataGrid grid;
        grid.setDataSet(ds, designed());
        // With every edit trigger, changing the current cell opens an editor, which the next check
        // finds under the viewport.
        grid.setEditTriggers(QAbstractItemView::AllEditTriggers);
        grid.show();
        grid.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&grid));
        grid.setFocus();
        grid.setCurrentIndex(grid.dataModel()->index(0, 1));
        QVERIFY(grid.viewport()->findChild<QLineEdit *>());
        // Moves back and forth (1, 2, 0, 2) must each land on both the data set and the grid
        // although an editor is open.
        for (int i : {1, 2, 0, 2}) {
            ds->moveTo(i);
            QCOMPARE(ds->currentIndex(), i);
            QCOMPARE(grid.currentIndex().row(), i);
        }
        // With CD "2" filtered out, index 1 is the row with CD "3"; with the filter off that same
        // row is index 2.
        ds->setFilter([](const data::RowRef &r) { return r.value(u"CD").toText() != u"2"; });
        ds->setFiltered(true);
        ds->moveTo(1);
        QCOMPARE(ds->field(u"CD").asText(), u"3"_qs);
        ds->setFiltered(false);
        ds->moveTo(2);
        QCOMPARE(ds->field(u"CD").asText(), u"3"_qs);
        QCOMPARE(grid.currentIndex().row(), 2);

        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(editor && grid.isAncestorOf(editor));
        const QString field = grid.fieldOfColumn(grid.currentIndex().column());
        editor->setText(u"typed"_qs);
        // The text typed in the open editor on row 2 must be written to row 2 before the move, not
        // to row 0 where the data set goes; row 0 keeps "1" or "a", depending on which column is
        // current.
        ui::guarded([&] {
            ds->post();
            ds->moveTo(0);
        });
        QCOMPARE(ds->currentIndex(), 0);
        QCOMPARE(ds->rowAt(2).field(field).asText(), u"typed"_qs);
        QCOMPARE(ds->rowAt(0).field(field).asText(), field == u"CD" ? u"1"_qs : u"a"_qs);
    }

    // Ctrl+C/X/V act on the current cell's text when its editor is closed.
    void clipboardKeysActOnTheCellText()
    {
        test::UiSession session;
        auto *ds = sample(nullptr);
        std::unique_ptr<data::DataSet> owner(ds);
        ui::DataGrid grid;
        grid.setDataSet(ds, designed());
        // Without the current-change trigger the editor stays closed, so the clipboard keys reach
        // the grid itself.
        grid.setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
        grid.show();
        grid.setCurrentIndex(grid.dataModel()->index(0, 1));
        QTest::keySequence(&grid, QKeySequence::Copy);
        QCOMPARE(QGuiApplication::clipboard()->text(), u"a"_qs);
        grid.setCurrentIndex(grid.dataModel()->index(2, 1));
        // Pastes "a", copied from row 0, into NAME of row 2; post commits it before the row is
        // read back.
        QTest::keySequence(&grid, QKeySequence::Paste);
        ds->post();
        ds->last();
        QCOMPARE(ds->field(u"NAME").asText(), u"a"_qs);
        grid.setCurrentIndex(grid.dataModel()->index(1, 1));
        // Cut puts "b" on the clipboard and leaves NAME of row 1 null.
        QTest::keySequence(&grid, QKeySequence::Cut);
        ds->post();
        QCOMPARE(QGuiApplication::clipboard()->text(), u"b"_qs);
        ds->moveTo(1);
        QVERIFY(ds->field(u"NAME").isNull());
        // A read-only grid copies but never changes.
        grid.setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid.setCurrentIndex(grid.dataModel()->index(0, 1));
        // With no edit triggers the grid is read-only: Cut must leave "a" in place.
        QTest::keySequence(&grid, QKeySequence::Cut);
        ds->moveTo(0);
        QCOMPARE(ds->field(u"NAME").asText(), u"a"_qs);
    }

    void browseWindowKeepsItsLayoutWhenAsked()
    {
        test::UiSession s;
        // The layout file is named after the window, under the GRID_PATH that UiSession points
        // into its temporary folder.
        const QString file = s.config.path.GRID_PATH + u"/F_sample.grd"_qs;
        {
            auto *w = new SampleBrowse;
            w->show();
            QCOMPARE(w->loads, 1);
            QCOMPARE(w->countLabel()->text(), u"3 件"_qs);
            // Closing writes the changed width (77) to the layout file and the window's geometry
            // to its settings.
            w->grid()->horizontalHeader()->resizeSection(0, 77);
            w->close(); // frees itself
        }
        const auto saved = ui::readGridLayout(file);
        QVERIFY(saved);
        QCOMPARE(saved->first().width, 77);
        QVERIFY(settings::WindowSettings(u"F_sample"_qs).geometry());

        auto *w = new SampleBrowse;
        w->show();
        QCOMPARE(w->grid()->columns().first().width, 77);
        // GRID_SAVE is turned off while the window is open; closing then must not overwrite the
        // file, which keeps 77.
        s.config.kankyo.GRID_SAVE = false;
        w->grid()->horizontalHeader()->resizeSection(0, 90);
        w->close();
        QCOMPARE(ui::readGridLayout(file)->first().width, 77);
        // rowCountText does not group thousands; groupedRowCountText puts a comma every three
        // digits.
        QCOMPARE(ui::rowCountText(1234), u"1234 件"_qs);
        QCOMPARE(ui::groupedRowCountText(1234), u"1,234 件"_qs);
    }
};

QTEST_MAIN(TestDataGrid)
#include "tst_datagrid.moc"
