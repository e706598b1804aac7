// Field writes, change-handler cascades, set-if-changed, set-text and get-text.
#include "DataSetFixture.h"
#include "data/dataset/ValueConvert.h"

#include <QTest>

using namespace tamarack;
using namespace tamarack::data;
using namespace tamarack::data::test;

// Each slot ending in _data fills the rows that the slot of the same name reads with QFETCH.
class TestFields : public QObject {
    Q_OBJECT

private slots:
    void cascadeStopsByItself();
    void setIfChanged_data();
    void setIfChanged();
    void setTextRefusalKeepsValue();
    void defaultSetText_data();
    void defaultSetText();
    void getTextShowsCodeForKey();
    void displayFormat_data();
    void displayFormat();
    void writeInBrowseEditsAndOnlyStoredFieldsModify();
    void calculatedAndLookedUpFields();
    void unconditionalCycleIsReportedNotOverflowed();
    void calculationOutOfRangeRefusesTheText();
    void valuesAreCoercedToTheFieldType();
};

namespace {

// Three decimal fields and one row, loaded with only A given as null, so every cascade test starts
// from an empty row.
std::unique_ptr<DataSet> abc()
{
    auto ds = std::make_unique<DataSet>(u"CDS_ABC"_s, QVector<FieldDef>{
        FieldDef::decimal(u"A"_s), FieldDef::decimal(u"B"_s), FieldDef::decimal(u"C"_s)});
    ds->loadRows({u"A"_s}, std::vector<std::vector<Value>>{{Value()}});
    return ds;
}

} // namespace

void TestFields::cascadeStopsByItself()
{
    auto ds = abc();
    int aCalls = 0, bCalls = 0, cCalls = 0;
    QStringList order;
    // A → B always written; B → C and C → B only when different, so the cycle B ↔ C settles.
    ds->field("A").onChange([&](const Field &f) {
        ++aCalls;
        order << u"A1"_s;
        // 5 + 1 = 6 goes to B, whose handler writes 12 to C. C's handler computes 6 for B, which
        // setIfChanged skips, ending the cycle.
        f.sibling("B").setValue(f.asDecimal() + Decimal4::fromInt(1));
    });
    ds->field("A").onChange([&](const Field &f) {
        // Runs after the whole cascade started by the first handler.
        order << u"A2:C=%1"_s.arg(f.sibling("C").asText());
    });
    ds->field("B").onChange([&](const Field &f) {
        ++bCalls;
        // setIfChanged fires nothing when the new value equals the stored one, which is what lets
        // the B and C handlers settle.
        f.sibling("C").setIfChanged(f.asDecimal() * Decimal4::fromInt(2));
    });
    ds->field("C").onChange([&](const Field &f) {
        ++cCalls;
        f.sibling("B").setIfChanged(f.asDecimal() / Decimal4::fromInt(2));
    });

    ds->field("A").setValue(Decimal4::fromInt(5));
    QCOMPARE(ds->field("B").value(), Value(Decimal4::fromInt(6)));
    QCOMPARE(ds->field("C").value(), Value(Decimal4::fromInt(12)));
    QCOMPARE(aCalls, 1);
    QCOMPARE(bCalls, 1);
    QCOMPARE(cCalls, 1);
    // The second A handler already sees C as 12, so the first handler's cascade completes before
    // later handlers of the same field run.
    QCOMPARE(order, (QStringList{u"A1"_s, u"A2:C=12"_s}));

    // The same value again: every setValue fires (A and B), setIfChanged does not (C).
    ds->field("A").setValue(Decimal4::fromInt(5));
    QCOMPARE(aCalls, 2);
    QCOMPARE(bCalls, 2);
    QCOMPARE(cCalls, 1);
}

void TestFields::setIfChanged_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<Value>("stored");
    QTest::addColumn<Value>("written");
    QTest::addColumn<bool>("writes");

    // Value() is null and Decimal4() is zero. setIfChanged treats them as different values.
    const Value null;
    const Value zero = Decimal4();
    QTest::newRow("null -> 0 writes") << u"KINGAKU"_s << null << zero << true;
    QTest::newRow("0 -> null writes") << u"KINGAKU"_s << zero << null << true;
    QTest::newRow("0 -> 0 skips") << u"KINGAKU"_s << zero << zero << false;
    QTest::newRow("null -> null skips") << u"KINGAKU"_s << null << null << false;
    // Integer 5 is coerced to decimal 5 before comparing, so it equals the stored value.
    QTest::newRow("5 -> integer 5 skips") << u"KINGAKU"_s << dec("5") << Value(5) << false;
    QTest::newRow("5 -> 5.0001 writes") << u"KINGAKU"_s << dec("5") << dec("5.0001") << true;
    QTest::newRow("integer null -> 0 writes") << u"SU"_s << null << Value(0) << true;
    // Empty text is not null, so replacing it with null counts as a write.
    QTest::newRow("empty text -> null writes") << u"CD"_s << Value(QString(u""_s)) << null << true;
    QTest::newRow("same text skips") << u"CD"_s << Value(u"A1"_s) << Value(u"A1"_s) << false;
}

