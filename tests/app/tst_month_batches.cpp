/*
 * Runs the command-line program against one shared server database and checks that a month's batch
 * creates each owner's document only once, even when two runs race. init builds a fresh, uniquely
 * named database with `init --sample` for every test function, and cleanup drops it, so the
 * functions share no data. startCli launches the program with the server arguments; finish waits
 * for it and parses its tab-separated standard output into created and skipped owner codes.
 * twoDesksAtOnce runs two identical batches at once. batchBesideSingleCreation holds a guard's row
 * in its own transaction and checks that a batch waits for it and then skips that guard.
 */
#include "data/MonthBatch.h"
#include "db/Connection.h"
#include "db/Statement.h"
#include "db/Transaction.h"

#include <QDir>
#include <QProcess>
#include <QSet>
#include <QUuid>
#include <QtTest>

using namespace tamarack;

// Two desks running the same month through one server at the same moment: one document per
// customer and guard, and each run's report says truly what it did. Runs against the server
// CI starts on 127.0.0.1; skipped when none is configured.
class TestMonthBatches : public QObject {
    Q_OBJECT

    QString m_host, m_dir;
    db::ConnectParams m_params;
    QString m_file;

    QStringList desk() const
    {
        // Server, file and credentials go before the command's own arguments on every run.
        return {u"--server"_qs, m_host, u"--db"_qs, m_file, u"--user"_qs, m_params.user, u"--password"_qs, m_params.password};
    }

    QProcess *startCli(const QStringList &args)
    {
        // The process is parented to the test object, so cleanup can find and delete it through
        // findChildren.
        auto *p = new QProcess(this);
        p->start(QStringLiteral(TAMARACK_CLI), desk() + args);
        return p;
    }

    struct Report {
        int exitCode = -1;
        // Filled from lines whose first cell is 作成.
        QStringList created; // owner codes
        // Owner codes from lines whose first cell starts with スキップ.
        QStringList existing;
        QString err;
    };

    static Report finish(QProcess *p)
    {
        Report r;
        // Waits up to ten minutes (600000 ms), then kills the run.
        if (!p->waitForFinished(600000))
            p->kill();
        // A crash or kill reports -1, which no expected exit code matches.
        r.exitCode = p->exitStatus() == QProcess::NormalExit ? p->exitCode() : -1;
        r.err = QString::fromUtf8(p->readAllStandardError());
        const QStringList lines = QString::fromUtf8(p->readAllStandardOutput()).split(u'\n');
        for (const QString &line : lines) {
            const QStringList cells = line.split(u'\t');
            // Lines with fewer than two cells are ignored, such as the empty piece after the final
            // newline.
            if (cells.size() < 2)
                continue;
            if (cells[0] == u"作成")
                r.created << cells[1];
            else if (cells[0].startsWith(u"スキップ"))
                r.existing << cells[1];
        }
        return r;
    }

private slots:
    void init()
    {
        m_host = qEnvironmentVariable("TAMARACK_TEST_SERVER");
        m_dir = qEnvironmentVariable("TAMARACK_TEST_SERVER_DIR");
        // QSKIP in init skips the current test function, and cleanup then returns early because
        // m_host is empty.
        if (m_host.isEmpty() || m_dir.isEmpty())
            QSKIP("no Firebird test server configured (TAMARACK_TEST_SERVER)");
        // QUuid Id128 gives 32 hex digits with no braces, so each function gets its own
        // batches-<hex>.fdb.
        m_file = QDir(m_dir).filePath(u"batches-%1.fdb"_qs.arg(QUuid::createUuid().toString(QUuid::Id128)));
        // The database is addressed as host:path on the server.
        m_params = {m_host + u':' + m_file, qEnvironmentVariable("TAMARACK_TEST_SERVER_USER"),
                    qEnvironmentVariable("TAMARACK_TEST_SERVER_PASSWORD")};
        QProcess *sample = startCli({u"init"_qs, u"--sample"_qs});
        const Report r = finish(sample);
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    }

    void cleanup()
    {
        // Finished runs are children too, so this deletes every process the function started.
        for (QProcess *p : findChildren<QProcess *>()) { // a run a failed check left behind
            if (!p->waitForFinished(600000))
                p->kill();
            delete p;
        }
        if (m_file.isEmpty() || m_host.isEmpty())
            return;
        db::Connection c;
        c.open(m_params);
        c.dropDatabase(); // leave no file behind on the server
    }

