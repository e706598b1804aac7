/*
 * Builds reprint PDFs from documents' kept archive bytes and from freshly painted pages. keptPdf
 * reads the latest archived version and checks its SHA-256 before handing it out. ReprintPdf
 * collects a list of whole PDF files. Painted pages gather in one stream (a run) until a kept file
 * is added or finish is called, and either one closes the run into its own file, so the result
 * follows the order of the calls. finish joins the files, and writePdfFile saves the result.
 */
#include "archive/Reprint.h"

#include "core/FileReplace.h"
#include "reports/PageOutput.h"
#include "reports/PdfPages.h"
#include "reports/ReportDocument.h"
#include "reports/ReportError.h"

#include <QDir>

namespace tamarack::archive {

std::optional<QByteArray> keptPdf(db::Connection &connection, data::DocKind kind, const QString &docId)
{
    auto kept = data::latestArchivedVersion(connection, kind, docId);
    if (!kept)
        return std::nullopt;
    // A mismatch throws rather than returning nullopt, so an altered document is never silently
    // treated as unissued and repainted.
    if (data::sha256Hex(kept->pdf) != kept->sha256)
        throw reports::ReportError(QStringLiteral("保存されている書類が発行時のデータと一致しません。（%1 版 %2）")
                                       .arg(data::docKindText(kind))
                                       .arg(kept->version));
    return std::move(kept->pdf);
}

ReprintPdf::ReprintPdf(db::Connection &connection, data::DocKind kind, reports::PdfStream::Painting painting)
    : m_connection(connection), m_kind(kind), m_painting(painting)
{
}

ReprintPdf::~ReprintPdf() = default;

bool ReprintPdf::addKept(const QString &docId)
{
    // For a document never issued, nothing is added and any open run stays open for the caller's
    // painting.
    auto kept = keptPdf(m_connection, m_kind, docId);
    if (!kept)
        return false;
    // The run painted so far is closed first, so its pages come before this kept file.
    endRun();
    m_files.push_back(std::move(*kept));
    ++m_kept;
    return true;
}

reports::PdfStream &ReprintPdf::pages()
{
    if (!m_pages) {
        // Each new run starts from an empty buffer; the previous run's bytes were already copied
        // into m_files.
        m_run.clear();
        m_pages = std::make_unique<reports::PdfStream>(&m_run, QString(), m_painting);
    }
    return *m_pages;
}

void ReprintPdf::streamFrom(reports::ReportDocument &document)
{
    document.streamPagesTo([this](const reports::Sheet &page, const reports::StyleTable &styles) {
        pages().addPage(page, styles);
    });
}

void ReprintPdf::endRun()
{
    if (!m_pages)
        return;
    // A run with no pages is dropped instead of becoming an empty file.
    if (m_pages->pageCount() > 0) {
        m_pages->finish();
        m_files.push_back(m_run);
    }
    m_pages.reset();
}

QByteArray ReprintPdf::finish(const QString &title)
{
    endRun();
    if (m_files.empty())
        throw reports::ReportError(QStringLiteral("印刷するページがありません。"));
    // Only a single painted file passes through unchanged. A single kept file still goes through
    // joinPdfs (m_kept is 1), where it gets `title`.
    if (m_files.size() == 1 && m_kept == 0)
        return m_files.front();
    return reports::joinPdfs(m_files, title);
}

void writePdfFile(const QString &path, const QByteArray &pdf)
{
    ReplacingFile file(path);
    // A failed open, a short write or a failed commit each throws, and the message shows the path
    // with native separators.
    if (!file.open() || file.file().write(pdf) != pdf.size() || !file.commit())
        throw reports::ReportError(QStringLiteral("ファイルを保存できません。\n") + QDir::toNativeSeparators(path));
}

} // namespace tamarack::archive
