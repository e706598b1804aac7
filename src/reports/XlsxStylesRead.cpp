/*
 * Turns a styles part and an optional theme part into resolved cell styles. The theme is read
 * first into a fixed table of scheme colours. The styles part is then walked once as a state
 * machine: the enclosing collection decides what an element means, and pointers track the font,
 * fill, border, side and cell format being filled. Fonts, fills, borders and number formats are
 * gathered into lists and copied into each cellXfs entry by index, so they are only found when
 * they come earlier in the file. The cell formats are finally added to a StyleTable whose default
 * is the first one.
 */
#include "XlsxStyles.h"

#include "NumberFormat.h"

#include <QHash>
#include <QXmlStreamReader>

#include <algorithm>

namespace tamarack::reports::xlsx {

namespace {

// Colours for indexed values 0 to 63, used by readColor; other indexes are handled there.
const QRgb kIndexed[64] = {
    0xFF000000, 0xFFFFFFFF, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00, 0xFFFF00FF, 0xFF00FFFF,
    0xFF000000, 0xFFFFFFFF, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00, 0xFFFF00FF, 0xFF00FFFF,
    0xFF800000, 0xFF008000, 0xFF000080, 0xFF808000, 0xFF800080, 0xFF008080, 0xFFC0C0C0, 0xFF808080,
    0xFF9999FF, 0xFF993366, 0xFFFFFFCC, 0xFFCCFFFF, 0xFF660066, 0xFFFF8080, 0xFF0066CC, 0xFFCCCCFF,
    0xFF000080, 0xFFFF00FF, 0xFFFFFF00, 0xFF00FFFF, 0xFF800080, 0xFF800000, 0xFF008080, 0xFF0000FF,
    0xFF00CCFF, 0xFFCCFFFF, 0xFFCCFFCC, 0xFFFFFF99, 0xFF99CCFF, 0xFFFF99CC, 0xFFCC99FF, 0xFFFFCC99,
    0xFF3366FF, 0xFF33CCCC, 0xFF99CC00, 0xFFFFCC00, 0xFFFF9900, 0xFFFF6600, 0xFF666699, 0xFF969696,
    0xFF003366, 0xFF339966, 0xFF003300, 0xFF333300, 0xFF993300, 0xFF993366, 0xFF333399, 0xFF333333,
};

struct Theme {
    // Kept in the index order used by theme attributes; each slot stands until the theme part
    // supplies it.
    QVector<QRgb> colors{0xFFFFFFFF, 0xFF000000, 0xFFE7E6E6, 0xFF44546A, 0xFF4472C4, 0xFFED7D31,
                         0xFFA5A5A5, 0xFFFFC000, 0xFF5B9BD5, 0xFF70AD47, 0xFF0563C1, 0xFF954F72};
};

Theme readTheme(const QByteArray &xml)
{
    Theme theme;
    // With no theme part, the built-in colours are kept.
    if (xml.isEmpty())
        return theme;
    // Order in the file: dk1 lt1 dk2 lt2 accent1..6 hlink folHlink; the index swaps dark and light.
    static const QStringList order{QStringLiteral("lt1"), QStringLiteral("dk1"), QStringLiteral("lt2"),
                                   QStringLiteral("dk2"), QStringLiteral("accent1"), QStringLiteral("accent2"),
                                   QStringLiteral("accent3"), QStringLiteral("accent4"), QStringLiteral("accent5"),
                                   QStringLiteral("accent6"), QStringLiteral("hlink"), QStringLiteral("folHlink")};
    QXmlStreamReader r(xml);
    bool inScheme = false;
    // Index into `order` of the scheme element being read, or -1 between elements.
    int slot = -1;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            const auto n = r.name();
            if (n == u"clrScheme") {
                inScheme = true;
            } else if (inScheme && slot < 0) {
                // A name not in `order` gives -1, so the next start element is tried as a slot
                // again.
                slot = int(order.indexOf(n.toString()));
            } else if (inScheme && slot >= 0) {
                QString hex;
                if (n == u"srgbClr")
                    hex = r.attributes().value(QLatin1String("val")).toString();
                else if (n == u"sysClr")
                    hex = r.attributes().value(QLatin1String("lastClr")).toString();
                // Only six-digit hex values are taken; anything else leaves the slot's colour as
                // it was.
                if (hex.size() == 6)
                    theme.colors[slot] = 0xFF000000 | hex.toUInt(nullptr, 16);
            }
        } else if (r.isEndElement()) {
            // Only the first colour scheme is read.
            if (r.name() == u"clrScheme")
                break;
            if (slot >= 0 && r.name() == order[slot])
                slot = -1;
        }
    }
    return theme;
}

