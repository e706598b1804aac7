#pragma once

#include "reports/ReportDocument.h"

#include <QDialog>
#include <QPrinter>
#include <functional>

class QAction;
class QComboBox;
class QLabel;

namespace tamarack { class MessageSink; }

namespace tamarack::reports {

class PageView;
class TF_printout;

// "プレビュー": shows a filled document page by page, zooms, chooses the printer, prints a
// page range and saves the document as a workbook or a PDF. Shown modally by showPreview().
class TF_preview_vb : public QDialog {
    Q_OBJECT
public:
    explicit TF_preview_vb(MessageSink &messages, QWidget *parent = nullptr);
    ~TF_preview_vb() override;

    // The document and what the status bar says about it: its caption and paper.
    void setDocument(ReportDocument doc, const QString &caption, const QString &paperText);
    const ReportDocument &document() const { return m_doc; }

    int PageCount() const { return m_doc.pageCount(); }
    int CurrentPage() const { return m_page; } // from 1
    void setCurrentPage(int page);
    int Zoom() const;       // the percentage shown, also when fitting
    void setZoom(int zoom); // -2 fit width, -1 whole page, or a percentage
    // With the dialog: the user picks a printer; without: whether one is there.
    bool PrinterSetup(bool showDialog);
    // Prints pages from..to (from 1) `copies` times with the progress window; false when stopped.
    bool PrintPages(int from, int to, int copies);

    QPrinter &printer() { return m_printer; }

    // Seams for tests: the save-file question and how modal dialogs run.
    std::function<QString(const QString &filter, const QString &suggestedName)> chooseSaveFile;
    std::function<int(QDialog &)> runModal;

    QAction *A_ZOOM_IN, *A_ZOOM_OUT, *A_FIRST, *A_PRE, *A_NEXT, *A_LAST;
    QAction *A_SAVE, *A_SAVE_PDF, *A_PRINTER, *A_PRINT, *A_CLOSE;
    QComboBox *CB_HI;
    QLabel *panel[3];
    TF_printout *printout;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void done(int result) override;

private:
    void buildActions();
    void goTo(int page);
    void updateNavigation();
    void scaleChosen(int index);
    void zoomBy(int step);
    void save(bool pdf);
    void print();
    void storeSettings();

    MessageSink &m_messages;
    ReportDocument m_doc;
    QString m_caption;
    QString m_paperText;
    int m_page = 1;
    PageView *m_view;
    QPrinter m_printer;
    bool m_settingsStored = false;
};

// A document's preview, the end of every report action: shows the preview modally for
// the filled document and frees it. `caption` is the document's caption (layout sheet).
void showPreview(ReportDocument doc, const QString &caption, MessageSink &messages, QWidget *parent = nullptr,
                 const QString &paperText = QStringLiteral("A4 210 x 297 mm"));

// Runs a report action under the hourglass and shows its document; a failure of the
// filling shows its own text and no preview. Returns whether the preview was shown.
bool runReport(const std::function<ReportDocument()> &fill, const QString &caption, MessageSink &messages,
               QWidget *parent = nullptr);

} // namespace tamarack::reports
