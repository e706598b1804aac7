#include "PageRenderer.h"

#include "FontMapper.h"
#include "FormatCode.h"
#include "NumberFormat.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPaintDevice>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace tamarack::reports {

namespace {

quint64 cellKey(CellRef r)
{
    return quint64(quint32(r.row)) << 20 | quint32(r.col);
}

} // namespace

// The font of a cell style at one size with its metrics and the advances of the characters met
// so far.
struct TextFont {
    CellFont cellFont;
    double pointSize;
    int dpi;
    QFont font;
    QFontMetricsF metrics;
    QHash<char16_t, double> advances;
};

struct PageCache::Known {
    std::vector<std::unique_ptr<TextFont>> fonts;
    // Each layout's merged cells by cell; the layout is held so that its address stays its own.
    std::vector<std::pair<std::shared_ptr<const SheetLayout>, QHash<quint64, int>>> merges;
};

PageCache::PageCache() : m_known(std::make_unique<Known>()) {}
PageCache::~PageCache() = default;

TextFont &PageCache::font(const CellFont &cellFont, const QFont &font, QPaintDevice *device)
{
    const int dpi = device->logicalDpiY();
    for (const auto &f : m_known->fonts) {
        if (f->pointSize == font.pointSizeF() && f->dpi == dpi && f->cellFont == cellFont)
            return *f;
    }
    m_known->fonts.push_back(
        std::make_unique<TextFont>(TextFont{cellFont, font.pointSizeF(), dpi, font, QFontMetricsF(font, device), {}}));
    return *m_known->fonts.back();
}

const QHash<quint64, int> &PageCache::mergedCells(const std::shared_ptr<const SheetLayout> &layout)
{
    for (const auto &[known, cells] : m_known->merges) {
        if (known == layout)
            return cells;
    }
    QHash<quint64, int> cells;
    for (int i = 0; i < layout->merges.size(); ++i) {
        const CellRange &m = layout->merges[i];
        if (qint64(m.rows()) * m.cols() > 100000)
            continue;
        for (int r = m.first.row; r <= m.last.row; ++r)
            for (int c = m.first.col; c <= m.last.col; ++c)
                cells.insert(cellKey({r, c}), i);
    }
    m_known->merges.emplace_back(layout, std::move(cells));
    return m_known->merges.back().second;
}


namespace {

constexpr double kPaddingPt = 1.5;
// Fonts come in whole pixels: at a small zoom a font can be a good part of a pixel larger
// than the zoom asks for, and text that fits its cell on paper would not on the screen
// ("###" for every date). Below this resolution (288 dpi) a page is laid out at it and drawn
// scaled down, so text is measured and drawn at the proportions of paper at every zoom.
constexpr double kLayoutUnitsPerPoint = 4.0;


double lineWidthPt(BorderLine line)
{
    switch (line) {
    case BorderLine::Hair: return 0.25;
    case BorderLine::Medium:
    case BorderLine::MediumDashed:
    case BorderLine::MediumDashDot:
    case BorderLine::MediumDashDotDot:
    case BorderLine::SlantDashDot: return 1.0;
    case BorderLine::Thick: return 1.5;
    default: return 0.5;
    }
}

Qt::PenStyle penStyle(BorderLine line)
{
    switch (line) {
    case BorderLine::Dashed:
    case BorderLine::MediumDashed: return Qt::DashLine;
    case BorderLine::Dotted: return Qt::DotLine;
    case BorderLine::DashDot:
    case BorderLine::MediumDashDot:
    case BorderLine::SlantDashDot: return Qt::DashDotLine;
    case BorderLine::DashDotDot:
    case BorderLine::MediumDashDotDot: return Qt::DashDotDotLine;
    default: return Qt::SolidLine;
    }
}

class CellPainter {
public:
    // `devicePixel`: one pixel of the device in the painter's units (the thinnest line).
    CellPainter(QPainter &p, const Sheet &page, const StyleTable &styles, const PageGeometry &g, double k, double devicePixel,
                PageCache &cache)
        : m_p(p), m_page(page), m_layout(page.layout()), m_styles(styles), m_g(g), m_k(k), m_devicePixel(devicePixel),
          m_cache(cache), m_merged(cache.mergedCells(page.layoutPtr()))
    {
        m_fontScale = k * 72.0 / std::max(1, p.device()->logicalDpiY());
    }

