/*
 * Builds a window of its own that guides the postal-code refresh in four steps: keep or open the
 * download page address, unpack the download outside the program, choose the unpacked CSV, then
 * run the import. exec counts the file's lines for a total and disables this window and its
 * parent. It then hands importNationalZipCsv a tick callback and a message sink; the sink closes
 * the progress window before any box appears. A progress callback set from outside takes the place
 * of the built-in progress window. The event overrides centre the window over its owner once,
 * close it on Escape and turn minimising into minimising the owner.
 */
#include "maintenance/ui/Fzip_update.h"

#include "data/DMdb_m.h"
#include "data/ZipImport.h"
#include "data/settings/Config.h"
#include "ui/Fprogress.h"
#include "ui/InputConventions.h"
#include "ui/Session.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QFormLayout>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindowStateChangeEvent>

namespace tamarack::maintenance {

QString defaultZipUrl()
{
    return QStringLiteral("https://www.post.japanpost.jp/zipcode/dl/kogaki-zip.html");
}

TF_zip_update::TF_zip_update(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("F_zip_update"));
    setWindowTitle(QStringLiteral("郵便番号辞書更新"));
    setMinimumSize(417, 416);
    ui::Session &s = ui::Session::current();
    auto *layout = new QVBoxLayout(this);
    auto step = [&](const QString &text) {
        auto *l = new QLabel(text);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        layout->addWidget(l);
    };
    step(QStringLiteral("①　郵便番号データのダウンロード"));
    layout->addWidget(new QLabel(QStringLiteral("全国一括のCSVデータ（差分ではないもの）をダウンロードして下さい。")));
    layout->addWidget(new QLabel(QStringLiteral("郵便番号データダウンロードページ：")));
    // A saved address wins; an empty saved address falls back to defaultZipUrl on every opening.
    E_URL = new QLineEdit(s.config.kankyo.ZIPURL.isEmpty() ? defaultZipUrl() : s.config.kankyo.ZIPURL);
    E_URL->setObjectName(QStringLiteral("E_URL"));
    E_URL->setToolTip(QStringLiteral("ダウンロードページのURLを入力します。"));
    layout->addWidget(E_URL);
    auto *urlButtons = new QHBoxLayout;
    A_URL_SAVE = new QPushButton(QStringLiteral("URL保存(&S)"));
    A_URL_SAVE->setToolTip(QStringLiteral("入力したURLを保存します。"));
    A_URL_OPEN = new QPushButton(QStringLiteral("ダウンロードページを開く(&U)"));
    urlButtons->addWidget(A_URL_SAVE);
    urlButtons->addWidget(A_URL_OPEN);
    urlButtons->addStretch();
    layout->addLayout(urlButtons);
    step(QStringLiteral("②　ダウンロードしたデータの解凍"));
    layout->addWidget(new QLabel(QStringLiteral("解凍ソフトでダウンロードしたデータを解凍してください。")));
    step(QStringLiteral("③　解凍したCSVデータの選択"));
    layout->addWidget(new QLabel(QStringLiteral("解凍した郵便番号CSVデータ：")));
    auto *csvRow = new QHBoxLayout;
    E_CSV_PATH = new QLineEdit;
    E_CSV_PATH->setObjectName(QStringLiteral("E_CSV_PATH"));
    E_CSV_PATH->setToolTip(QStringLiteral("解凍したCSVファイルを選択します。"));
    auto *browse = new QPushButton(QStringLiteral("…"));
    browse->setFixedWidth(32);
    csvRow->addWidget(E_CSV_PATH, 1);
    csvRow->addWidget(browse);
    layout->addLayout(csvRow);
    step(QStringLiteral("④　CSVデータの読み込み"));
    A_EXEC = new QPushButton(QStringLiteral("郵便番号データの更新を実行する(&E)"));
    layout->addWidget(A_EXEC);
    layout->addStretch();

