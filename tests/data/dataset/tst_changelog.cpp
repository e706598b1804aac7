// The change log: row states, cancelUpdates, mergeChangeLog.
#include "DataSetFixture.h"

#include <QTest>

using namespace tamarack;
using namespace tamarack::data;
using namespace tamarack::data::test;

// Each slot builds a fresh dataset from makeLines, so no slot depends on another slot's edits or
// on the order the slots run in.
class TestChangeLog : public QObject {
    Q_OBJECT

private slots:
    void statesThroughInsertEditDelete();
    void insertedRowStaysInsertedAndVanishesWhenDeleted();
    void modifiedThenDeletedIsDeletedWithOriginals();
    void editBackToOriginalIsNoChange();
    void cancelUpdatesRestoresEverything();
    void mergeMakesCurrentOriginalAndLogStaysUntilThen();
};

namespace {

// Looks up a field of a change-log row image by name. It returns an "<absent>" text when the log
// has no such field or the image is shorter, such as the empty original of an inserted row. The
// comparison then fails visibly instead of indexing out of range.
Value at(const ChangeLog &log, const std::vector<Value> &values, const char *field)
{
    const int i = log.fieldIndex(QAnyStringView(field));
    return i < 0 || size_t(i) >= values.size() ? Value(u"<absent>"_s) : values[size_t(i)];
}

} // namespace

void TestChangeLog::statesThroughInsertEditDelete()
{
    auto ds = makeLines();
    QVERIFY(!ds->hasPendingChanges());
    QVERIFY(ds->changeLog().isEmpty());

    // Row 01 starts with KINGAKU 100 and CD 10, and the original image checked below must still
    // show those values.
    ds->locate("LINE_ID", u"01"_s);
    ds->field("KINGAKU").setValue(dec("150"));
    // SORT_COLUMN is written along with the real changes to show that it never reaches the log.
    ds->field("SORT_COLUMN").setValue(1);
    ds->post();
    ds->append();
    ds->field("LINE_ID").setValue(u"05"_s);
    ds->field("KINGAKU").setValue(dec("5"));
    ds->post();
    ds->locate("LINE_ID", u"03"_s);
    ds->remove();
    // Further edits of an already modified row keep its place in the log.
    ds->locate("LINE_ID", u"01"_s);
    ds->field("CD").setValue(u"11"_s);
    ds->post();

    const ChangeLog log = ds->changeLog();
    QCOMPARE(log.fields.size(), 6); // the in-memory SORT_COLUMN is not written back
    QCOMPARE(log.fieldIndex("SORT_COLUMN"), -1);
    // There are three entries: modified 01, inserted 05 and deleted 03. Row 01 was posted twice
    // but still appears once, at the front.
    QCOMPARE(log.changes.size(), size_t(3));

    const RowChange &modified = log.changes[0];
    QCOMPARE(modified.state, RowState::Modified);
    QCOMPARE(at(log, modified.original, "KINGAKU"), dec("100"));
    QCOMPARE(at(log, modified.current, "KINGAKU"), dec("150"));
    QCOMPARE(at(log, modified.original, "CD"), Value(u"10"_s));
    QCOMPARE(at(log, modified.current, "CD"), Value(u"11"_s));

    const RowChange &inserted = log.changes[1];
    QCOMPARE(inserted.state, RowState::Inserted);
    // An inserted row has no original image, so its checks read the current image only.
    QVERIFY(inserted.original.empty());
    QCOMPARE(at(log, inserted.current, "LINE_ID"), Value(u"05"_s));
    // SU was never written for row 05, so the log carries null rather than a default zero.
    QCOMPARE(at(log, inserted.current, "SU"), Value());

    const RowChange &deleted = log.changes[2];
    QCOMPARE(deleted.state, RowState::Deleted);
    // A deleted row has no current image, and its values come from the original.
    QVERIFY(deleted.current.empty());
    QCOMPARE(at(log, deleted.original, "LINE_ID"), Value(u"03"_s));
    // Row 03's KINGAKU is null in the fixture and stays null in the original image.
    QCOMPARE(at(log, deleted.original, "KINGAKU"), Value());

    // Row handles lead back to the rows still present.
    QVERIFY(ds->moveToRow(inserted.row));
    QCOMPARE(ds->field("LINE_ID").asText(), u"05"_s);
    // The handle of a deleted row no longer resolves, so moveToRow reports false instead of
    // landing on another row.
    QVERIFY(!ds->moveToRow(deleted.row));
}

