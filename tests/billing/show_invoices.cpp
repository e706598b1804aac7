// Shows every invoice window over the sample data at 1366×768 and saves a screenshot of
// each into the folder given as the argument. Run under Xvfb.
#include "billing/ui/Fseikyu.h"
#include "billing/ui/Fseikyu_ikkatsu.h"
#include "billing/ui/Fseikyu_insert.h"
#include "billing/ui/Fseikyu_print.h"
#include "billing/ui/Fseikyu_sub.h"
#include "billing/DMdb_seikyu.h"
#include "data/DMdb_lookup.h"
#include "data/DMdb_m.h"
#include "data/Schema.h"
#include "data/settings/Config.h"
#include "reports/PageOutput.h"
#include "reports/ui/Fpreview_vb.h"
#include "support/RecordingUiMessages.h"
#include "support/TempDatabase.h"
#include "ui/ChildWindows.h"
#include "ui/DataGrid.h"
#include "ui/SearchConditionDialog.h"
#include "ui/Session.h"
#include "work_records/sample/SampleData.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QScreen>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QThread>

using namespace tamarack;

namespace {

// Folder that every screenshot and PDF goes to; set once at the start of main.
QString g_out;

void settle()
{
    // Ten rounds of event processing with 20 ms pauses, about 200 ms, so pending layout and paint
    // work is done before anything is grabbed.
    for (int i = 0; i < 10; ++i) {
        QApplication::processEvents();
        QThread::msleep(20);
    }
}

void save(QWidget *w, const QString &name)
{
    settle();
    const QString path = QDir(g_out).filePath(name + QStringLiteral(".png"));
    // grab renders the widget alone, so separate windows over it are not in the picture; the saved
    // path is printed.
    w->grab().save(path);
    qInfo("%s", qPrintable(path));
}

// The screen where the window is: pop-up menus over it are windows of their own.
void saveScreen(QWidget *w, const QString &name)
{
    settle();
    const QString path = QDir(g_out).filePath(name + QStringLiteral(".png"));
    const QRect area = w->frameGeometry();
    // Window id 0 grabs the screen itself, cut to the window's frame, so a menu drawn over it is
    // captured.
    QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).save(path);
    qInfo("%s", qPrintable(path));
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    g_out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QDir().mkpath(g_out);
    // Settings, the home variable, grids and the database all point into this temporary folder,
    // which is removed when dir is destroyed at the end of main.
    QTemporaryDir dir;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.filePath(u"config"_qs));
    qputenv("TAMARACK_HOME", dir.path().toUtf8());

    settings::Config config = settings::Config::defaults();
    config.path.GRID_PATH = dir.filePath(u"grids"_qs);
    config.kankyo.SORT_ORDER = u"コードNo順"_qs;
    data::DM_db_m dm;
    test::RecordingUiMessages messages;
    createBusinessDatabase(dm.SQLC_DB, test::embeddedParams(dir.filePath(u"DATA.FDB"_qs)));
    work_records::fillSampleData(dm.SQLC_DB, messages);
    data::DM_db_lookup lookup(dm.SQLC_DB);
    // Opened after the sample data is filled in, so the copies hold the sample masters.
    lookup.openAll();
    ui::Session session(config, dm, lookup);
    session.sampleMode = true;
    session.setMessages(&messages);

    QString shotName;
    std::function<int(QDialog &)> prepare;
    // Runs each modal dialog: shows it, takes and clears the pending step, photographs it if
    // shotName is set, clears shotName, then runs the step. Both are cleared before the step runs,
    // so a step can arm either for a dialog opened inside it; with no step the dialog is rejected.
    session.modalRunner = [&](QDialog &d) {
        d.show();
        d.activateWindow();
        int result = QDialog::Rejected;
        auto step = std::move(prepare);
        prepare = nullptr;
        if (!shotName.isEmpty())
            save(&d, shotName);
        shotName.clear();
        if (step)
            result = step(d);
        d.hide();
        return result;
    };

    QMainWindow main;
    auto *area = new QMdiArea;
    main.setCentralWidget(area);
    main.resize(1366, 768);
    main.setWindowTitle(u"Tamarack"_qs);
    main.show();

    auto *list = static_cast<billing::TF_seikyu *>(
        ui::showChildWindow(area, u"F_seikyu"_qs, [] { return new billing::TF_seikyu; }));
    settle();

    // A batch for every closing day the customers have; the dialog photographed once,
    // filled, before the first.
    for (int i = 0;; ++i) {
        bool more = false;
        shotName = i == 0 ? u"F_seikyu_ikkatsu"_qs : QString();
        prepare = [&, i](QDialog &d) {
            auto &b = static_cast<billing::TF_seikyu_ikkatsu &>(d);
            more = i < b.CB_SHIMEBI->count();
            if (!more)
                return int(QDialog::Rejected);
            b.CB_SHIMEBI->setCurrentIndex(i);
            b.chooseClosingDay(i);
            b.CB_NINKU->setChecked(true);
            b.CB_BUZAI->setChecked(true);
            // Writes the same file as the runner's shot of the empty dialog, so the filled one is
            // what remains.
            if (i == 0)
                save(&d, u"F_seikyu_ikkatsu"_qs);
            b.commit();
            return d.result();
        };
        list->A_IKKATSU->trigger();
        if (!more)
            break;
    }
    for (const QString &m : messages.texts())
        qInfo("%s", qPrintable(m));
    save(&main, u"F_seikyu"_qs);

    list->CDS_Q_SEIKYU().first();
    shotName = u"F_seikyu_sub"_qs;
    prepare = [&](QDialog &d) {
        auto &editor = static_cast<billing::TF_seikyu_sub &>(d);
        editor.tabs()->setCurrentIndex(1);
        save(&d, u"F_seikyu_sub_ninku"_qs);
        editor.tabs()->setCurrentIndex(2);
        save(&d, u"F_seikyu_sub_buzai"_qs);
        // The material grid's menu and F4 on a line's date, on a heading that has material lines.
        data::DataSet &headings = editor.dm().CDS_S_MIDASHI;
        // Advances headings until one has material lines or the end is reached; the loop header
        // does all the work.
        for (headings.first(); editor.dm().CDS_S_BUZAI.isEmpty() && !headings.eof(); headings.next()) {
        }
        ui::DataGrid *materials = editor.grid(u"DBG_S_BUZAI"_qs);
        materials->setFocus();
        materials->setCurrentIndex(materials->model()->index(0, 6)); // 単価
        settle();
        QMenu menu;
        menu.addActions(materials->actions());
        // popup returns at once, so the menu is still showing when the screen is grabbed.
        menu.popup(materials->viewport()->mapToGlobal(QPoint(420, 30)));
        saveScreen(&d, u"F_seikyu_sub_buzai_menu"_qs);
        menu.hide();
        materials->setFocus();
        materials->setCurrentIndex(materials->model()->index(0, 0)); // 日付
        // The dialog A_LIST opens is photographed by the runner and, having no step, rejected;
        // A_SYUKEI and A_CONFIG follow the same pattern.
        shotName = u"F_seikyu_sub_buzai_calendar"_qs;
        editor.A_LIST->trigger();
        editor.tabs()->setCurrentIndex(0);
        shotName = u"F_seikyu_syukei_choice"_qs;
        editor.A_SYUKEI->trigger();
        shotName = u"F_seikyu_p_option"_qs;
        editor.A_CONFIG->trigger();
        return int(QDialog::Rejected);
    };
    list->A_LOAD->trigger();

    shotName = u"F_seikyu_insert"_qs;
    prepare = [&](QDialog &d) {
        auto &c = static_cast<billing::TF_seikyu_insert &>(d);
        c.E_CUST_CD->setText(lookup.CDS_T_CUSTMOR().isEmpty() ? QString()
                                                               : lookup.CDS_T_CUSTMOR().rowAt(0).value(u"CUST_CD").toText());
        save(&d, u"F_seikyu_insert_filled"_qs);
        return int(QDialog::Rejected);
    };
    list->A_INSERT->trigger();

    // Printing: the list, and the invoices chosen in the selection dialog, each photographed
    // in the preview and written to PDF to be looked at page by page.
    auto previewStep = [&](const QString &name) {
        // name is captured by value because the step runs after previewStep has returned.
        return [&, name](QDialog &d) {
            auto &preview = static_cast<reports::TF_preview_vb &>(d);
            save(&d, u"F_preview_vb_"_qs + name);
            reports::exportPdf(preview.document(), QDir(g_out).filePath(name + u".pdf"_qs));
            return int(QDialog::Rejected);
        };
    };
    prepare = previewStep(u"seikyu_ichiran"_qs);
    list->A_P_ICHIRAN->trigger();
    prepare = [&](QDialog &d) {
        auto &p = static_cast<billing::TF_seikyu_print &>(d);
        p.A_ALL_ON->trigger();
        p.CDS_SEIKYU_PRINT().moveTo(1);
        p.A_SELECT->trigger();
        save(&d, u"F_seikyu_print"_qs);
        // Armed inside the step, since the runner has already cleared prepare and the preview
        // opens from ok() while this step runs.
        prepare = previewStep(u"seikyusyo"_qs);
        p.ok();
        return d.result();
    };
    list->A_P_SEIKYU->trigger();

    shotName = u"F_seikyu_search_sql"_qs;
    list->searchDialog().setCondition(3, u"500,000"_qs, {}, u"1,000,000"_qs);
    prepare = [&](QDialog &d) {
        d.findChild<QAction *>(u"A_COMMIT"_qs)->trigger();
        return d.result();
    };
    list->A_SQL->trigger();
    save(&main, u"F_seikyu_search_mode"_qs);
    // Closes the list's child window and lets the close finish before exiting.
    list->parentWidget()->close();
    settle();
    return 0;
}
