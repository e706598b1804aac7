#include "reports/FontMapper.h"
#include "reports/PageOutput.h"
#include "reports/PageRenderer.h"
#include "reports/ReportDocument.h"
#include "reports/ReportError.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace tamarack;
using namespace tamarack::reports;

namespace {

QString fixture(const QString &name)
{
    return QStringLiteral(REPORT_FIXTURES "/") + name;
}

// The page at `dpi`, white paper.
QImage render(const Sheet &page, const StyleTable &styles, double dpi)
{
    const QSizeF paper = paperSizePt(page.pageSetup());
    const double k = dpi / 72.0;
    QImage image(qCeil(paper.width() * k), qCeil(paper.height() * k), QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    image.fill(Qt::white);
    QPainter p(&image);
    paintPage(p, page, styles, k);
    return image;
}

// Pixels darker than mid grey inside `r` (image coordinates).
int inkIn(const QImage &image, const QRectF &r)
{
    int ink = 0;
    const QRect px = r.toAlignedRect().intersected(image.rect());
    for (int y = px.top(); y <= px.bottom(); ++y)
        for (int x = px.left(); x <= px.right(); ++x)
            ink += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    return ink;
}

QRectF scaled(const QRectF &pt, double k)
{
    return {pt.x() * k, pt.y() * k, pt.width() * k, pt.height() * k};
}

} // namespace

// Where cells land on paper and what is painted there.
class TestRender : public QObject {
    Q_OBJECT
private slots:
    void geometryFollowsTheTemplate()
    {
        ReportDocument doc;
        doc.loadTemplate(fixture(u"engine.xlsx"_qs));
        doc.useLayoutSheet(u"一覧"_qs);
        const Sheet &page = doc.page(0);
        const PageGeometry g = pageGeometry(page, doc.styles());
        // Column widths count digits of the default font (IPAex Gothic 10 pt: 0.63 em each).
        const double digit = digitWidthRatio(u"IPAexGothic"_qs) * 10;
        QVERIFY2(qAbs(digit - 6.3) < 0.05, qPrintable(QString::number(digit)));
        QCOMPARE(rangeName(g.area), u"A1:D9"_qs); // the print area
        // The fixture's columns are 8, 30, 12 and 12 half-width characters of 5 pt.
        const QVector<double> edges{0, 40, 190, 250, 310};
        QCOMPARE(g.colX.size(), edges.size());
        for (int i = 0; i < edges.size(); ++i)
            QVERIFY2(qAbs(g.colX[i] - edges[i]) < 0.2, qPrintable(QString::number(g.colX[i])));
        QCOMPARE(g.rowY.at(1), 24.0);
        QCOMPARE(g.rowY.at(5) - g.rowY.at(4), 15.0);
        QCOMPARE(paperSizePt(page.pageSetup()).toSize(), QSize(842, 595)); // A4 landscape
        // Centred across the printable width, 15 mm from the top.
        const double printable = paperSizePt(page.pageSetup()).width() - 20 * kPointsPerMm;
        QVERIFY(qAbs(g.origin.x() - (10 * kPointsPerMm + (printable - g.colX.last()) / 2)) < 0.01);
        QVERIFY(qAbs(g.origin.y() - 15 * kPointsPerMm) < 0.01);
        const QRectF c4 = g.rect(page.layout(), {*parseCellName(u"C4"_qs), *parseCellName(u"C4"_qs)});
        QVERIFY(qAbs(c4.width() - 60) < 0.1);
        QVERIFY(qAbs(c4.top() - (g.origin.y() + 24 + 12 + 12)) < 0.01); // title 24, rows 2-3 default 12
    }

