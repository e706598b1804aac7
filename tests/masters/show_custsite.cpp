// Shows every customer and site window over the sample data at 1366×768, saves a
// screenshot of each and the customer list, site list and customer labels printed from
// their windows as PDF, into the folder given as the argument. Run under Xvfb.
#include "data/DMdb_lookup.h"
#include "data/DMdb_m.h"
#include "data/Schema.h"
#include "data/settings/Config.h"
#include "db/Statement.h"
#include "masters/ui/Fcust_list.h"
#include "masters/ui/Fcustmor.h"
#include "masters/ui/Fcustmor_sub.h"
#include "masters/ui/Fgenba.h"
#include "masters/ui/Fgenba_list.h"
#include "masters/ui/KanaTabs.h"
#include "reports/ui/Flabel.h"
#include "reports/ui/Fpreview_vb.h"
#include "support/RecordingUiMessages.h"
#include "support/TempDatabase.h"
#include "ui/ChildWindows.h"
#include "ui/FormDialog.h"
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
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

using namespace tamarack;

namespace {

// The output folder. main sets it once, and both save() and the PDF file chooser read it.
QString g_out;

// Ten rounds of event processing with 20 ms sleeps, about 200 ms in all, so pending layout and
// paint events run before a grab.
void settle()
{
    for (int i = 0; i < 10; ++i) {
        QApplication::processEvents();
        QThread::msleep(20);
    }
}

// The PNG is named after the window, so a repeated name overwrites the earlier shot.
void save(QWidget *w, const QString &name)
{
    settle();
    const QString path = QDir(g_out).filePath(name + QStringLiteral(".png"));
    w->grab().save(path);
    qInfo("%s", qPrintable(path));
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Without an argument the shots go to the current directory. mkpath creates the folder if
    // needed.
    g_out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QDir().mkpath(g_out);
    // Settings, grid layouts and both databases live in this temporary folder, which is removed
    // when main returns, so a run leaves nothing behind but the output folder.
    QTemporaryDir dir;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.filePath(u"config"_qs));
    qputenv("TAMARACK_HOME", dir.path().toUtf8());

    settings::Config config = settings::Config::defaults();
    config.path.GRID_PATH = dir.filePath(u"grids"_qs);
    config.kankyo.SORT_ORDER = u"コードNo順"_qs;
    data::DM_db_m dm;
    test::RecordingUiMessages messages;
    createBusinessDatabase(dm.SQLC_DB, test::embeddedParams(dir.filePath(u"DATA.FDB"_qs)));
    createZipDatabase(dm.SQLC_ZIP, test::embeddedParams(dir.filePath(u"ZIP.FDB"_qs)));
    // Sample data is written before the lookup data sets are opened, so the lookups see it.
    work_records::fillSampleData(dm.SQLC_DB, messages);
    // The sample readings are katakana, which the index leaves under "全": a few in hiragana.
    int key = 100;
    // ++key runs before use, so these three customers get the keys "0000000101" to "0000000103".
    for (const auto &[cd, name, kana] : {std::tuple{"101", "佐々木警備保険", "ささきけいびほけん"},
                                         std::tuple{"102", "三和ビル管理", "さんわびるかんり"},
                                         std::tuple{"103", "ザ・シティ商会", "ざしてぃしょうかい"}})
        db::exec(dm.SQLC_DB, u"INSERT INTO T_CUSTMOR (CUST_ID, CUST_CD, CUST_NAME, CUST_NAME_KANA, KEISYO, SHIMEBI) "
                             "VALUES (:ID, :CD, :NAME, :KANA, '御中', '末日')"_qs,
                 {{u"ID"_qs, Value(QString::number(++key).rightJustified(10, u'0'))}, {u"CD"_qs, Value(QString::fromUtf8(cd))},
                  {u"NAME"_qs, Value(QString::fromUtf8(name))}, {u"KANA"_qs, Value(QString::fromUtf8(kana))}});
    data::DM_db_lookup lookup(dm.SQLC_DB);
    lookup.openAll();
    ui::Session session(config, dm, lookup);
    session.setMessages(&messages);

