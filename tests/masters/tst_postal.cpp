// Postal-code lookup on a row's YUBIN and the address search window.
#include "data/SchemaUpgrade.h"
#include "db/SqlScript.h"
#include "db/Statement.h"
#include "masters/PostalLookup.h"
#include "support/UiSession.h"
#include "ui/ZipSearchDialog.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

using namespace tamarack;

namespace {

void addZip(db::Connection &c, const QString &zip, const QString &ken, const QString &city, const QString &town)
{
    db::exec(c, u"INSERT INTO T_ZIP (ZIPCODE, TODOUHUKEN, SIKUTYOUSON, TYOUIKI) VALUES (:Z, :K, :C, :T)"_qs,
             {{u"Z"_qs, Value(zip)}, {u"K"_qs, Value(ken)}, {u"C"_qs, Value(city)}, {u"T"_qs, Value(town)}});
}

// Each test builds its own Fixture, so every test starts from the same four postal codes. Two of
// them share the 150 prefix and the 渋谷区 city, which lets searches return one hit or several.
struct Fixture {
    test::UiSession s;
    // YUBIN is 8 characters wide, just enough for a hyphenated code such as "150-0001".
    data::DataSet row{u"CDS_CUSTMOR"_qs,
                      {data::FieldDef::text(u"YUBIN"_qs, 8), data::FieldDef::text(u"ADDRESS1"_qs, 8),
                       data::FieldDef::text(u"ADDRESS2"_qs, 20), data::FieldDef::text(u"ADDRESS3"_qs, 40),
                       data::FieldDef::text(u"ADDRESS4"_qs, 40)}};
    // The zip rows are inserted and the row is opened and put into append state before
    // attachPostalLookup is called. Later YUBIN changes then act on an editable row.
    Fixture()
    {
        s.createZip();
        db::Connection &zip = s.dm.SQLC_ZIP;
        addZip(zip, u"100-0001"_qs, u"東京都"_qs, u"千代田区"_qs, u"千代田"_qs);
        addZip(zip, u"150-0001"_qs, u"東京都"_qs, u"渋谷区"_qs, u"神宮前"_qs);
        addZip(zip, u"150-0002"_qs, u"東京都"_qs, u"渋谷区"_qs, u"渋谷"_qs);
        addZip(zip, u"452-0001"_qs, u"愛知県"_qs, u"清須市"_qs, u"西枇杷島町１～１９丁目"_qs);
        row.open();
        row.append();
        masters::attachPostalLookup(row, zip);
    }
    // Joins the four address fields with '|' so one comparison checks all of them, empty ones
    // included. For example, an empty ADDRESS4 gives "東京都|千代田区|千代田|".
    QString address() { return row.field(u"ADDRESS1").asText() + u'|' + row.field(u"ADDRESS2").asText() + u'|'
                               + row.field(u"ADDRESS3").asText() + u'|' + row.field(u"ADDRESS4").asText(); }
};

} // namespace

class TestPostal : public QObject {
    Q_OBJECT

private slots:
    // A fresh database already has the index, so the upgrade runs nothing. After the index is
    // dropped it runs exactly one statement, and a second run again runs nothing.
    void postalCodesAreIndexedOnceByTheUpgrade()
    {
        test::UiSession s;
        s.createZip();
        db::Connection &zip = s.dm.SQLC_ZIP;
        const QString indexed = u"SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'T_ZIP_ZIPCODE'"_qs;
        QCOMPARE(db::scalar(zip, indexed).toInt(), 1); // a new database has it
        QVERIFY(upgradeZipSchema(zip, s.messages).executed.isEmpty());
        // An older database gains it once, and keeps answering lookups.
        db::runSqlScript(zip, u"DROP INDEX T_ZIP_ZIPCODE;\n"_qs);
        // A row is added before the upgrade so the test can check that lookups still find it once
        // the index is rebuilt.
        addZip(zip, u"150-0001"_qs, u"東京都"_qs, u"渋谷区"_qs, u"神宮前"_qs);
        const UpgradeResult first = upgradeZipSchema(zip, s.messages);
        QVERIFY(first.ok);
        QCOMPARE(first.executed.size(), 1);
        QCOMPARE(db::scalar(zip, indexed).toInt(), 1);
        QVERIFY(upgradeZipSchema(zip, s.messages).executed.isEmpty());
        QCOMPARE(db::scalar(zip, u"SELECT TYOUIKI FROM T_ZIP WHERE ZIPCODE = '150-0001'"_qs).toText(), u"神宮前"_qs);
        QVERIFY(s.messages.entries.isEmpty());
    }

