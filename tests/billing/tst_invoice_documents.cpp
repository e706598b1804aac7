/*
 * Drives invoice printing end to end against a BillingFixture database. The slots create the
 * month's invoices with f.batch(), open one by customer code, change its print settings through
 * the fixture's datasets, let TF_ap_seikyu fill a ReportDocument and read the result back by
 * template tag. The helpers at, column and sheetNames turn pages into strings that compare
 * directly, with at shifting a tag's cell down to reach body rows. The last slots run the
 * command-line report through runCli on a TempDatabase and check file names, exit codes, and that
 * failed writes or damaged templates leave earlier files as they were.
 */
#include "BillingFixture.h"

#include "billing/InvoiceList.h"
#include "billing/report/Fap_seikyu.h"
#include "data/Provider.h"
#include "reports/CellValue.h"
#include "support/CliRunner.h"
#include "support/FullDisk.h"

#include <QDir>
#include <QTemporaryDir>

using namespace tamarack;
using namespace tamarack::test;
using billing::InvoiceDocument;
using billing::TF_ap_seikyu;
namespace SK = billing::SK;
namespace SM = billing::SM;
namespace SN = billing::SN;

// What a page shows at a tag's cell moved down `row` rows: text as is, numbers without
// trailing zeros, "" for nothing.
static QString at(const reports::Sheet &page, const QString &tag, int row = 0)
{
    // A tag missing from the layout yields the marker "<no tag>", so a wrong tag fails a
    // comparison instead of reading as an empty cell.
    const auto it = page.layout().tags.constFind(tag);
    if (it == page.layout().tags.constEnd())
        return u"<no tag>"_qs;
    // moved(0, row) keeps the column and steps down row rows; a position with no cell reads as "".
    const reports::Cell *c = page.cell(it.value().moved(0, row));
    if (!c)
        return {};
    switch (c->value.kind()) {
    case reports::CellValue::Kind::Text: return c->value.text();
    // Four decimals are printed and then the trailing zeros with a bare point are cut: 333.5000
    // gives 333.5, and for 1000.0000 the leftmost match is ".0000", so the integer's own zeros
    // stay.
    case reports::CellValue::Kind::Number: return QString::number(c->value.number(), 'f', 4).remove(QRegularExpression(u"\\.?0+$"_qs));
    default: return {};
    }
}

// Names in page order, compared as a list with the expected sheets of a layout.
static QStringList sheetNames(const reports::ReportDocument &doc)
{
    QStringList names;
    for (const reports::Sheet &p : doc.pages())
        names << p.name();
    return names;
}

// Every body row of a column over the pages, "page:row=value", non-empty ones only.
static QStringList column(const reports::ReportDocument &doc, const QString &tag, int rows)
{
    // Walks rows 0 to rows - 1 of each page and keeps non-empty cells as "page:row=value", the
    // form detailTotals splits back into a row number.
    QStringList out;
    for (int p = 0; p < doc.pageCount(); ++p)
        for (int r = 0; r < rows; ++r)
            if (const QString v = at(doc.page(p), tag, r); !v.isEmpty() && v != u"<no tag>")
                out << u"%1:%2=%3"_qs.arg(p).arg(r).arg(v);
    return out;
}

class TestInvoiceDocuments : public QObject {
    Q_OBJECT

    // The July batch of the fixture and the invoice of the customer opened for editing.
    static void openInvoice(BillingFixture &f, const QString &custCd)
    {
        // The ID comes back as a single scalar for the customer's invoice; SEIKYU_OPEN in Edit
        // mode then lets the slots change it through the CDS_ datasets of f.dm.
        const Value id = f.scalar(u"SELECT S.SEIKYU_ID FROM T_SEIKYU S JOIN T_CUSTMOR C ON C.CUST_ID = S.CUST_ID "
                                  "WHERE C.CUST_CD = '%1'"_qs.arg(custCd));
        f.dm->SEIKYU_OPEN(id.toText(), billing::OpenMode::Edit);
    }
    static void setInvoice(BillingFixture &f, int column, const Value &v)
    {
        // Every change is its own edit and post on the header dataset; column is an SK field
        // index.
        data::DataSet &h = f.dm->CDS_SEIKYU;
        h.edit();
        h.field(column).setValue(v);
        h.post();
    }
    // Headings without lines for the site of 西部建設, remarks "H2", "H3", ... (the first is its own).
    static void addHeadings(BillingFixture &f, int count)
    {
        // Each appended heading uses site ID 0000000004 and remarks counting from H2, so count 30
        // adds H2 to H31 and, with the invoice's own heading, makes 31.
        data::DataSet &m = f.dm->CDS_S_MIDASHI;
        for (int i = 0; i < count; ++i) {
            m.append();
            m.field(SM::GENBA_ID).setValue(Value(u"0000000004"_qs));
            m.field(SM::BIKOU).setValue(Value(u"H%1"_qs.arg(i + 2)));
            m.post();
        }
    }
    static reports::ReportDocument print(BillingFixture &f)
    {
        TF_ap_seikyu filler(*f.dm, *f.lookup, InvoiceDocument::Invoice);
        // A fixed day keeps any date the filler takes from today out of the results.
        filler.setToday(QDate(2026, 12, 13));
        // A_SEIKYUSYO prints the invoice that openInvoice left open in f.dm.
        filler.A_SEIKYUSYO();
        return filler.document();
    }

private slots:
    // Set before any slot prints, so locale-dependent text in the cells matches the Japanese
    // expected strings.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan)); }

