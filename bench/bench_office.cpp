// The office on one server: N desks (processes) at once on the July 2013 example company, for
// N = 2, 4, 8, each round on a fresh database through a Firebird server on 127.0.0.1. Prints per
// N the saves per second, the save latency (p50, p95, max), the conflicts the desks were told
// of, lost updates and duplicate documents (both must be 0) and the server's memory; first the
// raw single-statement round trip as the anchor.
//
//   bench_office [SECONDS_PER_ROUND [DESKS…]]     default: 20 seconds, desks 2 4 8
//
// Uses the server of the test server's environment (TAMARACK_TEST_SERVER…) when it is set,
// otherwise starts one of its own with scripts/firebird-test-server.sh (state under the temporary
// folder, port TAMARACK_BENCH_PORT or 3052) and stops it at the end.
#include "OfficeDesk.h"
#include "OfficeServer.h"
#include "RawFirebird.h"

#include "work_records/sample/SampleData.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QUuid>

#include <algorithm>
#include <cmath>

using namespace tamarack;

namespace {

QTextStream &out()
{
    // One stream shared by main and the helpers, so their lines go out through the same buffer;
    // each Qt::endl flushes it.
    static QTextStream s(stdout);
    return s;
}

// Nearest-rank percentile on a sorted copy: index ceil(p·n) − 1, clamped to the last element. With
// 20 values, p = 0.95 gives index 18, the 19th value; p = 1.0 gives the maximum; 5 values at p =
// 0.5 give index 2, the median. An empty list gives 0.
double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t i = size_t(std::ceil(p * double(v.size()))) - 1;
    return v[std::min(i, v.size() - 1)];
}

QString ms(double v)
{
    return QString::number(v, 'f', 1) + QStringLiteral(" ms");
}

// The entry of a desk process. Arguments 2 to 7 are, in order, the desk number, database, user,
// backup folder, milliseconds and result file, exactly as runDesks passes them; the password comes
// from the environment. Database and dataset errors become a "fatal" entry, other exceptions are
// not caught.
int runDesk(const QStringList &args)
{
    bench::DeskPlan plan;
    plan.desk = args.value(2).toInt();
    plan.params = {args.value(3), args.value(4), qEnvironmentVariable("TAMARACK_DB_PASSWORD")};
    plan.backupFolder = args.value(5);
    plan.milliseconds = args.value(6).toLongLong();
    QFile result(args.value(7));
    QJsonObject json;
    try {
        json = bench::OfficeDesk(plan).run();
    } catch (const db::DbError &e) {
        json[u"fatal"_qs] = db::failureMessage(e, {});
    } catch (const data::DataSetError &e) {
        json[u"fatal"_qs] = e.message();
    }
    // The result is written even for a fatal error, so the parent can print it; exit code 1 marks
    // a fatal error or a result file that could not be opened.
    if (!result.open(QIODevice::WriteOnly))
        return 1;
    result.write(QJsonDocument(json).toJson(QJsonDocument::Compact));
    return json.contains(u"fatal"_qs) ? 1 : 0;
}

