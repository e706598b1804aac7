/*
 * Sends report pages to paged devices. renderPages paints a range of pages, with copies, straight
 * onto a printer-like device. PdfStream builds a PDF page by page, either on the caller's thread
 * or through a Painter worker fed by a bounded queue. The stream and its Painter share the queue,
 * the flags and the first painting error under one mutex. Calls go in the order construct, addPage
 * any number of times, then finish. exportPdf drives one stream over every page with progress.
 */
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

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

namespace tamarack::reports {

namespace {

// B4 and B5 map to the JIS sizes. A4, and any value not listed, falls through to A4.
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
    // The first page's paper is set before painting begins. Later pages set theirs before newPage,
    // so each new page takes its own paper.
    applyPaper(device, doc.page(first).pageSetup());
    QPainter painter;
    if (!painter.begin(&device))
        throw ReportError(QStringLiteral("印刷を開始できません。"));
    int done = 0;
    bool stopped = false;
    // One cache serves every page and every copy of the run.
    PageCache cache;
    for (int copy = 0; copy < copies && !stopped; ++copy) {
        for (int i = first; i <= last; ++i) {
            // Progress is asked before each page. Returning false stops the run, and the final
            // report is skipped.
            if (progress && !progress(done, total)) {
                stopped = true;
                break;
            }
            if (done > 0) {
                applyPaper(device, doc.page(i).pageSetup());
                device.newPage();
            }
            // Turns points (72 per inch) into device pixels. At 600 dpi k is about 8.33.
            const double k = device.logicalDpiX() / 72.0;
            paintPage(painter, doc.page(i), doc.styles(), k, &cache);
            ++done;
        }
    }
    painter.end();
    if (progress && !stopped)
        progress(done, total);
    return !stopped;
}

// The thread that paints a stream's pages in the order they came.
class PdfStream::Painter {
public:
    explicit Painter(PdfStream &stream) : m_stream(stream), m_thread([this] { run(); }) {}
    // Abandoning makes run stop even with pages still waiting. The join means the writer is closed
    // before this returns.
    ~Painter()
    {
        {
            std::lock_guard lock(m_mutex);
            m_closing = true;
            m_abandon = true; // unfinished: the pages still waiting are not wanted
        }
        m_changed.notify_all();
        m_thread.join();
    }

    void add(const Sheet &page, const StyleTable &styles, int index)
    {
        std::unique_lock lock(m_mutex);
        // Blocks while 8 pages wait, unless painting already failed. The error then comes back on
        // the calling thread.
        m_changed.wait(lock, [this] { return m_waiting.size() < MaxWaiting || m_error; });
        rethrow(lock);
        // The Page struct holds the sheet and styles by value, so the queue keeps its own copies.
        m_waiting.push_back({page, styles, index});
        lock.unlock();
        m_changed.notify_all();
    }

    // Waits for every page to be painted.
    void finish()
    {
        std::unique_lock lock(m_mutex);
        // Without m_abandon, run keeps painting until the queue is empty. The wait below ends only
        // once the writer is closed.
        m_closing = true;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_done; });
        rethrow(lock);
    }

private:
    static constexpr std::size_t MaxWaiting = 8; // pages in memory stay few

    struct Page {
        Sheet sheet;
        StyleTable styles;
        int index;
    };

    void rethrow(std::unique_lock<std::mutex> &lock)
    {
        if (std::exception_ptr error = m_error) {
            // m_error stays set, so every later add or finish throws it again.
            lock.unlock();
            std::rethrow_exception(error);
        }
    }

    // The writer lives and dies on this thread: its fonts belong to the thread's font cache,
    // which goes with the thread.
    void run()
    {
        m_stream.openWriter();
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [this] { return !m_waiting.empty() || m_closing; });
            // The loop ends on a drained queue after closing, on abandonment, or after the first
            // error. Any pages left are then dropped.
            if (m_waiting.empty() || m_abandon || m_error)
                break;
            Page page = std::move(m_waiting.front());
            m_waiting.pop_front();
            lock.unlock();
            // Wakes an add that was waiting for room.
            m_changed.notify_all();
            std::exception_ptr error;
            try {
                m_stream.paint(page.sheet, page.styles, page.index);
            } catch (...) { // handed to the filling thread
                error = std::current_exception();
            }
            lock.lock();
            if (error)
                m_error = error;
        }
        m_waiting.clear();
        lock.unlock();
        // Closing happens outside the lock, because ending the painter writes the file's tail.
        m_stream.closeWriter();
        lock.lock();
        // Set only after the writer is closed, so finish returns after the whole file is written.
        m_done = true;
        lock.unlock();
        m_changed.notify_all();
    }

    PdfStream &m_stream;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Page> m_waiting;
    bool m_closing = false;
    bool m_abandon = false;
    bool m_done = false;
    std::exception_ptr m_error;
    std::thread m_thread; // last: starts once the rest is ready
};