    void cellsPaintFillsBordersAndText()
    {
        ReportDocument doc;
        doc.loadTemplate(fixture(u"engine.xlsx"_qs));
        doc.useLayoutSheet(u"一覧"_qs);
        doc.cell(u"**NAME"_qs).setValue(u"株式会社テスト"_qs);
        doc.cell(u"**CODE"_qs, 0, 1).setValue(u"はみ出す長い名前の文字列"_qs); // runs on over empty B5
        doc.cell(u"**AMOUNT"_qs, 0, 2).setValue(123456789012345.0);            // too wide: "#####"
        const Sheet &page = doc.page(0);
        const double dpi = 144;
        const double k = dpi / 72;
        const QImage image = render(page, doc.styles(), dpi);
        const PageGeometry g = pageGeometry(page, doc.styles());
        const auto cell = [&](const QString &a1) {
            const CellRef r = *parseCellName(a1);
            return scaled(g.rect(page.layout(), {r, r}), k);
        };
        const auto inside = [](const QRectF &r) { return r.adjusted(3, 3, -3, -3); };

        QCOMPARE(image.pixel(cell(u"A3"_qs).topLeft().toPoint() + QPoint(4, 4)), QRgb(0xFFD9E1F2)); // heading fill
        QVERIFY(inkIn(image, inside(cell(u"B4"_qs))) > 50);                        // the written name
        QCOMPARE(inkIn(image, inside(cell(u"A4"_qs))), 0);                          // a blank tag prints nothing
        QVERIFY(inkIn(image, inside(cell(u"B5"_qs))) > 20);                        // overflow into the empty cell
        QVERIFY(inkIn(image, inside(cell(u"C6"_qs))) > 20);                        // "####"
        // A thin border: dark along the line between B4 and B5, white just beside it.
        const QRectF b4 = cell(u"B4"_qs);
        const int y = qRound(b4.bottom());
        QVERIFY(qGray(image.pixel(qRound(b4.center().x()), y)) < 128 || qGray(image.pixel(qRound(b4.center().x()), y - 1)) < 128);
        QCOMPARE(qGray(image.pixel(qRound(b4.left()) + 4, y - 5)), 255);
        // Nothing outside the print area and margins.
        QCOMPARE(inkIn(image, QRectF(0, 0, image.width(), 10 * kPointsPerMm * k - 4)), 0);
    }

    // Two cells giving one edge different borders: the heavier prints; of two as heavy, the later cell's.
    void sharedEdgeTakesTheHeavierThenTheLaterBorder()
    {
        ReportDocument doc;
        doc.loadTemplate(fixture(u"engine.xlsx"_qs));
        doc.useLayoutSheet(u"一覧"_qs);
        Sheet page = doc.page(0);
        StyleTable styles = doc.styles();
        const QRgb red = 0xFFFF0000, blue = 0xFF0000FF;
        const auto styled = [&](BorderSide CellStyle::*side, BorderLine line, QRgb color) {
            CellStyle s;
            (s.*side).line = line;
            (s.*side).color = color;
            return styles.add(s);
        };
        const auto put = [&](const QString &a1, int style) { page.setCell(*parseCellName(a1), Cell{CellValue::text(u"x"_qs), style}); };
        put(u"B7"_qs, styled(&CellStyle::bottom, BorderLine::Thick, red)); // heavier, earlier
        put(u"B8"_qs, styled(&CellStyle::top, BorderLine::Thin, blue));
        put(u"C7"_qs, styled(&CellStyle::bottom, BorderLine::Thin, red)); // as heavy: the later wins
        put(u"C8"_qs, styled(&CellStyle::top, BorderLine::Thin, blue));
        const double dpi = 288, k = dpi / 72;
        const QImage image = render(page, styles, dpi);
        const PageGeometry g = pageGeometry(page, styles);
        const auto colourOnEdge = [&](const QString &upper) {
            const CellRef r = *parseCellName(upper);
            const QRectF c = scaled(g.rect(page.layout(), {r, r}), k);
            const QRgb px = image.pixel(qRound(c.center().x()), qRound(c.bottom()));
            return qRed(px) > 200 && qBlue(px) < 80 ? red : qBlue(px) > 200 && qRed(px) < 80 ? blue : px;
        };
        QCOMPARE(colourOnEdge(u"B7"_qs), red);
        QCOMPARE(colourOnEdge(u"C7"_qs), blue);
    }

