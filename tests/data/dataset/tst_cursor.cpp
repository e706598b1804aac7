// Cursor movement, edit/insert/post/cancel/delete and the dataset events.
#include "DataSetFixture.h"

#include <QTest>

using namespace tamarack;
using namespace tamarack::data;
using namespace tamarack::data::test;

// Every slot opens its own dataset, so cursor positions and handlers never carry over between
// slots.
class TestCursor : public QObject {
    Q_OBJECT

private slots:
    void navigation();
    void locate();
    void insertGoesBeforeCurrentAppendAtEnd();
    void cancelledInsertReturnsToPreviousRow();
    void refusedPostKeepsEditAndCursor();
    void movingPostsPendingEdit();
    void eventOrder();
    void deleteLoopAndRefusedDelete();
    void editBufferIsPrivateUntilPost();
    void requiredFieldRefusesPost();
    void sortOrderFollowsPosts();
    void writeOnEmptyDataSetAppends();
    void closedAndReadOnlyDataSetsRefuseEdits();
};

void TestCursor::navigation()
{
    auto ds = makeLines();
    QStringList seen;
    // The loop ends because eof turns true when next() is called at the last row, not because the
    // cursor moves past it.
    for (ds->first(); !ds->eof(); ds->next())
        seen << ds->field("LINE_ID").asText();
    QCOMPARE(seen.join(u','), u"01,02,03,04"_s);
    QCOMPARE(ds->recNo(), 4); // next() at the last row stays there

    seen.clear();
    for (ds->last(); !ds->bof(); ds->prior())
        seen << ds->field("LINE_ID").asText();
    QCOMPARE(seen.join(u','), u"04,03,02,01"_s);
    // currentIndex counts from 0 while recNo counts from 1. After prior() at the first row, bof is
    // set and the index is 0.
    QCOMPARE(ds->currentIndex(), 0);

    // setRecNo counts from 1, so 3 lands on row 03 at index 2.
    ds->setRecNo(3);
    QCOMPARE(ds->field("LINE_ID").asText(), u"03"_s);
    QVERIFY(!ds->bof() && !ds->eof());
    // moveTo takes a 0-based index, so 4 is one past the last of four rows and throws instead of
    // clamping.
    QVERIFY_THROWS_EXCEPTION(DataSetError, ds->moveTo(4));

    // This is an open dataset with no rows. first() sets both bof and eof, recNo is 0, and reading
    // a field gives null instead of throwing.
    auto empty = std::make_unique<DataSet>(u"CDS_EMPTY"_s, QVector<FieldDef>{FieldDef::integer(u"N"_s)});
    empty->open();
    empty->first();
    QVERIFY(empty->bof() && empty->eof());
    QCOMPARE(empty->recNo(), 0);
    QVERIFY(empty->field("N").isNull());
}

void TestCursor::locate()
{
    auto ds = makeLines();
    QVERIFY(ds->locate("CD", u"30"_s));
    QCOMPARE(ds->field("LINE_ID").asText(), u"03"_s);
    QVERIFY(ds->locate("KINGAKU", 1000)); // coerced to the field's type
    QCOMPARE(ds->field("LINE_ID").asText(), u"04"_s);
    // A failed locate leaves the cursor where it was, still on row 04.
    QVERIFY(!ds->locate("CD", u"99"_s));
    QCOMPARE(ds->field("LINE_ID").asText(), u"04"_s);
    // With several fields, a row matches only if every pair matches. Row 02 is the first row with
    // JISSEKI_ID J1 and SU 2.
    QVERIFY(ds->locate({u"JISSEKI_ID"_s, u"SU"_s}, {Value(u"J1"_s), Value(2)}));
    QCOMPARE(ds->field("LINE_ID").asText(), u"02"_s);
    QVERIFY(ds->locate("KINGAKU", Value())); // null matches null
    QCOMPARE(ds->field("LINE_ID").asText(), u"03"_s);
}

