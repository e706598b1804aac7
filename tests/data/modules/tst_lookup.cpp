/*
 * Checks DM_db_lookup, which keeps copies of the eleven tables listed by DM_db_lookup::tables()
 * read over one connection. openAll opens every copy. A copy keeps the rows it was read with until
 * refresh reloads that table. When one table cannot be read, openAll returns false with the table
 * name in its error, and T_BUZAI's copy is still open.
 */
#include "data/DMdb_lookup.h"
#include "data/Schema.h"
#include "db/Statement.h"
#include "support/TempDatabase.h"

#include <QtTest>

using namespace tamarack;
using namespace tamarack::data;

class TestLookup : public QObject {
    Q_OBJECT

private slots:
    void opensElevenCopiesAndRefreshesOne()
    {
        test::TempDatabase tmp;
        db::Connection c;
        createBusinessDatabase(c, tmp.params());
        DM_db_lookup lookup(c);
        QCOMPARE(DM_db_lookup::tables().size(), 11);
        QVERIFY(lookup.openAll());
        for (const QString &t : DM_db_lookup::tables())
            QVERIFY2(lookup.copy(t).isOpen(), qPrintable(t));
        QCOMPARE(lookup.CDS_T_KAISYA().recordCount(), 1);
        QCOMPARE(lookup.CDS_T_KAISYA().field(u"GENBA_NAME").asText(), u"業務"_qs);
        QVERIFY(lookup.CDS_T_G_KUBUN().recordCount() > 0);
        QVERIFY(lookup.CDS_T_BUZAI().isReadOnly());

        db::exec(c, u"INSERT INTO T_BUZAI (BUZAI_ID, BUZAI_CD, BUZAI_NAME) VALUES ('0000000001', '001', 'カラーコーン')"_qs);
        // The copy still shows the rows from when it was opened, so the new row is not visible
        // yet.
        QCOMPARE(lookup.CDS_T_BUZAI().recordCount(), 0);
        QVERIFY(lookup.refresh(u"T_BUZAI"_qs));
        QCOMPARE(lookup.CDS_T_BUZAI().lookup(u"BUZAI_ID", Value(u"0000000001"_qs), u"BUZAI_NAME").toText(), u"カラーコーン"_qs);
    }

    void failedCopyIsReported()
    {
        test::TempDatabase tmp;
        db::Connection c;
        createBusinessDatabase(c, tmp.params());
        db::exec(c, u"DROP TABLE T_KOJO"_qs);
        DM_db_lookup lookup(c);
        QString error;
        // T_KOJO was dropped, so its copy cannot open, and the error names it.
        QVERIFY(!lookup.openAll(&error));
        QVERIFY(error.contains(u"T_KOJO"_qs));
        QVERIFY(lookup.CDS_T_BUZAI().isOpen());
        QVERIFY(!lookup.CDS_T_KOJO().isOpen());
    }
};

QTEST_GUILESS_MAIN(TestLookup)
#include "tst_lookup.moc"
