// Filters, aggregates, clones (second cursors) and the display freeze.
#include "DataSetFixture.h"

#include <QSignalSpy>
#include <QTest>

using namespace tamarack;
using namespace tamarack::data;
using namespace tamarack::data::test;

class TestViews : public QObject {
    Q_OBJECT

private slots:
    void filterShowsMatchingRowsOnly();
    void postedRowLeavingTheFilterMovesTheCursor();
    void aggregatesOverVisibleCommittedRows();
    void aggregateField();
    void cloneMovesIndependentlyAndSharesChanges();
    void deleteThroughAnotherCursorEndsAnEditOnIt();
    void rollUpThroughACloneKeepsTheUsersPosition();
    void freezeEndsInOneReset();
};

namespace {

DataSet::FilterPredicate owner(const QString &jissekiId)
{
    return [jissekiId](const RowRef &r) { return r.value("JISSEKI_ID") == Value(jissekiId); };
}

} // namespace

void TestViews::filterShowsMatchingRowsOnly()
{
    auto ds = makeLines();
    ds->moveTo(2);
    int scrolls = 0;
    ds->on(DataSetEvent::AfterScroll, [&](DataSet &) { ++scrolls; });

    ds->setFilter(owner(u"J1"_s));
    QCOMPARE(ids(*ds), u"01,02,03,04"_s); // not filtered yet
    ds->setFiltered(true);
    QCOMPARE(ids(*ds), u"01,02"_s);
    QCOMPARE(ds->field("LINE_ID").asText(), u"01"_s);
    QCOMPARE(scrolls, 1);

    QStringList seen;
    for (ds->first(); !ds->eof(); ds->next())
        seen << ds->field("LINE_ID").asText();
    QCOMPARE(seen.join(u','), u"01,02"_s);
    QVERIFY(!ds->locate("LINE_ID", u"03"_s)); // hidden rows cannot be found

    // A pending edit is posted before the filter changes.
    ds->field("CD").setValue(u"22"_s);
    ds->setFilter(owner(u"J2"_s));
    QCOMPARE(ids(*ds), u"03,04"_s);
    QCOMPARE(ds->state(), DataSetState::Browse);
    QCOMPARE(ds->changeCount(), 1);

    ds->setFiltered(false);
    QCOMPARE(ids(*ds), u"01,02,03,04"_s);
}

void TestViews::postedRowLeavingTheFilterMovesTheCursor()
{
    auto ds = makeLines();
    ds->setFilter(owner(u"J1"_s));
    ds->setFiltered(true);
    int scrolls = 0;
    ds->on(DataSetEvent::AfterScroll, [&](DataSet &) { ++scrolls; });

    ds->field("JISSEKI_ID").setValue(u"J2"_s);
    QCOMPARE(ids(*ds), u"01,02"_s); // still shown while edited
    ds->post();
    QCOMPARE(ids(*ds), u"02"_s);
    QCOMPARE(ds->field("LINE_ID").asText(), u"02"_s);
    QCOMPARE(scrolls, 1);

    // A new row outside the filter disappears when posted.
    ds->append();
    ds->field("LINE_ID").setValue(u"05"_s);
    ds->field("JISSEKI_ID").setValue(u"J3"_s);
    QCOMPARE(ds->recordCount(), 2);
    ds->post();
    QCOMPARE(ids(*ds), u"02"_s);
    ds->setFiltered(false);
    QCOMPARE(ids(*ds), u"01,02,03,04,05"_s);
}

