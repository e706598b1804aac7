#pragma once

#include <QString>
#include <functional>
#include <memory>

class QBuffer;
class QByteArray;
class QIODevice;
class QPagedPaintDevice;
class QPainter;
class QPdfWriter;

namespace tamarack { class ReplacingFile; }

namespace tamarack::reports {

class PageCache;
class ReportDocument;
class Sheet;
class StyleTable;
struct PageSetup;

// Progress of printing or export: pages done and pages in all; false stops the run.
using PageProgress = std::function<bool(int done, int total)>;

// Paints pages `first`..`last` (0-based, inclusive) `copies` times, collated, each page
// on paper of its own size and orientation. The device must print the whole paper
// (zero margins; a printer in full-page mode). Returns false when progress stopped it.
bool renderPages(QPagedPaintDevice &device, const ReportDocument &doc, int first, int last, int copies = 1,
                 const PageProgress &progress = {});

// A PDF file written page by page as pages come (ReportDocument::streamPagesTo): nothing
// of a page is kept once it is painted. The file is written under a temporary name,
// readable by its owner only, and takes its name on finish(); a stream destroyed
// unfinished leaves nothing behind. Throws ReportError when the file cannot be written.
// The document's title is `title`, or the name of the first page when that is empty.
class PdfStream {
public:
    // Where the pages are painted. A long document paints on a thread of its own while the
    // next pages are filled (a few pages wait at most; a painting error comes back from the
    // next addPage() or finish()). A short one stays on the caller's thread, whose font cache
    // is warm from the documents before.
    enum class Painting { Here, OnItsOwnThread };

    explicit PdfStream(const QString &path, const QString &title = {}, Painting painting = Painting::Here);
    // The same PDF into memory: `*bytes` holds the whole file after finish().
    explicit PdfStream(QByteArray *bytes, const QString &title = {}, Painting painting = Painting::Here);
    ~PdfStream();
    PdfStream(const PdfStream &) = delete;
    PdfStream &operator=(const PdfStream &) = delete;

    void addPage(const Sheet &page, const StyleTable &styles);
    int pageCount() const { return m_pages; }
    void finish();

private:
    class Painter;
    void start(Painting painting);
    void openWriter();
    void closeWriter();
    void paint(const Sheet &page, const StyleTable &styles, int index);

    QString m_path;
    std::unique_ptr<ReplacingFile> m_file;
    std::unique_ptr<QBuffer> m_buffer;
    QIODevice *m_device = nullptr;
    QString m_title;
    std::unique_ptr<QPdfWriter> m_writer;
    std::unique_ptr<QPainter> m_painter;
    std::unique_ptr<PageCache> m_pageCache; // lives and dies with the writer, on its thread
    std::unique_ptr<Painter> m_thread;
    int m_pages = 0;
    bool m_finished = false;
};

// Every page into a PDF file; throws ReportError when the file cannot be written.
// Returns false when progress stopped it (no file is then left).
bool exportPdf(const ReportDocument &doc, const QString &path, const PageProgress &progress = {});

// Sets the device's paper for a page setup, with zero margins; false when the device refuses.
bool applyPaper(QPagedPaintDevice &device, const PageSetup &setup);

} // namespace tamarack::reports