// A plain SELECT through the engine's own interfaces: the cost of one trip to the server.
void roundTripAnchor(const db::ConnectParams &params)
{
    // The same prepared statement is executed 2,000 times in one transaction, each execution timed
    // on its own, so prepare and commit stay out of the per-trip figures.
    constexpr int Trips = 2000;
    bench::raw::Attachment a(params.database, params.user, params.password);
    Firebird::ITransaction *tra = a.begin();
    Firebird::IStatement *st = a.prepare(tra, "SELECT 1 FROM RDB$DATABASE");
    Firebird::IMessageMetadata *meta = st->getOutputMetadata(&a.status);
    std::vector<unsigned char> buffer(meta->getMessageLength(&a.status));
    std::vector<double> trips;
    QElapsedTimer all;
    all.start();
    for (int i = 0; i < Trips; ++i) {
        QElapsedTimer t;
        t.start();
        st->execute(&a.status, tra, nullptr, nullptr, meta, buffer.data());
        trips.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    // The total also holds the per-trip timer overhead, so it can exceed the sum of the trips.
    const qint64 total = all.elapsed();
    meta->release();
    st->free(&a.status);
    tra->commit(&a.status);
    out() << "anchor: one statement round trip (SELECT 1, raw API) p50 " << QString::number(percentile(trips, 0.5), 'f', 3)
          << " ms, p95 " << QString::number(percentile(trips, 0.95), 'f', 3) << " ms (" << Trips << " trips in " << total
          << " ms)" << Qt::endl;
}

// Per round, the desks' counts are summed, their latencies joined into one list and their raised
// counts added up per record key; problems are lines printed under the round's figures.
struct RoundResult {
    int saves = 0, conflicts = 0, failures = 0, invoices = 0, statements = 0, backups = 0;
    std::vector<double> latencies;
    std::map<QString, int> raised;
    QStringList problems;
};

RoundResult runDesks(int desks, const db::ConnectParams &params, const QString &backupFolder, qint64 milliseconds,
                     bench::OfficeServer &server, double *peakRss)
{
    // The result files live only for this call and are all read before it returns.
    QTemporaryDir results;
    std::vector<std::unique_ptr<QProcess>> processes;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TAMARACK_DB_PASSWORD"), params.password); // not on the command line
    for (int d = 0; d < desks; ++d) {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(env);
        // Desks write straight to this console, so their messages appear while the round runs.
        p->setProcessChannelMode(QProcess::ForwardedChannels);
        // This same executable is started again with "--desk", which main hands to runDesk; the
        // argument order must match runDesk's indexes.
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--desk"), QString::number(d), params.database, params.user, backupFolder,
                  QString::number(milliseconds), results.filePath(QStringLiteral("desk%1.json").arg(d))});
        processes.push_back(std::move(p));
    }
    // Every desk ends by its own clock; one that hangs on a lock is stopped after a grace period.
    QElapsedTimer clock;
    clock.start();
    for (auto &p : processes) {
        // Waits in 500 ms steps, sampling the server's resident memory at each step for the
        // round's peak.
        while (!p->waitForFinished(500)) {
            *peakRss = std::max(*peakRss, server.memoryMb().first);
            // The grace period runs from the start of the round, not per desk: once milliseconds
            // plus 180 seconds have passed, every desk still running is killed after at most one
            // more wait.
            if (clock.elapsed() > milliseconds + 180000) {
                p->kill();
                p->waitForFinished(5000);
                break;
            }
        }
    }
    RoundResult r;
    for (int d = 0; d < desks; ++d) {
        QFile f(results.filePath(QStringLiteral("desk%1.json").arg(d)));
        // A desk that was killed or crashed before writing its file is reported here and adds
        // nothing to the sums.
        if (!f.open(QIODevice::ReadOnly)) {
            r.problems << QStringLiteral("desk %1 left no result (stopped or crashed)").arg(d);
            continue;
        }
        const QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
        if (o.contains(u"fatal"_qs)) {
            r.problems << QStringLiteral("desk %1: %2").arg(d).arg(o[u"fatal"_qs].toString());
            continue;
        }
        r.saves += o[u"saves"_qs].toInt();
        r.conflicts += o[u"conflicts"_qs].toInt();
        r.failures += o[u"failures"_qs].toInt();
        r.invoices += o[u"invoicesCreated"_qs].toInt();
        r.statements += o[u"statementsCreated"_qs].toInt();
        r.backups += o[u"backups"_qs].toInt();
        // The first failure is collapsed to one line so it fits the indented problem list.
        if (!o[u"firstFailure"_qs].toString().isEmpty())
            r.problems << QStringLiteral("desk %1: %2").arg(d).arg(o[u"firstFailure"_qs].toString().simplified());
        for (const QJsonValue v : o[u"latencies"_qs].toArray())
            r.latencies.push_back(v.toDouble());
        const QJsonObject raised = o[u"raised"_qs].toObject();
        for (auto it = raised.begin(); it != raised.end(); ++it)
            r.raised[it.key()] += it.value().toInt();
    }
    return r;
}

// Raises a desk reported as saved that the record does not hold.
int lostUpdates(db::Connection &c, const std::map<QString, int> &raised)
{
    // For each record, the counter bench::counterOf reads from the stored remark is taken as the
    // raises that reached the database; desks reporting 7 saves against a stored 5 give 2 lost, a
    // stored 9 gives 0, and a record not found counts all its raises as lost.
    int lost = 0;
    db::Statement q(c, QStringLiteral("SELECT BIKOU FROM T_JISSEKI WHERE JISSEKI_ID = :ID"));
    for (const auto &[id, count] : raised) {
        q.bind(u"ID"_qs, Value(id));
        q.open();
        const int stored = q.fetch() ? bench::counterOf(q.value(0).toText()) : 0;
        // The cursor is closed before the next open so the one prepared statement can be rebound
        // for each key.
        q.closeCursor();
        lost += std::max(0, count - stored);
    }
    return lost;
}

