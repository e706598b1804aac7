#include "BenchDatabase.h"
#include "data/Keys.h"

#include <QCoreApplication>

using namespace tamarack;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    bench::BenchDatabase db;
    const int n = 10000;
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < n; ++i)
        drawKey(db.connection, QStringLiteral("STR_GET_JISSEKI_ID"));
    bench::report(QStringLiteral("keys drawn (own transaction each)"), n, t.elapsed(), QStringLiteral("keys"));
    return 0;
}
