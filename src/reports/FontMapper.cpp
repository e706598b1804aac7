#include "FontMapper.h"

#include "CellStyle.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QMutex>

namespace tamarack::reports {

QString paintFamily(const QString &name)
{
    static const QString mincho = QStringLiteral("IPAexMincho");
    static const QString gothic = QStringLiteral("IPAexGothic");
    if (name.isEmpty())
        return gothic;
    QString n = name.normalized(QString::NormalizationForm_KC).toLower();
    if (n.contains(u"明朝") || n.contains(u"mincho"))
        return mincho;
    if (n.contains(u"ゴシック") || n.contains(u"gothic") || n.contains(u"メイリオ") || n.contains(u"meiryo")
        || n.contains(u"游") || n.contains(u"ipaex"))
        return n.contains(u"mincho") ? mincho : gothic;
    if (n.remove(u' ').remove(u'-') == u"ocrb")
        return QStringLiteral("OCR B");
    return name;
}

QFont paintFont(const QString &name, double sizePt, bool bold, bool italic)
{
    QFont f(paintFamily(name));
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
    f.setPixelSize(1000);
    f.setHintingPreference(QFont::PreferNoHinting);
    const double ratio = QFontMetricsF(f).horizontalAdvance(u'0') / 1000.0;
    const double result = ratio > 0.1 && ratio < 1.5 ? ratio : 0.5;
    cache.insert(name, result);
    return result;
}

} // namespace tamarack::reports
