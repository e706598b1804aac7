#pragma once

#include "data/MessageSink.h"
#include "data/Schema.h"
#include "db/Connection.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>
#include <functional>

namespace tamarack::bench {

// Whether the test server's environment names a Firebird server (source /tmp/tamarack-fbserver/env).
inline bool serverNamed()
{
    return !qEnvironmentVariableIsEmpty("TAMARACK_TEST_SERVER");
}

// A fresh business database: in a temporary folder (embedded engine), or on the test server over TCP,
// dropped again at the end.
struct BenchDatabase {
    enum Where { Embedded, Server };
    QTemporaryDir dir;
    db::ConnectParams params;
    db::Connection connection;

    explicit BenchDatabase(Where where = Embedded)
        : params(where == Embedded
                     ? db::ConnectParams{dir.filePath(QStringLiteral("BENCH.FDB")), QStringLiteral("SYSDBA"), QStringLiteral("bench")}
                     : db::ConnectParams{qEnvironmentVariable("TAMARACK_TEST_SERVER") + u':'
                                             + qEnvironmentVariable("TAMARACK_TEST_SERVER_DIR")
                                             + QStringLiteral("/BENCH_%1.FDB").arg(QCoreApplication::applicationPid()),
                                         qEnvironmentVariable("TAMARACK_TEST_SERVER_USER"),
                                         qEnvironmentVariable("TAMARACK_TEST_SERVER_PASSWORD")})
    {
        createBusinessDatabase(connection, params);
    }
    ~BenchDatabase()
    {
        try {
            if (connection.isOpen())
                connection.dropDatabase();
        } catch (...) {
        }
    }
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
