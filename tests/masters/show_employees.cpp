// Shows every employee window over the sample data at 1366×768 and saves a screenshot of
// each into the folder given as the argument. Run under Xvfb.
#include "data/DMdb_lookup.h"
#include "data/DMdb_m.h"
#include "data/Schema.h"
#include "data/settings/Config.h"
#include "db/Statement.h"
#include "masters/ui/Fsyain_sub.h"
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
#include <QMainWindow>
#include <QPainter>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

using namespace tamarack;

namespace {

QString g_out;

void settle()
{
    for (int i = 0; i < 10; ++i) {
        QApplication::processEvents();
        QThread::msleep(20);
    }
}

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
    QImage image(240, 320, QImage::Format_RGB32);
    image.fill(QColor(0xdd, 0xe6, 0xf0));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0x40, 0x50, 0x70));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRect(70, 50, 100, 120));
    p.drawRoundedRect(QRect(30, 190, 180, 160), 60, 60);
    p.end();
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
    const QString first = db::scalar(dm.SQLC_DB, u"SELECT MIN(SYAIN_ID) FROM T_SYAIN"_qs).toText();
    const QString firstCode = db::scalar(dm.SQLC_DB, u"SELECT SYAIN_CD FROM T_SYAIN WHERE SYAIN_ID = :ID"_qs,
                                         {{u"ID"_qs, Value(first)}}).toText();
    db::exec(dm.SQLC_DB, u"UPDATE T_SYAIN SET PICTURE1 = :P, EMAIL = 'guard@example.jp', BIRTH = '1975-05-20' WHERE SYAIN_ID = :ID"_qs,
             {{u"P"_qs, Value(portrait())}, {u"ID"_qs, Value(first)}});
    data::DM_db_lookup lookup(dm.SQLC_DB);
    lookup.openAll();
    ui::Session session(config, dm, lookup);
    session.sampleMode = true;

    QString shotName;
    std::function<void(QDialog &)> prepare;
    session.modalRunner = [&](QDialog &d) {
        d.show();
        d.activateWindow();
        if (prepare)
            prepare(d);
        save(&d, shotName);
        d.hide();
        return int(QDialog::Rejected);
    };

    QMainWindow main;
    main.resize(1366, 768);
    main.show();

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
    return 0;
}