    // Text wider than a shrink-to-fit cell is drawn smaller across the cell's whole width, on
    // the cell's row, and nothing of it runs into the next cell.
    void shrinkToFitDrawsTheWholeTextInItsCell()
    {
        ReportDocument doc;
        doc.loadTemplate(fixture(u"engine.xlsx"_qs));
        doc.useLayoutSheet(u"一覧"_qs);
        Sheet page = doc.page(0);
        StyleTable styles = doc.styles();
        CellStyle shrink;
        shrink.shrink = true;
        shrink.hAlign = HAlign::Left;
        const CellRef at = *parseCellName(u"B7"_qs);
        page.setCell(at, Cell{CellValue::text(u"神奈川県横浜市中区山下町12番地ロイヤルビル"_qs), styles.add(shrink)});
        const double dpi = 288, k = dpi / 72;
        const QImage image = render(page, styles, dpi);
        const PageGeometry g = pageGeometry(page, styles);
        const QRectF cell = scaled(g.rect(page.layout(), {at, at}), k);
        const double w = cell.width();
        QVERIFY(inkIn(image, QRectF(cell.left(), cell.top(), w / 4, cell.height())) > 20);
        QVERIFY(inkIn(image, QRectF(cell.right() - w / 4, cell.top(), w / 4, cell.height())) > 20);
        // Inside the grid lines of the next cell and of the row above: paper.
        QCOMPARE(inkIn(image, QRectF(cell.right() + 3, cell.top() + 3, 6 * k, cell.height() - 6)), 0);
        QCOMPARE(inkIn(image, QRectF(cell.left() + 3, cell.top() - cell.height() + 3, w - 6, cell.height() - 6)), 0);
    }

    void textBoxesPaintTheirRuns()
    {
        ReportDocument doc;
        doc.newDocument();
        doc.useLayoutSheet(u"Sheet1"_qs);
        doc.pageSetup().left = 8;
        doc.pageSetup().top = 21;
        doc.addTextBox(QRectF(5, 4, 76.4, 34.3));
        doc.addText(u"105-0001\r\n"_qs, u"OCR B"_qs, 11);
        doc.addText(u"東京都港区虎ノ門\r\n"_qs, u"IPAexMincho"_qs, 11);
        const double k = 2;
        const QImage image = render(doc.page(0), doc.styles(), 144);
        const QRectF box((8 + 5) * kPointsPerMm * k, (21 + 4) * kPointsPerMm * k, 76.4 * kPointsPerMm * k,
                         34.3 * kPointsPerMm * k);
        const double line = 11 * 1.6 * k;
        QVERIFY(inkIn(image, QRectF(box.left(), box.top(), box.width(), line)) > 50);
        QVERIFY(inkIn(image, QRectF(box.left(), box.top() + line, box.width(), line)) > 50);
        QCOMPARE(inkIn(image, QRectF(0, 0, image.width(), box.top() - 1)), 0);
        QCOMPARE(inkIn(image, QRectF(0, 0, box.left() - 1, image.height())), 0);
    }

