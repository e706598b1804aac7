// Shows every employee window over the sample data at 1366×768, saves a screenshot of each
// and the employee list, address book and labels printed from the browse window as PDF, into
// the folder given as the argument. Run under Xvfb.
#include "data/DMdb_lookup.h"
#include "data/DMdb_m.h"
#include "data/Schema.h"
#include "data/settings/Config.h"
#include "db/Statement.h"
#include "masters/ui/Fsyain.h"
#include "masters/ui/Fsyain_list.h"
#include "masters/ui/Fsyain_sub.h"
#include "masters/ui/KanaTabs.h"
#include "reports/ui/Flabel.h"
#include "reports/ui/Fpreview_vb.h"
#include "ui/ChildWindows.h"
#include "ui/SearchConditionDialog.h"
#include "masters/ui/Fwage_calc.h"
#include "support/RecordingUiMessages.h"
#include "support/TempDatabase.h"
#include "ui/Session.h"
#include "work_records/sample/SampleData.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QAction>
#include <QComboBox>
#include <QMainWindow>
#include <QMdiArea>
#include <QRadioButton>
#include <QPainter>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

using namespace tamarack;

namespace {

// The output folder, set once in main and read by save() and the PDF file chooser.
QString g_out;

// Ten rounds of event processing with 20 ms pauses, about 200 ms in all, let pending layout and
// painting run before a grab.
void settle()
{
    for (int i = 0; i < 10; ++i) {
        QApplication::processEvents();
        QThread::msleep(20);
    }
}

// Each PNG is named after the window. Reusing a name overwrites the earlier shot.
void save(QWidget *w, const QString &name)
{
    settle();
    const QString path = QDir(g_out).filePath(name + QStringLiteral(".png"));
    w->grab().save(path);
    qInfo("%s", qPrintable(path));
}

// A plain portrait drawing for the photograph.
QByteArray portrait()
{
    // A 240×320 picture with an ellipse head and a rounded body. The body rectangle runs to y =
    // 350 and is cut off by the bottom edge.
    QImage image(240, 320, QImage::Format_RGB32);
    image.fill(QColor(0xdd, 0xe6, 0xf0));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0x40, 0x50, 0x70));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRect(70, 50, 100, 120));
    p.drawRoundedRect(QRect(30, 190, 180, 160), 60, 60);
    p.end();
    // The image is encoded as PNG into memory and stored as bytes in the employee's PICTURE1
    // column.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    g_out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QDir().mkpath(g_out);
    // Settings, grids and both databases sit in this temporary folder, which is removed when main
    // returns.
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
    work_records::fillSampleData(dm.SQLC_DB, messages);
    // The employee with the smallest id is the one given the portrait and shown in the editor
    // later. Its code is read for setOpeningCode.
    const QString first = db::scalar(dm.SQLC_DB, u"SELECT MIN(SYAIN_ID) FROM T_SYAIN"_qs).toText();
    const QString firstCode = db::scalar(dm.SQLC_DB, u"SELECT SYAIN_CD FROM T_SYAIN WHERE SYAIN_ID = :ID"_qs,
                                         {{u"ID"_qs, Value(first)}}).toText();
    // Fills the photo, email and birth fields of that one employee, so the editor's screenshot
    // shows them filled in.
    db::exec(dm.SQLC_DB, u"UPDATE T_SYAIN SET PICTURE1 = :P, EMAIL = 'guard@example.jp', BIRTH = '1975-05-20' WHERE SYAIN_ID = :ID"_qs,
             {{u"P"_qs, Value(portrait())}, {u"ID"_qs, Value(first)}});
    // The lookups are opened after the sample data and the update, so they see both.
    data::DM_db_lookup lookup(dm.SQLC_DB);
    lookup.openAll();
    ui::Session session(config, dm, lookup);
    session.sampleMode = true;

    QString shotName;
    std::function<int(QDialog &)> prepare;
    // The step is taken out of prepare and cleared before it runs, so a step may install the next
    // one. The shot comes before the step, and with no step the result is Rejected.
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
    // Makes a preview step that answers the save prompt with a fixed PDF path in g_out, saves, and
    // closes as Rejected. name is copied because the outer argument does not outlive the call.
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

    auto *guards = static_cast<masters::TF_syain *>(ui::showChildWindow(area, u"F_syain"_qs, [] { return new masters::TF_syain; }));
    save(&main, u"F_syain"_qs);
    guards->CB_FILTER->setCurrentIndex(2); // <すべて>: the leavers in red
    save(&main, u"F_syain_all"_qs);
    shotName = u"F_syain_sql"_qs;
    // The name is set before the trigger because the condition dialog opens modally and the runner
    // reads shotName at that moment.
    guards->searchDialog().setCondition(6, u"200000"_qs, u"以上"_qs);
    guards->A_SQL->trigger();
    shotName = u"F_preview_syain"_qs;
    prepare = savePdf(u"隊員一覧表"_qs);
    guards->A_P_SYAIN->trigger();
    shotName = u"F_preview_address"_qs;
    prepare = savePdf(u"隊員住所録"_qs);
    guards->A_P_ADDRESS->trigger();
    shotName = u"F_label"_qs;
    // shotName and prepare are replaced after ok(), so they apply to the next modal dialog. The
    // label dialog's own result is returned to its caller.
    prepare = [&](QDialog &d) {
        auto &sheet = static_cast<reports::TF_label &>(d);
        sheet.RB_ALL->setChecked(true);
        sheet.ok();
        shotName = u"F_preview_labels"_qs;
        prepare = savePdf(u"隊員宛名ラベル"_qs);
        return d.result();
    };
    guards->A_P_LABEL->trigger();
    // The browse window sits inside an MDI subwindow, and closing that parent removes it. settle
    // lets the close complete.
    guards->parentWidget()->close();
    settle();

    shotName = u"F_syain_list"_qs;
    masters::TF_syain_list picker;
    picker.run();

    // A new editor per call. An empty key opens it in insert mode with no opening code, as in the
    // second call.
    auto edit = [&](const QString &key, const QString &code, const QString &name) {
        masters::TF_syain_sub editor;
        editor.setKey(key);
        editor.setOpeningCode(code);
        editor.setInsertMode(key.isEmpty());
        shotName = name;
        editor.run();
    };
    edit(first, firstCode, u"F_syain_sub"_qs);
    edit(QString(), QString(), u"F_syain_sub_new"_qs);

    {
        // Each calculator runs through ui::execModal under the name set just before it.
        // *Decimal4::parse dereferences the parse result, so "7.5" has to parse.
        shotName = u"F_nikkyu_tanka_calc"_qs;
        masters::TF_nikkyu_tanka_calc daily(Decimal4::fromInt(250000), 105);
        ui::execModal(daily);
        shotName = u"F_jikyu_tanka_calc_gekkyu"_qs;
        masters::TF_jikyu_tanka_calc fromMonthly(u"月給"_qs, Decimal4::fromInt(250000), 105, Decimal4::fromInt(8));
        ui::execModal(fromMonthly);
        shotName = u"F_jikyu_tanka_calc_nikkyu"_qs;
        masters::TF_jikyu_tanka_calc fromDaily(u"日給"_qs, Decimal4::fromInt(10000), 105, *Decimal4::parse(u"7.5"_qs));
        ui::execModal(fromDaily);
    }
    // Messages recorded during the run are logged so warnings from the windows show in the output.
    for (const auto &e : messages.entries)
        qInfo("message %s: %s", qPrintable(e.kind), qPrintable(e.text));
    return 0;
}