void TestFields::setIfChanged()
{
    QFETCH(QString, field);
    QFETCH(Value, stored);
    QFETCH(Value, written);
    QFETCH(bool, writes);

    auto ds = makeLines();
    // The stored value is written and posted first, so each case starts from a Browse row holding
    // it.
    ds->field(field).setValue(stored);
    ds->post();
    int calls = 0;
    // The handler is attached after the setup write, so only setIfChanged's own firing is counted.
    ds->field(field).onChange([&](const Field &) { ++calls; });

    QCOMPARE(ds->field(field).setIfChanged(written), writes);
    QCOMPARE(calls, writes ? 1 : 0);
    // A real write starts an edit, while a skipped write leaves the dataset in Browse.
    QCOMPARE(ds->state(), writes ? DataSetState::Edit : DataSetState::Browse);
    // coerceToField gives the written value in the field's own type, e.g. integer 5 becomes
    // decimal 5 for KINGAKU.
    QCOMPARE(ds->field(field).value(), coerceToField(ds->field(field).def(), written));
}

void TestFields::setTextRefusalKeepsValue()
{
    auto ds = makeLines();
    const QHash<QString, QString> keyOfCode{{u"A"_s, u"0000000001"_s}, {u"B"_s, u"0000000002"_s}};
    int changes = 0;
    Field key = ds->field("JISSEKI_ID");
    key.onChange([&](const Field &) { ++changes; });
    // Empty text is accepted as null. An unknown code is refused with a message, and a known code
    // is accepted as its key.
    key.setSetText([&](const Field &, const QString &text) {
        if (text.isEmpty())
            return SetTextResult::accept(Value());
        if (!keyOfCode.contains(text))
            return SetTextResult::refuse(u"コードが見つかりません。"_s);
        return SetTextResult::accept(keyOfCode.value(text));
    });

    QString why;
    // The refused text leaves the old J1 in place, fires no change handler and starts no edit.
    QVERIFY(!key.setText(u"Z"_s, &why));
    QCOMPARE(why, u"コードが見つかりません。"_s);
    QCOMPARE(key.asText(), u"J1"_s);
    QCOMPARE(changes, 0);
    QCOMPARE(ds->state(), DataSetState::Browse);

    QVERIFY(key.setText(u"B"_s, &why));
    QCOMPARE(key.asText(), u"0000000002"_s);
    QCOMPARE(changes, 1);

    QVERIFY(key.setText(u""_s));
    QVERIFY(key.isNull());

    // A handler that writes for itself.
    Field cd = ds->field("CD");
    // handled() tells setText that this handler has written the fields itself, here CD in upper
    // case and its length into SU.
    cd.setSetText([](const Field &f, const QString &text) {
        f.setValue(text.toUpper());
        f.sibling("SU").setValue(int(text.size()));
        return SetTextResult::handled();
    });
    QVERIFY(cd.setText(u"abc"_s));
    QCOMPARE(cd.asText(), u"ABC"_s);
    QCOMPARE(ds->field("SU").asInt(), 3);

    // Read-only fields refuse typed text; code may still write them.
    auto ro = std::make_unique<DataSet>(u"CDS_RO"_s, QVector<FieldDef>{FieldDef::decimal(u"TOTAL"_s).setReadOnly()});
    ro->open();
    ro->field("TOTAL").setValue(Decimal4::fromInt(3));
    // setValue from code succeeded just above, but typed text is refused and 3 stays.
    QVERIFY(!ro->field("TOTAL").setText(u"9"_s, &why));
    QCOMPARE(ro->field("TOTAL").asDecimal(), Decimal4::fromInt(3));
}

