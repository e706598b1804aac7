/*
 * Runs a modal preview around a PageView and a QPrinter. setDocument moves the document in, hands
 * the view a pointer to it and goes to page 1. From then on, navigation goes through goTo, which
 * clamps the page and refreshes the actions and status panels, and zoom goes through setZoom.
 * showEvent restores the stored zoom choice and geometry, and storeSettings writes them back once
 * per showing. Printing asks the reused TF_printout for a range and copies, then renders with a
 * progress window. Saving asks chooseSaveFile for a path and writes a workbook or a PDF.
 */
#include "Fpreview_vb.h"

#include "ui/Fprint_progress.h"
#include "Fprintout.h"
#include "PageView.h"

#include "data/MessageSink.h"
#include "data/settings/WindowSettings.h"
#include "reports/PageOutput.h"
#include "reports/ReportError.h"
#include "ui/Session.h"
#include "ui/WaitCursor.h"
#include "ui/WindowState.h"

#include <QAction>
#include <QShowEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QLabel>
#include <QMenuBar>
#include <QPrintDialog>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace tamarack::reports {

namespace {

const QString kWindowName = QStringLiteral("F_preview_vb");
// Indexed by CB_HI's item index, so its order must match the seven combo items: index 0 is fit
// width, 1 is whole page, and index 4 ("100%") gives 100.
const int kZooms[] = {PageView::kFitWidth, PageView::kWholePage, 50, 75, 100, 150, 200};

} // namespace

