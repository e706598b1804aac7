/*
 * Paints one of two fixed schematic pictures. The first is a sheet with a three-by-two grid of
 * labels, with arrows for left margin, top margin, width, spacing and height. The second is a
 * single label with its dashed text area and arrows for the side and top margins. All coordinates
 * are fixed pixels within the 230x184 hint and do not scale with the widget. The arrow helper
 * draws a line with a head at each end and an optional caption.
 */
#include "LabelDiagram.h"

#include <QPainter>

namespace tamarack::reports {

LabelDiagram::LabelDiagram(Kind kind, QWidget *parent) : QWidget(parent), m_kind(kind)
{
    // The minimum size equals the hint, so the fixed drawing is never clipped.
    setMinimumSize(sizeHint());
}

namespace {

void arrow(QPainter &p, QPointF a, QPointF b, const QString &text, bool textBelow = false)
{
    p.drawLine(a, b);
    // Ends less than half a pixel apart in y count as horizontal; every other line gets vertical
    // heads.
    const bool horizontal = qAbs(a.y() - b.y()) < 0.5;
    // dir is -1 at a and +1 at b, so both heads point outward: on a left-to-right line, a's head
    // opens to the right at a.
    const auto head = [&p, horizontal](QPointF at, int dir) {
        if (horizontal)
            p.drawPolyline(QPolygonF{at + QPointF(-4 * dir, -3), at, at + QPointF(-4 * dir, 3)});
        else
            p.drawPolyline(QPolygonF{at + QPointF(-3, -4 * dir), at, at + QPointF(3, -4 * dir)});
    };
    head(a, -1);
    head(b, 1);
    const QPointF mid = (a + b) / 2;
    // Horizontal captions use an 80x14 box centred above the line, or below it with textBelow;
    // vertical ones use a 60x14 box to the right.
    const QRectF box = horizontal ? QRectF(mid.x() - 40, textBelow ? mid.y() + 1 : mid.y() - 15, 80, 14)
                                  : QRectF(mid.x() + 3, mid.y() - 7, 60, 14);
    p.drawText(box, horizontal ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter, text);
}

} // namespace

void LabelDiagram::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QFont f = font();
    f.setPointSizeF(8);
    p.setFont(f);
    const QColor line(40, 40, 40);
    p.setPen(line);
    if (m_kind == Kind::Sheet) {
        const QRectF paper(52, 24, 126, 150);
        p.fillRect(paper, Qt::white);
        p.drawRect(paper);
        // Columns are w + gap = 58 apart, so the second column starts at origin.x + 58.
        const double w = 46, h = 32, gap = 12;
        const QPointF origin(paper.left() + 14, paper.top() + 24);
        p.setPen(QPen(QColor(70, 110, 170), 1));
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 2; ++c)
                p.drawRoundedRect(QRectF(origin.x() + c * (w + gap), origin.y() + r * h, w, h).adjusted(1, 1, -1, -1), 3, 3);
        p.setPen(line);
        // Arrows drawn with an empty caption get their words from a separate drawText placed
        // beside the paper.
        arrow(p, QPointF(paper.left(), paper.top() + 10), QPointF(origin.x(), paper.top() + 10), QString());
        p.drawText(QRectF(paper.left() - 20, 2, 60, 18), Qt::AlignCenter, QStringLiteral("左余白"));
        arrow(p, QPointF(paper.left() - 6, paper.top()), QPointF(paper.left() - 6, origin.y()), QString());
        p.drawText(QRectF(0, paper.top() + 2, 44, 20), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("上余白"));
        const double below = origin.y() + 3 * h + 8;
        arrow(p, QPointF(origin.x(), below), QPointF(origin.x() + w, below), QStringLiteral("幅"), true);
        arrow(p, QPointF(origin.x() + w, below + 20), QPointF(origin.x() + w + gap, below + 20), QString());
        p.drawText(QRectF(origin.x() + w + gap + 2, below + 12, 40, 16), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("間隔"));
        // Spans the second row, from origin.y + h to origin.y + 2h.
        arrow(p, QPointF(paper.right() + 7, origin.y() + h), QPointF(paper.right() + 7, origin.y() + 2 * h), QString());
        p.drawText(QRectF(paper.right() + 11, origin.y() + h, 40, h), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("高さ"));
    } else {
        const QRectF label(40, 30, 140, 110);
        p.setPen(QPen(QColor(70, 110, 170), 1));
        p.fillRect(label, Qt::white);
        p.drawRoundedRect(label, 5, 5);
        p.setPen(line);
        // The inset of 22 on the sides and 20 at top and bottom leaves a 96x70 text area inside
        // the 140x110 label.
        const QRectF text = label.adjusted(22, 20, -22, -20);
        p.setPen(QPen(line, 1, Qt::DashLine));
        p.drawRect(text);
        p.setPen(line);
        p.drawText(text, Qt::AlignCenter, QStringLiteral("〒123-4567\n住所\n宛名　様"));
        arrow(p, QPointF(label.left(), label.top() + 10), QPointF(text.left(), label.top() + 10), QString());
        p.drawText(QRectF(label.left() - 36, label.top() - 18, 80, 14), Qt::AlignCenter, QStringLiteral("左右余白"));
        arrow(p, QPointF(label.right() - 10, label.top()), QPointF(label.right() - 10, text.top()), QString());
        p.drawText(QRectF(label.right() - 40, label.top() - 18, 80, 14), Qt::AlignCenter, QStringLiteral("上下余白"));
    }
}

} // namespace tamarack::reports