void TestFields::defaultSetText_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<Value>("expected"); // the value afterwards

    // Grouping commas are stripped before parsing, and blank text gives null.
    QTest::newRow("decimal with grouping") << u"KINGAKU"_s << u"1,234.5"_s << true << dec("1234.5");
    QTest::newRow("decimal blank is null") << u"KINGAKU"_s << u" "_s << true << Value();
    QTest::newRow("decimal refused") << u"KINGAKU"_s << u"12a"_s << false << dec("100");
    // More than four decimal places is refused rather than rounded, and row 01's 100 stays.
    QTest::newRow("decimal too precise") << u"KINGAKU"_s << u"1.00005"_s << false << dec("100");
    // A DOUBLE PRECISION column gives back 15 significant digits exactly.
    QTest::newRow("decimal at the column's limit") << u"KINGAKU"_s << u"99,999,999,999.9999"_s << true << dec("99999999999.9999");
    // 100000000000 has twelve integer digits, one more than the limit case, so it is refused in
    // either sign.
    QTest::newRow("decimal beyond the column") << u"KINGAKU"_s << u"100000000000"_s << false << dec("100");
    QTest::newRow("negative beyond the column") << u"KINGAKU"_s << u"-100000000000"_s << false << dec("100");
    QTest::newRow("integer") << u"SU"_s << u"42"_s << true << Value(42);
    // 2147483648 is one past the largest 32-bit signed int, so row 01's SU keeps 1.
    QTest::newRow("integer beyond the column") << u"SU"_s << u"2147483648"_s << false << Value(1);
    QTest::newRow("integer refused") << u"SU"_s << u"4.2"_s << false << Value(1);
    // Dates are stored as UTC, and a date without a time becomes midnight.
    QTest::newRow("date") << u"LINE_DATE"_s << u"2013/7/5"_s << true
                          << Value(QDateTime(QDate(2013, 7, 5), QTime(0, 0), Qt::UTC));
    QTest::newRow("timestamp") << u"LINE_DATE"_s << u"2013/07/05 22:30"_s << true
                               << Value(QDateTime(QDate(2013, 7, 5), QTime(22, 30), Qt::UTC));
    // A day that does not exist in the month is refused, and row 01's null date stays.
    QTest::newRow("date refused") << u"LINE_DATE"_s << u"2013/02/30"_s << false << Value();
    QTest::newRow("text empty is null") << u"CD"_s << u""_s << true << Value();
}

void TestFields::defaultSetText()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QFETCH(Value, expected);

    auto ds = makeLines();
    QString why;
    QCOMPARE(ds->field(field).setText(text, &why), accepted);
    // why is filled exactly when the text is refused and left empty when it is accepted.
    QCOMPARE(why.isEmpty(), accepted);
    QCOMPARE(ds->field(field).value(), expected);
}

void TestFields::getTextShowsCodeForKey()
{
    // This code table maps TEATE_ID to TEATE_CD for the get-text handler below.
    auto codes = std::make_unique<DataSet>(u"CDS_T_TEATE"_s, QVector<FieldDef>{
        FieldDef::text(u"TEATE_ID"_s, 10), FieldDef::text(u"TEATE_CD"_s, 4)});
    codes->loadRows({u"TEATE_ID"_s, u"TEATE_CD"_s}, std::vector<std::vector<Value>>{
        {u"0000000007"_s, u"T7"_s}});
    auto ds = makeLines();
    ds->field("JISSEKI_ID").setValue(u"0000000007"_s);
    ds->post();
    // text() runs the handler and shows the code T7, while asText() keeps returning the stored
    // key.
    ds->field("JISSEKI_ID").setGetText([&](const Field &f, bool) {
        return codes->lookup("TEATE_ID", f.value(), "TEATE_CD").toText();
    });
    QCOMPARE(ds->field("JISSEKI_ID").text(), u"T7"_s);
    QCOMPARE(ds->field("JISSEKI_ID").asText(), u"0000000007"_s);
    // Row handles (as grids use) run the handler on their own row.
    QCOMPARE(ds->fieldAt(1, ds->fieldIndex("JISSEKI_ID")).text(), u""_s);
}

void TestFields::displayFormat_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("text");

    QTest::newRow("grouping") << u",0"_s << u"1234567"_s << u"1,234,567"_s;
    // Halves round away from zero: 1234.5 gives 1,235, -1234.5 gives -1,235, and -0.4 gives 0
    // without a sign.
    QTest::newRow("grouping rounds half away") << u",0"_s << u"1234.5"_s << u"1,235"_s;
    QTest::newRow("negative half away") << u"#,##0"_s << u"-1234.5"_s << u"-1,235"_s;
    QTest::newRow("small negative rounds to 0") << u",0"_s << u"-0.4"_s << u"0"_s;
    QTest::newRow("fixed decimals") << u"#,##0.00"_s << u"1000.5"_s << u"1,000.50"_s;
    QTest::newRow("optional decimals") << u"0.##"_s << u"7.5"_s << u"7.5"_s;
    QTest::newRow("optional decimals rounded") << u"0.##"_s << u"0.1667"_s << u"0.17"_s;
    // Without a format the number prints all of its own decimal digits.
    QTest::newRow("no format") << QString() << u"0.1667"_s << u"0.1667"_s;
}

