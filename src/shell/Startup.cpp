/*
 * Assembles and wires the main window and runs the dialogs it calls back into. startMainWindow
 * fixes the start-up order: placement, wiring, missing database files, connections, hints. The
 * main window holds callbacks (askDataSelection, askPassword, onKankyo and the rest) that these
 * functions fill. Each callback receives the main window, reaches the Shell through it, runs a
 * modal dialog and refreshes the window if needed.
 */
#include "shell/Startup.h"

#include "shell/Fdata_change.h"
#include "shell/Fkankyo.h"
#include "shell/Fmain.h"
#include "shell/Fpassword.h"
#include "shell/InterimPrint.h"
#include "shell/Shell.h"

#include "billing/ui/Fseikyu.h"
#include "maintenance/ui/Fbackup.h"
#include "masters/ui/Fbuzai.h"
#include "masters/ui/Fcustmor.h"
#include "masters/ui/Fsyain.h"
#include "masters/ui/Fgenba.h"
#include "masters/ui/Fkaisya_sub.h"
#include "masters/ui/Fkojo.h"
#include "masters/ui/Frate_kubun.h"
#include "masters/ui/Fshikaku.h"
#include "masters/ui/Fteate.h"
#include "maintenance/ui/Fdelete.h"
#include "payroll/ui/Fkyuyo.h"
#include "maintenance/ui/Frestore.h"
#include "maintenance/ui/Fzip_update.h"
#include "ui/Session.h"
#include "work_records/ui/Fjisseki_genba.h"
#include "ui/WaitCursor.h"
#include "db/DbError.h"

#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QPointer>
#include <QRadioButton>
#include <QScreen>

