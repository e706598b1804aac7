// Builds the user manual: Markdown in, a PDF beside the program out.
//   manual_pdf -platform offscreen manual.md マニュアル.pdf
// The text is laid out by Qt's rich-text engine with the Japanese fonts the documents use,
// screenshots are scaled down to the text width, pages are numbered.
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QAbstractTextDocumentLayout>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextImageFormat>

#include <cstdio>
#include <cmath>
#include <memory>
#include <optional>

namespace {

constexpr double kTextWidth = 620; // layout units (1/96 in): A4 less the 2 cm margins print() keeps

// Screenshots at their pixel size would run off the page: each is fitted to the text width.
void fitImages(QTextDocument &doc, const QString &folder)
{
    QTextCursor cursor(&doc);
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isImageFormat())
                continue;
            QTextImageFormat image = fragment.charFormat().toImageFormat();
            const QImage picture(folder + u'/' + image.name());
            if (picture.isNull()) {
                std::fprintf(stderr, "manual_pdf: no image %s\n", qPrintable(image.name()));
                continue;
            }
            doc.addResource(QTextDocument::ImageResource, QUrl(image.name()), picture);
            const QSize size = picture.size();
            const double width = std::min<double>(kTextWidth, size.width() * 0.75);
            image.setWidth(width);
            image.setHeight(width * size.height() / size.width());
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(image);
        }
    }
}

// The fonts map the Kangxi radicals (U+2F00...) to the same glyphs as the everyday kanji,
// and the PDF writer names each glyph by its lowest code point: copied text would read
// "⽅" for "方". The text maps (ToUnicode, written uncompressed) are corrected in place:
// a radical becomes the kanji it stands for, which has the same length, so no offset moves.
// The supplement's radicals (U+2E80...) have no decomposition: the ones drawn like an
// everyday kanji ("⻘" for "青") are listed here.
std::optional<QString> supplementRadical(QChar c)
{
    static const QHash<char16_t, char16_t> kanji{
        {0x2E9F, 0x6BCD}, {0x2EA0, 0x6C11}, {0x2EC4, 0x897F}, {0x2ED1, 0x9577}, {0x2ED8, 0x9752}, {0x2EE4, 0x9B3C},
        {0x2EE8, 0x9EA6}, {0x2EE9, 0x9EC4}, {0x2EEB, 0x6589}, {0x2EED, 0x6B6F}, {0x2EEF, 0x7ADC}, {0x2EF2, 0x4E80}};
    const auto it = kanji.constFind(c.unicode());
    if (it == kanji.constEnd())
        return std::nullopt;
    return QString(QChar(*it));
}

void correctTextMaps(QByteArray &pdf)
{
    static const QRegularExpression token(QStringLiteral("<([0-9A-Fa-f]+)>|\\[|\\]"));
    for (const char *kind : {"bfrange", "bfchar"}) {
        const QByteArray begin = QByteArray("begin") + kind;
        const QByteArray end = QByteArray("end") + kind;
        const int sourceTokens = qstrcmp(kind, "bfrange") == 0 ? 2 : 1; // then the target(s)
        for (qsizetype from = pdf.indexOf(begin); from >= 0; from = pdf.indexOf(begin, from)) {
            from += begin.size();
            const qsizetype to = pdf.indexOf(end, from);
            if (to < 0)
                return;
            const QString section = QString::fromLatin1(pdf.mid(from, to - from));
            int position = 0; // within one entry: source tokens first, then its target
            bool inArray = false;
            for (auto it = token.globalMatch(section); it.hasNext();) {
                const QRegularExpressionMatch m = it.next();
                if (m.captured() == u"[") {
                    inArray = true;
                    continue;
                }
                if (m.captured() == u"]") {
                    inArray = false;
                    position = 0;
                    continue;
                }
                const bool target = position >= sourceTokens;
                if (!inArray)
                    position = target ? 0 : position + 1;
                if (!target || m.captured(1).size() != 4)
                    continue;
                const QChar c(char16_t(m.captured(1).toUShort(nullptr, 16)));
                const QString plain = supplementRadical(c).value_or(c.decomposition());
                if ((c.decompositionTag() != QChar::Compat && !supplementRadical(c)) || plain.size() != 1)
                    continue;
                const QByteArray hex = QByteArray::number(plain.at(0).unicode(), 16).toUpper().rightJustified(4, '0');
                pdf.replace(from + m.capturedStart(1), 4, hex);
            }
            from = to;
        }
    }
}

// The PDF writer of the manual: A4, no margins of its own (print() adds 2 cm all round).
void setUpWriter(QPdfWriter &writer)
{
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                     QPageLayout::Millimeter));
}

