// The postal update from its window: the same file as the command line's import, with the
// progress window moving; printed next to the import without a window in the same run.
//   bench_zip_window [KEN_ALL.CSV | KEN_ALL.CSV.gz]   (QT_QPA_PLATFORM=offscreen or a display)
#include "BenchDatabase.h"
#include "PostalFile.h"
#include "data/DMdb_lookup.h"
#include "data/DMdb_m.h"
#include "data/MessageSink.h"
#include "data/ZipImport.h"
#include "data/settings/Config.h"
#include "db/Statement.h"
#include "maintenance/ui/Fzip_update.h"
#include "ui/Session.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>

using namespace tamarack;

namespace {

// Every question is answered Yes and every reason request gets "bench", so the window's import
// never stops for input.
class Yes : public ui::MessageService {
public:
    void warning(const QString &t) override { QTextStream(stderr) << t << Qt::endl; }
    void error(const QString &t) override { QTextStream(stderr) << t << Qt::endl; }
    void information(const QString &) override {}
    ui::Answer ask(const QString &, bool, bool) override { return ui::Answer::Yes; }
    std::optional<QString> askReason(const QString &) override { return QStringLiteral("bench"); }
};

} // namespace

int main(int argc, char *argv[])
{
    // `QApplication` rather than `QCoreApplication`, because the update window is a widget.
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString csv = bench::postalCsv(argc, argv, dir);
    if (csv.isEmpty())
        return 1;
    settings::Config config = settings::Config::defaults();
    data::DM_db_m dm;
    // The business database exists so the session and lookup have one to work with.
    createBusinessDatabase(dm.SQLC_DB, {dir.filePath(QStringLiteral("DATA.FDB")), QStringLiteral("SYSDBA"), QStringLiteral("bench")});
    data::DM_db_lookup lookup(dm.SQLC_DB);
    Yes messages;
    ui::Session session(config, dm, lookup);
    session.setMessages(&messages);

    int files = 0;
    // Each call creates a new, numbered, empty postal database, so every import starts from
    // nothing.
    const auto fresh = [&](db::Connection &zip) {
        createZipDatabase(zip, {dir.filePath(QStringLiteral("ZIP%1.FDB").arg(++files)), QStringLiteral("SYSDBA"),
                                QStringLiteral("bench")});
    };
    for (int run = 0; run < 3; ++run) {
        fresh(dm.SQLC_ZIP);
        maintenance::TF_zip_update window;
        window.show();
        window.E_CSV_PATH->setText(csv);
        QElapsedTimer t;
        t.start();
        // `exec` returns when the window closes, and the time covers everything the window does
        // until then.
        window.exec();
        const qint64 withWindow = t.elapsed();
        // The row count is read from the table, since the window returns no result.
        const qint64 rows = db::scalar(dm.SQLC_ZIP, QStringLiteral("SELECT COUNT(*) FROM T_ZIP")).toInt();
        dm.SQLC_ZIP.dropDatabase();

        fresh(dm.SQLC_ZIP);
        t.restart();
        importNationalZipCsv(dm.SQLC_ZIP, csv, messages);
        const qint64 without = t.elapsed();
        dm.SQLC_ZIP.dropDatabase();
        // The divisor is at least 1 ms, so a zero-length import cannot divide by zero.
        QTextStream(stdout) << "postal update from the window: " << rows << " rows in " << withWindow
                            << " ms; the same import without the window " << without << " ms (ratio "
                            << QString::number(double(withWindow) / double(std::max<qint64>(without, 1)), 'f', 2) << ")"
                            << Qt::endl;
    }
    return 0;
}
