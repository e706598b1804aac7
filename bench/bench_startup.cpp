// Start-up of the program when the current month is large: from nothing to the main window
// shown, and on to the work-record list (the default start action) filled with the month's
// sites, through the program's own start-up steps on a fresh profile with its default
// settings. Beside it, the list's grouped query alone. bench_startup [RECORDS]
#include "InvoiceMonth.h"
#include "db/Connection.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "shell/Application.h"
#include "shell/Fmain.h"
#include "shell/Shell.h"
#include "shell/Startup.h"
#include "work_records/ui/Fjisseki_genba.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextStream>

using namespace tamarack;

namespace {

QTextStream &out()
{
    static QTextStream s(stdout);
    return s;
}

// One run of the program's start-up; any dialog it opens is refused and counted.
struct Start {
    std::unique_ptr<shell::Shell> shell;
    std::unique_ptr<shell::TF_main> main;
    int dialogs = 0;
    QStringList asked;

    Start()
    {
        settings::Config config;
        config.load();
        shell = std::make_unique<shell::Shell>(std::move(config));
        shell->session.zipUpdateOffered = true; // the postal offer of a first start is a question, not start-up work
        shell->session.modalRunner = [this](QDialog &d) {
            ++dialogs;
            asked << d.windowTitle();
            d.reject();
            return d.result();
        };
        main = shell::startMainWindow(*shell);
    }
    ~Start()
    {
        if (main)
            main->shutdown();
    }
};

// The month's work-record list window, once it has its rows.
work_records::TF_jisseki_genba *filledList(shell::TF_main &main)
{
    auto *list = main.findChild<work_records::TF_jisseki_genba *>();
    return list && list->list().isOpen() && list->list().recordCount() > 0 ? list : nullptr;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    shell::setUpApplication(app);
    const int records = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 50000;

    // A fresh profile: settings and program folder in a temporary folder.
    QTemporaryDir profile;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, profile.filePath(QStringLiteral("config")));
    qputenv("TAMARACK_HOME", profile.filePath(QStringLiteral("home")).toUtf8());

    const QDate today = QDate::currentDate();
    const QDate first(today.year(), today.month(), 1);
    {
        // The first start creates the databases; the current month is then filled in.
        Start setUp;
        if (setUp.shell->state != shell::ConnectionState::Ready) {
            QTextStream(stderr) << "the first start did not connect" << Qt::endl;
            return 1;
        }
        bench::fillInvoiceMonth(setUp.shell->dm.SQLC_DB, records / 50, records / 25, records, first);
    }

    QElapsedTimer t;
    t.start();
    Start start;
    start.main->show();
    const qint64 shownMs = t.elapsed();
    work_records::TF_jisseki_genba *list = nullptr;
    while (!list && t.elapsed() < 60000) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        list = filledList(*start.main);
    }
    const qint64 listMs = t.elapsed();
    if (!list) {
        QTextStream(stderr) << "the work-record list did not open with the month's sites" << Qt::endl;
        return 1;
    }

    db::Connection &c = start.shell->dm.SQLC_DB;
    QElapsedTimer q;
    q.start();
    {
        db::Transaction tr(c);
        db::Statement sum(c, QStringLiteral("SELECT GENBA_ID, SUM(S_KIHON_KIN), COUNT(*) FROM T_JISSEKI "
                                            "WHERE JISSEKI_DATE >= :S AND JISSEKI_DATE <= :E GROUP BY GENBA_ID"));
        sum.bind(QStringLiteral("S"), Value(first));
        sum.bind(QStringLiteral("E"), Value(first.addMonths(1).addDays(-1)));
        sum.open();
        while (sum.fetch()) {
        }
    }
    const qint64 queryMs = q.elapsed();

    out() << QStringLiteral("start-up, current month of %1 records over %2 sites (dialogs refused: %3 %4)")
                 .arg(records).arg(list->list().recordCount()).arg(start.dialogs).arg(start.asked.join(u", "))
          << Qt::endl;
    out() << QStringLiteral("  main window shown      %1 ms").arg(shownMs, 6) << Qt::endl;
    out() << QStringLiteral("  work-record list ready %1 ms").arg(listMs, 6) << Qt::endl;
    out() << QStringLiteral("  anchor: the list's grouped query alone %1 ms").arg(queryMs, 6) << Qt::endl;
    return 0;
}
