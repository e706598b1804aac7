#include "BenchDatabase.h"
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
    double linesPerRecord() const { return double(m_teate.rows.size() + m_buzai.rows.size()) / double(m_records.rows.size()); }

    void growTo(int target)
    {
        db::Transaction t(m_c);
        db::Statement records(m_c, insertSql(QStringLiteral("T_JISSEKI"), m_records.columns));
        db::Statement teate(m_c, insertSql(QStringLiteral("T_J_TEATE"), m_teate.columns));
        db::Statement buzai(m_c, insertSql(QStringLiteral("T_J_BUZAI"), m_buzai.columns));
        const int key = int(m_records.columns.indexOf(QStringLiteral("JISSEKI_ID")));
        const int sort = int(m_records.columns.indexOf(QStringLiteral("SORT_ID")));
        for (; m_count < target; ++m_count) {
            std::vector<Value> row = m_records.rows[size_t(m_count) % m_records.rows.size()];
            const QString source = row[size_t(key)].toText();
            const std::int64_t n = m_nextKey++;
            row[size_t(key)] = Value(formatKey(n));
            row[size_t(sort)] = Value(n);
            insert(records, row);
            copyLines(teate, m_teate, m_teateOf.value(source), QStringLiteral("J_TEATE_ID"), formatKey(n));
            copyLines(buzai, m_buzai, m_buzaiOf.value(source), QStringLiteral("J_BUZAI_ID"), formatKey(n));
        }
        t.commit();
    }

private:
    static void group(const Rows &lines, QHash<QString, QList<int>> &by)
    {
        const int key = int(lines.columns.indexOf(QStringLiteral("JISSEKI_ID")));
        for (size_t i = 0; i < lines.rows.size(); ++i)
            by[lines.rows[i][size_t(key)].toText()].append(int(i));
    }

    static void insert(db::Statement &st, const std::vector<Value> &row)
    {
        for (size_t i = 0; i < row.size(); ++i)
            st.bind(int(i), row[i]);
        st.execute();
    }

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

void raiseRates(db::Connection &c, const QString &genbaId)
{
    const std::vector<std::pair<QString, Value>> site{{QStringLiteral("G"), Value(genbaId)}};
    db::exec(c, QStringLiteral("UPDATE T_G_S_KUBUN SET TANKA = TANKA + 100, ZANGYO_TANKA = ZANGYO_TANKA + 100 WHERE GENBA_ID = :G"), site);
    db::exec(c, QStringLiteral("UPDATE T_G_K_KUBUN SET JIKAN_TANKA1 = JIKAN_TANKA1 + 10, HI_TANKA1 = HI_TANKA1 + 80 WHERE GENBA_ID = :G"), site);
    db::exec(c, QStringLiteral("UPDATE T_SYAIN SET JIKYU = JIKYU + 10, NIKKYU = NIKKYU + 80"));
}

} // namespace

// 10,000 work records over the 20 sites of the example company (embedded engine):
// typed through the engine, then recalculated from raised rates and committed. Then one
// site grown to 1k, 10k, 30k and 100k records (arguments: the largest size, then the
// number of records typed), each
// loaded, recalculated from raised rates and committed: the cost per record at each
// size against 1k shows whether the work stays linear.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int largest = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    const int total = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 10000; // records typed over the 20 sites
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
    bench::report(QStringLiteral("records recalculated from the masters (in memory, 20 sites)"), recalculated,
                  recalculating, QStringLiteral("records"));
    bench::report(QStringLiteral("changed rows committed (all-columns check, one transaction per site)"), written,
                  committing, QStringLiteral("rows"));

    // One site at growing sizes: load, recalculation and commit of every record.
    const QString genbaId = sites.front().genbaId;
    SiteGrowth growth(db.connection, genbaId);
    out() << "one site, whole recalculation (load, recalc, commit of every row); "
          << QString::number(growth.linesPerRecord(), 'f', 2) << " lines per record:" << Qt::endl;
    double perRecordAt1k = 0;
    double recalcPerRecordAt1k = 0;
    for (int size : {1000, 10000, 30000, 100000}) {
        if (size > largest)
            break;
        growth.growTo(size);
        raiseRates(db.connection, genbaId);
        lookup.openAll();
        QElapsedTimer whole;
        whole.start();
        t.start();
        dm.open(genbaId, first, last);
        const qint64 load = t.elapsed();
        t.start();
        const int n = dm.recalculate(RecalcSide::All);
        const qint64 recalc = t.elapsed();
        const int changed = dm.CDS_JISSEKI_GENBA.changeCount();
        t.start();
        QString error;
        if (n != size || !dm.JISSEKI_GENBA_COMMIT(&error)) {
            QTextStream(stderr) << "recalculated " << n << " of " << size << ' ' << error << Qt::endl;
            return 1;
        }
        const qint64 commit = t.elapsed();
        const qint64 all = whole.elapsed();
        const double perRecord = double(all) * 1000.0 / size;
        const double recalcPerRecord = double(recalc) * 1000.0 / size;
        if (size == 1000) {
            perRecordAt1k = perRecord;
            recalcPerRecordAt1k = recalcPerRecord;
        }
        out() << QStringLiteral("  %1 records (%2x): %3 ms = load %4 + recalc %5 (%6 rec/s) + commit %7 (%8 rows "
                                "changed); per record %9 us, recalc %10 us; ratio to 1x: whole %11, recalc %12")
                     .arg(size)
                     .arg(size / 1000)
                     .arg(all)
                     .arg(load)
                     .arg(recalc)
                     .arg(recalc > 0 ? QString::number(double(size) * 1000.0 / double(recalc), 'f', 0) : QStringLiteral("-"))
                     .arg(commit)
                     .arg(changed)
                     .arg(perRecord, 0, 'f', 1)
                     .arg(recalcPerRecord, 0, 'f', 1)
                     .arg(perRecordAt1k > 0 ? perRecord / perRecordAt1k : 0.0, 0, 'f', 2)
                     .arg(recalcPerRecordAt1k > 0 ? recalcPerRecord / recalcPerRecordAt1k : 0.0, 0, 'f', 2)
              << Qt::endl;
    }

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    out() << "peak memory: " << usage.ru_maxrss / 1024 << " MB (maximum resident set)" << Qt::endl;
    return 0;
}
