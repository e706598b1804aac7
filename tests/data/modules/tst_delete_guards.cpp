/*
 * Checks that the delete and save operations of DM_db_delete and DM_trigger remove, keep or move
 * the right rows. Each test runs against a fresh temporary business database loaded with the
 * fixture, through a new DM_db_m whose SQLC_DB connection and CDS_* datasets both the operations
 * and the checks use. The fixture holds two customers, two sites of customer 1 (site 0000000011
 * with one row in each of its own tables), one T_SYAIN row with its own rows, and one T_JISSEKI
 * work record with one row each in T_J_BUZAI and T_J_TEATE. Warnings raised by the operations are
 * collected in m_messages, emptied before each test.
 */
#include "data/DMdb_delete.h"
#include "data/DMdb_m.h"
#include "data/DMtrigger.h"
#include "data/Messages.h"
#include "data/Schema.h"
#include "db/SqlScript.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "support/RecordingMessages.h"
#include "support/TempDatabase.h"

#include <QtTest>

using namespace tamarack;
using namespace tamarack::data;

namespace {

// Two customers, two sites of customer 1 with their own rows, one guard, work records.
const char *const fixture = R"(
INSERT INTO T_CUSTMOR (CUST_ID, CUST_CD, CUST_NAME) VALUES ('0000000001', '001', '東和ビル管理');
INSERT INTO T_CUSTMOR (CUST_ID, CUST_CD, CUST_NAME) VALUES ('0000000002', '002', '南星建設');
INSERT INTO T_GENBA (GENBA_ID, GENBA_CD, CUST_ID, GENBA_NAME, G_KUBUN_ID) VALUES ('0000000011', '011', '0000000001', '東和第一ビル', '0000000001');
INSERT INTO T_GENBA (GENBA_ID, GENBA_CD, CUST_ID, GENBA_NAME, G_KUBUN_ID) VALUES ('0000000012', '012', '0000000001', '駅前工事', '0000000002');
INSERT INTO T_G_S_KUBUN (G_S_KUBUN_ID, G_S_KUBUN_CD, GENBA_ID) VALUES ('0000000021', '001', '0000000011');
INSERT INTO T_G_K_KUBUN (G_K_KUBUN_ID, G_K_KUBUN_CD, GENBA_ID) VALUES ('0000000031', '001', '0000000011');
INSERT INTO T_G_BUZAI (G_BUZAI_ID, GENBA_ID) VALUES ('0000000041', '0000000011');
INSERT INTO T_G_BUZAI_TSUKI (G_BUZAI_TSUKI_ID, GENBA_ID) VALUES ('0000000051', '0000000011');
INSERT INTO T_G_TEATE (G_TEATE_ID, GENBA_ID) VALUES ('0000000061', '0000000011');
INSERT INTO T_SYAIN (SYAIN_ID, SYAIN_CD, SYAIN_NAME) VALUES ('0000000071', '071', '佐藤一郎');
INSERT INTO T_SYAIN_SHIKAKU (S_SHIKAKU_ID, SYAIN_ID) VALUES ('0000000072', '0000000071');
INSERT INTO T_SYAIN_TEATE (S_TEATE_ID, SYAIN_ID) VALUES ('0000000073', '0000000071');
INSERT INTO T_SYAIN_KOJO (S_KOJO_ID, SYAIN_ID) VALUES ('0000000074', '0000000071');
INSERT INTO T_SYAIN_G_KUBUN (SYAIN_ID, G_KUBUN_ID) VALUES ('0000000071', '0000000001');
INSERT INTO T_JISSEKI (JISSEKI_ID, GENBA_ID, CUST_ID, G_KUBUN_ID, SYAIN_ID, G_S_KUBUN_ID, G_K_KUBUN_ID) VALUES ('0000000081', '0000000011', '0000000001', '0000000001', '0000000071', '0000000021', '0000000031');
INSERT INTO T_J_BUZAI (J_BUZAI_ID, JISSEKI_ID, GENBA_ID, CUST_ID, G_KUBUN_ID) VALUES ('0000000082', '0000000081', '0000000011', '0000000001', '0000000001');
INSERT INTO T_J_TEATE (J_TEATE_ID, JISSEKI_ID, GENBA_ID, CUST_ID, G_KUBUN_ID) VALUES ('0000000083', '0000000081', '0000000011', '0000000001', '0000000001');
)";