    void paint()
    {
        // Fills first, then text, then borders on top, as a spreadsheet prints them.
        m_page.forEachCell([this](CellRef ref, const Cell &cell) {
            if (inArea(ref) && m_styles.at(cell.style).hasFill())
                fill(ref, cell);
        });
        m_page.forEachCell([this](CellRef ref, const Cell &cell) {
            if (inArea(ref) && !cell.value.isEmpty())
                text(ref, cell);
        });
        m_page.forEachCell([this](CellRef ref, const Cell &cell) {
            if (inArea(ref) && m_styles.at(cell.style).hasBorder())
                borders(ref, m_styles.at(cell.style));
        });
        drawGrid();
    }

private:
    bool inArea(CellRef r) const { return m_g.area.contains(r); }

    const CellRange *mergeOf(CellRef r) const
    {
        const auto it = m_merged.constFind(cellKey(r));
        return it == m_merged.constEnd() ? nullptr : &m_layout.merges[it.value()];
    }

    QRectF deviceRect(const CellRange &range) const
    {
        const QRectF r = m_g.rect(m_layout, range);
        return {r.x() * m_k, r.y() * m_k, r.width() * m_k, r.height() * m_k};
    }

    // The cell's own rectangle, or its merged range's when it starts one; empty when covered.
    std::optional<QRectF> ownRect(CellRef ref) const
    {
        if (const CellRange *m = mergeOf(ref)) {
            if (m->first != ref)
                return std::nullopt;
            return deviceRect(*m);
        }
        return deviceRect({ref, ref});
    }

    bool blank(CellRef ref) const
    {
        if (mergeOf(ref))
            return false;
        const Cell *c = m_page.cell(ref);
        return !c || c->value.isEmpty();
    }

    void fill(CellRef ref, const Cell &cell)
    {
        if (const auto r = ownRect(ref))
            m_p.fillRect(*r, QColor::fromRgba(m_styles.at(cell.style).fill));
    }

    double pointSizeFor(const CellStyle &s, double factor = 1.0) const
    {
        return std::max(0.5, s.font.size * m_g.scale * m_fontScale * factor);
    }

    QFont fontFor(const CellStyle &s, double factor = 1.0) const
    {
        QFont f = paintFont(s.font);
        f.setPointSizeF(pointSizeFor(s, factor));
        return f;
    }

    // The style's number format, parsed once a page (a copy: the parsed codes move as more are parsed).
    const format::Format &formatOf(int style)
    {
        auto it = m_formats.find(style);
        if (it == m_formats.end()) {
            const QString &code = m_styles.at(style).numberFormat;
            it = m_formats.emplace(style, format::parsedFormat(code.isEmpty() ? QStringLiteral("General") : code)).first;
        }
        return it->second;
    }

    TextFont &textFont(int style)
    {
        TextFont *&slot = m_fonts[style];
        if (!slot) {
            const QFont font = fontFor(m_styles.at(style));
            slot = &m_cache.font(m_styles.at(style).font, font, m_p.device());
        }
        return *slot;
    }

    // The text's width as the sum of its characters' advances, which is what shaping
    // gives when nothing kerns or joins (paintFont turns kerning off); nullopt for text
    // whose shaping may differ (marks, surrogates, selectors, controls).
    static std::optional<double> plainWidth(TextFont &f, const QString &text)
    {
        double width = 0;
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            if (u < 0x20 || c.isSurrogate() || (u >= 0x0300 && u < 0x0370) || u == 0x3099 || u == 0x309A
                || (u >= 0xFE00 && u <= 0xFE0F) || (u >= 0x200B && u <= 0x200F))
                return std::nullopt;
            auto it = f.advances.constFind(u);
            if (it == f.advances.constEnd())
                it = f.advances.insert(u, f.metrics.horizontalAdvance(c));
            width += it.value();
        }
        return width;
    }