void TestViews::aggregatesOverVisibleCommittedRows()
{
    auto ds = makeLines();
    QCOMPARE(ds->sum("KINGAKU"), *Decimal4::parse(u"1350.5"_s));
    QCOMPARE(ds->aggregate("KINGAKU", AggregateOp::Count), Value(3)); // the null is not counted
    QCOMPARE(ds->aggregate("KINGAKU", AggregateOp::Min), dec("100"));
    QCOMPARE(ds->aggregate("KINGAKU", AggregateOp::Max), dec("1000"));
    QCOMPARE(ds->aggregate("SU", AggregateOp::Sum), Value(Decimal4::fromInt(10)));

    ds->setFilter(owner(u"J2"_s));
    ds->setFiltered(true);
    QCOMPARE(ds->sum("KINGAKU"), Decimal4::fromInt(1000));

    // Edits count once posted; inserts and deletes likewise.
    ds->last();
    ds->field("KINGAKU").setValue(dec("1"));
    QCOMPARE(ds->sum("KINGAKU"), Decimal4::fromInt(1000));
    ds->post();
    QCOMPARE(ds->sum("KINGAKU"), Decimal4::fromInt(1));
    ds->append();
    ds->field("JISSEKI_ID").setValue(u"J2"_s);
    ds->field("KINGAKU").setValue(dec("0.5"));
    ds->post();
    QCOMPARE(ds->sum("KINGAKU"), *Decimal4::parse(u"1.5"_s));
    ds->remove();
    ds->remove();
    QCOMPARE(ids(*ds), u"03"_s);

    // Only nulls, or no rows: null sum (reads as 0), zero count.
    QCOMPARE(ds->aggregate("KINGAKU", AggregateOp::Sum), Value());
    QCOMPARE(ds->sum("KINGAKU"), Decimal4());
    ds->setFilter(owner(u"NONE"_s));
    QCOMPARE(ds->aggregate("KINGAKU", AggregateOp::Sum), Value());
    QCOMPARE(ds->aggregate("KINGAKU", AggregateOp::Count), Value(0));
}

void TestViews::aggregateField()
{
    DataSet ds(u"CDS_KYUYO_KOJO_TSUKI"_s, {
        FieldDef::text(u"KOJO_ID"_s, 10),
        FieldDef::decimal(u"KINGAKU"_s),
        FieldDef::aggregate(u"SUM_KINGAKU"_s, AggregateOp::Sum, u"KINGAKU"_s).setFormat(u",0"_s),
    });
    ds.open();
    QVERIFY(ds.field("SUM_KINGAKU").isNull()); // none: null
    ds.append();
    ds.field("KINGAKU").setValue(dec("1500"));
    ds.post();
    ds.append();
    ds.field("KINGAKU").setValue(dec("2500"));
    ds.post();
    QCOMPARE(ds.field("SUM_KINGAKU").asDecimal(), Decimal4::fromInt(4000));
    QCOMPARE(ds.field("SUM_KINGAKU").text(), u"4,000"_s);
    QCOMPARE(ds.fieldAt(0, 2).asDecimal(), Decimal4::fromInt(4000)); // the same on every row
    QVERIFY_THROWS_EXCEPTION(DataSetError, ds.field("SUM_KINGAKU").setValue(dec("1")));
    QString why;
    QVERIFY(!ds.field("SUM_KINGAKU").setText(u"1"_s, &why));
}

void TestViews::cloneMovesIndependentlyAndSharesChanges()
{
    auto ds = makeLines();
    ds->setFilter(owner(u"J1"_s));
    ds->setFiltered(true);
    ds->last();
    int dsScrolls = 0, dsChanges = 0;
    ds->on(DataSetEvent::AfterScroll, [&](DataSet &) { ++dsScrolls; });
    ds->field("KINGAKU").onChange([&](const Field &) { ++dsChanges; });

    auto c = ds->clone(u"CDS_LINES_CLONE"_s);
    QCOMPARE(ids(*c), u"01,02"_s); // the filter comes along
    QCOMPARE(c->field("LINE_ID").asText(), u"01"_s);
    c->last();
    c->first();
    QCOMPARE(ds->field("LINE_ID").asText(), u"02"_s);
    QCOMPARE(dsScrolls, 0);

    // Edits through the clone reach the original (its handlers do not run).
    c->field("KINGAKU").setValue(dec("7"));
    c->post();
    ds->first();
    QCOMPARE(ds->field("KINGAKU").asDecimal(), Decimal4::fromInt(7));
    QCOMPARE(dsChanges, 0);
    QCOMPARE(ds->changeCount(), 1); // one change log for both

    // Rows inserted and deleted through the original reach the clone, cursor kept.
    c->last();
    ds->first();
    ds->insert();
    ds->field("LINE_ID").setValue(u"00"_s);
    ds->field("JISSEKI_ID").setValue(u"J1"_s);
    QCOMPARE(ids(*c), u"01,02"_s); // not before the post
    ds->post();
    QCOMPARE(ids(*c), u"00,01,02"_s);
    QCOMPARE(c->field("LINE_ID").asText(), u"02"_s);
    ds->locate("LINE_ID", u"02"_s);
    ds->remove();
    QCOMPARE(ids(*c), u"00,01"_s);
    QCOMPARE(c->field("LINE_ID").asText(), u"01"_s);

    // Later filter changes of the original are its own.
    ds->setFilter(owner(u"J2"_s));
    QCOMPARE(ids(*ds), u"03,04"_s);
    QCOMPARE(ids(*c), u"00,01"_s);

    // Closing the data closes every cursor on it.
    ds->close();
    QCOMPARE(c->state(), DataSetState::Inactive);
    QCOMPARE(c->recordCount(), 0);
}

