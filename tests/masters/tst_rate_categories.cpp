// The pay-rate and billing-rate catalogues: derived values, copy-insert, clock times through
// the mask and the editors' checks.
#include "db/Statement.h"
#include "masters/ui/Fkubun_read.h"
#include "masters/ui/Frate_kubun.h"
#include "support/UiSession.h"
#include "ui/DataGrid.h"
#include "ui/FieldBinder.h"
#include "MasterWidgets.h"

#include <QAction>
#include <QRegularExpression>

using namespace tamarack;
using namespace tamarack::masters;
using namespace Qt::StringLiterals;
using test::child;
using test::type;

namespace {

// Empty text becomes a null Value. Any other text must parse as a Decimal4, because the parse
// result is dereferenced without a check.
Value number(const QString &text)
{
    return text.isEmpty() ? Value() : Value(*Decimal4::parse(text));
}

// Returns the first column of the first row from the main database as text.
QString column(test::UiSession &s, const QString &sql)
{
    return db::scalar(s.dm.SQLC_DB, sql).toText();
}

// Stores one pay category with code '1' and name 日勤, used by tests that need an existing record.
// It has 8 regular hours, a daily wage of 9000, an hourly wage of 1200, a night window of 22:00 to
// 05:00 and the flag '●'.
void insertPayCategory(test::UiSession &s)
{
    db::exec(s.dm.SQLC_DB, u"INSERT INTO T_K_KUBUN (K_KUBUN_ID, K_KUBUN_CD, K_KUBUN_NAME, KIHON_JIKAN, KYUKEI_JIKAN_D, "
                           "KYUKEI_JIKAN, HI_TANKA1, JIKAN_TANKA1, TANI_NIKKYU, K_ZANGYO_RITSU, SHINYA_S_TIME, SHINYA_E_TIME, "
                           "K_KYUKEI_CAL_FLG, BIKOU) VALUES ('0000000001', '1', '日勤', 8, 1, 1, 9000, 1200, '固定日給', 1.25, "
                           "TIME '22:00:00', TIME '05:00:00', '●', '基本')"_s);
}

} // namespace