TF_preview_vb::TF_preview_vb(MessageSink &messages, QWidget *parent)
    : QDialog(parent), m_messages(messages), m_view(new PageView(this)), m_printer(QPrinter::HighResolution)
{
    setObjectName(kWindowName);
    setWindowTitle(QStringLiteral("プレビュー"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);
    m_printer.setFullPage(true);

    // An empty return means the question was cancelled; save() stops on it.
    chooseSaveFile = [this](const QString &filter, const QString &suggested) {
        // The dialog adds the extension itself, so its overwrite question names the real file.
        QFileDialog dialog(this, QStringLiteral("名前を付けて保存"), suggested, filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // The suffix comes from the suggested name: "List.pdf" gives "pdf", so a typed "out" comes
        // back as "out.pdf".
        dialog.setDefaultSuffix(QFileInfo(suggested).suffix());
        dialog.selectFile(suggested);
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    };
    // Returns the dialog's result code, which PrinterSetup compares with QDialog::Accepted.
    runModal = [](QDialog &d) { return d.exec(); };

    // Created once and reused, so its radio choice and typed numbers carry over from one print to
    // the next.
    printout = new TF_printout(messages, this);
    // Must run before the menu and tool bar are filled, because they add the A_* pointers and
    // CB_HI that it creates.
    buildActions();

    auto *bar = new QStatusBar(this);
    bar->setSizeGripEnabled(false);
    // panel[0] shows "page / count", panel[1] the caption and panel[2] the paper text; only the
    // last stretches over the remaining width.
    for (int i = 0; i < 3; ++i) {
        panel[i] = new QLabel(bar);
        panel[i]->setObjectName(QStringLiteral("panel%1").arg(i + 1));
        panel[i]->setMinimumWidth(i == 0 ? 90 : 160);
        bar->addWidget(panel[i], i == 2 ? 1 : 0);
    }
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *menu = new QMenuBar(this);
    QMenu *file = menu->addMenu(QStringLiteral("ファイル(&F)"));
    for (QAction *a : {A_ZOOM_IN, A_ZOOM_OUT, A_FIRST, A_PRE, A_NEXT, A_LAST})
        file->addAction(a);
    file->addSeparator();
    for (QAction *a : {A_SAVE, A_SAVE_PDF, A_PRINTER, A_PRINT})
        file->addAction(a);
    file->addSeparator();
    file->addAction(A_CLOSE);
    layout->setMenuBar(menu);

    auto *tools = new QToolBar(this);
    // Text-only buttons show each action's icon text, which is the variant with the accelerator
    // set in buildActions.
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    tools->addWidget(CB_HI);
    tools->addAction(A_ZOOM_IN);
    tools->addAction(A_ZOOM_OUT);
    tools->addSeparator();
    for (QAction *a : {A_FIRST, A_PRE, A_NEXT, A_LAST})
        tools->addAction(a);
    tools->addSeparator();
    for (QAction *a : {A_SAVE, A_SAVE_PDF, A_PRINTER, A_PRINT})
        tools->addAction(a);
    tools->addSeparator();
    tools->addAction(A_CLOSE);
    layout->addWidget(tools);
    layout->addWidget(m_view, 1);
    layout->addWidget(bar);
    // Only a starting size: showEvent replaces it with the stored geometry or the parent window's.
    resize(1000, 760);
}

TF_preview_vb::~TF_preview_vb() = default;

void TF_preview_vb::buildActions()
{
    // Menu captions on the actions, the tool bar's own words as their icon text.
    const auto make = [this](const char *name, const QString &caption, const QString &tool,
                             const QKeySequence &key = {}) {
        QAction *a = ui::makeAction(this, QLatin1String(name), caption, key);
        a->setIconText(tool);
        return a;
    };
    A_ZOOM_IN = make("A_ZOOM_IN", QStringLiteral("拡大"), QStringLiteral("拡大(&I)"));
    A_ZOOM_OUT = make("A_ZOOM_OUT", QStringLiteral("縮小"), QStringLiteral("縮小(&O)"));
    A_FIRST = make("A_FIRST", QStringLiteral("先頭"), QStringLiteral("先頭(&F)"));
    A_PRE = make("A_PRE", QStringLiteral("前へ"), QStringLiteral("前へ(&P)"));
    A_NEXT = make("A_NEXT", QStringLiteral("次へ"), QStringLiteral("次へ(&N)"));
    A_LAST = make("A_LAST", QStringLiteral("最後"), QStringLiteral("最後(&L)"));
    A_SAVE = make("A_SAVE", QStringLiteral("Excel保存"), QStringLiteral("保存(&S)"));
    A_SAVE_PDF = make("A_SAVE_PDF", QStringLiteral("PDF保存"), QStringLiteral("PDF保存(&E)"));
    A_PRINTER = make("A_PRINTER", QStringLiteral("プリンタ"), QStringLiteral("プリンタ(&D)"));
    A_PRINT = make("A_PRINT", QStringLiteral("印刷"), QStringLiteral("印刷 ［F11］"), QKeySequence(Qt::Key_F11));
    A_CLOSE = make("A_CLOSE", QStringLiteral("閉じる"), QStringLiteral("閉じる ［F12］"), QKeySequence(Qt::Key_F12));

    CB_HI = new QComboBox(this);
    CB_HI->setObjectName(QStringLiteral("CB_HI"));
    CB_HI->setToolTip(QStringLiteral("表示倍率を変更します。"));
    CB_HI->addItems({QStringLiteral("横幅"), QStringLiteral("全体"), QStringLiteral("50%"), QStringLiteral("75%"),
                     QStringLiteral("100%"), QStringLiteral("150%"), QStringLiteral("200%")});
    // Click focus only, so tabbing through the dialog passes over the combo.
    CB_HI->setFocusPolicy(Qt::ClickFocus);

    // Steps of 10 from the percentage shown, including when a fit mode is active.
    connect(A_ZOOM_IN, &QAction::triggered, this, [this] { zoomBy(10); });
    connect(A_ZOOM_OUT, &QAction::triggered, this, [this] { zoomBy(-10); });
    connect(A_FIRST, &QAction::triggered, this, [this] { goTo(1); });
    connect(A_PRE, &QAction::triggered, this, [this] {
        if (m_page >= 2)
            goTo(m_page - 1);
    });
    connect(A_NEXT, &QAction::triggered, this, [this] {
        if (m_page < PageCount())
            goTo(m_page + 1);
    });
    connect(A_LAST, &QAction::triggered, this, [this] { goTo(PageCount()); });
    connect(A_SAVE, &QAction::triggered, this, [this] { save(false); });
    connect(A_SAVE_PDF, &QAction::triggered, this, [this] { save(true); });
    // A cancelled or printer-less setup leaves A_PRINT as it was.
    connect(A_PRINTER, &QAction::triggered, this, [this] {
        if (PrinterSetup(true))
            A_PRINT->setEnabled(true);
    });
    connect(A_PRINT, &QAction::triggered, this, &TF_preview_vb::print);
    connect(A_CLOSE, &QAction::triggered, this, &QDialog::close);
    // activated fires only on a user choice, not on setCurrentIndex, so showEvent applies the
    // restored index itself.
    connect(CB_HI, &QComboBox::activated, this, &TF_preview_vb::scaleChosen);
}

// The view keeps a pointer to m_doc, so the document must live in this member for as long as the
// view shows it.
void TF_preview_vb::setDocument(ReportDocument doc, const QString &caption, const QString &paperText)
{
    m_doc = std::move(doc);
    m_caption = caption;
    m_paperText = paperText;
    m_printer.setDocName(caption);
    m_view->setDocument(&m_doc);
    // Also refreshes the page count and texts in the status panels.
    goTo(1);
}

void TF_preview_vb::setCurrentPage(int page)
{
    goTo(page);
}

int TF_preview_vb::Zoom() const
{
    return m_view->effectiveZoom();
}

void TF_preview_vb::setZoom(int zoom)
{
    m_view->setZoom(zoom);
}

void TF_preview_vb::goTo(int page)
{
    // Keeps the page within 1..count. Page 9 of 5 becomes 5; with no pages the upper bound is
    // max(0, 1) = 1, and the view gets index 0, which it shows blank.
    m_page = std::clamp(page, 1, std::max(PageCount(), 1));
    m_view->setPage(m_page - 1);
    updateNavigation();
}

void TF_preview_vb::updateNavigation()
{
    const bool notFirst = m_page > 1;
    const bool notLast = m_page < PageCount();
    A_FIRST->setEnabled(notFirst);
    A_PRE->setEnabled(notFirst);
    A_NEXT->setEnabled(notLast);
    A_LAST->setEnabled(notLast);
    // An empty document reads "1 / 0".
    panel[0]->setText(QStringLiteral("%1 / %2").arg(m_page).arg(PageCount()));
    panel[1]->setText(m_caption);
    panel[2]->setText(m_paperText);
}

void TF_preview_vb::scaleChosen(int index)
{
    // Index -1, left by zoomBy, is ignored, so the current zoom stays.
    if (index >= 0 && index < int(std::size(kZooms)))
        setZoom(kZooms[index]);
}

void TF_preview_vb::zoomBy(int step)
{
    setZoom(Zoom() + step);
    // Clears the combo, since the stepped zoom need not match any listed entry. storeSettings then
    // saves -1.
    CB_HI->setCurrentIndex(-1);
}

void TF_preview_vb::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as a restore from minimized; only the
    // program's own show reapplies the settings.
    if (event->spontaneous())
        return;
    const settings::WindowSettings ws(kWindowName);
    int index = ws.integer(QStringLiteral("PreviewSize"), 0);
    // -1 is kept, because it means a stepped zoom. Anything outside -1..count-1 falls back to 0,
    // fit width.
    if (index < -1 || index >= CB_HI->count())
        index = 0;
    if (const auto stored = ws.geometry()) {
        setGeometry(*stored);
    } else if (parentWidget()) {
        setGeometry(parentWidget()->window()->geometry());
    }
    CB_HI->setCurrentIndex(index);
    updateNavigation();
    A_SAVE->setEnabled(true);
    A_SAVE_PDF->setEnabled(true);
    // Printing is enabled only when a printer name or an output file is already known.
    A_PRINT->setEnabled(PrinterSetup(false));
    // With a stored -1 this does nothing, so the fit-width zoom set by showPreview stays.
    scaleChosen(index);
    // Reset so that the next closing stores again.
    m_settingsStored = false;
}

void TF_preview_vb::storeSettings()
{
    // closeEvent and done can both run for one closing; the flag lets only the first one write.
    if (m_settingsStored)
        return;
    m_settingsStored = true;
    const settings::WindowSettings ws(kWindowName);
    ws.setInteger(QStringLiteral("PreviewSize"), CB_HI->currentIndex());
    ws.setGeometry(geometry());
}

void TF_preview_vb::closeEvent(QCloseEvent *event)
{
    storeSettings();
    QDialog::closeEvent(event);
}

void TF_preview_vb::done(int result)
{
    storeSettings(); // Escape and close() both end here
    QDialog::done(result);
}

bool TF_preview_vb::PrinterSetup(bool showDialog)
{
    if (showDialog) {
        QPrintDialog dialog(&m_printer, this);
        // The page range is chosen in TF_printout, not in the system dialog.
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
        if (runModal(dialog) != QDialog::Accepted)
            return false;
    }
    // Accepting the dialog still yields false when neither a printer name nor an output file is
    // set.
    return !m_printer.printerName().isEmpty() || !m_printer.outputFileName().isEmpty();
}

bool TF_preview_vb::PrintPages(int from, int to, int copies)
{
    ui::TF_print_progress progress(this);
    progress.show();
    m_printer.setCopyCount(1); // copies are painted, so every printer collates them
    try {
        // renderPages takes zero-based indices, so pages 2..4 become 1..3. The callback passes
        // each count and total to the progress window and returns its answer.
        const bool done = renderPages(m_printer, m_doc, from - 1, to - 1, copies,
                                      [&progress](int count, int total) { return progress.onProgress(count, total); });
        progress.close();
        return done;
    } catch (const ReportError &e) {
        progress.close();
        m_messages.error(e.text());
        return false;
    }
}

void TF_preview_vb::print()
{
    // Guards direct calls while no printer is known.
    if (!A_PRINT->isEnabled())
        return;
    // Set before every run so that "all" and "this page" refer to the current document and the
    // page on view.
    printout->setPages(PageCount(), m_page);
    runModal(*printout);
    // A cancelled dialog leaves confirmed() false and nothing is printed.
    if (printout->confirmed())
        PrintPages(printout->range().from, printout->range().to, printout->copies());
}

void TF_preview_vb::save(bool pdf)
{
    // The suggested name is the caption plus the extension: caption "List" gives "List.pdf".
    const QString path = pdf ? chooseSaveFile(QStringLiteral("PDFﾌｧｲﾙ (*.pdf)"), m_caption + QStringLiteral(".pdf"))
                             : chooseSaveFile(QStringLiteral("Excelﾌｧｲﾙ (*.xlsx)"), m_caption + QStringLiteral(".xlsx"));
    if (path.isEmpty())
        return;
    QString file = path;
    const QString suffix = pdf ? QStringLiteral(".pdf") : QStringLiteral(".xlsx");
    // A path returned without the extension, such as "C:/out", is written as "C:/out.xlsx".
    if (!file.endsWith(suffix, Qt::CaseInsensitive)) {
        file += suffix;
        // The name answered was not the file written: ask about the one that is.
        if (QFileInfo::exists(file)
            && !m_messages.confirm(QDir::toNativeSeparators(file) + QStringLiteral("　は既に存在します。\n\n上書きしますか？")))
            return;
    }
    // The hourglass is restored before any error text, so the message appears with the normal
    // cursor.
    ui::WaitCursor wait;
    try {
        if (pdf)
            exportPdf(m_doc, file);
        else
            m_doc.saveWorkbook(file);
    } catch (const ReportError &e) {
        wait.restore();
        m_messages.error(e.text());
    }
}

void showPreview(ReportDocument doc, const QString &caption, MessageSink &messages, QWidget *parent,
                 const QString &paperText)
{
    // The dialog lives on the stack, so it and the document it holds are freed when this returns.
    TF_preview_vb preview(messages, parent);
    {
        ui::WaitCursor wait;
        preview.setDocument(std::move(doc), caption, paperText);
        // Fit width is the starting zoom; the stored combo index applied in showEvent replaces it
        // unless that index is -1.
        preview.setZoom(PageView::kFitWidth);
        preview.setCurrentPage(1);
    }
    // GUI tests script the preview like any other modal dialog.
    if (ui::Session::exists())
        ui::execModal(preview);
    else
        preview.exec();
}

bool runReport(const std::function<ReportDocument()> &fill, const QString &caption, MessageSink &messages,
               QWidget *parent)
{
    // Stays empty when fill throws; both catch branches return before it is dereferenced.
    std::optional<ReportDocument> doc;
    {
        ui::WaitCursor wait;
        try {
            doc = fill();
        } catch (const ReportError &e) {
            wait.restore();
            messages.error(e.text());
            return false;
        } catch (const std::exception &e) {
            wait.restore();
            messages.error(QString::fromUtf8(e.what()));
            return false;
        }
    }
    showPreview(std::move(*doc), caption, messages, parent);
    return true;
}

} // namespace tamarack::reports
