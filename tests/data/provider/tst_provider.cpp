#include "data/Messages.h"
#include "data/Provider.h"
#include "data/Schema.h"
#include "data/dataset/DataSet.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "support/TempDatabase.h"

#include <QtTest>

using namespace tamarack;
using namespace tamarack::data;

namespace {
const QString selectAll = QStringLiteral("SELECT * FROM T_BUZAI ORDER BY BUZAI_CD");
const QString selectWithVersions = QStringLiteral("SELECT T_BUZAI.*, RDB$RECORD_VERSION FROM T_BUZAI ORDER BY BUZAI_CD");

QStringList tableRows(db::Connection &c)
{
    QStringList out;
    db::Statement st(c, u"SELECT BUZAI_ID, BUZAI_CD, BUZAI_NAME, TANKA FROM T_BUZAI ORDER BY BUZAI_ID"_qs);
    st.open();
    while (st.fetch())
        out << QStringList{st.value(0).toText(), st.value(1).toText(), st.value(2).toText(), st.value(3).toText()}.join(u'|');
    return out;
}
}

class TestProvider : public QObject {
    Q_OBJECT

    // The first material's name changed in the dataset, not yet saved.
    static void renameFirst(DataSet &ds, const QString &name)
    {
        QVERIFY(ds.locate(u"BUZAI_CD", Value(u"001"_qs)));
        ds.edit();
        ds.field(u"BUZAI_NAME").setValue(Value(name));
        ds.post();
    }

    std::unique_ptr<test::TempDatabase> m_tmp;
    db::Connection m_a; // this desk
    db::Connection m_b; // another desk

private slots:
    void init()
    {
        m_tmp = std::make_unique<test::TempDatabase>();
        createBusinessDatabase(m_a, m_tmp->params());
        m_b.open(m_tmp->params());
        db::exec(m_a, u"INSERT INTO T_BUZAI (BUZAI_ID, BUZAI_CD, BUZAI_NAME, TANKA) VALUES ('0000000001', '001', 'カラーコーン', 300)"_qs);
        db::exec(m_a, u"INSERT INTO T_BUZAI (BUZAI_ID, BUZAI_CD, BUZAI_NAME, TANKA) VALUES ('0000000002', '002', '誘導灯', 0.1 + 0.2)"_qs);
    }

    void cleanup()
    {
        m_b.close();
        m_a.close();
        m_tmp.reset();
    }

    void insertModifyDeleteRoundTrip()
    {
        DataSet ds(u"CDS_BUZAI"_qs);
        fillDataSet(m_a, ds, selectAll);
        QCOMPARE(ds.recordCount(), 2);
        QCOMPARE(ds.fieldDefs().at(ds.fieldIndex(u"BUZAI_NAME")).length, 100); // bytes: VARCHAR(50)
        ds.append();
        ds.field(u"BUZAI_ID").setValue(Value(u"0000000003"_qs));
        ds.field(u"BUZAI_CD").setValue(Value(u"003"_qs));
        ds.field(u"BUZAI_NAME").setValue(Value(u"誘導棒1～2"_qs)); // typed the Windows way
        ds.field(u"TANKA").setValue(Value(Decimal4::fromRaw(12345)));
        ds.post();
        QVERIFY(ds.locate(u"BUZAI_CD", Value(u"002"_qs)));
        ds.edit();
        ds.field(u"BUZAI_NAME").setValue(Value(u"誘導灯（LED）"_qs)); // its TANKA is 0.30000000000000004 in the file
        ds.post();
        QVERIFY(ds.locate(u"BUZAI_CD", Value(u"001"_qs)));
        ds.remove();

        QString error;
        QVERIFY2(commitDataSets(m_a, {{&ds, u"T_BUZAI"_qs}}, &error), qPrintable(error));
        QVERIFY(!ds.hasPendingChanges());
        QCOMPARE(tableRows(m_b), (QStringList{u"0000000002|002|誘導灯（LED）|0.3"_qs, u"0000000003|003|誘導棒1～2|1.2345"_qs}));
    }

    // Another desk changed the row meanwhile: the whole save is rolled back and the edits stay.
    void conflictRollsBackAndKeepsEdits_data()
    {
        QTest::addColumn<QString>("otherDesk");
        QTest::newRow("changed") << u"UPDATE T_BUZAI SET TANKA = 350 WHERE BUZAI_ID = '0000000001'"_qs;
        QTest::newRow("deleted") << u"DELETE FROM T_BUZAI WHERE BUZAI_ID = '0000000001'"_qs;
        // Columns that were empty when read must still be empty.
        QTest::newRow("empty text filled in") << u"UPDATE T_BUZAI SET TANI = '個' WHERE BUZAI_ID = '0000000001'"_qs;
        QTest::newRow("empty price filled in") << u"UPDATE T_BUZAI SET G_TANKA = 120 WHERE BUZAI_ID = '0000000001'"_qs;
        QTest::newRow("price emptied") << u"UPDATE T_BUZAI SET TANKA = NULL WHERE BUZAI_ID = '0000000001'"_qs;
    }

