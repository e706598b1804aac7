/*
 * Tests the four master-list reports against one temporary database that initTestCase fills once
 * with 100 customers, sites and employees. The cases cover page breaks at 38 body rows, filling in
 * chunks against filling in one pass, cell contents found through the layout's tags, preview text
 * at many zoom levels, and PDF and workbook output. shown and TextRecorder are the two probes: the
 * first formats a written cell as the page shows it, the second records the strings a painter
 * draws. The test that changes the shared company row restores it before any assertion, so later
 * tests see the seeded data.
 */
#include "MasterFixture.h"

#include "data/Schema.h"
#include "data/dataset/DataSet.h"
#include "db/Statement.h"
#include "reports/MasterListReport.h"
#include "reports/MasterListRows.h"
#include "reports/NumberFormat.h"
#include "reports/PageOutput.h"
#include "reports/PageRenderer.h"
#include "reports/ReportError.h"
#include "support/TempDatabase.h"

#include <QDir>
#include <QPaintEngine>
#include <QPainter>
#include <QProcess>
#include <QtTest>

using namespace tamarack;
using namespace tamarack::reports;

namespace {

// What a cell of a filled page shows.
QString shown(const ReportDocument &doc, int page, const QString &tag, int row)
{
    // The tag gives the cell of the first body row, and moved(0, row) offsets it by row. A missing
    // tag returns a marker no expected value equals; a cell never written returns an empty string.
    const Sheet &s = doc.page(page);
    const auto it = s.layout().tags.constFind(tag);
    if (it == s.layout().tags.constEnd())
        return u"<no tag>"_qs;
    const Cell *c = s.cell(it.value().moved(0, row));
    if (!c)
        return {};
    // Formats through the cell's style, so numbers and dates compare as printed, with thousands
    // separators and slashes.
    return formatValue(c->value, doc.styles().at(c->style).numberFormat).text;
}

// Collects the texts a painter draws, on a device of a screen's resolution: what a
// preview at that zoom shows, without reading pixels.
class TextRecorder : public QPaintDevice {
public:
    // The caller supplies the pixel size and dots per inch; metric derives everything else from
    // them.
    TextRecorder(QSize size, int dpi) : m_size(size), m_dpi(dpi) {}
    QStringList texts() const { return m_engine.texts; }
    // Every painter on this device draws through the one recording engine. It is mutable because
    // paintEngine is const.
    QPaintEngine *paintEngine() const override { return &m_engine; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return m_size.width();
        case PdmHeight: return m_size.height();
        // Millimetres follow from pixels and resolution: 794 px at 96 dpi gives qRound(210.08) =
        // 210 mm.
        case PdmWidthMM: return qRound(m_size.width() * 25.4 / m_dpi);
        case PdmHeightMM: return qRound(m_size.height() * 25.4 / m_dpi);
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return m_dpi;
        case PdmDepth: return 32;
        case PdmNumColors: return INT_MAX;
        case PdmDevicePixelRatio: return 1;
        // With a device pixel ratio of 1 this is just devicePixelRatioFScale.
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    // Accepts all drawing but keeps only what drawTextItem receives, so pixmaps, polygons and
    // paths are dropped.
    struct Engine : QPaintEngine {
        QStringList texts;
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override {}
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        void drawPolygon(const QPoint *, int, PolygonDrawMode) override {}
        void drawPath(const QPainterPath &) override {}
        void drawTextItem(const QPointF &, const QTextItem &item) override { texts << item.text(); }
        // User marks it to QPainter as a custom engine.
        Type type() const override { return User; }
    };
    QSize m_size;
    int m_dpi;
    mutable Engine m_engine;
};

} // namespace

// The four master lists from a database of 100 customers, sites and employees.
class TestMasterLists : public QObject {
    Q_OBJECT
private:
    // Every test uses the same database, created and filled once in initTestCase.
    test::TempDatabase m_tmp;
    db::Connection m_db;

private slots:
    void initTestCase()
    {
        createBusinessDatabase(m_db, m_tmp.params());
        // The page and row counts in the tests below rely on these 100 rows.
        test::MasterFixture::insert(m_db, 100);
    }

