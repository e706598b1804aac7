#include "core/SystemInfo.h"
#include "data/settings/Config.h"
#include "data/settings/Folders.h"
#include "shell/Fmain.h"
#include "shell/Fsplash.h"
#include "shell/Shell.h"
#include "shell/SingleInstance.h"
#include "shell/Startup.h"

#include <QApplication>
#include <QLocale>
#include <QProcess>
#include <QTimer>

using namespace tamarack;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Brenwick"));
    QApplication::setApplicationName(QStringLiteral("Tamarack"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tamarack"));

    shell::SingleInstance instance;
    if (!instance.tryPrimary())
        return 0; // the running copy comes to the front instead

    // Dates read and print as yyyy/mm/dd whatever the desktop's regional settings say.
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));

    auto *splash = new shell::TF_splash(GetProductVersion());
    splash->show();
    app.processEvents();

    settings::Config config;
    config.load();
    shell::Shell shell(std::move(config));
    shell.startServiceCheck = [] {
        QProcess::startDetached(settings::programFolder() + QStringLiteral("fbsvcchk"), {});
    };
    std::unique_ptr<shell::TF_main> main = shell::startMainWindow(shell);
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
    main->show();
    const int rc = app.exec();
    main.reset();
    return rc;
}
