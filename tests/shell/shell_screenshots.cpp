// Renders the shell's windows to PNG files, for a person to look at and for the manual:
//   shell_screenshots OUTPUT_FOLDER   (run under Xvfb: manual/screenshots.sh)
// The lists show the July 2013 example data.
#include "ShellFixture.h"

#include "data/DMdb_m.h"
#include "data/dataset/DataSet.h"
#include "maintenance/ui/Fbackup.h"
#include "maintenance/ui/Fdelete.h"
#include "maintenance/BackupManifest.h"
#include "maintenance/Restore.h"
#include "maintenance/ui/Frestore.h"
#include "maintenance/ui/Fzip_update.h"
#include "reports/MasterListReport.h"
#include "reports/MasterListRows.h"
#include "reports/ui/Flabel.h"
#include "reports/ui/Fpreview_vb.h"
#include "shell/Application.h"
#include "shell/Fdata_change.h"
#include "shell/Fkankyo.h"
#include "shell/Fpassword.h"
#include "ui/BrowseWindow.h"
#include "ui/Fclose.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QTabWidget>
#include <QThread>
#include <QTimer>

using namespace tamarack;

namespace {
// Shows the widget, then runs events five times with 20 ms pauses so layout and painting settle.
// The grab is then saved as `folder/name.png`.
void save(QWidget &w, const QString &folder, const QString &name)
{
    w.show();
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
        QThread::msleep(20);
    }
    w.grab().save(folder + u'/' + name + u".png"_qs);
}
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    shell::setUpApplication(app);
    // The first argument names the output folder, read in the local 8-bit encoding; without it,
    // files go to the current folder.
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : u"."_qs;
    // `realSample` keeps the real sample creation instead of the fixture's empty-schema shortcut,
    // so the lists show the example data.
    test::ShellFixture f([](settings::Config &c) { c.kankyo.DataSelectFlg = false; }, true);
    auto main = f.start();
    // The example month, as a user who chose サンプルデータ sees it.
    main->setSampleMode(true);
    // Connect, upgrade and load must come before `firstActivation`, so the window opens on a
    // loaded sample.
    f.shell->connectBusiness(f.shell->config.path.SAMPLE_PATH);
    f.shell->upgradeAndLoad();
    main->firstActivation();
    main->resize(1024, 748);
    main->show();
    // Names only suffix the file; `value` gives an empty name for any tab beyond these five.
    const QStringList tabNames = {u"jisseki"_qs, u"keiyakusaki"_qs, u"taiin"_qs, u"jisya"_qs, u"hosyu"_qs};
    for (int i = 0; i < main->toolTabs()->count(); ++i) {
        main->toolTabs()->setCurrentIndex(i);
        // Each shot is saved, then read back, cropped to the area above the MDI client and written
        // over under the same name.
        save(*main, out, u"main_tab%1_%2"_qs.arg(i + 1).arg(tabNames.value(i)));
        // The menus and tool tabs the chapter is about, without the empty client area.
        QImage(out + u"/main_tab%1_%2.png"_qs.arg(i + 1).arg(tabNames.value(i)))
            .copy(0, 0, main->width(), main->mdiArea()->geometry().top())
            .save(out + u"/main_tab%1_%2.png"_qs.arg(i + 1).arg(tabNames.value(i)));
    }
    // Two master windows from the second tab, the active one restored from maximized and both
    // cascaded, for the overview shot.
    main->toolTabs()->setCurrentIndex(1);
    main->action(u"A_M_TEATE"_qs)->trigger();
    main->action(u"A_M_BUZAI"_qs)->trigger();
    main->mdiArea()->activeSubWindow()->showNormal();
    main->mdiArea()->cascadeSubWindows();
    save(*main, out, u"main_with_masters"_qs);
    main->mdiArea()->activeSubWindow()->showMaximized();
    auto *buzai = qobject_cast<ui::BrowseWindow *>(main->child(u"A_M_BUZAI"_qs));
    // The subwindow around the list, not the whole main window, is grabbed.
    save(*buzai->parentWidget(), out, u"buzai_list"_qs);
    // The editor opened by `A_LOAD` is photographed and then rejected, so the modal run returns
    // without saving anything.
    f.onDialog = [&](QDialog &d) {
        save(d, out, u"buzai_editor"_qs);
        d.reject();
        return int(QDialog::Rejected);
    };
    buzai->A_LOAD->trigger();

    // The invoice and pay lists in a main window of a 1,024-pixel screen: every tool button shows.
    for (const char *list : {"A_SEIKYU", "A_KYUYO"}) {
        main->action(QString::fromLatin1(list))->trigger();
        // A list whose action opened no window is skipped; each one shown is maximized for its
        // shot and then closed.
        if (QWidget *window = main->child(QString::fromLatin1(list))) {
            window->parentWidget()->showMaximized();
            save(*main, out, u"main_1024_%1"_qs.arg(QString::fromLatin1(list).toLower()));
            window->parentWidget()->close();
        }
    }

    shell::TF_data_change selection(main.get());
    save(selection, out, u"data_selection"_qs);
    shell::TF_password password(QString(), QString(), main.get());
    save(password, out, u"password"_qs);
    shell::TF_kankyo kankyo(f.shell->config, main.get());
    for (int i = 0; i < kankyo.tabs->count(); ++i) {
        kankyo.tabs->setCurrentIndex(i);
        save(kankyo, out, u"kankyo_tab%1"_qs.arg(i + 1));
    }
    kankyo.hide();
    maintenance::TF_backup backup(main.get());
    save(backup, out, u"backup"_qs);
    backup.hide();
    maintenance::TF_restore restore(main.get());
    save(restore, out, u"restore"_qs);
    restore.hide();
    {
        // The question before a backup without a manifest replaces the data, as the message
        // service shows it.
        const maintenance::TableCounts counts = maintenance::tableRowCounts(f.shell->dm.SQLC_DB);
        QMessageBox box(QMessageBox::Question, u"確認"_qs,
                        maintenance::withoutManifestQuestion(maintenance::countsText(counts)), QMessageBox::NoButton,
                        &restore);
        box.addButton(u"はい(&Y)"_qs, QMessageBox::YesRole);
        // `addButton` returns the new button, which makes "No" the default.
        box.setDefaultButton(box.addButton(u"いいえ(&N)"_qs, QMessageBox::NoRole));
        save(box, out, u"restore_question"_qs);
        box.hide();
    }
    maintenance::TF_delete deletion(main.get());
    save(deletion, out, u"period_deletion"_qs);
    deletion.hide();
    maintenance::TF_zip_update zip(main.get());
    save(zip, out, u"zip_update"_qs);
    zip.hide();
    ui::TF_close status(main.get());
    status.setStatus(u"データベースバックアップ中．．．"_qs);
    status.setDetail(u"12 MB 書き込みました．．．"_qs);
    save(status, out, u"status_window"_qs);
    status.hide();

    data::DataSet rows(u"CDS_Q_REPORT"_qs);
    // The same loader as the customer list report, over the sample connection.
    reports::loadCustomerRows(f.shell->dm.SQLC_DB, rows);
    reports::TF_preview_vb preview(f.messages, main.get());
    preview.setDocument(reports::buildMasterList(reports::MasterList::Customers, rows), u"契約先一覧表"_qs,
                        u"A4 210 x 297 mm"_qs);
    preview.resize(1000, 720);
    save(preview, out, u"preview_customers"_qs);
    preview.hide();
    // 隊員一覧表 at the preview's first zoom, 「横幅」: its dates as on paper.
    data::DataSet employees(u"CDS_Q_SYAIN"_qs);
    // Employee rows as of the last day of the sample month.
    reports::loadEmployeeRows(f.shell->dm.SQLC_DB, employees, QDate(2013, 7, 31));
    reports::TF_preview_vb staff(f.messages, main.get());
    staff.setDocument(reports::buildMasterList(reports::MasterList::Employees, employees), u"隊員一覧表"_qs,
                      u"A4 297 x 210 mm"_qs);
    staff.resize(1000, 720);
    save(staff, out, u"preview_employees"_qs);
    staff.hide();
    reports::TF_label label(f.shell->dm.SQLC_DB, f.messages, main.get());
    // Opens the label dialog with only the all-labels choice, as the shot should show.
    label.setAllOnly();
    save(label, out, u"label_dialog"_qs);
    label.hide();

    // Qt's own dialogs speak Japanese too.
    QFileDialog files(main.get(), u"データベースの復元"_qs, f.shell->config.path.BACKUP_PATH, u"バックアップファイル (*.GBK *.gbk)"_qs);
    // Forces Qt's own widget dialog, which `grab` can render, instead of the platform's native
    // one.
    files.setOption(QFileDialog::DontUseNativeDialog);
    save(files, out, u"qt_file_dialog"_qs);
    files.hide();
    return 0;
}