    // At 38 body rows per page, 0 rows still print one empty page, 39 rows start a second page,
    // and 100 rows give 38 + 38 + 24.
    void pagesBreakAfterThirtyEightRows_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("rowsOnLastPage");
        QTest::newRow("none") << 0 << 1 << 0;
        QTest::newRow("one") << 1 << 1 << 1;
        QTest::newRow("a full page") << 38 << 1 << 38;
        QTest::newRow("one more") << 39 << 2 << 1;
        QTest::newRow("two full pages") << 76 << 2 << 38;
        QTest::newRow("all") << 100 << 3 << 24;
    }
    void pagesBreakAfterThirtyEightRows()
    {
        QFETCH(int, rows);
        QFETCH(int, pages);
        QFETCH(int, rowsOnLastPage);
        data::DataSet ds(u"CDS_Q_CUSTMOR"_qs);
        loadCustomerRows(m_db, ds);
        // Codes are zero-padded, so comparing them as text against the code of the last wanted
        // index keeps exactly the first rows. For 0 rows that index is -1, and the rows > 0 guard
        // keeps nothing.
        const QString last = test::MasterFixture::code(rows - 1);
        ds.setFilter([rows, last](const data::RowRef &r) { return rows > 0 && r.value(u"CUST_CD").toText() <= last; });
        ds.setFiltered(true);
        QCOMPARE(ds.recordCount(), rows);
        const ReportDocument doc = buildMasterList(MasterList::Customers, ds);
        QCOMPARE(doc.pageCount(), pages);
        const int lastPage = pages - 1;
        // Each body row of the last page must be filled below rowsOnLastPage and empty from it on.
        for (int r = 0; r < 38; ++r)
            QCOMPARE(shown(doc, lastPage, u"**CUST_CD"_qs, r).isEmpty(), r >= rowsOnLastPage);
        if (rows > 38) // row 39 opens page 2 at the first body row
            QCOMPARE(shown(doc, 1, u"**CUST_CD"_qs, 0), test::MasterFixture::code(38));
    }

    // Rows read a chunk at a time (as the command line reads them) print the pages the whole table prints,
    // whether a chunk ends inside a page, on its last row or past it.
    void chunkedRowsPrintTheSamePages_data()
    {
        // Chunk sizes end inside a page (1, 7), on a page's last row (38), one row past it (39),
        // and at or beyond the table size (100, 500).
        QTest::addColumn<int>("list");
        QTest::addColumn<int>("chunk");
        for (int chunk : {1, 7, 38, 39, 100, 500})
            for (MasterList list : {MasterList::Customers, MasterList::Sites, MasterList::Employees})
                QTest::addRow("list %d, %d rows at a time", int(list), chunk) << int(list) << chunk;
    }
    void chunkedRowsPrintTheSamePages()
    {
        QFETCH(int, list);
        QFETCH(int, chunk);
        const auto kind = MasterList(list);
        // A fixed day keeps employee ages and service equal in both loads.
        const QDate today(2013, 7, 31);
        // n is the chunk size, or 0 for the whole table; each is called once per chunk.
        const auto load = [&](data::DataSet &ds, int n, const RowChunks &each) {
            if (kind == MasterList::Customers)
                loadCustomerRows(m_db, ds, n, each);
            else if (kind == MasterList::Sites)
                loadSiteRows(m_db, ds, n, each);
            else
                loadEmployeeRows(m_db, ds, today, n, each);
        };
        data::DataSet whole(u"CDS_WHOLE"_qs);
        load(whole, 0, {});
        // Reference pages, built from the whole table in one pass.
        const ReportDocument expected = buildMasterList(kind, whole, u"業務"_qs);

        ReportDocument doc;
        // Does by hand, in chunks, what the reference build does in one pass: load the list's
        // template, then feed a MasterListFiller.
        doc.loadTemplate(reportTemplatePath(masterListKind(kind).templateFile));
        MasterListFiller filler(doc, kind, u"業務"_qs);
        data::DataSet rows(u"CDS_CHUNK"_qs);
        int chunks = 0;
        load(rows, chunk, [&](data::DataSet &part) {
            QVERIFY(part.recordCount() <= chunk);
            ++chunks;
            // The filler keeps its place between calls, so page breaks must land where the
            // one-pass build puts them.
            filler.addRows(part);
        });
        // finish follows the last addRows, before the pages are compared.
        filler.finish();
        // The chunk count is 100 / chunk rounded up: 7-row chunks give 15, and 500 gives 1.
        QCOMPARE(chunks, (100 + chunk - 1) / chunk);
        QCOMPARE(doc.pageCount(), expected.pageCount());
        // Pages are compared cell by cell in written() order, by position and by formatted text. A
        // differing style index fails only if it changes what is shown.
        for (int p = 0; p < doc.pageCount(); ++p) {
            const auto &got = doc.page(p).written();
            const auto &want = expected.page(p).written();
            QCOMPARE(got.size(), want.size());
            for (auto g = got.begin(), w = want.begin(); g != got.end(); ++g, ++w) {
                QCOMPARE(g->first, w->first);
                QCOMPARE(formatValue(g->second.value, doc.styles().at(g->second.style).numberFormat).text,
                         formatValue(w->second.value, expected.styles().at(w->second.style).numberFormat).text);
            }
        }
    }

