/*
 * Tests the address-label side of the reports. checkLabelSheet validates a sheet's measures,
 * labelPageMargins and labelRect derive whole-millimetre page margins and per-label rectangles
 * from it, and buildAddressLabels turns data-set rows into pages of five-line text boxes. Most
 * cases build a sheet in memory from twelveUp and change one field at a time. The last test goes
 * through a temporary database: it loads and saves the stored sheet, then prints every customer to
 * PDF and to a workbook.
 */
#include "MasterFixture.h"

#include "data/Schema.h"
#include "data/dataset/DataSet.h"
#include "reports/AddressLabels.h"
#include "reports/MasterListRows.h"
#include "reports/PageOutput.h"
#include "reports/ReportError.h"
#include "support/TempDatabase.h"

#include <QMarginsF>
#include <QtTest>

using namespace tamarack;
using namespace tamarack::reports;

// Lets QTest carry whole LabelSheet values as a data column in sheetChecks_data.
Q_DECLARE_METATYPE(tamarack::reports::LabelSheet)

namespace {

// Parses a millimetre literal into Decimal4 and dereferences the optional without a check, so the
// text must always parse.
Decimal4 mm(const char *text)
{
    return *Decimal4::parse(QString::fromLatin1(text));
}

// The common 12-up sheet: 2 × 6 labels of 86.4 × 42.3 mm.
LabelSheet twelveUp()
{
    // The checks below treat A4 as 210 × 297 mm. Here 18.6 + 2 × 86.4 = 191.4 mm across and 21.6 +
    // 6 × 42.3 = 275.4 mm down, so both fit.
    LabelSheet s;
    s.LABEL_ID = u"0000000001"_qs;
    s.LABEL_SIZE = u"A4"_qs;
    s.LABEL_COL = 2;
    s.LABEL_ROW = 6;
    s.LABEL_WIDTH = mm("86.4");
    s.LABEL_HEIGHT = mm("42.3");
    s.TOP_MARGIN = mm("21.6");
    s.LEFT_MARGIN = mm("18.6");
    s.MIDDLE_MARGIN = mm("0");
    s.WRITE_LEFT = mm("5");
    s.WRITE_TOP = mm("4");
    s.FONT_SIZE = 11;
    return s;
}

QStringList lines(const TextBox &box)
{
    // Collects each run's text in order, one entry per printed line, with its line ending kept.
    QStringList out;
    for (const TextRun &r : box.runs)
        out << r.text;
    return out;
}

} // namespace