    // 38 rows to a list page: the total skips a row and moves to a new page when the list
    // leaves no room for it.
    void listPageBreaks_data()
    {
        // totalRow is the total's row on the last page counted from the first body row; a blank
        // row always comes before it.
        QTest::addColumn<int>("invoices");
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("totalRow");
        // An empty month still gives one page: row 0 is skipped and the total sits on row 1.
        QTest::newRow("none") << 0 << 1 << 1;
        // 36 invoices use rows 0 to 35, row 36 is skipped and the total takes row 37, the last of
        // 38.
        QTest::newRow("36: total on the last row") << 36 << 1 << 37;
        // 37 invoices leave only the skipped row 37, so the total opens page 2 at row 0.
        QTest::newRow("37: total on a new page") << 37 << 2 << 0;
        QTest::newRow("38: the list fills the page") << 38 << 2 << 0;
        // The 39th invoice opens page 2 at row 0, row 1 is skipped and the total lands on row 2.
        QTest::newRow("39") << 39 << 2 << 2;
    }
    void listPageBreaks()
    {
        QFETCH(int, invoices);
        QFETCH(int, pages);
        QFETCH(int, totalRow);
        BillingFixture f;
        // i feeds the key, a six-digit invoice number (1 gives 000001) and the minutes of the
        // invoice time; each invoice bills 1,000, and the addressee holds a CR LF that the list
        // prints as a space.
        for (int i = 1; i <= invoices; ++i)
            f.sql(u"INSERT INTO T_SEIKYU (SEIKYU_ID, SEIKYU_NO, SEIKYU_Y, SEIKYU_M, SEIKYU_DATE, CUST_ID, SEIKYUSAKI, S_GOKEI) "
                  "VALUES ('%1', '%2', 2013, 7, '2013-07-31 00:%3', '0000000001', '東和\r\n御中', 1000)"_qs.arg(key(i))
                      .arg(i, 6, 10, QLatin1Char('0')).arg(i, 2, 10, QLatin1Char('0')));
        data::DataSet list(u"CDS_Q_SEIKYU"_qs, billing::invoiceListFieldDefs());
        data::Params params;
        data::fillDataSet(f.connection, list, billing::monthListSql(2013, 7, true, params), params);
        TF_ap_seikyu filler(*f.dm, *f.lookup, InvoiceDocument::List);
        filler.A_SEIKYU(list, 2013, 7);
        const reports::ReportDocument &doc = filler.document();
        QCOMPARE(doc.pageCount(), pages);
        const reports::Sheet &last = doc.page(pages - 1);
        QCOMPARE(at(last, u"**DATE"_qs), u"2013年7月分"_qs);
        QCOMPARE(at(last, u"**SEIKYUSAKI"_qs, totalRow), u"合　　　計"_qs);
        // The total is 1,000 per invoice, 39,000 for 39, and "0" for an empty month.
        QCOMPARE(at(last, u"**S_GOKEI"_qs, totalRow), QString::number(1000 * invoices));
        if (invoices > 0) {
            QCOMPARE(at(doc.page(0), u"**SEIKYUSAKI"_qs), u"東和 御中"_qs); // line breaks become spaces
            QCOMPARE(at(doc.page(0), u"**SEIKYU_NO"_qs), u"000001"_qs);
        }
    }

