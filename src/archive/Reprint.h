#pragma once

#include "data/DocumentArchive.h"
#include "reports/PageOutput.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace tamarack::db { class Connection; }
namespace tamarack::reports { class ReportDocument; }

namespace tamarack::archive {

// The bytes kept when the document was last issued, nullopt when it never was. Throws
// reports::ReportError when they no longer match the hash taken at issue.
std::optional<QByteArray> keptPdf(db::Connection &connection, data::DocKind kind, const QString &docId);

// The documents of a reprint (a month in one file, a guard's statements) as one PDF in their
// order: an issued document is its kept file, its pages taken over unchanged; the others are
// painted now into pages(). Throws reports::ReportError.
class ReprintPdf {
public:
    // A month's worth paints OnItsOwnThread; a few pages stay Here.
    ReprintPdf(db::Connection &connection, data::DocKind kind,
               reports::PdfStream::Painting painting = reports::PdfStream::Painting::Here);
    ~ReprintPdf();

    // Adds the document's kept file and returns true when it is issued; false leaves it to the
    // caller to paint into pages().
    bool addKept(const QString &docId);
    // Where the pages of the documents painted now go (ReportDocument::streamPagesTo).
    reports::PdfStream &pages();
    void streamFrom(reports::ReportDocument &document);

    int keptCount() const { return m_kept; }
    // The whole, titled `title` (a file painted alone keeps its own bytes).
    QByteArray finish(const QString &title);

private:
    void endRun();

    db::Connection &m_connection;
    data::DocKind m_kind;
    std::vector<QByteArray> m_files;
    QByteArray m_run;
    std::unique_ptr<reports::PdfStream> m_pages;
    reports::PdfStream::Painting m_painting;
    int m_kept = 0;
};

// Writes `pdf` to `path` under a temporary name and renames it once whole. Throws ReportError.
void writePdfFile(const QString &path, const QByteArray &pdf);

} // namespace tamarack::archive
