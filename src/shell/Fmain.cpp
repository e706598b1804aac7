/*
 * Runs the program's main MDI window. Each entry of mainActionDefs() becomes one QAction, kept by
 * object name, and the menus, the tabbed tool bars and the session's enabled-check all share these
 * actions. A triggered action goes to a child-window factory registered with registerChild(), to a
 * replaceable std::function handler that shows a not-available notice while unset, or to a
 * built-in slot. Business actions stay disabled from construction until firstActivation(), which
 * is queued from the first show, has passed the connection, data-selection and password steps.
 * Closing runs runShutdown() once; it may back up the database, then saves the window placement
 * and closes the connections.
 */
#include "shell/Fmain.h"

#include "ui/Fclose.h"
#include "shell/InterimPrint.h"
#include "shell/MainActions.h"
#include "shell/Manual.h"
#include "shell/WindowFrame.h"

#include "data/settings/Folders.h"
#include "db/DbError.h"
#include "db/ErrorMessages.h"
#include "maintenance/Backup.h"
#include "ui/ChildWindows.h"
#include "ui/Icons.h"
#include "ui/WaitCursor.h"
#include "ui/ZipDictionaryOffer.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

namespace tamarack::shell {

namespace {
// One hour between keepAlive ticks.
constexpr int KeepAliveMs = 3600000;

QString notAvailableText()
{
    return QStringLiteral("この画面は現在のバージョンでは使用できません。");
}
} // namespace

TF_main::TF_main(Shell &shell, QWidget *parent)
    : QMainWindow(parent)
    , m_shell(shell)
{
    setObjectName(QStringLiteral("F_main"));
    setWindowTitle(QStringLiteral("Tamarack"));
    m_mdi = new QMdiArea(this);
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_mdi);
    createActions();
    createMenus();
    createToolTabs();
    statusBar();
    // Business actions start disabled; firstActivation enables them once the connection, the data
    // choice and the password have passed.
    setBusinessEnabled(false);

    m_keepAlive = new QTimer(this);
    m_keepAlive->setInterval(KeepAliveMs);
    connect(m_keepAlive, &QTimer::timeout, this, &TF_main::keepAlive);
    m_keepAlive->start();

    // Lets the session ask whether a named action is enabled. An unknown name stops the program in
    // action() rather than reading as false.
    m_shell.session.actionEnabled = [this](const QString &name) {
        QAction *a = action(name);
        return a && a->isEnabled();
    };
}

TF_main::~TF_main()
{
    // Resets the session's hooks so they no longer call into this window once it is gone; from
    // then on every action reads as enabled.
    m_shell.session.actionEnabled = [](const QString &) { return true; };
    m_shell.session.openZipUpdate = nullptr;
}

QAction *TF_main::action(const QString &name) const
{
    // Every caller names an action of mainActionDefs(): a misspelt name is a programming
    // error that must stop here, not a null pointer met later.
    QAction *a = m_actions.value(name);
    if (!a)
        qFatal("main window has no action named %s", qPrintable(name));
    return a;
}

void TF_main::createActions()
{
    // Each definition becomes one QAction keyed by its object name. Menus and tool bars add these
    // same objects, so enabling one or changing its text shows everywhere at once.
    for (const MainActionDef &def : mainActionDefs()) {
        auto *a = new QAction(ui::actionIcon(def.icon), def.caption, this);
        a->setObjectName(QString::fromLatin1(def.name));
        a->setToolTip(def.hint);
        a->setStatusTip(def.hint);
        m_actions.insert(a->objectName(), a);
    }
    for (const QString &name : childWindowActions())
        connect(action(name), &QAction::triggered, this, [this, name] { openChild(name); });
    // handler points to one of the std::function members and is read only when the action fires. A
    // handler assigned after construction is therefore used, and an unset one shows the
    // not-available notice.
    auto dialog = [this](const QString &name, std::function<void(TF_main &)> TF_main::*handler) {
        connect(action(name), &QAction::triggered, this, [this, handler] {
            if (this->*handler)
                (this->*handler)(*this);
            else
                m_shell.session.messages().information(notAvailableText());
        });
    };
    dialog(QStringLiteral("A_KANKYO"), &TF_main::onKankyo);
    dialog(QStringLiteral("A_BACKUP"), &TF_main::onBackup);
    dialog(QStringLiteral("A_RESTORE"), &TF_main::onRestore);
    dialog(QStringLiteral("A_DELETE"), &TF_main::onDelete);
    dialog(QStringLiteral("A_YUBIN_UTIL"), &TF_main::onZipUpdate);
    dialog(QStringLiteral("A_M_KAISYA"), &TF_main::onKaisya);
    for (const QString &name : interimPrintActions()) {
        // onPrint is likewise looked up when the action fires and receives the action's name.
        connect(action(name), &QAction::triggered, this, [this, name] {
            if (onPrint)
                onPrint(*this, name);
            else
                m_shell.session.messages().information(notAvailableText());
        });
    }
    connect(action(QStringLiteral("A_M_REFRESH")), &QAction::triggered, this, &TF_main::refreshLookups);
    // A_CLOSE goes through close(), so closeEvent and its shutdown run.
    connect(action(QStringLiteral("A_CLOSE")), &QAction::triggered, this, &QWidget::close);
    connect(action(QStringLiteral("A_MANUAL")), &QAction::triggered, this, [this] { openManual(m_shell.session); });
}