void TestFields::displayFormat()
{
    QFETCH(QString, format);
    QFETCH(QString, number);
    QFETCH(QString, text);
    QCOMPARE(formatNumber(*Decimal4::parse(number), format), text);

    // Through a field: display text is formatted, edit text is not, null is empty.
    const Decimal4 n = *Decimal4::parse(number);
    auto ds = std::make_unique<DataSet>(u"CDS_FMT"_s, QVector<FieldDef>{FieldDef::decimal(u"KIN"_s).setFormat(format)});
    ds->open();
    ds->field("KIN").setValue(n);
    QCOMPARE(ds->field("KIN").text(), text);
    // editText gives the plain digits for typing, without grouping or rounding.
    QCOMPARE(ds->field("KIN").editText(), n.toString());
    ds->field("KIN").clear();
    // After clear() the field is null, and its display text is empty rather than a formatted zero.
    QCOMPARE(ds->field("KIN").text(), QString());
}

void TestFields::writeInBrowseEditsAndOnlyStoredFieldsModify()
{
    auto ds = makeLines();
    int edits = 0;
    ds->on(DataSetEvent::AfterEdit, [&](DataSet &) { ++edits; });

    // SORT_COLUMN is kept only in memory. Writing it starts an edit and the post keeps the value,
    // but the row stays Unchanged with nothing pending.
    ds->field("SORT_COLUMN").setValue(9);
    QCOMPARE(ds->state(), DataSetState::Edit);
    QCOMPARE(edits, 1);
    ds->post();
    QCOMPARE(ds->currentRowState(), RowState::Unchanged);
    QCOMPARE(ds->field("SORT_COLUMN").asInt(), 9);
    QVERIFY(!ds->hasPendingChanges());

    ds->field("KINGAKU").setValue(dec("101"));
    // The second write happens within the edit already open, so AfterEdit has fired twice in
    // total, once per edit.
    ds->field("KINGAKU").setValue(dec("102"));
    QCOMPARE(edits, 2);
    ds->post();
    QCOMPARE(ds->currentRowState(), RowState::Modified);
}

void TestFields::calculatedAndLookedUpFields()
{
    auto teate = std::make_unique<DataSet>(u"CDS_T_TEATE"_s, QVector<FieldDef>{
        FieldDef::text(u"TEATE_ID"_s, 10), FieldDef::text(u"TEATE_NAME"_s, 20)});
    teate->loadRows({u"TEATE_ID"_s, u"TEATE_NAME"_s}, std::vector<std::vector<Value>>{
        {u"J1"_s, u"深夜手当"_s}, {u"J2"_s, u"交通費"_s}});

    auto ds = std::make_unique<DataSet>(u"CDS_J_TEATE"_s, QVector<FieldDef>{
        FieldDef::text(u"JISSEKI_ID"_s, 10),
        FieldDef::decimal(u"KINGAKU"_s),
        FieldDef::text(u"TEATE_NAME"_s, 20).lookedUp(),
        FieldDef::decimal(u"DOUBLE_KIN"_s).calculated(),
    });
    // TEATE_NAME is read from the teate row whose TEATE_ID equals this row's JISSEKI_ID.
    ds->setLookup("TEATE_NAME", "JISSEKI_ID", teate.get(), "TEATE_ID", "TEATE_NAME");
    // The calculation runs per row from KINGAKU: null gives null, and 10 gives 20.
    ds->field("DOUBLE_KIN").setCalc([](const Field &f) {
        const Field kin = f.sibling("KINGAKU");
        return kin.isNull() ? Value() : Value(kin.asDecimal() + kin.asDecimal());
    });
    ds->loadRows({u"JISSEKI_ID"_s, u"KINGAKU"_s}, std::vector<std::vector<Value>>{
        {u"J1"_s, dec("10")}, {u"J9"_s, Value()}});

    QCOMPARE(ds->field("TEATE_NAME").asText(), u"深夜手当"_s);
    QCOMPARE(ds->field("DOUBLE_KIN").asDecimal(), Decimal4::fromInt(20));
    // Indexes 2 and 3 are TEATE_NAME and DOUBLE_KIN in declaration order. Row 1 has J9, which
    // teate lacks, and a null KINGAKU, so both are null.
    QCOMPARE(ds->fieldAt(1, 2).value(), Value()); // no such allowance
    QCOMPARE(ds->fieldAt(1, 3).value(), Value());

    // Computed from the row being edited, and following the lookup dataset.
    ds->field("JISSEKI_ID").setValue(u"J2"_s);
    QCOMPARE(ds->field("TEATE_NAME").asText(), u"交通費"_s);
    teate->locate("TEATE_ID", u"J2"_s);
    teate->field("TEATE_NAME").setValue(u"通勤手当"_s);
    teate->post();
    // The lookup reads teate's posted data each time, so the rename shows without touching this
    // dataset.
    QCOMPARE(ds->field("TEATE_NAME").asText(), u"通勤手当"_s);

    // Calculated fields refuse writes, and setCalc is refused on a stored field.
    QVERIFY_THROWS_EXCEPTION(DataSetError, ds->field("DOUBLE_KIN").setValue(dec("1")));
    QVERIFY_THROWS_EXCEPTION(DataSetError, ds->field("KINGAKU").setCalc([](const Field &) { return Value(); }));
}