void TestCursor::insertGoesBeforeCurrentAppendAtEnd()
{
    auto ds = makeLines();
    // insert() places the new row at the cursor's index and pushes row 02 down. recordCount
    // already counts the new row before the post.
    ds->moveTo(1);
    ds->insert();
    QCOMPARE(ds->state(), DataSetState::Insert);
    QCOMPARE(ds->recordCount(), 5);
    QCOMPARE(ds->currentIndex(), 1);
    ds->field("LINE_ID").setValue(u"05"_s);
    ds->post();
    QCOMPARE(ids(*ds), u"01,05,02,03,04"_s);
    QCOMPARE(ds->field("LINE_ID").asText(), u"05"_s);

    ds->first();
    // append() adds at the end wherever the cursor stands, here from the first row.
    ds->append();
    ds->field("LINE_ID").setValue(u"06"_s);
    ds->post();
    QCOMPARE(ids(*ds), u"01,05,02,03,04,06"_s);
    QCOMPARE(ds->currentIndex(), 5);

    // The natural order is the data's, so a second cursor sees it too.
    auto other = ds->clone();
    QCOMPARE(ids(*other), u"01,05,02,03,04,06"_s);
}

void TestCursor::cancelledInsertReturnsToPreviousRow()
{
    auto ds = makeLines();
    ds->moveTo(2);
    // The cursor leaves row 03 for the new row and returns when the insert is cancelled. Each move
    // fires one AfterScroll, hence 2.
    int scrolls = 0;
    ds->on(DataSetEvent::AfterScroll, [&](DataSet &) { ++scrolls; });
    ds->append();
    ds->field("LINE_ID").setValue(u"05"_s);
    ds->cancel();
    QCOMPARE(ds->state(), DataSetState::Browse);
    QCOMPARE(ds->recordCount(), 4);
    QCOMPARE(ds->field("LINE_ID").asText(), u"03"_s);
    QCOMPARE(scrolls, 2);
    QVERIFY(!ds->hasPendingChanges());

    // remove() on a row being inserted is a cancel.
    ds->insert();
    ds->remove();
    // The cancelled insert leaves no row behind, and the count stays at four.
    QCOMPARE(ds->recordCount(), 4);
    QVERIFY(!ds->hasPendingChanges());
}

void TestCursor::refusedPostKeepsEditAndCursor()
{
    auto ds = makeLines();
    // The before-post handler refuses by returning a non-empty message and accepts by returning an
    // empty string.
    ds->onBeforePost([](DataSet &d) {
        return d.field("CD").isNull() ? u"コードNoを入力してください。"_s : QString();
    });
    ds->moveTo(1);
    ds->insert();
    ds->field("LINE_ID").setValue(u"05"_s);

    try {
        // post throws OperationRefused carrying the handler's message. The row stays in Insert
        // state with the typed values intact.
        ds->post();
        QFAIL("post was not refused");
    } catch (const OperationRefused &e) {
        QCOMPARE(e.message(), u"コードNoを入力してください。"_s);
    }
    QCOMPARE(ds->state(), DataSetState::Insert);
    QCOMPARE(ds->field("LINE_ID").asText(), u"05"_s);

    // Moving posts first; refused, the cursor stays on the new row.
    QVERIFY_THROWS_EXCEPTION(OperationRefused, ds->next());
    QCOMPARE(ds->currentIndex(), 1);
    QString why;
    // tryPost reports the same refusal through its return value and the out-string instead of
    // throwing.
    QVERIFY(!ds->tryPost(&why));
    QCOMPARE(why, u"コードNoを入力してください。"_s);

    ds->field("CD").setValue(u"50"_s);
    // With CD filled in, the implicit post succeeds. next() then moves from the new row at index 1
    // on to row 02.
    ds->next();
    QCOMPARE(ds->state(), DataSetState::Browse);
    QCOMPARE(ids(*ds), u"01,05,02,03,04"_s);
    QCOMPARE(ds->field("LINE_ID").asText(), u"02"_s);
}

void TestCursor::movingPostsPendingEdit()
{
    auto ds = makeLines();
    int posts = 0;
    ds->on(DataSetEvent::AfterPost, [&](DataSet &) { ++posts; });
    ds->field("KINGAKU").setValue(dec("111"));
    ds->moveTo(0); // the same row: no post
    QCOMPARE(ds->state(), DataSetState::Edit);
    QCOMPARE(posts, 0);
    // Leaving the row posts the pending edit exactly once before the move.
    ds->next();
    QCOMPARE(posts, 1);
    QCOMPARE(ds->state(), DataSetState::Browse);
    ds->first();
    QCOMPARE(ds->field("KINGAKU").asDecimal(), Decimal4::fromInt(111));
    // Row 01 now holds the posted 111 and is marked Modified against its original 100.
    QCOMPARE(ds->currentRowState(), RowState::Modified);
}

