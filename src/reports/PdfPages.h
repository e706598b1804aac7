#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

namespace tamarack::reports {

// Pages taken over from finished PDF files unchanged (their content, fonts and images are
// copied, never drawn again). Both throw ReportError when a file cannot be read.

// One part of a PDF cut into files of their own.
struct PdfPart {
    int firstPage = 0; // 0-based
    int pageCount = 0;
    QString title;     // the part's document title
};

// Each part as a PDF of its own. Parts of one file share what the file embedded once (its
// fonts), so a batch of documents painted into one file pays for embedding them once.
std::vector<QByteArray> splitPdf(const QByteArray &pdf, const std::vector<PdfPart> &parts);

// The pages of every file in order, as one PDF titled `title`.
QByteArray joinPdfs(const std::vector<QByteArray> &files, const QString &title);

// The number of pages of a PDF.
int pdfPageCount(const QByteArray &pdf);

} // namespace tamarack::reports