void TF_main::createMenus()
{
    QMenu *process = menuBar()->addMenu(QStringLiteral("処理(&S)"));
    QMenu *work = process->addMenu(QStringLiteral("実績"));
    work->addAction(action(QStringLiteral("A_JISSEKI_GENBA")));
    work->addSeparator();
    work->addAction(action(QStringLiteral("A_SEIKYU")));
    work->addAction(action(QStringLiteral("A_KYUYO")));
    QMenu *customers = process->addMenu(QStringLiteral("契約先"));
    for (const char *n : {"A_M_CUSTMOR", "A_M_GENBA", "A_M_BUZAI"})
        customers->addAction(action(QString::fromLatin1(n)));
    QMenu *guards = process->addMenu(QStringLiteral("隊員"));
    // 資格 too: the guards' qualifications are chosen from its list, so it must be reachable.
    for (const char *n : {"A_M_SYAIN", "A_M_TEATE", "A_M_KOJO", "A_M_SHIKAKU"})
        guards->addAction(action(QString::fromLatin1(n)));
    QMenu *company = process->addMenu(QStringLiteral("自社情報"));
    for (const char *n : {"A_M_KAISYA", "A_M_S_KUBUN", "A_M_K_KUBUN"})
        company->addAction(action(QString::fromLatin1(n)));
    QMenu *maintenance = process->addMenu(QStringLiteral("保守・環境"));
    maintenance->addAction(action(QStringLiteral("A_KANKYO")));
    maintenance->addSeparator();
    for (const char *n : {"A_BACKUP", "A_RESTORE", "A_DELETE"})
        maintenance->addAction(action(QString::fromLatin1(n)));
    maintenance->addSeparator();
    maintenance->addAction(action(QStringLiteral("A_YUBIN_UTIL")));
    process->addSeparator();
    process->addAction(action(QStringLiteral("A_M_REFRESH")));
    process->addSeparator();
    process->addAction(action(QStringLiteral("A_CLOSE")));

    QMenu *print = menuBar()->addMenu(QStringLiteral("印刷(&P)"));
    for (const QString &name : interimPrintActions())
        print->addAction(action(name));

    m_windowMenu = menuBar()->addMenu(QStringLiteral("ウインドウ(&W)"));
    // The window list is rebuilt each time the menu opens, so it names the current subwindows and
    // checks the active one; the direct call fills it before the first opening.
    connect(m_windowMenu, &QMenu::aboutToShow, this, &TF_main::updateWindowMenu);
    updateWindowMenu();

    QMenu *help = menuBar()->addMenu(QStringLiteral("ヘルプ(&H)"));
    help->addAction(action(QStringLiteral("A_MANUAL")));
}

