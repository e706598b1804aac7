/*
 * Chooses the fonts that reports paint with. paintFamily maps a template font name to a family,
 * and paintFont builds a QFont from that family, putting the text-layer-safe variant that
 * safeFamily registers from the font file in front of it. digitWidthRatio measures the width of
 * "0" for a family. Both font-database helpers return a neutral result without a GUI application
 * and otherwise cache per name behind a mutex, so each family's file is looked up once per run.
 */
#include "FontMapper.h"

#include "CellStyle.h"

#include "FontVariant.h"

#include "data/settings/Folders.h"

#include <QDirIterator>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QMutex>
#include <QStandardPaths>

namespace tamarack::reports {

namespace {

QString findFontFile(const QString &fileName)
{
    QStringList folders{settings::programFolder() + QStringLiteral("fonts")};
    folders += QStandardPaths::standardLocations(QStandardPaths::FontsLocation);
    folders << QStringLiteral("/usr/share/fonts") << QStringLiteral("/usr/local/share/fonts");
    for (const QString &folder : std::as_const(folders)) {
        // The first match in the first folder that has one wins. The program's own fonts folder is
        // searched before the system folders.
        QDirIterator it(folder, {fileName}, QDir::Files, QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
        if (it.hasNext())
            return it.next();
    }
    return {};
}

// The family printing uses for an installed font: its text-layer-safe variant (see
// FontVariant.h), registered once per run; empty when the font file is not found.
QString safeFamily(const QString &family)
{
    struct Known {
        QString family, file, variant;
    };
    static const Known known[] = {
        {QStringLiteral("IPAexMincho"), QStringLiteral("ipaexm.ttf"), QStringLiteral("Tamarack Mincho")},
        {QStringLiteral("IPAexGothic"), QStringLiteral("ipaexg.ttf"), QStringLiteral("Tamarack Gothic")},
    };
    // Without a GUI application there is no font database to register in, so no variant is used
    // and nothing is cached.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return {};
    static QMutex mutex;
    static QHash<QString, QString> registered;
    QMutexLocker lock(&mutex);
    const auto it = registered.constFind(family);
    if (it != registered.constEnd())
        return it.value();
    QString result;
    for (const Known &k : known) {
        if (k.family != family)
            continue;
        QFile file(findFontFile(k.file));
        if (!file.open(QIODevice::ReadOnly))
            break;
        const QByteArray font = textLayerSafeFont(file.readAll(), k.variant);
        if (!font.isEmpty() && QFontDatabase::addApplicationFontFromData(font) >= 0)
            result = k.variant;
        break;
    }
    // Unknown families, a missing file and a failed registration are all cached as empty, so each
    // is tried only once.
    registered.insert(family, result);
    return result;
}

} // namespace

QString paintFamily(const QString &name)
{
    static const QString mincho = QStringLiteral("IPAexMincho");
    static const QString gothic = QStringLiteral("IPAexGothic");
    if (name.isEmpty())
        return gothic;
    // NFKC folds full-width letters and spaces to ASCII before the lowercase substring tests.
    QString n = name.normalized(QString::NormalizationForm_KC).toLower();
    if (n.contains(u"明朝") || n.contains(u"mincho"))
        return mincho;
    if (n.contains(u"ゴシック") || n.contains(u"gothic") || n.contains(u"メイリオ") || n.contains(u"meiryo")
        || n.contains(u"游") || n.contains(u"ipaex"))
        return n.contains(u"mincho") ? mincho : gothic;
    // remove edits n in place. Names that read "ocrb" once spaces and hyphens are gone, such as
    // "OCR-B", map to the installed OCR-B.
    if (n.remove(u' ').remove(u'-') == u"ocrb")
        return QStringLiteral("OCR B");
    return name;
}

QFont paintFont(const QString &name, double sizePt, bool bold, bool italic)
{
    const QString family = paintFamily(name);
    QFont f(family);
    // The original stays behind its variant, so the variant forms it leaves out print the same.
    if (const QString safe = safeFamily(family); !safe.isEmpty())
        f.setFamilies({safe, family});
    f.setPointSizeF(sizePt > 0 ? sizePt : 11);
    f.setBold(bold);
    f.setItalic(italic);
    // Metrics that scale linearly keep text widths identical at every zoom and in the PDF.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    return f;
}

QFont paintFont(const CellFont &font)
{
    QFont f = paintFont(font.name, font.size, font.bold, font.italic);
    f.setUnderline(font.underline);
    f.setStrikeOut(font.strike);
    return f;
}

double digitWidthRatio(const QString &name)
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return 0.5;
    static QMutex mutex;
    static QHash<QString, double> cache;
    QMutexLocker lock(&mutex);
    const auto it = cache.constFind(name);
    if (it != cache.constEnd())
        return it.value();
    QFont f(paintFamily(name));
    // Measuring at 1000 pixels keeps rounding small. The advance divided by 1000 gives the width
    // per unit of size.
    f.setPixelSize(1000);
    f.setHintingPreference(QFont::PreferNoHinting);
    const double ratio = QFontMetricsF(f).horizontalAdvance(u'0') / 1000.0;
    // A ratio outside 0.1 to 1.5 is treated as a failed measurement and replaced by 0.5, and that
    // value is cached too.
    const double result = ratio > 0.1 && ratio < 1.5 ? ratio : 0.5;
    cache.insert(name, result);
    return result;
}

} // namespace tamarack::reports
