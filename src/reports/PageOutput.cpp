#include "PageOutput.h"

#include "PageRenderer.h"
#include "ReportDocument.h"
#include "ReportError.h"

#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

namespace tamarack::reports {

namespace {

QPageSize pageSizeOf(PaperSize paper)
{
    switch (paper) {
    case PaperSize::Letter: return QPageSize(QPageSize::Letter);
    case PaperSize::A3: return QPageSize(QPageSize::A3);
    case PaperSize::A5: return QPageSize(QPageSize::A5);
    case PaperSize::B4: return QPageSize(QPageSize::JisB4);
    case PaperSize::B5: return QPageSize(QPageSize::JisB5);
    case PaperSize::A4: break;
    }
    return QPageSize(QPageSize::A4);
}

} // namespace

bool applyPaper(QPagedPaintDevice &device, const PageSetup &setup)
{
    const QPageLayout layout(pageSizeOf(setup.paper),
                             setup.orientation == Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                             QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    if (device.setPageLayout(layout))
        return true;
    // A printer with hardware margins refuses zero margins; its full-page mode still
    // places our origin on the paper's corner.
    return device.setPageSize(layout.pageSize())
        && device.setPageOrientation(layout.orientation());
}

bool renderPages(QPagedPaintDevice &device, const ReportDocument &doc, int first, int last, int copies,
                 const PageProgress &progress)
{
    first = std::max(first, 0);
    last = std::min(last, doc.pageCount() - 1);
    copies = std::max(copies, 1);
    if (first > last)
        return true;
    const int total = (last - first + 1) * copies;
    applyPaper(device, doc.page(first).pageSetup());
    QPainter painter;
    if (!painter.begin(&device))
        throw ReportError(QStringLiteral("印刷を開始できません。"));
    int done = 0;
    bool stopped = false;
    for (int copy = 0; copy < copies && !stopped; ++copy) {
        for (int i = first; i <= last; ++i) {
            if (progress && !progress(done, total)) {
                stopped = true;
                break;
            }
            if (done > 0) {
                applyPaper(device, doc.page(i).pageSetup());
                device.newPage();
            }
            const double k = device.logicalDpiX() / 72.0;
            paintPage(painter, doc.page(i), doc.styles(), k);
            ++done;
        }
    }
    painter.end();
    if (progress && !stopped)
        progress(done, total);
    return !stopped;
}

bool exportPdf(const ReportDocument &doc, const QString &path, const PageProgress &progress)
{
    if (doc.pageCount() == 0)
        throw ReportError(QStringLiteral("印刷するページがありません。"));
    {
        QFile probe(path);
        if (!probe.open(QIODevice::WriteOnly))
            throw ReportError(QStringLiteral("ファイルを保存できません。\n") + QDir::toNativeSeparators(path));
    }
    bool finished = false;
    {
        QPdfWriter writer(path);
        writer.setResolution(1200);
        writer.setCreator(QStringLiteral("Tamarack"));
        writer.setTitle(doc.page(0).name());
        finished = renderPages(writer, doc, 0, doc.pageCount() - 1, 1, progress);
    }
    QFile file(path);
    if (!file.exists() || file.size() == 0)
        throw ReportError(QStringLiteral("ファイルを保存できません。\n") + QDir::toNativeSeparators(path));
    if (!finished)
        file.remove();
    return finished;
}

} // namespace tamarack::reports
