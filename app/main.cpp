#include "core/SystemInfo.h"
#include "data/settings/Config.h"
#include "shell/Application.h"
#include "shell/Fmain.h"
#include "shell/Fsplash.h"
#include "shell/Shell.h"
#include "shell/SignalShutdown.h"
#include "shell/SingleInstance.h"
#include "shell/Startup.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

using namespace tamarack;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    shell::setUpApplication(app);

    shell::SingleInstance instance;
    if (!instance.tryPrimary()) {
        // The running copy comes to the front; one line tells whoever started this one why it ends.
        std::fputs(QStringLiteral("Tamarackは既に起動しています。\n").toLocal8Bit().constData(), stderr);
        return 0;
    }
    shell::SignalShutdown signalShutdown;

    auto *splash = new shell::TF_splash(GetProductVersion());
    splash->show();
    app.processEvents();

    settings::Config config;
    config.load();
    shell::Shell shell(std::move(config));
    // A signal during start-up (a logout while a message box waits) ends the run once the
    // start-up steps are through; afterwards the main window closes the normal way.
    std::unique_ptr<shell::TF_main> main;
    bool stopRequested = false;
    QObject::connect(&signalShutdown, &shell::SignalShutdown::requested, &app, [&main, &stopRequested] {
        if (main && main->isVisible()) {
            main->closeFromSignal();
            return;
        }
        stopRequested = true;
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
    main = shell::startMainWindow(shell);
    QObject::connect(&instance, &shell::SingleInstance::activationRequested, main.get(), [&main] {
        if (main->isMinimized())
            main->showNormal();
        main->raise();
        main->activateWindow();
    });
    splash->close();
    delete splash;
    if (shell.serviceCheckStarted)
        return 0;
    if (stopRequested) {
        main->shutdown();
        return 0;
    }
    main->show();
    const int rc = app.exec();
    main.reset();
    return rc;
}
