// Report engine speed: the customer list filled from 38 rows a page and streamed to PDF,
// side by side with a plain QPdfWriter drawing the same texts and grid in the same run
// (the ratio is the figure to watch), at 200 and 2,000 pages with the peak memory of each;
// then the workbook save and the preview's page rendering. One figure per line.
#include "BenchDatabase.h"
#include "core/FileReplace.h"
#include "PeakMemory.h"

#include "data/dataset/DataSet.h"
#include "reports/FontMapper.h"
#include "reports/MasterListReport.h"
#include "reports/PageOutput.h"
#include "reports/PageRenderer.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <thread>

using namespace tamarack;
using namespace tamarack::reports;

namespace {

// Shared by the data sizing and by the plain writer's page breaks.
constexpr int kRowsPerPage = 38;

// Twelve text fields of width 100. Their order must match the values returned by customer().
QVector<data::FieldDef> customerFields()
{
    QVector<data::FieldDef> defs;
    for (const char *f : {"CUST_CD", "CUST_NAME", "YUBIN", "ADDRESS1", "ADDRESS2", "ADDRESS3", "ADDRESS4", "ADDRESS5",
                          "TEL", "FAX", "SHIMEBI", "BIKOU"})
        defs << data::FieldDef::text(QString::fromLatin1(f), 100);
    return defs;
}

// Row i's code is i+1 padded to five digits (i = 0 gives "00001"). Names repeat every 500 rows,
// FAX is always empty, ADDRESS5 is set only when i % 3 == 0, and BIKOU only when i % 5 == 0.
std::vector<Value> customer(int i)
{
    return {Value(QString::number(i + 1).rightJustified(5, u'0')), Value(QStringLiteral("株式会社テスト建設%1").arg(i % 500)),
            Value(QStringLiteral("105-0001")), Value(QStringLiteral("東京都")), Value(QStringLiteral("港区")),
            Value(QStringLiteral("虎ノ門%1丁目").arg(i % 9 + 1)), Value(QStringLiteral("%1番%2号").arg(i % 30 + 1).arg(i % 9 + 1)),
            Value(i % 3 ? QString() : QStringLiteral("第%1ビル").arg(i % 7 + 1)),
            Value(QStringLiteral("03-3000-%1").arg(i % 10000, 4, 10, QChar(u'0'))), Value(QString()),
            Value(QStringLiteral("末日")), Value(i % 5 ? QString() : QStringLiteral("請求書は担当者宛に郵送"))};
}

// Builds pages·38 rows, so 200 pages gives 7600 rows. Column names are taken from the field
// definitions in the same order.
std::unique_ptr<data::DataSet> customers(int pages)
{
    const QVector<data::FieldDef> defs = customerFields();
    auto rows = std::make_unique<data::DataSet>(QStringLiteral("CDS_Q_CUSTMOR"), defs);
    std::vector<std::vector<Value>> data;
    data.reserve(pages * kRowsPerPage);
    for (int i = 0; i < pages * kRowsPerPage; ++i)
        data.push_back(customer(i));
    QStringList columns;
    for (const auto &d : defs)
        columns << d.name;
    rows->loadRows(columns, data);
    return rows;
}

// Timings are in ms. The tenth figures are set only by tamarackList, and stay 0 for the plain
// writer.
struct Run {
    qint64 ms = 0;
    qint64 firstTenthMs = 0, lastTenthMs = 0; // the first and the last tenth of the pages
    double kbPerPage = 0;
    double peakMb = 0; // memory the run took beyond the rows it prints
};

// The list filled and streamed to a PDF, as the command line writes it.
Run tamarackList(int pages, const QString &path)
{
    const auto rows = customers(pages);
    // The peak is reset after the rows are built, so peakMb excludes them.
    const double base = bench::resetPeak();
    QElapsedTimer t;
    t.start();
    ReportDocument doc;
    doc.loadTemplate(reportTemplatePath(masterListKind(MasterList::Customers).templateFile));
    PdfStream pdf(path, masterListKind(MasterList::Customers).caption, PdfStream::Painting::OnItsOwnThread);
    Run run;
    qint64 lastTenthFrom = 0;
    // For 2000 pages, firstTenthMs is taken at page 200 and lastTenthFrom at page 1800. With fewer
    // than 10 pages, pages/10 is 0, so firstTenthMs stays 0 and lastTenthFrom is taken at the last
    // page.
    doc.streamPagesTo([&](const Sheet &page, const StyleTable &styles) {
        pdf.addPage(page, styles);
        if (pdf.pageCount() == pages / 10)
            run.firstTenthMs = t.elapsed();
        else if (pdf.pageCount() == pages - pages / 10)
            lastTenthFrom = t.elapsed();
    });
    // Filling drives the page callback above. Each page goes to the PDF as soon as it is complete.
    fillMasterList(doc, MasterList::Customers, *rows);
    pdf.finish();
    run.ms = t.elapsed();
    // The last tenth includes pdf.finish(), because it runs up to run.ms.
    run.lastTenthMs = run.ms - lastTenthFrom;
    run.kbPerPage = QFileInfo(path).size() / 1024.0 / pages;
    run.peakMb = bench::statusMb("VmHWM") - base;
    return run;
}

// The same texts and grid through the bare writer: one font, one pen, no cell model.
Run plainWriter(int pages, const QString &path)
{
    const auto rows = customers(pages);
    const double base = bench::resetPeak();
    QElapsedTimer t;
    t.start();
    // On a thread of its own, as ours paints: each thread finds its fonts anew.
    std::thread painting([&] {
        QPdfWriter writer(path);
        writer.setResolution(1200);
        writer.setPageOrientation(QPageLayout::Landscape);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        const double k = 1200 / 72.0;
        QPainter p(&writer);
        p.setFont(paintFont(QStringLiteral("ＭＳ ゴシック"), 9));
        // Eight columns. The fourth shows ADDRESS1..ADDRESS5 joined together.
        const double widths[] = {40, 170, 50, 260, 80, 80, 40, 110};
        const double top = 60, left = 30, rowHeight = 12.5;
        int row = 0;
        for (int i = 0; i < rows->recordCount(); ++i) {
            // The page break comes before the 39th row is drawn, so each page holds exactly
            // kRowsPerPage rows.
            if (row == kRowsPerPage) {
                writer.newPage();
                row = 0;
            }
            const data::RowRef r = rows->rowAt(i);
            const QString address = r.value(QStringLiteral("ADDRESS1")).toText() + r.value(QStringLiteral("ADDRESS2")).toText()
                + r.value(QStringLiteral("ADDRESS3")).toText() + r.value(QStringLiteral("ADDRESS4")).toText()
                + r.value(QStringLiteral("ADDRESS5")).toText();
            const QString texts[] = {r.value(QStringLiteral("CUST_CD")).toText(), r.value(QStringLiteral("CUST_NAME")).toText(),
                                     r.value(QStringLiteral("YUBIN")).toText(), address, r.value(QStringLiteral("TEL")).toText(),
                                     r.value(QStringLiteral("FAX")).toText(), r.value(QStringLiteral("SHIMEBI")).toText(),
                                     r.value(QStringLiteral("BIKOU")).toText()};
            double x = left;
            // Row n's band runs from top + n·12.5 to top + (n+1)·12.5. Its text baseline sits 3 pt
            // above the band's bottom.
            const double y = top + (row + 1) * rowHeight;
            for (int c = 0; c < 8; ++c) {
                if (!texts[c].isEmpty())
                    p.drawText(QPointF((x + 2) * k, (y - 3) * k), texts[c]);
                x += widths[c];
            }
            // The grid is drawn once per page, after its last row or the last record. It has row+2
            // horizontal lines (39 on a full page) and nine vertical lines: each column's left
            // edge plus the right edge.
            if (row + 1 == kRowsPerPage || i + 1 == rows->recordCount()) {
                const double bottom = top + (row + 1) * rowHeight;
                for (int l = 0; l <= row + 1; ++l)
                    p.drawLine(QPointF(left * k, (top + l * rowHeight) * k), QPointF(x * k, (top + l * rowHeight) * k));
                double lx = left;
                for (double w : widths) {
                    p.drawLine(QPointF(lx * k, top * k), QPointF(lx * k, bottom * k));
                    lx += w;
                }
                p.drawLine(QPointF(lx * k, top * k), QPointF(lx * k, bottom * k));
            }
            ++row;
        }
    });
    // The thread is joined before the file is checked and the time taken.
    painting.join();
    QFile written(path); // on disk as durably as ours (which syncs before it replaces the file)
    // Any failure to reopen or finish the file stops the bench with qFatal.
    if (!written.open(QIODevice::ReadOnly) || !finishWriting(written))
        qFatal("plain.pdf not written");
    Run run;
    run.ms = t.elapsed();
    run.kbPerPage = QFileInfo(path).size() / 1024.0 / pages;
    run.peakMb = bench::statusMb("VmHWM") - base;
    return run;
}

void print(const QString &line)
{
    QTextStream(stdout) << line << Qt::endl;
}

} // namespace

