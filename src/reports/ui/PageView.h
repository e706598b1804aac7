#pragma once

#include <QImage>
#include <QScrollArea>

namespace tamarack::reports {

class ReportDocument;

// A scrolling view of one page of a document, drawn by the page renderer at the zoom
// in force. Zoom is a percentage of the paper's real size, or one of the fit modes.
class PageView : public QScrollArea {
    Q_OBJECT
public:
    static constexpr int kFitWidth = -2;
    static constexpr int kWholePage = -1;

    explicit PageView(QWidget *parent = nullptr);

    void setDocument(const ReportDocument *doc);
    void setPage(int index); // 0-based
    int page() const { return m_page; }

    void setZoom(int zoom); // kFitWidth, kWholePage or a percentage (10 to 500)
    int zoomSetting() const { return m_zoom; }
    // The percentage shown, also in the fit modes.
    int effectiveZoom() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    double pixelsPerPoint() const;

    const ReportDocument *m_doc = nullptr;
    int m_page = 0;
    int m_zoom = kFitWidth;
    class PagePaper *m_paper;
};

} // namespace tamarack::reports
