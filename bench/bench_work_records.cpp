/*
 * Benchmarks work-record handling on an embedded database seeded by the sample plan. Each site's
 * records are typed field by field into the `DM_db_jisseki` dataset and committed. Master rates
 * are then raised, the lookup is reopened, and every site is reloaded, recalculated and committed,
 * with each phase timed and reported. `SiteGrowth` then reads the first site's committed records
 * and lines once and copies them under fresh keys up to each size. At each size the rates are
 * raised again, `recalculatePeriod` is timed with peak memory, and a single engine-side `UPDATE`
 * of the same rows is timed beside it. Growth is cumulative, so each size adds only the difference
 * from the last.
 */
#include "BenchDatabase.h"
#include "PeakMemory.h"
#include "data/DMdb_lookup.h"
#include "data/Keys.h"
#include "data/MessageSink.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "work_records/DMdb_jisseki.h"
#include "work_records/sample/SamplePlan.h"

#include <QCoreApplication>
#include <QHash>
#include <sys/resource.h>

using namespace tamarack;
using namespace tamarack::work_records;

namespace {

// Warnings and errors go to stderr, information is dropped, and every confirmation returns true,
// so no step waits for an answer.
class QuietMessages : public MessageSink {
public:
    void warning(const QString &text) override { QTextStream(stderr) << text << Qt::endl; }
    void error(const QString &text) override { QTextStream(stderr) << text << Qt::endl; }
    void information(const QString &) override {}
    bool confirm(const QString &) override { return true; }
};

// Sets the field from text, as a keystroke would, so parsing and validation run. A rejected value
// throws with the reason; nothing in `main` catches it, so the run ends there.
void type(data::DataSet &ds, int column, const QString &text)
{
    QString why;
    if (!ds.field(column).setText(text, &why))
        throw std::runtime_error(why.toStdString());
}

// A single static stream over stdout, so every caller shares one buffer; `Qt::endl` flushes each
// printed line.
QTextStream &out()
{
    static QTextStream s(stdout);
    return s;
}

// Rows of a table as read: column names and values.
struct Rows {
    QStringList columns;
    std::vector<std::vector<Value>> rows;
};

// Column names are taken before fetching, so an index into `columns` is also the index into each
// row. Every matching row is held in memory.
Rows readRows(db::Connection &c, const QString &sql, const QString &genbaId)
{
    db::Statement q(c, sql);
    q.bind(QStringLiteral("GENBA_ID"), Value(genbaId));
    q.open();
    Rows r;
    for (int i = 0; i < q.columnCount(); ++i)
        r.columns << q.columnName(i);
    while (q.fetch())
        r.rows.push_back(q.row());
    return r;
}

// One positional marker per column, in the same order as `columns`, so a row from `readRows` binds
// by index. For example, table T with columns A and B gives `INSERT INTO T (A,B) VALUES (?,?)`.
QString insertSql(const QString &table, const QStringList &columns)
{
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.join(u','), marks.join(u','));
}

// A site's records with their lines, copied under new keys until the site has a given
// number of records: the scaling rows measure one site at 1x, 10x, 30x and 100x.
class SiteGrowth {
public:
    // Records are read in `SORT_ID` order and their lines are indexed by `JISSEKI_ID`. The count
    // starts at the records already present, so `growTo` adds only what is missing.
    SiteGrowth(db::Connection &c, const QString &genbaId) : m_c(c), m_genbaId(genbaId)
    {
        m_records = readRows(c, QStringLiteral("SELECT * FROM T_JISSEKI WHERE GENBA_ID = :GENBA_ID ORDER BY SORT_ID"), genbaId);
        m_teate = readRows(c, QStringLiteral("SELECT * FROM T_J_TEATE WHERE GENBA_ID = :GENBA_ID"), genbaId);
        m_buzai = readRows(c, QStringLiteral("SELECT * FROM T_J_BUZAI WHERE GENBA_ID = :GENBA_ID"), genbaId);
        m_count = int(m_records.rows.size());
        group(m_teate, m_teateOf);
        group(m_buzai, m_buzaiOf);
    }