void TestViews::deleteThroughAnotherCursorEndsAnEditOnIt()
{
    auto ds = makeLines();
    auto c = ds->clone();
    ds->moveTo(1);
    ds->field("CD").setValue(u"99"_s);
    c->moveTo(1);
    c->remove();
    QCOMPARE(ds->state(), DataSetState::Browse);
    QCOMPARE(ids(*ds), u"01,03,04"_s);
    QCOMPARE(ds->field("LINE_ID").asText(), u"03"_s);
    const ChangeLog log = ds->changeLog();
    QCOMPARE(log.changes.size(), size_t(1));
    QCOMPARE(log.changes[0].state, RowState::Deleted);
    QCOMPARE(log.changes[0].original[size_t(log.fieldIndex("CD"))], Value(u"20"_s));
}

void TestViews::rollUpThroughACloneKeepsTheUsersPosition()
{
    // A header holding the sum of its lines, recomputed after every post and
    // delete of a line through a second cursor on the filtered lines.
    DataSet header(u"CDS_JISSEKI_GENBA"_s, {FieldDef::text(u"JISSEKI_ID"_s, 10), FieldDef::decimal(u"S_BUZAI_KIN"_s)});
    header.loadRows({u"JISSEKI_ID"_s}, std::vector<std::vector<Value>>{{u"J1"_s}});
    auto lines = makeLines(u"CDS_J_BUZAI"_s);
    lines->setFilter(owner(u"J1"_s));
    lines->setFiltered(true);
    auto rollUp = [&](DataSet &d) {
        auto c = d.clone();
        const Value total = c->aggregate("KINGAKU", AggregateOp::Sum);
        if (header.field("S_BUZAI_KIN").setIfChanged(total))
            header.post();
    };
    lines->on(DataSetEvent::AfterPost, rollUp);
    lines->on(DataSetEvent::AfterDelete, rollUp);

    lines->first();
    lines->field("KINGAKU").setValue(dec("200"));
    lines->post();
    QCOMPARE(header.field("S_BUZAI_KIN").asDecimal(), *Decimal4::parse(u"450.5"_s));
    QCOMPARE(lines->field("LINE_ID").asText(), u"01"_s);
    lines->remove();
    lines->remove();
    QVERIFY(header.field("S_BUZAI_KIN").isNull()); // no line: null
    QCOMPARE(header.currentRowState(), RowState::Unchanged); // back to the loaded null
}

void TestViews::freezeEndsInOneReset()
{
    auto ds = makeLines();
    QSignalSpy inserted(ds.get(), &DataSet::rowsInserted);
    QSignalSpy removed(ds.get(), &DataSet::rowsRemoved);
    QSignalSpy changed(ds.get(), &DataSet::rowChanged);
    QSignalSpy reset(ds.get(), &DataSet::rowsReset);
    int posts = 0;
    ds->on(DataSetEvent::AfterPost, [&](DataSet &) { ++posts; });

    ds->disableControls();
    {
        ControlsFreeze nested(*ds);
        for (int i = 0; i < 3; ++i) {
            ds->append();
            ds->field("LINE_ID").setValue(u"1%1"_s.arg(i));
            ds->post();
        }
        ds->first();
        ds->remove();
        ds->field("CD").setValue(u"X"_s);
        ds->post();
    }
    QVERIFY(ds->controlsDisabled());
    QCOMPARE(reset.count(), 0);
    ds->enableControls();
    QVERIFY(!ds->controlsDisabled());

    QCOMPARE(posts, 4); // events still run while frozen
    QCOMPARE(inserted.count(), 0);
    QCOMPARE(removed.count(), 0);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(reset.count(), 1);
    QCOMPARE(ids(*ds), u"02,03,04,10,11,12"_s);

    // Unfrozen again: fine-grained signals.
    ds->field("CD").setValue(u"Y"_s);
    QVERIFY(changed.count() > 0);
    // A freeze with nothing changed ends without a reset.
    { ControlsFreeze idle(*ds); }
    QCOMPARE(reset.count(), 1);
}

QTEST_GUILESS_MAIN(TestViews)
#include "tst_views.moc"