    void customerRowsAreWrittenInListOrder()
    {
        data::DataSet ds(u"CDS_Q_CUSTMOR"_qs);
        loadCustomerRows(m_db, ds);
        // Sorted by code, row 0 of page 0 is 00001 and row 23 of page 2 is the hundredth row.
        ds.setSortFields({u"CUST_CD"_qs});
        // The cursor sits on the last row, index 99, and building must leave it there.
        ds.last(); // the cursor is the window's and must stay
        const ReportDocument doc = buildMasterList(MasterList::Customers, ds);
        QCOMPARE(ds.currentIndex(), 99);
        QCOMPARE(doc.page(0).name(), u"契約先一覧表"_qs);
        QCOMPARE(shown(doc, 0, u"**CUST_CD"_qs, 0), u"00001"_qs);
        QCOMPARE(shown(doc, 0, u"**CUST_NAME"_qs, 0), test::MasterFixture::customerName(0));
        QCOMPARE(shown(doc, 0, u"**ADDRESS"_qs, 0), u"東京都港区本町1丁目1番1号第1ビル2階"_qs);
        QCOMPARE(shown(doc, 0, u"**ADDRESS"_qs, 7), QString()); // a customer without address
        QCOMPARE(shown(doc, 0, u"**SHIMEBI"_qs, 1), u"末日"_qs);
        QCOMPARE(shown(doc, 2, u"**CUST_CD"_qs, 23), u"00100"_qs);
    }

    void sitesHaveTheCompanysWordAndOptionalDates()
    {
        // Sets the company's word for sites and restores it right after the build. Because the
        // restore comes before any assertion, a failing test leaves the shared database unchanged.
        db::exec(m_db, u"UPDATE T_KAISYA SET GENBA_NAME = '現場'"_qs);
        data::DataSet ds(u"CDS_Q_GENBA"_qs);
        loadSiteRows(m_db, ds);
        // companySiteWord reads the word just set; the title and the column heading are built from
        // it.
        const ReportDocument doc = buildMasterList(MasterList::Sites, ds, companySiteWord(m_db));
        db::exec(m_db, u"UPDATE T_KAISYA SET GENBA_NAME = '業務'"_qs);
        QCOMPARE(doc.pageCount(), 3);
        for (int page = 0; page < 3; ++page) { // headings on every page
            const Sheet &s = doc.page(page);
            QCOMPARE(s.cell(s.layout().tags.value(u"**TITLE"_qs))->value.text(), u"現場一覧表"_qs);
            QCOMPARE(s.cell(s.layout().tags.value(u"**GENBA_TITLE"_qs))->value.text(), u"現場名"_qs);
        }
        // Dates print as year/month/day with slashes.
        QCOMPARE(shown(doc, 0, u"**S_DATE"_qs, 0), u"2012/01/01"_qs);
        QCOMPARE(shown(doc, 0, u"**S_DATE"_qs, 4), QString()); // no start date: left empty
        QCOMPARE(shown(doc, 0, u"**E_DATE"_qs, 0), QString());
        QCOMPARE(shown(doc, 0, u"**E_DATE"_qs, 5), u"2013/06/28"_qs);
        QCOMPARE(shown(doc, 0, u"**CUST_NAME"_qs, 2), test::MasterFixture::customerName(2));
        QCOMPARE(shown(doc, 0, u"**G_KUBUN_NAME"_qs, 0).isEmpty(), false);
        QCOMPARE(shown(doc, 0, u"**END_FLG"_qs, 5), u"契約終了"_qs);
    }