void TF_main::updateWindowMenu()
{
    m_windowMenu->clear();
    m_windowMenu->addAction(QStringLiteral("重ねて表示(&C)"), m_mdi, &QMdiArea::cascadeSubWindows);
    m_windowMenu->addAction(QStringLiteral("上下に並べて表示(&H)"), this, [this] { tile(Qt::Vertical); });
    m_windowMenu->addAction(QStringLiteral("左右に並べて表示(&T)"), this, [this] { tile(Qt::Horizontal); });
    m_windowMenu->addAction(QStringLiteral("すべてを最小化(&M)"), this, [this] {
        for (QMdiSubWindow *w : m_mdi->subWindowList())
            w->showMinimized();
    });
    m_windowMenu->addAction(QStringLiteral("アイコンの整列(&A)"), this, [this] {
        // Minimised windows line up along the bottom edge.
        int x = 0;
        for (QMdiSubWindow *w : m_mdi->subWindowList()) {
            if (!w->isMinimized())
                continue;
            // Minimised windows are placed left to right along the viewport's bottom edge, each
            // starting after the previous one's width: two icons 160 pixels wide land at x 0 and x
            // 160.
            w->move(x, m_mdi->viewport()->height() - w->height());
            x += w->width();
        }
    });
    const auto windows = m_mdi->subWindowList();
    if (!windows.isEmpty())
        m_windowMenu->addSeparator();
    int n = 1;
    for (QMdiSubWindow *w : windows) {
        // Entries read "&1 title", "&2 title" and so on, so the digits act as mnemonics.
        QAction *a = m_windowMenu->addAction(QStringLiteral("&%1 %2").arg(n++).arg(w->windowTitle()));
        a->setCheckable(true);
        a->setChecked(w == m_mdi->activeSubWindow());
        connect(a, &QAction::triggered, this, [this, w] { m_mdi->setActiveSubWindow(w); });
    }
}

// Vertical: windows stacked top to bottom ("上下"); horizontal: side by side ("左右").
void TF_main::tile(Qt::Orientation orientation)
{
    QList<QMdiSubWindow *> windows;
    // Minimised windows keep their place, and the others share the viewport equally.
    for (QMdiSubWindow *w : m_mdi->subWindowList())
        if (!w->isMinimized())
            windows << w;
    if (windows.isEmpty())
        return;
    const QRect area = m_mdi->viewport()->rect();
    const int n = int(windows.size());
    for (int i = 0; i < n; ++i) {
        // showNormal comes first so that a maximised window can take the new geometry.
        windows[i]->showNormal();
        if (orientation == Qt::Vertical) {
            // Integer division leaves the remainder unused: 700 pixels over 3 windows gives 233
            // each, which covers 699.
            const int h = area.height() / n;
            windows[i]->setGeometry(0, i * h, area.width(), h);
        } else {
            const int w = area.width() / n;
            windows[i]->setGeometry(i * w, 0, w, area.height());
        }
    }
}

void TF_main::createToolTabs()
{
    m_tabs = new QTabWidget;
    m_tabs->setObjectName(QStringLiteral("TabToolBar"));
    m_tabs->setDocumentMode(true);
    m_tabs->tabBar()->setExpanding(true);
    auto addTab = [this](const QString &title, const QStringList &names) {
        auto *bar = new QToolBar;
        bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        bar->setIconSize(QSize(32, 32));
        for (const QString &n : names)
            bar->addAction(action(n));
        m_tabs->addTab(bar, title);
        return bar;
    };
    QToolBar *work = addTab(QStringLiteral("実績"), {QStringLiteral("A_JISSEKI_GENBA"), QStringLiteral("A_SEIKYU"), QStringLiteral("A_KYUYO")});
    m_sampleBanner = new QLabel(QStringLiteral("【サンプルデータ】"));
    m_sampleBanner->setObjectName(QStringLiteral("P_SAMPLE"));
    m_sampleBanner->setStyleSheet(QStringLiteral("QLabel { color: #c00000; font-weight: bold; font-size: 16pt; padding: 0 24px; }"));
    // addWidget returns the QAction that hosts the banner, and hiding that action hides the
    // banner. setSampleMode finds it again on tab 0's tool bar.
    work->addWidget(m_sampleBanner)->setVisible(false);
    addTab(QStringLiteral("契約先"), {QStringLiteral("A_M_CUSTMOR"), QStringLiteral("A_M_GENBA"), QStringLiteral("A_M_BUZAI")});
    addTab(QStringLiteral("隊員"), {QStringLiteral("A_M_SYAIN"), QStringLiteral("A_M_TEATE"), QStringLiteral("A_M_KOJO"),
                                  QStringLiteral("A_M_SHIKAKU")});
    addTab(QStringLiteral("自社情報"), {QStringLiteral("A_M_KAISYA"), QStringLiteral("A_M_S_KUBUN"), QStringLiteral("A_M_K_KUBUN")});
    addTab(QStringLiteral("保守・環境"),
           {QStringLiteral("A_M_REFRESH"), QStringLiteral("A_KANKYO"), QStringLiteral("A_BACKUP"), QStringLiteral("A_RESTORE"),
            QStringLiteral("A_DELETE"), QStringLiteral("A_YUBIN_UTIL"), QStringLiteral("A_MANUAL")});
    // The tab widget sits in a tool bar that cannot be moved or floated, so it stays fixed above
    // the MDI area.
    auto *host = new QToolBar(QStringLiteral("ツールバー"));
    host->setObjectName(QStringLiteral("ToolTabsHost"));
    host->setMovable(false);
    host->setFloatable(false);
    host->addWidget(m_tabs);
    addToolBar(Qt::TopToolBarArea, host);
}