// The label-sheet checks and the label pages.
class TestLabels : public QObject {
    Q_OBJECT
private slots:
    // Each case copies twelveUp and changes only the fields under test. An empty message means the
    // sheet must pass; field is the LabelField the problem points at, or -1 when there is none.
    void sheetChecks_data()
    {
        QTest::addColumn<LabelSheet>("sheet");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("field");
        LabelSheet s = twelveUp();
        QTest::newRow("fits") << s << QString() << -1;
        // 37.3 + 2 × 86.4 = 210.1 mm, one tenth past the paper width.
        s = twelveUp(); s.LEFT_MARGIN = mm("37.3");
        QTest::newRow("columns wider than the paper") << s << u"横幅設定が正しくありません。"_qs << int(LabelField::Width);
        // 37.2 + 172.8 = 210.0 mm fits exactly. It still passes with a 10 mm middle margin on top,
        // so the width check leaves the gap between columns out.
        s = twelveUp(); s.LEFT_MARGIN = mm("37.2"); s.MIDDLE_MARGIN = mm("10");
        QTest::newRow("the gap is not measured") << s << QString() << -1;
        // 43.3 + 6 × 42.3 = 297.1 mm, just past the paper height.
        s = twelveUp(); s.TOP_MARGIN = mm("43.3");
        QTest::newRow("rows taller than the paper") << s << u"縦幅設定が正しくありません。"_qs << int(LabelField::Height);
        // The inner offset is rounded to whole millimetres before the comparison. 86.49 becomes
        // 86, inside the 86.4 mm label; 86.5 becomes 87, beyond it.
        s = twelveUp(); s.WRITE_LEFT = mm("86.49");
        QTest::newRow("inner left rounds within") << s << QString() << -1;
        s = twelveUp(); s.WRITE_LEFT = mm("86.5");
        QTest::newRow("inner left rounds beyond") << s << u"印刷開始位置設定が正しくありません。"_qs << int(LabelField::WriteLeft);
        // An offset below zero is rejected with the same message.
        s = twelveUp(); s.WRITE_LEFT = mm("-0.6");
        QTest::newRow("inner left negative") << s << u"印刷開始位置設定が正しくありません。"_qs << int(LabelField::WriteLeft);
        // 43 mm is past the 42.3 mm label height.
        s = twelveUp(); s.WRITE_TOP = mm("43");
        QTest::newRow("inner top beyond") << s << u"印刷開始位置設定が正しくありません。"_qs << int(LabelField::WriteTop);
        s = twelveUp(); s.FONT_SIZE = 0;
        QTest::newRow("no font size") << s << u"フォントサイズが正しくありません。"_qs << int(LabelField::FontSize);
        s = twelveUp(); s.LABEL_COL = 0;
        QTest::newRow("no columns") << s << u"ラベル列数が正しくありません。"_qs << int(LabelField::Columns);
        s = twelveUp(); s.LABEL_ROW = -1;
        QTest::newRow("no rows") << s << u"ラベル行数が正しくありません。"_qs << int(LabelField::Rows);
        // A paper size the code has no measures for is rejected against the Size field.
        s = twelveUp(); s.LABEL_SIZE = u"B5"_qs;
        QTest::newRow("paper without measures") << s << u"用紙サイズが正しくありません。"_qs << int(LabelField::Size);
        // With two problems present, only the first failing check is reported, and the width check
        // runs before the font-size check.
        s = twelveUp(); s.LEFT_MARGIN = mm("37.3"); s.FONT_SIZE = 0;
        QTest::newRow("first failing check only") << s << u"横幅設定が正しくありません。"_qs << int(LabelField::Width);
    }
    // checkLabelSheet returns an empty optional for a printable sheet; otherwise it returns the
    // message and the field to point the user at.
    void sheetChecks()
    {
        QFETCH(LabelSheet, sheet);
        QFETCH(QString, message);
        QFETCH(int, field);
        const auto problem = checkLabelSheet(sheet);
        QCOMPARE(problem.has_value(), !message.isEmpty());
        if (problem) {
            QCOMPARE(problem->message, message);
            QCOMPARE(int(problem->field), field);
        }
    }

    // Page margins keep only the whole millimetres of the sheet's margins, and labelRect adds the
    // dropped fractions back inside each label's rectangle.
    void placesLabelsInWholeMillimetreMargins()
    {
        LabelSheet s = twelveUp();
        // 8.5 mm gives an 8 mm page margin and leaves 0.5 mm for the label offset.
        s.LEFT_MARGIN = mm("8.5");
        s.MIDDLE_MARGIN = mm("2.5");
        const QMarginsF m = labelPageMargins(s);
        QCOMPARE(m.left(), 8.0);
        QCOMPARE(m.top(), 21.0);
        QCOMPARE(m.right(), 29.0);  // 210 − 8 − 2 × 86.4 = 29.2
        QCOMPARE(m.bottom(), 22.0); // 297 − 21 − 6 × 42.3 = 22.2
        // For row 0, column 0, x is the leftover 0.5 mm plus WRITE_LEFT and y is the 0.6 mm left
        // from 21.6 plus WRITE_TOP. The text area loses the inner offset on both sides.
        const QRectF first = labelRect(s, 0, 0);
        QCOMPARE(first.x(), 0.5 + 5);
        QCOMPARE(first.y(), 0.6 + 4);
        QCOMPARE(first.width(), 86.4 - 10);
        QCOMPARE(first.height(), 42.3 - 8);
        // Row 5, column 1 moves one label width plus the middle margin across and five label
        // heights down. The sums are built from doubles, hence the tolerance.
        const QRectF last = labelRect(s, 5, 1);
        QVERIFY(qAbs(last.x() - (0.5 + 5 + 86.4 + 2.5)) < 1e-9);
        QVERIFY(qAbs(last.y() - (0.6 + 4 + 5 * 42.3)) < 1e-9);
    }