// Moves HSL lightness and keeps hue and saturation. A negative tint darkens towards black, a
// positive one lightens towards white. Example: lightness 0.8 with tint -0.25 gives 0.6; lightness
// 0.2 with tint 0.5 gives 0.2×0.5+0.5 = 0.6.
QRgb applyTint(QRgb rgb, double tint)
{
    if (tint == 0)
        return rgb;
    QColor c = QColor::fromRgb(rgb).toHsl();
    double l = c.lightnessF();
    l = tint < 0 ? l * (1 + tint) : l * (1 - tint) + tint;
    c.setHslF(c.hslHueF(), c.hslSaturationF(), std::clamp(l, 0.0, 1.0));
    return c.rgb();
}

// A colour element (fgColor, color, ...): rgb, theme with tint, or indexed; `fallback` when none.
QRgb readColor(const QXmlStreamAttributes &a, const Theme &theme, QRgb fallback)
{
    // rgb wins over theme and indexed. Both branches force the top byte to FF, so an eight-digit
    // value's own alpha becomes opaque.
    if (a.hasAttribute(QLatin1String("rgb"))) {
        const QString hex = a.value(QLatin1String("rgb")).toString();
        const uint v = hex.toUInt(nullptr, 16);
        return hex.size() == 6 ? (0xFF000000 | v) : (v | 0xFF000000);
    }
    if (a.hasAttribute(QLatin1String("theme"))) {
        const int i = a.value(QLatin1String("theme")).toInt();
        // An out-of-range theme index tints the fallback instead. A missing tint reads as 0 and
        // leaves the colour unchanged.
        const QRgb base = i >= 0 && i < theme.colors.size() ? theme.colors[i] : fallback;
        return applyTint(base, a.value(QLatin1String("tint")).toDouble());
    }
    if (a.hasAttribute(QLatin1String("indexed"))) {
        const int i = a.value(QLatin1String("indexed")).toInt();
        if (i >= 0 && i < 64)
            return applyTint(kIndexed[i], a.value(QLatin1String("tint")).toDouble());
        // Past the table, 65 gives white and any other index gives opaque black, whatever the
        // fallback.
        return i == 65 ? 0xFFFFFFFF : 0xFF000000;
    }
    return fallback;
}

BorderLine borderLine(QStringView s)
{
    static const QHash<QString, BorderLine> lines{
        {QStringLiteral("thin"), BorderLine::Thin},     {QStringLiteral("medium"), BorderLine::Medium},
        {QStringLiteral("dashed"), BorderLine::Dashed}, {QStringLiteral("dotted"), BorderLine::Dotted},
        {QStringLiteral("thick"), BorderLine::Thick},   {QStringLiteral("double"), BorderLine::Double},
        {QStringLiteral("hair"), BorderLine::Hair},     {QStringLiteral("mediumDashed"), BorderLine::MediumDashed},
        {QStringLiteral("dashDot"), BorderLine::DashDot}, {QStringLiteral("mediumDashDot"), BorderLine::MediumDashDot},
        {QStringLiteral("dashDotDot"), BorderLine::DashDotDot},
        {QStringLiteral("mediumDashDotDot"), BorderLine::MediumDashDotDot},
        {QStringLiteral("slantDashDot"), BorderLine::SlantDashDot},
    };
    // Unknown or missing style names give None, which the writer emits as an empty side.
    return lines.value(s.toString(), BorderLine::None);
}

