// A material key in another window's row, shown and typed as the material's code.
#include "data/Keys.h"
#include "db/Statement.h"
#include "masters/DMdb_list.h"
#include "masters/ui/CodeEntry.h"
#include "masters/ui/Fbuzai.h"
#include "masters/ui/Fteate.h"
#include "support/UiSession.h"
#include "ui/DataGrid.h"

#include <QAction>
#include <QLineEdit>

using namespace tamarack;
using namespace tamarack::masters;

namespace {

QString addRow(db::Connection &c, const QString &table, const QString &code, const QString &name, const QString &kind = {})
{
    const QString subject = table.mid(2);
    const QString key = drawKey(c, QStringLiteral("STR_GET_%1_ID").arg(subject));
    // Both optional parts depend on the same test of kind, so the KIKAN_KUBUN column and its :KIND
    // placeholder are added or left out together. For example, table T_TEATE with kind 日別 writes
    // TEATE_ID, TEATE_CD, TEATE_NAME and KIKAN_KUBUN. An empty kind writes no kind column.
    QString sql = QStringLiteral("INSERT INTO %1 (%2_ID, %2_CD, %2_NAME%3) VALUES (:ID, :CD, :NAME%4)")
                      .arg(table, subject, kind.isEmpty() ? QString() : QStringLiteral(", KIKAN_KUBUN"),
                           kind.isEmpty() ? QString() : QStringLiteral(", :KIND"));
    data::Params params{{QStringLiteral("ID"), Value(key)}, {QStringLiteral("CD"), Value(code)}, {QStringLiteral("NAME"), Value(name)}};
    if (!kind.isEmpty())
        params.emplace_back(QStringLiteral("KIND"), Value(kind));
    db::exec(c, sql, params);
    // The drawn key is returned so the tests can compare what the field stores against it.
    return key;
}

} // namespace

class TestCodeEntry : public QObject {
    Q_OBJECT

