#include "PageOutput.h"

#include "core/FileReplace.h"

#include "PageRenderer.h"
#include "ReportDocument.h"
#include "ReportError.h"

#include <QBuffer>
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

PdfStream::PdfStream(const QString &path, const QString &title)
    : m_path(path), m_file(std::make_unique<ReplacingFile>(path))
{
    if (!m_file->open())
        throw ReportError(QStringLiteral("ファイルを保存できません。\n") + QDir::toNativeSeparators(path));
    startWriter(&m_file->file(), title);
}

PdfStream::PdfStream(QByteArray *bytes, const QString &title)
    : m_buffer(std::make_unique<QBuffer>(bytes))
{
    bytes->clear();
    m_buffer->open(QIODevice::WriteOnly);
    startWriter(m_buffer.get(), title);
}

void PdfStream::startWriter(QIODevice *device, const QString &title)
{
    m_writer = std::make_unique<QPdfWriter>(device);
    m_writer->setResolution(1200);
    m_writer->setCreator(QStringLiteral("Tamarack"));
    if (!title.isEmpty())
        m_writer->setTitle(title);
    m_painter = std::make_unique<QPainter>();
}

PdfStream::~PdfStream()
{
    if (m_finished)
        return;
    if (m_painter->isActive())
        m_painter->end();
    m_painter.reset();
    m_writer.reset();
    m_file.reset(); // unfinished: the temporary goes, the earlier file stays
}

void PdfStream::addPage(const Sheet &page, const StyleTable &styles)
{
    if (m_pages == 0) {
        if (m_writer->title().isEmpty())
            m_writer->setTitle(page.name());
        applyPaper(*m_writer, page.pageSetup());
        if (!m_painter->begin(m_writer.get()))
            throw ReportError(QStringLiteral("ファイルを保存できません。\n") + QDir::toNativeSeparators(m_path));
    } else {
        applyPaper(*m_writer, page.pageSetup());
        m_writer->newPage();
    }
    paintPage(*m_painter, page, styles, m_writer->logicalDpiX() / 72.0);
    ++m_pages;
}

void PdfStream::finish()
{
    if (m_pages == 0)
        throw ReportError(QStringLiteral("印刷するページがありません。"));
    m_painter->end();
    m_writer.reset();
    m_finished = true;
    if (m_buffer) {
        m_buffer->close();
        return;
    }
    const bool written = m_file->file().size() > 0 && m_file->commit();
    m_file.reset();
    if (!written)
        throw ReportError(QStringLiteral("ファイルを保存できません。\n") + QDir::toNativeSeparators(m_path));
}

bool exportPdf(const ReportDocument &doc, const QString &path, const PageProgress &progress)
{
    const int total = doc.pageCount();
    if (total == 0 || doc.pages().isEmpty())
        throw ReportError(QStringLiteral("印刷するページがありません。"));
    PdfStream pdf(path, doc.page(0).name());
    for (const Sheet &page : doc.pages()) {
        if (progress && !progress(pdf.pageCount(), total))
            return false;
        pdf.addPage(page, doc.styles());
    }
    pdf.finish();
    if (progress)
        progress(total, total);
    return true;
}

} // namespace tamarack::reports