int main(int argc, char *argv[])
{
    // Uses the offscreen platform unless one is already set, so the bench runs without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    paintFont(QStringLiteral("IPAexGothic"), 9); // font set-up once, outside every timing

    // "bench_reports PAGES [plain]" runs one scale, ours or the plain writer only (for profiling).
    const int only = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 0;
    const bool plainOnly = argc > 2 && qstrcmp(argv[2], "plain") == 0;
    if (only > 0) {
        const QString path = dir.filePath(QStringLiteral("one.pdf"));
        const Run r = plainOnly ? plainWriter(only, path) : tamarackList(only, path);
        print(QStringLiteral("%1 pages (%2): %3 ms; first and last tenth %4 ms and %5 ms")
                  .arg(only)
                  .arg(plainOnly ? u"plain" : u"Tamarack")
                  .arg(r.ms)
                  .arg(r.firstTenthMs)
                  .arg(r.lastTenthMs));
        return 0;
    }
    const int scales = 2;
    Run small[2], large[2];
    for (int scale = 0; scale < scales; ++scale) {
        const int pages = scale == 0 ? 200 : 2000;
        // Index 0 holds this engine's run and index 1 the plain writer's run, at each scale.
        Run &mine = (scale == 0 ? small : large)[0];
        Run &plain = (scale == 0 ? small : large)[1];
        // Both scales write to the same file names, so the 2000-page files replace the 200-page
        // ones.
        mine = tamarackList(pages, dir.filePath(QStringLiteral("list.pdf")));
        plain = plainWriter(pages, dir.filePath(QStringLiteral("plain.pdf")));
        // Pages per second is pages·1000/ms. For example, 200 pages in 4000 ms gives 50.
        print(QStringLiteral("%1 pages filled + PDF: %2 ms (%3 pages/s), plain QPdfWriter %4 ms, ratio %5")
                  .arg(pages)
                  .arg(mine.ms)
                  .arg(pages * 1000.0 / std::max<qint64>(mine.ms, 1), 0, 'f', 0)
                  .arg(plain.ms)
                  .arg(double(mine.ms) / std::max<qint64>(plain.ms, 1), 0, 'f', 2));
        print(QStringLiteral("%1 pages PDF size: %2 KB/page, plain QPdfWriter %3 KB/page, ratio %4")
                  .arg(pages)
                  .arg(mine.kbPerPage, 0, 'f', 1)
                  .arg(plain.kbPerPage, 0, 'f', 1)
                  .arg(mine.kbPerPage / std::max(plain.kbPerPage, 0.001), 0, 'f', 2));
        print(QStringLiteral("%1 pages memory beyond the rows printed (peak): %2 MB, plain QPdfWriter %3 MB")
                  .arg(pages)
                  .arg(mine.peakMb, 0, 'f', 0)
                  .arg(plain.peakMb, 0, 'f', 0));
    }
    // The page count grows tenfold, so a time ratio near 10 means linear scaling.
    print(QStringLiteral("scaling 2000 / 200 pages: time %1x (plain QPdfWriter %2x), peak memory %3x")
              .arg(double(large[0].ms) / std::max<qint64>(small[0].ms, 1), 0, 'f', 2)
              .arg(double(large[1].ms) / std::max<qint64>(small[1].ms, 1), 0, 'f', 2)
              .arg(large[0].peakMb / std::max(small[0].peakMb, 0.001), 0, 'f', 2));
    // Within one run, so that a change of the machine's load does not pass for a trend.
    print(QStringLiteral("2000 pages, first and last 200 pages: %1 ms and %2 ms (ratio %3)")
              .arg(large[0].firstTenthMs)
              .arg(large[0].lastTenthMs)
              .arg(double(large[0].lastTenthMs) / std::max<qint64>(large[0].firstTenthMs, 1), 0, 'f', 2));

    // A document held for the preview: filled, saved as a workbook, pages painted at screen size.
    const auto rows = customers(200);
    QElapsedTimer t;
    t.start();
    // Unlike the streamed run, this document keeps all its pages in memory for the steps below.
    const ReportDocument doc = buildMasterList(MasterList::Customers, *rows);
    bench::report(QStringLiteral("fill customer list (%1 rows)").arg(rows->recordCount()), doc.pageCount(), t.elapsed(),
                  QStringLiteral("pages"));
    t.restart();
    doc.saveWorkbook(dir.filePath(QStringLiteral("list.xlsx")));
    bench::report(QStringLiteral("save workbook"), doc.pageCount(), t.elapsed(), QStringLiteral("pages"));
    t.restart();
    exportPdf(doc, dir.filePath(QStringLiteral("held.pdf")));
    bench::report(QStringLiteral("render held document to PDF"), doc.pageCount(), t.elapsed(), QStringLiteral("pages"));

    const int previewPages = 40;
    t.restart();
    for (int i = 0; i < previewPages; ++i) {
        const Sheet &page = doc.page(i);
        const QSizeF paper = paperSizePt(page.pageSetup());
        // Converts the page size from points to 96 dpi pixels, rounding up. For example, 595 pt
        // gives 793.3, so 794 px.
        QImage image(qCeil(paper.width() * 96 / 72), qCeil(paper.height() * 96 / 72), QImage::Format_RGB32);
        // 3780 dots per metre is about 96 dpi (96 / 0.0254 ≈ 3779.5), matching the pixel size
        // above.
        image.setDotsPerMeterX(3780);
        image.setDotsPerMeterY(3780);
        image.fill(Qt::white);
        QPainter p(&image);
        // Painted at 96/72 so that one point maps to one 96 dpi pixel.
        paintPage(p, page, doc.styles(), 96.0 / 72.0);
    }
    bench::report(QStringLiteral("render preview at 96 dpi"), previewPages, t.elapsed(), QStringLiteral("pages"));
    return 0;
}
