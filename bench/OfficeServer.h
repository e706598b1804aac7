#pragma once

// The Firebird server the office load test talks to: the one named by the test server's
// environment (TAMARACK_TEST_SERVER…), or one of its own on loopback, started and stopped with
// scripts/firebird-test-server.sh under a state folder and port of its own.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTextStream>

namespace tamarack::bench {

class OfficeServer {
public:
    QString host;     // "127.0.0.1" or "127.0.0.1/3052"
    QString dir;      // a folder the server writes, for the databases and backups
    QString user;
    QString password;
    QString pidFile;  // the server process's id, for its memory; empty when unknown
    QString failure;  // why no server could be had

    bool start()
    {
        if (!qEnvironmentVariableIsEmpty("TAMARACK_TEST_SERVER")) {
            host = qEnvironmentVariable("TAMARACK_TEST_SERVER");
            const QString port = qEnvironmentVariable("TAMARACK_FB_PORT");
            if (!port.isEmpty() && port != u"3050")
                host += u'/' + port;
            dir = qEnvironmentVariable("TAMARACK_TEST_SERVER_DIR");
            user = qEnvironmentVariable("TAMARACK_TEST_SERVER_USER");
            password = qEnvironmentVariable("TAMARACK_TEST_SERVER_PASSWORD");
            pidFile = qEnvironmentVariable("TAMARACK_FB_STATE", QStringLiteral("/tmp/tamarack-fbserver")) + QStringLiteral("/server.pid");
            return loopbackOnly();
        }
        // Own server: the state folder and the port (3052 unless TAMARACK_BENCH_PORT says
        // otherwise) reach the script through the environment that script() builds.
        m_state = QDir::tempPath() + QStringLiteral("/tamarack-bench-fbserver");
        m_port = qEnvironmentVariable("TAMARACK_BENCH_PORT", QStringLiteral("3052"));
        if (!script(QStringLiteral("start")))
            return false;
        // The started script leaves shell "export NAME=value" lines in the state folder; the
        // connection details are read from them.
        QFile env(m_state + QStringLiteral("/env"));
        if (!env.open(QIODevice::ReadOnly)) {
            failure = QStringLiteral("the server's environment file is missing");
            return false;
        }
        for (const QByteArray &line : env.readAll().split('\n')) {
            const QString text = QString::fromUtf8(line).remove(QStringLiteral("export ")).trimmed();
            const qsizetype eq = text.indexOf(u'=');
            const QString name = text.left(eq), value = text.mid(eq + 1);
            if (name == u"TAMARACK_TEST_SERVER")
                host = value + u'/' + m_port;
            else if (name == u"TAMARACK_TEST_SERVER_DIR")
                dir = value;
            else if (name == u"TAMARACK_TEST_SERVER_USER")
                user = value;
            else if (name == u"TAMARACK_TEST_SERVER_PASSWORD")
                password = value;
        }
        pidFile = m_state + QStringLiteral("/server.pid");
        // Marks the server as ours, so that stop() and the destructor run the script's stop for
        // it.
        m_own = true;
        return loopbackOnly();
    }

    // Clearing m_own means an explicit stop() followed by the destructor runs the script's stop
    // only once.
    void stop()
    {
        if (m_own)
            script(QStringLiteral("stop"));
        m_own = false;
    }

    ~OfficeServer() { stop(); }

    // Resident and peak memory of the server process in MB; {-1, -1} when unknown.
    std::pair<double, double> memoryMb() const
    {
        QFile pid(pidFile);
        if (!pid.open(QIODevice::ReadOnly))
            return {-1, -1};
        QFile status(QStringLiteral("/proc/%1/status").arg(QString::fromLatin1(pid.readAll().trimmed())));
        if (!status.open(QIODevice::ReadOnly))
            return {-1, -1};
        double rss = -1, peak = -1;
        for (const QByteArray &line : status.readAll().split('\n')) {
            // Status values are in kB, so "VmRSS:   204800 kB" gives 200 MB. A line that is
            // missing leaves its figure at -1.
            const double mb = line.mid(line.indexOf(':') + 1).trimmed().split(' ').value(0).toDouble() / 1024.0;
            if (line.startsWith("VmRSS:"))
                rss = mb;
            else if (line.startsWith("VmHWM:"))
                peak = mb;
        }
        return {rss, peak};
    }

private:
    QString m_state;
    QString m_port;
    bool m_own = false;

    // Traffic only to this machine.
    bool loopbackOnly()
    {
        if (!host.startsWith(QLatin1String("127.0.0.1"))) {
            failure = QStringLiteral("the server must be on 127.0.0.1, not %1").arg(host);
            return false;
        }
        return true;
    }

    // Runs the script under bash with the state folder and port added to the inherited
    // environment, and forwards its stderr. It waits up to 120 s, then kills the process and
    // allows 5 s more. A timeout, a crash or a nonzero exit sets failure and returns false.
    bool script(const QString &command)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TAMARACK_FB_STATE"), m_state);
        env.insert(QStringLiteral("TAMARACK_FB_PORT"), m_port);
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QStringLiteral("bash"), {QStringLiteral(TAMARACK_SOURCE_DIR "/scripts/firebird-test-server.sh"), command});
        if (!p.waitForFinished(120000)) {
            p.kill();
            p.waitForFinished(5000);
            failure = QStringLiteral("firebird-test-server.sh %1 did not finish").arg(command);
            return false;
        }
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            failure = QStringLiteral("firebird-test-server.sh %1 failed").arg(command);
            return false;
        }
        return true;
    }
};

} // namespace tamarack::bench
