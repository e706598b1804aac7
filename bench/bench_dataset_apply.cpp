/*
 * Times the commit of changed work records through commitDataSets against a raw prepared UPDATE,
 * for N rows and then 10N rows. Each of the three ways gets a new database, appends n records to a
 * dataset and commits them as inserts. The ByVersion and AllColumns ways then re-read the rows,
 * edit every row and time a second commit. The Raw way instead closes our connection and times
 * rawUpdate on the same rows. The two dataset timings are each printed as a ratio to the raw one.
 */
#include "BenchDatabase.h"
#include "RawFirebird.h"
#include "core/ShiftJis.h"
#include "data/Keys.h"
#include "data/Provider.h"
#include "data/dataset/DataSet.h"
#include "db/Statement.h"

#include <QCoreApplication>
#include <map>

using namespace tamarack;
using namespace tamarack::data;
using namespace Firebird;

namespace {

const QString Select = QStringLiteral("SELECT * FROM T_JISSEKI");
const QString SelectWithVersion = QStringLiteral("SELECT T_JISSEKI.*, RDB$RECORD_VERSION FROM T_JISSEKI");

// n work records appended to the dataset (not yet written).
void appendRecords(DataSet &ds, int n)
{
    // Keys run from 1 to n, and dates cycle over 31 days, so i=40 gives July 10. Employee, site
    // and customer cycle over 400, 20 and 8. Each day runs from 08:00 UTC to 17:00 UTC.
    const QDate day(2013, 7, 1);
    ControlsFreeze freeze(ds);
    for (int i = 0; i < n; ++i) {
        const QDateTime start(day.addDays(i % 31), QTime(8, 0), Qt::UTC);
        ds.append();
        ds.field(u"JISSEKI_ID").setValue(Value(formatKey(i + 1)));
        ds.field(u"SORT_ID").setValue(Value(formatKey(i + 1)));
        ds.field(u"JISSEKI_DATE").setValue(Value(day.addDays(i % 31)));
        ds.field(u"SYAIN_ID").setValue(Value(formatKey(i % 400 + 1)));
        ds.field(u"GENBA_ID").setValue(Value(formatKey(i % 20 + 1)));
        ds.field(u"CUST_ID").setValue(Value(formatKey(i % 8 + 1)));
        ds.field(u"JOBAN").setValue(Value(start));
        ds.field(u"GEBAN").setValue(Value(start.addSecs(9 * 3600)));
        ds.field(u"S_JOBAN").setValue(Value(start));
        ds.field(u"S_GEBAN").setValue(Value(start.addSecs(9 * 3600)));
        ds.field(u"S_TANKA").setValue(Value(Decimal4::fromInt(18000)));
        ds.field(u"K_JOBAN").setValue(Value(start));
        ds.field(u"K_GEBAN").setValue(Value(start.addSecs(9 * 3600)));
        ds.post();
    }
}

// The same change as the dataset's through one prepared UPDATE by key, one transaction.
qint64 rawUpdate(const db::ConnectParams &p, int n)
{
    // The timer starts after attaching, so it covers begin, prepare, the n executes and the
    // commit, but not free.
    bench::raw::Attachment raw(p.database, p.user, p.password);
    QElapsedTimer t;
    t.start();
    ITransaction *tra = raw.begin();
    IStatement *st = raw.prepare(tra, "UPDATE T_JISSEKI SET S_TANKA = ?, BIKOU = ? WHERE JISSEKI_ID = ?");
    // "dvv" lays out S_TANKA as a BIGINT at scale -4, with two VARCHAR(40) fields in SJIS_0208.
    // 18600 is therefore sent as 186000000.
    bench::raw::Message in(raw.status, "dvv", 40);
    // The remark is sent as CP932 bytes because the message's text fields carry the column
    // character set.
    const QByteArray remark = *encodeCp932(QStringLiteral("単価改定(直接)"));
    for (int i = 0; i < n; ++i) {
        const QByteArray key = formatKey(i + 1).toLatin1();
        // One buffer serves every row; each set overwrites its field and clears its null flag.
        in.setInt(0, 18600LL * 10000);
        in.setText(1, remark.constData(), unsigned(remark.size()));
        in.setText(2, key.constData(), unsigned(key.size()));
        st->execute(&raw.status, tra, in.meta, in.buffer.data(), nullptr, nullptr);
    }
    tra->commit(&raw.status);
    const qint64 ms = t.elapsed();
    st->free(&raw.status);
    return ms;
}

} // namespace

// Work records written through dataset apply in one transaction, then all updated (the
// commit of a recalculation), side by side with the raw update: each row found by key and
// record version (the work-record datasets read it), then by every column (datasets whose
// query reads no version). bench_dataset_apply [N]
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // A missing argument gives 10000; a non-numeric argument makes toInt return 0.
    const int base = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
    enum class Way { ByVersion, AllColumns, Raw };
    for (const int n : {base, base * 10}) {
        // Each way starts from a new database holding the same rows.
        std::map<Way, qint64> ms;
        for (const Way way : {Way::ByVersion, Way::AllColumns, Way::Raw}) {
            bench::BenchDatabase db;
            DataSet ds(QStringLiteral("CDS_JISSEKI_GENBA"));
            // Only ByVersion reads RDB$RECORD_VERSION, and the same select is used again for the
            // re-read, so its rows carry versions at apply time.
            const QString select = way == Way::ByVersion ? SelectWithVersion : Select;
            fillDataSet(db.connection, ds, select);
            appendRecords(ds, n);
            QElapsedTimer t;
            t.start();
            QString error;
            if (!commitDataSets(db.connection, {{&ds, QStringLiteral("T_JISSEKI")}}, &error)) {
                QTextStream(stderr) << error << Qt::endl;
                return 1;
            }
            // All three ways perform the same insert, so it is reported once.
            if (way == Way::ByVersion)
                bench::report(QStringLiteral("insert through dataset apply, one transaction"), n, t.elapsed(),
                              QStringLiteral("rows"));
            if (way == Way::Raw) {
                db.connection.close(); // the raw attachment alone, as ours was
                ms[way] = rawUpdate(db.params, n);
                continue;
            }
            fillDataSet(db.connection, ds, select);
            {
                ControlsFreeze freeze(ds);
                for (ds.first(); !ds.eof(); ds.next()) {
                    ds.edit();
                    ds.field(u"S_TANKA").setValue(Value(Decimal4::fromInt(18500)));
                    ds.field(u"BIKOU").setValue(Value(QStringLiteral("単価改定")));
                    ds.post();
                }
            }
            // The restart keeps the re-read and the edits out of the measured commit.
            t.restart();
            if (!commitDataSets(db.connection, {{&ds, QStringLiteral("T_JISSEKI")}}, &error)) {
                QTextStream(stderr) << error << Qt::endl;
                return 1;
            }
            ms[way] = t.elapsed();
        }
        bench::raw::compare(QStringLiteral("commit of changed rows (ours: apply by key and record version; raw: UPDATE by key)"),
                            n, ms[Way::ByVersion], ms[Way::Raw], QStringLiteral("rows"));
        bench::raw::compare(QStringLiteral("commit of changed rows (ours: apply, all-columns check, rows read without version; raw: UPDATE by key)"),
                            n, ms[Way::AllColumns], ms[Way::Raw], QStringLiteral("rows"));
    }
    return 0;
}