    // Prints 25 customer rows on the 12-up sheet; the last row has no postal code or address.
    void allRowsFillSheetsInOrder()
    {
        data::DataSet rows(u"CDS_Q_CUSTMOR"_qs, {data::FieldDef::text(u"CUST_NAME"_qs, 100),
                                                  data::FieldDef::text(u"KEISYO"_qs, 4),
                                                  data::FieldDef::text(u"YUBIN"_qs, 8),
                                                  data::FieldDef::text(u"ADDRESS1"_qs, 8),
                                                  data::FieldDef::text(u"ADDRESS2"_qs, 30),
                                                  data::FieldDef::text(u"ADDRESS3"_qs, 40),
                                                  data::FieldDef::text(u"ADDRESS4"_qs, 60),
                                                  data::FieldDef::text(u"ADDRESS5"_qs, 60)});
        rows.open();
        for (int i = 0; i < 25; ++i) {
            rows.append();
            rows.field(u"CUST_NAME").setValue(Value(u"契約先%1"_qs.arg(i + 1)));
            rows.field(u"KEISYO").setValue(Value(u"御中"_qs));
            // The 25th row keeps only CUST_NAME and KEISYO, to check how blank fields print.
            if (i != 24) {
                rows.field(u"YUBIN").setValue(Value(u"105-0001"_qs));
                rows.field(u"ADDRESS1").setValue(Value(u"東京都"_qs));
                rows.field(u"ADDRESS2").setValue(Value(u"港区"_qs));
                rows.field(u"ADDRESS5").setValue(Value(u"虎ノ門ビル"_qs));
            }
            rows.post();
        }
        // The cursor is placed before printing, so the test can check that it is restored and that
        // LabelRange::Current reads it.
        rows.moveTo(3);
        const ReportDocument all = buildAddressLabels(twelveUp(), LabelSource::Customers, rows, LabelRange::All);
        // 25 labels at 12 per sheet split 12 + 12 + 1 over three pages.
        QCOMPARE(all.pageCount(), 3);
        QCOMPARE(all.page(0).textBoxes().size(), 12);
        QCOMPARE(all.page(1).textBoxes().size(), 12);
        QCOMPARE(all.page(2).textBoxes().size(), 1);
        QCOMPARE(rows.currentIndex(), 3);
        // Address fields that share a line are joined without a separator, and every line ends in
        // CR LF. The last line joins CUST_NAME and KEISYO with a full-width space.
        QCOMPARE(lines(all.page(0).textBoxes()[1]),
                 (QStringList{u"105-0001\r\n"_qs, u"東京都港区\r\n"_qs, u"虎ノ門ビル\r\n"_qs, u" \r\n"_qs, u"契約先2　御中\r\n"_qs}));
        // Row by row: the second label of a sheet is the right-hand one of its first row.
        QCOMPARE(all.page(0).textBoxes()[1].rectMm, labelRect(twelveUp(), 0, 1));
        QCOMPARE(all.page(0).textBoxes()[2].rectMm, labelRect(twelveUp(), 1, 0));
        // Empty postal code and address still give five lines, blanks as one space.
        const TextBox &empty = all.page(2).textBoxes()[0];
        QCOMPARE(lines(empty), (QStringList{u" \r\n"_qs, u" \r\n"_qs, u" \r\n"_qs, u" \r\n"_qs, u"契約先25　御中\r\n"_qs}));
        // The postal-code line has its own font, the blank fourth line is set at 3 pt, and the
        // name line takes FONT_SIZE, 11.
        QCOMPARE(empty.runs[0].font, kPostalCodeFont);
        QCOMPARE(empty.runs[3].size, 3.0);
        QCOMPARE(empty.runs[4].size, 11.0);
        // The page margins are the sheet's 18.6 and 21.6 mm cut down to whole millimetres.
        const PageSetup &ps = all.page(0).pageSetup();
        QCOMPARE(ps.left, 18.0);
        QCOMPARE(ps.top, 21.0);
        QCOMPARE(ps.header, 5.0);

        // The Current range repeats the row under the cursor (index 3) on every label of a single
        // sheet.
        const ReportDocument one = buildAddressLabels(twelveUp(), LabelSource::Customers, rows, LabelRange::Current);
        QCOMPARE(one.pageCount(), 1);
        QCOMPARE(one.page(0).textBoxes().size(), 12);
        for (const TextBox &b : one.page(0).textBoxes())
            QCOMPARE(b.runs.last().text, u"契約先4　御中\r\n"_qs);
    }