    int records() const { return m_count; }
    // Counts lines from both tables against the records read at construction. For example, 300
    // records with 450 and 150 lines gives 2.00. Copies added later are not counted.
    double linesPerRecord() const { return double(m_teate.rows.size() + m_buzai.rows.size()) / double(m_records.rows.size()); }

    // Adds records until the site has `target`, inside one transaction with the three statements
    // prepared once. A target at or below the current count inserts nothing.
    void growTo(int target)
    {
        db::Transaction t(m_c);
        db::Statement records(m_c, insertSql(QStringLiteral("T_JISSEKI"), m_records.columns));
        db::Statement teate(m_c, insertSql(QStringLiteral("T_J_TEATE"), m_teate.columns));
        db::Statement buzai(m_c, insertSql(QStringLiteral("T_J_BUZAI"), m_buzai.columns));
        const int key = int(m_records.columns.indexOf(QStringLiteral("JISSEKI_ID")));
        const int sort = int(m_records.columns.indexOf(QStringLiteral("SORT_ID")));
        for (; m_count < target; ++m_count) {
            // Templates cycle through the records read at construction. With 50 of them, the copy
            // made when `m_count` is 50 repeats template 0. Copies keep the template's date, so
            // they stay inside the same period.
            std::vector<Value> row = m_records.rows[size_t(m_count) % m_records.rows.size()];
            // The template's own key is read before it is overwritten, because the lines are
            // grouped under that key.
            const QString source = row[size_t(key)].toText();
            const std::int64_t n = m_nextKey++;
            row[size_t(key)] = Value(formatKey(n));
            // `SORT_ID` takes the same number as the new key, so copies sort after the originals
            // in creation order.
            row[size_t(sort)] = Value(n);
            insert(records, row);
            copyLines(teate, m_teate, m_teateOf.value(source), QStringLiteral("J_TEATE_ID"), formatKey(n));
            copyLines(buzai, m_buzai, m_buzaiOf.value(source), QStringLiteral("J_BUZAI_ID"), formatKey(n));
        }
        t.commit();
    }

private:
    // Maps each record key to the indexes of its line rows. A record without lines has no entry,
    // so `value()` yields an empty list and `copyLines` copies nothing for it.
    static void group(const Rows &lines, QHash<QString, QList<int>> &by)
    {
        const int key = int(lines.columns.indexOf(QStringLiteral("JISSEKI_ID")));
        for (size_t i = 0; i < lines.rows.size(); ++i)
            by[lines.rows[i][size_t(key)].toText()].append(int(i));
    }

    // Binds by position 0 to n-1, which matches the marker order built by `insertSql`.
    static void insert(db::Statement &st, const std::vector<Value> &row)
    {
        for (size_t i = 0; i < row.size(); ++i)
            st.bind(int(i), row[i]);
        st.execute();
    }

    // Each line gets its own key from the same counter as the records, so no two copies share a
    // key. Each line's record column is pointed at the new record's key.
    void copyLines(db::Statement &st, const Rows &lines, const QList<int> &which, const QString &keyColumn,
                   const QString &recordKey)
    {
        const int key = int(lines.columns.indexOf(keyColumn));
        const int record = int(lines.columns.indexOf(QStringLiteral("JISSEKI_ID")));
        for (int i : which) {
            std::vector<Value> row = lines.rows[size_t(i)];
            row[size_t(key)] = Value(formatKey(m_nextKey++));
            row[size_t(record)] = Value(recordKey);
            insert(st, row);
        }
    }

    db::Connection &m_c;
    QString m_genbaId;
    Rows m_records, m_teate, m_buzai;
    QHash<QString, QList<int>> m_teateOf, m_buzaiOf;
    int m_count = 0;
    std::int64_t m_nextKey = 1000000000; // far above the keys the procedures draw
};