    void text(CellRef ref, const Cell &cell)
    {
        const auto rect = ownRect(ref);
        if (!rect || rect->width() <= 0 || rect->height() <= 0)
            return;
        const CellStyle &s = m_styles.at(cell.style);
        const FormattedValue fv = formatValue(cell.value, formatOf(cell.style));
        if (fv.text.isEmpty())
            return;
        QString shown = fv.text;
        HAlign h = s.hAlign;
        if (h == HAlign::General)
            h = cell.value.kind() == CellValue::Kind::Boolean ? HAlign::Center : fv.numeric ? HAlign::Right : HAlign::Left;
        else if (h == HAlign::CenterContinuous)
            h = HAlign::Center;
        else if (h == HAlign::Fill || h == HAlign::Justify)
            h = HAlign::Left;

        const double pad = kPaddingPt * m_g.scale * m_k;
        const double indent = s.indent * 2 * m_layout.digitWidthPt * m_g.scale * m_k;
        QRectF inner = rect->adjusted(pad, 0, -pad, 0);
        if (h == HAlign::Left)
            inner.setLeft(inner.left() + indent);
        else if (h == HAlign::Right)
            inner.setRight(inner.right() - indent);

        TextFont &tf = textFont(cell.style);
        int vflag = Qt::AlignBottom;
        if (s.vAlign == VAlign::Center || s.vAlign == VAlign::Distributed || s.vAlign == VAlign::Justify)
            vflag = Qt::AlignVCenter;
        else if (s.vAlign == VAlign::Top)
            vflag = Qt::AlignTop;
        const int hflag = h == HAlign::Right ? Qt::AlignRight : h == HAlign::Center ? Qt::AlignHCenter : Qt::AlignLeft;

        usePen(fv.color.value_or(s.font.color));
        useFont(tf.font);
        if (s.wrap) {
            m_p.save();
            m_p.setClipRect(*rect, Qt::IntersectClip);
            m_p.drawText(inner, vflag | hflag | Qt::TextWordWrap, shown);
            m_p.restore();
            return;
        }

        // Most text fits its cell (or shrinks to fit it): it is drawn on its baseline with the
        // width its characters add up to. Only text that overflows is measured and laid out.
        const std::optional<double> plain = shown.contains(u'\n') ? std::nullopt : plainWidth(tf, shown);
        if (plain && h != HAlign::Distributed) {
            double width = *plain;
            // Text shrunk to fit is the style's font drawn smaller: unhinted, its advances and
            // outlines scale with the size, and every cell need not set a font of its own size.
            double factor = 1;
            if (s.shrink && width > inner.width() && width > 0) {
                factor = pointSizeFor(s, inner.width() / width) / tf.font.pointSizeF();
                width *= factor;
            }
            if (width <= inner.width() + 0.01) {
                const double x = hflag == Qt::AlignRight ? inner.right() - width
                    : hflag == Qt::AlignHCenter           ? inner.left() + (inner.width() - width) / 2
                                                          : inner.left();
                const double ascent = tf.metrics.ascent() * factor;
                const double lineHeight = (tf.metrics.ascent() + tf.metrics.descent()) * factor;
                const double top = vflag == Qt::AlignTop ? inner.top()
                    : vflag == Qt::AlignVCenter          ? inner.top() + (inner.height() - lineHeight) / 2
                                                         : inner.bottom() - lineHeight;
                if (factor == 1) {
                    m_p.drawText(QPointF(x, top + ascent), shown);
                    return;
                }
                const QTransform was = m_p.worldTransform();
                m_p.setWorldTransform(QTransform(was).translate(x, top + ascent).scale(factor, factor));
                m_p.drawText(QPointF(0, 0), shown);
                m_p.setWorldTransform(was);
                return;
            }
        }

        QFont font = tf.font;
        QFontMetricsF fm = tf.metrics;
        double width = fm.boundingRect(QRectF(0, 0, 1e9, 1e9), Qt::AlignLeft, shown).width();
        if (s.shrink && width > inner.width() && width > 0) {
            font = fontFor(s, inner.width() / width);
            fm = QFontMetricsF(font, m_p.device());
            width = fm.boundingRect(QRectF(0, 0, 1e9, 1e9), Qt::AlignLeft, shown).width();
            useFont(font);
        }
        if (h == HAlign::Distributed && shown.size() > 1 && width < inner.width() && !shown.contains(u'\n')) {
            distributed(inner, vflag, shown, fm);
            return;
        }
        if (width <= inner.width() + 0.01) {
            m_p.drawText(inner, vflag | hflag | Qt::TextDontClip, shown);
            return;
        }
        if (fv.numeric) {
            // A number that does not fit prints as "###", never cut.
            const double hash = fm.horizontalAdvance(u'#');
            shown = QString(std::max(1, int(inner.width() / std::max(hash, 0.01))), u'#');
            m_p.drawText(inner, vflag | hflag | Qt::TextDontClip, shown);
            return;
        }
        // Text runs on over empty neighbours, and is cut at the first one in use.
        QRectF clip = *rect;
        if (!mergeOf(ref)) {
            const auto widen = [&](int dir) {
                for (int c = ref.col + dir; c >= m_g.area.first.col && c <= m_g.area.last.col; c += dir) {
                    if (width <= (dir > 0 ? clip.right() - inner.left() : inner.right() - clip.left()))
                        break;
                    if (!blank({ref.row, c}))
                        break;
                    const QRectF next = deviceRect({{ref.row, c}, {ref.row, c}});
                    clip = clip.united(next);
                }
            };
            if (h == HAlign::Left)
                widen(+1);
            else if (h == HAlign::Right)
                widen(-1);
            else {
                widen(+1);
                widen(-1);
            }
        }
        QRectF target = inner;
        if (h == HAlign::Left)
            target.setRight(inner.left() + width + 1);
        else if (h == HAlign::Right)
            target.setLeft(inner.right() - width - 1);
        else
            target = QRectF(inner.center().x() - width / 2 - 0.5, inner.top(), width + 1, inner.height());
        m_p.save();
        m_p.setClipRect(clip, Qt::IntersectClip);
        m_p.drawText(target, vflag | hflag | Qt::TextDontClip, shown);
        m_p.restore();
    }

