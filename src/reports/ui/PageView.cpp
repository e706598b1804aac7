/*
 * PageView is a scroll area holding a PagePaper. Every setDocument, setPage, setZoom or resize
 * re-renders the current page into a QImage at the scale from pixelsPerPoint. PagePaper then
 * centres that image on the dark background with a shadow and a border. Zoom is either a
 * percentage of actual size at the screen's dpi or one of the fit modes, which are computed from
 * the viewport. The document is only pointed to; the caller keeps it alive.
 */
#include "PageView.h"

#include "reports/PageRenderer.h"
#include "reports/ReportDocument.h"

#include <QPainter>
#include <QScreen>
#include <QScrollBar>

#include <cmath>

namespace tamarack::reports {

// The sheet of paper inside the scroll area: the page rendered once per page and zoom.
class PagePaper : public QWidget {
public:
    using QWidget::QWidget;
    QImage image;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().dark());
        if (image.isNull())
            return;
        // The paper widget is at least the viewport's size, so a smaller image sits centred.
        const QPoint at((width() - image.width()) / 2, (height() - image.height()) / 2);
        p.fillRect(QRect(at + QPoint(3, 3), image.size()), QColor(0, 0, 0, 90)); // shadow
        p.drawImage(at, image);
        p.setPen(Qt::black);
        p.drawRect(QRect(at, image.size()).adjusted(0, 0, -1, -1));
    }
};

namespace {
constexpr int kGap = 12; // grey border around the paper
} // namespace

PageView::PageView(QWidget *parent)
    : QScrollArea(parent), m_paper(new PagePaper)
{
    setObjectName(QStringLiteral("P_PREVIEW"));
    setBackgroundRole(QPalette::Dark);
    setAlignment(Qt::AlignCenter);
    setWidget(m_paper);
    // Not resizable, so the paper keeps the size refresh gives it and scrolls when larger.
    setWidgetResizable(false);
}

void PageView::setDocument(const ReportDocument *doc)
{
    m_doc = doc;
    m_page = 0;
    refresh();
}

void PageView::setPage(int index)
{
    m_page = index;
    refresh();
}

void PageView::setZoom(int zoom)
{
    // Percentages are clamped to 10..500: 600 becomes 500, and stepping down from 10 stays at 10.
    m_zoom = zoom == kFitWidth || zoom == kWholePage ? zoom : std::clamp(zoom, 10, 500);
    refresh();
}

double PageView::pixelsPerPoint() const
{
    // At 96 dpi one point is 96 / 72 = 1.333 pixels, so 100% shows the page at actual size.
    const double dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    const double actual = dpi / 72.0;
    if (!m_doc || m_page < 0 || m_page >= m_doc->pageCount())
        return actual;
    const QSizeF paper = paperSizePt(m_doc->page(m_page).pageSetup());
    const QSize room = maximumViewportSize() - QSize(2 * kGap, 2 * kGap);
    if (m_zoom == kFitWidth) {
        // Leave room for the vertical scroll bar the tall page will need.
        const int bar = verticalScrollBar()->sizeHint().width();
        return std::max(0.05, (room.width() - bar) / paper.width());
    }
    if (m_zoom == kWholePage)
        return std::max(0.05, std::min(room.width() / paper.width(), room.height() / paper.height()));
    return actual * m_zoom / 100.0;
}

int PageView::effectiveZoom() const
{
    const double dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    // Continuing that example at 96 dpi: 0.71 / 1.333 * 100 rounds to 53%.
    return int(std::lround(pixelsPerPoint() / (dpi / 72.0) * 100));
}

void PageView::refresh()
{
    // With no valid page, a blank paper the size of the viewport is shown.
    if (!m_doc || m_page < 0 || m_page >= m_doc->pageCount()) {
        m_paper->image = QImage();
        m_paper->resize(viewport()->size());
        m_paper->update();
        return;
    }
    const Sheet &page = m_doc->page(m_page);
    const double k = pixelsPerPoint();
    const QSizeF paper = paperSizePt(page.pageSetup());
    const qreal ratio = devicePixelRatioF();
    // Rendered in device pixels: with a ratio of 2 the image has twice the pixels, and
    // setDevicePixelRatio brings it back to logical size.
    QImage image(QSize(int(std::ceil(paper.width() * k * ratio)), int(std::ceil(paper.height() * k * ratio))),
                 QImage::Format_RGB32);
    // Fonts size themselves by the image's resolution, so give it the one the scale implies.
    const int dpm = int(std::lround(k * ratio * 72.0 / 0.0254));
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        paintPage(p, page, m_doc->styles(), k * ratio);
    }
    image.setDevicePixelRatio(ratio);
    m_paper->image = image;
    const QSize logical(int(std::ceil(paper.width() * k)), int(std::ceil(paper.height() * k)));
    m_paper->resize((logical + QSize(2 * kGap, 2 * kGap)).expandedTo(viewport()->size()));
    m_paper->update();
}

void PageView::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    // Fit modes depend on the viewport's size, so every resize renders again.
    refresh();
}

} // namespace tamarack::reports
