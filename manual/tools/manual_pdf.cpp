// Builds the user manual: Markdown in, a PDF beside the program out.
//   manual_pdf -platform offscreen manual.md マニュアル.pdf
// The text is laid out by Qt's rich-text engine with the Japanese fonts the documents use,
// screenshots are scaled down to the text width, pages are numbered.
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>

#include <cstdio>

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

    const QString temp = args[2] + QStringLiteral(".part");
    {
        QPdfWriter writer(temp);
        writer.setTitle(QStringLiteral("Tamarack ユーザーマニュアル"));
        writer.setCreator(QStringLiteral("Tamarack"));
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), // print() adds 2 cm all round
                                         QPageLayout::Millimeter));
        doc.print(&writer);
    }
    QFile::remove(args[2]);
    if (!QFile::rename(temp, args[2])) {
        std::fprintf(stderr, "manual_pdf: cannot write %s\n", qPrintable(args[2]));
        return 1;
    }
    return 0;
}
