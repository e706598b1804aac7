// The company settings window: its checks, the password kept only as a hash, the rules
// between its choices, the two "適用" operations and a save that loses to another desk.
#include "core/StartupPassword.h"
#include "db/Statement.h"
#include "masters/ui/Fkaisya_sub.h"
#include "support/UiSession.h"
#include "ui/FormDialog.h"
#include "MasterWidgets.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QRadioButton>

using namespace tamarack;
using namespace tamarack::masters;
using test::child;
using test::type;

namespace {

// Reads one column of T_KAISYA as text, with no WHERE clause, taking what db::scalar returns for
// the table. The tests compare an unsaved value with an empty string.
QString stored(test::UiSession &s, const QString &column)
{
    return db::scalar(s.dm.SQLC_DB, QStringLiteral("SELECT %1 FROM T_KAISYA").arg(column)).toText();
}

// Runs the window with one script; returns whether it closed saved.
bool runCompany(test::UiSession &s, const std::function<void(TF_kaisya_sub &)> &script)
{
    TF_kaisya_sub w;
    // The script is prepended rather than appended, so it is the first one the session runs, for
    // the company window itself. Scripts that the body queues with << run after it, for the
    // dialogs the window opens.
    s.scripts.prepend([&](QDialog &) {
        script(w);
        // Hands back whatever result the window holds after the script: accepted by a commit or
        // rejected by a cancel.
        return w.result();
    });
    w.run();
    // It is saved(), not the dialog result, that tells a stored commit apart from a cancel or a
    // refused commit.
    return w.saved();
}

// As the user picks from a list: the choice is stored at once.
void choose(QComboBox *combo, const QString &text)
{
    // Setting the index from code does not emit activated, which Qt sends only for user choices.
    // It is therefore emitted by hand, so the window's handler sees the pick.
    combo->setCurrentIndex(combo->findText(text));
    emit combo->activated(combo->currentIndex());
}

void commit(TF_kaisya_sub &w)
{
    w.A_COMMIT->trigger();
}

} // namespace

class TestCompany : public QObject {
    Q_OBJECT

private slots:
    // Each row names the edit to leave blank and the exact warning its check must raise.
    void refusesEmptyDisplayNames_data()
    {
        QTest::addColumn<QByteArray>("control");
        QTest::addColumn<QString>("message");
        QTest::newRow("site word") << QByteArray("DBE_GENBA_NAME") << QStringLiteral("業務の名称を入力して下さい。");
        QTest::newRow("man-day word") << QByteArray("DBE_NINKU_NAME") << QStringLiteral("人工の名称を入力して下さい。");
    }

    void refusesEmptyDisplayNames()
    {
        QFETCH(QByteArray, control);
        QFETCH(QString, message);
        test::UiSession s;
        const bool saved = runCompany(s, [&](TF_kaisya_sub &w) {
            type(&w, "DBE_KAISYA_NAME", QStringLiteral("髙橋警備保障"));
            // Two spaces: a name made only of blanks is refused just like an empty one.
            type(&w, control.constData(), QStringLiteral("  "));
            commit(w);
            QCOMPARE(s.messages.last(), QStringLiteral("warning:") + message);
            // The refusing check moves the focus to the edit it names. The window stays open, so
            // the script can still cancel.
            QCOMPARE(w.focusWidget(), child<QWidget>(&w, control.constData()));
            QCOMPARE(test::textOf(&w, "DBE_KAISYA_NAME"), QStringLiteral("髙橋警備保障")); // edits kept
            w.A_CANCEL->trigger();
        });
        // Cancelled after the warning, so the window reports not saved and the company name column
        // stays empty.
        QVERIFY(!saved);
        QCOMPARE(stored(s, QStringLiteral("KAISYA_NAME")), QString());
    }

