#pragma once

#include "data/MessageSink.h"
#include "data/Schema.h"
#include "db/Connection.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>
#include <functional>

namespace tamarack::bench {

// A fresh business database in a temporary folder (embedded engine).
struct BenchDatabase {
    QTemporaryDir dir;
    db::ConnectParams params{dir.filePath(QStringLiteral("BENCH.FDB")), QStringLiteral("SYSDBA"), QStringLiteral("bench")};
    db::Connection connection;

    BenchDatabase() { createBusinessDatabase(connection, params); }
};

// A user who says nothing and answers yes.
class Quiet : public MessageSink {
public:
    void warning(const QString &) override {}
    void error(const QString &) override {}
    void information(const QString &) override {}
    bool confirm(const QString &) override { return true; }
};

// The milliseconds `work` took.
inline qint64 timed(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.elapsed();
}

inline void report(const QString &what, double count, qint64 ms, const QString &unit)
{
    QTextStream out(stdout);
    const double perSecond = ms > 0 ? count * 1000.0 / double(ms) : 0.0;
    out << what << ": " << QString::number(perSecond, 'f', 0) << ' ' << unit << "/s (" << qint64(count) << ' ' << unit
        << " in " << ms << " ms)" << Qt::endl;
}

} // namespace tamarack::bench
