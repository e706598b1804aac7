/*
 * Tests the work-record report sheets: the site list and the three entry-sheet kinds are filled
 * from a WorkRecordFixture database into their templates and read back cell by cell. init builds a
 * fresh fixture for every slot and cleanup drops it, so records inserted by one slot are never
 * seen by another. Records are inserted with addRecord, loaded by the fixture's data module or by
 * JissekiGenbaList, and passed to a TF_ap_jisseki method that matches the kind set with setKind.
 * A_AFTER_SYORI then returns the finished document. shown reads a tagged cell's text, offset by
 * rows, or gives "<no tag>" where a sheet lacks the tag; kindOf reads the cell's value kind.
 */
#include "SheetCells.h"
#include "WorkRecordFixture.h"

#include "work_records/JissekiGenbaList.h"
#include "work_records/report/Fap_jisseki.h"
#include "work_records/report/JissekiSheetCells.h"

#include "data/dataset/ValueConvert.h"
#include "reports/ReportError.h"

using namespace tamarack;
using namespace tamarack::test;
using namespace tamarack::work_records;

namespace {

// Finds the tag's position in the page layout, moves it down rowOffset rows and returns that
// cell's value kind; a cell that does not exist counts as Empty.
reports::CellValue::Kind kindOf(const reports::ReportDocument &doc, int page, const QString &tag, int rowOffset = 0)
{
    const reports::Sheet &s = doc.page(page);
    const reports::Cell *c = s.cell(s.layout().tags.value(tag).moved(0, rowOffset));
    return c ? c->value.kind() : reports::CellValue::Kind::Empty;
}

} // namespace

// The work-record sheets filled from a real database into the real templates.
class TestSheets : public QObject {
    Q_OBJECT

    std::unique_ptr<WorkRecordFixture> fx;

    // A stored record of site 1; `columns`/`values` add to the key, day and position.
    void addRecord(int n, const QString &day, const QString &columns = {}, const QString &values = {})
    {
        // The three-argument arg fills %1 to %3; each single arg then fills the lowest marker
        // left, first %4 with n, then %5. SORT_ID = n keeps records in insertion order, so
        // addRecord(2, "2013-07-02", "S_GOKEI_KIN", "2000") stores SORT_ID 2 and a billed total of
        // 2000.
        db::exec(fx->connection,
                 u"INSERT INTO T_JISSEKI (JISSEKI_ID, JISSEKI_DATE, CUST_ID, GENBA_ID, SORT_ID%1) "
                 u"VALUES ('%2', '%3', '0000000001', '0000000001', %4%5)"_qs
                     .arg(columns.isEmpty() ? QString() : u", "_qs + columns, key(n), day)
                     .arg(n)
                     .arg(values.isEmpty() ? QString() : u", "_qs + values));
    }

    // Loads site 1 for July 2013 through the fixture's data module, then fills the sheet with the
    // method that matches the kind; every other kind is filled as the pay sheet.
    reports::ReportDocument entrySheet(const QString &kind)
    {
        fx->dm->open(key(1), QDate(2013, 7, 1), QDate(2013, 7, 31));
        TF_ap_jisseki ap;
        ap.setKind(kind);
        if (kind == sheet_kinds::Entry)
            ap.A_JISSEKI_GENBA_MEISAI(fx->rec(), fx->dm->CDS_M_GENBA);
        else if (kind == sheet_kinds::EntryBilling)
            ap.A_JISSEKI_GENBA_MEISAI_SEIKYU(fx->rec(), fx->dm->CDS_M_GENBA);
        else
            ap.A_JISSEKI_GENBA_MEISAI_KYUYO(fx->rec(), fx->dm->CDS_M_GENBA);
        return ap.A_AFTER_SYORI();
    }

    // Same order as the entry kinds in TF_ap_jisseki::kinds(), where they follow one leading
    // entry; entrySheetTotals relies on this to find each sheet's caption.
    static QStringList entryKinds() { return {sheet_kinds::Entry, sheet_kinds::EntryBilling, sheet_kinds::EntryPay}; }

private slots:
    void init() { fx = std::make_unique<WorkRecordFixture>(); }
    void cleanup() { fx.reset(); }

