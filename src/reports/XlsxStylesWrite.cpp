/*
 * Builds a styles part from a StyleTable, writing one cell format per table entry in table order.
 * Fonts, fills and borders are each rendered to XML text and pooled, so identical text is written
 * once and formats refer to it by position. Number formats other than General get custom ids. The
 * collections are put together into the stylesheet only after every style has been visited,
 * because only then are their counts known.
 */
#include "XlsxStyles.h"

#include "XmlWriter.h"

#include <QHash>

namespace tamarack::reports::xlsx {

namespace {

// None gives null, which sideXml writes as an empty side element.
const char *borderName(BorderLine line)
{
    switch (line) {
    case BorderLine::Thin: return "thin";
    case BorderLine::Medium: return "medium";
    case BorderLine::Dashed: return "dashed";
    case BorderLine::Dotted: return "dotted";
    case BorderLine::Thick: return "thick";
    case BorderLine::Double: return "double";
    case BorderLine::Hair: return "hair";
    case BorderLine::MediumDashed: return "mediumDashed";
    case BorderLine::DashDot: return "dashDot";
    case BorderLine::MediumDashDot: return "mediumDashDot";
    case BorderLine::DashDotDot: return "dashDotDot";
    case BorderLine::MediumDashDotDot: return "mediumDashDotDot";
    case BorderLine::SlantDashDot: return "slantDashDot";
    case BorderLine::None: break;
    }
    return nullptr;
}

// General gives null, so no horizontal attribute is written and the reader's default applies.
const char *hAlignName(HAlign a)
{
    switch (a) {
    case HAlign::Left: return "left";
    case HAlign::Center: return "center";
    case HAlign::Right: return "right";
    case HAlign::Fill: return "fill";
    case HAlign::Justify: return "justify";
    case HAlign::CenterContinuous: return "centerContinuous";
    case HAlign::Distributed: return "distributed";
    case HAlign::General: break;
    }
    return nullptr;
}

// Bottom gives null for the same reason.
const char *vAlignName(VAlign a)
{
    switch (a) {
    case VAlign::Center: return "center";
    case VAlign::Top: return "top";
    case VAlign::Justify: return "justify";
    case VAlign::Distributed: return "distributed";
    case VAlign::Bottom: break;
    }
    return nullptr;
}

// A bare <u/> is read back as underlined by the reader's test for values other than "none".
QByteArray fontXml(const CellFont &f)
{
    QByteArray x = "<font>";
    if (f.bold) x += "<b/>";
    if (f.italic) x += "<i/>";
    if (f.strike) x += "<strike/>";
    if (f.underline) x += "<u/>";
    x += "<sz val=\"" + num(f.size) + "\"/><color rgb=\"" + rgbHex(f.color) + "\"/><name val=\"" + escaped(f.name)
        + "\"/><family val=\"3\"/><charset val=\"128\"/></font>";
    return x;
}

QByteArray sideXml(const char *tag, const BorderSide &s)
{
    const char *style = borderName(s.line);
    if (!style)
        return QByteArray("<") + tag + "/>";
    return QByteArray("<") + tag + " style=\"" + style + "\"><color rgb=\"" + rgbHex(s.color) + "\"/></" + tag + ">";
}

QByteArray borderXml(const CellStyle &s)
{
    return "<border>" + sideXml("left", s.left) + sideXml("right", s.right) + sideXml("top", s.top)
        + sideXml("bottom", s.bottom) + "<diagonal/></border>";
}

// Distinct pieces in order of first use, with the file's fixed first entries.
struct Pool {
    QHash<QByteArray, int> index;
    QByteArray xml;
    int count = 0;
    // Returns the earlier index for text already seen; otherwise appends the text and returns the
    // next index. Example: adding A, B, A gives 0, 1, 0 and writes A then B.
    int add(const QByteArray &piece)
    {
        const auto it = index.constFind(piece);
        if (it != index.constEnd())
            return it.value();
        index.insert(piece, count);
        xml += piece;
        return count++;
    }
};

} // namespace

QByteArray writeStyles(const StyleTable &styles)
{
    Pool fonts, fills, borders;
    // Preseeded so they take indexes 0 and 1; a style without a fill uses 0, and solid fills start
    // at 2.
    fills.add("<fill><patternFill patternType=\"none\"/></fill>");
    fills.add("<fill><patternFill patternType=\"gray125\"/></fill>");
    QHash<QString, int> formatIds;
    QByteArray numFmts;
    QByteArray xfs;
    for (int i = 0; i < styles.size(); ++i) {
        const CellStyle &s = styles.at(i);
        const int font = fonts.add(fontXml(s.font));
        const int fill = s.hasFill()
            ? fills.add("<fill><patternFill patternType=\"solid\"><fgColor rgb=\"" + rgbHex(s.fill)
                        + "\"/><bgColor indexed=\"64\"/></patternFill></fill>")
            : 0;
        const int border = borders.add(borderXml(s));
        int fmt = 0;
        if (s.numberFormat.compare(u"General", Qt::CaseInsensitive) != 0) {
            // Always a custom code: the built-in numbers read differently by locale.
            fmt = formatIds.value(s.numberFormat, -1);
            if (fmt < 0) {
                // Custom ids start at 164 and follow first use: "0.00", then "#,##0", then "0.00"
                // again give 164, 165, 164.
                fmt = 164 + int(formatIds.size());
                formatIds.insert(s.numberFormat, fmt);
                numFmts += "<numFmt numFmtId=\"" + QByteArray::number(fmt) + "\" formatCode=\""
                    + escaped(s.numberFormat) + "\"/>";
            }
        }
        xfs += "<xf numFmtId=\"" + QByteArray::number(fmt) + "\" fontId=\"" + QByteArray::number(font)
            + "\" fillId=\"" + QByteArray::number(fill) + "\" borderId=\"" + QByteArray::number(border)
            + "\" xfId=\"0\"";
        // Each apply flag is set only for a nonzero index, so the first font, the empty fill and
        // the first border carry none.
        if (fmt) xfs += " applyNumberFormat=\"1\"";
        if (font) xfs += " applyFont=\"1\"";
        if (fill) xfs += " applyFill=\"1\"";
        if (border) xfs += " applyBorder=\"1\"";
        const char *h = hAlignName(s.hAlign);
        const char *v = vAlignName(s.vAlign);
        // The alignment child is written only when some part differs from the defaults; otherwise
        // the xf closes itself.
        if (h || v || s.wrap || s.shrink || s.indent) {
            xfs += " applyAlignment=\"1\"><alignment";
            if (h) xfs += QByteArray(" horizontal=\"") + h + "\"";
            if (v) xfs += QByteArray(" vertical=\"") + v + "\"";
            if (s.wrap) xfs += " wrapText=\"1\"";
            if (s.shrink) xfs += " shrinkToFit=\"1\"";
            if (s.indent) xfs += " indent=\"" + QByteArray::number(s.indent) + "\"";
            xfs += "/></xf>";
        } else {
            xfs += "/>";
        }
    }
    QByteArray x = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                   "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
    if (!formatIds.isEmpty())
        x += "<numFmts count=\"" + QByteArray::number(formatIds.size()) + "\">" + numFmts + "</numFmts>";
    x += "<fonts count=\"" + QByteArray::number(fonts.count) + "\">" + fonts.xml + "</fonts>";
    x += "<fills count=\"" + QByteArray::number(fills.count) + "\">" + fills.xml + "</fills>";
    x += "<borders count=\"" + QByteArray::number(borders.count) + "\">" + borders.xml + "</borders>";
    // One base format with every id 0, which each cell format names as xfId 0.
    x += "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>";
    // The count is the table's size, so cell format i is table entry i.
    x += "<cellXfs count=\"" + QByteArray::number(styles.size()) + "\">" + xfs + "</cellXfs>";
    x += "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>";
    x += "</styleSheet>";
    return x;
}

} // namespace tamarack::reports::xlsx
