// DataSetModel: a grid's view of a dataset, checked by QAbstractItemModelTester.
#include "DataSetFixture.h"
#include "data/dataset/DataSetModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace tamarack;
using namespace tamarack::data;
using namespace tamarack::data::test;

class TestModel : public QObject {
    Q_OBJECT

private slots:
    void followsEveryKindOfChange();
    void textGoesThroughHandlers();
    void refusedEditKeepsTheValue();
    void frozenBulkChangeIsOneReset();
    void currentRowBothWays();
};

namespace {

const QVector<DataSetModel::Column> kColumns = {
    {u"LINE_ID"_s, u"No"_s}, {u"JISSEKI_ID"_s, u"実績"_s}, {u"KINGAKU"_s, {}}, {u"SU"_s, u"数量"_s}};

// The model shows exactly the dataset's rows, in order, with the dataset's text.
void checkMirrors(const DataSetModel &model, DataSet &ds)
{
    QCOMPARE(model.rowCount(), ds.recordCount());
    for (int r = 0; r < model.rowCount(); ++r) {
        for (int c = 0; c < model.columnCount(); ++c)
            QCOMPARE(model.index(r, c).data().toString(), ds.fieldAt(r, model.fieldOfColumn(c)).text());
    }
}

} // namespace

void TestModel::followsEveryKindOfChange()
{
    auto ds = makeLines();
    DataSetModel model(ds.get());
    model.setColumns(kColumns);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    auto other = ds->clone();

    const std::vector<std::pair<const char *, std::function<void()>>> steps = {
        {"insert in the middle", [&] { ds->moveTo(2); ds->insert(); ds->field("LINE_ID").setValue(u"05"_s); }},
        {"post the insert", [&] { ds->post(); }},
        {"append and cancel", [&] { ds->append(); ds->field("LINE_ID").setValue(u"06"_s); ds->cancel(); }},
        {"edit in place", [&] { ds->first(); ds->field("KINGAKU").setValue(dec("123456")); }},
        {"post the edit", [&] { ds->post(); }},
        {"delete", [&] { ds->moveTo(1); ds->remove(); }},
        {"sort", [&] { ds->setSortFields({u"KINGAKU"_s}); }},
        {"a post moves the row", [&] { ds->first(); ds->field("KINGAKU").setValue(dec("99999")); ds->post(); }},
        {"an insert lands in order", [&] {
             ds->append(); ds->field("LINE_ID").setValue(u"07"_s); ds->field("KINGAKU").setValue(dec("150")); ds->post(); }},
        {"filter", [&] {
             ds->setFilter([](const RowRef &r) { return r.value("JISSEKI_ID") == Value(u"J1"_s); });
             ds->setFiltered(true); }},
        {"a posted row leaves the filter", [&] { ds->first(); ds->field("JISSEKI_ID").setValue(u"J9"_s); ds->post(); }},
        {"unfilter, unsort", [&] { ds->setFiltered(false); ds->setSortFields({}); }},
        {"another cursor edits", [&] { other->last(); other->field("SU").setValue(77); other->post(); }},
        {"another cursor inserts", [&] { other->first(); other->insert(); other->field("LINE_ID").setValue(u"08"_s); other->post(); }},
        {"another cursor deletes", [&] { other->last(); other->remove(); }},
        {"insert here while another cursor inserts", [&] {
             ds->moveTo(1); ds->insert(); ds->field("LINE_ID").setValue(u"09"_s);
             other->first(); other->insert(); other->field("LINE_ID").setValue(u"10"_s); other->post(); }},
        {"another cursor deletes above our new row", [&] { other->first(); other->remove(); }},
        {"post our new row", [&] { ds->post(); }},
        {"cancel updates", [&] { ds->cancelUpdates(); }},
        {"reload", [&] { ds->loadRows({u"LINE_ID"_s}, std::vector<std::vector<Value>>{{u"A"_s}, {u"B"_s}}); }},
        {"close", [&] { ds->close(); }},
        {"open and append", [&] { ds->open(); ds->append(); ds->field("LINE_ID").setValue(u"C"_s); ds->post(); }},
    };
    for (const auto &[what, step] : steps) {
        step();
        checkMirrors(model, *ds);
        if (QTest::currentTestFailed())
            QFAIL(what);
    }
}