    // Text taller than its box is printed smaller: all three lines show, nothing leaves the box.
    void overfullTextBoxShrinksItsText()
    {
        ReportDocument doc;
        doc.newDocument();
        doc.useLayoutSheet(u"Sheet1"_qs);
        doc.pageSetup().left = 8;
        doc.pageSetup().top = 21;
        doc.addTextBox(QRectF(5, 4, 80, 12.5)); // room for two and a half lines at 11 pt
        doc.addText(u"113-0111\r\n"_qs, u"IPAexMincho"_qs, 11);
        doc.addText(u"千葉県千葉市中央区本町4丁目\r\n"_qs, u"IPAexMincho"_qs, 11);
        doc.addText(u"株式会社旭建設　御中\r\n"_qs, u"IPAexMincho"_qs, 11);
        const double k = 2;
        const QImage image = render(doc.page(0), doc.styles(), 144);
        const QRectF box((8 + 5) * kPointsPerMm * k, (21 + 4) * kPointsPerMm * k, 80 * kPointsPerMm * k, 12.5 * kPointsPerMm * k);
        // Text lines are bands of rows with ink, separated by blank rows.
        int bands = 0;
        bool inBand = false;
        for (int y = int(box.top()); y <= int(box.bottom()); ++y) {
            const bool ink = inkIn(image, QRectF(box.left(), y, box.width(), 1)) > 0;
            bands += ink && !inBand;
            inBand = ink;
        }
        QCOMPARE(bands, 3);
        // The third line ends inside the box instead of being cut by its edge.
        QCOMPARE(inkIn(image, QRectF(box.left(), box.bottom() - 2, box.width(), 3)), 0);
        QCOMPARE(inkIn(image, QRectF(0, box.bottom() + 1, image.width(), image.height() - box.bottom() - 1)), 0);
    }

    void pdfHasOnePagePerPageInItsOwnPaper()
    {
        ReportDocument doc;
        doc.loadTemplate(fixture(u"engine.xlsx"_qs));
        doc.useLayoutSheet(u"一覧"_qs);
        doc.useLayoutSheet(u"明細"_qs);
        doc.useLayoutSheet(u"一覧"_qs);
        doc.newPage();
        QTemporaryDir dir;
        const QString path = dir.filePath(u"out.pdf"_qs);
        QVector<int> seen;
        QVERIFY(exportPdf(doc, path, [&seen](int done, int total) {
            seen << done;
            return total == 3;
        }));
        QCOMPARE(seen, (QVector<int>{0, 1, 2, 3}));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray pdf = f.readAll();
        const QRegularExpression box(u"/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]"_qs);
        QStringList boxes;
        for (auto it = box.globalMatch(QString::fromLatin1(pdf)); it.hasNext();) {
            const auto m = it.next();
            boxes << (m.captured(1).toDouble() > m.captured(2).toDouble() ? u"landscape"_qs : u"portrait"_qs);
        }
        QCOMPARE(boxes, (QStringList{u"landscape"_qs, u"portrait"_qs, u"landscape"_qs}));
        QVERIFY(pdf.contains("TamarackGothic")); // the Japanese font (its variant for the text layer) is embedded
    }