    // The painter's font and pen, set only when they change: a font set makes the painter
    // resolve it anew, and its next text then finds its glyphs through the font database.
    void useFont(const QFont &font)
    {
        if (m_fontSet && m_lastFont == font)
            return;
        m_p.setFont(font);
        m_lastFont = font;
        m_fontSet = true;
    }
    void usePen(QRgb color)
    {
        if (m_penSet && m_lastPen == color)
            return;
        m_p.setPen(QColor::fromRgba(color));
        m_lastPen = color;
        m_penSet = true;
    }

    void distributed(const QRectF &inner, int vflag, const QString &text, const QFontMetricsF &fm)
    {
        const qsizetype n = text.size();
        double total = 0;
        for (QChar c : text)
            total += fm.horizontalAdvance(c);
        const double gap = (inner.width() - total) / double(n - 1);
        double x = inner.left();
        for (QChar c : text) {
            const double w = fm.horizontalAdvance(c);
            m_p.drawText(QRectF(x, inner.top(), w + 1, inner.height()), vflag | Qt::AlignLeft | Qt::TextDontClip, QString(c));
            x += w + gap;
        }
    }

    // Which of two borders set on one edge prints: the heavier, else the later cell's.
    static int weight(BorderLine line)
    {
        switch (line) {
        case BorderLine::None: return 0;
        case BorderLine::Hair: return 1;
        case BorderLine::Thick: return 5;
        case BorderLine::Double: return 4;
        case BorderLine::Medium:
        case BorderLine::MediumDashed:
        case BorderLine::MediumDashDot:
        case BorderLine::MediumDashDotDot:
        case BorderLine::SlantDashDot: return 3;
        default: return 2;
        }
    }

    // Edges of the grid as the cells give them: a horizontal edge is (row boundary, column), a
    // vertical one (column boundary, row). Gathered unsorted (a page sets thousands) and put in
    // order once, when the grid is drawn.
    struct Edge {
        int boundary;
        int along;
        int order; // the cells' order: of two as heavy on one edge, the later prints
        BorderSide side;
    };
    using Edges = std::vector<Edge>;

    static void addEdge(Edges &edges, std::pair<int, int> at, const BorderSide &side)
    {
        if (side.line != BorderLine::None)
            edges.push_back({at.first, at.second, int(edges.size()), side});
    }

    // Each edge once, in order: of two borders set on one edge the heavier prints, else the
    // later cell's.
    static void settle(Edges &edges)
    {
        std::sort(edges.begin(), edges.end(), [](const Edge &a, const Edge &b) {
            return a.boundary != b.boundary ? a.boundary < b.boundary : a.along != b.along ? a.along < b.along : a.order < b.order;
        });
        std::size_t kept = 0;
        for (std::size_t i = 0; i < edges.size(); ++i) {
            if (kept > 0 && edges[kept - 1].boundary == edges[i].boundary && edges[kept - 1].along == edges[i].along) {
                if (weight(edges[i].side.line) >= weight(edges[kept - 1].side.line))
                    edges[kept - 1].side = edges[i].side;
                continue;
            }
            edges[kept++] = edges[i];
        }
        edges.resize(kept);
    }