void TestCursor::eventOrder()
{
    auto ds = makeLines();
    QStringList log;
    const QList<std::pair<DataSetEvent, QString>> names = {
        {DataSetEvent::BeforeInsert, u"BeforeInsert"_s}, {DataSetEvent::NewRecord, u"NewRecord"_s},
        {DataSetEvent::AfterInsert, u"AfterInsert"_s},   {DataSetEvent::BeforeEdit, u"BeforeEdit"_s},
        {DataSetEvent::AfterEdit, u"AfterEdit"_s},       {DataSetEvent::AfterPost, u"AfterPost"_s},
        {DataSetEvent::BeforeCancel, u"BeforeCancel"_s}, {DataSetEvent::AfterCancel, u"AfterCancel"_s},
        {DataSetEvent::AfterDelete, u"AfterDelete"_s},   {DataSetEvent::BeforeScroll, u"BeforeScroll"_s},
        {DataSetEvent::AfterScroll, u"AfterScroll"_s},
    };
    // Each registered event appends its own name to log, so the lists compared below show the
    // firing order.
    for (const auto &[event, name] : names)
        ds->on(event, [&log, name = name](DataSet &) { log << name; });
    ds->onBeforePost([&](DataSet &) { log << u"BeforePost"_s; return QString(); });
    ds->onBeforeDelete([&](DataSet &) { log << u"BeforeDelete"_s; return QString(); });
    // Defaults written in new-record fire the change handlers without an edit.
    ds->on(DataSetEvent::NewRecord, [](DataSet &d) { d.field("LINE_ID").setValue(u"05"_s); });
    ds->field("LINE_ID").onChange([&](const Field &) { log << u"LINE_ID changed"_s; });

    // Appending scrolls to the new row, so BeforeScroll follows BeforeInsert and AfterScroll comes
    // last.
    ds->append();
    QCOMPARE(log, (QStringList{u"BeforeInsert"_s, u"BeforeScroll"_s, u"NewRecord"_s, u"LINE_ID changed"_s,
                               u"AfterInsert"_s, u"AfterScroll"_s}));
    log.clear();
    ds->post();
    QCOMPARE(log, (QStringList{u"BeforePost"_s, u"AfterPost"_s}));
    log.clear();
    // Writing a field in Browse starts an edit, firing BeforeEdit and AfterEdit. cancel then puts
    // CD back to null.
    ds->field("CD").setValue(u"99"_s);
    ds->cancel();
    QCOMPARE(log, (QStringList{u"BeforeEdit"_s, u"AfterEdit"_s, u"BeforeCancel"_s, u"AfterCancel"_s}));
    QCOMPARE(ds->field("CD").value(), Value());
    log.clear();
    // Removing the appended row 05 moves the cursor to row 04. That move produces the scroll
    // events around AfterDelete.
    ds->remove();
    QCOMPARE(log, (QStringList{u"BeforeDelete"_s, u"BeforeScroll"_s, u"AfterDelete"_s, u"AfterScroll"_s}));
    QCOMPARE(ds->field("LINE_ID").asText(), u"04"_s);
}

void TestCursor::deleteLoopAndRefusedDelete()
{
    auto ds = makeLines();
    ds->first();
    // remove() leaves the cursor on the following row, so next() is called only when nothing was
    // deleted. Rows 03 and 04 carry J2 and are removed.
    while (!ds->eof()) {
        if (ds->field("JISSEKI_ID").asText() == u"J2"_s)
            ds->remove();
        else
            ds->next();
    }
    QCOMPARE(ids(*ds), u"01,02"_s);

    // A non-empty message refuses the delete, so remove throws and both remaining rows stay.
    ds->onBeforeDelete([](DataSet &) { return u"削除できません。"_s; });
    QVERIFY_THROWS_EXCEPTION(OperationRefused, ds->remove());
    QCOMPARE(ids(*ds), u"01,02"_s);
}

void TestCursor::editBufferIsPrivateUntilPost()
{
    auto ds = makeLines();
    auto other = ds->clone();
    // The unposted 5 lives in this cursor's buffer. The clone still reads 100, and sum still
    // totals the stored rows to 1350.5.
    ds->field("KINGAKU").setValue(dec("5"));
    QCOMPARE(ds->field("KINGAKU").asDecimal(), Decimal4::fromInt(5));
    QCOMPARE(other->field("KINGAKU").asDecimal(), Decimal4::fromInt(100));
    QCOMPARE(ds->sum("KINGAKU"), *Decimal4::parse(u"1350.5"_s));
    ds->post();
    QCOMPARE(other->field("KINGAKU").asDecimal(), Decimal4::fromInt(5));
    // After the post the stored 5 replaces 100: 1350.5 - 100 + 5 = 1255.5. The clone sees it too.
    QCOMPARE(ds->sum("KINGAKU"), *Decimal4::parse(u"1255.5"_s));

    ds->field("KINGAKU").setValue(dec("6"));
    // cancel discards only the unposted 6 and goes back to the posted 5.
    ds->cancel();
    QCOMPARE(ds->field("KINGAKU").asDecimal(), Decimal4::fromInt(5));
}