    // Null and zero both give an empty cell; other amounts get thousands separators and keep only
    // the decimal places they have.
    void payAmountsAsText_data()
    {
        QTest::addColumn<Value>("amount");
        QTest::addColumn<QString>("text");
        QTest::newRow("null") << Value() << QString();
        QTest::newRow("zero") << dec("0") << QString();
        QTest::newRow("fraction") << dec("1234.5") << u"1,234.5"_qs;
        QTest::newRow("whole") << dec("1234") << u"1,234"_qs;
        QTest::newRow("two places") << dec("0.25") << u"0.25"_qs;
        QTest::newRow("negative") << dec("-1500.75") << u"-1,500.75"_qs;
    }
    void payAmountsAsText()
    {
        QFETCH(Value, amount);
        QFETCH(QString, text);
        QCOMPARE(sheet::payText(amount), text);
    }

    // 37 sites fill a page; the 38th begins the next one under the same header.
    void siteListPages_data()
    {
        QTest::addColumn<int>("sites");
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("lastRowOffset");
        QTest::newRow("one") << 1 << 1 << 0;
        QTest::newRow("a full page") << 37 << 1 << 36;
        QTest::newRow("one more") << 38 << 2 << 0;
    }
    void siteListPages()
    {
        QFETCH(int, sites);
        QFETCH(int, pages);
        QFETCH(int, lastRowOffset);
        // Removes the fixture's site 2 and puts every site under contract, so the list holds site
        // 1 plus the sites 102 up to 100 + sites added below.
        db::exec(fx->connection, u"DELETE FROM T_GENBA WHERE GENBA_ID = '%1'"_qs.arg(key(2)));
        db::exec(fx->connection, u"UPDATE T_GENBA SET END_FLG = '契約期間中'"_qs);
        for (int i = 2; i <= sites; ++i)
            db::exec(fx->connection, u"INSERT INTO T_GENBA (GENBA_ID, GENBA_CD, GENBA_NAME, END_FLG) VALUES ('%1', '%2', '現場%2', '契約期間中')"_qs
                                         .arg(key(100 + i)).arg(100 + i));
        JissekiGenbaList list(fx->connection, *fx->lookup);
        list.open(QDate(2013, 7, 1), QDate(2013, 7, 31), SiteListView::UnderContract, {}, false);
        QCOMPARE(list.CDS_Q_JISSEKI_GENBA.recordCount(), sites);
        // The cursor is put on the last row to show that filling the sheet does not move it.
        list.CDS_Q_JISSEKI_GENBA.last();

        TF_ap_jisseki ap;
        ap.setKind(sheet_kinds::SiteList);
        ap.A_JISSEKI_GENBA(list.CDS_Q_JISSEKI_GENBA, QDate(2013, 7, 1), QDate(2013, 7, 31), u"業務"_qs);
        const reports::ReportDocument doc = ap.A_AFTER_SYORI();
        QCOMPARE(doc.pageCount(), pages);
        for (int p = 0; p < pages; ++p) {
            QCOMPARE(doc.page(p).name(), u"実績一覧表"_qs);
            QCOMPARE(shown(doc, p, u"**GENBA_TITLE"_qs), u"業務名"_qs);
            QCOMPARE(shown(doc, p, u"**KIKAN"_qs), u"2013/07/01～2013/07/31"_qs);
        }
        // A single site is the fixture's 001; otherwise the last row is site 100 + sites, so 38
        // sites end with 138 at the top of page 2.
        const QString lastCode = sites == 1 ? u"001"_qs : QString::number(100 + sites);
        QCOMPARE(shown(doc, pages - 1, u"**GENBA_CD"_qs, lastRowOffset), lastCode);
        // The row below the last site must be blank.
        QCOMPARE(shown(doc, pages - 1, u"**GENBA_CD"_qs, lastRowOffset + 1), QString());
        QCOMPARE(list.CDS_Q_JISSEKI_GENBA.recNo(), sites); // the cursor did not move
    }

