#pragma once

#include "shell/Shell.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QMap>
#include <functional>

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTabWidget;
class QTimer;

namespace tamarack::shell {



// The frame of the program: every function as an action (menus and the tabbed tool bar run
// the same actions), the business windows as children (one of each kind), the business block
// switched as one, the keep-alive tick and the shutdown sequence.
class TF_main : public QMainWindow {
    Q_OBJECT
public:
    explicit TF_main(Shell &shell, QWidget *parent = nullptr);
    ~TF_main() override;

    Shell &shell() { return m_shell; }
    QAction *action(const QString &name) const;
    QMdiArea *mdiArea() const { return m_mdi; }
    QTabWidget *toolTabs() const { return m_tabs; }

    // Business windows: a factory per action and the window's name (its settings key). The
    // window is created once, shown in the client area, and forgotten when it closes.
    using ChildFactory = std::function<QWidget *(TF_main &)>;
    void registerChild(const QString &actionName, const QString &windowName, ChildFactory factory);
    QWidget *child(const QString &actionName) const;
    QWidget *openChild(const QString &actionName);
    // True exactly when no business window is open (the next one opens maximised).
    bool FIRST_CHILD_CHK();

    // Modal dialogs behind actions, replaceable by the shell's wiring and by tests.
    std::function<void(TF_main &)> onKankyo, onBackup, onRestore, onDelete, onZipUpdate, onKaisya;
    std::function<void(TF_main &, const QString &action)> onPrint; // the print menu's reports
    std::function<bool(TF_main &)> askPassword;      // true when passed
    std::function<void(TF_main &)> askDataSelection; // the data-selection dialog

    // Ends the run without the shutdown sequence (the service-check tool took over).
    std::function<void()> endProgram = [] { QCoreApplication::quit(); };

    void setBusinessEnabled(bool enabled); // A_ENABLED / A_DISABLED
    void setSampleMode(bool on);
    void applySiteName();                   // A_M_GENBA takes the company's word for a site
    void applyHints();                      // SHOW_HINT

    // Start-up step 14, run once when the window is first shown.
    void firstActivation();
    bool firstActivationDone() const { return m_activated; }

    void refreshLookups(); // A_M_REFRESH
    void keepAlive();      // T_KEEP_ALIVE tick
    QTimer *keepAliveTimer() const { return m_keepAlive; }

    // SIGTERM/SIGINT: cancels an open modal dialog, waits for background work on the
    // connection to end, then closes through the normal shutdown sequence.
    void closeFromSignal();
    // The shutdown sequence (child windows, automatic backup, placement, disconnect), once.
    void shutdown();

    // Window placement of start-up (FirstTime or the saved geometry) on a screen area.
    void placeOnStart(const QRect &workArea);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void createActions();
    void createMenus();
    void createToolTabs();
    void runShutdown();
    void updateWindowMenu();
    void tile(Qt::Orientation orientation);

    Shell &m_shell;
    QMap<QString, QAction *> m_actions;
    struct ChildKind {
        QString windowName;
        ChildFactory factory;
    };
    QMap<QString, ChildKind> m_kinds;
    QMdiArea *m_mdi = nullptr;
    QTabWidget *m_tabs = nullptr;
    QLabel *m_sampleBanner = nullptr;
    QMenu *m_windowMenu = nullptr;
    QTimer *m_keepAlive = nullptr;
    bool m_activated = false;
    bool m_shutdownDone = false;
};

} // namespace tamarack::shell