void TestModel::textGoesThroughHandlers()
{
    auto ds = makeLines();
    ds->field("JISSEKI_ID").setGetText([](const Field &f, bool) { return u"code:"_s + f.asText(); });
    DataSetModel model(ds.get());
    model.setColumns(kColumns);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);

    QCOMPARE(model.columnCount(), 4);
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), u"実績"_s);
    QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), u"KINGAKU"_s); // the field's own title
    QCOMPARE(model.index(2, 1).data().toString(), u"code:J2"_s);
    QCOMPARE(model.index(3, 2).data(Qt::DisplayRole).toString(), u"1,000"_s);
    QCOMPARE(model.index(3, 2).data(Qt::EditRole).toString(), u"1000"_s);
    QCOMPARE(model.index(2, 2).data().toString(), QString()); // null
    QVERIFY(model.index(3, 2).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight);

    // All fields when no columns are given.
    DataSetModel all(ds.get());
    QCOMPARE(all.columnCount(), ds->fieldCount());
    QCOMPARE(all.columnOfField(u"SORT_COLUMN"_s), 6);
}

void TestModel::refusedEditKeepsTheValue()
{
    auto ds = makeLines();
    ds->field("JISSEKI_ID").setSetText([](const Field &, const QString &text) {
        return text.startsWith(u'J') ? SetTextResult::accept(text) : SetTextResult::refuse(u"該当なし"_s);
    });
    DataSetModel model(ds.get());
    model.setColumns(kColumns);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy refused(&model, &DataSetModel::editRefused);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    QVERIFY(!model.setData(model.index(2, 1), u"X1"_s));
    QCOMPARE(refused.count(), 1);
    QCOMPARE(refused.at(0).at(0).toString(), u"該当なし"_s);
    QCOMPARE(model.index(2, 1).data().toString(), u"J2"_s);
    QCOMPARE(ds->currentIndex(), 2); // the edited row became current

    QVERIFY(model.setData(model.index(2, 1), u"J7"_s));
    QCOMPARE(model.index(2, 1).data().toString(), u"J7"_s);
    QVERIFY(changed.count() > 0);
    QCOMPARE(ds->state(), DataSetState::Edit);
    QVERIFY(!model.setData(model.index(2, 2), u"abc"_s)); // default conversion refuses too
    QCOMPARE(refused.count(), 2);

    // Read-only fields are not editable in the grid.
    auto ro = std::make_unique<DataSet>(u"CDS_RO"_s, QVector<FieldDef>{FieldDef::decimal(u"T"_s).setReadOnly()});
    ro->open();
    ro->append();
    DataSetModel roModel(ro.get());
    QVERIFY(!(roModel.flags(roModel.index(0, 0)) & Qt::ItemIsEditable));
    QVERIFY(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
}

void TestModel::frozenBulkChangeIsOneReset()
{
    auto ds = makeLines();
    DataSetModel model(ds.get());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    {
        ControlsFreeze freeze(*ds);
        while (!ds->isEmpty())
            ds->remove();
        for (int i = 0; i < 10; ++i) {
            ds->append();
            ds->field("LINE_ID").setValue(u"N%1"_s.arg(i));
            ds->post();
        }
        QCOMPARE(model.rowCount(), 4); // the grid still shows what it showed
    }
    QCOMPARE(reset.count(), 1);
    QCOMPARE(inserted.count(), 0);
    QCOMPARE(removed.count(), 0);
    QCOMPARE(changed.count(), 0);
    checkMirrors(model, *ds);
}

void TestModel::currentRowBothWays()
{
    auto ds = makeLines();
    DataSetModel model(ds.get());
    QSignalSpy current(&model, &DataSetModel::currentRowChanged);
    ds->moveTo(2);
    QCOMPARE(current.count(), 1);
    QCOMPARE(current.at(0).at(0).toInt(), 2);
    QCOMPARE(model.currentRow(), 2);

    QVERIFY(model.setCurrentRow(3));
    QCOMPARE(ds->field("LINE_ID").asText(), u"04"_s);

    // A pending edit that cannot be posted keeps the cursor.
    ds->onBeforePost([](DataSet &d) { return d.field("CD").isNull() ? u"コードNoを入力してください。"_s : QString(); });
    ds->field("CD").clear();
    QSignalSpy refused(&model, &DataSetModel::editRefused);
    QVERIFY(!model.setCurrentRow(0));
    QCOMPARE(refused.count(), 1);
    QCOMPARE(ds->currentIndex(), 3);
    QCOMPARE(ds->state(), DataSetState::Edit);
}

QTEST_GUILESS_MAIN(TestModel)
#include "tst_model.moc"
