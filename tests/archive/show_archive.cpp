// Shows the 電子帳簿 window over the issued July 2013 example invoices at 1366×768, with its
// history and the reason prompt, and saves a screenshot of each into the folder given as the
// argument. Run under Xvfb.
#include "archive/IssueInvoice.h"
#include "archive/ui/Fdenshi_chobo.h"
#include "billing/DMdb_seikyu.h"
#include "billing/InvoiceBatch.h"
#include "core/ClosingPeriod.h"
#include "data/DMdb_lookup.h"
#include "data/DMdb_m.h"
#include "data/Schema.h"
#include "data/settings/Config.h"
#include "db/Statement.h"
#include "support/RecordingUiMessages.h"
#include "support/TempDatabase.h"
#include "ui/ChildWindows.h"
#include "ui/DateField.h"
#include "ui/Session.h"
#include "work_records/sample/SampleData.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPainter>
#include <QMdiArea>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QToolBar>

using namespace tamarack;

namespace {

// The output folder, set once in main from the first argument or the current directory.
QString g_out;

void settle()
{
    // Ten rounds 20 ms apart, about 200 ms, let layouts, searches and repaints finish before a
    // grab.
    for (int i = 0; i < 10; ++i) {
        QApplication::processEvents();
        QThread::msleep(20);
    }
}

void save(QWidget *w, const QString &name)
{
    settle();
    const QString path = QDir(g_out).filePath(name + QStringLiteral(".png"));
    // Writes <name>.png into g_out and prints the path with qInfo.
    w->grab().save(path);
    qInfo("%s", qPrintable(path));
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    g_out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QDir().mkpath(g_out);
    QTemporaryDir dir;
    // Settings and TAMARACK_HOME point into the temporary directory, which is removed when dir
    // goes out of scope at the end of main.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.filePath(u"config"_qs));
    qputenv("TAMARACK_HOME", dir.path().toUtf8());

    settings::Config config = settings::Config::defaults();
    config.path.GRID_PATH = dir.filePath(u"grids"_qs);
    data::DM_db_m dm;
    test::RecordingUiMessages messages;
    // The business database is created first and only then filled with sample data, on the same
    // connection the lookups use.
    createBusinessDatabase(dm.SQLC_DB, test::embeddedParams(dir.filePath(u"DATA.FDB"_qs)));
    work_records::fillSampleData(dm.SQLC_DB, messages);
    data::DM_db_lookup lookup(dm.SQLC_DB);
    // The lookups are opened before the Session and the billing module are built on them.
    lookup.openAll();
    ui::Session session(config, dm, lookup);
    session.setMessages(&messages);

    // The month's invoices created, issued, one of them issued again.
    billing::DM_db_seikyu seikyu(dm.SQLC_DB, lookup, messages);
    // July 2013 closing on 末日, with the ninku and buzai flags set.
    billing::BatchConditions b;
    b.year = 2013;
    b.month = 7;
    b.closingDay = u"末日"_qs;
    b.from = QDate(2013, 7, 1);
    b.to = QDate(2013, 7, 31);
    b.ninku = b.buzai = true;
    billing::runInvoiceBatch(dm.SQLC_DB, seikyu, b);
    // Issues every July invoice; the first one is then reissued with a reason, so the history has
    // an entry.
    for (const QString &id : data::documentsOfMonth(dm.SQLC_DB, data::DocKind::Invoice, 2013, 7))
        archive::issueInvoice(seikyu, lookup, id, archive::IssueMode::Issue);
    const QString first = data::documentsOfMonth(dm.SQLC_DB, data::DocKind::Invoice, 2013, 7).value(0);
    archive::issueInvoice(seikyu, lookup, first, archive::IssueMode::Reissue, u"宛名の訂正"_qs);

    // Any modal dialog the window opens is shown, saved under its objectName, hidden and returned
    // as rejected, so the script never blocks on it.
    session.modalRunner = [&](QDialog &d) {
        d.show();
        d.activateWindow();
        save(&d, d.objectName());
        d.hide();
        return int(QDialog::Rejected);
    };

    QMainWindow main;
    auto *area = new QMdiArea;
    main.setCentralWidget(area);
    main.resize(1366, 768);
    main.setWindowTitle(u"Tamarack"_qs);
    main.show();
    auto *w = archive::openArchiveWindow(area, std::nullopt);
    // The range covers all of 2013, so the search finds the July invoices.
    w->findChild<ui::DateField *>(u"E_FROM"_qs)->setText(u"2013/01/01"_qs);
    w->findChild<ui::DateField *>(u"E_TO"_qs)->setText(u"2013/12/31"_qs);
    w->A_SEARCH->trigger();
    save(&main, u"F_denshi_chobo"_qs);
    w->A_RIREKI->trigger();

    // The print menu open over the list, and the list's preview.
    w->A_PRINT->trigger();
    settle();
    // A popup menu is its own top-level window and is not part of main.grab(). It is painted onto
    // main's shot instead. If no popup is active, no print shot is saved.
    if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
        QPixmap shot = main.grab();
        QPainter painter(&shot);
        // Drawn under its button, where a desktop shows it.
        const QWidget *button = w->toolBar()->widgetForAction(w->A_PRINT);
        // mapTo turns the button's bottom-left corner into main's coordinates.
        painter.drawPixmap(button->mapTo(&main, button->rect().bottomLeft()), menu->grab());
        painter.end();
        shot.save(QDir(g_out).filePath(u"F_denshi_chobo_print.png"_qs));
        menu->close();
    }
    w->A_P_ICHIRAN->trigger();

    // The reason prompt as a clerk sees it, closed by Escape.
    ui::BoxMessages boxes;
    // askReason below waits on its dialog. This timer fires during that wait, fills in the reason,
    // saves the shot and closes the dialog so askReason returns.
    QTimer::singleShot(300, [] {
        if (QWidget *d = QApplication::activeModalWidget()) {
            d->findChild<QLineEdit *>(u"E_RIYU"_qs)->setText(u"宛先の誤り"_qs);
            save(d, u"F_riyu"_qs);
            d->close();
        }
    });
    boxes.askReason(u"この請求書は発行済みで、保存期間内（2031/03/31 まで）です。削除する理由を入力してください。"_qs);
    // Returns without app.exec(); every screen needed has already been grabbed.
    return 0;
}