// Raises the rates again before each size, so the stored amounts no longer match them. The two
// rate tables are limited to the site; employee rates rise for everyone.
void raiseRates(db::Connection &c, const QString &genbaId)
{
    const std::vector<std::pair<QString, Value>> site{{QStringLiteral("G"), Value(genbaId)}};
    db::exec(c, QStringLiteral("UPDATE T_G_S_KUBUN SET TANKA = TANKA + 100, ZANGYO_TANKA = ZANGYO_TANKA + 100 WHERE GENBA_ID = :G"), site);
    db::exec(c, QStringLiteral("UPDATE T_G_K_KUBUN SET JIKAN_TANKA1 = JIKAN_TANKA1 + 10, HI_TANKA1 = HI_TANKA1 + 80 WHERE GENBA_ID = :G"), site);
    db::exec(c, QStringLiteral("UPDATE T_SYAIN SET JIKYU = JIKYU + 10, NIKKYU = NIKKYU + 80"));
}

// The site's records of the period rewritten by one statement in the engine, in one
// transaction: the columns a recalculation from raised rates changes. Milliseconds.
qint64 rewriteInEngine(db::Connection &c, const QString &genbaId, QDate from, QDate to)
{
    // Builds "S_TANKA = S_TANKA + 1, ..." for each listed column, so every matching row is
    // written. The timer starts before the transaction, so begin and commit are both inside the
    // measured time.
    QStringList sets;
    for (const char *column : {"S_TANKA", "S_TANKA_GAI", "S_KIHON_KIN", "S_ZANGYO_KIN", "S_GOKEI_KIN", "K_TANKA_HI",
                               "K_TANKA_JIKAN", "K_KIHON_KIN", "K_ZANGYO_KIN", "K_SHINYA_KIN", "K_KYUJITSU_KIN", "K_GOKEI_KIN"})
        sets << QStringLiteral("%1 = %1 + 1").arg(QLatin1String(column));
    QElapsedTimer t;
    t.start();
    db::Transaction tr(c);
    db::exec(c, QStringLiteral("UPDATE T_JISSEKI SET %1 WHERE GENBA_ID = :G AND JISSEKI_DATE >= :F AND JISSEKI_DATE <= :T")
                    .arg(sets.join(u", ")),
             {{QStringLiteral("G"), Value(genbaId)}, {QStringLiteral("F"), Value(from)}, {QStringLiteral("T"), Value(to)}});
    tr.commit();
    return t.elapsed();
}

} // namespace