void TF_main::registerChild(const QString &actionName, const QString &windowName, ChildFactory factory)
{
    // A later registration under the same action name replaces the earlier one.
    m_kinds.insert(actionName, {windowName, std::move(factory)});
}

QWidget *TF_main::child(const QString &actionName) const
{
    // Finds an open window by the object name that openChild gave it, and returns nullptr when
    // none is open.
    const QString name = m_kinds.value(actionName).windowName;
    for (QMdiSubWindow *sub : m_mdi->subWindowList())
        if (sub->widget() && sub->widget()->objectName() == name)
            return sub->widget();
    return nullptr;
}

bool TF_main::FIRST_CHILD_CHK()
{
    return ui::FIRST_CHILD_CHK(m_mdi);
}

QWidget *TF_main::openChild(const QString &actionName)
{
    QAction *a = action(actionName);
    // An action with no registered factory yields an empty kind, and the user gets the
    // not-available notice.
    const auto kind = m_kinds.value(actionName);
    if (!kind.factory) {
        m_shell.session.messages().information(notAvailableText());
        return nullptr;
    }
    // A second click while the first is still opening must not make a second window.
    const bool wasEnabled = a && a->isEnabled();
    if (a)
        a->setEnabled(false);
    QWidget *window = nullptr;
    try {
        // The factory runs inside ui::showChildWindow. A DbError raised there shows the failure
        // message, and window stays null.
        window = ui::showChildWindow(m_mdi, kind.windowName, [&]() -> QWidget * {
            QWidget *w = kind.factory(*this);
            if (w)
                w->setObjectName(kind.windowName);
            return w;
        });
    } catch (const db::DbError &e) {
        m_shell.session.messages().error(db::failureMessage(e, {}));
    }
    // Restores the action's earlier state instead of simply enabling it, so an action that
    // setBusinessEnabled had disabled stays disabled.
    if (a)
        a->setEnabled(wasEnabled);
    return window;
}

void TF_main::setBusinessEnabled(bool enabled)
{
    for (const QString &name : businessActions())
        action(name)->setEnabled(enabled);
    // The business actions are enabled as a group, and in sample mode backup and restore are then
    // switched off again.
    if (enabled && m_shell.sampleMode) {
        action(QStringLiteral("A_BACKUP"))->setEnabled(false);
        action(QStringLiteral("A_RESTORE"))->setEnabled(false);
    }
    // The environment settings stay reachable so a wrong connection can be corrected.
    action(QStringLiteral("A_KANKYO"))->setEnabled(true);
}

void TF_main::setSampleMode(bool on)
{
    // The flag is kept on both the shell and the session; setBusinessEnabled reads the shell's
    // copy.
    m_shell.sampleMode = on;
    m_shell.session.sampleMode = on;
    // This relies on the banner being on tab 0's tool bar; widgetForAction identifies the action
    // that hosts it.
    const auto bar = qobject_cast<QToolBar *>(m_tabs->widget(0));
    if (bar) {
        for (QAction *a : bar->actions())
            if (bar->widgetForAction(a) == m_sampleBanner)
                a->setVisible(on);
    }
}