    void siteListRowCells()
    {
        // Site 1 gets every column the row shows; site 2 is under contract but has no records.
        db::exec(fx->connection, u"UPDATE T_GENBA SET END_FLG = '契約期間中', START_DATE = '2013-04-01', SHIMEBI = '末日', TOKUTEI_FLG = '特定' "
                                 u"WHERE GENBA_ID = '%1'"_qs.arg(key(1)));
        db::exec(fx->connection, u"UPDATE T_GENBA SET END_FLG = '契約期間中' WHERE GENBA_ID = '%1'"_qs.arg(key(2)));
        // Billed 18000 + 2000 = 20,000 and paid 1000 + 234.5 = 1,234.5 over two records.
        addRecord(1, u"2013-07-01"_qs, u"S_GOKEI_KIN, K_GOKEI_KIN"_qs, u"18000, 1000"_qs);
        addRecord(2, u"2013-07-02"_qs, u"S_GOKEI_KIN, K_GOKEI_KIN"_qs, u"2000, 234.5"_qs);
        JissekiGenbaList list(fx->connection, *fx->lookup);
        list.open(QDate(2013, 7, 1), QDate(2013, 7, 31), SiteListView::UnderContract, {}, false);
        QCOMPARE(list.CDS_Q_JISSEKI_GENBA.recordCount(), 2);

        TF_ap_jisseki ap;
        ap.setKind(sheet_kinds::SiteList);
        ap.A_JISSEKI_GENBA(list.CDS_Q_JISSEKI_GENBA, QDate(2013, 7, 1), QDate(2013, 7, 31), u"現場"_qs);
        const reports::ReportDocument doc = ap.A_AFTER_SYORI();
        QCOMPARE(shown(doc, 0, u"**GENBA_TITLE"_qs), u"現場名"_qs);
        // The site with records: counts and totals; the pay total as text.
        QCOMPARE(shown(doc, 0, u"**GENBA_NAME"_qs), u"東和ビル"_qs);
        QCOMPARE(shown(doc, 0, u"**CUST_NAME"_qs), u"東和不動産"_qs);
        QCOMPARE(shown(doc, 0, u"**TOKUTEI_FLG"_qs), u"特定"_qs);
        QCOMPARE(shown(doc, 0, u"**SHIMEBI"_qs), u"末日"_qs);
        QCOMPARE(shown(doc, 0, u"**START_DATE"_qs), u"2013/04/01"_qs);
        QCOMPARE(shown(doc, 0, u"**END_DATE"_qs), QString());
        QCOMPARE(shown(doc, 0, u"**SU"_qs), u"2"_qs);
        QCOMPARE(shown(doc, 0, u"**S_GOKEI_KIN"_qs), u"20,000"_qs);
        // The billed total stays a number cell, while the pay total is written as text.
        QCOMPARE(kindOf(doc, 0, u"**S_GOKEI_KIN"_qs), reports::CellValue::Kind::Number);
        QCOMPARE(shown(doc, 0, u"**K_GOKEI_KIN"_qs), u"1,234.5"_qs);
        QCOMPARE(kindOf(doc, 0, u"**K_GOKEI_KIN"_qs), reports::CellValue::Kind::Text);
        // The site under contract without records: its name, no amounts.
        QCOMPARE(shown(doc, 0, u"**GENBA_NAME"_qs, 1), u"別現場"_qs);
        QCOMPARE(shown(doc, 0, u"**SU"_qs, 1), QString());
        QCOMPARE(shown(doc, 0, u"**K_GOKEI_KIN"_qs, 1), QString());
    }

