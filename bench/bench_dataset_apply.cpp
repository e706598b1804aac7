#include "BenchDatabase.h"
#include "data/Keys.h"
#include "data/Provider.h"
#include "data/dataset/DataSet.h"

#include <QCoreApplication>

using namespace tamarack;
using namespace tamarack::data;

// 10,000 work records written through dataset apply in one transaction, then all updated.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    bench::BenchDatabase db;
    const int n = 10000;
    const QString select = QStringLiteral("SELECT * FROM T_JISSEKI");

    DataSet ds(QStringLiteral("CDS_JISSEKI_GENBA"));
    fillDataSet(db.connection, ds, select);
    const QDate day(2013, 7, 1);
    {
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
    QElapsedTimer t;
    t.start();
    QString error;
    if (!commitDataSets(db.connection, {{&ds, QStringLiteral("T_JISSEKI")}}, &error)) {
        QTextStream(stderr) << error << Qt::endl;
        return 1;
    }
    bench::report(QStringLiteral("insert through dataset apply, one transaction"), n, t.elapsed(), QStringLiteral("rows"));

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
    t.restart();
    if (!commitDataSets(db.connection, {{&ds, QStringLiteral("T_JISSEKI")}}, &error)) {
        QTextStream(stderr) << error << Qt::endl;
        return 1;
    }
    bench::report(QStringLiteral("update through dataset apply (all-columns check), one transaction"), n, t.elapsed(),
                  QStringLiteral("rows"));
    return 0;
}
