// Shows the payroll windows over the sample company's July 2013 at 1366×768 and saves a
// screenshot of each into the folder given as the argument. Run under Xvfb.
#include "data/DMdb_lookup.h"
#include "data/DMdb_m.h"
#include "data/Schema.h"
#include "data/settings/Config.h"
#include "payroll/ui/Fkyuyo.h"
#include "payroll/ui/Fkyuyo_csv.h"
#include "payroll/ui/Fkyuyo_ikkatsu.h"
#include "payroll/ui/Fkyuyo_insert.h"
#include "payroll/ui/Fkyuyo_print.h"
#include "payroll/ui/Fkyuyo_sub.h"
#include "payroll/ui/Fkyuyo_sub_edit.h"
#include "ui/DataGrid.h"
#include "data/dataset/DataSet.h"
#include "support/RecordingUiMessages.h"
#include "support/TempDatabase.h"
#include "ui/SearchConditionDialog.h"
#include "ui/Session.h"
#include "work_records/sample/SampleData.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QThread>

using namespace tamarack;

namespace {

// Output folder for screenshots, taken from the first argument or else the working directory.
QString g_out;

// Runs ten rounds of event processing with 20 ms pauses, about 200 ms in all, so layouts, deferred
// updates and repaints are done before a widget is grabbed.
void settle()
{
    for (int i = 0; i < 10; ++i) {
        QApplication::processEvents();
        QThread::msleep(20);
    }
}

// Saves the widget's rendering as the given name plus .png in the output folder and prints the
// path.
void save(QWidget *w, const QString &name)
{
    settle();
    const QString path = QDir(g_out).filePath(name + QStringLiteral(".png"));
    w->grab().save(path);
    qInfo("%s", qPrintable(path));
}

// Clicks B_COMMIT and returns the dialog's result; this is the step for the batch dialog.
int commit(QDialog &d)
{
    d.findChild<QPushButton *>(u"B_COMMIT"_qs)->click();
    return d.result();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    g_out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QDir().mkpath(g_out);
    QTemporaryDir dir;
    // Points user INI settings and TAMARACK_HOME at the temporary folder, so the run reads and
    // writes no real user settings.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.filePath(u"config"_qs));
    qputenv("TAMARACK_HOME", dir.path().toUtf8());
    // Default configuration, with grid layouts stored in the temporary folder and code-number sort
    // order.
    settings::Config config = settings::Config::defaults();
    config.path.GRID_PATH = dir.filePath(u"grids"_qs);
    config.kankyo.SORT_ORDER = u"コードNo順"_qs;
    data::DM_db_m dm;
    test::RecordingUiMessages messages;
    // The database is created and filled with sample data before the lookups open, so the lookup
    // copies contain it.
    createBusinessDatabase(dm.SQLC_DB, test::embeddedParams(dir.filePath(u"DATA.FDB"_qs)));
    work_records::fillSampleData(dm.SQLC_DB, messages);
    data::DM_db_lookup lookup(dm.SQLC_DB);
    lookup.openAll();
    ui::Session session(config, dm, lookup);
    session.setMessages(&messages);
    session.sampleMode = true;

    // shotName and prepare are shared with the modal runner below: each modal dialog is saved
    // under the current shotName and then runs the current prepare step, if any.
    QString shotName;
    std::function<int(QDialog &)> prepare;
    session.modalRunner = [&](QDialog &d) {
        d.show();
        d.activateWindow();
        // The step is moved out and prepare is cleared before it runs, so a dialog opened from
        // inside the step gets only a prepare set within that step, and the running step is not
        // overwritten.
        auto step = std::move(prepare);
        prepare = nullptr;
        save(&d, shotName);
        // A dialog with no step is saved and then rejected, as the search dialog is.
        int result = step ? step(d) : int(QDialog::Rejected);
        d.hide();
        return result;
    };

    QMainWindow main;
    auto *area = new QMdiArea;
    main.setCentralWidget(area);
    main.resize(1366, 768);
    main.setWindowTitle(u"Tamarack"_qs);
    main.show();
    auto *list = new payroll::TF_kyuyo;
    // The list fills an MDI area in a 1366×768 main window, so shots of the main window have that
    // size.
    QMdiSubWindow *frame = area->addSubWindow(list);
    frame->showMaximized();
    settle();
    save(&main, u"payroll-list-empty"_qs);

    shotName = u"payroll-batch-dialog"_qs;
    prepare = commit;
    // The batch dialog is saved and committed; the list is then saved with the batch's results and
    // the last message is printed.
    list->A_IKKATSU->trigger();
    settle();
    qInfo("%s", qPrintable(messages.last()));
    save(&main, u"payroll-list"_qs);

    shotName = u"payroll-csv-statements"_qs;
    // The CSV wizard is walked page by page, with a shot of each page, and then rejected.
    prepare = [](QDialog &d) {
        auto &c = static_cast<payroll::TF_kyuyo_csv &>(d);
        c.A_ALL_ON->trigger();
        c.B_NEXT->click();
        c.A_APPEND_ALL->trigger();
        save(&d, u"payroll-csv-items"_qs);
        c.B_NEXT->click();
        c.E_PATH->setText(u"C:/給与/2013-07.csv"_qs);
        save(&d, u"payroll-csv-file"_qs);
        return int(QDialog::Rejected);
    };
    list->A_CSV_WIZARD->trigger();

    shotName = u"payroll-search"_qs;
    list->A_SQL->trigger();

    shotName = u"payroll-insert"_qs;
    prepare = [](QDialog &d) {
        static_cast<payroll::TF_kyuyo_insert &>(d).E_SYAIN_CD->setText(u"1"_qs);
        d.show();
        save(&d, u"payroll-insert-guard"_qs);
        return int(QDialog::Rejected);
    };
    list->A_INSERT->trigger();

    shotName = u"payroll-editor-totals"_qs;
    prepare = [&](QDialog &d) {
        auto &e = static_cast<payroll::TF_kyuyo_sub &>(d);
        // Tab 1 is saved first at the editor's opening size, then at 1366×768.
        e.tabs()->setCurrentIndex(1);
        save(&d, u"payroll-editor-details-default"_qs); // at the size it opens with
        e.resize(1366, 768);
        save(&d, u"payroll-editor-details"_qs);
        // The line dialog on a line with day allowances, then on the next line.
        data::DataSet &lines = *e.grid(u"DBG_MEISAI"_qs)->dataSet();
        // Moves to the first line with an in or out day allowance so the line dialog opens on such
        // a line; if no line has one, the current line stays.
        for (int i = 0; i < lines.recordCount(); ++i) {
            if (!lines.rowAt(i).value(u"HI_TEATE_IN_KIN").isNull() || !lines.rowAt(i).value(u"HI_TEATE_OUT_KIN").isNull()) {
                lines.moveTo(i);
                break;
            }
        }
        // Set before A_LOAD so the nested line dialog is saved under this name and runs this step.
        shotName = u"payroll-line-dialog"_qs;
        prepare = [](QDialog &line) {
            auto &dlg = static_cast<payroll::TF_kyuyo_sub_edit &>(line);
            dlg.A_NEXT->trigger();
            save(&line, u"payroll-line-dialog-next"_qs);
            return int(QDialog::Rejected);
        };
        e.A_LOAD->trigger();
        return int(QDialog::Rejected);
    };
    list->A_LOAD->trigger();

    // Printing: the batch selection with three statements chosen, then their preview.
    shotName = u"payroll-print-select"_qs;
    prepare = [&](QDialog &d) {
        auto &c = static_cast<payroll::TF_kyuyo_print &>(d);
        // Selects the first three statements with one A_SELECT per row, then returns to row 0 for
        // the shot.
        for (int row = 0; row < 3; ++row) {
            c.CDS_KYUYO_PRINT().moveTo(row);
            c.A_SELECT->trigger();
        }
        c.CDS_KYUYO_PRINT().moveTo(0);
        save(&d, u"payroll-print-select"_qs);
        // Set before B_OK so the preview that OK opens is saved under this name.
        shotName = u"payroll-print-preview"_qs;
        c.B_OK->click();
        return d.result();
    };
    list->A_P_KINMUJISSEKI->trigger();
    shotName = u"payroll-list-preview"_qs;
    // The list preview has no step, so it is saved and rejected.
    list->A_P_ICHIRAN->trigger();
    // Returns without entering the event loop, since every shot has been saved by now.
    return 0;
}