class TestRateCategories : public QObject {
    Q_OBJECT

private slots:
    // Inputs set in this order: the hourly wage as it was, regular hours, day break,
    // night break, paid breaks, daily wage.
    void payDerivedValues_data()
    {
        QTest::addColumn<QString>("hours");
        QTest::addColumn<QString>("dayBreak");
        QTest::addColumn<QString>("nightBreak");
        QTest::addColumn<bool>("breaksPaid");
        QTest::addColumn<QString>("daily");
        QTest::addColumn<QString>("breakTotal");
        QTest::addColumn<double>("hourly");
        // Worked example: the break total is 0.5 + 1 = 1.5, so the hourly wage becomes 9000 / (8 -
        // 1.5) = 9000 / 6.5, about 1384.62.
        QTest::newRow("breaks added") << u"8"_s << u"0.5"_s << u"1"_s << false << u"9000"_s << u"1.5"_s << 9000.0 / 6.5;
        QTest::newRow("unpaid break") << u"8"_s << u"1"_s << QString() << false << u"9000"_s << u"1"_s << 9000.0 / 7;
        // Paid breaks are not subtracted, so the wage is 9000 / 8 = 1125 even though the break
        // total is still 1.
        QTest::newRow("paid break") << u"8"_s << u"1"_s << QString() << true << u"9000"_s << u"1"_s << 1125.0;
        QTest::newRow("no breaks") << u"8"_s << QString() << QString() << false << u"9000"_s << QString() << 1125.0;
        // Here 1 hour minus a 1-hour break leaves 0 working hours, so no wage is derived and the
        // starting 1000 is kept.
        QTest::newRow("hours all break: kept") << u"1"_s << u"1"_s << QString() << false << u"9000"_s << u"1"_s << 1000.0;
        QTest::newRow("no daily wage: kept") << u"8"_s << u"1"_s << QString() << false << QString() << u"1"_s << 1000.0;
    }
    // The script runs inside editor.run(). It sets JIKAN_TANKA1 to 1000 first so the "kept" rows
    // can tell that no derivation happened.
    void payDerivedValues()
    {
        QFETCH(QString, hours);
        QFETCH(QString, dayBreak);
        QFETCH(QString, nightBreak);
        QFETCH(bool, breaksPaid);
        QFETCH(QString, daily);
        QFETCH(QString, breakTotal);
        QFETCH(double, hourly);
        test::UiSession s;
        TF_k_kubun_sub editor;
        editor.setInsertMode(true);
        QString shownBreak;
        s.scripts << [&](QDialog &) {
            data::DataSet &r = editor.CDS();
            r.field(u"JIKAN_TANKA1").setValue(Value(1000));
            r.field(u"KIHON_JIKAN").setValue(number(hours));
            r.field(u"KYUKEI_JIKAN_D").setValue(number(dayBreak));
            r.field(u"KYUKEI_JIKAN_N").setValue(number(nightBreak));
            if (breaksPaid)
                child<QCheckBox>(&editor, "CB_KYUKEI_CAL_FLG")->click(); // written at once
            r.field(u"HI_TANKA1").setValue(number(daily));
            // The displayed break total is read before the dialog is rejected, because the test
            // needs it while the editor is still running.
            shownBreak = test::textOf(&editor, "DBE_KYUKEI_JIKAN");
            return int(QDialog::Rejected);
        };
        editor.run();
        data::DataSet &r = editor.CDS();
        // KYUKEI_JIKAN must be null exactly when the row expects no break total, and otherwise
        // must equal that total.
        QCOMPARE(r.field(u"KYUKEI_JIKAN").isNull(), breakTotal.isEmpty());
        if (!breakTotal.isEmpty())
            QCOMPARE(r.field(u"KYUKEI_JIKAN").value().toDecimal(), *Decimal4::parse(breakTotal));
        QCOMPARE(shownBreak.isEmpty(), breakTotal.isEmpty());
        // The expected wage is a double quotient such as 9000 / 6.5, so it is compared within
        // 0.0001 instead of exactly.
        QVERIFY2(std::abs(r.field(u"JIKAN_TANKA1").value().toDecimal().toDouble() - hourly) < 0.0001,
                 qPrintable(r.field(u"JIKAN_TANKA1").asText()));
    }

    void copyInsertNeedsItsOwnCode()
    {
        test::UiSession s;
        insertPayCategory(s);
        TF_k_kubun browse;
        browse.show();
        QCOMPARE(browse.CDS_Q().recordCount(), 1);
        // The browse grid shows the stored time 22:00:00 as "22:00" and the flag '●' as "✓".
        QCOMPARE(browse.CDS_Q().field(u"SHINYA_S_TIME").text(), u"22:00"_s);
        QCOMPARE(browse.CDS_Q().field(u"K_KYUKEI_CAL_FLG").text(), u"✓"_s);
        QVERIFY(browse.A_INS_COPY->isEnabled());
        QCOMPARE(browse.A_INS_COPY->shortcut(), QKeySequence(Qt::Key_F4));

        QString proposedName, proposedCode;
        QStringList firstTry;
        // The first commit, with the code still empty, must be refused with a single message. The
        // script then types code 2 and commits again.
        s.scripts << [&](QDialog &d) {
            proposedName = test::textOf(&d, "DBE_NAME");
            proposedCode = test::textOf(&d, "DBE_CD");
            auto &editor = static_cast<ui::EditorDialog &>(d);
            editor.A_COMMIT->trigger();
            firstTry = s.messages.texts();
            type(&d, "DBE_CD", u"2"_s);
            editor.A_COMMIT->trigger();
            return d.result();
        };
        browse.A_INS_COPY->trigger();
        // The copy proposes the name with " (コピー)" appended and leaves the code blank, so a code
        // must be typed before saving.
        QCOMPARE(proposedName, u"日勤 (コピー)"_s);
        QCOMPARE(proposedCode, QString());
        QCOMPARE(firstTry, QStringList{u"コードNoを入力して下さい。"_s});
        QCOMPARE(browse.CDS_Q().recordCount(), 2);
        // Everything but key, code and name came over as it was, derived values included.
        QCOMPARE(column(s, u"SELECT COUNT(DISTINCT KIHON_JIKAN || '/' || KYUKEI_JIKAN || '/' || HI_TANKA1 || '/' || "
                           "JIKAN_TANKA1 || '/' || TANI_NIKKYU || '/' || K_ZANGYO_RITSU || '/' || SHINYA_S_TIME || '/' || "
                           "SHINYA_E_TIME || '/' || K_KYUKEI_CAL_FLG || '/' || BIKOU) FROM T_K_KUBUN"_s),
                 u"1"_s);
        QCOMPARE(column(s, u"SELECT K_KUBUN_NAME FROM T_K_KUBUN WHERE K_KUBUN_CD = '2'"_s), u"日勤 (コピー)"_s);
    }