    // 19 slots a page: 18 records leave the last one for the totals, 19 push them over.
    void entrySheetTotals_data()
    {
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("totalsRowOffset");
        QTest::newRow("none") << 0 << 1 << 0;
        QTest::newRow("18") << 18 << 1 << 36;
        QTest::newRow("19") << 19 << 2 << 0;
        QTest::newRow("38") << 38 << 3 << 0;
    }
    void entrySheetTotals()
    {
        QFETCH(int, records);
        QFETCH(int, pages);
        QFETCH(int, totalsRowOffset);
        for (int i = 1; i <= records; ++i)
            addRecord(i, u"2013-07-%1"_qs.arg((i - 1) % 31 + 1, 2, 10, QLatin1Char('0')),
                      u"S_GOKEI_JIKAN, S_GOKEI_KIN, K_GOKEI_JIKAN, K_GOKEI_KIN"_qs, u"8, 1000, 7.5, 1250.25"_qs);
        for (const QString &kind : entryKinds()) {
            const reports::ReportDocument doc = entrySheet(kind);
            QCOMPARE(doc.pageCount(), pages);
            // Page names are checked against the caption of the matching kind.
            const QString sheetName = TF_ap_jisseki::kinds().at(entryKinds().indexOf(kind) + 1).caption;
            for (int p = 0; p < pages; ++p) {
                QCOMPARE(doc.page(p).name(), sheetName);
                QCOMPARE(shown(doc, p, u"**GENBA_NAME"_qs), u"東和ビル"_qs);
            }
            const int last = pages - 1;
            const bool billing = kind != sheet_kinds::EntryPay;
            const bool pay = kind != sheet_kinds::EntryBilling;
            // Each slot takes two rows. When the totals sit lower on the page, the last record is
            // two rows above them; when they open a new page, it is in the final slot (offset 36)
            // of the page before.
            if (records > 0) // the last record sits right above the totals
                QCOMPARE(shown(doc, totalsRowOffset ? last : last - 1, u"**JISSEKI_DATE"_qs,
                               totalsRowOffset ? totalsRowOffset - 2 : 36),
                         u"7/%1"_qs.arg((records - 1) % 31 + 1));
            // The totals row carries no date.
            QCOMPARE(shown(doc, last, u"**JISSEKI_DATE"_qs, totalsRowOffset), QString());
            if (billing) {
                QCOMPARE(shown(doc, last, u"**G_S_KUBUN_NAME"_qs, totalsRowOffset), u"【請求合計】"_qs);
                // Eight hours per record with two decimals and locale separators: 18 records give
                // 144.00.
                QCOMPARE(shown(doc, last, u"**S_GOKEI_JIKAN"_qs, totalsRowOffset), records ? u"%L1.00"_qs.arg(8 * records) : QString());
                QCOMPARE(shown(doc, last, u"**S_GOKEI_KIN"_qs, totalsRowOffset), records ? u"%L1"_qs.arg(1000 * records) : QString());
            } else {
                // The pay sheet has no billing-category tag at all.
                QCOMPARE(shown(doc, last, u"**G_S_KUBUN_NAME"_qs), u"<no tag>"_qs);
            }
            if (pay) {
                QCOMPARE(shown(doc, last, u"**G_K_KUBUN_NAME"_qs, totalsRowOffset), u"【給与合計】"_qs);
                // Pay totals keep up to two decimals: 18 records of 1250.25 give 22,504.5.
                QCOMPARE(shown(doc, last, u"**K_GOKEI_KIN"_qs, totalsRowOffset),
                         records ? data::formatNumber(*Decimal4::parse(QString::number(1250.25 * records, 'f', 2)), u",0.##"_qs)
                                 : QString());
            }
        }
    }

