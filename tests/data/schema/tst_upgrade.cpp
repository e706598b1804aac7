/*
 * Runs upgradeSchema on business databases that are created fresh and then altered by SQL scripts
 * into older or partial layouts. A current database must upgrade with no statements run and no
 * messages. One taken back by the downgrade script must return to the current catalog, with its
 * old break values moved into the new columns and the recreated generator procedure usable.
 * Upgrades must run only the statements for what is missing, run nothing on a second call, and
 * stop at a failing step after reporting it. UpgradeResult.executed lists the statements that ran,
 * and RecordingMessages collects what was reported.
 */
#include "data/Schema.h"
#include "data/SchemaUpgrade.h"
#include "db/DbError.h"
#include "db/SqlScript.h"
#include "db/Statement.h"
#include "support/RecordingMessages.h"
#include "support/SchemaCatalog.h"
#include "support/TempDatabase.h"

#include <QtTest>

using namespace tamarack;

namespace {

// Takes a current database back to the layout of the oldest release the upgrade knows.
const char *const downgrade = R"(
DROP PROCEDURE STR_GET_G_BUZAI_TSUKI_ID;
DROP GENERATOR GEN_G_BUZAI_TSUKI_ID;
DROP TABLE T_G_BUZAI_TSUKI;
ALTER TABLE T_KAISYA DROP K_HASU_KIRIAGE_FLG, DROP S_JIGYOSYA_NO, DROP S_TAX_RITSU, DROP K_HASU_PRINT_FLG;
ALTER TABLE T_SEIKYU DROP S_SYOKEI_HIKAZEI, DROP TAX_MANUAL_FLG, DROP S_TAX_RITSU;
ALTER TABLE T_S_MIDASHI DROP BUZAI_KIN_HIKAZEI;
ALTER TABLE T_S_BUZAI DROP KAZEI_KUBUN;
ALTER TABLE T_K_KUBUN DROP KYUKEI_JIKAN_D, DROP KYUKEI_JIKAN_N;
ALTER TABLE T_G_K_KUBUN DROP KYUKEI_JIKAN_D, DROP KYUKEI_JIKAN_N;
ALTER TABLE T_JISSEKI DROP K_KYUKEI_JIKAN_D, DROP K_KYUKEI_JIKAN_N;
ALTER TABLE T_KYUYO_MEISAI DROP KYUKEI_JIKAN_D, DROP KYUKEI_JIKAN_N;
ALTER TABLE T_SHIKAKU DROP KENTEI_SYU, DROP KENTEI_KYU;
ALTER TABLE T_GENBA DROP HAICHI_SYU, DROP HAICHI_RIYU, DROP HAICHI_KEN, DROP HAICHI_SU;
ALTER TABLE T_S_NINKU DROP S_KUBUN_NAME;
ALTER TABLE T_S_NINKU ADD S_KUBUN_NAME VARCHAR(10);
DROP INDEX T_J_BUZAI_GENBA_ID;
DROP INDEX T_SEIKYU_CUST_ID;
DROP INDEX T_KYUYO_SYAIN_ID;
INSERT INTO T_K_KUBUN (K_KUBUN_ID, K_KUBUN_CD, KYUKEI_JIKAN) VALUES ('0000000001', '001', 1.5);
INSERT INTO T_K_KUBUN (K_KUBUN_ID, K_KUBUN_CD, KYUKEI_JIKAN) VALUES ('0000000002', '002', NULL);
INSERT INTO T_G_K_KUBUN (G_K_KUBUN_ID, G_K_KUBUN_CD, KYUKEI_JIKAN) VALUES ('0000000001', '001', 0.75);
INSERT INTO T_JISSEKI (JISSEKI_ID, K_KYUKEI_JIKAN) VALUES ('0000000001', 2);
INSERT INTO T_KYUYO_MEISAI (KYUYO_ID, K_MEISAI_ID, KYUKEI_JIKAN) VALUES ('0000000001', '0000000001', 1);
)";

// Columns by name and type; the positions of the moved break columns are checked apart.
QStringList withoutPositions(const QStringList &catalog)
{
    QStringList out;
    for (QString line : catalog) {
        QStringList parts = line.split(u'|');
        // Only five-field catalog lines carry a column position as their second field. Dropping it
        // turns "T_K_KUBUN|6|KYUKEI_JIKAN_D|…" into "T_K_KUBUN|KYUKEI_JIKAN_D|…", so the restored
        // tables compare equal by name and type alone.
        if (parts.size() == 5)
            parts.removeAt(1);
        out << parts.join(u'|');
    }
    // Sorted so that the QCOMPARE of two catalogs does not depend on line order.
    out.sort();
    return out;
}

} // namespace