    // Typed key by key through the mask: blanks read as zeros, only blanks clear, a wrong
    // time is refused; a blank is a key the mask takes without a tip.
    void lateNightTimes_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("message");
        QTest::newRow("full") << u"220000"_s << u"22:00:00"_s << QString();
        // Blanks read as zeros: "2 " gives hour 20, "3 " gives minute 30, and the untyped seconds
        // become 00.
        QTest::newRow("blanks as zeros") << u"2 3 "_s << u"20:30:00"_s << QString();
        QTest::newRow("cleared") << QString() << QString() << QString();
        // 25 is not an hour, so the time is refused and the stored 23:00:00 from the test setup
        // stays.
        QTest::newRow("no such time") << u"250000"_s << u"23:00:00"_s << u"入力した値は時刻として正しくありません。"_s;
    }
    void lateNightTimes()
    {
        QFETCH(QString, keys);
        QFETCH(QString, stored);
        QFETCH(QString, message);
        test::UiSession s;
        insertPayCategory(s);
        // The stored time is moved to 23:00 so a refused entry shows up as 23:00:00, distinct from
        // the 22:00 the insert wrote.
        db::exec(s.dm.SQLC_DB, u"UPDATE T_K_KUBUN SET SHINYA_S_TIME = TIME '23:00:00'"_s);
        TF_k_kubun_sub editor;
        editor.setKey(u"0000000001"_s);
        editor.setOpeningCode(u"1"_s);
        QString tip;
        s.scripts << [&](QDialog &d) {
            // The dialog is shown and made active so that setFocus and the key clicks reach the
            // line edit.
            test::showActive(d);
            auto *edit = child<QLineEdit>(&d, "DBE_SHINYA_S_TIME");
            edit->setFocus();
            // Select-all plus Delete clears the masked text, and the cursor goes back to position
            // 0 so the typed keys fill the mask from its start.
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Delete);
            edit->setCursorPosition(0);
            QTest::keyClicks(edit, keys);
            // refusedInputText must stay empty for every row, including the blanks and the
            // impossible hour, so no key is refused with a tip.
            tip = edit->property("refusedInputText").toString();
            editor.A_COMMIT->trigger();
            // If the commit is refused, the editor is cancelled so that run() returns.
            if (!editor.saved())
                editor.A_CANCEL->trigger();
            return d.result();
        };
        editor.run();
        QCOMPARE(tip, QString());
        QCOMPARE(s.messages.texts().filter(u"時刻"_s), message.isEmpty() ? QStringList() : QStringList{message});
        // Only the first 8 characters are compared, which covers hh:mm:ss. A cleared time reads as
        // empty.
        QCOMPARE(column(s, u"SELECT SHINYA_S_TIME FROM T_K_KUBUN"_s).left(8), stored);
    }

    void billingReadDialogKeepsTheCatalogue()
    {
        test::UiSession s;
        db::exec(s.dm.SQLC_DB, u"INSERT INTO T_S_KUBUN (S_KUBUN_ID, S_KUBUN_CD, S_KUBUN_NAME) VALUES ('0000000901', '1', '日勤')"_s);
        CatalogueReadDialog dialog(RateSide::Billing);
        QCOMPARE(dialog.list().recordCount(), 1);
        // With every action disabled, insert is refused with the permission message.
        s.session.actionEnabled = [](const QString &) { return false; };
        dialog.A_INSERT->trigger();
        QCOMPARE(s.messages.texts(), QStringList{u"実行する権限がありません。"_s});
        s.session.actionEnabled = [](const QString &) { return true; };
        s.scripts << [&](QDialog &d) {
            type(&d, "DBE_CD", u"2"_s);
            static_cast<ui::EditorDialog &>(d).A_COMMIT->trigger();
            return d.result();
        };
        // Copy-insert with code 2 adds a second row, and the list's current row is the copy.
        dialog.A_INS_COPY->trigger();
        QCOMPARE(dialog.list().recordCount(), 2);
        QCOMPARE(dialog.list().field(u"S_KUBUN_NAME").asText(), u"日勤 (コピー)"_s);
        s.messages.clear();
        // The confirmation names the code and name of the current row, the copy. Afterwards one
        // row remains both in the list and in T_S_KUBUN.
        dialog.A_DELETE->trigger();
        QCOMPARE(s.messages.texts(), QStringList{u"2 日勤 (コピー) を削除してよろしいですか？"_s});
        QCOMPARE(dialog.list().recordCount(), 1);
        QCOMPARE(column(s, u"SELECT COUNT(*) FROM T_S_KUBUN"_s), u"1"_s);
    }

    void editorChecks_data()
    {
        QTest::addColumn<bool>("pay");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("pay: no code") << true << QString() << u"日勤"_s << u"コードNoを入力して下さい。"_s;
        QTest::newRow("pay: no name") << true << u"5"_s << QString() << u"給与区分名を入力してください。"_s;
        // The stored pay category already uses code '1' and name 日勤, so these two rows collide
        // with it.
        QTest::newRow("pay: code taken") << true << u"1"_s << u"夜勤"_s << u"No： 1 はすでに登録されています。"_s;
        QTest::newRow("pay: name taken") << true << u"5"_s << u"日勤"_s << u"日勤 はすでに登録されています。"_s;
        QTest::newRow("billing: no name") << false << u"5"_s << QString() << u"請求区分名を入力してください。"_s;
        // T_S_KUBUN is empty in this test, so the billing editor has no existing code or name to
        // collide with.
        QTest::newRow("billing: saved") << false << u"5"_s << u"常駐警備"_s << QString();
    }
    void editorChecks()
    {
        QFETCH(bool, pay);
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, message);
        test::UiSession s;
        insertPayCategory(s);
        // The editor is held through its RateCategoryEditor base, and the pay or billing subclass
        // is chosen per row.
        std::unique_ptr<RateCategoryEditor> editor;
        if (pay)
            editor = std::make_unique<TF_k_kubun_sub>();
        else
            editor = std::make_unique<TF_s_kubun_sub>();
        QCOMPARE(editor->windowTitle(), pay ? u"給与区分登録"_s : u"請求区分登録"_s);
        editor->setInsertMode(true);
        s.scripts << [&](QDialog &d) {
            type(&d, "DBE_CD", code);
            type(&d, "DBE_NAME", name);
            editor->A_COMMIT->trigger();
            if (!editor->saved())
                editor->A_CANCEL->trigger();
            return d.result();
        };
        editor->run();
        // Only required-field and duplicate messages are compared, and an empty expectation means
        // none may appear.
        QCOMPARE(s.messages.texts().filter(QRegularExpression(u"入力して|登録されて"_s)), message.isEmpty() ? QStringList() : QStringList{message});
        // The record must be saved exactly when no check message is expected.
        QCOMPARE(editor->saved(), message.isEmpty());
    }
};

QTEST_MAIN(TestRateCategories)
#include "tst_rate_categories.moc"