HAlign hAlign(QStringView s)
{
    if (s == u"left") return HAlign::Left;
    if (s == u"center") return HAlign::Center;
    if (s == u"right") return HAlign::Right;
    if (s == u"fill") return HAlign::Fill;
    if (s == u"justify") return HAlign::Justify;
    if (s == u"centerContinuous") return HAlign::CenterContinuous;
    if (s == u"distributed") return HAlign::Distributed;
    // Unrecognised or absent values give General, which the writer leaves out.
    return HAlign::General;
}

VAlign vAlign(QStringView s)
{
    if (s == u"center") return VAlign::Center;
    if (s == u"top") return VAlign::Top;
    if (s == u"justify") return VAlign::Justify;
    if (s == u"distributed") return VAlign::Distributed;
    return VAlign::Bottom;
}

// Unlike attrFlag, a missing attribute gives `def`. Since <b/> alone means bold, font flags use
// true, while wrapText and shrinkToFit pass false.
bool flag(const QXmlStreamAttributes &a, const char *name, bool def = true)
{
    if (!a.hasAttribute(QLatin1String(name)))
        return def;
    const auto v = a.value(QLatin1String(name));
    return v == u"1" || v == u"true";
}

struct Fill {
    // 0 means no colour yet; bgColor is taken only while it is still 0.
    QRgb color = 0;
};
struct Border {
    BorderSide left, right, top, bottom;
};

} // namespace

