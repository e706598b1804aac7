/*
 * Reads and writes xlsx zip packages through QuaZip, and provides helpers for the _xHHHH_
 * character escapes and for resolving relationship targets. readPackage loads every entry into
 * memory under a limit on total inflated size. writePackage writes entries through a ReplacingFile
 * and calls commit only after the zip closes without error; any earlier throw leaves commit
 * uncalled.
 */
#include "XlsxPackage.h"

#include "core/FileReplace.h"

#include "PageOutput.h"
#include "ReportError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <quazip.h>
#include <quazipfile.h>
#include <quazipfileinfo.h>
#include <quazipnewinfo.h>

namespace tamarack::reports::xlsx {

namespace {

ReportError tooLarge(const QString &path, qint64 limit)
{
    // Shown in whole MB, rounded down: 52428800 >> 20 is 50.
    return ReportError(QStringLiteral("ファイルを読み込めません。展開後の大きさが上限（%1 MB）を超えています。\n")
                           .arg(limit >> 20)
                       + QDir::toNativeSeparators(path));
}

} // namespace

QHash<QString, QByteArray> readPackage(const QString &path, qint64 maxBytes)
{
    // Checked first, so a missing file gets its own message instead of the not-an-xlsx one.
    if (!QFileInfo::exists(path))
        throw ReportError(QStringLiteral("帳票テンプレートが見つかりません。\n") + QDir::toNativeSeparators(path));
    // Through a QFile, so templates built into the program (":/print/...") open too.
    QFile device(path);
    QuaZip zip(&device);
    if (!zip.open(QuaZip::mdUnzip))
        throw ReportError(QStringLiteral("ファイルを読み込めません。Excelファイル（.xlsx）ではありません。\n")
                          + QDir::toNativeSeparators(path));
    QHash<QString, QByteArray> entries;
    qint64 total = 0;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        // A crafted package inflates a few kilobytes to gigabytes: the sizes it declares
        // are checked first, and what is read is counted as it comes.
        QuaZipFileInfo64 info;
        if (!zip.getCurrentFileInfo(&info))
            throw ReportError(QStringLiteral("ファイルを読み込めません。\n") + QDir::toNativeSeparators(path));
        // Negative covers a huge unsigned size cast to qint64. Example: with 40 MB already read
        // and a 50 MB limit, an entry declaring 20 MB is refused before any of it is read.
        if (qint64(info.uncompressedSize) < 0 || total + qint64(info.uncompressedSize) > maxBytes)
            throw tooLarge(path, maxBytes);
        QuaZipFile file(&zip);
        if (!file.open(QIODevice::ReadOnly))
            throw ReportError(QStringLiteral("ファイルを読み込めません。\n") + QDir::toNativeSeparators(path));
        QByteArray data;
        // The declared size has just passed the limit check, so the reservation never exceeds
        // maxBytes.
        data.reserve(qsizetype(info.uncompressedSize));
        char chunk[65536];
        for (qint64 n; (n = file.read(chunk, sizeof chunk)) > 0;) {
            total += n;
            // Counts the bytes actually inflated, since a declared size can be smaller than the
            // data.
            if (total > maxBytes)
                throw tooLarge(path, maxBytes);
            data.append(chunk, n);
        }
        // If two entries share a name, the later one replaces the earlier.
        entries.insert(zip.getCurrentFileName(), data);
        file.close();
    }
    zip.close();
    return entries;
}

void writePackage(const QString &path, const QVector<std::pair<QString, QByteArray>> &entries)
{
    const auto unsaved = [&path] {
        return ReportError(QStringLiteral("ファイルを保存できません。\n") + QDir::toNativeSeparators(path));
    };
    // Workbooks hold names, addresses and wages: readable by their owner only.
    ReplacingFile target(path);
    if (!target.open())
        throw unsaved();
    {
        QuaZip zip(&target.file());
        zip.setUtf8Enabled(true);
        if (!zip.open(QuaZip::mdCreate))
            throw unsaved();
        for (const auto &[name, data] : entries) {
            QuaZipFile file(&zip);
            QuaZipNewInfo info(name);
            info.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                | QFileDevice::ReadOther);
            if (!file.open(QIODevice::WriteOnly, info) || file.write(data) != data.size())
                throw unsaved();
            file.close();
            // Close errors are checked per entry, so a failed entry stops the save right there.
            if (file.getZipError() != 0)
                throw unsaved();
        }
        // Closing the package closes the file too, without a word when its last buffered
        // bytes find the disk full: that shows in the file's error, checked on commit.
        zip.close();
        if (zip.getZipError() != 0)
            throw unsaved();
    }
    // Reached only when every entry and the package closed without error.
    if (!target.commit())
        throw unsaved();
}

QString decodeEscapes(const QString &text)
{
    if (!text.contains(u"_x"))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // An escape is seven characters, "_x" plus four hex digits plus "_", spanning i to i+6.
        if (text[i] == u'_' && i + 6 < text.size() && text[i + 1] == u'x' && text[i + 6] == u'_') {
            bool ok = false;
            // Non-hex digits leave ok false, and the underscore is copied as it stands.
            const ushort code = text.mid(i + 2, 4).toUShort(&ok, 16);
            if (ok) {
                out += QChar(code);
                // Together with the loop's ++i, this skips all seven characters: "_x0041_" becomes
                // "A".
                i += 6;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

QString encodeEscapes(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Text that already looks like an escape has its underscore escaped: "_x0041_" becomes
        // "_x005F_x0041_", which decodeEscapes turns back into "_x0041_".
        const bool literalEscape = c == u'_' && i + 6 < text.size() && text[i + 1] == u'x' && text[i + 6] == u'_';
        // Control characters other than newline and tab are escaped, for example a carriage return
        // becomes "_x000D_".
        if ((c.unicode() < 0x20 && c != u'\n' && c != u'\t') || literalEscape)
            out += QStringLiteral("_x%1_").arg(c.unicode(), 4, 16, QChar(u'0')).toUpper().replace(u'X', u'x');
        else
            out += c;
    }
    return out;
}

QString resolveTarget(const QString &ownerPart, const QString &target)
{
    // A leading '/' is relative to the package root; entry names carry no leading slash.
    if (target.startsWith(u'/'))
        return target.mid(1);
    const qsizetype slash = ownerPart.lastIndexOf(u'/');
    // Example: owner "xl/drawings/d.xml" with target "../media/p.png" resolves through cleanPath
    // to "xl/media/p.png".
    const QString folder = slash < 0 ? QString() : ownerPart.left(slash + 1);
    return QDir::cleanPath(folder + target);
}

} // namespace tamarack::reports::xlsx