void TF_main::applySiteName()
{
    // The fallback word, used when the company table is closed or empty, or when its first row has
    // no GENBA_NAME; only the first row is read.
    QString word = QStringLiteral("業務");
    data::DataSet &kaisya = m_shell.lookup.CDS_T_KAISYA();
    if (kaisya.isOpen() && !kaisya.isEmpty()) {
        kaisya.first();
        const QString name = kaisya.field(u"GENBA_NAME").asText();
        if (!name.isEmpty())
            word = name;
    }
    QAction *a = action(QStringLiteral("A_M_GENBA"));
    a->setText(word);
    a->setToolTip(word + QStringLiteral("を登録します。"));
    a->setStatusTip(a->toolTip());
}

void TF_main::applyHints()
{
    const bool show = m_shell.config.kankyo.SHOW_HINT;
    // The status tip keeps the hint text, so hints can be turned off and back on without losing
    // it.
    for (QAction *a : std::as_const(m_actions)) {
        const QString hint = a->statusTip();
        a->setToolTip(show ? hint : QString());
    }
}

void TF_main::placeOnStart(const QRect &workArea)
{
    const QRect fixed(workArea.topLeft(), QSize(1024, 748));
    if (m_shell.config.kankyo.FirstTime) {
        // On the first start, a work area wider than 1280 or taller than 1024 gets the fixed
        // 1024×748 frame at its top-left, and a smaller one is filled: 1920×1040 gives the fixed
        // frame, while 1280×984 gives the whole area.
        placeFrame(*this, workArea.width() > 1280 || workArea.height() > 1024 ? fixed : workArea);
        return;
    }
    const settings::MainWindowPlacement saved = settings::Config::readMainWindow();
    // Later starts use the saved geometry, falling back to the fixed frame when none was saved or
    // when fitFrameToScreens rejects it.
    QRect frame = saved.geometry.value_or(fixed);
    if (!fitFrameToScreens(frame))
        frame = fixed;
    placeFrame(*this, frame);
    // The maximised state is applied after the normal frame has been placed.
    if (saved.State == QLatin1String("wsMaximized"))
        setWindowState(windowState() | Qt::WindowMaximized);
}

void TF_main::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Queued with zero delay, so the startup steps run from the event loop after this show has
    // finished. The m_activated checks here and in firstActivation keep repeated shows from
    // running the steps twice.
    if (!m_activated)
        QTimer::singleShot(0, this, &TF_main::firstActivation);
}

void TF_main::firstActivation()
{
    if (m_activated)
        return;
    m_activated = true;
    // Paints the window before any dialog of the steps below appears over it.
    repaint();
    if (m_shell.state == ConnectionState::Failed) {
        setBusinessEnabled(false);
        return;
    }
    if (m_shell.config.kankyo.DataSelectFlg && askDataSelection) {
        askDataSelection(*this);
        if (m_shell.serviceCheckStarted) {
            // The user chose the service-check tool: it takes over and this program ends.
            m_shutdownDone = true;
            // m_shutdownDone is already set, so a later closeEvent skips runShutdown and its
            // backup.
            hide();
            endProgram();
            return;
        }
        if (m_shell.state == ConnectionState::Failed) {
            setBusinessEnabled(false);
            return;
        }
    }
    data::DataSet &kaisya = m_shell.lookup.CDS_T_KAISYA();
    bool passwordRequired = false;
    if (kaisya.isOpen() && !kaisya.isEmpty()) {
        kaisya.first();
        // Only the exact text "True" in the first row's PASSWORD_FLG requires a password.
        passwordRequired = kaisya.field(u"PASSWORD_FLG").asText() == QLatin1String("True");
    }
    if (passwordRequired && askPassword && !askPassword(*this)) {
        // A refused password leaves the business actions disabled; only the environment settings
        // stay reachable.
        setBusinessEnabled(false);
        return;
    }
    setBusinessEnabled(true);
    applySiteName();
    repaint();
    // Opens the 実績 window at start only when the settings choose it and a factory is registered
    // for it.
    if (m_shell.config.kankyo.KIDO_ACTION == QStringLiteral("実績") && m_kinds.contains(QStringLiteral("A_JISSEKI_GENBA")))
        openChild(QStringLiteral("A_JISSEKI_GENBA"));
    activateWindow();
    // FirstTime is still true here and only runShutdown clears it, so the offer repeats on every
    // start until the program has once been closed through runShutdown.
    if (m_shell.config.kankyo.FirstTime)
        ui::offerZipDictionaryUpdate();
}