class TestUpgrade : public QObject {
    Q_OBJECT

private slots:
    void freshDatabaseRunsNothing()
    {
        test::TempDatabase tmp;
        db::Connection c;
        createBusinessDatabase(c, tmp.params());
        test::RecordingMessages messages;
        const UpgradeResult r = upgradeSchema(c, messages);
        QVERIFY(r.ok);
        QVERIFY(r.executed.isEmpty());
        QVERIFY(messages.entries.isEmpty());
    }

    void oldDatabaseIsRestoredWithItsData()
    {
        test::TempDatabase tmp;
        db::Connection c;
        createBusinessDatabase(c, tmp.params());
        const QStringList current = test::schemaCatalog(c);
        // The downgrade drops the newer objects and then inserts rows that hold only the old
        // single break column, which the upgrade must carry over.
        db::runSqlScript(c, QString::fromUtf8(downgrade));
        // Guards against a downgrade that changes nothing, which would let the restore check below
        // pass trivially.
        QVERIFY(test::schemaCatalog(c) != current);

        test::RecordingMessages messages;
        const UpgradeResult first = upgradeSchema(c, messages);
        QVERIFY2(first.ok, qPrintable(messages.texts().join(u'\n')));
        QVERIFY(!first.executed.isEmpty());
        QCOMPARE(withoutPositions(test::schemaCatalog(c)), withoutPositions(current));

        const QStringList after = test::schemaCatalog(c);
        // Each prefix fixes a moved break column at its position in the current layout; startsWith
        // ignores the type fields after the name.
        for (const char *line : {"T_K_KUBUN|6|KYUKEI_JIKAN_D|", "T_K_KUBUN|7|KYUKEI_JIKAN_N|",
                                 "T_G_K_KUBUN|8|KYUKEI_JIKAN_D|", "T_G_K_KUBUN|9|KYUKEI_JIKAN_N|",
                                 "T_JISSEKI|37|K_KYUKEI_JIKAN_D|", "T_JISSEKI|38|K_KYUKEI_JIKAN_N|",
                                 "T_KYUYO_MEISAI|16|KYUKEI_JIKAN_D|", "T_KYUYO_MEISAI|17|KYUKEI_JIKAN_N|"}) {
            const QString prefix = QString::fromLatin1(line);
            QVERIFY2(std::any_of(after.begin(), after.end(), [&](const QString &l) { return l.startsWith(prefix); }), line);
        }

        // The old single break becomes the late-night break; the daytime break starts empty.
        db::Statement k(c, u"SELECT KYUKEI_JIKAN, KYUKEI_JIKAN_D, KYUKEI_JIKAN_N FROM T_K_KUBUN ORDER BY K_KUBUN_ID"_qs);
        k.open();
        QVERIFY(k.fetch());
        // Rows are read in K_KUBUN_ID order. The first row's old break of 1.5 must arrive as raw
        // 15000, that is the value times 10000, in the late-night column, with its daytime column
        // NULL. The second row's NULL old break stays NULL.
        QCOMPARE(k.value(2).toDecimal(), Decimal4::fromRaw(15000));
        QVERIFY(k.value(1).isNull());
        QVERIFY(k.fetch());
        QVERIFY(k.value(2).isNull());
        k.closeCursor();
        // The same rule for the other tables: 0.75 becomes raw 7500, and the whole values 2 and 1
        // compare through fromInt.
        QCOMPARE(db::scalar(c, u"SELECT KYUKEI_JIKAN_N FROM T_G_K_KUBUN"_qs).toDecimal(), Decimal4::fromRaw(7500));
        QCOMPARE(db::scalar(c, u"SELECT K_KYUKEI_JIKAN_N FROM T_JISSEKI"_qs).toDecimal(), Decimal4::fromInt(2));
        QCOMPARE(db::scalar(c, u"SELECT KYUKEI_JIKAN_N FROM T_KYUYO_MEISAI"_qs).toDecimal(), Decimal4::fromInt(1));
        // The re-added tax column on the existing company row must get this value rather than
        // staying NULL.
        QCOMPARE(db::scalar(c, u"SELECT S_TAX_RITSU FROM T_KAISYA"_qs).toText(), u"あり"_qs);
        // The generator was dropped and recreated, so the first draw through the new procedure
        // returns 1.
        db::Statement p(c, u"EXECUTE PROCEDURE STR_GET_G_BUZAI_TSUKI_ID"_qs);
        p.execute();
        QCOMPARE(p.value(0).toInt(), 1);

        // Run again on the restored database, the upgrade finds nothing to do.
        const UpgradeResult second = upgradeSchema(c, messages);
        QVERIFY(second.ok);
        QVERIFY(second.executed.isEmpty());
    }