    // What a record's block shows, on every sheet that has the cell: one record per case,
    // in slot order, filled once per sheet.
    void entrySheetCells()
    {
        // One record per case: the extra columns and values to store, the tag to read and the
        // expected text, where empty means blank.
        struct Case {
            const char *name;
            QString columns, values, tag, text;
        };
        const QString times = u"S_JOBAN, S_GEBAN, K_JOBAN"_qs;
        const QString shift = u"'2013-07-01 08:00', '2013-07-01 17:00', '2013-07-01 07:30'"_qs;
        // Cases whose columns are empty still get a record, dated 7/1.
        const QVector<Case> cases{
            {"date", {}, {}, u"**JISSEKI_DATE"_qs, u"7/1"_qs},
            {"weekday", {}, {}, u"**YOBI"_qs, u"(月)"_qs},
            {"guard code", u"SYAIN_ID"_qs, u"'0000000005'"_qs, u"**SYAIN_CD"_qs, u"105"_qs},
            {"guard name", u"SYAIN_ID"_qs, u"'0000000005'"_qs, u"**SYAIN_NAME"_qs, u"太田 五郎"_qs},
            {"trainee", u"MINARAI_FLG"_qs, u"'見習'"_qs, u"**MINARAI_FLG"_qs, u"見習"_qs},
            {"cancelled", u"TYUSHI_FLG"_qs, u"'中止'"_qs, u"**TYUSHI_FLG"_qs, u"中止"_qs},
            {"holiday", u"K_KYUJITSU_KUBUN"_qs, u"'休日'"_qs, u"**K_KYUJITSU_KUBUN"_qs, u"休日"_qs},
            {"billing start", times, shift, u"**S_JOBAN"_qs, u"8:00"_qs},
            {"billing end", times, shift, u"**S_GEBAN"_qs, u"17:00"_qs},
            {"no billing start", u"K_JOBAN"_qs, u"'2013-07-01 07:30'"_qs, u"**S_JOBAN"_qs, {}},
            {"pay start", times, shift, u"**K_JOBAN"_qs, u"7:30"_qs},
            {"billing category", u"G_S_KUBUN_ID"_qs, u"'0000000002'"_qs, u"**G_S_KUBUN_NAME"_qs, u"日額"_qs},
            {"pay category", u"G_K_KUBUN_ID"_qs, u"'0000000002'"_qs, u"**G_K_KUBUN_CD"_qs, u"02"_qs},
            {"pay total 0", u"K_GOKEI_KIN"_qs, u"0"_qs, u"**K_GOKEI_KIN"_qs, {}},
            {"pay total 1234.5", u"K_GOKEI_KIN"_qs, u"1234.5"_qs, u"**K_GOKEI_KIN"_qs, u"1,234.5"_qs},
            {"late-night pay", u"K_SHINYA_KIN"_qs, u"562.5"_qs, u"**K_SHINYA_KIN"_qs, u"562.5"_qs},
            {"no overtime pay", u"K_ZANGYO_KIN"_qs, u"0"_qs, u"**K_ZANGYO_KIN"_qs, {}},
            {"billed amount", u"S_GOKEI_KIN"_qs, u"18000"_qs, u"**S_GOKEI_KIN"_qs, u"18,000"_qs},
            {"billed hours", u"S_KIHON_JIKAN"_qs, u"7.5"_qs, u"**S_KIHON_JIKAN"_qs, u"7.50"_qs},
            {"unit", u"S_TANI"_qs, u"'円/日'"_qs, u"**S_TANI"_qs, u"円/日"_qs},
            {"wage base", u"K_TANI"_qs, u"'隊員の時給'"_qs, u"**K_TANI"_qs, u"隊員の時給"_qs},
            {"remark", u"BIKOU"_qs, u"'雨天'"_qs, u"**BIKOU"_qs, u"雨天"_qs},
        };
        QVERIFY(cases.size() <= 37); // two pages at most: slot = case number
        // Case i becomes record i + 1 with SORT_ID i + 1, so it occupies slot i: page i / 19, row
        // offset i % 19 * 2.
        for (int i = 0; i < cases.size(); ++i)
            addRecord(i + 1, u"2013-07-01"_qs, cases[i].columns, cases[i].values);
        QSet<QString> checked;
        for (const QString &kind : entryKinds()) {
            const reports::ReportDocument doc = entrySheet(kind);
            for (int i = 0; i < cases.size(); ++i) {
                const Case &c = cases[i];
                const QString got = shown(doc, i / 19, c.tag, i % 19 * 2);
                // A case whose tag is absent from this sheet is skipped on this sheet only.
                if (got == u"<no tag>")
                    continue;
                checked << QString::fromLatin1(c.name);
                QVERIFY2(got == c.text, qPrintable(kind + u", "_qs + QString::fromLatin1(c.name) + u": "_qs + got));
                // Non-empty pay amounts (K_ tags ending in _KIN) must be written as text cells, as
                // on the site list.
                if (c.tag.startsWith(u"**K_") && c.tag.endsWith(u"_KIN") && !c.text.isEmpty())
                    QCOMPARE(kindOf(doc, i / 19, c.tag, i % 19 * 2), reports::CellValue::Kind::Text);
            }
        }
        // Guards against a case whose tag appears on no sheet and would otherwise never be
        // checked.
        QCOMPARE(checked.size(), cases.size()); // every case is on some sheet
    }

    // A subtotal row separates groups: its date and weekday, nothing else.
    void subtotalRowShowsItsDayOnly()
    {
        // The subtotal record carries a remark, both amounts and a guard, none of which may
        // appear.
        addRecord(1, u"2013-07-06"_qs, u"SYOKEI_FLG, BIKOU, K_GOKEI_KIN, S_GOKEI_KIN, SYAIN_ID"_qs,
                  u"'小計', '残り', 5000, 9000, '0000000001'"_qs);
        for (const QString &kind : entryKinds()) {
            const reports::ReportDocument doc = entrySheet(kind);
            QCOMPARE(shown(doc, 0, u"**JISSEKI_DATE"_qs), u"7/6"_qs);
            QCOMPARE(shown(doc, 0, u"**YOBI"_qs), u"(土)"_qs);
            // Each of these cells must be blank, or absent from the sheet.
            for (const QString &tag : {u"**BIKOU"_qs, u"**K_GOKEI_KIN"_qs, u"**SYAIN_CD"_qs, u"**S_GOKEI_KIN"_qs}) {
                const QString got = shown(doc, 0, tag);
                QVERIFY2(got.isEmpty() || got == u"<no tag>", qPrintable(kind + tag + got));
            }
        }
    }

    void unknownKindIsRefused()
    {
        TF_ap_jisseki ap;
        // setKind must throw ReportError for a kind not in its list.
        QVERIFY_THROWS_EXCEPTION(reports::ReportError, ap.setKind(u"実績一覧"_qs));
    }
};

QTEST_GUILESS_MAIN(TestSheets)
#include "tst_sheets.moc"
