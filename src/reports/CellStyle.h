#pragma once

#include <QColor>
#include <QHash>
#include <QString>
#include <QVector>

#include <cstdint>

namespace tamarack::reports {

enum class HAlign : std::uint8_t { General, Left, Center, Right, Fill, Justify, CenterContinuous, Distributed };
enum class VAlign : std::uint8_t { Bottom, Center, Top, Justify, Distributed };

enum class BorderLine : std::uint8_t {
    None, Thin, Medium, Dashed, Dotted, Thick, Double, Hair,
    MediumDashed, DashDot, MediumDashDot, DashDotDot, MediumDashDotDot, SlantDashDot,
};

struct BorderSide {
    BorderLine line = BorderLine::None;
    QRgb color = 0xFF000000;
    bool operator==(const BorderSide &) const = default;
};

struct CellFont {
    QString name = QStringLiteral("IPAexGothic");
    double size = 11;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    QRgb color = 0xFF000000;
    bool operator==(const CellFont &) const = default;
};

// Everything that decides how one cell looks, resolved (no theme indirection).
struct CellStyle {
    CellFont font;
    QRgb fill = 0; // alpha 0: no fill
    BorderSide left, right, top, bottom;
    HAlign hAlign = HAlign::General;
    VAlign vAlign = VAlign::Bottom;
    bool wrap = false;
    bool shrink = false;
    int indent = 0;
    QString numberFormat = QStringLiteral("General");

    bool hasFill() const { return qAlpha(fill) != 0; }
    bool hasBorder() const
    {
        return left.line != BorderLine::None || right.line != BorderLine::None || top.line != BorderLine::None
            || bottom.line != BorderLine::None;
    }
    bool operator==(const CellStyle &) const = default;
};

size_t qHash(const CellStyle &style, size_t seed = 0);

// The styles of one workbook, each stored once; cells refer to them by index.
// Index 0 is the workbook's default style.
class StyleTable {
public:
    StyleTable() { add(CellStyle{}); }
    explicit StyleTable(const CellStyle &defaultStyle) { add(defaultStyle); }

    int add(const CellStyle &style);
    const CellStyle &at(int index) const { return m_styles.at(index); }
    int size() const { return int(m_styles.size()); }
    const CellStyle &defaultStyle() const { return m_styles.front(); }

    // The style `base` with one attribute changed (added when new).
    int withHAlign(int base, HAlign align);
    int withNumberFormat(int base, const QString &format);

private:
    QVector<CellStyle> m_styles;
    QHash<CellStyle, int> m_index;
};

} // namespace tamarack::reports