void TF_main::refreshLookups()
{
    {
        // The inner scope ends the wait cursor before the success message is shown. On failure the
        // cursor is restored by hand before the error is shown.
        ui::WaitCursor wait;
        QString error;
        if (!m_shell.lookup.openAll(&error)) {
            wait.restore();
            m_shell.session.messages().error(error);
            return;
        }
    }
    m_shell.session.messages().information(QStringLiteral("最新のデータに更新しました。"));
}

void TF_main::keepAlive()
{
    if (m_shell.session.connectionBusy)
        return; // a backup or restore is using the connection on its worker
    try {
        // Any other exception type passes through uncaught.
        m_shell.dm.keepAlive();
    } catch (const db::DbError &) {
        // an idle tick; the next real use reports a lost connection
    }
}

void TF_main::closeFromSignal()
{
    if (m_shell.session.connectionBusy) {
        // Retries every 200 ms while a backup or restore holds the connection.
        QTimer::singleShot(200, this, &TF_main::closeFromSignal);
        return;
    }
    if (QWidget *modal = QApplication::activeModalWidget()) {
        // Closes one modal at a time, rejecting dialogs so they end as cancelled, and re-queues
        // itself until none remain.
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
        // The dialog's own loop returns first; the close follows from the outer loop.
        QTimer::singleShot(0, this, &TF_main::closeFromSignal);
        return;
    }
    close();
}

void TF_main::closeEvent(QCloseEvent *event)
{
    // The close is always accepted; shutdown lets runShutdown's steps run only once.
    shutdown();
    event->accept();
}

void TF_main::shutdown()
{
    if (!m_shutdownDone)
        runShutdown();
}

void TF_main::runShutdown()
{
    // Set first, so a close reached again during shutdown does not start it a second time.
    m_shutdownDone = true;
    const auto windows = m_mdi->subWindowList();
    // Child windows are closed in reverse list order, newest first.
    for (auto it = windows.crbegin(); it != windows.crend(); ++it)
        (*it)->close();

    // An automatic backup runs only when the setting is on, A_BACKUP is enabled (it is not in
    // sample mode, nor before the business actions were enabled), the database is open, and the
    // connection has not failed.
    const bool autoBackup = m_shell.config.kankyo.AUTO_BACKUP && action(QStringLiteral("A_BACKUP"))->isEnabled()
        && m_shell.dm.SQLC_DB.isOpen() && m_shell.state != ConnectionState::Failed;
    // 「画面」 of the environment settings: "表示" shows the backup's progress lines in the
    // status window, "最小化" its headline alone, "非表示" no window while the backup runs.
    const QString display = m_shell.config.kankyo.AUTO_BACKUP_DISPLAY;
    auto *status = new ui::TF_close(this);
    // Input is blocked while the shutdown steps run.
    setEnabled(false);
    // The status window is hidden only for an automatic backup set to 非表示, and it is shown again
    // for the disconnect step either way.
    if (!autoBackup || display != u"非表示")
        status->show();
    status->setStatus(QStringLiteral("データベースバックアップ中．．．"));
    try {
        if (autoBackup) {
            db::ServiceOutput progress;
            // Progress lines are passed on only for 表示; otherwise progress stays empty.
            if (display == u"表示")
                progress = [status](const QString &line) { status->setDetail(line); };
            maintenance::runAutoBackup(m_shell.config, m_shell.dm.SQLC_DB, m_shell.session.messages(), progress);
        }
        status->setStatus(QStringLiteral("データベース切断中．．．"));
        status->show();
        // The placement saved here is what placeOnStart reads back on the next start.
        settings::Config::saveMainWindow(frameGeometry(), isMaximized());
        // From now on the next start restores this placement.
        m_shell.config.kankyo.FirstTime = false;
        m_shell.config.saveFirstTime();
        if (m_shell.dm.SQLC_DB.isOpen()) {
            QThread::msleep(500);
            m_shell.dm.SQLC_DB.close();
        }
        if (m_shell.dm.SQLC_ZIP.isOpen())
            m_shell.dm.SQLC_ZIP.close();
    } catch (const db::DbError &) {
        // closing goes on whatever the database says
    }
    status->close();
    // The window is re-enabled once the status window has closed.
    setEnabled(true);
}

} // namespace tamarack::shell
