// Renders the shell's windows to PNG files for a person to look at:
//   shell_screenshots OUTPUT_FOLDER   (run under Xvfb or with -platform offscreen)
#include "ShellFixture.h"

#include "shell/Fdata_change.h"
#include "shell/Fkankyo.h"
#include "shell/Fpassword.h"
#include "maintenance/ui/Fbackup.h"
#include "maintenance/ui/Fdelete.h"
#include "maintenance/ui/Frestore.h"
#include "maintenance/ui/Fzip_update.h"

#include <QApplication>
#include <QTabWidget>
#include <QTimer>

using namespace tamarack;

namespace {
void save(QWidget &w, const QString &folder, const QString &name)
{
    w.show();
    QApplication::processEvents();
    w.grab().save(folder + u'/' + name + u".png"_qs);
}
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : u"."_qs;
    test::ShellFixture f([](settings::Config &c) { c.kankyo.DataSelectFlg = false; });
    auto main = f.start();
    main->firstActivation();
    main->resize(1024, 748);
    const QStringList tabNames = {u"jisseki"_qs, u"keiyakusaki"_qs, u"taiin"_qs, u"jisya"_qs, u"hosyu"_qs};
    for (int i = 0; i < main->toolTabs()->count(); ++i) {
        main->toolTabs()->setCurrentIndex(i);
        save(*main, out, u"main_tab%1_%2"_qs.arg(i + 1).arg(tabNames.value(i)));
    }
    main->toolTabs()->setCurrentIndex(1);
    main->action(u"A_M_BUZAI"_qs)->trigger();
    main->action(u"A_M_TEATE"_qs)->trigger();
    save(*main, out, u"main_with_masters"_qs);
    main->setSampleMode(true);
    main->toolTabs()->setCurrentIndex(0);
    save(*main, out, u"main_sample_mode"_qs);

    shell::TF_data_change selection(main.get());
    save(selection, out, u"data_selection"_qs);
    shell::TF_password password(QString(), QString(), main.get());
    save(password, out, u"password"_qs);
    shell::TF_kankyo kankyo(f.shell->config, main.get());
    for (int i = 0; i < kankyo.tabs->count(); ++i) {
        kankyo.tabs->setCurrentIndex(i);
        save(kankyo, out, u"kankyo_tab%1"_qs.arg(i + 1));
    }
    maintenance::TF_backup backup(main.get());
    save(backup, out, u"backup"_qs);
    maintenance::TF_restore restore(main.get());
    save(restore, out, u"restore"_qs);
    maintenance::TF_delete deletion(main.get());
    save(deletion, out, u"period_deletion"_qs);
    maintenance::TF_zip_update zip(main.get());
    save(zip, out, u"zip_update"_qs);
    return 0;
}