    void employeesWithAgeServiceAndWages()
    {
        data::DataSet ds(u"CDS_Q_SYAIN"_qs);
        // Ages and service are counted to this fixed day, so the expected values never drift.
        loadEmployeeRows(m_db, ds, QDate(2013, 7, 31));
        const ReportDocument list = buildMasterList(MasterList::Employees, ds);
        QCOMPARE(list.page(0).name(), u"隊員一覧表"_qs);
        QCOMPARE(shown(list, 0, u"**BIRTH"_qs, 0), u"1950/01/01"_qs);
        QCOMPARE(shown(list, 0, u"**AGE"_qs, 0), u"63"_qs);
        QCOMPARE(shown(list, 0, u"**BIRTH"_qs, 6), QString()); // no birth date
        QCOMPARE(shown(list, 0, u"**AGE"_qs, 6), u"0"_qs);       // prints 0
        QCOMPARE(shown(list, 0, u"**GEKKYU"_qs, 0), u"220,000"_qs);
        QCOMPARE(shown(list, 0, u"**GEKKYU"_qs, 1), u"0"_qs); // null wage reads 0
        // Service prints as whole years and months.
        QCOMPARE(shown(list, 0, u"**KINZOKU"_qs, 0), u"8年6ヶ月"_qs);
        QCOMPARE(shown(list, 0, u"**TAISYA"_qs, 9), u"2013/03/31"_qs);
        QCOMPARE(shown(list, 0, u"**MINARAI_FLG"_qs, 1), u"●"_qs);

        // The same rows feed the address book, which is laid out portrait.
        const ReportDocument book = buildMasterList(MasterList::EmployeeAddresses, ds);
        QCOMPARE(book.page(0).name(), u"隊員住所録"_qs);
        QCOMPARE(book.page(0).pageSetup().orientation, Orientation::Portrait);
        QCOMPARE(shown(book, 0, u"**ADDRESS"_qs, 1), u"埼玉県千葉市中央区緑町2-2コーポ若葉101号室"_qs);
        QCOMPARE(shown(book, 0, u"**TEL2"_qs, 0), u"090-1000-5000"_qs);
    }

    // The preview shows a page at any zoom, 「横幅」 first: the dates of 隊員一覧表 and 業務一覧表
    // (which fit their columns on paper) never turn into "###" on the way.
    void datesShowAtEveryZoom()
    {
        data::DataSet employees(u"CDS_Q_SYAIN"_qs);
        loadEmployeeRows(m_db, employees, QDate(2013, 7, 31));
        data::DataSet sites(u"CDS_Q_GENBA"_qs);
        loadSiteRows(m_db, sites);
        // The two lists whose date columns this test watches.
        for (const ReportDocument &doc :
             {buildMasterList(MasterList::Employees, employees), buildMasterList(MasterList::Sites, sites, u"業務"_qs)}) {
            const Sheet &page = doc.page(0);
            // 30 % to 198 % in steps of 7, which is 25 zoom levels.
            for (int percent = 30; percent <= 200; percent += 7) {
                // As the preview renders: its scale, and the whole-number resolution it implies.
                const double k = 96.0 / 72.0 * percent / 100.0;
                const QSizeF paper = paperSizePt(page.pageSetup());
                // The device size is the paper size in points times k, rounded up.
                TextRecorder device(QSize(qCeil(paper.width() * k), qCeil(paper.height() * k)), qRound(k * 72.0));
                QPainter p(&device);
                // paintPage draws the page at scale k, and the recorder keeps only the strings.
                paintPage(p, page, doc.styles(), k);
                p.end();
                const QStringList texts = device.texts();
                QVERIFY(!texts.filter(u"/"_qs).isEmpty()); // dates are drawn
                // A "#" in any drawn string fails the test; the message names the page, the zoom
                // and the offending strings.
                QVERIFY2(texts.filter(u"#"_qs).isEmpty(),
                         qPrintable(u"%1 at %2 %: %3"_qs.arg(page.name()).arg(percent).arg(texts.filter(u"#"_qs).join(u' '))));
            }
        }
    }