void TestChangeLog::insertedRowStaysInsertedAndVanishesWhenDeleted()
{
    auto ds = makeLines();
    ds->append();
    ds->field("LINE_ID").setValue(u"05"_s);
    ds->post();
    // The row was just posted as new. A second post changes its values but keeps its state
    // Inserted, not Modified.
    ds->field("KINGAKU").setValue(dec("9"));
    ds->post();
    ChangeLog log = ds->changeLog();
    QCOMPARE(log.changes.size(), size_t(1));
    QCOMPARE(log.changes[0].state, RowState::Inserted);
    QCOMPARE(at(log, log.changes[0].current, "KINGAKU"), dec("9"));

    // Deleting a row that exists only in the log drops it entirely, with no Deleted entry left
    // behind.
    ds->remove();
    QVERIFY(!ds->hasPendingChanges());
    QVERIFY(ds->changeLog().isEmpty());
    QCOMPARE(ids(*ds), u"01,02,03,04"_s);
}

void TestChangeLog::modifiedThenDeletedIsDeletedWithOriginals()
{
    auto ds = makeLines();
    ds->locate("LINE_ID", u"02"_s);
    ds->field("CD").setValue(u"99"_s);
    ds->field("KINGAKU").setValue(dec("1"));
    ds->post();
    ds->field("SU").setValue(7); // pending, dropped by the delete
    ds->remove();

    const ChangeLog log = ds->changeLog();
    QCOMPARE(log.changes.size(), size_t(1));
    const RowChange &c = log.changes[0];
    QCOMPARE(c.state, RowState::Deleted);
    // The original image holds the fixture values from before the posted edit (CD 20, KINGAKU
    // 250.5, SU 2), not the edited ones.
    QCOMPARE(at(log, c.original, "CD"), Value(u"20"_s));
    QCOMPARE(at(log, c.original, "KINGAKU"), dec("250.5"));
    QCOMPARE(at(log, c.original, "SU"), Value(2));
}

void TestChangeLog::editBackToOriginalIsNoChange()
{
    auto ds = makeLines();
    // The cursor starts on row 01, whose stored KINGAKU is 100. Writing 100 back after 1 equals
    // the original, so the Modified state clears.
    ds->field("KINGAKU").setValue(dec("1"));
    ds->post();
    QCOMPARE(ds->currentRowState(), RowState::Modified);
    ds->field("KINGAKU").setValue(dec("100"));
    ds->post();
    QCOMPARE(ds->currentRowState(), RowState::Unchanged);
    QVERIFY(!ds->hasPendingChanges());

    // Null is not zero here either.
    ds->locate("LINE_ID", u"03"_s);
    // Decimal4() is zero, not null. Writing it over row 03's null KINGAKU therefore counts as a
    // change.
    ds->field("KINGAKU").setValue(Decimal4());
    ds->post();
    QCOMPARE(ds->currentRowState(), RowState::Modified);
}