    void twoDesksAtOnce_data()
    {
        QTest::addColumn<QStringList>("batch");
        QTest::addColumn<QString>("documents"); // owner codes of the documents written
        QTest::newRow("pay statements")
            << QStringList{u"payroll"_qs, u"batch"_qs, u"--year"_qs, u"2013"_qs, u"--month"_qs, u"7"_qs}
            << u"SELECT S.SYAIN_CD FROM T_KYUYO K JOIN T_SYAIN S ON S.SYAIN_ID = K.SYAIN_ID"_qs;
        QTest::newRow("invoices")
            << QStringList{u"invoices"_qs, u"batch"_qs, u"--year"_qs, u"2013"_qs, u"--month"_qs, u"7"_qs,
                           u"--closing-day"_qs, u"末日"_qs, u"--man-days"_qs, u"--materials"_qs}
            << u"SELECT C.CUST_CD FROM T_SEIKYU K JOIN T_CUSTMOR C ON C.CUST_ID = K.CUST_ID"_qs;
    }
    void twoDesksAtOnce()
    {
        QFETCH(QStringList, batch);
        QFETCH(QString, documents);
        // Both runs start before either is waited on, so they run at the same time. The two waits
        // only order how the results are collected.
        QProcess *first = startCli(batch);
        QProcess *second = startCli(batch);
        const Report a = finish(first);
        const Report b = finish(second);
        QVERIFY2(a.exitCode == 0, qPrintable(a.err));
        QVERIFY2(b.exitCode == 0, qPrintable(b.err));

        QStringList written;
        {
            db::Connection c;
            c.open(m_params);
            db::Statement q(c, documents);
            q.open();
            while (q.fetch())
                written << q.value(0).toText();
        }
        QVERIFY(!written.isEmpty());
        QCOMPARE(QSet<QString>(written.begin(), written.end()).size(), written.size()); // one per owner
        // Every owner was created by exactly one desk and found existing by the other.
        QStringList created = a.created + b.created;
        // An owner created by both desks would appear twice in created but once in written, so the
        // comparison fails.
        created.sort();
        written.sort();
        QCOMPARE(created, written);
        // Each desk must also have reported every owner exactly once, as either created or
        // skipped.
        QStringList seenA = a.created + a.existing, seenB = b.created + b.existing;
        seenA.sort();
        seenB.sort();
        QCOMPARE(seenA, written);
        QCOMPARE(seenB, written);
    }

    // A single creation saving a guard's new statement holds the guard's row; the batch of
    // another desk waits for it and then leaves that guard alone.
    void batchBesideSingleCreation()
    {
        db::Connection c;
        c.open(m_params);
        // Picks the lowest guard id with a 月払い pay type and a July 2013 record whose G_K_KUBUN_ID
        // is set.
        const QString guard = db::scalar(c, u"SELECT MIN(J.SYAIN_ID) FROM T_JISSEKI J JOIN T_SYAIN S ON S.SYAIN_ID = J.SYAIN_ID "
                                            "WHERE S.SHIKYU_KUBUN = '月払い' AND J.G_K_KUBUN_ID IS NOT NULL "
                                            "AND J.JISSEKI_DATE >= '2013-07-01' AND J.JISSEKI_DATE <= '2013-07-31'"_qs)
                                  .toText();
        QVERIFY(!guard.isEmpty());
        const QStringList args{u"payroll"_qs, u"batch"_qs, u"--year"_qs, u"2013"_qs, u"--month"_qs, u"7"_qs,
                               u"--from"_qs, u"2013/07/01"_qs, u"--to"_qs, u"2013/07/31"_qs, u"--pay-date"_qs, u"2013/08/10"_qs};
        QProcess *batch = nullptr;
        {
            // The lock and the inserted statement are held until commit, inside this transaction.
            db::Transaction save(c);
            data::lockBatchOwner(c, u"T_SYAIN"_qs, u"SYAIN_ID"_qs, guard);
            // This fixed row is the one extra statement the final count allows for.
            db::exec(c, u"INSERT INTO T_KYUYO (KYUYO_ID, KYUYO_NO, SYAIN_ID, S_DATE, E_DATE, KYUYO_Y, KYUYO_M) "
                        "VALUES ('S000000001', 'S-1', :SYAIN_ID, '2013-07-01', '2013-07-31', 2013, 7)"_qs,
                     {{u"SYAIN_ID"_qs, Value(guard)}});
            batch = startCli(args);
            QVERIFY(batch->waitForStarted());
            // The batch reaches the guard and waits for the row: it cannot finish meanwhile.
            QVERIFY(!batch->waitForFinished(2500));
            // Committing releases the guard's row, and only then can the batch go on.
            save.commit();
        }
        const Report r = finish(batch);
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QString code = db::scalar(c, u"SELECT SYAIN_CD FROM T_SYAIN WHERE SYAIN_ID = :ID"_qs, {{u"ID"_qs, Value(guard)}}).toText();
        // Having seen the committed statement, the batch must report the guard as existing and not
        // create a second one.
        QVERIFY(r.existing.contains(code));
        QVERIFY(!r.created.contains(code));
        QCOMPARE(db::scalar(c, u"SELECT COUNT(*) FROM T_KYUYO WHERE SYAIN_ID = :ID"_qs, {{u"ID"_qs, Value(guard)}}).toInt(), 1);
        // The table must hold exactly the batch's creations plus the row inserted above; for
        // example, 12 reported creations give 13 rows.
        QCOMPARE(db::scalar(c, u"SELECT COUNT(*) FROM T_KYUYO"_qs).toInt(), r.created.size() + 1);
    }
};

QTEST_GUILESS_MAIN(TestMonthBatches)
#include "tst_month_batches.moc"
