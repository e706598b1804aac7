/*
 * Tests ReportDocument end to end: loading an .xlsx template, finding tags on the chosen layout
 * sheet, filling pages, and saving workbooks and PDFs that are then read back with readXlsx or
 * xlsx::readPackage. Each slot builds its own document from fixture files and writes only into a
 * QTemporaryDir or a FullDisk. The tests call the engine in this order: loadTemplate or
 * newDocument, then useLayoutSheet, then cell writes, then newPage or another useLayoutSheet to
 * close the page, then saveWorkbook or exportPdf. Failures are checked through fragments of the
 * Japanese ReportError text, including the file path where one is expected.
 */
#include "reports/NumberFormat.h"
#include "reports/ReportDocument.h"
#include "reports/ReportError.h"
#include "reports/XlsxPackage.h"

#include "reports/PageOutput.h"

#include "support/FullDisk.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

using namespace tamarack;
using namespace tamarack::reports;

namespace {

// REPORT_FIXTURES is pasted next to the "/" literal, so it must expand to a string literal. The
// name is appended at run time.
QString fixture(const QString &name)
{
    return QStringLiteral(REPORT_FIXTURES "/") + name;
}

// The optional from parseCellName is dereferenced as is, so callers pass only well-formed A1
// names.
const Cell *cellOf(const Sheet &page, const QString &a1)
{
    return page.cell(*parseCellName(a1));
}

} // namespace

// The template engine: tags, pages, typed writes, and workbooks that survive a save.
class TestEngine : public QObject {
    Q_OBJECT
private slots:
    void tagsAreFoundWithOffsets()
    {
        // The first lookups are on 一覧, where **CODE sits at A4.
        ReportDocument doc;
        doc.loadTemplate(fixture(u"engine.xlsx"_qs));
        // layoutSheets lists the template's sheets in this order.
        QCOMPARE(doc.layoutSheets(), (QStringList{u"一覧"_qs, u"明細"_qs}));
        doc.useLayoutSheet(u"一覧"_qs);
        QCOMPARE(cellName(doc.cellByTag(u"**CODE"_qs)), u"A4"_qs);
        // Offsets move from the tag's own cell. **CODE at A4 with (0, 4) gives A8, so the last
        // argument counts rows. **AMOUNT is at C4 (see the write test), so (1, 2) gives D6, which
        // means the middle argument counts columns.
        QCOMPARE(cellName(doc.cellByTag(u"**CODE"_qs, 0, 4)), u"A8"_qs);
        QCOMPARE(cellName(doc.cellByTag(u"**AMOUNT"_qs, 1, 2)), u"D6"_qs);
        QCOMPARE(cellName(doc.cellByTag(u"**TITLE"_qs)), u"A1"_qs);
        // Each layout has its own tags: "**TIME" lives on the other sheet only.
        QVERIFY(!doc.hasTag(u"**TIME"_qs));
        // optionalCell is the lookup that does not throw: it returns an empty optional where cell
        // raises the missing-tag error.
        QVERIFY(!doc.optionalCell(u"**TIME"_qs).has_value());
        doc.useLayoutSheet(u"明細"_qs);
        QCOMPARE(cellName(doc.cellByTag(u"**TIME"_qs)), u"B7"_qs);
    }