    struct Fixture {
        test::UiSession s;
        // A single text field of width 10 named BUZAI_ID. It holds the key that the code entry
        // stores and shows as a code.
        data::DataSet row{QStringLiteral("CDS_J_BUZAI"), {data::FieldDef::text(QStringLiteral("BUZAI_ID"), 10)}};
        QString key10, key1;
        Fixture()
        {
            key10 = addRow(s.dm.SQLC_DB, QStringLiteral("T_BUZAI"), QStringLiteral("10"), QStringLiteral("バリケード"));
            key1 = addRow(s.dm.SQLC_DB, QStringLiteral("T_BUZAI"), QStringLiteral("1"), QStringLiteral("コーン"));
            // The rows were inserted straight into the database, so the lookup copy of T_BUZAI is
            // refreshed before any code is typed.
            s.lookup.refresh(QStringLiteral("T_BUZAI"));
            row.open();
            row.append();
            // The entry is attached only after a row is open and appended, so setText in the tests
            // writes into that row.
            attachCodeEntry(row.field(u"BUZAI_ID"), SimpleMaster::Buzai);
        }
        data::Field key() { return row.field(u"BUZAI_ID"); }
    };

private slots:
    void typedCodeTakenAtOnceWhenFirstInTheList_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<bool>("pickerShown");
        // "10" was registered first: by key it comes before "1", by code after it.
        QTest::newRow("by registration") << u"登録順"_qs << true;
        QTest::newRow("by code") << u"コードNo順"_qs << false;
    }

    void typedCodeTakenAtOnceWhenFirstInTheList()
    {
        QFETCH(QString, order);
        QFETCH(bool, pickerShown);
        Fixture f;
        f.s.config.kankyo.SORT_ORDER = order;
        QString filter;
        // Runs when the picker opens. It records the filter text the picker opened with, then
        // locates and activates the row whose code is "1", as a user would.
        f.s.scripts << [&](QDialog &d) {
            auto &picker = static_cast<TF_buzai_list &>(d);
            filter = picker.E_ID->text();
            picker.grid()->dataSet()->locate(u"BUZAI_CD", Value(u"1"_qs));
            emit picker.grid()->rowActivated();
            return d.result();
        };
        QVERIFY(f.key().setText(u"1"_qs));
        QCOMPARE(f.key().asText(), f.key1);
        QCOMPARE(f.key().text(), u"1"_qs);
        // By registration order "10" is first, so "1" is not taken at once, and the picker opens
        // filtered by it. By code order "1" is first, and no dialog appears.
        QCOMPARE(f.s.dialogs.size(), pickerShown ? 1 : 0);
        if (pickerShown)
            QCOMPARE(filter, u"1"_qs);
    }

    void unknownCodeOpensThePicker()
    {
        Fixture f;
        // "10" matches the first row in the default order, so it is stored without a dialog.
        QVERIFY(f.key().setText(u"10"_qs));
        QCOMPARE(f.key().asText(), f.key10);

        // Closed without a choice: the key is cleared.
        QVERIFY(f.key().setText(u"9"_qs));
        QCOMPARE(f.s.dialogs, QStringList{u"F_buzai_list"_qs});
        QVERIFY(f.key().isNull());
        QCOMPARE(f.key().text(), QString());

        // A choice is stored; an empty text clears; a key no longer in the table shows empty.
        f.s.scripts << [&](QDialog &d) {
            auto &picker = static_cast<TF_buzai_list &>(d);
            picker.A_CLEAR->trigger();
            picker.grid()->dataSet()->locate(u"BUZAI_CD", Value(u"10"_qs));
            emit picker.grid()->rowActivated();
            return d.result();
        };
        QVERIFY(f.key().setText(u"x"_qs));
        QCOMPARE(f.key().asText(), f.key10);
        QVERIFY(f.key().setText(QString()));
        QVERIFY(f.key().isNull());
        // This key is set directly and no row has it. The field keeps it but shows no code.
        f.key().setValue(Value(u"0000000099"_qs));
        QCOMPARE(f.key().text(), QString());
    }

    void allowanceKindLimitsTheList()
    {
        test::UiSession s;
        for (const auto &[code, kind] : {std::pair{u"1"_qs, u"日別"_qs}, {u"2"_qs, u"月別"_qs}, {u"3"_qs, u"業務別"_qs}})
            addRow(s.dm.SQLC_DB, QStringLiteral("T_TEATE"), code, u"手当"_qs + code, kind);
        DM_db_list list(s.dm.SQLC_DB);
        auto codes = [&](const QString &kind) {
            // Opens the list filtered by kind. An empty kind lists every allowance. A kind
            // argument may join several kinds with ・, and each kind named is let through, as the
            // three checks below show.
            list.LIST_OPEN(SimpleMaster::Teate, {}, DM_db_list::FilterColumn::Code, u"登録順"_qs, kind);
            QStringList out;
            for (int i = 0; i < list.CDS_TEATE_LIST().recordCount(); ++i)
                out << list.CDS_TEATE_LIST().rowAt(i).value(u"TEATE_CD").toText();
            return out;
        };
        QCOMPARE(codes({}), (QStringList{u"1"_qs, u"2"_qs, u"3"_qs}));
        QCOMPARE(codes(u"日別・業務別"_qs), (QStringList{u"1"_qs, u"3"_qs}));
        QCOMPARE(codes(u"月別"_qs), QStringList{u"2"_qs});

        // Typing a monthly allowance's code where only day kinds are allowed opens the picker.
        data::DataSet row(QStringLiteral("CDS_J_TEATE"), {data::FieldDef::text(QStringLiteral("TEATE_ID"), 10)});
        row.open();
        row.append();
        // The code entry gets the same kind limit, so a code outside it is not taken at once.
        attachCodeEntry(row.field(u"TEATE_ID"), SimpleMaster::Teate, u"日別・業務別"_qs);
        QVERIFY(row.field(u"TEATE_ID").setText(u"2"_qs));
        QCOMPARE(s.dialogs, QStringList{u"F_teate_list"_qs});
        QVERIFY(row.field(u"TEATE_ID").isNull());
    }
};

QTEST_MAIN(TestCodeEntry)
#include "tst_code_entry.moc"