    void conflictRollsBackAndKeepsEdits()
    {
        QFETCH(QString, otherDesk);
        DataSet ds(u"CDS_BUZAI"_qs);
        fillDataSet(m_a, ds, selectAll);
        ds.append(); // a new row saved in the same go must not land either
        ds.field(u"BUZAI_ID").setValue(Value(u"0000000009"_qs));
        ds.field(u"BUZAI_CD").setValue(Value(u"009"_qs));
        ds.post();
        QVERIFY(ds.locate(u"BUZAI_CD", Value(u"001"_qs)));
        ds.edit();
        ds.field(u"BUZAI_NAME").setValue(Value(u"三角コーン"_qs));
        ds.post();

        db::exec(m_b, otherDesk);
        const QStringList before = tableRows(m_b);
        QString error;
        QVERIFY(!commitDataSets(m_a, {{&ds, u"T_BUZAI"_qs}}, &error));
        QCOMPARE(error, messages::conflict());
        QVERIFY(!m_a.inTransaction());
        QCOMPARE(tableRows(m_b), before);
        QCOMPARE(ds.changeCount(), 2);
        QVERIFY(ds.locate(u"BUZAI_CD", Value(u"001"_qs)));
        QCOMPARE(ds.field(u"BUZAI_NAME").asText(), u"三角コーン"_qs);

        // After cancelling and reloading, the same edit saves.
        ds.cancelUpdates();
        fillDataSet(m_a, ds, selectAll);
        QVERIFY(commitDataSets(m_a, {{&ds, u"T_BUZAI"_qs}}, &error));
    }

    // Rows read with their record version are found by key and version: any write by another
    // desk since the read is a conflict, whichever column it touched, even one that wrote the
    // same values; the desk's own saves renew the versions it holds.
    void versionedRowsConflictOnAnyWriteSinceTheRead_data()
    {
        QTest::addColumn<QString>("otherDesk");
        QTest::addColumn<bool>("removing");
        for (const bool removing : {false, true}) {
            const QString how = removing ? u"delete: "_qs : u"update: "_qs;
            QTest::newRow(qPrintable(how + u"a column not edited"_qs))
                << u"UPDATE T_BUZAI SET TANKA = 350 WHERE BUZAI_ID = '0000000001'"_qs << removing;
            QTest::newRow(qPrintable(how + u"the same values written"_qs))
                << u"UPDATE T_BUZAI SET TANKA = TANKA WHERE BUZAI_ID = '0000000001'"_qs << removing;
            QTest::newRow(qPrintable(how + u"deleted"_qs)) << u"DELETE FROM T_BUZAI WHERE BUZAI_ID = '0000000001'"_qs << removing;
        }
    }

    void versionedRowsConflictOnAnyWriteSinceTheRead()
    {
        QFETCH(QString, otherDesk);
        QFETCH(bool, removing);
        DataSet ds(u"CDS_BUZAI"_qs);
        fillDataSet(m_a, ds, selectWithVersions);
        QVERIFY(ds.fieldIndex(u"RDB$RECORD_VERSION") < 0); // no column to write

        // Two saves of the same row in a row: the first renews the version the second needs.
        QString error;
        for (const QString &name : {u"三角コーン"_qs, u"赤色コーン"_qs}) {
            renameFirst(ds, name);
            QVERIFY2(commitDataSets(m_a, {{&ds, u"T_BUZAI"_qs}}, &error), qPrintable(error));
        }
        QCOMPARE(tableRows(m_b).first(), u"0000000001|001|赤色コーン|300"_qs);

        if (removing) {
            QVERIFY(ds.locate(u"BUZAI_CD", Value(u"001"_qs)));
            ds.remove();
        } else {
            renameFirst(ds, u"青色コーン"_qs);
        }
        db::exec(m_b, otherDesk); // another desk, committed
        const QStringList before = tableRows(m_b);
        QVERIFY(!commitDataSets(m_a, {{&ds, u"T_BUZAI"_qs}}, &error));
        QCOMPARE(error, messages::conflict());
        QVERIFY(!m_a.inTransaction());
        QCOMPARE(tableRows(m_b), before);
        QCOMPARE(ds.changeCount(), 1);

        // Read again, the same change saves.
        ds.cancelUpdates();
        fillDataSet(m_a, ds, selectWithVersions);
        if (ds.locate(u"BUZAI_CD", Value(u"001"_qs))) {
            ds.remove();
            QVERIFY2(commitDataSets(m_a, {{&ds, u"T_BUZAI"_qs}}, &error), qPrintable(error));
        }
        QCOMPARE(tableRows(m_b).size(), 1);
    }

