/*
 * Splits a PDF into page ranges and joins several PDFs into one, using qpdf. Each operation parses
 * its input bytes with readPdf, builds an empty output with newPdf that carries over the source's
 * string metadata and sets the title, copies page objects into it, and serializes it with written.
 * Exceptions thrown by qpdf become ReportError through unreadable, while ReportError thrown by the
 * range check passes through unchanged.
 */
#include "reports/PdfPages.h"

#include "reports/ReportError.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <memory>

namespace tamarack::reports {

namespace {

std::unique_ptr<QPDF> readPdf(const QByteArray &pdf)
{
    auto doc = std::make_unique<QPDF>();
    // Warnings about damaged but readable files are not printed, and parsing goes on.
    doc->setSuppressWarnings(true);
    doc->processMemoryFile("PDF", pdf.constData(), size_t(pdf.size()));
    return doc;
}

// A new file with the document information of `from` (producer, creation date) and `title`.
std::unique_ptr<QPDF> newPdf(QPDF *from, const QString &title)
{
    auto doc = std::make_unique<QPDF>();
    // Starts with no pages, so the only pages the output holds are the ones the callers add.
    doc->emptyPDF();
    QPDFObjectHandle info = QPDFObjectHandle::newDictionary();
    if (from) {
        QPDFObjectHandle source = from->getTrailer().getKey("/Info");
        // Only string entries are taken, each rebuilt as a new string of this document, so the new
        // trailer refers to no object of `from`.
        if (source.isDictionary())
            for (const std::string &key : source.getKeys())
                if (source.getKey(key).isString())
                    info.replaceKey(key, QPDFObjectHandle::newString(source.getKey(key).getStringValue()));
    }
    // Set after the copy so it replaces any /Title taken from the source; a Unicode string keeps
    // non-ASCII titles intact.
    info.replaceKey("/Title", QPDFObjectHandle::newUnicodeString(title.toStdString()));
    // The trailer's /Info refers to an indirect dictionary, as the PDF standard has it.
    doc->getTrailer().replaceKey("/Info", doc->makeIndirectObject(info));
    return doc;
}

QByteArray written(QPDF &doc)
{
    QPDFWriter writer(doc);
    writer.setOutputMemory();
    writer.setDeterministicID(true); // the same pages give the same bytes
    writer.write();
    const std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
    // Copies the writer's bytes into the QByteArray before the writer and its buffer go out of
    // scope.
    return QByteArray(reinterpret_cast<const char *>(buffer->getBuffer()), qsizetype(buffer->getSize()));
}

[[noreturn]] void unreadable(const std::exception &e)
{
    // Never returns, so the catch blocks that end in a call to it need no return statement.
    throw ReportError(QStringLiteral("PDFファイルを読み書きできません。\r\n\r\n詳細: ") + QString::fromStdString(e.what()));
}

} // namespace

std::vector<QByteArray> splitPdf(const QByteArray &pdf, const std::vector<PdfPart> &parts)
{
    try {
        const auto whole = readPdf(pdf);
        const std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(*whole).getAllPages();
        std::vector<QByteArray> files;
        for (const PdfPart &part : parts) {
            // Example: with 10 pages, a part with firstPage 8 and pageCount 3 ends at 11 > 10 and
            // is refused; the message shows page 9 and count 3.
            if (part.firstPage < 0 || part.pageCount < 1 || part.firstPage + part.pageCount > int(pages.size()))
                throw ReportError(QStringLiteral("PDFファイルに %1 ページ目から %2 ページがありません。")
                                      .arg(part.firstPage + 1)
                                      .arg(part.pageCount));
            auto out = newPdf(whole.get(), part.title);
            QPDFPageDocumentHelper outPages(*out);
            for (int i = part.firstPage; i < part.firstPage + part.pageCount; ++i)
                outPages.addPage(pages[std::size_t(i)], false);
            files.push_back(written(*out));
        }
        return files;
    } catch (const ReportError &) {
        // Range errors already carry their own message. ReportError derives from std::exception,
        // so without this handler the catch-all below would wrap them as unreadable.
        throw;
    } catch (const std::exception &e) {
        unreadable(e);
    }
}

QByteArray joinPdfs(const std::vector<QByteArray> &files, const QString &title)
{
    try {
        std::vector<std::unique_ptr<QPDF>> sources; // kept until written: the pages' streams are read then
        for (const QByteArray &file : files)
            sources.push_back(readPdf(file));
        // The metadata comes from the first file. With no files, `from` is null, only /Title is
        // set, and no pages are added.
        auto out = newPdf(sources.empty() ? nullptr : sources.front().get(), title);
        QPDFPageDocumentHelper outPages(*out);
        for (const auto &source : sources)
            for (const QPDFPageObjectHelper &page : QPDFPageDocumentHelper(*source).getAllPages())
                outPages.addPage(page, false);
        // Written while `sources` still holds every input document.
        return written(*out);
    } catch (const std::exception &e) {
        unreadable(e);
    }
}

int pdfPageCount(const QByteArray &pdf)
{
    try {
        // The document is parsed only to count its pages and is released at the end of the
        // statement.
        return int(QPDFPageDocumentHelper(*readPdf(pdf)).getAllPages().size());
    } catch (const std::exception &e) {
        unreadable(e);
    }
}

} // namespace tamarack::reports