    void pagesStreamToPdfAndAreLetGo()
    {
        ReportDocument doc;
        doc.loadTemplate(fixture(u"engine.xlsx"_qs));
        QTemporaryDir dir;
        const QString path = dir.filePath(u"stream.pdf"_qs);
        PdfStream pdf(path, u"一覧"_qs);
        QStringList streamed;
        doc.streamPagesTo([&](const Sheet &page, const StyleTable &styles) {
            streamed << page.cell(page.layout().tags.value(u"**TITLE"_qs))->value.text();
            pdf.addPage(page, styles);
        });
        for (int i = 0; i < 3; ++i) {
            doc.useLayoutSheet(u"一覧"_qs); // opening a page closes the one before
            doc.cell(u"**TITLE"_qs).setValue(u"%1 ページ目"_qs.arg(i + 1));
        }
        QCOMPARE(streamed.size(), 2);
        doc.newPage();
        QCOMPARE(streamed, (QStringList{u"1 ページ目"_qs, u"2 ページ目"_qs, u"3 ページ目"_qs}));
        QCOMPARE(doc.pageCount(), 3);
        QVERIFY(doc.pages().isEmpty()); // nothing held
        QVERIFY(!QFile::exists(path)); // written under a temporary name until finished
        pdf.finish();
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll().count("/MediaBox"), 3);
        // The pages are gone: saving them as a workbook would write none of them.
        QVERIFY_THROWS_EXCEPTION(ReportError, doc.saveWorkbook(dir.filePath(u"x.xlsx"_qs)));
        ReportDocument held;
        held.loadTemplate(fixture(u"engine.xlsx"_qs));
        held.useLayoutSheet(u"一覧"_qs);
        held.newPage();
        {
            PdfStream unfinished(dir.filePath(u"cut.pdf"_qs), u"一覧"_qs);
            unfinished.addPage(held.page(0), held.styles());
        } // destroyed unfinished: an interrupted export leaves nothing

        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), (QStringList{u"stream.pdf"_qs}));
    }

    // Painting on a thread of its own writes the same file as painting here, and a stream
    // dropped part-way leaves nothing, whichever the thread.
    void pagesPaintedOnTheirOwnThread()
    {
        QTemporaryDir dir;
        auto write = [&](const QString &name, PdfStream::Painting painting, int pages, bool finish) {
            ReportDocument doc;
            doc.loadTemplate(fixture(u"engine.xlsx"_qs));
            PdfStream pdf(dir.filePath(name), u"一覧"_qs, painting);
            doc.streamPagesTo([&](const Sheet &page, const StyleTable &styles) { pdf.addPage(page, styles); });
            for (int i = 0; i < pages; ++i) {
                doc.useLayoutSheet(u"一覧"_qs);
                doc.cell(u"**TITLE"_qs).setValue(u"%1 ページ目"_qs.arg(i + 1));
            }
            doc.newPage();
            if (finish) {
                QCOMPARE(pdf.pageCount(), pages);
                pdf.finish();
            }
            doc.streamPagesTo({});
        };
        auto withoutDate = [&](const QString &name) {
            QFile f(dir.filePath(name));
            if (!f.open(QIODevice::ReadOnly))
                return QByteArray();
            QByteArray pdf = f.readAll();
            const qsizetype at = pdf.indexOf("/CreationDate");
            return at < 0 ? pdf : pdf.left(at) + pdf.mid(pdf.indexOf(')', at) + 1);
        };
        write(u"here.pdf"_qs, PdfStream::Painting::Here, 40, true);
        write(u"thread.pdf"_qs, PdfStream::Painting::OnItsOwnThread, 40, true); // more pages than may wait
        const QByteArray here = withoutDate(u"here.pdf"_qs);
        QCOMPARE(here.count("/MediaBox"), 40);
        QVERIFY(withoutDate(u"thread.pdf"_qs) == here);

        write(u"cut.pdf"_qs, PdfStream::Painting::OnItsOwnThread, 20, false); // dropped with pages waiting
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), (QStringList{u"here.pdf"_qs, u"thread.pdf"_qs}));
    }

    void printingFontLooksAsTheInstalledOne()
    {
        // The variant that keeps the text layer right draws the same glyphs as the installed font.
        const QString text = u"契約先一覧表 目 大 青 ⼀ 母 ～〜 −1,234 ＡＢ abc ｱｲｳ　了"_qs;
        for (const QString &family : {u"ＭＳ 明朝"_qs, u"ＭＳ ゴシック"_qs}) {
            QImage images[2];
            for (int i = 0; i < 2; ++i) {
                QFont font = paintFont(family, 10);
                if (i == 1)
                    font.setFamilies({font.families().constLast()});
                QCOMPARE(font.families().size(), i == 0 ? 2 : 1);
                images[i] = QImage(1400, 60, QImage::Format_RGB32);
                images[i].fill(Qt::white);
                QPainter p(&images[i]);
                font.setPixelSize(28);
                p.setFont(font);
                p.drawText(QPointF(4, 40), text);
            }
            QVERIFY(inkIn(images[0], images[0].rect()) > 1000);
            QVERIFY2(images[0] == images[1], qPrintable(family));
        }
    }

    void stoppedExportLeavesNoFile()
    {
        ReportDocument doc;
        doc.loadTemplate(fixture(u"engine.xlsx"_qs));
        for (int i = 0; i < 5; ++i)
            doc.useLayoutSheet(u"一覧"_qs);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"stop.pdf"_qs);
        QVERIFY(!exportPdf(doc, path, [](int done, int) { return done < 2; }));
        QVERIFY(!QFile::exists(path));
    }
};

QTEST_MAIN(TestRender)
#include "tst_render.moc"