    void onlyTheMissingStepRuns()
    {
        test::TempDatabase tmp;
        db::Connection c;
        createBusinessDatabase(c, tmp.params());
        db::runSqlScript(c, u"ALTER TABLE T_KAISYA DROP K_HASU_PRINT_FLG;"_qs);
        test::RecordingMessages messages;
        const UpgradeResult r = upgradeSchema(c, messages);
        QVERIFY(r.ok);
        // With only one column missing, executed must hold exactly its ADD statement, in the text
        // form upgradeSchema produces, with a newline after the table name.
        QCOMPARE(r.executed, QStringList{u"ALTER TABLE T_KAISYA\nADD K_HASU_PRINT_FLG VARCHAR(2)"_qs});
    }

    // The man-day line's category name widens in place: its stored names stay, and a
    // category name of 20 characters fits afterwards.
    void categoryNameWidensKeepingItsRows()
    {
        test::TempDatabase tmp;
        db::Connection c;
        createBusinessDatabase(c, tmp.params());
        // Narrows the category name back to VARCHAR(10) and stores one short name, so the widening
        // step has a row to keep.
        db::runSqlScript(c, u"ALTER TABLE T_S_NINKU DROP S_KUBUN_NAME;\n"
                            "ALTER TABLE T_S_NINKU ADD S_KUBUN_NAME VARCHAR(10);\n"
                            "INSERT INTO T_S_NINKU (SEIKYU_ID, S_NINKU_ID, S_KUBUN_NAME) VALUES ('1', '1', '日勤');"_qs);
        const QString longName = u"日勤警備員　交通誘導２級　深夜"_qs;
        // Before the upgrade, the 15-character name does not fit in the narrow column, so the
        // update throws.
        QVERIFY_THROWS_EXCEPTION(db::DbError, db::exec(c, u"UPDATE T_S_NINKU SET S_KUBUN_NAME = :N"_qs, {{u"N"_qs, Value(longName)}}));
        test::RecordingMessages messages;
        const UpgradeResult r = upgradeSchema(c, messages);
        QVERIFY2(r.ok, qPrintable(messages.texts().join(u'\n')));
        // The column is altered in place rather than dropped and re-added, which is why the stored
        // name survives.
        QCOMPARE(r.executed, QStringList{u"ALTER TABLE T_S_NINKU ALTER S_KUBUN_NAME TYPE VARCHAR(20) CHARACTER SET SJIS_0208"_qs});
        QCOMPARE(db::scalar(c, u"SELECT S_KUBUN_NAME FROM T_S_NINKU"_qs).toText(), u"日勤"_qs);
        db::exec(c, u"UPDATE T_S_NINKU SET S_KUBUN_NAME = :N"_qs, {{u"N"_qs, Value(longName)}});
        QCOMPARE(db::scalar(c, u"SELECT S_KUBUN_NAME FROM T_S_NINKU"_qs).toText(), longName);
        // After widening, the column is seen as current, so a second upgrade runs nothing.
        QVERIFY(upgradeSchema(c, messages).executed.isEmpty());
    }

    void failingStepReportsItsMessageAndStops()
    {
        test::TempDatabase tmp;
        db::Connection c;
        createBusinessDatabase(c, tmp.params());
        // Without the old break column the copy of step 8 cannot run.
        db::runSqlScript(c, u"ALTER TABLE T_K_KUBUN DROP KYUKEI_JIKAN_D, DROP KYUKEI_JIKAN_N, DROP KYUKEI_JIKAN;\n"
                            "ALTER TABLE T_KAISYA DROP K_HASU_PRINT_FLG;"_qs);
        test::RecordingMessages messages;
        const UpgradeResult r = upgradeSchema(c, messages);
        QVERIFY(!r.ok);
        // The last error message names the failing release step and table.
        QCOMPARE(messages.texts(u"error"_qs).last(), u"ver.1.5.0 T_K_KUBUN 更新エラー"_qs);
        // Later steps are not tried.
        for (const QString &s : r.executed)
            QVERIFY(!s.contains(u"K_HASU_PRINT_FLG"_qs));
    }
};

QTEST_GUILESS_MAIN(TestUpgrade)
#include "tst_upgrade.moc"