    void borders(CellRef ref, const CellStyle &s)
    {
        const CellRange *m = mergeOf(ref);
        const QRectF r = deviceRect({ref, ref});
        if (r.width() <= 0 || r.height() <= 0)
            return;
        if (!m || ref.col == m->first.col)
            addEdge(m_vertical, {ref.col, ref.row}, s.left);
        if (!m || ref.col == m->last.col)
            addEdge(m_vertical, {ref.col + 1, ref.row}, s.right);
        if (!m || ref.row == m->first.row)
            addEdge(m_horizontal, {ref.row, ref.col}, s.top);
        if (!m || ref.row == m->last.row)
            addEdge(m_horizontal, {ref.row + 1, ref.col}, s.bottom);
    }

    double colPos(int col) const { return (m_g.origin.x() + m_g.colLeft(m_layout, col) * m_g.scale) * m_k; }
    double rowPos(int row) const { return (m_g.origin.y() + m_g.rowTop(m_layout, row) * m_g.scale) * m_k; }

    // Draws the grid: neighbouring edges of one kind join into one line, and each kind of
    // line is drawn with one pen.
    void drawGrid()
    {
        std::map<std::pair<BorderLine, QRgb>, QVector<QLineF>> byPen;
        const auto join = [&](Edges &edges, bool vertical) {
            settle(edges);
            auto it = edges.begin();
            while (it != edges.end()) {
                const int boundary = it->boundary;
                const int first = it->along;
                const BorderSide side = it->side;
                int last = first;
                auto next = std::next(it);
                while (next != edges.end() && next->boundary == boundary && next->along == last + 1 && next->side == side) {
                    last = next->along;
                    ++next;
                }
                const QLineF l = vertical ? QLineF(colPos(boundary), rowPos(first), colPos(boundary), rowPos(last + 1))
                                          : QLineF(colPos(first), rowPos(boundary), colPos(last + 1), rowPos(boundary));
                byPen[{side.line, side.color}].append(l);
                it = next;
            }
        };
        join(m_horizontal, false);
        join(m_vertical, true);

        for (auto &[kind, lines] : byPen) {
            const BorderLine lineKind = kind.first;
            const double w = std::max(lineWidthPt(lineKind) * m_g.scale * m_k, m_devicePixel);
            QPen pen(QColor::fromRgba(kind.second), w, penStyle(lineKind), Qt::FlatCap);
            QVector<QLineF> drawn;
            drawn.reserve(lines.size() * (lineKind == BorderLine::Double ? 2 : 1));
            if (lineKind == BorderLine::Double) {
                pen.setWidthF(std::max(0.5 * m_g.scale * m_k, m_devicePixel));
                const double off = std::max(0.75 * m_g.scale * m_k, m_devicePixel);
                for (const QLineF &l : lines) {
                    const QPointF d = l.dx() == 0 ? QPointF(off, 0) : QPointF(0, off);
                    drawn << l.translated(-d) << l.translated(d);
                }
            } else if (pen.style() == Qt::SolidLine) {
                // Extended by half the width so that corners close.
                for (const QLineF &l : lines) {
                    const QPointF ext = l.dx() == 0 ? QPointF(0, w / 2) : QPointF(w / 2, 0);
                    drawn << QLineF(l.p1() - ext, l.p2() + ext);
                }
            } else {
                drawn = lines;
            }
            m_p.setPen(pen);
            m_penSet = false;
            m_p.drawLines(drawn);
        }
    }

    QPainter &m_p;
    const Sheet &m_page;
    const SheetLayout &m_layout;
    const StyleTable &m_styles;
    const PageGeometry &m_g;
    double m_k;
    double m_devicePixel;
    double m_fontScale = 1;
    PageCache &m_cache;
    const QHash<quint64, int> &m_merged; // the layout's merged cells, from m_cache
    QFont m_lastFont; // what useFont() and usePen() last set
    bool m_fontSet = false;
    QRgb m_lastPen = 0;
    bool m_penSet = false;
    std::unordered_map<int, TextFont *> m_fonts; // by style, from m_cache
    std::unordered_map<int, format::Format> m_formats; // by style
    Edges m_horizontal, m_vertical;
};

