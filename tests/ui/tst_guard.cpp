// No error of an action reaches Qt's event loop: the guard and the bound controls turn every
// kind into the system's message, and the program goes on.
#include "data/dataset/DataSet.h"
#include "db/DbError.h"
#include "support/UiSession.h"
#include "ui/FieldBinder.h"
#include "ui/Guarded.h"

#include <QLineEdit>
#include <stdexcept>

using namespace tamarack;

class TestGuard : public QObject {
    Q_OBJECT

private slots:
    void errorsBecomeMessages_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("database") << 0 << u"トランザクションエラーが発生しました。"_qs;
        QTest::newRow("refused row") << 1 << u"控除を選択してください。"_qs;
        QTest::newRow("figure too large") << 2 << u"金額が大きすぎて計算できません。"_qs;
        QTest::newRow("anything else") << 3 << u"処理中にエラーが発生しました。\r\n\r\nbroken"_qs;
    }

    void errorsBecomeMessages()
    {
        QFETCH(int, kind);
        QFETCH(QString, message);
        test::UiSession s;
        bool after = false;
        ui::guarded([kind] {
            switch (kind) {
            case 0: throw db::DbError(db::ErrorCategory::TransactionOpen, u"トランザクションエラーが発生しました。"_qs);
            case 1: throw data::OperationRefused(u"控除を選択してください。"_qs);
            case 2: throw std::overflow_error("Decimal4: product out of range");
            default: throw std::runtime_error("broken");
            }
        });
        after = true;
        QVERIFY(after);
        QCOMPARE(s.messages.texts(u"error"_qs), QStringList{message});
    }

    // A figure a field's calculation cannot hold, typed into a bound control: the message,
    // the control keeps the text and the focus, the field its value.
    void boundControlSaysOverflow()
    {
        test::UiSession s;
        data::DataSet ds(u"CDS_TEST"_qs, {data::FieldDef::decimal(u"JIKYU"_qs), data::FieldDef::decimal(u"KIN"_qs)});
        ds.open();
        ds.append();
        ds.field(u"JIKYU").onChange([](const data::Field &f) {
            f.sibling(u"KIN").setValue(Value(f.asDecimal() * Decimal4::fromInt(1000000000)));
        });
        QLineEdit edit;
        ui::FieldBinder binder(ds);
        binder.bind(&edit, u"JIKYU"_qs);
        edit.setText(u"99999999999"_qs);
        QVERIFY(!binder.storeAll());
        QCOMPARE(s.messages.texts(u"error"_qs), QStringList{u"金額が大きすぎて計算できません。"_qs});
        QCOMPARE(edit.text(), u"99999999999"_qs);
    }
};

QTEST_MAIN(TestGuard)
#include "tst_guard.moc"
