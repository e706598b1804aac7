#include "data/settings/Config.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

using namespace tamarack;

namespace {

// CPU time of a process in clock ticks (user + system), -1 when it is gone.
long long cpuTicks(qint64 pid)
{
    QFile stat(u"/proc/%1/stat"_qs.arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 12 ? fields[11].toLongLong() + fields[12].toLongLong() : -1;
}

// Start-up is through when the program stops using the processor for two seconds.
bool waitUntilIdle(qint64 pid)
{
    QElapsedTimer clock;
    clock.start();
    long long last = cpuTicks(pid);
    while (clock.elapsed() < 180000) {
        QTest::qWait(2000);
        const long long now = cpuTicks(pid);
        if (now < 0)
            return false;
        if (now == last)
            return true;
        last = now;
    }
    return false;
}

} // namespace

// The desktop program itself, as a user's session starts and ends it.
class TestProgram : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString path(const QString &relative) const { return m_dir.filePath(relative); }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(u"FIREBIRD_LOCK"_qs); // as a user's session has it
        env.insert(u"HOME"_qs, path(u"home"_qs));
        env.insert(u"XDG_CONFIG_HOME"_qs, path(u"config"_qs));
        env.insert(u"TAMARACK_HOME"_qs, path(u"program"_qs));
        env.insert(u"QT_QPA_PLATFORM"_qs, u"offscreen"_qs);
        // The single-instance socket lives in the temporary folder: a private one keeps this
        // run apart from a program the same user has open elsewhere.
        env.insert(u"TMPDIR"_qs, path(u"tmp"_qs));
        return env;
    }

    void start(QProcess &p) const
    {
        p.setProcessEnvironment(environment());
        p.start(QStringLiteral(TAMARACK_PROGRAM), {});
    }

private slots:
    void initTestCase()
    {
        for (const char *folder : {"home", "config", "program", "backup", "tmp"})
            QDir(m_dir.path()).mkpath(QString::fromLatin1(folder));
        // A user who skips the data-selection dialog, backups into a folder of the test.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, path(u"config"_qs));
        qputenv("TAMARACK_HOME", path(u"program"_qs).toUtf8());
        settings::Config config = settings::Config::defaults();
        config.kankyo.DataSelectFlg = false;
        config.path.BACKUP_PATH = path(u"backup"_qs);
        config.saveEnvironment();
        config.saveDataSelectFlg();
    }

    // A logout sends SIGTERM: the program ends as if closed (automatic backup) with status 0.
    // A second start meanwhile says on stderr why it ends at once.
    void sigtermRunsTheNormalShutdown()
    {
        QProcess program;
        start(program);
        QVERIFY(program.waitForStarted());
        // Up once both databases of the fresh installation exist and the program has gone idle.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(path(u"program/data/DATA.FDB"_qs)) && QFile::exists(path(u"program/data/SAMPLE.FDB"_qs)),
                                 180000);
        QVERIFY(waitUntilIdle(program.processId()));

        QProcess second;
        start(second);
        QVERIFY(second.waitForFinished(30000));
        QCOMPARE(second.exitCode(), 0);
        QVERIFY2(QString::fromLocal8Bit(second.readAllStandardError()).contains(u"既に起動しています"_qs),
                 "the second start ended without a word");

        QCOMPARE(program.state(), QProcess::Running);
        ::kill(pid_t(program.processId()), SIGTERM);
        QVERIFY(program.waitForFinished(120000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        const QStringList backups = QDir(path(u"backup"_qs)).entryList({u"auto*.gbk"_qs}, QDir::Files);
        QVERIFY2(!backups.isEmpty(), program.readAllStandardError().constData());
        QVERIFY(QFileInfo(path(u"backup/"_qs) + backups.first()).size() > 0);
    }
};

QTEST_GUILESS_MAIN(TestProgram)
#include "tst_program.moc"