    // Rows read without versions stay matched on their values after a save: a later save that
    // locks the row itself first (a new record version by this desk) still writes it.
    void rowsReadWithoutVersionsSurviveTheirOwnLock()
    {
        DataSet ds(u"CDS_BUZAI"_qs);
        fillDataSet(m_a, ds, selectAll);
        QString error;
        for (const QString &name : {u"三角コーン"_qs, u"赤色コーン"_qs}) {
            renameFirst(ds, name);
            const bool saved = commitDataSets(m_a, {{&ds, u"T_BUZAI"_qs}}, &error, [this] {
                db::exec(m_a, u"SELECT BUZAI_ID FROM T_BUZAI WHERE BUZAI_ID = '0000000001' WITH LOCK"_qs);
            });
            QVERIFY2(saved, qPrintable(error));
        }
        QCOMPARE(tableRows(m_b).first(), u"0000000001|001|赤色コーン|300"_qs);
    }

    // A change another desk has not committed yet is no conflict once it is rolled back: the
    // version read is the committed one.
    void uncommittedChangeOfAnotherDeskIsNoConflict()
    {
        db::Transaction other(m_b);
        db::exec(m_b, u"UPDATE T_BUZAI SET TANKA = 999 WHERE BUZAI_ID = '0000000001'"_qs);
        DataSet ds(u"CDS_BUZAI"_qs);
        fillDataSet(m_a, ds, selectWithVersions);
        other.rollback();
        renameFirst(ds, u"三角コーン"_qs);
        QCOMPARE(ds.field(u"TANKA").value(), Value(Decimal4::fromInt(300)));
        QString error;
        QVERIFY2(commitDataSets(m_a, {{&ds, u"T_BUZAI"_qs}}, &error), qPrintable(error));
        QCOMPARE(tableRows(m_b).first(), u"0000000001|001|三角コーン|300"_qs);
    }

    void unstorableTextNamesTheFieldAndLosesNothing()
    {
        DataSet ds(u"CDS_BUZAI"_qs);
        fillDataSet(m_a, ds, selectAll);
        ds.field(u"BUZAI_NAME").setValue(Value(u"誘導灯😀"_qs));
        ds.post();
        QString error;
        QVERIFY(!commitDataSets(m_a, {{&ds, u"T_BUZAI"_qs}}, &error));
        QCOMPARE(error, u"BUZAI_NAMEに登録できない文字「😀」が含まれています。"_qs);
        QCOMPARE(ds.field(u"BUZAI_NAME").asText(), u"誘導灯😀"_qs);
        QVERIFY(ds.hasPendingChanges());

        // With a caption the message speaks the user's language; too long is caught as well.
        DataSet named(u"CDS_BUZAI"_qs);
        QVector<FieldDef> defs;
        defs << FieldDef::text(u"BUZAI_ID"_qs, 20) << FieldDef::text(u"BUZAI_CD"_qs, 10)
             << FieldDef::text(u"BUZAI_NAME"_qs, 100).setTitle(u"資機材名"_qs);
        named.setFieldDefs(defs);
        fillDataSet(m_a, named, selectAll);
        named.field(u"BUZAI_NAME").setValue(Value(u"😀"_qs));
        named.post();
        QVERIFY(!commitDataSets(m_a, {{&named, u"T_BUZAI"_qs}}, &error));
        QCOMPARE(error, u"資機材名に登録できない文字「😀」が含まれています。"_qs);
        named.field(u"BUZAI_NAME").setValue(Value(QString(51, u'あ')));
        named.post();
        QVERIFY(!commitDataSets(m_a, {{&named, u"T_BUZAI"_qs}}, &error));
        QCOMPARE(error, u"資機材名は半角100文字（全角50文字）以内で入力してください。"_qs);
        // The engine's limit is bytes: a hundred half-width characters fit.
        named.field(u"BUZAI_NAME").setValue(Value(QString(100, u'ｱ')));
        named.post();
        QVERIFY2(commitDataSets(m_a, {{&named, u"T_BUZAI"_qs}}, &error), qPrintable(error));
        QCOMPARE(tableRows(m_b).size(), 2);
    }

    void saveRefusedWhileTransactionOpen()
    {
        DataSet ds(u"CDS_BUZAI"_qs);
        fillDataSet(m_a, ds, selectAll);
        ds.field(u"BUZAI_NAME").setValue(Value(u"変更"_qs));
        ds.post();
        db::Transaction open(m_a);
        QString error;
        QVERIFY(!commitDataSets(m_a, {{&ds, u"T_BUZAI"_qs}}, &error));
        QCOMPARE(error, messages::transactionError());
        QVERIFY(open.isActive());
        QVERIFY(ds.hasPendingChanges());
    }
};

QTEST_GUILESS_MAIN(TestProvider)
#include "tst_provider.moc"