    // Which pages an invoice prints, and what its summary and detail pages say, by its print
    // settings; 東和不動産 has a non-taxable material (1,001) and adds tax to its total,
    // 西部建設 shows its total before tax.
    void layouts_data()
    {
        // cells entries read "page tag row=value"; nothing after "=" means the cell must be empty.
        QTest::addColumn<QString>("custCd");
        QTest::addColumn<QString>("printPage");
        QTest::addColumn<QString>("kaiPage");
        QTest::addColumn<QStringList>("sheets");
        QTest::addColumn<QStringList>("cells"); // "page tag row=value"
        // Customer 001: TOTAL equals GOKEI; KAZEI 374,372 is SYOKEI 375,373 less the non-taxable
        // 1,001, tax is 37,437.2 cut to 37,437, and 375,373 + 37,437 = 412,810; S_KEI 75,373 is
        // 69,376 + 5,997.
        QTest::newRow("summary, tax added")
            << u"001"_qs << u"合計"_qs << u"なし"_qs << QStringList{u"A4縦"_qs}
            << QStringList{u"0 **TOTAL 0=412810"_qs, u"0 **TAX_KUBUN 0=（税込み）"_qs, u"0 **GENBA 0=東和ビル"_qs,
                           u"0 **S2 0=69376"_qs, u"0 **S3 0=5997"_qs, u"0 **S_KEI 0=75373"_qs, u"0 **GENBA 1=東和倉庫"_qs,
                           u"0 **SYOKEI 0=375373"_qs, u"0 **HIKAZEI 0=1001"_qs, u"0 **KAZEI 0=374372"_qs,
                           u"0 **TAX_NAME 0=消費税等"_qs, u"0 **TAX 0=37437"_qs, u"0 **TAX_RITSU 0= 10% 対象"_qs,
                           u"0 **GOKEI 0=412810"_qs, u"0 **PAGE_NO 0=1"_qs, u"0 **GENBA_NAME 0=業務"_qs};
        // A detail sheet per site, titled in M2; page numbers go on from the summary (2 and 3),
        // and the total title and amount stay empty on detail pages.
        QTest::newRow("summary and detail, a page per site")
            << u"001"_qs << u"合計・明細"_qs << u"業務ごと"_qs
            << QStringList{u"A4縦"_qs, u"明細　A4縦"_qs, u"明細　A4縦"_qs}
            << QStringList{u"1 **M2 0=【東和ビル】"_qs, u"2 **M2 0=【東和倉庫】"_qs, u"1 **TOTAL_TITLE 0="_qs,
                           u"1 **TOTAL 0="_qs, u"1 **PAGE_NO 0=2"_qs, u"2 **PAGE_NO 0=3"_qs};
        QTest::newRow("summary and detail, sites run on")
            << u"001"_qs << u"合計・明細"_qs << u"なし"_qs << QStringList{u"A4縦"_qs, u"明細　A4縦"_qs}
            << QStringList{u"1 **M2 0=【東和ビル】"_qs};
        // Without a summary the first detail page itself carries the total title, comment and
        // amount.
        QTest::newRow("detail only: the total on top, the totals at the end")
            << u"001"_qs << u"明細"_qs << u"なし"_qs << QStringList{u"明細　A4縦"_qs}
            << QStringList{u"0 **TOTAL_TITLE 0=御請求金額"_qs, u"0 **COMMENT 0=下記の通りご請求申し上げます。"_qs,
                           u"0 **TOTAL 0=412810"_qs, u"0 **PAGE_NO 0=1"_qs};
        // Customer 004 shows its total before tax: tax and its name are blank and GOKEI equals
        // SYOKEI, 12,000.
        QTest::newRow("summary before tax")
            << u"004"_qs << u"合計"_qs << u"なし"_qs << QStringList{u"A4縦"_qs}
            << QStringList{u"0 **TOTAL 0=12000"_qs, u"0 **TAX_KUBUN 0=（税抜き）"_qs, u"0 **SYOKEI 0=12000"_qs,
                           u"0 **GOKEI 0=12000"_qs, u"0 **TAX 0="_qs, u"0 **TAX_NAME 0="_qs};
    }
    void layouts()
    {
        QFETCH(QString, custCd);
        QFETCH(QString, printPage);
        QFETCH(QString, kaiPage);
        QFETCH(QStringList, sheets);
        QFETCH(QStringList, cells);
        BillingFixture f;
        // The month's invoices must all be created before one can be opened and printed.
        QCOMPARE(f.batch().failures(), 0);
        openInvoice(f, custCd);
        setInvoice(f, SK::S_PRINT_PAGE, Value(printPage));
        setInvoice(f, SK::S_KAI_PAGE, Value(kaiPage));
        setInvoice(f, SK::SEIKYU_FORMAT, Value(u"A4縦"_qs));
        setInvoice(f, SK::SEIKYU_MEISAI_FORMAT, Value(u"A4縦"_qs));
        const reports::ReportDocument doc = print(f);
        QCOMPARE(sheetNames(doc), sheets);
        for (const QString &c : cells) {
            // Splits the part before the first "=" into page, tag and row, rebuilds that key and
            // appends what the page shows, so a mismatch prints the whole entry; values may
            // contain spaces.
            const QStringList parts = c.section(u'=', 0, 0).split(u' ');
            QCOMPARE(u"%1 %2 %3="_qs.arg(parts[0], parts[1], parts[2])
                         + at(doc.page(parts[0].toInt()), parts[1], parts[2].toInt()), c);
        }
    }

    // The totals section of a detail-only invoice with a non-taxable part, tax rate printed.
    void detailTotals()
    {
        BillingFixture f;
        f.batch();
        openInvoice(f, u"001"_qs);
        setInvoice(f, SK::S_PRINT_PAGE, Value(u"明細"_qs));
        setInvoice(f, SK::SEIKYU_MEISAI_FORMAT, Value(u"A4縦"_qs));
        const reports::ReportDocument doc = print(f);
        // Every non-empty M2 over 38 rows of each page; the four last entries are the totals
        // block.
        const QStringList m2 = column(doc, u"**M2"_qs, 38);
        const int n = m2.size();
        QVERIFY(n > 4);
        // tail(back) joins the back-th entry from the end with its M12 and M13 cells, always read
        // from page 0, so the totals are expected on the first page.
        auto tail = [&](int back) {
            const QString at2 = m2[n - back];
            const int row = at2.section(u'=', 0, 0).section(u':', 1).toInt();
            return at2.section(u'=', 1) + u'|' + at(doc.page(0), u"**M12"_qs, row) + u'|' + at(doc.page(0), u"**M13"_qs, row);
        };
        // 1,001 non-taxable; 375,373 - 1,001 = 374,372 taxable; 10 % of that cut to 37,437;
        // 374,372 + 1,001 + 37,437 = 412,810.
        QCOMPARE(tail(4), u"　◇非課税計◇|1001|"_qs);
        QCOMPARE(tail(3), u"　◇課税計◇|374372| 10%　対象"_qs);
        QCOMPARE(tail(2), u"　◇消費税等◇|37437| 10%　対象"_qs);
        QCOMPARE(tail(1), u"　◇合　計◇|412810|"_qs);
    }

