#include "BenchDatabase.h"
#include "data/DMdb_lookup.h"
#include "data/MessageSink.h"
#include "db/Statement.h"
#include "work_records/DMdb_jisseki.h"
#include "work_records/sample/SamplePlan.h"

#include <QCoreApplication>
#include <sys/resource.h>

using namespace tamarack;
using namespace tamarack::work_records;

namespace {

class QuietMessages : public MessageSink {
public:
    void warning(const QString &text) override { QTextStream(stderr) << text << Qt::endl; }
    void error(const QString &text) override { QTextStream(stderr) << text << Qt::endl; }
    void information(const QString &) override {}
    bool confirm(const QString &) override { return true; }
};

void type(data::DataSet &ds, int column, const QString &text)
{
    QString why;
    if (!ds.field(column).setText(text, &why))
        throw std::runtime_error(why.toStdString());
}

} // namespace

// 10,000 work records over the 20 sites of the example company (embedded engine):
// typed through the engine, then recalculated from raised rates and committed.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    bench::BenchDatabase db;
    sample::MasterKeys keys;
    sample::writeMasters(db.connection, keys);
    const QVector<sample::SitePlan> sites = sample::writeSites(db.connection, keys);
    data::DM_db_lookup lookup(db.connection);
    lookup.openAll();
    QuietMessages messages;
    DM_db_jisseki dm(db.connection, lookup, messages);

    QStringList guards = keys.guard.keys();
    guards.removeAll(QStringLiteral("139")); // has left
    guards.sort();
    const int total = 10000;
    const int perSite = total / int(sites.size());
    const QDate first(2013, 7, 1);
    const QDate last(2013, 7, 31);

    QElapsedTimer t;
    qint64 typing = 0;
    qint64 inserting = 0;
    int entered = 0;
    for (const sample::SitePlan &site : sites) {
        dm.open(site.genbaId, first, last);
        data::DataSet &r = dm.CDS_JISSEKI_GENBA;
        t.start();
        {
            data::ControlsFreeze frozen(r);
            for (int i = 0; i < perSite; ++i, ++entered) {
                const sample::ShiftPlan &s = site.shifts[i % site.shifts.size()];
                r.append();
                type(r, J::JISSEKI_DATE, first.addDays(i % 31).toString(QStringLiteral("yyyy/MM/dd")));
                type(r, J::SYAIN_ID, guards[entered % guards.size()]);
                type(r, J::S_JOBAN, s.start.toString(QStringLiteral("H:mm")));
                type(r, J::S_GEBAN, s.end.toString(QStringLiteral("H:mm")));
                type(r, J::G_S_KUBUN_ID, s.billing);
                type(r, J::G_K_KUBUN_ID, s.pay);
                r.post();
            }
        }
        typing += t.elapsed();
        t.start();
        QString error;
        if (!dm.JISSEKI_GENBA_COMMIT(&error)) {
            QTextStream(stderr) << error << Qt::endl;
            return 1;
        }
        inserting += t.elapsed();
    }
    bench::report(QStringLiteral("records typed through the engine (hours, amounts, lines)"), entered, typing,
                  QStringLiteral("records"));
    bench::report(QStringLiteral("new records committed with their lines"), entered, inserting, QStringLiteral("records"));

    // The masters change: every record's rates, hours and amounts follow on recalculation.
    db::exec(db.connection, QStringLiteral("UPDATE T_G_S_KUBUN SET TANKA = TANKA + 100, ZANGYO_TANKA = ZANGYO_TANKA + 100"));
    db::exec(db.connection, QStringLiteral("UPDATE T_G_K_KUBUN SET JIKAN_TANKA1 = JIKAN_TANKA1 + 10, HI_TANKA1 = HI_TANKA1 + 80"));
    db::exec(db.connection, QStringLiteral("UPDATE T_SYAIN SET JIKYU = JIKYU + 10, NIKKYU = NIKKYU + 80"));
    lookup.openAll();

    qint64 opening = 0;
    qint64 recalculating = 0;
    qint64 committing = 0;
    int recalculated = 0;
    int written = 0;
    for (const sample::SitePlan &site : sites) {
        t.start();
        dm.open(site.genbaId, first, last);
        opening += t.elapsed();
        t.start();
        recalculated += dm.recalculate(RecalcSide::All);
        recalculating += t.elapsed();
        written += dm.CDS_JISSEKI_GENBA.changeCount() + dm.CDS_J_TEATE.changeCount() + dm.CDS_J_BUZAI.changeCount();
        t.start();
        QString error;
        if (!dm.JISSEKI_GENBA_COMMIT(&error)) {
            QTextStream(stderr) << error << Qt::endl;
            return 1;
        }
        committing += t.elapsed();
    }
    bench::report(QStringLiteral("records loaded with their lines (site and period)"), recalculated, opening,
                  QStringLiteral("records"));
    bench::report(QStringLiteral("records recalculated from the masters"), recalculated, recalculating,
                  QStringLiteral("records"));
    bench::report(QStringLiteral("changed rows committed (all-columns check, one transaction per site)"), written,
                  committing, QStringLiteral("rows"));

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    QTextStream(stdout) << "peak memory: " << usage.ru_maxrss / 1024 << " MB (maximum resident set)" << Qt::endl;
    return 0;
}