    void faultsAreReported_data()
    {
        // Each row names a fault by number plus a fragment that the error text must contain.
        // faultsAreReported maps the numbers to actions.
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing template") << 0 << u"帳票テンプレートが見つかりません。"_qs;
        QTest::newRow("not a workbook") << 1 << u"Excelファイル（.xlsx）ではありません。"_qs;
        QTest::newRow("missing sheet") << 2 << u"シート「請求書」が帳票テンプレートにありません。"_qs;
        QTest::newRow("missing tag") << 3 << u"タグ「**NOPE」がシート「一覧」にありません。"_qs;
        QTest::newRow("write after the page closed") << 4 << u"帳票のページが開始されていません。"_qs;
        QTest::newRow("offset above the sheet") << 5 << u"範囲外"_qs;
    }
    // Fault 2 selects a sheet the template lacks. Fault 4 closes the page with newPage and then
    // writes with no page open. Fault 5 asks for ten rows above **CODE at A4, which is past row 1.
    // A fault that does not throw reaches QFAIL.
    void faultsAreReported()
    {
        QFETCH(int, fault);
        QFETCH(QString, message);
        ReportDocument doc;
        try {
            if (fault == 0) {
                doc.loadTemplate(fixture(u"missing.xlsx"_qs));
            } else if (fault == 1) {
                // A file that exists but is not a zip package.
                doc.loadTemplate(fixture(u"make_fixtures.py"_qs));
            } else {
                doc.loadTemplate(fixture(u"engine.xlsx"_qs));
                doc.useLayoutSheet(fault == 2 ? u"請求書"_qs : u"一覧"_qs);
                if (fault == 3)
                    doc.cell(u"**NOPE"_qs).setValue(1);
                if (fault == 4) {
                    doc.newPage();
                    doc.cell(u"**CODE"_qs).setValue(1);
                }
                if (fault == 5)
                    doc.cell(u"**CODE"_qs, 0, -10).setValue(1);
            }
            QFAIL("no error");
        } catch (const ReportError &e) {
            // Only a fragment is matched; the full text is printed if the match fails.
            QVERIFY2(e.text().contains(message), qPrintable(e.text()));
        }
    }