void TestFields::unconditionalCycleIsReportedNotOverflowed()
{
    auto ds = abc();
    // A and B write each other unconditionally. The dataset throws DataSetError for the cycle
    // instead of recursing until the stack runs out.
    ds->field("A").onChange([](const Field &f) { f.sibling("B").setValue(f.value()); });
    ds->field("B").onChange([](const Field &f) { f.sibling("A").setValue(f.value()); });
    QVERIFY_THROWS_EXCEPTION(DataSetError, ds->field("A").setValue(dec("1")));
    // The dataset stays usable.
    ds->cancel();
    QCOMPARE(ds->state(), DataSetState::Browse);
    QVERIFY(ds->field("A").isNull());
}

// A typed value whose calculation leaves the range of amounts is refused with the
// system's message; the row keeps what it held, in browse and in edit alike.
void TestFields::calculationOutOfRangeRefusesTheText()
{
    auto ds = abc();
    ds->field("A").onChange([](const Field &f) {
        f.sibling("B").setValue(f.asDecimal() * Decimal4::fromInt(100000)); // overflows for large A
        f.sibling("C").setValue(Decimal4::fromInt(1));
    });
    ds->field("A").setValue(Decimal4::fromInt(2));
    ds->post();
    // The loop runs once from Browse and once from an open edit, and the refusal must keep the
    // state as it was in both.
    for (const bool editing : {false, true}) {
        if (editing)
            ds->edit();
        QString why;
        // 99999999999 * 100000 exceeds the amount range, so B's write fails and the whole typed
        // text is refused.
        QVERIFY(!ds->field("A").setText(u"99999999999"_s, &why));
        QCOMPARE(why, u"金額が大きすぎて計算できません。"_s);
        // A keeps 2 and B keeps 2 * 100000 = 200000, so nothing from the refused text remains.
        QCOMPARE(ds->field("A").asDecimal(), Decimal4::fromInt(2));
        QCOMPARE(ds->field("B").asDecimal(), Decimal4::fromInt(200000));
        QCOMPARE(ds->isEditing(), editing);
        QVERIFY(ds->field("A").setText(u"3"_s, &why));
        // 3 * 100000 = 300000 is within range, so this text is accepted.
        QCOMPARE(ds->field("B").asDecimal(), Decimal4::fromInt(300000));
        ds->post();
        // A is reset to 2 so that the second pass starts from the same values.
        ds->field("A").setValue(Decimal4::fromInt(2));
        ds->post();
    }
}

void TestFields::valuesAreCoercedToTheFieldType()
{
    auto ds = makeLines();
    // Integer 7 is stored as a Decimal4 because KINGAKU is a decimal field.
    ds->field("KINGAKU").setValue(7);
    QVERIFY(std::holds_alternative<Decimal4>(ds->field("KINGAKU").value().storage()));
    ds->field("SU").setValue(dec("3"));
    QCOMPARE(ds->field("SU").value(), Value(3));
    // A time alone goes into the date field with the fixed day checked below.
    ds->field("LINE_DATE").setValue(QTime(22, 0));
    QCOMPARE(ds->field("LINE_DATE").asDateTime(), QDateTime(QDate(1899, 12, 31), QTime(22, 0), Qt::UTC));
    // Text that is not a number, a fractional value for an integer field and an unknown field name
    // all throw DataSetError.
    QVERIFY_THROWS_EXCEPTION(DataSetError, ds->field("KINGAKU").setValue(u"abc"_s));
    QVERIFY_THROWS_EXCEPTION(DataSetError, ds->field("SU").setValue(dec("1.5")));
    QVERIFY_THROWS_EXCEPTION(DataSetError, ds->field("NO_SUCH_FIELD"));
}

QTEST_GUILESS_MAIN(TestFields)
#include "tst_fields.moc"