void TestCursor::requiredFieldRefusesPost()
{
    // The field is required and titled, and the refusal message must name the title.
    DataSet ds(u"CDS_REQ"_s, {FieldDef::text(u"CD"_s, 4).setRequired().setTitle(u"コードNo"_s)});
    ds.open();
    ds.append();
    try {
        ds.post();
        QFAIL("post was not refused");
    } catch (const OperationRefused &e) {
        QVERIFY(e.message().contains(u"コードNo"_s));
    }
    ds.field("CD").setValue(u"1"_s);
    ds.post();
    QCOMPARE(ds.recordCount(), 1);
}

void TestCursor::sortOrderFollowsPosts()
{
    auto ds = makeLines();
    ds->locate("LINE_ID", u"02"_s);
    // Sorting by KINGAKU gives null (row 03), then 100, 250.5 and 1000.
    ds->setSortFields({u"KINGAKU"_s});
    QCOMPARE(ids(*ds), u"03,01,02,04"_s); // null first
    QCOMPARE(ds->field("LINE_ID").asText(), u"02"_s); // sorting keeps the current row

    ds->field("KINGAKU").setValue(dec("5000"));
    // The sorted order only changes on post, so an open edit never reshuffles rows under the
    // cursor.
    QCOMPARE(ids(*ds), u"03,01,02,04"_s); // not before the post
    ds->post();
    // Row 02's 5000 is now the largest amount, so row 02 moves last and the cursor follows it.
    QCOMPARE(ids(*ds), u"03,01,04,02"_s);
    QCOMPARE(ds->field("LINE_ID").asText(), u"02"_s);

    // Ties keep the natural order (all SORT_COLUMN null here).
    ds->setSortFields({u"SORT_COLUMN"_s});
    QCOMPARE(ids(*ds), u"01,02,03,04"_s);
    // The browse windows' descending order: number the ascending rows downwards.
    ds->setSortFields({u"CD"_s});
    int n = ds->recordCount();
    for (ds->first(); !ds->eof(); ds->next()) {
        ds->field("SORT_COLUMN").setValue(n--);
        ds->post();
    }
    ds->setSortFields({u"SORT_COLUMN"_s, u"LINE_ID"_s});
    QCOMPARE(ids(*ds), u"04,03,02,01"_s);
    QCOMPARE(ds->changeCount(), 1); // the amount; the in-memory numbering is not a change
}

void TestCursor::writeOnEmptyDataSetAppends()
{
    DataSet ds(u"CDS_NEW"_s, {FieldDef::text(u"CD"_s, 4)});
    ds.open();
    // Writing a field of an open dataset with no rows starts an insert instead of an edit.
    ds.field("CD").setValue(u"1"_s);
    QCOMPARE(ds.state(), DataSetState::Insert);
    ds.post();
    QCOMPARE(ds.recordCount(), 1);
    QCOMPARE(ds.currentRowState(), RowState::Inserted);
}

void TestCursor::closedAndReadOnlyDataSetsRefuseEdits()
{
    auto ds = makeLines();
    // While read-only, both an explicit edit and an implicit one through a field write throw
    // DataSetError.
    ds->setReadOnly(true);
    QVERIFY_THROWS_EXCEPTION(DataSetError, ds->edit());
    QVERIFY_THROWS_EXCEPTION(DataSetError, ds->field("CD").setValue(u"1"_s));
    ds->setReadOnly(false);
    ds->close();
    // close() drops the rows and makes the dataset Inactive. Afterwards even navigation throws.
    QCOMPARE(ds->state(), DataSetState::Inactive);
    QCOMPARE(ds->recordCount(), 0);
    QVERIFY_THROWS_EXCEPTION(DataSetError, ds->append());
    QVERIFY_THROWS_EXCEPTION(DataSetError, ds->first());
}

QTEST_GUILESS_MAIN(TestCursor)
#include "tst_cursor.moc"