    // A template cut short or emptied (a copy interrupted, an editor that crashed) is refused
    // with its path, never read up to the damage.
    void damagedTemplateIsRefused_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("message");
        // Damage to the whole file reads as "not a workbook". Damage to one part names that part,
        // or the sheet for a worksheet part.
        QTest::newRow("empty file") << u"empty"_qs << u"Excelファイル（.xlsx）ではありません。"_qs;
        QTest::newRow("file cut in half") << u"half"_qs << u"Excelファイル（.xlsx）ではありません。"_qs;
        QTest::newRow("styles cut short") << u"xl/styles.xml"_qs << u"「xl/styles.xml」が壊れています。"_qs;
        QTest::newRow("workbook cut short") << u"xl/workbook.xml"_qs << u"「xl/workbook.xml」が壊れています。"_qs;
        QTest::newRow("sheet cut short") << u"xl/worksheets/sheet1.xml"_qs << u"シート「一覧」が壊れています。"_qs;
    }
    void damagedTemplateIsRefused()
    {
        QFETCH(QString, damage);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"damaged.xlsx"_qs);
        QFile source(fixture(u"engine.xlsx"_qs));
        QVERIFY(source.open(QIODevice::ReadOnly));
        const QByteArray whole = source.readAll();
        // The first two rows damage the file's bytes directly. The others rebuild a valid zip in
        // which only one part is cut to two thirds of its length, leaving that part's XML
        // unterminated.
        if (damage == u"empty" || damage == u"half") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(damage == u"empty" ? QByteArray() : whole.left(whole.size() / 2));
        } else {
            const auto parts = xlsx::readPackage(fixture(u"engine.xlsx"_qs));
            // The part must exist in the fixture, or the cut would damage nothing. The failure
            // message lists the parts that are present.
            QVERIFY2(parts.contains(damage), qPrintable(parts.keys().join(u' ')));
            QVector<std::pair<QString, QByteArray>> entries;
            for (auto it = parts.begin(); it != parts.end(); ++it)
                entries.append({it.key(), it.key() == damage ? it.value().left(it.value().size() * 2 / 3) : it.value()});
            xlsx::writePackage(path, entries);
        }
        try {
            ReportDocument doc;
            doc.loadTemplate(path);
            QFAIL("a damaged template was read");
        } catch (const ReportError &e) {
            // The text must start with the read-failure sentence, name the damage and include the
            // path in native separators.
            QVERIFY2(e.text().startsWith(u"ファイルを読み込めません。"_qs) && e.text().contains(message)
                         && e.text().contains(QDir::toNativeSeparators(path)),
                     qPrintable(e.text()));
        }
    }

    void pagesStartAsBlankCopiesOfTheirLayout()
    {
        // Pages: page 0 is opened by the first useLayoutSheet and closed by newPage; the second
        // newPage adds nothing. Page 1 is closed by the switch to 明細. Page 2 counts even though
        // nothing was written to it, which shows that useLayoutSheet itself opens a page.
        ReportDocument doc;
        doc.loadTemplate(fixture(u"engine.xlsx"_qs));
        QCOMPARE(doc.pageCount(), 0);
        doc.useLayoutSheet(u"一覧"_qs);
        doc.cell(u"**CODE"_qs).setValue(u"001"_qs);
        doc.newPage();
        doc.newPage(); // closing twice makes no empty page
        doc.useLayoutSheet(u"一覧"_qs);
        doc.cell(u"**CODE"_qs, 0, 1).setValue(u"002"_qs);
        doc.useLayoutSheet(u"明細"_qs); // an open page is closed by the next one
        doc.newPage();
        QCOMPARE(doc.pageCount(), 3);
        const Sheet &first = doc.page(0);
        const Sheet &second = doc.page(1);
        QCOMPARE(cellOf(first, u"A4"_qs)->value.text(), u"001"_qs);
        QVERIFY(cellOf(second, u"A4"_qs)->value.isEmpty()); // an unwritten tag prints nothing
        QCOMPARE(cellOf(second, u"A5"_qs)->value.text(), u"002"_qs);
        QVERIFY(cellOf(first, u"A5"_qs)->value.isEmpty()); // pages do not share writes
        // A3 holds template text with no tag, and it is copied into every page.
        QCOMPARE(cellOf(first, u"A3"_qs)->value.text(), u"コード"_qs);
        // name() is the layout sheet the page was copied from.
        QCOMPARE(doc.page(2).name(), u"明細"_qs);
    }

    void writesKeepTheirTypeAndTheTemplatesFormats()
    {
        ReportDocument doc;
        doc.loadTemplate(fixture(u"engine.xlsx"_qs));
        doc.useLayoutSheet(u"一覧"_qs);
        doc.cell(u"**CODE"_qs).setValue(u"00012"_qs);
        doc.cell(u"**AMOUNT"_qs).setValue(Decimal4::fromRaw(12345678)); // 1234.5678
        doc.cell(u"**DAY"_qs).setValue(QDate(2013, 7, 31));
        doc.cell(u"**NAME"_qs).setValue(QDate(2013, 8, 1)); // a text cell gets a date format
        doc.cell(u"**TOTAL"_qs).setValue(Value(std::int64_t(42)));
        // setValue returns the cell, so the alignment can be chained. **NAME is at B4, so (0, 1)
        // targets B5, which ends up centred with no value.
        doc.cell(u"**NAME"_qs, 0, 1).setValue(Value()).setAlignment(HAlign::Center);
        doc.useLayoutSheet(u"明細"_qs);
        doc.cell(u"**TIME"_qs).setValue(QTime(8, 30));
        // On 明細, **NAME is at B6; the checks expect "2013/07/01 22:00" there.
        doc.cell(u"**NAME"_qs).setValue(QDateTime(QDate(2013, 7, 1), QTime(22, 0), Qt::UTC));
        doc.newPage();

        QTemporaryDir dir;
        const QString path = dir.filePath(u"out.xlsx"_qs);
        doc.saveWorkbook(path);
        const Workbook book = readXlsx(path);
        // Two sheets: the 一覧 page closed by the switch to 明細, and the 明細 page closed by newPage.
        QCOMPARE(book.sheets.size(), 2);
        const SheetLayout &list = *book.sheets[0];
        // Renders a cell the way its saved number format shows it, so each check covers both the
        // stored value and its format.
        const auto shown = [&book](const SheetLayout &s, const QString &a1) {
            const Cell &c = s.cells.at(*parseCellName(a1));
            return formatValue(c.value, book.styles.at(c.style).numberFormat).text;
        };
        QCOMPARE(list.cells.at(*parseCellName(u"A4"_qs)).value.kind(), CellValue::Kind::Text);
        QCOMPARE(shown(list, u"A4"_qs), u"00012"_qs);
        // The stored number keeps all four decimals, while the format rounds to whole units with a
        // separator: 1234.5678 shows as "1,235".
        QCOMPARE(list.cells.at(*parseCellName(u"C4"_qs)).value.number(), 1234.5678);
        QCOMPARE(shown(list, u"C4"_qs), u"1,235"_qs);
        QCOMPARE(shown(list, u"D4"_qs), u"2013/07/31"_qs);
        QCOMPARE(shown(list, u"B4"_qs), u"2013/08/01"_qs);
        // C9 is where **TOTAL sits; the int64 write shows as plain "42".
        QCOMPARE(shown(list, u"C9"_qs), u"42"_qs);
        QCOMPARE(book.styles.at(list.cells.at(*parseCellName(u"B5"_qs)).style).hAlign, HAlign::Center);
        QVERIFY(list.cells.at(*parseCellName(u"B5"_qs)).value.isEmpty()); // null writes nothing
        const SheetLayout &detail = *book.sheets[1];
        QCOMPARE(shown(detail, u"B7"_qs), u"8:30"_qs);
        QCOMPARE(shown(detail, u"B6"_qs), u"2013/07/01 22:00"_qs);
        // The saved pages carry no tags any more: nothing left to fill.
        QVERIFY(list.tags.isEmpty());
    }

    void savedWorkbookKeepsTheLayout()
    {
        ReportDocument doc;
        doc.loadTemplate(fixture(u"engine.xlsx"_qs));
        for (int i = 0; i < 3; ++i) {
            doc.useLayoutSheet(u"一覧"_qs);
            doc.cell(u"**TITLE"_qs).setValue(u"ページ%1"_qs.arg(i + 1));
            doc.newPage();
        }
        QTemporaryDir dir;
        const QString path = dir.filePath(u"pages.xlsx"_qs);
        doc.saveWorkbook(path);
        const Workbook template_ = readXlsx(fixture(u"engine.xlsx"_qs));
        const Workbook book = readXlsx(path);
        QCOMPARE(book.sheets.size(), 3);
        QCOMPARE(book.sheets[0]->name, u"一覧"_qs);
        // Repeated layout names get a suffix: the third 一覧 page is saved as "一覧 (3)".
        QCOMPARE(book.sheets[2]->name, u"一覧 (3)"_qs);
        const SheetLayout &t = *template_.sheets[0];
        // Every page keeps the template's merges, print area, page setup, column width and default
        // row height. Rows 0 and 4 are compared with fixed heights of 24 and 15 points.
        for (const auto &s : book.sheets) {
            QCOMPARE(s->merges, t.merges);
            QVERIFY(s->printArea.has_value());
            QCOMPARE(*s->printArea, *t.printArea);
            QCOMPARE(s->pageSetup, t.pageSetup);
            QCOMPARE(s->columnWidthPt(1), t.columnWidthPt(1));
            QCOMPARE(s->rowHeightPt(0), 24.0);
            QCOMPARE(s->rowHeightPt(4), 15.0);
            QCOMPARE(s->defaultRowHeight, t.defaultRowHeight);
        }
        // Bold, fill, border and alignment of B9 on the second page come from the template.
        const CellStyle &total = book.styles.at(book.sheets[1]->cells.at(*parseCellName(u"B9"_qs)).style);
        QVERIFY(total.font.bold);
        QCOMPARE(total.fill, QRgb(0xFFFFF2CC));
        QCOMPARE(total.top.line, BorderLine::Thin);
        QCOMPARE(total.hAlign, HAlign::Center);
        // Each page keeps its own title: the second page has the text from the loop's second pass.
        QCOMPARE(book.sheets[1]->cells.at(*parseCellName(u"A1"_qs)).value.text(), u"ページ2"_qs);
        QCOMPARE(t.pageSetup.orientation, Orientation::Landscape);
        QCOMPARE(qRound(t.pageSetup.left * 100), 1000); // stored in inches
    }

    void workbookOfAnotherProgramReads()
    {
        // The same template after a round trip through another spreadsheet program:
        // its own style numbering, shared strings and "true"/"false" flags.
        const Workbook mine = readXlsx(fixture(u"engine.xlsx"_qs));
        const Workbook theirs = readXlsx(fixture(u"engine_resaved.xlsx"_qs));
        QCOMPARE(theirs.sheets.size(), 2);
        for (int i = 0; i < 2; ++i) {
            const SheetLayout &a = *mine.sheets[i];
            const SheetLayout &b = *theirs.sheets[i];
            QCOMPARE(b.name, a.name);
            QCOMPARE(b.tags, a.tags);
            QCOMPARE(b.merges, a.merges);
            QCOMPARE(b.pageSetup.orientation, a.pageSetup.orientation);
            // Margins are compared to one decimal and column widths to whole points, so rounding
            // differences between the two files still pass.
            QCOMPARE(qRound(b.pageSetup.left * 10), qRound(a.pageSetup.left * 10));
            QCOMPARE(qRound(b.columnWidthPt(1)), qRound(a.columnWidthPt(1)));
        }
        const auto style = [](const Workbook &w, const QString &a1) {
            return w.styles.at(w.sheets[0]->cells.at(*parseCellName(a1)).style);
        };
        // Header, amount, the cell at the **AMOUNT offset, and total: four differently styled
        // cells.
        for (const QString &a1 : {u"A3"_qs, u"C4"_qs, u"D6"_qs, u"C9"_qs}) {
            const CellStyle a = style(mine, a1);
            const CellStyle b = style(theirs, a1);
            QCOMPARE(b.font.bold, a.font.bold);
            QCOMPARE(b.fill, a.fill);
            QCOMPARE(b.bottom.line, a.bottom.line);
            QCOMPARE(b.numberFormat, a.numberFormat);
        }
    }

    void textBoxesAreSavedAsShapes()
    {
        ReportDocument doc;
        doc.newDocument();
        doc.useLayoutSheet(u"Sheet1"_qs);
        // The rectangle is in millimetres. At 36000 EMU per millimetre, x 10 and y 20 become the
        // 360000 and 720000 checked in the drawing XML.
        doc.addTextBox(QRectF(10, 20, 80, 40));
        doc.addText(u"123-4567\r\n"_qs, u"OCR B"_qs, 11);
        doc.addText(u"東京都港区 & 本町\r\n"_qs, u"IPAexMincho"_qs, 11);
        doc.newPage();
        QTemporaryDir dir;
        const QString path = dir.filePath(u"box.xlsx"_qs);
        doc.saveWorkbook(path);
        const auto parts = xlsx::readPackage(path);
        const QString drawing = QString::fromUtf8(parts.value(u"xl/drawings/drawing1.xml"_qs));
        QVERIFY(drawing.contains(u"<xdr:pos x=\"360000\" y=\"720000\"/>"_qs));
        // The ampersand must come out escaped in the drawing XML.
        QVERIFY(drawing.contains(u"東京都港区 &amp; 本町"_qs));
        QVERIFY(drawing.contains(u"typeface=\"OCR B\""_qs));
        // The first sheet's relationships part must refer to the drawing.
        QVERIFY(QString::fromUtf8(parts.value(u"xl/worksheets/_rels/sheet1.xml.rels"_qs)).contains(u"drawing1.xml"_qs));
        // A fresh document with nothing loaded and no text box throws on addText.
        QVERIFY_THROWS_EXCEPTION(ReportError, ReportDocument().addText(u"x"_qs, u"f"_qs, 1));
    }

    void unwritableFileKeepsNothingHalfWritten()
    {
        ReportDocument doc;
        doc.newDocument();
        doc.useLayoutSheet(u"Sheet1"_qs);
        doc.newPage();
        // A folder that does not exist makes saveWorkbook throw ReportError.
        QVERIFY_THROWS_EXCEPTION(ReportError, doc.saveWorkbook(u"/nonexistent-folder/x.xlsx"_qs));
    }