    void ageAndService_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<int>("age");
        QTest::addColumn<QString>("service");
        // Age counts full years to the day, and service counts full months.
        QTest::newRow("birthday today") << QDate(1980, 7, 31) << QDate(2013, 7, 31) << 33 << u"33年0ヶ月"_qs;
        // One day short of the anniversary loses the year, and service shows 11 months.
        QTest::newRow("day before") << QDate(1980, 8, 1) << QDate(2013, 7, 31) << 32 << u"32年11ヶ月"_qs;
        QTest::newRow("same month, earlier day") << QDate(2010, 7, 31) << QDate(2013, 7, 30) << 2 << u"2年11ヶ月"_qs;
        QTest::newRow("months") << QDate(2010, 2, 15) << QDate(2013, 7, 1) << 3 << u"3年5ヶ月"_qs;
        // A start after the end gives 0 years 0 months.
        QTest::newRow("end before start") << QDate(2014, 1, 1) << QDate(2013, 7, 31) << 0 << u"0年0ヶ月"_qs;
    }
    void ageAndService()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(int, age);
        QFETCH(QString, service);
        // ageOn is checked only when from is before to, so the reversed case tests service alone.
        if (from < to)
            QCOMPARE(ageOn(from, to), age);
        // With an end date given, a far-future third argument leaves the result unchanged.
        QCOMPARE(lengthOfService(from, to, QDate(2099, 1, 1)), service);
        // With no end date, service is counted up to the third argument instead.
        QCOMPARE(lengthOfService(from, {}, to), service); // still employed: counted to today
    }

    void missingColumnIsReported()
    {
        // A data set holding only CUST_CD lacks the other customer columns.
        data::DataSet ds(u"X"_qs, {data::FieldDef::text(u"CUST_CD"_qs, 5)});
        ds.open();
        QVERIFY_THROWS_EXCEPTION(ReportError, buildMasterList(MasterList::Customers, ds));
    }

    void writesPdfAndWorkbook()
    {
        // TAMARACK_REPORT_OUT keeps the files for a person to look at.
        QTemporaryDir tmp;
        // The directory named by the variable may not exist yet, hence mkpath.
        const QString dir = qEnvironmentVariable("TAMARACK_REPORT_OUT", tmp.path());
        QDir().mkpath(dir);
        data::DataSet ds(u"CDS_Q_CUSTMOR"_qs);
        loadCustomerRows(m_db, ds);
        const ReportDocument doc = buildMasterList(MasterList::Customers, ds);
        QVERIFY(exportPdf(doc, dir + u"/customers.pdf"_qs));
        doc.saveWorkbook(dir + u"/customers.xlsx"_qs);
        const Workbook back = readXlsx(dir + u"/customers.xlsx"_qs);
        // 100 customers at 38 rows per page make three sheets, and the repeated sheet name gets a
        // " (2)" suffix.
        QCOMPARE(back.sheets.size(), 3);
        QCOMPARE(back.sheets[1]->name, u"契約先一覧表 (2)"_qs);
        // The second sheet starts at the 39th customer, 00039.
        QCOMPARE(back.sheets[1]->cells.at({3, 0}).value.text(), u"00039"_qs);
        // A coarse check that the PDF holds real content.
        QVERIFY(QFileInfo(dir + u"/customers.pdf"_qs).size() > 10000);
        // Each remaining list is written under file names taken from its caption.
        for (const MasterList list : {MasterList::Sites, MasterList::Employees, MasterList::EmployeeAddresses}) {
            data::DataSet rows(u"rows"_qs);
            if (list == MasterList::Sites)
                loadSiteRows(m_db, rows);
            else
                loadEmployeeRows(m_db, rows);
            const ReportDocument d = buildMasterList(list, rows, companySiteWord(m_db));
            QVERIFY(exportPdf(d, dir + u"/"_qs + masterListKind(list).caption + u".pdf"_qs));
            d.saveWorkbook(dir + u"/"_qs + masterListKind(list).caption + u".xlsx"_qs);
        }
    }

    void pdfTextLayerGivesBackThePrintedKanji()
    {
        // Ideographs whose glyphs the fonts share with Kangxi radicals (一 ⼀, 目 ⽬, 大 ⼤, 青 ⻘)
        // and the wave dash Windows text uses must copy out of the PDF as printed.
        QVector<data::FieldDef> defs;
        for (const char *f : {"CUST_CD", "CUST_NAME", "YUBIN", "ADDRESS1", "ADDRESS2", "ADDRESS3", "ADDRESS4", "ADDRESS5",
                              "TEL", "FAX", "SHIMEBI", "BIKOU"})
            defs << data::FieldDef::text(QString::fromLatin1(f), 100);
        data::DataSet ds(u"CDS_Q_CUSTMOR"_qs, defs);
        QStringList columns;
        for (const auto &d : defs)
            columns << d.name;
        // Builds one row in the order of defs; only the code, the name, the second address field
        // and the note vary.
        const auto row = [](const QString &code, const QString &name, const QString &address, const QString &note) {
            return std::vector<Value>{Value(code), Value(name), Value(u"198-0001"_qs), Value(u"東京都"_qs), Value(address),
                                      Value(QString()), Value(QString()), Value(QString()), Value(u"0428-00-0000"_qs),
                                      Value(QString()), Value(u"末日"_qs), Value(note)};
        };
        // loadRows fills the data set directly, without a database.
        ds.loadRows(columns, {row(u"00001"_qs, u"大目青果株式会社"_qs, u"青梅市一丁目"_qs, u"月～金"_qs),
                              row(u"00002"_qs, u"一二三建設"_qs, u"大田区目黒一丁目"_qs, QString())});
        QTemporaryDir dir;
        const QString path = dir.filePath(u"list.pdf"_qs);
        QVERIFY(exportPdf(buildMasterList(MasterList::Customers, ds), path));

        QProcess pdftotext;
        // pdftotext from poppler-utils writes the PDF's text as UTF-8 to standard output. The test
        // fails if the tool is missing, exits non-zero or runs past 30 seconds.
        pdftotext.start(u"pdftotext"_qs, {u"-enc"_qs, u"UTF-8"_qs, path, u"-"_qs});
        QVERIFY2(pdftotext.waitForFinished(30000) && pdftotext.exitCode() == 0, "pdftotext (poppler-utils) must run");
        const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
        // Every printed string must come back from the text layer, single ideographs included.
        for (const QString &printed : {u"契約先一覧表"_qs, u"大目青果株式会社"_qs, u"青梅市一丁目"_qs, u"一二三建設"_qs,
                                       u"大田区目黒一丁目"_qs, u"月～金"_qs, u"目"_qs, u"大"_qs, u"一覧"_qs})
            QVERIFY2(text.contains(printed), qPrintable(printed + u" in:\n"_qs + text));
        // U+2E80 to U+2FDF spans the CJK Radicals Supplement and Kangxi Radicals blocks, and no
        // character from them may appear in the extracted text.
        for (const QChar c : text)
            QVERIFY2(c.unicode() < 0x2E80 || c.unicode() > 0x2FDF, qPrintable(u"radical in: "_qs + text));
    }
};

QTEST_MAIN(TestMasterLists)
#include "tst_master_lists.moc"