// Counts the rows of table, narrowed by where when it is not empty; where is pasted into the SQL
// as written, so callers pass fixed literals. For example count(c, "T_GENBA", "CUST_ID =
// '0000000002'") runs SELECT COUNT(*) FROM T_GENBA WHERE CUST_ID = '0000000002'.
qint64 count(db::Connection &c, const QString &table, const QString &where = QString())
{
    return db::scalar(c, u"SELECT COUNT(*) FROM "_qs + table + (where.isEmpty() ? QString() : u" WHERE "_qs + where)).toInt();
}

} // namespace

class TestDeleteGuards : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TempDatabase> m_tmp;
    // Recreated for each test so that no pending dataset change or open transaction carries over
    // from an earlier test.
    std::unique_ptr<DM_db_m> m_m;
    // Kept across tests, which is why init empties its entries before each one.
    test::RecordingMessages m_messages;

private slots:
    void init()
    {
        m_tmp = std::make_unique<test::TempDatabase>();
        m_m = std::make_unique<DM_db_m>();
        // The schema is built through m_m's own connection, so the operations under test read the
        // fixture rows without a second connection.
        createBusinessDatabase(m_m->SQLC_DB, m_tmp->params());
        db::runSqlScript(m_m->SQLC_DB, QString::fromUtf8(fixture));
        m_messages.entries.clear();
    }

    void cleanup()
    {
        // m_m goes first so that its connection is closed before the temporary database it points
        // at is removed.
        m_m.reset();
        m_tmp.reset();
    }

    void customerDeleteTakesItsSites()
    {
        DM_db_delete del(*m_m, m_messages);
        QVERIFY(del.CUST_DELETE(u"0000000001"_qs));
        db::Connection &c = m_m->SQLC_DB;
        // Only customer 0000000002 is left.
        QCOMPARE(count(c, u"T_CUSTMOR"_qs), 1);
        // Both sites in the fixture belong to customer 1, so neither may survive.
        QCOMPARE(count(c, u"T_GENBA"_qs), 0);
        // The sites' own rows and the work records stay.
        QCOMPARE(count(c, u"T_G_S_KUBUN"_qs), 1);
        QCOMPARE(count(c, u"T_JISSEKI"_qs), 1);
    }

    void siteAndEmployeeDeletesTakeTheirRows()
    {
        DM_db_delete del(*m_m, m_messages);
        db::Connection &c = m_m->SQLC_DB;
        // Site 0000000011 owns one row in each of the five tables checked below; site 0000000012
        // owns none.
        QVERIFY(del.GENBA_DELETE(u"0000000011"_qs));
        for (const char *t : {"T_G_S_KUBUN", "T_G_K_KUBUN", "T_G_BUZAI", "T_G_BUZAI_TSUKI", "T_G_TEATE"})
            QCOMPARE(count(c, QString::fromLatin1(t)), 0);
        // The other site, 0000000012, is untouched.
        QCOMPARE(count(c, u"T_GENBA"_qs), 1);
        QVERIFY(del.SYAIN_DELETE(u"0000000071"_qs));
        for (const char *t : {"T_SYAIN", "T_SYAIN_SHIKAKU", "T_SYAIN_TEATE", "T_SYAIN_KOJO", "T_SYAIN_G_KUBUN"})
            QCOMPARE(count(c, QString::fromLatin1(t)), 0);
        // The work record still names the deleted employee, so deleting an employee does not
        // cascade into T_JISSEKI.
        QCOMPARE(count(c, u"T_JISSEKI"_qs, u"SYAIN_ID = '0000000071'"_qs), 1);
    }

    void everyOperationIsRefusedWhileATransactionIsOpen()
    {
        DM_db_delete del(*m_m, m_messages);
        DM_trigger trig(*m_m);
        // A pending, unsaved edit to site 0000000011 gives GENBA_COMMIT something to write, so its
        // refusal below is a real refusal and not an empty save.
        m_m->openGenba(u"0000000011"_qs);
        m_m->CDS_GENBA.field(u"GENBA_NAME").setValue(Value(u"変更"_qs));
        m_m->CDS_GENBA.post();
        // A transaction opened by the caller on the same connection; every operation below must
        // return false and write nothing while it is open.
        db::Transaction open(m_m->SQLC_DB);
        QVERIFY(!del.CUST_DELETE(u"0000000001"_qs));
        QVERIFY(!del.GENBA_DELETE(u"0000000011"_qs));
        QVERIFY(!del.SYAIN_DELETE(u"0000000071"_qs));
        QVERIFY(!trig.GENBA_COMMIT());
        QVERIFY(!trig.GENBA_TRIGER(u"0000000002"_qs, u"0000000011"_qs, u"0000000001"_qs));
        QVERIFY(!trig.SYAIN_COMMIT());
        // After the rollback nothing written inside the transaction could remain; the counts below
        // show nothing was written before it either.
        open.rollback();
        QCOMPARE(count(m_m->SQLC_DB, u"T_CUSTMOR"_qs), 2);
        QCOMPARE(count(m_m->SQLC_DB, u"T_GENBA"_qs, u"GENBA_NAME = '変更'"_qs), 0);
        // The refused save keeps the edit pending, so it can be saved again once the transaction
        // is gone.
        QVERIFY(m_m->CDS_GENBA.hasPendingChanges());
    }

    void siteSaveMovesWorkRecordsToTheNewCustomer()
    {
        DM_trigger trig(*m_m);
        m_m->openGenba(u"0000000011"_qs);
        m_m->CDS_GENBA.field(u"CUST_ID").setValue(Value(u"0000000002"_qs));
        m_m->CDS_GENBA.post();
        QString error;
        // Arguments are the new customer, the site, then the duty category; 0000000003 differs
        // from the fixture's 0000000001, so every work row must be rewritten.
        QVERIFY2(trig.GENBA_TRIGER(u"0000000002"_qs, u"0000000011"_qs, u"0000000003"_qs, &error), qPrintable(error));
        db::Connection &c = m_m->SQLC_DB;
        for (const char *t : {"T_JISSEKI", "T_J_BUZAI", "T_J_TEATE"})
            QCOMPARE(count(c, QString::fromLatin1(t), u"CUST_ID = '0000000002' AND G_KUBUN_ID = '0000000003'"_qs), 1);
        QCOMPARE(count(c, u"T_GENBA"_qs, u"GENBA_ID = '0000000011' AND CUST_ID = '0000000002'"_qs), 1);
        // The site row is saved in the same call, so the dataset has no pending change left.
        QVERIFY(!m_m->CDS_GENBA.hasPendingChanges());
    }

    // Saved with the customer and duty category its work records already have, a site leaves
    // them unwritten: a new record version would read as another desk's change to an entry
    // window holding them.
    void siteSaveLeavesWorkRecordsThatAlreadyFollow()
    {
        DM_trigger trig(*m_m);
        db::Connection &c = m_m->SQLC_DB;
        const QString recordsOfSite = u" FROM T_JISSEKI WHERE GENBA_ID = '0000000011'"_qs;
        // MIN over the site's work records picks the customer and category they already carry; the
        // fixture has one record, so these are 0000000001 and 0000000001.
        const QString cust = db::scalar(c, u"SELECT MIN(CUST_ID)"_qs + recordsOfSite).toText();
        const QString kubun = db::scalar(c, u"SELECT MIN(G_KUBUN_ID)"_qs + recordsOfSite).toText();
        auto versions = [&] { return db::scalar(c, u"SELECT LIST(RDB$RECORD_VERSION)"_qs + recordsOfSite).toText(); };
        const QString before = versions();
        // A non-empty version list makes the later comparison meaningful; an empty list would
        // match trivially.
        QVERIFY(!before.isEmpty());
        m_m->openGenba(u"0000000011"_qs);
        m_m->CDS_GENBA.field(u"GENBA_NAME").setValue(Value(u"変更"_qs));
        m_m->CDS_GENBA.post();
        QString error;
        QVERIFY2(trig.GENBA_TRIGER(cust, u"0000000011"_qs, kubun, &error), qPrintable(error));
        // Unchanged versions mean no work row was rewritten, while the site row itself was saved.
        QCOMPARE(versions(), before);
        QCOMPARE(count(c, u"T_GENBA"_qs, u"GENBA_NAME = '変更'"_qs), 1);
    }

    void conflictingSiteSaveMovesNothing()
    {
        DM_trigger trig(*m_m);
        m_m->openGenba(u"0000000011"_qs);
        m_m->CDS_GENBA.field(u"CUST_ID").setValue(Value(u"0000000002"_qs));
        m_m->CDS_GENBA.post();
        // A second connection stands for another desk; its update commits after this dataset read
        // site 0000000011.
        db::Connection other;
        other.open(m_tmp->params());
        db::exec(other, u"UPDATE T_GENBA SET GENBA_NAME = '他の端末' WHERE GENBA_ID = '0000000011'"_qs);
        QString error;
        // The site row changed since the read, so the call fails with the conflict message.
        QVERIFY(!trig.GENBA_TRIGER(u"0000000002"_qs, u"0000000011"_qs, u"0000000001"_qs, &error));
        QCOMPARE(error, messages::conflict());
        // The work record keeps customer 1: no move happens when the site save conflicts.
        QCOMPARE(count(m_m->SQLC_DB, u"T_JISSEKI"_qs, u"CUST_ID = '0000000001'"_qs), 1);
        QCOMPARE(m_m->CDS_GENBA.field(u"CUST_ID").asText(), u"0000000002"_qs);
        // Both the edited customer and the pending state survive, so the user's change is not
        // lost.
        QVERIFY(m_m->CDS_GENBA.hasPendingChanges());
    }

    void newSiteAndEmployeeSaveWithTheirRows()
    {
        DM_trigger trig(*m_m);
        // An empty key opens the site dataset with no rows, ready for a new site.
        m_m->openGenba(QString());
        QCOMPARE(m_m->CDS_GENBA.recordCount(), 0);
        m_m->CDS_GENBA.append();
        m_m->CDS_GENBA.field(u"GENBA_ID").setValue(Value(u"0000000013"_qs));
        m_m->CDS_GENBA.field(u"GENBA_CD").setValue(Value(u"013"_qs));
        m_m->CDS_GENBA.post();
        m_m->CDS_G_TEATE.append();
        m_m->CDS_G_TEATE.field(u"G_TEATE_ID").setValue(Value(u"0000000062"_qs));
        // The T_G_TEATE row points at the new site's key, so GENBA_COMMIT must write the site and
        // its row together.
        m_m->CDS_G_TEATE.field(u"GENBA_ID").setValue(Value(u"0000000013"_qs));
        m_m->CDS_G_TEATE.post();
        QVERIFY(trig.GENBA_COMMIT());
        QCOMPARE(count(m_m->SQLC_DB, u"T_G_TEATE"_qs, u"GENBA_ID = '0000000013'"_qs), 1);

        m_m->openSyain(u"0000000071"_qs);
        // The fixture's only T_SYAIN_KOJO row for this employee is removed; the count of 0 below
        // shows the removal reached the database.
        m_m->CDS_SYAIN_KOJO.remove();
        m_m->CDS_SYAIN.field(u"SYAIN_NAME").setValue(Value(u"佐藤 一郎"_qs));
        m_m->CDS_SYAIN.post();
        QVERIFY(trig.SYAIN_COMMIT());
        QCOMPARE(count(m_m->SQLC_DB, u"T_SYAIN_KOJO"_qs), 0);
        QCOMPARE(db::scalar(m_m->SQLC_DB, u"SELECT SYAIN_NAME FROM T_SYAIN"_qs).toText(), u"佐藤 一郎"_qs);
    }

    void usedCategoryCannotBeDeleted()
    {
        DM_db_delete del(*m_m, m_messages);
        // Both categories are named by work record 0000000081, so each check returns false and
        // adds one warning, two in all.
        QVERIFY(!del.G_S_KUBUN_DELETE_CHK(u"0000000021"_qs));
        QVERIFY(!del.G_K_KUBUN_DELETE_CHK(u"0000000031"_qs));
        QCOMPARE(m_messages.texts(u"warning"_qs),
                 (QStringList{u"実績入力で使用されているので削除できません。"_qs, u"実績入力で使用されているので削除できません。"_qs}));
        db::exec(m_m->SQLC_DB, u"DELETE FROM T_JISSEKI"_qs);
        // With no work record left, neither category is in use any more and both checks pass.
        QVERIFY(del.G_S_KUBUN_DELETE_CHK(u"0000000021"_qs));
        QVERIFY(del.G_K_KUBUN_DELETE_CHK(u"0000000031"_qs));
        // A key is only ever a value: a quote in it changes nothing.
        QVERIFY(del.G_S_KUBUN_DELETE_CHK(u"'OR''='"_qs));
    }
};

QTEST_GUILESS_MAIN(TestDeleteGuards)
#include "tst_delete_guards.moc"
