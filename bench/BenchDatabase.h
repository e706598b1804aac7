#pragma once

#include "data/Schema.h"
#include "db/Connection.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

namespace tamarack::bench {

// A fresh business database in a temporary folder (embedded engine).
struct BenchDatabase {
    QTemporaryDir dir;
    db::ConnectParams params{dir.filePath(QStringLiteral("BENCH.FDB")), QStringLiteral("SYSDBA"), QStringLiteral("bench")};
    db::Connection connection;

    BenchDatabase() { createBusinessDatabase(connection, params); }
};

inline void report(const QString &what, double count, qint64 ms, const QString &unit)
{
    QTextStream out(stdout);
    const double perSecond = ms > 0 ? count * 1000.0 / double(ms) : 0.0;
    out << what << ": " << QString::number(perSecond, 'f', 0) << ' ' << unit << "/s (" << qint64(count) << ' ' << unit
        << " in " << ms << " ms)" << Qt::endl;
}

} // namespace tamarack::bench