int duplicates(db::Connection &c, const QString &table, const QString &owner, const QString &year, const QString &month)
{
    // Rows of July 2013 grouped by owner, year and month; each group of N > 1 adds N − 1, so a
    // customer with 3 invoices adds 2, and COALESCE gives 0 when no group is duplicated. The names
    // are placed into the SQL text, so only table and column names belong here.
    return db::scalar(c, QStringLiteral("SELECT COALESCE(SUM(N - 1), 0) FROM (SELECT COUNT(*) AS N FROM %1 WHERE %3 = 2013 AND %4 = 7 "
                                        "GROUP BY %2, %3, %4 HAVING COUNT(*) > 1)")
                             .arg(table, owner, year, month))
        .toInt();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // A desk process is dispatched before any server is started or any round is run.
    if (args.value(1) == u"--desk")
        return runDesk(args);

    // Seconds are clamped to 1 to 600 and desk counts to 1 to 16; text that is not a number reads
    // as 0 and is clamped up to 1.
    const qint64 seconds = std::clamp<qint64>(args.value(1, QStringLiteral("20")).toLongLong(), 1, 600);
    std::vector<int> deskCounts;
    for (int i = 2; i < args.size(); ++i)
        deskCounts.push_back(std::clamp(args[i].toInt(), 1, 16));
    if (deskCounts.empty())
        deskCounts = {2, 4, 8};

    bench::OfficeServer server;
    if (!server.start()) {
        out() << "no Firebird server: " << server.failure << Qt::endl;
        return 1;
    }
    out() << "server " << server.host << ", " << seconds << " s per round" << Qt::endl;
    int exitCode = 0;
    bench::Quiet quiet;
    bool anchored = false;
    for (const int desks : deskCounts) {
        // A fresh database file per round, its name made unique by a UUID, so a round never reuses
        // an earlier round's data.
        const QString file = QDir(server.dir).filePath(QStringLiteral("office-%1-%2.fdb").arg(desks).arg(QUuid::createUuid().toString(QUuid::Id128)));
        const db::ConnectParams params{server.host + u':' + file, server.user, server.password};
        QElapsedTimer build;
        build.start();
        // A round whose database could not be created is skipped and the exit code set to 1; later
        // rounds still run.
        if (!work_records::createSampleDatabase(params, quiet)) {
            out() << "N=" << desks << ": the example company could not be created" << Qt::endl;
            exitCode = 1;
            continue;
        }
        // The anchor is measured once, on the first database created, and that database's creation
        // time is printed with it.
        if (!anchored) {
            out() << "example company created through the server in " << build.elapsed() << " ms" << Qt::endl;
            roundTripAnchor(params);
            anchored = true;
        }
        // The peak starts from the server's memory before any desk starts.
        double peakRss = server.memoryMb().first;
        const RoundResult r = runDesks(desks, params, server.dir, seconds * 1000, server, &peakRss);
        db::Connection check;
        check.open(params);
        const int lost = lostUpdates(check, r.raised);
        const int dupInvoices = duplicates(check, u"T_SEIKYU"_qs, u"CUST_ID"_qs, u"SEIKYU_Y"_qs, u"SEIKYU_M"_qs);
        const int dupStatements = duplicates(check, u"T_KYUYO"_qs, u"SYAIN_ID"_qs, u"KYUYO_Y"_qs, u"KYUYO_M"_qs);
        const int invoices = db::scalar(check, u"SELECT COUNT(*) FROM T_SEIKYU WHERE SEIKYU_Y = 2013 AND SEIKYU_M = 7"_qs).toInt();
        const int statements = db::scalar(check, u"SELECT COUNT(*) FROM T_KYUYO WHERE KYUYO_Y = 2013 AND KYUYO_M = 7"_qs).toInt();
        // The database is dropped only after every count has been read; each desk's backup file is
        // removed by its name.
        check.dropDatabase();
        for (int d = 0; d < desks; ++d)
            QFile::remove(QDir(server.dir).filePath(QStringLiteral("office-desk%1.gbk").arg(d)));

        const auto [rss, hwm] = server.memoryMb();
        // Saves per second divide by the nominal round length, not by the time the desks actually
        // ran.
        out() << "N=" << desks << ": " << QString::number(double(r.saves) / double(seconds), 'f', 1) << " saves/s ("
              << r.saves << " saves), save latency p50 " << ms(percentile(r.latencies, 0.5)) << ", p95 "
              << ms(percentile(r.latencies, 0.95)) << ", max " << ms(percentile(r.latencies, 1.0)) << "; conflicts reported "
              << r.conflicts << "; lost updates " << lost << "; duplicate invoices " << dupInvoices << " (of " << invoices
              << "), duplicate pay statements " << dupStatements << " (of " << statements << "); other failures "
              << r.failures << "; backups " << r.backups << "; server memory " << QString::number(peakRss, 'f', 0)
              << " MB resident at most during the round, " << QString::number(hwm, 'f', 0) << " MB peak since start"
              << Qt::endl;
        for (const QString &problem : r.problems)
            out() << "    " << problem << Qt::endl;
        // Lost updates, duplicates or any problem fail the run; reported conflicts and other
        // failures are printed but do not change the exit code.
        if (lost || dupInvoices || dupStatements || !r.problems.isEmpty())
            exitCode = 1;
    }
    server.stop();
    return exitCode;
}