    // Summary capacity: 31 rows in "A4縦", 30 with a non-taxable part (and its template),
    // 15 in "A4横"; the row after the last one starts a page with the header again.
    void summaryCapacity_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("nonTaxable");
        QTest::addColumn<int>("headings");
        QTest::addColumn<int>("pages");
        // headings counts the invoice's own heading plus those that addHeadings appends.
        QTest::newRow("A4縦 full") << u"A4縦"_qs << false << 31 << 1;
        QTest::newRow("A4縦 one more") << u"A4縦"_qs << false << 32 << 2;
        QTest::newRow("A4縦 non-taxable full") << u"A4縦"_qs << true << 30 << 1;
        QTest::newRow("A4縦 non-taxable one more") << u"A4縦"_qs << true << 31 << 2;
        QTest::newRow("A4横 full") << u"A4横"_qs << false << 15 << 1;
        QTest::newRow("A4横 one more") << u"A4横　人数"_qs << false << 16 << 2;
        QTest::newRow("幅太 one more") << u"A4縦・幅太"_qs << false << 19 << 2;
    }
    void summaryCapacity()
    {
        QFETCH(QString, format);
        QFETCH(bool, nonTaxable);
        QFETCH(int, headings);
        QFETCH(int, pages);
        BillingFixture f;
        f.batch();
        openInvoice(f, u"004"_qs);
        // Customer 004 already has one heading, so headings - 1 are added to reach the row's
        // count.
        addHeadings(f, headings - 1);
        if (nonTaxable) {
            data::DataSet &m = f.dm->CDS_S_MIDASHI;
            // The last appended heading gets a non-taxable material amount of 100 before the
            // header is checked below.
            m.last();
            m.edit();
            m.field(SM::BUZAI_KIN_HIKAZEI).setValue(Value(dec("100")));
            m.post();
        }
        setInvoice(f, SK::S_PRINT_PAGE, Value(u"合計"_qs));
        setInvoice(f, SK::SEIKYU_FORMAT, Value(format));
        // Once posted, the heading change shows in the header's non-taxable subtotal; the template
        // check below ties seikyusyo_hi.xlsx to it.
        QCOMPARE(f.dm->CDS_SEIKYU.field(SK::S_SYOKEI_HIKAZEI).asDecimal().isZero(), !nonTaxable);
        const reports::ReportDocument doc = print(f);
        QCOMPARE(doc.pageCount(), pages);
        QCOMPARE(doc.templatePath().endsWith(u"seikyusyo_hi.xlsx"), nonTaxable);
        const reports::Sheet &last = doc.page(pages - 1);
        QCOMPARE(at(last, u"**PAGE_NO"_qs), QString::number(pages));
        QCOMPARE(at(last, u"**SEIKYU_NO"_qs).startsWith(u"第"), true);
        // An overflow page starts with the heading that did not fit, whose remark is H followed by
        // the row's count.
        if (pages > 1)
            QCOMPARE(at(last, u"**M_BIKOU"_qs), u"H%1"_qs.arg(headings));
        QCOMPARE(at(last, u"**GOKEI"_qs), u"12000"_qs); // the totals close the last page
        if (nonTaxable) { // the rows of the non-taxable layout are filled under a total before tax too
            QCOMPARE(at(last, u"**HIKAZEI"_qs), u"100"_qs);
            // The taxable part is 12,000 - 100 = 11,900.
            QCOMPARE(at(last, u"**KAZEI"_qs), u"11900"_qs);
        }
    }

    // Detail pages: a page is begun only for a row that needs one, so rows ending exactly
    // on the last line leave no empty page; the totals of a detail-only invoice follow on.
    void detailCapacity_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("printPage");
        QTest::addColumn<int>("extra");
        // extra headings are added on top of the three rows of the site's own heading.
        QTest::addColumn<int>("pages"); // detail pages
        QTest::addColumn<QString>("firstOfLastPage");
        // 西部建設's own site gives three rows: its title, the line and the man-day total.
        QTest::newRow("38 rows fill A4縦") << u"A4縦"_qs << u"合計・明細"_qs << 35 << 1 << u"【西部現場】"_qs;
        QTest::newRow("39 rows") << u"A4縦"_qs << u"合計・明細"_qs << 36 << 2 << u"【西部現場】"_qs;
        // 38 detail rows fill page 1, so the totals that follow begin a second detail page.
        QTest::newRow("detail only, total on a new page") << u"A4縦"_qs << u"明細"_qs << 35 << 2 << u"　◇合　計◇"_qs;
        QTest::newRow("detail only, total fits") << u"A4縦"_qs << u"明細"_qs << 34 << 1 << u"【西部現場】"_qs;
        // Records of two rows: 3 + 20 = 23 records, 46 rows, fit one page; 24 do not.
        QTest::newRow("two rows a record: 23 records") << u"A4縦　時間2段"_qs << u"合計・明細"_qs << 20 << 1 << u"【西部現場】"_qs;
        QTest::newRow("two rows a record: 24 records") << u"A4縦　時間2段"_qs << u"合計・明細"_qs << 21 << 2 << u"【西部現場】"_qs;
        // 3 + 29 = 32 rows fit one A4横 detail page.
        QTest::newRow("A4横 32 rows") << u"A4横"_qs << u"合計・明細"_qs << 29 << 1 << u"【西部現場】"_qs;
    }
    void detailCapacity()
    {
        QFETCH(QString, format);
        QFETCH(QString, printPage);
        QFETCH(int, extra);
        QFETCH(int, pages);
        QFETCH(QString, firstOfLastPage);
        BillingFixture f;
        f.batch();
        openInvoice(f, u"004"_qs);
        addHeadings(f, extra);
        setInvoice(f, SK::S_PRINT_PAGE, Value(printPage));
        setInvoice(f, SK::S_KAI_PAGE, Value(u"なし"_qs));
        setInvoice(f, SK::SEIKYU_FORMAT, Value(u"A4縦"_qs));
        setInvoice(f, SK::SEIKYU_MEISAI_FORMAT, Value(format));
        const reports::ReportDocument doc = print(f);
        // Summary sheets are those named from "A4"; detail sheets start with 明細, so the page count
        // less this number is the detail page count.
        const int firstDetail = int(sheetNames(doc).filter(QRegularExpression(u"^A4"_qs)).size());
        QCOMPARE(doc.pageCount() - firstDetail, pages);
        QCOMPARE(at(doc.page(doc.pageCount() - 1), u"**M2"_qs), firstOfLastPage);
        // Records 0 and 1 are the title and the line, so record 2 starts at row 4.
        if (format == u"A4縦　時間2段") // records take two rows: the man-day total is record 2
            QCOMPARE(at(doc.page(firstDetail), u"**M2"_qs, 4), u"　◇人工　計◇"_qs);
    }

    // Unit-price summaries gather the lines of one category, cancellation and unit price;
    // materials by material, price and unit.
    void unitPriceRows()
    {
        BillingFixture f;
        f.batch();
        openInvoice(f, u"001"_qs);
        // The summary groups lines by category name and by cancellation.
        setInvoice(f, SK::S_HINMEI1, Value(u"請求区分名"_qs));
        setInvoice(f, SK::S_HINMEI2, Value(u"中止"_qs));
        setInvoice(f, SK::S_PRINT_PAGE, Value(u"合計"_qs));
        setInvoice(f, SK::SEIKYU_FORMAT, Value(u"A4縦　単価"_qs));
        data::DataSet &m = f.dm->CDS_S_MIDASHI;
        // Puts the heading cursor on the site 0000000001 heading before the man-day line is
        // appended.
        QVERIFY(m.locate(u"GENBA_ID", Value(u"0000000001"_qs)));
        data::DataSet &n = f.dm->CDS_S_NINKU;
        n.append();
        n.field(SN::MEISAI_DATE).setValue(Value(QDateTime(QDate(2013, 7, 3), QTime(0, 0))));
        n.field(SN::S_KUBUN_NAME).setValue(Value(u"日勤"_qs));
        n.field(SN::TANKA).setValue(Value(dec("15000")));
        n.field(SN::TANI).setValue(Value(u"円/日"_qs));
        n.field(SN::SU).setValue(Value(std::int64_t(2)));
        n.field(SN::KIHON_KIN).setValue(Value(dec("30000")));
        n.post();
        const reports::ReportDocument doc = print(f);
        QStringList rows;
        // Scans the 31 summary rows of page 0, skipping rows without a site cell, as
        // "site|quantity|unit|price|amount".
        for (int r = 0; r < 31; ++r) {
            const reports::Sheet &p = doc.page(0);
            if (at(p, u"**GENBA"_qs, r).isEmpty())
                continue;
            rows << QStringList{at(p, u"**GENBA"_qs, r), at(p, u"**S3"_qs, r), at(p, u"**TANI"_qs, r),
                                at(p, u"**S_TANKA"_qs, r), at(p, u"**S_KEI"_qs, r)}.join(u'|');
        }
        // 75,000 at 15,000 is a quantity of 5: the appended 2 days join the other regular lines at
        // the same price.
        QVERIFY2(rows.contains(u"日勤 |5|人|15,000|75000"_qs), qPrintable(rows.join(u'\n')));
        // Cancelled lines form their own row even at the same category: 1 x 7,500.
        QVERIFY2(rows.contains(u"日勤 中止 |1|人|7,500|7500"_qs), qPrintable(rows.join(u'\n')));
        // 3 x 333.5 = 1,000.5 rounds to 1,001 while the price keeps its half.
        QVERIFY2(rows.contains(u"収入印紙|3|枚|333.5|1001"_qs), qPrintable(rows.join(u'\n')));
        // A site title row comes first with its other columns empty.
        QCOMPARE(rows.first(), u"【東和ビル】||||"_qs);
        QCOMPARE(at(doc.page(0), u"**NINKU_NAME"_qs), u"人工"_qs);
    }

    // The header: registration number and person, issue date in the era calendar (or the
    // era alone when unset), billing month, reissue marker.
    void header_data()
    {
        QTest::addColumn<QString>("registration");
        QTest::addColumn<QDate>("issued");
        QTest::addColumn<QString>("tanto2");
        QTest::addColumn<QString>("hakko");
        // The detail header joins the registration number and the person on one line.
        QTest::newRow("registered, issued") << u"T1234567890123"_qs << QDate(2013, 7, 31)
                                            << u"登録番号：T1234567890123　　担当: 山田"_qs << u"平成25年7月31日"_qs;
        // Without a date the era prints with blank year, month and day.
        QTest::newRow("no number, no date") << QString() << QDate() << u"担当: 山田"_qs << u"令和　年　月　日"_qs;
    }
    void header()
    {
        QFETCH(QString, registration);
        QFETCH(QDate, issued);
        QFETCH(QString, tanto2);
        QFETCH(QString, hakko);
        BillingFixture f;
        // The company row gets the registration number, or loses it, and reload makes the fixture
        // read it again before the batch.
        f.sql(registration.isEmpty() ? u"UPDATE T_KAISYA SET S_JIGYOSYA_NO = NULL"_qs
                                     : u"UPDATE T_KAISYA SET S_JIGYOSYA_NO = '%1', KAISYA_NAME = '北辰警備保障'"_qs.arg(registration));
        f.reload();
        f.batch();
        openInvoice(f, u"001"_qs);
        // An invalid date is written as an empty Value, clearing the issue date.
        setInvoice(f, SK::SEIKYU_DATE, issued.isValid() ? Value(QDateTime(issued, QTime(0, 0))) : Value());
        setInvoice(f, SK::SAIHAKKO_FLG, Value(u"再発行"_qs));
        setInvoice(f, SK::S_PRINT_PAGE, Value(u"合計"_qs));
        setInvoice(f, SK::SEIKYU_FORMAT, Value(u"A4縦"_qs));
        const reports::ReportDocument doc = print(f);
        const reports::Sheet &p = doc.page(0);
        QCOMPARE(at(p, u"**S_JIGYOSYA_NO"_qs), registration.isEmpty() ? QString() : u"登録番号："_qs + registration);
        QCOMPARE(at(p, u"**TANTO"_qs), u"担当: 山田"_qs);
        QCOMPARE(at(p, u"**HAKKO_DATE"_qs), hakko);
        QCOMPARE(at(p, u"**S_YM"_qs), u"【平成25年7月度】"_qs);
        QCOMPARE(at(p, u"**SAIHAKKO_FLG"_qs), u"再発行"_qs);
        QCOMPARE(at(p, u"**SEIKYUSAKI"_qs), u"東和不動産株式会社　御中"_qs);
        // The detail layouts carry the joined text instead.
        setInvoice(f, SK::S_PRINT_PAGE, Value(u"明細"_qs));
        setInvoice(f, SK::SEIKYU_MEISAI_FORMAT, Value(u"A4縦　時間2段"_qs));
        const reports::ReportDocument detail = print(f);
        QCOMPARE(at(detail.page(0), u"**TANTO2"_qs), tanto2);
    }

    // The batch prints the chosen invoices only, each numbered from page 1, into one
    // document whose template has the non-taxable line as soon as one invoice needs it.
    void batchPrint()
    {
        BillingFixture f;
        f.batch();
        // Every invoice prints summary and detail, one page each, so two pages per invoice.
        f.sql(u"UPDATE T_SEIKYU SET S_PRINT_PAGE = '合計・明細', SEIKYU_FORMAT = 'A4縦', SEIKYU_MEISAI_FORMAT = 'A4縦', S_KAI_PAGE = 'なし'"_qs);
        data::DataSet selection(u"CDS_SEIKYU_PRINT"_qs, billing::printSelectionFieldDefs());
        data::Params params;
        data::fillDataSet(f.connection, selection, billing::printSelectionSql(2013, 7, false, params), params);
        QCOMPARE(selection.recordCount(), 2); // 東和不動産 and 西部建設 close on the 20th
        // Everything is chosen, then the last record's CHOICE is cleared, leaving one invoice to
        // print.
        billing::setChoiceAll(selection, true);
        selection.last();
        selection.edit();
        selection.field(u"CHOICE").setValue(Value());
        selection.post();
        QCOMPARE(billing::chosenCount(selection), selection.recordCount() - 1);
        TF_ap_seikyu filler(*f.dm, *f.lookup, InvoiceDocument::Invoice);
        int calls = 0;
        // The callback returns true only while total matches the selection's size and counts its
        // calls; one call more than the record count is expected.
        QVERIFY(filler.A_SEIKYUSYO_IKKATSU(selection, [&](int, int total) {
            ++calls;
            return total == selection.recordCount();
        }));
        const reports::ReportDocument &doc = filler.document();
        // Only chosen invoices print: 2 pages times (2 - 1) invoices.
        QCOMPARE(doc.pageCount(), 2 * (selection.recordCount() - 1));
        QVERIFY(doc.templatePath().endsWith(u"seikyusyo_hi.xlsx"));
        for (int p = 0; p < doc.pageCount(); ++p)
            QCOMPARE(at(doc.page(p), u"**PAGE_NO"_qs), QString::number(p % 2 + 1));
        // The batch leaves the invoice dataset closed.
        QVERIFY(!f.dm->CDS_SEIKYU.isOpen());
        QCOMPARE(calls, selection.recordCount() + 1);

        // Stopped after the first: the pages so far stay.
        TF_ap_seikyu stopped(*f.dm, *f.lookup, InvoiceDocument::Invoice);
        // Returning false once one invoice is done stops the batch with false, and its two pages
        // stay in the document.
        QVERIFY(!stopped.A_SEIKYUSYO_IKKATSU(selection, [](int done, int) { return done < 1; }));
        QCOMPARE(stopped.document().pageCount(), 2);
    }

    // report invoices: one PDF per invoice named by number and customer code, or the month
    // in one file; a bad --out writes nothing.
    void commandLine()
    {
        TempDatabase tmp;
        QStringList names;
        {
            BillingFixture f(tmp.params());
            QCOMPARE(f.batch().failures(), 0);
            // File names are invoice number, "_" and customer code, sorted as the directory
            // listing is.
            names = f.rows(u"SELECT S.SEIKYU_NO || '_' || C.CUST_CD || '.pdf' FROM T_SEIKYU S JOIN T_CUSTMOR C "
                           "ON C.CUST_ID = S.CUST_ID ORDER BY 1"_qs);
            // A second invoice typed over to the same number and customer keeps its own file.
            f.sql(u"INSERT INTO T_SEIKYU (SEIKYU_ID, SEIKYU_NO, SEIKYU_Y, SEIKYU_M, CUST_ID, S_PRINT_PAGE) "
                  "SELECT '9999999999', SEIKYU_NO, SEIKYU_Y, SEIKYU_M, CUST_ID, '合計' FROM T_SEIKYU WHERE CUST_ID = '0000000004'"_qs);
            // The copied invoice shares number and customer, so its file gets "_2": X_004.pdf
            // becomes X_004_2.pdf.
            names << names.filter(u"_004.pdf"_qs).first().replace(u".pdf"_qs, u"_2.pdf"_qs);
            names.sort();
        }
        QTemporaryDir out;
        const QStringList base{u"--db"_qs, tmp.path(), u"report"_qs, u"invoices"_qs, u"--year"_qs, u"2013"_qs, u"--month"_qs, u"7"_qs};
        const QString dir = out.filePath(u"mail"_qs);
        // A folder as --out gives one PDF per invoice.
        CliRun r = runCli(base + QStringList{u"--out"_qs, dir});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QStringList files = QDir(dir).entryList(QDir::Files, QDir::Name);
        QCOMPARE(files, names);
        for (const QString &file : files) {
            QFile pdf(QDir(dir).filePath(file));
            QVERIFY(pdf.open(QIODevice::ReadOnly));
            // Each file must begin with the PDF signature bytes.
            QVERIFY(pdf.read(5) == "%PDF-");
        }

        // A file name as --out writes the whole month into that one file, as PDF or workbook by
        // extension.
        for (const QString &one : {u"month.pdf"_qs, u"month.xlsx"_qs}) {
            r = runCli(base + QStringList{u"--out"_qs, out.filePath(one)});
            QVERIFY2(r.exitCode == 0, qPrintable(r.err));
            QVERIFY2(QFileInfo(out.filePath(one)).size() > 1000, qPrintable(one));
        }
        // Only the two month files are files in the folder's root; mail is a folder.
        QCOMPARE(QDir(out.path()).entryList(QDir::Files).size(), 2); // no temporary file left

        r = runCli(base + QStringList{u"--out"_qs, out.filePath(u"month.txt"_qs)});
        // An unknown extension is an argument error, exit 2, and nothing is created.
        QCOMPARE(r.exitCode, 2);
        QVERIFY(!QFileInfo::exists(out.filePath(u"month.txt"_qs)));
        r = runCli(QStringList{u"--db"_qs, tmp.path(), u"report"_qs, u"invoices"_qs, u"--year"_qs, u"2013"_qs, u"--month"_qs,
                               u"13"_qs, u"--out"_qs, dir});
        // Month 13 is rejected as an argument error too.
        QCOMPARE(r.exitCode, 2);
        r = runCli(QStringList{u"--db"_qs, tmp.path(), u"report"_qs, u"invoices"_qs, u"--year"_qs, u"2013"_qs, u"--month"_qs,
                               u"8"_qs, u"--out"_qs, out.filePath(u"august.pdf"_qs)});
        // A month without invoices is a run failure, exit 1, with a message and no file.
        QCOMPARE(r.exitCode, 1);
        QVERIFY(r.err.contains(u"2013年8月分の請求書はありません。"_qs));
        QVERIFY(!QFileInfo::exists(out.filePath(u"august.pdf"_qs)));
    }

    // The month's file that cannot be written (its temporary name is taken by a folder that
    // cannot be removed) fails with the name asked for and leaves the earlier file as it was.
    void unwritableMonthKeepsTheEarlierFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("pdf") << u"month.pdf"_qs;
        QTest::newRow("workbook") << u"month.xlsx"_qs;
    }
    void unwritableMonthKeepsTheEarlierFile()
    {
        QFETCH(QString, name);
        TempDatabase tmp;
        {
            BillingFixture f(tmp.params());
            QCOMPARE(f.batch().failures(), 0);
        }
        QTemporaryDir out;
        const QString path = out.filePath(name);
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("earlier");
        }
        // The temporary name path + ".part" becomes a non-empty folder, so it cannot be written or
        // removed.
        QVERIFY(QDir().mkpath(path + u".part/held"_qs));
        // --force allows replacing the existing file, so the failure comes from the temporary
        // name.
        const CliRun r = runCli({u"--db"_qs, tmp.path(), u"--force"_qs, u"report"_qs, u"invoices"_qs, u"--year"_qs,
                                 u"2013"_qs, u"--month"_qs, u"7"_qs, u"--out"_qs, path});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(u"ファイルを保存できません。"_qs) && r.err.contains(QDir::toNativeSeparators(path)), qPrintable(r.err));
        // The message names the file asked for, never the temporary one.
        QVERIFY2(!r.err.contains(u".part"_qs), qPrintable(r.err));
        QFile old(path);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("earlier"));
        // Only the earlier file remains; the held folder is not a file.
        QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList{name});
    }

    // The month's invoices into a folder on a disk that fills part-way: exit 1 and the folder
    // holds what it held before, none of the set; on a full disk the month's workbook fails too.
    // With room again the whole set arrives, and a second run replaces it only with --force.
    void fullDiskAddsNoPartOfTheSet()
    {
        test::FullDisk disk(u"1m"_qs);
        if (!disk.isValid())
            QSKIP("mounting a small file system takes root");
        TempDatabase tmp;
        {
            BillingFixture f(tmp.params());
            QCOMPARE(f.batch().failures(), 0);
        }
        const QStringList base{u"--db"_qs, tmp.path(), u"report"_qs, u"invoices"_qs, u"--year"_qs, u"2013"_qs, u"--month"_qs, u"7"_qs};
        const QString dir = disk.filePath(u"mail"_qs);
        QVERIFY(QDir().mkpath(dir));
        {
            QFile own(dir + u"/own.txt"_qs);
            QVERIFY(own.open(QIODevice::WriteOnly));
            own.write("own");
        }
        // Leaves about 30 KiB free, room for about one invoice.
        QVERIFY(disk.fill(30 * 1024)); // room for about one invoice
        CliRun r = runCli(base + QStringList{u"--out"_qs, dir});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(u"ファイルを保存できません。"_qs), qPrintable(r.err));
        QCOMPARE(QDir(dir).entryList(QDir::Files), QStringList{u"own.txt"_qs});
        // Only the filler file and the folder are in the root, so no temporary copy of the set
        // remains.
        QCOMPARE(QDir(disk.filePath({})).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 (QStringList{u".filler"_qs, u"mail"_qs})); // nothing of the set left beside it

        const QString month = disk.filePath(u"month.xlsx"_qs);
        // No room at all: the month's single workbook fails and is not created.
        QVERIFY(disk.fill());
        r = runCli(base + QStringList{u"--out"_qs, month});
        QCOMPARE(r.exitCode, 1);
        QVERIFY(!QFileInfo::exists(month));

        disk.empty();
        r = runCli(base + QStringList{u"--out"_qs, dir});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QStringList set = QDir(dir).entryList(QDir::Files);
        QVERIFY(set.size() > 2 && set.contains(u"own.txt"_qs));
        // With the set already in place a run without --force exits 1 and names the option.
        r = runCli(base + QStringList{u"--out"_qs, dir});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(u"--force"_qs), qPrintable(r.err));
        r = runCli(base + QStringList{u"--out"_qs, dir, u"--force"_qs});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        // The forced run writes the same names again.
        QCOMPARE(QDir(dir).entryList(QDir::Files), set);
    }

    // An office's own invoice templates left empty or cut short stop the run with the
    // template's path; the earlier month file is left as it was.
    void damagedOfficeTemplateIsReported()
    {
        TempDatabase tmp;
        {
            BillingFixture f(tmp.params());
            QCOMPARE(f.batch().failures(), 0);
        }
        QTemporaryDir home;
        QVERIFY(QDir().mkpath(home.filePath(u"print"_qs)));
        const QString month = home.filePath(u"month.pdf"_qs);
        {
            QFile old(month);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("earlier");
        }
        // TAMARACK_HOME makes the run read templates from home/print.
        qputenv("TAMARACK_HOME", QFile::encodeName(home.path()));
        // First pass writes empty templates, second pass the first half of the built-in ones.
        for (const bool empty : {true, false}) {
            for (const QString &name : {u"seikyusyo.xlsx"_qs, u"seikyusyo_hi.xlsx"_qs}) {
                QFile built(u":/print/"_qs + name);
                QVERIFY(built.open(QIODevice::ReadOnly));
                const QByteArray whole = built.readAll();
                QFile file(home.filePath(u"print/"_qs + name));
                QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
                file.write(empty ? QByteArray() : whole.left(whole.size() / 2));
            }
            const CliRun r = runCli({u"--db"_qs, tmp.path(), u"--force"_qs, u"report"_qs, u"invoices"_qs, u"--year"_qs,
                                     u"2013"_qs, u"--month"_qs, u"7"_qs, u"--out"_qs, month});
            QCOMPARE(r.exitCode, 1);
            // The message names a template path under home/print beginning with seikyusyo.
            QVERIFY2(r.err.contains(u"ファイルを読み込めません。"_qs)
                         && r.err.contains(QDir::toNativeSeparators(home.filePath(u"print/seikyusyo"_qs))),
                     qPrintable(r.err));
        }
        // Cleared so the variable does not reach the slots that follow.
        qunsetenv("TAMARACK_HOME");
        QFile old(month);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("earlier"));
    }
};

QTEST_GUILESS_MAIN(TestInvoiceDocuments)
#include "tst_invoice_documents.moc"