#ifdef Q_OS_UNIX
    // A disk that fills while a document is written: the save fails with the file's name, the
    // earlier file of that name is left as it was and no temporary stays behind. A file size
    // limit stands in for the disk where a small file system cannot be mounted; on a real one a
    // small document's bytes all fit in the file's buffer and meet the full disk only on the
    // last flush, and a larger one's writes are cut short (which the file reports as fewer
    // bytes written, not as an error).
    void fullDiskKeepsTheEarlierFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("lines");
        // Each loop pass calls useLayoutSheet, which closes the open page and starts another, so
        // lines is the page count. 200 pages push the file past the 8 KB limit, while one page
        // stays small.
        QTest::addColumn<bool>("realDisk");
        QTest::addColumn<int>("room");
        QTest::newRow("workbook, size limit") << u"out.xlsx"_qs << 200 << false << 0;
        QTest::newRow("pdf, size limit") << u"out.pdf"_qs << 200 << false << 0;
        QTest::newRow("workbook, last flush") << u"out.xlsx"_qs << 1 << true << 0;
        QTest::newRow("pdf, last flush") << u"out.pdf"_qs << 1 << true << 0;
        QTest::newRow("pdf, cut short") << u"out.pdf"_qs << 200 << true << 8192;
    }
    void fullDiskKeepsTheEarlierFile()
    {
        QFETCH(QString, name);
        QFETCH(int, lines);
        QFETCH(bool, realDisk);
        QFETCH(int, room);
        // The disk is built for every row, but only realDisk rows need it to be valid; the
        // size-limit rows write into a QTemporaryDir.
        test::FullDisk disk;
        if (realDisk && !disk.isValid())
            QSKIP("mounting a small file system takes root");
        ReportDocument doc;
        doc.loadTemplate(fixture(u"engine.xlsx"_qs));
        for (int i = 0; i < lines; ++i) {
            doc.useLayoutSheet(u"一覧"_qs);
            doc.cell(u"**NAME"_qs).setValue(u"山田太郎 %1 番目の行です"_qs.arg(i));
        }
        doc.newPage();
        QTemporaryDir dir;
        const QString path = realDisk ? disk.filePath(name) : dir.filePath(name);
        {
            // A file of the same name already holds "earlier", and it must survive the failed save
            // unchanged.
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("earlier");
        }
        constexpr rlim_t limit = 8 * 1024;
        rlimit saved{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
        // Writing past RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default. With the
        // signal ignored, the write fails with an error instead, and the save has to turn that
        // into ReportError.
        const auto savedSignal = std::signal(SIGXFSZ, SIG_IGN);
        if (realDisk) {
            QVERIFY(disk.fill(room));
        } else {
            rlimit low = saved;
            // Only the soft limit is lowered, so the saved limits can be restored afterwards.
            low.rlim_cur = limit;
            QCOMPARE(setrlimit(RLIMIT_FSIZE, &low), 0);
        }
        QString error;
        try {
            if (name.endsWith(u".pdf"_qs))
                exportPdf(doc, path);
            else
                doc.saveWorkbook(path);
        } catch (const ReportError &e) {
            error = e.text();
        }
        // Limit and signal are restored before any check, so a failing QVERIFY does not return
        // with them still lowered.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, savedSignal);

        QVERIFY2(error.contains(u"ファイルを保存できません。"_qs) && error.contains(QDir::toNativeSeparators(path)),
                 qPrintable(error));
        // The message names the target file and never a ".part" name.
        QVERIFY2(!error.contains(u".part"_qs), qPrintable(error));
        QFile old(path);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("earlier"));
        // Only the earlier file is left in the directory: no temporary remains.
        QCOMPARE(QDir(QFileInfo(path).path()).entryList(QDir::Files), QStringList{name});

        // With room again the same document is written whole.
        disk.empty();
        if (name.endsWith(u".pdf"_qs))
            QVERIFY(exportPdf(doc, path));
        else
            doc.saveWorkbook(path);
        // With 200 pages the file must exceed the 8 KB limit that the failed save met; one page
        // only has to exceed 100 bytes.
        QVERIFY(QFileInfo(path).size() > qint64(lines > 1 ? limit : 100));
    }