    // The fifth line depends on the source. Customers add KEISYO after CUST_NAME and a full-width
    // space, invoices print SEIKYUSAKI unchanged, and pay statements add a fixed honorific to
    // SYAIN_NAME in the same way.
    void addresseeByKind_data()
    {
        QTest::addColumn<int>("source");
        QTest::addColumn<QString>("addressee");
        QTest::newRow("customer") << int(LabelSource::Customers) << u"山田商事　様方"_qs;
        QTest::newRow("invoice") << int(LabelSource::Invoices) << u"山田商事 経理部御中"_qs;
        QTest::newRow("pay statement") << int(LabelSource::PayStatements) << u"山田　太郎　様"_qs;
    }
    void addresseeByKind()
    {
        QFETCH(int, source);
        QFETCH(QString, addressee);
        // One row fills every field any of the three sources reads, so the cases differ only in
        // LabelSource.
        data::DataSet rows(u"rows"_qs);
        QVector<data::FieldDef> defs;
        for (const char *f : {"CUST_NAME", "KEISYO", "SEIKYUSAKI", "SYAIN_NAME", "YUBIN", "ADDRESS1", "ADDRESS2",
                              "ADDRESS3", "ADDRESS4", "ADDRESS5"})
            defs << data::FieldDef::text(QString::fromLatin1(f), 100);
        rows.setFieldDefs(defs);
        rows.open();
        rows.append();
        rows.field(u"CUST_NAME").setValue(Value(u"山田商事"_qs));
        rows.field(u"KEISYO").setValue(Value(u"様方"_qs));
        rows.field(u"SEIKYUSAKI").setValue(Value(u"山田商事 経理部御中"_qs));
        rows.field(u"SYAIN_NAME").setValue(Value(u"山田　太郎"_qs));
        rows.post();
        const ReportDocument doc = buildAddressLabels(twelveUp(), LabelSource(source), rows, LabelRange::All);
        // runs[4] is the fifth line, the addressee.
        QCOMPARE(doc.page(0).textBoxes()[0].runs[4].text, addressee + u"\r\n"_qs);
    }

    // createBusinessDatabase seeds a sheet under key 0000000001, and the check must accept it as
    // delivered.
    void sheetIsReadAndWrittenByKey()
    {
        test::TempDatabase tmp;
        db::Connection c;
        createBusinessDatabase(c, tmp.params());
        auto sheet = loadLabelSheet(c);
        QVERIFY(sheet.has_value());
        QCOMPARE(sheet->LABEL_ID, u"0000000001"_qs);
        QVERIFY(!checkLabelSheet(*sheet)); // the delivered first sheet prints
        sheet->WRITE_LEFT = mm("6.5");
        sheet->FONT_SIZE = 14;
        // saveLabelSheet writes back by key. The reload must return the changed fields and keep
        // the others as they were.
        saveLabelSheet(c, *sheet);
        const auto again = loadLabelSheet(c);
        QCOMPARE(again->WRITE_LEFT, mm("6.5"));
        QCOMPARE(again->FONT_SIZE, 14);
        QCOMPARE(again->LABEL_WIDTH, sheet->LABEL_WIDTH);

        // Labels of every customer of a database, to PDF (TAMARACK_REPORT_OUT keeps it).
        test::MasterFixture::insert(c, 30);
        data::DataSet rows(u"CDS_Q_CUSTMOR"_qs);
        loadCustomerRows(c, rows);
        const ReportDocument doc = buildAddressLabels(*again, LabelSource::Customers, rows, LabelRange::All);
        // The 30 inserted customers fill three label pages on the stored sheet.
        QCOMPARE(doc.pageCount(), 3);
        QTemporaryDir dir;
        // When TAMARACK_REPORT_OUT is set, it replaces the temporary directory, which is removed
        // when the test ends.
        const QString out = qEnvironmentVariable("TAMARACK_REPORT_OUT", dir.path());
        QVERIFY(exportPdf(doc, out + u"/labels.pdf"_qs));
        doc.saveWorkbook(out + u"/labels.xlsx"_qs);
    }
};

QTEST_MAIN(TestLabels)
#include "tst_labels.moc"
