// The work-record entry window on a busy site's month: 1,200 records (40 guards, day and
// night shifts). Opening (query, datasets, first paint), one typed time (set-text, every
// cascade, the row repainted), pasting 100 rows, and committing 1,200 changed records.
#include "BenchDatabase.h"
#include "data/DMdb_lookup.h"
#include "data/DMdb_m.h"
#include "data/dataset/DataSet.h"
#include "data/dataset/DataSetModel.h"
#include "data/settings/Config.h"
#include "data/settings/SettingsSandbox.h"
#include "ui/MessageService.h"
#include "ui/Session.h"
#include "work_records/DMdb_jisseki.h"
#include "work_records/sample/SamplePlan.h"
#include "work_records/ui/EntryGrid.h"
#include "work_records/ui/Fjisseki_genba_sub.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>

using namespace tamarack;
using namespace tamarack::work_records;

namespace {

// Every warning and error goes to stderr, information is dropped, each question is answered Yes
// and each request for a reason gets "bench", so the engine's dialogs never wait for a person
// during the timings.
class QuietMessages : public ui::MessageService {
public:
    void warning(const QString &text) override { QTextStream(stderr) << text << Qt::endl; }
    void error(const QString &text) override { QTextStream(stderr) << text << Qt::endl; }
    void information(const QString &) override {}
    ui::Answer ask(const QString &, bool, bool) override { return ui::Answer::Yes; }
    std::optional<QString> askReason(const QString &) override { return QStringLiteral("bench"); }
};

// Sets the field through its text setter, as a typed entry would, so the engine's parsing and
// cascades run; a text the field rejects throws with the field's reason and ends the bench rather
// than leaving a half-filled row.
void type(data::DataSet &ds, int column, const QString &text)
{
    QString why;
    if (!ds.field(column).setText(text, &why))
        throw std::runtime_error(why.toStdString());
}

// Prints the figure with two decimals beside its goal; nothing compares the two, so a figure over
// its goal does not change the exit code.
void figure(const QString &what, double ms, double goal)
{
    QTextStream(stdout) << what << ": " << QString::number(ms, 'f', 2) << " ms (goal " << goal << " ms)" << Qt::endl;
}

// Nanoseconds turned into fractional milliseconds, so an edit well under one millisecond keeps its
// fraction instead of rounding to 0 as QElapsedTimer::elapsed() would.
double elapsedMs(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

// 40 guards over the month on the site's day and night shifts, typed through the engine.
int enterMonth(db::Connection &c, data::DM_db_lookup &lookup, const QString &genbaId, const QStringList &guards,
               const sample::SitePlan &site)
{
    QuietMessages messages;
    DM_db_jisseki dm(c, lookup, messages);
    // The site and its July range are opened first, so every appended row belongs to this site and
    // month.
    dm.open(genbaId, QDate(2013, 7, 1), QDate(2013, 7, 31));
    data::DataSet &r = dm.CDS_JISSEKI_GENBA;
    int n = 0;
    {
        // Held over the whole entry and released at the closing brace, before the commit below.
        data::ControlsFreeze frozen(r);
        // Days 1 to 30 of July at 40 rows a day gives 30 × 40 = 1,200 records; n counts every
        // appended row and is what main reports.
        for (int day = 0; day < 30; ++day) {
            for (int g = 0; g < 40; ++g, ++n) {
                // Shift plans are cycled by guard index: with three shifts, guard 5 takes
                // shifts[2].
                const sample::ShiftPlan &s = site.shifts[g % site.shifts.size()];
                r.append();
                type(r, J::JISSEKI_DATE, QDate(2013, 7, 1).addDays(day).toString(QStringLiteral("yyyy/MM/dd")));
                // Guards are cycled too, so with fewer than 40 guards some guards appear twice on
                // the same day.
                type(r, J::SYAIN_ID, guards[g % guards.size()]);
                // half of the guards on a night shift
                type(r, J::S_JOBAN, g % 2 ? QStringLiteral("22:00") : s.start.toString(QStringLiteral("H:mm")));
                type(r, J::S_GEBAN, g % 2 ? QStringLiteral("6:00") : s.end.toString(QStringLiteral("H:mm")));
                type(r, J::G_S_KUBUN_ID, s.billing);
                type(r, J::G_K_KUBUN_ID, s.pay);
                // Each row is posted before the next append, so every record is complete in the
                // dataset when the commit runs.
                r.post();
            }
        }
    }
    QString error;
    // One commit for the whole month; a failure throws with the engine's error text.
    if (!dm.JISSEKI_GENBA_COMMIT(&error))
        throw std::runtime_error(error.toStdString());
    return n;
}

} // namespace

int main(int argc, char *argv[])
{
    // Without a display the window is shown and painted offscreen; a platform already set in the
    // environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SettingsSandbox sandbox;
    QTemporaryDir dir;
    // The database lives in the temporary folder and is removed with it when main returns.
    const db::ConnectParams params{dir.filePath(QStringLiteral("BENCH.FDB")), QStringLiteral("SYSDBA"), QStringLiteral("bench")};
    settings::Config config = settings::Config::defaults();
    config.path.GRID_PATH = dir.filePath(QStringLiteral("grids"));
    data::DM_db_m dm;
    createBusinessDatabase(dm.SQLC_DB, params);
    db::Connection &c = dm.SQLC_DB;

    sample::MasterKeys keys;
    sample::writeMasters(c, keys);
    sample::writeGuards(c, keys);
    const QVector<sample::SitePlan> sites = sample::writeSites(c, keys);
    data::DM_db_lookup lookup(c);
    lookup.openAll();
    QuietMessages messages;
    ui::Session session(config, dm, lookup);
    session.setMessages(&messages);

    // Sorted so that the guard-to-row assignment in enterMonth is the same on every run, whatever
    // order the key list came in.
    QStringList guards = keys.guard.keys();
    guards.removeAll(QStringLiteral("139")); // has left
    guards.sort();
    // The first site is the one measured, so writeSites must return at least one site.
    const sample::SitePlan &site = sites.front();
    const int records = enterMonth(c, lookup, site.genbaId, guards, site);
    QTextStream(stdout) << "site " << site.code << ": " << records << " records, 40 rows a day by " << std::min<qsizetype>(40, guards.size())
                        << " guards, day and night shifts" << Qt::endl;

    // Opening: query and datasets, the window and the first paint of the grid.
    QElapsedTimer t;
    // One timer for the three phases: built and loaded are cumulative marks, so each phase is the
    // difference between two marks and the final figure is their total.
    t.start();
    auto w = std::make_unique<TF_jisseki_genba_sub>(site.genbaId, QDate(2013, 7, 1), QDate(2013, 7, 31));
    w->resize(1366, 768);
    const double built = elapsedMs(t);
    w->openData();
    const double loaded = elapsedMs(t);
    w->show();
    entry::EntryGrid *g = w->grid(entry::Tab::Both);
    // A synchronous repaint, so the first paint falls inside the measured time instead of waiting
    // for the event loop.
    g->viewport()->repaint();
    QTextStream(stdout) << "  of which: window built " << QString::number(built, 'f', 1) << " ms, query and datasets "
                        << QString::number(loaded - built, 'f', 1) << " ms, show and first paint "
                        << QString::number(elapsedMs(t) - loaded, 'f', 1) << " ms" << Qt::endl;
    figure(QStringLiteral("open the entry window on %1 records (query + datasets + first paint)").arg(records), elapsedMs(t), 300);

    // One typed time: set-text, every cascade, the row repainted; over rows across the month.
    data::DataSet &r = w->dm().CDS_JISSEKI_GENBA;
    const int column = g->dataModel()->columnOfField(QStringLiteral("S_GEBAN"));
    std::vector<double> edits;
    int taken = 0;
    // Rows step by 97 modulo the record count: with 1,200 rows, i = 13 gives 1,261 % 1,200 = 61,
    // so the 50 edits fall on rows spread over the month.
    for (int i = 0; i < 50; ++i) {
        const int row = (i * 97) % r.recordCount();
        // The current cell is moved before the timer starts, so changing the selection is not part
        // of the edit's figure.
        g->setCurrentIndex(g->model()->index(row, column));
        const QModelIndex index = g->model()->index(row, column);
        t.start();
        // The two texts alternate, so every edit changes the value; they carry seconds, and the
        // check below expects the stored text without them.
        g->model()->setData(index, i % 2 ? QStringLiteral("18:30:00") : QStringLiteral("19:00:00"));
        // The rectangle is widened by 2,000 pixels each side, so the whole row is repainted, not
        // just the edited cell.
        g->viewport()->repaint(g->visualRect(index).adjusted(-2000, 0, 2000, 0));
        edits.push_back(elapsedMs(t));
        if (r.field(J::S_GEBAN).text() == (i % 2 ? QStringLiteral("18:30") : QStringLiteral("19:00")))
            ++taken;
    }
    // A single edit that was not taken fails the bench with exit code 1 before any edit figure is
    // printed.
    if (taken != 50) {
        QTextStream(stderr) << "only " << taken << " of 50 typed times were taken" << Qt::endl;
        return 1;
    }
    // Sorted so that back() is the slowest edit; the mean is not affected by the order.
    std::sort(edits.begin(), edits.end());
    double mean = 0;
    for (double e : edits)
        mean += e;
    mean /= double(edits.size());
    figure(QStringLiteral("one typed time (set-text, cascades, row repaint), mean of 50"), mean, 5);
    figure(QStringLiteral("one typed time, slowest of 50"), edits.back(), 5);

    // Pasting 100 rows: the copied row with its lines appended a hundred times.
    r.moveTo(0);
    // Row 0 is copied before the timer starts, so only the 100 pastes and the closing repaint are
    // measured.
    w->A_REC_COPY->trigger();
    t.start();
    for (int i = 0; i < 100; ++i)
        w->A_REC_PASTE->trigger();
    g->viewport()->repaint();
    figure(QStringLiteral("paste 100 rows (with their allowance and material lines)"), elapsedMs(t), 200);
    // Pasted rows and typed edits are discarded and the window destroyed, so the next window opens
    // on the month as committed by enterMonth.
    w->dm().discard();
    w.reset();

    // Committing 1,200 changed records from a freshly opened window.
    w = std::make_unique<TF_jisseki_genba_sub>(site.genbaId, QDate(2013, 7, 1), QDate(2013, 7, 31));
    w->openData();
    data::DataSet &again = w->dm().CDS_JISSEKI_GENBA;
    {
        data::ControlsFreeze frozen(again);
        for (int i = 0; i < again.recordCount(); ++i) {
            again.moveTo(i);
            // Each record gets a remark carrying its own index, so every one of the records is
            // changed and sent by the commit.
            type(again, J::BIKOU, QStringLiteral("確認済 %1").arg(i));
            again.post();
        }
    }
    t.start();
    w->commit();
    // The count shown is the dataset's own when it is still open after the commit, otherwise the
    // number entered at the start.
    figure(QStringLiteral("commit %1 changed records").arg(again.isOpen() ? again.recordCount() : records), elapsedMs(t), 300);
    // Checked after the figure is printed, so a failed commit still shows its time before exiting
    // with 1.
    if (!w->committed()) {
        QTextStream(stderr) << "the commit failed" << Qt::endl;
        return 1;
    }
    return 0;
}