void paintTextBox(QPainter &p, const TextBox &box, const PageGeometry &g, double k)
{
    const double fontScale = k * 72.0 / std::max(1, p.device()->logicalDpiY());
    const double s = g.scale;
    const QRectF r((g.printable.left() + box.rectMm.x() * kPointsPerMm * s) * k,
                   (g.printable.top() + box.rectMm.y() * kPointsPerMm * s) * k,
                   box.rectMm.width() * kPointsPerMm * s * k, box.rectMm.height() * kPointsPerMm * s * k);
    if (r.width() <= 0 || r.height() <= 0)
        return;

    struct Paragraph {
        QString text;
        QList<QTextLayout::FormatRange> formats;
        QFont font; // of its last run: the height of an empty line
    };
    QVector<Paragraph> paragraphs(1);
    for (const TextRun &run : box.runs) {
        QFont font = paintFont(run.font, run.size * s * fontScale);
        QString text = run.text;
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
        const QStringList lines = text.split(u'\n');
        for (int i = 0; i < lines.size(); ++i) {
            if (i > 0)
                paragraphs.append(Paragraph{});
            Paragraph &para = paragraphs.last();
            para.font = font;
            if (lines[i].isEmpty())
                continue;
            QTextCharFormat format;
            format.setFont(font);
            para.formats.append({int(para.text.size()), int(lines[i].size()), format});
            para.text += lines[i];
        }
    }
    if (paragraphs.size() > 1 && paragraphs.last().text.isEmpty())
        paragraphs.removeLast(); // the break that ends the last line starts no new one

    // Lays the paragraphs out with every font scaled by `factor`; draws them when asked.
    auto layOut = [&](double factor, bool draw) {
        auto scaled = [factor](QFont f) {
            if (factor != 1.0)
                f.setPointSizeF(f.pointSizeF() * factor);
            return f;
        };
        double y = r.top();
        for (const Paragraph &para : paragraphs) {
            if (para.text.isEmpty()) {
                y += QFontMetricsF(scaled(para.font), p.device()).height();
                continue;
            }
            QList<QTextLayout::FormatRange> formats = para.formats;
            for (QTextLayout::FormatRange &f : formats)
                f.format.setFont(scaled(f.format.font()));
            QTextLayout layout(para.text, formats.isEmpty() ? scaled(para.font) : formats.first().format.font(), p.device());
            layout.setFormats(formats);
            QTextOption option;
            option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            layout.setTextOption(option);
            layout.beginLayout();
            double h = 0;
            for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
                l.setLineWidth(r.width());
                l.setPosition(QPointF(0, h));
                h += l.height();
            }
            layout.endLayout();
            if (draw)
                layout.draw(&p, QPointF(r.left(), y));
            y += h;
            if (draw && y > r.bottom())
                break;
        }
        return y - r.top();
    };
    // A long name or address is printed smaller rather than cut off at the box's edge.
    double factor = 1.0;
    while (factor > 0.55 && layOut(factor, false) > r.height())
        factor -= 0.05;

    p.save();
    p.setClipRect(r, Qt::IntersectClip);
    p.setPen(Qt::black);
    layOut(factor, true);
    p.restore();
}

} // namespace

void paintPage(QPainter &painter, const Sheet &page, const StyleTable &styles, double unitsPerPoint, PageCache *cache)
{
    std::optional<PageCache> ownCache;
    if (!cache)
        cache = &ownCache.emplace();
    const PageGeometry g = pageGeometry(page, styles);
    const double k = std::max(unitsPerPoint, kLayoutUnitsPerPoint);
    painter.save();
    painter.scale(unitsPerPoint / k, unitsPerPoint / k);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    const QRectF printable(g.printable.x() * k, g.printable.y() * k, g.printable.width() * k, g.printable.height() * k);
    painter.setClipRect(printable.adjusted(-2 * k, -2 * k, 2 * k, 2 * k), Qt::IntersectClip);
    if (!g.empty)
        CellPainter(painter, page, styles, g, k, k / unitsPerPoint, *cache).paint();
    for (const TextBox &box : page.textBoxes())
        paintTextBox(painter, box, g, k);
    painter.restore();
}

} // namespace tamarack::reports