// 10,000 work records over the 20 sites of the example company (embedded engine):
// typed through the engine, then recalculated from raised rates and committed. Then one
// site grown to 1k, 10k, 30k and 100k records (arguments: the largest size, then the
// number of records typed), each recalculated from raised rates as the command line does:
// the cost per record at each size against 1k shows whether the work stays linear, the
// peak memory above the start whether it stays flat.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // Both arguments are optional: the largest size defaults to 100000 and the typed total to
    // 10000. Sizes in the list above `largest` are skipped.
    const int largest = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    const int total = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 10000; // records typed over the 20 sites
    bench::BenchDatabase db;
    sample::MasterKeys keys;
    sample::writeMasters(db.connection, keys);
    const QVector<sample::SitePlan> sites = sample::writeSites(db.connection, keys);
    // Opened after the masters are written, so the lookup sees them.
    data::DM_db_lookup lookup(db.connection);
    lookup.openAll();
    QuietMessages messages;
    DM_db_jisseki dm(db.connection, lookup, messages);

    // Sorting makes the guard assignment repeatable. Because `entered` runs across all sites, the
    // rotation continues from site to site instead of restarting.
    QStringList guards = keys.guard.keys();
    guards.removeAll(QStringLiteral("139")); // has left
    guards.sort();
    // Integer division: 10000 over 20 sites gives 500 each, and 10010 would also give 500, so the
    // remainder is never typed.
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
        // The freeze scope closes before `elapsed()` is read, so releasing it counts as typing
        // time.
        t.start();
        {
            data::ControlsFreeze frozen(r);
            for (int i = 0; i < perSite; ++i, ++entered) {
                // Shifts cycle per site, and dates run `i % 31` days past the first, so they stay
                // within the month. For example, i = 40 gives the 10th.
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
        // Each site is committed on its own; a failure prints the reason and ends with exit code
        // 1.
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
    // Reopened so recalculation reads the raised rates rather than those cached before the
    // updates.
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
        // Read before the commit, while the datasets still hold their pending changes.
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
    bench::report(QStringLiteral("records recalculated from the masters (in memory, 20 sites)"), recalculated,
                  recalculating, QStringLiteral("records"));
    bench::report(QStringLiteral("changed rows committed (by key and record version, one transaction per site)"), written,
                  committing, QStringLiteral("rows"));

    // One site at growing sizes: the command line's recalculation (read, recalculated and
    // written in parts, one transaction), beside the same rows and columns rewritten by one
    // UPDATE in the engine.
    const QString genbaId = sites.front().genbaId;
    // Built after the commits above, so the templates are the first site's records as
    // recalculated.
    SiteGrowth growth(db.connection, genbaId);
    out() << "one site, whole recalculation (read, recalc and write of every record in parts of " << dm.recalcChunk
          << "); " << QString::number(growth.linesPerRecord(), 'f', 2) << " lines per record:" << Qt::endl;
    double perRecordAt1k = 0;
    // The sizes ascend, so the first one above `largest` ends the loop.
    for (int size : {1000, 10000, 30000, 100000}) {
        if (size > largest)
            break;
        // Growth is cumulative: going from 1000 to 10000 inserts 9000 copies.
        growth.growTo(size);
        raiseRates(db.connection, genbaId);
        lookup.openAll();
        const double mbBefore = bench::resetPeak();
        t.start();
        const std::optional<RecalcCount> count = dm.recalculatePeriod(genbaId, first, last, RecalcSide::All);
        const qint64 all = t.elapsed();
        // VmHWM is the process's peak resident size since the reset made just before the run.
        const double peakMb = bench::statusMb("VmHWM");
        // Every record of the site falls in the period, because copies keep template dates, so the
        // count must equal the size exactly.
        if (!count || count->records != size) {
            QTextStream(stderr) << "recalculated " << (count ? count->records : -1) << " of " << size << Qt::endl;
            return 1;
        }
        const qint64 anchor = rewriteInEngine(db.connection, genbaId, first, last);
        // Milliseconds are turned into microseconds per record. For example, 1000 records in 250
        // ms gives 250 µs, and 4000 records per second in the output.
        const double perRecord = double(all) * 1000.0 / size;
        if (size == 1000)
            perRecordAt1k = perRecord;
        out() << QStringLiteral("  %1 records (%2x): %3 ms (%4 rec/s, %5 changed), engine-side UPDATE of the same "
                                "rows %6 ms, ours/engine time %7; per record %8 us, ratio to 1x %9; memory: peak %10 MB, "
                                "%11 bytes per record above the %12 MB before")
                     .arg(size)
                     .arg(size / 1000)
                     .arg(all)
                     .arg(all > 0 ? QString::number(double(size) * 1000.0 / double(all), 'f', 0) : QStringLiteral("-"))
                     .arg(count->changed)
                     .arg(anchor)
                     .arg(anchor > 0 ? double(all) / double(anchor) : 0.0, 0, 'f', 2)
                     .arg(perRecord, 0, 'f', 1)
                     .arg(perRecordAt1k > 0 ? perRecord / perRecordAt1k : 0.0, 0, 'f', 2)
                     .arg(peakMb, 0, 'f', 0)
                     .arg(std::max(0.0, peakMb - mbBefore) * 1024 * 1024 / size, 0, 'f', 0)
                     .arg(mbBefore, 0, 'f', 0)
              << Qt::endl;
    }

    // `ru_maxrss` is in kilobytes on Linux, so dividing by 1024 gives MB. It covers the whole run,
    // not only the last size.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    out() << "peak memory: " << usage.ru_maxrss / 1024 << " MB (maximum resident set)" << Qt::endl;
    return 0;
}
