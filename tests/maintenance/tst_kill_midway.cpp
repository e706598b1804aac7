#include "data/Schema.h"
#include "data/settings/SettingsSandbox.h"
#include "db/SqlScript.h"
#include "db/Statement.h"
#include "db/Services.h"
#include "maintenance/Backup.h"
#include "support/TempDatabase.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace tamarack;
using namespace Qt::StringLiterals;

namespace {

// Starts the command line and kills it (SIGKILL) as soon as `seam` appears on disk: the
// moment the operation has begun writing and has not finished. The killed process gets a
// lock folder of its own: a kill can leave the engine's shared lock files unusable for the
// processes that share them.
bool killWhenExists(const QStringList &args, const QString &seam)
{
    QTemporaryDir lockFolder;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"FIREBIRD_LOCK"_s, lockFolder.path());
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(TAMARACK_CLI), args);
    if (!p.waitForStarted())
        return false;
    QElapsedTimer t;
    t.start();
    while (!QFileInfo::exists(seam)) {
        if (p.state() == QProcess::NotRunning || t.elapsed() > 120000)
            return false;
        QThread::msleep(2);
    }
    p.kill();
    p.waitForFinished();
    return true;
}

int workRecords(db::Connection &c)
{
    return int(db::scalar(c, u"SELECT COUNT(*) FROM T_JISSEKI"_s).toInt());
}

} // namespace

// The command line killed in the middle of writing a file never leaves a cut-off file under
// the final name, nor a database path without a database.
class TestKillMidway : public QObject {
    Q_OBJECT
    SettingsSandbox m_sandbox;
    test::TempDatabase m_tmp;
    QTemporaryDir m_lockFolder;
    QString m_db;

private slots:
    void initTestCase()
    {
        // Never the lock folder other test programs share.
        qputenv("FIREBIRD_LOCK", QFile::encodeName(m_lockFolder.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_sandbox.iniFile().section(u'/', 0, -3)));
        m_db = m_tmp.path(u"DATA.FDB"_s);
        db::Connection c;
        createBusinessDatabase(c, test::embeddedParams(m_db));
        db::runSqlScript(c, uR"(SET TERM ^ ;
EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN
            WHILE (I < 100000) DO BEGIN
                INSERT INTO T_JISSEKI (JISSEKI_ID, JISSEKI_DATE, SYAIN_ID) VALUES (LPAD(:I, 10, '0'), TIMESTAMP '2013-07-01', '0000000001');
                I = I + 1;
            END END^
SET TERM ; ^
)"_s);
        db::exec(c, u"UPDATE T_KAISYA SET KAISYA_NAME = '元のデータ'"_s);
    }

    void killDuringBackup()
    {
        const QString out = m_tmp.path(u"B.GBK"_s);
        QVERIFY(killWhenExists({u"--db"_s, m_db, u"backup"_s, out}, out + u".part"_s));
        QVERIFY(!QFileInfo::exists(out));
    }

    void killDuringRestore()
    {
        const QString gbk = m_tmp.path(u"WHOLE.GBK"_s);
        QVERIFY(maintenance::backupBusinessDatabase(test::embeddedParams(m_db), gbk));
        {
            db::Connection c;
            c.open(test::embeddedParams(m_db));
            db::exec(c, u"UPDATE T_KAISYA SET KAISYA_NAME = '復元の前'"_s);
        }
        QVERIFY(killWhenExists({u"--db"_s, m_db, u"restore"_s, gbk}, m_db + u".restoring"_s));
        {
            db::Connection c;
            c.open(test::embeddedParams(m_db));
            QCOMPARE(db::scalar(c, u"SELECT KAISYA_NAME FROM T_KAISYA"_s).toText(), u"復元の前"_s);
            QCOMPARE(workRecords(c), 100000);
        }
        // The next restore is not stopped by what the killed one left.
        QProcess p;
        p.start(QStringLiteral(TAMARACK_CLI), {u"--db"_s, m_db, u"restore"_s, gbk});
        QVERIFY(p.waitForFinished(300000));
        QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
        db::Connection c;
        c.open(test::embeddedParams(m_db));
        QCOMPARE(db::scalar(c, u"SELECT KAISYA_NAME FROM T_KAISYA"_s).toText(), u"元のデータ"_s);
        QVERIFY(!QFileInfo::exists(m_db + u".restoring"_s));
    }

    // Restoring a cut-off backup from a terminal: the engine's question for the next volume
    // gets no terminal and no input to wait for, and the restore fails at once. (A backup of
    // an older program, which has no manifest to refuse it earlier, forced.)
    void cutBackupFromATerminalDoesNotWait()
    {
        const QString whole = m_tmp.path(u"T.GBK"_s);
        db::backupDatabase(test::embeddedParams(m_db), whole);
        QFile in(whole);
        QVERIFY(in.open(QIODevice::ReadOnly));
        const QString cut = m_tmp.path(u"T-CUT.GBK"_s);
        QFile out(cut);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(in.read(in.size() / 2));
        out.close();
        QProcess p; // `script` gives the command a terminal of its own; our end of its input stays open
        p.start(u"script"_s, {u"-qec"_s, u"'%1' --db '%2' restore --force '%3'"_s.arg(QStringLiteral(TAMARACK_CLI), m_db, cut),
                              u"/dev/null"_s});
        QVERIFY(p.waitForFinished(120000));
        QCOMPARE(p.exitCode(), 1);
        db::Connection c;
        c.open(test::embeddedParams(m_db));
        QCOMPARE(workRecords(c), 100000);
    }

    void killDuringInitLeavesNoDatabase()
    {
        const QString db = m_tmp.path(u"NEW.FDB"_s);
        QVERIFY(killWhenExists({u"--db"_s, db, u"init"_s, u"--sample"_s}, db + u".building"_s));
        QVERIFY(!QFileInfo::exists(db));
        QProcess p;
        p.start(QStringLiteral(TAMARACK_CLI), {u"--db"_s, db, u"init"_s});
        QVERIFY(p.waitForFinished(300000));
        QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
        QVERIFY(QFileInfo::exists(db));
    }
};

QTEST_GUILESS_MAIN(TestKillMidway)
#include "tst_kill_midway.moc"