PdfStream::PdfStream(const QString &path, const QString &title, Painting painting)
    : m_path(path), m_file(std::make_unique<ReplacingFile>(path))
{
    if (!m_file->open())
        throw ReportError(QStringLiteral("ファイルを保存できません。\n") + QDir::toNativeSeparators(path));
    m_device = &m_file->file();
    m_title = title;
    start(painting);
}

PdfStream::PdfStream(QByteArray *bytes, const QString &title, Painting painting)
    : m_buffer(std::make_unique<QBuffer>(bytes))
{
    bytes->clear();
    m_buffer->open(QIODevice::WriteOnly);
    m_device = m_buffer.get();
    m_title = title;
    start(painting);
}

void PdfStream::start(Painting painting)
{
    // On the threaded path the Painter's run opens the writer on its own thread.
    if (painting == Painting::OnItsOwnThread)
        m_thread = std::make_unique<Painter>(*this);
    else
        openWriter();
}

PdfStream::~PdfStream()
{
    if (m_thread)
        m_thread.reset(); // stops painting and drops the writer
    else if (m_writer)
        closeWriter();
    // Without a successful finish, dropping the ReplacingFile discards the temporary.
    if (!m_finished)
        m_file.reset(); // unfinished: the temporary goes, the earlier file stays
}

// On the thread that paints, first and last.
void PdfStream::openWriter()
{
    m_writer = std::make_unique<QPdfWriter>(m_device);
    // At 1200 dpi, paint's logicalDpiX/72 is about 16.67 device units per point.
    m_writer->setResolution(1200);
    m_writer->setCreator(QStringLiteral("Tamarack"));
    if (!m_title.isEmpty())
        m_writer->setTitle(m_title);
    // Begun only in paint for page 0, so that the first page's paper is in place first.
    m_painter = std::make_unique<QPainter>();
    m_pageCache = std::make_unique<PageCache>();
}

void PdfStream::closeWriter()
{
    // When no page was painted the painter is inactive, and nothing is ended.
    if (m_painter->isActive())
        m_painter->end(); // writes the fonts and the file's tail
    m_painter.reset();
    m_pageCache.reset();
    m_writer.reset();
}

void PdfStream::addPage(const Sheet &page, const StyleTable &styles)
{
    // m_pages is read before the increment, so pages get indexes 0, 1, … in the order they are
    // added, whether queued or painted here.
    if (m_thread)
        m_thread->add(page, styles, m_pages);
    else
        paint(page, styles, m_pages);
    ++m_pages;
}

// On the thread that paints, one page after the other.
void PdfStream::paint(const Sheet &page, const StyleTable &styles, int index)
{
    if (index == 0) {
        // An empty title from the constructor falls back to the first page's name.
        if (m_writer->title().isEmpty())
            m_writer->setTitle(page.name());
        applyPaper(*m_writer, page.pageSetup());
        if (!m_painter->begin(m_writer.get()))
            throw ReportError(QStringLiteral("ファイルを保存できません。\n") + QDir::toNativeSeparators(m_path));
    } else {
        applyPaper(*m_writer, page.pageSetup());
        m_writer->newPage();
    }
    paintPage(*m_painter, page, styles, m_writer->logicalDpiX() / 72.0, m_pageCache.get());
}

void PdfStream::finish()
{
    // Throwing here leaves m_finished false, so the destructor discards the temporary. The same
    // happens when the thread's finish rethrows a painting error.
    if (m_pages == 0)
        throw ReportError(QStringLiteral("印刷するページがありません。"));
    if (m_thread) {
        m_thread->finish();
        m_thread.reset();
    } else {
        closeWriter();
    }
    m_finished = true;
    if (m_buffer) {
        m_buffer->close();
        return;
    }
    // An empty file counts as failure. commit gives the temporary its final name.
    const bool written = m_file->file().size() > 0 && m_file->commit();
    m_file.reset();
    if (!written)
        throw ReportError(QStringLiteral("ファイルを保存できません。\n") + QDir::toNativeSeparators(m_path));
}

bool exportPdf(const ReportDocument &doc, const QString &path, const PageProgress &progress)
{
    const int total = doc.pageCount();
    // Checks both the count and the list, so neither an empty count nor an empty list reaches
    // doc.page(0).
    if (total == 0 || doc.pages().isEmpty())
        throw ReportError(QStringLiteral("印刷するページがありません。"));
    PdfStream pdf(path, doc.page(0).name());
    for (const Sheet &page : doc.pages()) {
        // Returning false destroys the stream unfinished, so no file is left.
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