ReadStyles readStyles(const QByteArray &xml, const QByteArray &themeXml)
{
    const Theme theme = readTheme(themeXml);
    QHash<int, QString> formats;
    QVector<CellFont> fonts;
    QVector<Fill> fills;
    QVector<Border> borders;
    QVector<CellStyle> xfs;

    QXmlStreamReader r(xml);
    // cellStyleXfs and dxfs map to Other, so their fonts, fills and formats are not added to the
    // main lists.
    enum class Area { None, Fonts, Fills, Borders, CellXfs, Other } area = Area::None;
    // Each points at the entry most recently appended to its list and receives the child elements
    // that follow it.
    CellFont *font = nullptr;
    Fill *fill = nullptr;
    Border *border = nullptr;
    BorderSide *side = nullptr;
    CellStyle *xf = nullptr;
    bool inPattern = false;
    QString patternType;
    while (!r.atEnd()) {
        r.readNext();
        // Closing a collection clears the area. Closing a font, pattern or border side clears its
        // pointer, so colour elements after it are not applied to it.
        if (r.isEndElement()) {
            const auto n = r.name();
            if (n == u"fonts" || n == u"fills" || n == u"borders" || n == u"cellXfs" || n == u"cellStyleXfs"
                || n == u"dxfs")
                area = Area::None;
            else if (n == u"font")
                font = nullptr;
            else if (n == u"patternFill")
                inPattern = false;
            else if (n == u"left" || n == u"right" || n == u"top" || n == u"bottom" || n == u"start" || n == u"end")
                side = nullptr;
            continue;
        }
        if (!r.isStartElement())
            continue;
        const auto n = r.name();
        const QXmlStreamAttributes a = r.attributes();
        if (n == u"numFmt") {
            formats.insert(a.value(QLatin1String("numFmtId")).toInt(), a.value(QLatin1String("formatCode")).toString());
        } else if (n == u"fonts") {
            area = Area::Fonts;
        } else if (n == u"fills") {
            area = Area::Fills;
        } else if (n == u"borders") {
            area = Area::Borders;
        } else if (n == u"cellXfs") {
            area = Area::CellXfs;
        } else if (n == u"cellStyleXfs" || n == u"dxfs") {
            area = Area::Other;
        } else if (area == Area::Fonts) {
            if (n == u"font") {
                fonts.append(CellFont{});
                font = &fonts.last();
            } else if (font) {
                if (n == u"name") font->name = a.value(QLatin1String("val")).toString();
                else if (n == u"sz") font->size = a.value(QLatin1String("val")).toDouble();
                else if (n == u"b") font->bold = flag(a, "val");
                else if (n == u"i") font->italic = flag(a, "val");
                else if (n == u"u") font->underline = a.value(QLatin1String("val")) != u"none";
                else if (n == u"strike") font->strike = flag(a, "val");
                else if (n == u"color") font->color = readColor(a, theme, 0xFF000000);
            }
        } else if (area == Area::Fills) {
            if (n == u"fill") {
                fills.append(Fill{});
                fill = &fills.last();
            } else if (n == u"patternFill" && fill) {
                inPattern = true;
                patternType = a.value(QLatin1String("patternType")).toString();
                // A patternFill without patternType counts as none, and its colours are ignored.
                if (patternType.isEmpty())
                    patternType = QStringLiteral("none");
            } else if (inPattern && fill && n == u"fgColor" && patternType != u"none" && patternType != u"gray125") {
                // For solid and patterned fills the foreground is the fill colour; none and
                // gray125 keep no colour.
                fill->color = readColor(a, theme, 0xFFFFFFFF);
            } else if (inPattern && fill && n == u"bgColor" && patternType != u"solid" && patternType != u"none"
                       && patternType != u"gray125" && fill->color == 0) {
                // The background is used only for patterns other than solid, and only when no
                // foreground has set the colour.
                fill->color = readColor(a, theme, 0);
            }
        } else if (area == Area::Borders) {
            if (n == u"border") {
                borders.append(Border{});
                border = &borders.last();
                side = nullptr;
            } else if (border && (n == u"left" || n == u"start")) {
                side = &border->left;
            } else if (border && (n == u"right" || n == u"end")) {
                side = &border->right;
            } else if (border && n == u"top") {
                side = &border->top;
            } else if (border && n == u"bottom") {
                side = &border->bottom;
            } else if (n == u"color" && side) {
                // continue skips the style read, so the line set from the side element is kept.
                side->color = readColor(a, theme, 0xFF000000);
                continue;
            } else {
                // Clearing side keeps a diagonal's colour off the side read last.
                side = nullptr; // diagonal and the like
                continue;
            }
            if (side)
                side->line = borderLine(a.value(QLatin1String("style")));
        } else if (area == Area::CellXfs) {
            if (n == u"xf") {
                xfs.append(CellStyle{});
                xf = &xfs.last();
                // Missing ids read as 0; an id outside the lists read so far leaves that part at
                // its default.
                const int fontId = a.value(QLatin1String("fontId")).toInt();
                const int fillId = a.value(QLatin1String("fillId")).toInt();
                const int borderId = a.value(QLatin1String("borderId")).toInt();
                const int numFmtId = a.value(QLatin1String("numFmtId")).toInt();
                if (fontId >= 0 && fontId < fonts.size())
                    xf->font = fonts[fontId];
                if (fillId >= 0 && fillId < fills.size())
                    xf->fill = fills[fillId].color;
                if (borderId >= 0 && borderId < borders.size()) {
                    const Border &b = borders[borderId];
                    xf->left = b.left;
                    xf->right = b.right;
                    xf->top = b.top;
                    xf->bottom = b.bottom;
                }
                // A custom code from numFmts wins over the built-in code of the same id.
                xf->numberFormat = formats.contains(numFmtId) ? formats.value(numFmtId) : builtinFormatCode(numFmtId);
            } else if (n == u"alignment" && xf) {
                xf->hAlign = hAlign(a.value(QLatin1String("horizontal")));
                xf->vAlign = vAlign(a.value(QLatin1String("vertical")));
                // Absent attributes give General, Bottom, no wrap, no shrink and indent 0.
                xf->wrap = flag(a, "wrapText", false);
                xf->shrink = flag(a, "shrinkToFit", false);
                xf->indent = a.value(QLatin1String("indent")).toInt();
            }
        }
    }
    ReadStyles out;
    // The first cell format becomes the table's default; with no formats the table stays
    // default-constructed.
    if (!xfs.isEmpty())
        out.table = StyleTable(xfs.front());
    for (const CellStyle &s : xfs)
        out.xfToStyle.append(out.table.add(s));
    if (out.xfToStyle.isEmpty())
        out.xfToStyle.append(0);
    return out;
}

} // namespace tamarack::reports::xlsx