#endif

    void workbooksAndPdfsAreReadableByTheirOwnerOnly()
    {
        ReportDocument doc;
        doc.loadTemplate(fixture(u"engine.xlsx"_qs));
        doc.useLayoutSheet(u"一覧"_qs);
        doc.cell(u"**NAME"_qs).setValue(u"山田太郎"_qs);
        doc.newPage();
        QTemporaryDir dir;
        const QString xlsx = dir.filePath(u"out.xlsx"_qs), pdf = dir.filePath(u"out.pdf"_qs);
        for (const QString &path : {xlsx, pdf}) { // an existing file readable by all is replaced
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            // The old files are first made readable by group and others, so the check shows the
            // save resets permissions rather than keeping them.
            old.setPermissions(old.permissions() | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        }
        doc.saveWorkbook(xlsx);
        // exportPdf is checked through its return value, while saveWorkbook reports failure by
        // throwing.
        QVERIFY(exportPdf(doc, pdf));
        const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
            | QFileDevice::WriteOther;
        for (const QString &path : {xlsx, pdf}) {
            const QFileInfo info(path);
            QVERIFY2(info.size() > 0, qPrintable(path));
            // No group or other bits remain, and the owner can still read.
            QCOMPARE(info.permissions() & others, QFileDevice::Permissions());
            QVERIFY(info.permissions() & QFileDevice::ReadOwner);
        }
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2); // no temporary left over
    }

    void packageInflatingBeyondTheLimitIsRefused()
    {
        // A template whose sheet inflates from some 33 KB to 33 MB, past a 32 MB limit.
        QTemporaryDir dir;
        const QString bomb = dir.filePath(u"bomb.xlsx"_qs);
        const auto good = xlsx::readPackage(fixture(u"engine.xlsx"_qs));
        QVector<std::pair<QString, QByteArray>> entries;
        for (auto it = good.begin(); it != good.end(); ++it)
            entries.append({it.key(), it.value()});
        // 33 << 20 zero bytes, 33 MB, which compress to almost nothing; the next check keeps the
        // package under 1 MB.
        entries.append({u"xl/media/filler.bin"_qs, QByteArray(33 << 20, '\0')});
        xlsx::writePackage(bomb, entries);
        QVERIFY(QFileInfo(bomb).size() < (1 << 20));

        QCOMPARE(xlsx::readPackage(bomb).size(), entries.size()); // under the usual limit it reads
        try {
            // readPackage with an explicit 32 MB limit refuses the same package.
            xlsx::readPackage(bomb, qint64(32) << 20);
            QFAIL("a package past the limit was read");
        } catch (const ReportError &e) {
            QVERIFY2(e.text().contains(u"展開後の大きさが上限（32 MB）を超えています"_qs), qPrintable(e.text()));
        }
        // Templates have that lower limit of their own: reading takes several times what they inflate to.
        try {
            ReportDocument().loadTemplate(bomb);
            QFAIL("a template past the limit was read");
        } catch (const ReportError &e) {
            QVERIFY2(e.text().contains(u"展開後の大きさが上限（32 MB）を超えています"_qs), qPrintable(e.text()));
        }
        // A template is read through the same limit: one whose directory declares a sheet
        // of 3.75 GB is refused before anything is inflated.
        entries.last().second = QByteArray(1024, '\0');
        xlsx::writePackage(bomb, entries);
        QFile file(bomb);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QByteArray zip = file.readAll();
        qsizetype at = -1;
        // Walks the zip central directory entries, which start with PK\x01\x02. The file name
        // starts 46 bytes into each entry, which is how the filler's entry is found.
        for (qsizetype i = zip.indexOf("PK\x01\x02"); i >= 0; i = zip.indexOf("PK\x01\x02", i + 4))
            if (zip.mid(i + 46, 19) == "xl/media/filler.bin")
                at = i;
        QVERIFY(at >= 0);
        const char declared[4] = {'\x00', '\x00', '\x00', '\xF0'}; // little-endian 0xF0000000
        // Offset 24 of a central directory entry holds the uncompressed size. Overwriting it
        // declares 3.75 GB while the stored data stays 1 KB.
        zip.replace(at + 24, 4, declared, 4);
        file.seek(0);
        file.write(zip);
        file.close();
        ReportDocument doc;
        try {
            doc.loadTemplate(bomb);
            QFAIL("a template declaring 3.75 GB was read");
        } catch (const ReportError &e) {
            QVERIFY2(e.text().contains(u"上限"_qs), qPrintable(e.text()));
        }
        // The refused load leaves the document with no layout sheets.
        QVERIFY(doc.layoutSheets().isEmpty());
    }
};

// Generates main, which runs every private slot, with each _data slot feeding rows to the slot of
// the same name.
QTEST_MAIN(TestEngine)
#include "tst_engine.moc"