    // The field's text is saved as typed, so saving an empty field brings back the default address
    // the next time the window is built.
    connect(A_URL_SAVE, &QPushButton::clicked, this, [this] {
        ui::Session &session = ui::Session::current();
        session.config.kankyo.ZIPURL = E_URL->text();
        session.config.saveZipUrl();
        session.messages().information(QStringLiteral("URLを保存しました。"));
    });
    connect(A_URL_OPEN, &QPushButton::clicked, this, [this] { QDesktopServices::openUrl(QUrl(E_URL->text())); });
    // An empty answer from the file dialog leaves any path already in the field untouched.
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString file = ui::Session::current().openFileName(QStringLiteral("ファイルを開く"),
                                                                 QStringLiteral("CSVファイル (*.csv *.CSV)"), QString());
        if (!file.isEmpty())
            E_CSV_PATH->setText(file);
    });
    connect(A_EXEC, &QPushButton::clicked, this, &TF_zip_update::exec);
    ui::installInputConventions(this);
}

void TF_zip_update::exec()
{
    ui::Session &s = ui::Session::current();
    const QString path = E_CSV_PATH->text().trimmed();
    // An empty path skips the count, so total stays 0; the import is still called, with the empty
    // path.
    const qint64 total = path.isEmpty() ? 0 : countLinesForProgress(path);
    QWidget *mainWindow = parentWidget();
    // Both windows stay disabled for the whole import, so no second run or other edit can start
    // while the default tick pumps events.
    setEnabled(false);
    if (mainWindow)
        mainWindow->setEnabled(false);
    // The progress window appears once the file is open and the old codes are being replaced.
    std::unique_ptr<ui::TF_progress> window;
    std::function<bool(qint64)> tick;
    // An outside callback gets the same running count plus the precounted total, and returning
    // false from it cancels the import.
    if (progress) {
        tick = [&](qint64 done) { return progress(done, total); };
    } else {
        // The window is created on the first tick, so nothing appears until the import first
        // reports, and its range is set from the precounted total.
        tick = [&](qint64 done) {
            if (!window) {
                window = std::make_unique<ui::TF_progress>(QStringLiteral("データ更新中..."), this);
                window->start(int(total));
            }
            // The import reports a few times a second: move the bar to the rows done so far.
            window->PB_NOW->setValue(int(std::min<qint64>(done, window->PB_NOW->maximum())));
            window->L_COUNT->setText(QStringLiteral("%1 / %2").arg(done).arg(total));
            window->repaint();
            // Pumping events lets a click on the window's stop control register; negating
            // stopRequested turns that stop into the false that cancels the import.
            QApplication::processEvents();
            return !window->stopRequested();
        };
    }
    // Any box of the import (the completion, a refusal) shows once the progress window is gone.
    class AfterProgress : public MessageSink {
    public:
        AfterProgress(std::unique_ptr<ui::TF_progress> &window, MessageSink &messages) : m_window(window), m_messages(messages) {}
        void warning(const QString &text) override { m_window.reset(); m_messages.warning(text); }
        void error(const QString &text) override { m_window.reset(); m_messages.error(text); }
        void information(const QString &text) override { m_window.reset(); m_messages.information(text); }
        bool confirm(const QString &text) override { m_window.reset(); return m_messages.confirm(text); }

    private:
        std::unique_ptr<ui::TF_progress> &m_window;
        MessageSink &m_messages;
    } messages(window, s.messages());
    importNationalZipCsv(s.dm.SQLC_ZIP, path, messages, tick);
    // Covers the case where the import returns without sending any message, which would otherwise
    // leave the progress window open.
    window.reset();
    setEnabled(true);
    if (mainWindow)
        mainWindow->setEnabled(true);
}

void TF_zip_update::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // m_placed limits the centring to the first show, so later shows keep wherever the user has
    // moved the window.
    if (m_placed)
        return;
    m_placed = true;
    // A window of its own: it opens over the middle of the main window, not at the corner.
    if (QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr) {
        const QRect area = owner->frameGeometry();
        // For example, an owner frame centred at (800, 450) and a 417 by 416 window put the
        // top-left corner at (592, 242).
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
}

void TF_zip_update::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TF_zip_update::changeEvent(QEvent *event)
{
    // Minimising this window minimises the whole program.
    if (event->type() == QEvent::WindowStateChange && isMinimized() && parentWidget()) {
        // The minimised state is cleared on this window before the owner's top-level window is
        // minimised, so this window itself is not left minimised.
        setWindowState(windowState() & ~Qt::WindowMinimized);
        parentWidget()->window()->showMinimized();
    }
    QWidget::changeEvent(event);
}

} // namespace tamarack::maintenance