    // Modal windows are shown, photographed and closed; `prepare` fills them first and may
    // finish them (its result is the dialog's).
    QString shotName;
    std::function<int(QDialog &)> prepare;
    // prepare is moved out and cleared before it runs, so a step can set prepare again for the
    // next modal dialog, as the label step does. The screenshot is taken before the step. Without
    // a step the dialog reports Rejected.
    session.modalRunner = [&](QDialog &d) {
        d.show();
        d.activateWindow();
        int result = QDialog::Rejected;
        auto step = std::move(prepare);
        prepare = nullptr;
        save(&d, shotName);
        if (step)
            result = step(d);
        d.hide();
        return result;
    };
    // Builds a step for the preview dialog. It answers the save-file prompt with a fixed path in
    // g_out, saves the PDF and closes as Rejected. name is captured by value because the outer
    // call's argument does not outlive it.
    auto savePdf = [&](const QString &name) {
        return [&, name](QDialog &d) {
            auto &preview = static_cast<reports::TF_preview_vb &>(d);
            preview.chooseSaveFile = [name](const QString &, const QString &) {
                return QDir(g_out).filePath(name + u".pdf"_qs);
            };
            preview.A_SAVE_PDF->trigger();
            return int(QDialog::Rejected);
        };
    };

    QMainWindow main;
    auto *area = new QMdiArea;
    main.setCentralWidget(area);
    main.resize(1366, 768);
    main.setWindowTitle(u"Tamarack"_qs);
    main.show();

    auto *customers = static_cast<masters::TF_custmor *>(
        ui::showChildWindow(area, u"F_custmor"_qs, [] { return new masters::TF_custmor; }));
    save(&main, u"F_custmor"_qs);
    customers->TC_KANA->setCurrentIndex(3); // さ
    // The tab is set back to index 0 before the next steps, after the second shot.
    save(&main, u"F_custmor_kana_sa"_qs);
    customers->TC_KANA->setCurrentIndex(0);

    // The name is set before the trigger because the search dialog opens modally and the runner
    // reads shotName then.
    shotName = u"F_custmor_sql"_qs;
    customers->searchDialog().setCondition(2, u"建設"_qs);
    customers->A_SQL->trigger();

    // Moves the query to its first row before loading, so the editor opens on a definite record.
    customers->CDS_Q().first();
    shotName = u"F_custmor_sub"_qs;
    // Inside the editor, A_SEIKYU opens a further modal dialog. shotName is changed first so that
    // dialog gets its own screenshot.
    prepare = [&](QDialog &d) {
        auto &editor = static_cast<masters::TF_custmor_sub &>(d);
        shotName = u"F_custmor_sub_seikyu"_qs;
        editor.A_SEIKYU->trigger();
        return int(QDialog::Rejected);
    };
    customers->A_LOAD->trigger();

    shotName = u"F_custmor_sub_new"_qs;
    customers->A_INSERT->trigger();

    shotName = u"F_preview_customers"_qs;
    // The list preview is photographed by the runner, and the step then saves it as PDF.
    prepare = savePdf(u"契約先一覧表"_qs);
    customers->A_P_ICHIRAN->trigger();

    shotName = u"F_label"_qs;
    // The new shotName and prepare take effect for the next modal dialog the runner sees after
    // this one. The dialog's result after ok() is handed back to the caller.
    prepare = [&](QDialog &d) {
        auto &sheet = static_cast<reports::TF_label &>(d);
        sheet.RB_ALL->setChecked(true);
        sheet.ok();
        shotName = u"F_preview_labels"_qs;
        prepare = savePdf(u"宛名ラベル"_qs);
        return d.result();
    };
    customers->A_P_LABEL->trigger();
    // The window's parent is the MDI subwindow, so closing it removes the whole child window.
    // settle lets the close finish.
    customers->parentWidget()->close();
    settle();

    auto *sites = static_cast<masters::TF_genba *>(
        ui::showChildWindow(area, u"F_genba"_qs, [] { return new masters::TF_genba; }));
    save(&main, u"F_genba"_qs);
    sites->searchDialog().setCondition(4, u"001"_qs);
    shotName = u"F_genba_sql"_qs;
    sites->A_SQL->trigger();
    // Row 4's condition is cleared again after the SQL dialog shot and before printing.
    sites->searchDialog().rowCheck(4)->setChecked(false);
    shotName = u"F_preview_sites"_qs;
    prepare = savePdf(u"業務一覧表"_qs);
    sites->A_PRINT->trigger();
    sites->parentWidget()->close();
    settle();

    // Names are set before run() so the runner photographs each list dialog under its own name.
    shotName = u"F_cust_list"_qs;
    masters::TF_cust_list custList;
    custList.run();
    shotName = u"F_genba_list"_qs;
    masters::TF_genba_list siteList;
    siteList.run();

    // Messages collected by RecordingUiMessages during the run are logged, so warnings raised by
    // the windows show in the output.
    for (const auto &e : messages.entries)
        qInfo("message %s: %s", qPrintable(e.kind), qPrintable(e.text));
    return 0;
}