// A heading printed as the last line of a page, its text on the next page, reads as a page
// of its own. Headings that end up so move to the next page with what they introduce. The
// pages are laid out as print() lays out an unpaginated document: on the writer itself,
// its whole page, 2 cm margins (in the document's units, 96 per inch).
void keepHeadingsWithTheirText(QTextDocument &doc)
{
    QBuffer sink;
    sink.open(QIODevice::WriteOnly);
    QPdfWriter device(&sink);
    setUpWriter(device);
    constexpr int kMargin = int(2 / 2.54 * 96);
    constexpr double kKeepWithNext = 0.08; // of a page: about six lines of text
    for (int round = 0; round < 100; ++round) {
        std::unique_ptr<QTextDocument> pages(doc.clone());
        QAbstractTextDocumentLayout *layout = pages->documentLayout();
        layout->setPaintDevice(&device);
        QTextFrameFormat frame = pages->rootFrame()->frameFormat();
        frame.setMargin(kMargin);
        pages->rootFrame()->setFrameFormat(frame);
        pages->setPageSize(QSizeF(device.width(), device.height()));
        const double pageHeight = device.height();
        layout->documentSize(); // lays the whole document out (it is laid out lazily otherwise)
        // A block's lines may start on a later page than the block itself: the line counts.
        const auto pageOf = [&](const QTextBlock &b, bool lastLine) {
            const QTextLayout *lines = b.layout();
            const double top = layout->blockBoundingRect(b).top();
            if (!lines || lines->lineCount() == 0)
                return int(top / pageHeight);
            return int((top + lines->lineAt(lastLine ? lines->lineCount() - 1 : 0).y()) / pageHeight);
        };
        int moved = -1;
        for (QTextBlock b = pages->begin(); b.isValid(); b = b.next()) {
            const QTextBlock next = b.next();
            if (b.blockFormat().headingLevel() == 0 || !next.isValid()
                || b.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
                continue; // (a heading already at a page's top stays, whatever follows)
            // The printed pages break a little differently from this layout: a heading in the
            // last few lines of a page counts as stranded too.
            const double bottom = layout->blockBoundingRect(b).bottom();
            const double pageBottom = (std::floor(bottom / pageHeight) + 1) * pageHeight - kMargin * pageHeight / (297 / 25.4 * 96);
            if (pageOf(b, true) == pageOf(next, false) && pageBottom - bottom > kKeepWithNext * pageHeight)
                continue;
            moved = b.blockNumber();
            break;
        }
        if (moved < 0)
            return;
        // One at a time: each move shifts every page after it.
        QTextCursor cursor(doc.findBlockByNumber(moved));
        QTextBlockFormat format = cursor.blockFormat();
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        cursor.setBlockFormat(format);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    // A build has no login session: give Qt a private runtime folder instead of a warning.
    QTemporaryDir runtime;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtime.isValid())
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fputs("usage: manual_pdf MANUAL.md OUTPUT.pdf\n", stderr);
        return 2;
    }
    QFile source(args[1]);
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "manual_pdf: cannot read %s\n", qPrintable(args[1]));
        return 1;
    }
    const QString folder = QFileInfo(args[1]).absolutePath();

    QTextDocument doc;
    doc.setDefaultFont(QFont(QStringLiteral("IPAexGothic"), 10));
    doc.setBaseUrl(QUrl::fromLocalFile(folder + u'/'));
    doc.setDefaultStyleSheet(QStringLiteral("table { border-collapse: collapse; } th, td { padding: 3px; }"));
    doc.setMarkdown(QString::fromUtf8(source.readAll()));
    fitImages(doc, folder);
    keepHeadingsWithTheirText(doc);

    const QString temp = args[2] + QStringLiteral(".part");
    {
        QPdfWriter writer(temp);
        writer.setTitle(QStringLiteral("Tamarack ユーザーマニュアル"));
        writer.setCreator(QStringLiteral("Tamarack"));
        setUpWriter(writer);
        doc.print(&writer);
    }
    {
        QFile written(temp);
        if (!written.open(QIODevice::ReadWrite)) {
            std::fprintf(stderr, "manual_pdf: cannot reopen %s\n", qPrintable(temp));
            return 1;
        }
        QByteArray pdf = written.readAll();
        correctTextMaps(pdf);
        written.seek(0);
        written.write(pdf);
    }
    QFile::remove(args[2]);
    if (!QFile::rename(temp, args[2])) {
        std::fprintf(stderr, "manual_pdf: cannot write %s\n", qPrintable(args[2]));
        return 1;
    }
    return 0;
}