void TestChangeLog::cancelUpdatesRestoresEverything()
{
    auto ds = makeLines();
    // The clone is a second cursor on the same data, and cancelUpdates must also end its pending
    // edit.
    auto other = ds->clone();
    ds->locate("LINE_ID", u"02"_s);
    ds->field("KINGAKU").setValue(dec("1"));
    ds->post();
    ds->locate("LINE_ID", u"03"_s);
    ds->remove();
    ds->first();
    // insert() at the first row places the new row 00 in front of 01.
    ds->insert();
    ds->field("LINE_ID").setValue(u"00"_s);
    ds->post();
    ds->locate("LINE_ID", u"04"_s);
    ds->field("CD").setValue(u"44"_s); // still being edited
    other->moveTo(1);
    other->field("SU").setValue(20); // another cursor's pending edit

    // This undoes posted edits, the delete and the insert, and discards the unposted edits of both
    // this cursor and the clone.
    ds->cancelUpdates();
    QCOMPARE(ds->state(), DataSetState::Browse);
    QCOMPARE(other->state(), DataSetState::Browse);
    QVERIFY(!ds->hasPendingChanges());
    QCOMPARE(ids(*ds), u"01,02,03,04"_s); // the deleted row is back in its place
    QCOMPARE(ids(*other), u"01,02,03,04"_s);
    QCOMPARE(ds->field("LINE_ID").asText(), u"04"_s); // the cursor stays where it was
    QCOMPARE(ds->field("CD").asText(), u"40"_s);
    ds->locate("LINE_ID", u"02"_s);
    QCOMPARE(ds->field("KINGAKU").value(), dec("250.5"));
    // 100 + 250.5 + 1000 = 1350.5. The null row 03 adds nothing, and row 02 is back at 250.5.
    QCOMPARE(ds->sum("KINGAKU"), *Decimal4::parse(u"1350.5"_s));
    // fieldAt reads row 1 without moving the clone's cursor. SU is 2 again, so the clone's
    // unposted 20 was thrown away.
    QCOMPARE(other->fieldAt(1, ds->fieldIndex("SU")).value(), Value(2));
}

void TestChangeLog::mergeMakesCurrentOriginalAndLogStaysUntilThen()
{
    auto ds = makeLines();
    ds->field("KINGAKU").setValue(dec("1"));
    ds->post();
    ds->append();
    ds->field("LINE_ID").setValue(u"05"_s);
    ds->post();
    ds->locate("LINE_ID", u"03"_s);
    ds->remove();

    // Writing back takes a snapshot; a failed write leaves the log as it was.
    const ChangeLog attempt = ds->changeLog();
    QCOMPARE(attempt.changes.size(), size_t(3));
    // changeCount counts the same three entries the snapshot holds.
    QCOMPARE(ds->changeCount(), 3);
    // Taking the log again without merging yields identical entries, so a retry after a failed
    // write sends exactly the same changes.
    const ChangeLog retry = ds->changeLog();
    QCOMPARE(retry.changes.size(), attempt.changes.size());
    for (size_t i = 0; i < retry.changes.size(); ++i) {
        QCOMPARE(retry.changes[i].state, attempt.changes[i].state);
        QCOMPARE(retry.changes[i].row, attempt.changes[i].row);
        QVERIFY(retry.changes[i].original == attempt.changes[i].original);
        QVERIFY(retry.changes[i].current == attempt.changes[i].current);
    }

    // After the commit.
    ds->mergeChangeLog();
    QVERIFY(!ds->hasPendingChanges());
    // After the merge, row 03 is gone for good and row 05 keeps its place at the end.
    QCOMPARE(ids(*ds), u"01,02,04,05"_s);
    ds->first();
    QCOMPARE(ds->currentRowState(), RowState::Unchanged);
    // The committed 1 is now the row's original, so the row reads Unchanged with that value.
    QCOMPARE(ds->field("KINGAKU").value(), dec("1"));

    // The merged values are the new originals.
    ds->field("KINGAKU").setValue(dec("2"));
    ds->post();
    ds->last();
    ds->remove();
    const ChangeLog log = ds->changeLog();
    QCOMPARE(log.changes.size(), size_t(2));
    // The original of row 01 is the merged 1, not the fixture's 100.
    QCOMPARE(at(log, log.changes[0].original, "KINGAKU"), dec("1"));
    QCOMPARE(log.changes[1].state, RowState::Deleted);
    QCOMPARE(at(log, log.changes[1].original, "LINE_ID"), Value(u"05"_s));
    // cancelUpdates goes back only to the last merge, so row 05 returns and row 03 does not.
    ds->cancelUpdates();
    QCOMPARE(ids(*ds), u"01,02,04,05"_s);
    ds->first();
    QCOMPARE(ds->field("KINGAKU").value(), dec("1"));
}

QTEST_GUILESS_MAIN(TestChangeLog)
#include "tst_changelog.moc"