    // The registration number: "T" + 13 digits whose first is the check digit, typed in any
    // width; a wrong one is named and the edits stay; one stored before the check still saves.
    void registrationNumber_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved"); // empty: refused
        QTest::addColumn<QString>("message");
        // The two messages split the refusals. form is for text that is not T plus 13 digits once
        // width and hyphens are normalised. check is for the right shape with a check digit that
        // does not match.
        const QString form = u"登録番号は「T」と13桁の数字で入力して下さい。"_qs;
        const QString check = u"登録番号が正しくありません（チェックデジットが合いません）。番号を確認して下さい。"_qs;
        QTest::newRow("valid") << u"T7000012050002"_qs << u"T7000012050002"_qs << QString();
        // Full-width letters, full-width digits and hyphens are accepted, and are stored as a
        // plain T followed by 13 digits.
        QTest::newRow("full width, hyphens") << u"Ｔ７０００－０１２０－５０００２"_qs << u"T7000012050002"_qs << QString();
        QTest::newRow("lower-case t") << u"t7000012050002"_qs << u"T7000012050002"_qs << QString();
        QTest::newRow("check digit of 9") << u"T9000000000000"_qs << u"T9000000000000"_qs << QString();
        QTest::newRow("wrong check digit") << u"T8000012050002"_qs << QString() << check;
        QTest::newRow("digits swapped") << u"T7000012500002"_qs << QString() << check;
        QTest::newRow("no T") << u"7000012050002"_qs << QString() << form;
        QTest::newRow("12 digits") << u"T700001205000"_qs << QString() << form;
        QTest::newRow("letter inside") << u"T70000120500O2"_qs << QString() << form;
    }
    void registrationNumber()
    {
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        QFETCH(QString, message);
        test::UiSession s;
        const bool ok = runCompany(s, [&](TF_kaisya_sub &w) {
            type(&w, "DBE_KAISYA_NAME", QStringLiteral("髙橋警備保障"));
            type(&w, "DBE_S_JIGYOSYA_NO", typed);
            commit(w);
            // Only refused rows carry a message. Valid ones close saved on commit and need no
            // cancel.
            if (!message.isEmpty()) {
                QCOMPARE(s.messages.last(), QStringLiteral("warning:") + message);
                QCOMPARE(test::textOf(&w, "DBE_S_JIGYOSYA_NO"), typed); // edits kept
                w.A_CANCEL->trigger();
            }
        });
        // An empty expected value means refused: the window is not saved and the column stays
        // empty.
        QCOMPARE(ok, !saved.isEmpty());
        QCOMPARE(stored(s, QStringLiteral("S_JIGYOSYA_NO")), saved);
    }
    void registrationNumberStoredBeforeStillSaves()
    {
        test::UiSession s;
        // T123 is written past the window and fails the form rule. A commit that does not touch
        // the field must still succeed and leave the value as stored.
        db::exec(s.dm.SQLC_DB, u"UPDATE T_KAISYA SET S_JIGYOSYA_NO = 'T123'"_qs);
        s.lookup.refresh(u"T_KAISYA"_qs);
        QVERIFY(runCompany(s, [&](TF_kaisya_sub &w) {
            type(&w, "DBE_KAISYA_NAME", QStringLiteral("髙橋警備保障"));
            commit(w);
        }));
        QCOMPARE(stored(s, QStringLiteral("S_JIGYOSYA_NO")), u"T123"_qs);
        QCOMPARE(stored(s, QStringLiteral("KAISYA_NAME")), QStringLiteral("髙橋警備保障"));
    }

    void savesEveryKindOfControl()
    {
        test::UiSession s;
        const bool saved = runCompany(s, [&](TF_kaisya_sub &w) {
            type(&w, "DBE_KAISYA_NAME", QStringLiteral("山﨑警備"));
            // Ticking CB_PASSWORD enables the password edit, which is why the check comes before
            // the typing.
            child<QCheckBox>(&w, "CB_PASSWORD")->setChecked(true);
            QVERIFY(child<QLineEdit>(&w, "DBE_PASS_WORD")->isEnabled());
            type(&w, "DBE_PASS_WORD", QStringLiteral("himitsu"));
            // Rounding every wage up replaces the two rounding choices.
            QVERIFY(child<QComboBox>(&w, "CB_K_HASU_TANKA")->isEnabled());
            // With round-up ticked, both rounding combos are disabled, and the flag is stored as
            // "1".
            child<QCheckBox>(&w, "CB_K_HASU_KIRIAGE")->setChecked(true);
            QVERIFY(!child<QComboBox>(&w, "CB_K_HASU_TANKA")->isEnabled());
            QVERIFY(!child<QComboBox>(&w, "CB_K_HASU_KIN_TOTAL")->isEnabled());

            QString totalShown;
            // Queued for the billing form that A_SEIKYU_FORM opens. The order matters: TAX_OUT is
            // picked first, and choosing tax-inclusive prices afterwards overrides the 税抜き合計 just
            // picked.
            s.scripts << [&](QDialog &d) { // 請求書初期設定
                // The first print-page radio button is stored as 合計.
                child<QRadioButton>(&d, "RB_S_PRINT_PAGE_1")->click();
                choose(child<QComboBox>(&d, "CB_TAX_OUT"), QStringLiteral("税抜き合計"));
                choose(child<QComboBox>(&d, "CB_TAX_KUBUN"), QStringLiteral("税込み"));
                totalShown = child<QComboBox>(&d, "CB_TAX_OUT")->currentText();
                static_cast<ui::FormDialog &>(d).A_CLOSE->trigger();
                return d.result();
            };
            w.A_SEIKYU_FORM->trigger();
            // Prices with tax always state the total with tax.
            QCOMPARE(totalShown, QStringLiteral("税込み合計"));
            s.scripts << [&](QDialog &d) { // 給与明細初期設定
                // The three boxes map in order to the three characters of KYUYO_P_OPTION1, so
                // clearing box 2 stores 101.
                child<QCheckBox>(&d, "CB_KYUYO_P_OPTION_2")->setChecked(false);
                static_cast<ui::FormDialog &>(d).A_CLOSE->trigger();
                return d.result();
            };
            w.A_KYUYO_FORM->trigger();
            commit(w);
        });
        QVERIFY2(saved, qPrintable(s.messages.last()));
        QCOMPARE(stored(s, QStringLiteral("KAISYA_NAME")), QStringLiteral("山﨑警備"));
        QCOMPARE(stored(s, QStringLiteral("PASSWORD_FLG")), QStringLiteral("True"));
        const QString hash = stored(s, QStringLiteral("PASS_WORD"));
        // The stored value is a hash and does not hold the plain word. checkStartupPassword
        // accepts himitsu against it with an empty third argument.
        QVERIFY(core::isHashedPassword(hash));
        QVERIFY(!hash.contains(QStringLiteral("himitsu")));
        QVERIFY(core::checkStartupPassword(hash, QStringLiteral("himitsu"), QString()));
        QCOMPARE(stored(s, QStringLiteral("K_HASU_KIRIAGE_FLG")), QStringLiteral("1"));
        QCOMPARE(stored(s, QStringLiteral("S_PRINT_PAGE")), QStringLiteral("合計"));
        QCOMPARE(stored(s, QStringLiteral("TAX_KUBUN")), QStringLiteral("税込み"));
        QCOMPARE(stored(s, QStringLiteral("TAX_OUT")), QStringLiteral("税込み合計"));
        QCOMPARE(stored(s, QStringLiteral("KYUYO_P_OPTION1")), QStringLiteral("101"));
        // The lookup copy the other windows read follows the save.
        QCOMPARE(s.lookup.CDS_T_KAISYA().field(u"KAISYA_NAME").asText(), QStringLiteral("山﨑警備"));

        // A password left empty on a later save keeps the stored hash.
        QVERIFY(runCompany(s, [&](TF_kaisya_sub &w) { commit(w); }));
        QCOMPARE(stored(s, QStringLiteral("PASS_WORD")), hash);
    }

    // The stored word is shorter than three characters. Missing positions read as unticked boxes,
    // so "1" shows as 100, and ticking box 3 saves the full three characters, 101.
    void shortFlagWordsReadAsCleared()
    {
        test::UiSession s;
        db::exec(s.dm.SQLC_DB, QStringLiteral("UPDATE T_KAISYA SET KYUYO_P_OPTION1 = '1'"));
        runCompany(s, [&](TF_kaisya_sub &w) {
            QString shown;
            s.scripts << [&](QDialog &d) {
                for (const char *box : {"CB_KYUYO_P_OPTION_1", "CB_KYUYO_P_OPTION_2", "CB_KYUYO_P_OPTION_3"})
                    shown += child<QCheckBox>(&d, box)->isChecked() ? u'1' : u'0';
                child<QCheckBox>(&d, "CB_KYUYO_P_OPTION_3")->setChecked(true);
                static_cast<ui::FormDialog &>(d).A_CLOSE->trigger();
                return d.result();
            };
            w.A_KYUYO_FORM->trigger();
            QCOMPARE(shown, QStringLiteral("100"));
            commit(w);
        });
        QCOMPARE(stored(s, QStringLiteral("KYUYO_P_OPTION1")), QStringLiteral("101"));
    }

    void appliesHoursAndRemarks()
    {
        test::UiSession s;
        db::Connection &c = s.dm.SQLC_DB;
        // Two employees, one without a TAISYA date and one with a TAISYA date, so the update can
        // be seen to pass over the second.
        db::exec(c, QStringLiteral("INSERT INTO T_SYAIN (SYAIN_ID, SYAIN_CD, SYAIN_NAME) VALUES ('0000000001', '00001', '在籍')"));
        db::exec(c, QStringLiteral("INSERT INTO T_SYAIN (SYAIN_ID, SYAIN_CD, SYAIN_NAME, TAISYA) "
                                   "VALUES ('0000000002', '00002', '退社', DATE '2012-03-31')"));
        db::exec(c, QStringLiteral("INSERT INTO T_CUSTMOR (CUST_ID, CUST_CD, CUST_NAME) VALUES ('0000000001', '00001', 'A')"));
        db::exec(c, QStringLiteral("INSERT INTO T_CUSTMOR (CUST_ID, CUST_CD, CUST_NAME) VALUES ('0000000002', '00002', 'B')"));
        // The remark holds single quotes. Finding it below through a bound parameter shows that it
        // was written unaltered.
        const QString remark = QStringLiteral("振込手数料は御社負担で'お願い'します");

        runCompany(s, [&](TF_kaisya_sub &w) {
            type(&w, "DBE_SYOTEI_JIKAN_HI", QStringLiteral("7.5"));
            type(&w, "DBE_SYOTEI_JIKAN_TSUKI", QStringLiteral("160"));
            // Applied from the main window while its own edits are still unsaved.
            w.A_SYOTEI_JIKAN_UPDATE->trigger();
            s.scripts << [&](QDialog &d) {
                child<QPlainTextEdit>(&d, "DBM_SEIKYU_BIKOU")->setPlainText(remark);
                // The remark is applied through the main window's action while the billing form is
                // still open. It lands on every T_CUSTMOR row, as the count of 2 below shows.
                w.A_SEIKYU_BIKOU_UPDATE->trigger();
                static_cast<ui::FormDialog &>(d).A_CLOSE->trigger();
                return d.result();
            };
            w.A_SEIKYU_FORM->trigger();
            w.A_CANCEL->trigger(); // the applied values stay: they were written at once
        });
        const auto hours = [&](const char *id) {
            return db::scalar(c, QStringLiteral("SELECT SYOTEI_JIKAN_HI || '/' || SYOTEI_JIKAN_TSUKI FROM T_SYAIN "
                                                "WHERE SYAIN_ID = :ID"),
                              {{QStringLiteral("ID"), Value(QString::fromLatin1(id))}})
                .toText();
        };
        // Only the start is compared, so the check holds however many decimal places the column
        // keeps for 7.5.
        QVERIFY2(hours("0000000001").startsWith(QStringLiteral("7.5")), qPrintable(hours("0000000001")));
        QCOMPARE(hours("0000000002"), QString()); // left: untouched (nulls)
        QCOMPARE(db::scalar(c, QStringLiteral("SELECT COUNT(*) FROM T_CUSTMOR WHERE SEIKYU_BIKOU = :R"),
                            {{QStringLiteral("R"), Value(remark)}})
                     .toInt(),
                 2);
    }

    void conflictKeepsEdits()
    {
        test::UiSession s;
        db::Connection other;
        // A second connection to the same database, opened from the temporary database's
        // parameters.
        other.open(s.tmp.params());
        const bool saved = runCompany(s, [&](TF_kaisya_sub &w) {
            type(&w, "DBE_KAISYA_NAME", QStringLiteral("德永警備"));
            type(&w, "DBE_DAIHYO", QStringLiteral("ﾄｸﾅｶﾞ"));
            // The other connection changes the company row after the window loaded it and before
            // the commit, so the save finds the row changed.
            db::exec(other, QStringLiteral("UPDATE T_KAISYA SET TEL = '03-0000-0000'"));
            commit(w);
            // The conflict is reported as an error, the window is not accepted, and both typed
            // edits remain.
            QVERIFY(s.messages.last().startsWith(QStringLiteral("error:")));
            QVERIFY(w.isVisible() || w.result() != QDialog::Accepted);
            QCOMPARE(test::textOf(&w, "DBE_KAISYA_NAME"), QStringLiteral("德永警備"));
            QCOMPARE(test::textOf(&w, "DBE_DAIHYO"), QStringLiteral("ﾄｸﾅｶﾞ"));
            w.A_CANCEL->trigger();
        });
        QVERIFY(!saved);
        // Nothing from the window was written, while the TEL set by the other connection stands.
        QCOMPARE(stored(s, QStringLiteral("KAISYA_NAME")), QString());
        QCOMPARE(stored(s, QStringLiteral("TEL")), QStringLiteral("03-0000-0000"));
    }
};

QTEST_MAIN(TestCompany)
#include "tst_company.moc"