namespace tamarack::shell {

std::unique_ptr<TF_main> startMainWindow(Shell &shell)
{
    auto main = std::make_unique<TF_main>(shell);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        main->placeOnStart(screen->availableGeometry());
    // Wiring happens before connecting, so the actions and callbacks are in place even when the
    // connection fails.
    wireMainWindow(*main);
    // Missing database files are created first, so connectAll() finds every configured file.
    shell.createMissingDatabases();
    shell.connectAll();
    // Hints are applied after connecting, whatever connectAll() returned.
    main->applyHints();
    return main;
}

void runDataSelection(TF_main &main)
{
    Shell &shell = main.shell();
    try {
        // The business connection is closed before the dialog opens. If the close fails, the error
        // is shown and the data selection ends without opening the dialog.
        shell.dm.SQLC_DB.close();
    } catch (const db::DbError &) {
        shell.session.messages().error(QStringLiteral("データベースの切断ができません。"));
        return;
    }
    TF_data_change dialog(&main);
    ui::execModal(dialog);
    ui::WaitCursor wait;
    // The radio button picks SAMPLE_PATH; otherwise DB_PATH is used.
    const bool sample = dialog.RB_SAMPLE->isChecked();
    const QString path = sample ? shell.config.path.SAMPLE_PATH : shell.config.path.DB_PATH;
    shell.config.saveSamplePath();
    main.setSampleMode(sample);
    // Upgrade and lookup loading run only when the business connection opened.
    if (shell.connectBusiness(path))
        shell.upgradeAndLoad();
    // Stored inverted: checking CB_NOT sets DataSelectFlg to false.
    shell.config.kankyo.DataSelectFlg = !dialog.CB_NOT->isChecked();
    shell.config.saveDataSelectFlg();
}

bool runPasswordCheck(TF_main &main)
{
    Shell &shell = main.shell();
    data::DataSet &kaisya = shell.lookup.CDS_T_KAISYA();
    // The password is read from the first record of the company table.
    kaisya.first();
    TF_password dialog(kaisya.field(u"PASS_WORD").asText(), shell.config.path.DB_PASSWORD, &main);
    return ui::execModal(dialog) == QDialog::Accepted;
}

void wireMainWindow(TF_main &main)
{
    // Each registration pairs an action name with a window name and a factory that creates that
    // business window.
    main.registerChild(QStringLiteral("A_M_CUSTMOR"), QStringLiteral("F_custmor"), [](TF_main &) { return new masters::TF_custmor; });
    main.registerChild(QStringLiteral("A_M_GENBA"), QStringLiteral("F_genba"), [](TF_main &) { return new masters::TF_genba; });
    main.registerChild(QStringLiteral("A_M_SYAIN"), QStringLiteral("F_syain"), [](TF_main &) { return new masters::TF_syain; });
    main.registerChild(QStringLiteral("A_M_BUZAI"), QStringLiteral("F_buzai"), [](TF_main &) { return new masters::TF_buzai; });
    main.registerChild(QStringLiteral("A_M_SHIKAKU"), QStringLiteral("F_shikaku"), [](TF_main &) { return new masters::TF_shikaku; });
    main.registerChild(QStringLiteral("A_M_TEATE"), QStringLiteral("F_teate"), [](TF_main &) { return new masters::TF_teate; });
    main.registerChild(QStringLiteral("A_M_KOJO"), QStringLiteral("F_kojo"), [](TF_main &) { return new masters::TF_kojo; });
    main.registerChild(QStringLiteral("A_M_K_KUBUN"), QStringLiteral("F_k_kubun"), [](TF_main &) { return new masters::TF_k_kubun; });
    main.registerChild(QStringLiteral("A_M_S_KUBUN"), QStringLiteral("F_s_kubun"), [](TF_main &) { return new masters::TF_s_kubun; });
    main.registerChild(QStringLiteral("A_KYUYO"), QStringLiteral("F_kyuyo"), [](TF_main &) { return new payroll::TF_kyuyo; });
    main.registerChild(QStringLiteral("A_SEIKYU"), QStringLiteral("F_seikyu"), [](TF_main &) { return new billing::TF_seikyu; });
    main.registerChild(QStringLiteral("A_JISSEKI_GENBA"), QStringLiteral("F_jisseki_genba"),
                       [](TF_main &) { return new work_records::TF_jisseki_genba; });
    main.askDataSelection = runDataSelection;
    main.onPrint = runInterimPrint;
    main.askPassword = runPasswordCheck;
    // Hints are reapplied only when the settings dialog was accepted.
    main.onKankyo = [](TF_main &m) {
        TF_kankyo dialog(m.shell().config, &m);
        if (ui::execModal(dialog) == QDialog::Accepted)
            m.applyHints();
    };
    main.onKaisya = [](TF_main &m) {
        masters::TF_kaisya_sub editor(&m);
        editor.run();
        if (editor.saved())
            m.applySiteName(); // the word for a site may have changed
    };
    main.onBackup = [](TF_main &m) {
        maintenance::TF_backup dialog(&m);
        ui::execModal(dialog);
    };
    main.onRestore = [](TF_main &m) {
        maintenance::TF_restore dialog(&m);
        ui::execModal(dialog);
        // The site name is reread after any restore, accepted or not.
        m.applySiteName();
    };
    main.onDelete = [](TF_main &m) {
        maintenance::TF_delete dialog(&m);
        ui::execModal(dialog);
        m.repaint();
    };
    main.onZipUpdate = showZipUpdate;
    // The session's callback holds a reference to main, so it must not run after the main window
    // is destroyed.
    main.shell().session.openZipUpdate = [&main] { showZipUpdate(main); };
}

void showZipUpdate(TF_main &main)
{
    // One window, created on first use and shown again afterwards.
    static QPointer<maintenance::TF_zip_update> window;
    // The QPointer becomes null once the window deletes itself on close, so the next call creates
    // a fresh window.
    if (!window) {
        window = new maintenance::TF_zip_update(&main);
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    // Offered from inside a modal editor (a postal code met an empty dictionary), the
    // window must take input above it; modality changes only while it is hidden.
    QWidget *modal = QApplication::activeModalWidget();
    // Example: opened from a modal postal-code editor, modal is that editor, so ApplicationModal.
    // Opened from the main window's menu, there is no modal widget, so NonModal.
    const Qt::WindowModality wanted = modal && modal != window ? Qt::ApplicationModal : Qt::NonModal;
    if (window->windowModality() != wanted) {
        window->hide();
        window->setWindowModality(wanted);
    }
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace tamarack::shell