    void lookupFillsPrefectureCityAndTown()
    {
        Fixture f;
        // ADDRESS4 is set before the lookup to show that it fills only ADDRESS1 to ADDRESS3 and
        // leaves ADDRESS4 alone.
        f.row.field(u"ADDRESS4").setValue(Value(u"1-2-3"_qs));
        f.row.field(u"YUBIN").setValue(Value(u"150-0001"_qs));
        QCOMPARE(f.address(), u"東京都|渋谷区|神宮前|1-2-3"_qs);
        // Typed without its hyphen the code finds nothing; clearing it keeps the address.
        f.row.field(u"YUBIN").setValue(Value(u"1500002"_qs));
        QCOMPARE(f.address(), u"東京都|渋谷区|神宮前|1-2-3"_qs);
        f.row.field(u"YUBIN").setValue(Value());
        QCOMPARE(f.address(), u"東京都|渋谷区|神宮前|1-2-3"_qs);
        f.row.field(u"YUBIN").setValue(Value(u"452-0001"_qs));
        // "～" comes back as the Windows character it was typed as.
        QCOMPARE(f.row.field(u"ADDRESS3").asText(), u"西枇杷島町１～１９丁目"_qs);
    }

    // The count label and whether a single hit is chosen are read after each search call.
    void searchFindsAnyPartAndChoosesASingleHit()
    {
        Fixture f;
        ui::TF_zip zip;
        auto count = [&] { return zip.findChild<QLabel *>(u"L_COUNT"_qs)->text(); };
        // Searching with no condition entered gives an information message rather than a query.
        zip.search();
        QCOMPARE(f.s.messages.last(), u"information:検索条件を指定してください"_qs);

        // "谷" matches the city of both 渋谷区 rows, so there are 2 hits and none is chosen.
        zip.CB_SITYOSON->setEditText(u"谷"_qs);
        zip.search();
        QCOMPARE(zip.CDS_Q_ZIP().recordCount(), 2);
        QCOMPARE(count(), u"2件"_qs);
        QVERIFY(!zip.chosen());

        // Clearing the conditions closes the query and resets the count to "0件".
        zip.clearConditions();
        QCOMPARE(count(), u"0件"_qs);
        QVERIFY(!zip.CDS_Q_ZIP().isOpen());
        // "150" plus "北" matches no town, so the search ends with the no-hit message and the typed
        // code stays in the field.
        zip.E_ZIP->setText(u"150"_qs);
        zip.E_AZA->setText(u"北"_qs);
        f.s.messages.clear();
        zip.search();
        QCOMPARE(f.s.messages.texts(), QStringList{u"ありません"_qs});
        QCOMPARE(zip.E_ZIP->text(), u"150"_qs);

        // With "150" still entered, "神宮" leaves exactly one row, and a single hit is chosen at
        // once.
        zip.E_AZA->setText(u"神宮"_qs);
        zip.search();
        QVERIFY(zip.chosen());
        QCOMPARE(zip.chosenZipCode(), u"150-0001"_qs);
    }

    void editorSearchWritesThePostalCodeAndTheAddress()
    {
        Fixture f;
        QLineEdit postal;
        // The queued script runs when the search dialog executes. Tokyo plus 千代田 gives the single
        // hit 100-0001, so the dialog closes with an accepted result.
        f.s.scripts << [&](QDialog &d) {
            auto &zip = static_cast<ui::TF_zip &>(d);
            zip.CB_KEN->setEditText(u"東京都"_qs);
            zip.E_AZA->setText(u"千代田"_qs);
            zip.search();
            return d.result();
        };
        // On acceptance the chosen code goes to YUBIN and the three address parts go to ADDRESS1
        // to ADDRESS3, leaving ADDRESS4 empty.
        QVERIFY(ui::runAddressSearch(f.row, &postal));
        QCOMPARE(f.row.field(u"YUBIN").asText(), u"100-0001"_qs);
        QCOMPARE(f.address(), u"東京都|千代田区|千代田|"_qs);
        // No script is queued for the second call, so it returns false and the earlier YUBIN stays
        // as it was.
        QVERIFY(!ui::runAddressSearch(f.row, &postal)); // closed without a choice
        QCOMPARE(f.row.field(u"YUBIN").asText(), u"100-0001"_qs);
    }
};

QTEST_MAIN(TestPostal)
#include "tst_postal.moc"
