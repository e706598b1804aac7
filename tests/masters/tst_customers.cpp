// The customer windows end to end with a real database: browse window with its kana index
// and search dialog, editor with its billing terms and postal lookup, picker, deletion with
// the customer's sites, printing through the preview, renumbering.
#include "CustSiteFixture.h"
#include "MasterWidgets.h"

#include "data/DMdb_lookup.h"
#include "db/Transaction.h"
#include "masters/ui/Fcode_update.h"
#include "masters/ui/Fcust_list.h"
#include "masters/ui/Fcustmor.h"
#include "masters/ui/Fcustmor_sub.h"
#include "masters/ui/KanaTabs.h"
#include "reports/ui/Flabel.h"
#include "reports/ui/Fpreview_vb.h"
#include "ui/DataGrid.h"
#include "ui/FieldBinder.h"
#include "ui/FormDialog.h"
#include "ui/SearchConditionDialog.h"

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>

using namespace tamarack;
using namespace tamarack::masters;
using test::child;
using test::type;

namespace {

// Collects the codes of all rows in the dataset's current order, which is the order the tests
// compare.
QStringList codes(data::DataSet &ds)
{
    QStringList out;
    for (int i = 0; i < ds.recordCount(); ++i)
        out << ds.rowAt(i).value(u"CUST_CD").toText();
    return out;
}

// Readings across the index: voiced and semi-voiced kana, katakana and a small kana.
void addIndexedCustomers(db::Connection &c)
{
    // Fields as used here are id, code, name, reading, then an optional closing day and postal
    // code. Customers 2 and 4 close on the 20th, only 4 has a postal code, and 7 has no reading.
    test::addCustomer(c, {1, u"1"_qs, u"青木商事"_qs, u"あおきしょうじ"_qs});
    test::addCustomer(c, {2, u"2"_qs, u"花田建設"_qs, u"はなだけんせつ"_qs, u"20"_qs});
    test::addCustomer(c, {3, u"3"_qs, u"番場興業"_qs, u"ばんばこうぎょう"_qs});
    test::addCustomer(c, {4, u"4"_qs, u"パール電設"_qs, u"ぱーるでんせつ"_qs, u"20"_qs, u"150-0001"_qs});
    test::addCustomer(c, {5, u"5"_qs, u"カタカナ物産"_qs, u"カタカナブッサン"_qs});
    test::addCustomer(c, {6, u"6"_qs, u"ゃ始まり"_qs, u"ゃはじまり"_qs});
    test::addCustomer(c, {7, u"7"_qs, u"読みなし"_qs, QString()});
    test::addCustomer(c, {8, u"8"_qs, u"和田開発"_qs, u"わだかいはつ"_qs});
}

// Presses the search dialog's OK button and returns the result the dialog closed with.
int executeSearch(QDialog &d)
{
    child<QPushButton>(&d, "B_COMMIT")->click();
    return d.result();
}

} // namespace

class TestCustomers : public QObject {
    Q_OBJECT

private slots:
    void newCustomerTakesDefaultsAndPostalAddress()
    {
        test::UiSession s;
        // Creates an address database with one postal row. It then sets the company defaults the
        // new customer should inherit, and refreshes the lookup so that it carries them.
        s.createZip();
        db::exec(s.dm.SQLC_ZIP, u"INSERT INTO T_ZIP VALUES ('150-0001', '東京都', '渋谷区', '神宮前')"_qs);
        db::exec(s.dm.SQLC_DB, u"UPDATE T_KAISYA SET SEIKYU_FORMAT = 'A4縦', TAX_OUT = '税込み合計', SEIKYU_BIKOU = '毎度'"_qs);
        s.lookup.refresh(u"T_KAISYA"_qs);
        TF_custmor browse;
        browse.show();
        s.scripts << [&](QDialog &d) {
            auto &editor = static_cast<TF_custmor_sub &>(d);
            // Wrapped in a void lambda because the QCOMPARE macros return on failure, and a bare
            // return cannot stand in a script that must return an int.
            [&] {
                QCOMPARE(child<QComboBox>(&d, "CB_KEISYO")->currentText(), u"御中"_qs);
                QCOMPARE(child<QComboBox>(&d, "CB_HASU_SYORI")->currentText(), u"四捨五入"_qs);
                QCOMPARE(child<QComboBox>(&d, "CB_SHIMEBI")->currentText(), u"末日"_qs);
                QCOMPARE(editor.CDS_CUSTMOR().field(u"SEIKYU_FORMAT").asText(), u"A4縦"_qs);
                QCOMPARE(editor.CDS_CUSTMOR().field(u"TAX_OUT").asText(), u"税込み合計"_qs);
            }();
            // The numbering button asks for confirmation, which is the one message expected later,
            // and fills in the code 1.
            child<QToolButton>(&d, "BB_CUST_CD")->click(); // numbering: "1"
            // Leading and trailing spaces are trimmed on save, so the stored name is 東和建設.
            type(&d, "DBE_NAME", u"  東和建設  "_qs);
            auto *yubin = child<QLineEdit>(&d, "DBE_YUBIN");
            // The postal code is typed while its edit has focus, and storeAll then pushes the
            // edits into the record. After that, the address fields read 渋谷区 from the zip row.
            yubin->setFocus();
            yubin->setText(u"150-0001"_qs);
            type(&d, "DBE_ADDRESS4", u"1-2-3"_qs);
            editor.binder()->storeAll();
            [&] { QCOMPARE(test::textOf(&d, "DBE_ADDRESS2"), u"渋谷区"_qs); }();
            editor.A_COMMIT->trigger();
            return d.result();
        };
        browse.A_INSERT->trigger();
        QCOMPARE(s.messages.texts(), QStringList{u"コードNoを採番します。よろしいですか？"_qs});
        QCOMPARE(browse.countLabel()->text(), u"1 件"_qs);
        // The addressee is the name, a full-width space and the default honorific 御中. The address
        // joins the zip parts with 1-2-3, and the remark is the company default 毎度.
        QCOMPARE(db::scalar(s.dm.SQLC_DB, u"SELECT CUST_ID || '|' || CUST_CD || '|' || CUST_NAME || '|' || SEIKYUSAKI || '|' || "
                                           "ADDRESS1 || ADDRESS2 || ADDRESS3 || ADDRESS4 || '|' || SEIKYU_BIKOU FROM T_CUSTMOR"_qs)
                     .toText(),
                 u"0000000001|1|東和建設|東和建設　御中|東京都渋谷区神宮前1-2-3|毎度"_qs);
        // The browse query's ADDRESS column joins the four address parts, and the lookup copy
        // follows the insert.
        QCOMPARE(browse.CDS_Q().field(u"ADDRESS").asText(), u"東京都渋谷区神宮前1-2-3"_qs);
        QCOMPARE(s.lookup.CDS_T_CUSTMOR().recordCount(), 1);
    }

    void validationKeepsEditsAndFocus_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("no code") << u" "_qs << u"東和"_qs << u"コードNoを入力して下さい。"_qs << u"DBE_CD"_qs;
        QTest::newRow("no name") << u"9"_qs << u"　"_qs << u"契約先名を入力してください。"_qs << u"DBE_NAME"_qs;
        // Code 1 belongs to the existing customer, so this row must be refused as a duplicate.
        QTest::newRow("code of another") << u"1"_qs << u"東和"_qs << u"No： 1 はすでに登録されています。"_qs << u"DBE_CD"_qs;
        // Checked before any statement carries the text: the duplicate code is not reached.
        QTest::newRow("unstorable name") << u"1"_qs << u"東和😀"_qs
                                         << u"契約先名に登録できない文字「😀」が含まれています。"_qs << u"DBE_NAME"_qs;
    }

    void validationKeepsEditsAndFocus()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        test::UiSession s;
        test::addCustomer(s.dm.SQLC_DB, {1, u"1"_qs, u"青木商事"_qs, u"あおき"_qs});
        TF_custmor_sub editor;
        editor.setInsertMode(true);
        s.scripts << [&](QDialog &d) {
            type(&d, "DBE_CD", code);
            type(&d, "DBE_NAME", name);
            editor.A_COMMIT->trigger();
            [&] {
                QVERIFY(!editor.saved());
                QCOMPARE(test::textOf(&d, "DBE_NAME"), name);
                QCOMPARE(d.focusWidget() ? d.focusWidget()->objectName() : QString(), focus);
            }();
            // Returning Rejected closes the editor once the checks are done.
            return int(QDialog::Rejected);
        };
        editor.run();
        // Exactly one message per row: each refusal stops at its first failing check, and no row
        // is written.
        QCOMPARE(s.messages.texts(), QStringList{message});
        QCOMPARE(test::countOf(s.dm.SQLC_DB, u"SELECT COUNT(*) FROM T_CUSTMOR"_qs), 1);
    }

    void namesMayRepeatAndAConflictKeepsTheEdits()
    {
        test::UiSession s;
        test::addCustomer(s.dm.SQLC_DB, {1, u"1"_qs, u"青木商事"_qs, u"あおき"_qs});
        TF_custmor browse;
        browse.show();
        s.scripts << [&](QDialog &d) {
            type(&d, "DBE_CD", u"2"_qs);
            type(&d, "DBE_NAME", u"青木商事"_qs);
            // The editor is driven through its base class here. Only the name repeats; the code 2
            // is new.
            static_cast<ui::EditorDialog &>(d).A_COMMIT->trigger();
            return d.result();
        };
        browse.A_INSERT->trigger();
        QCOMPARE(test::countOf(s.dm.SQLC_DB, u"SELECT COUNT(*) FROM T_CUSTMOR WHERE CUST_NAME = '青木商事'"_qs), 2);

        // Another desk changes the row meanwhile: the conflict message, nothing written, the
        // typed name and billing terms still in the editor.
        s.messages.clear();
        QVERIFY(browse.CDS_Q().locate(u"CUST_CD", Value(u"1"_qs)));
        s.scripts << [&](QDialog &d) {
            auto &editor = static_cast<TF_custmor_sub &>(d);
            // Written after the editor loaded the row and before its commit, as another desk would
            // do.
            db::exec(s.dm.SQLC_DB, u"UPDATE T_CUSTMOR SET TEL = '03-0000-0000' WHERE CUST_ID = '0000000001'"_qs);
            type(&d, "DBE_NAME", u"青木商事本店"_qs);
            // Queued for the billing form that A_SEIKYU opens. It is nested because that form is
            // opened from inside the editor.
            s.scripts << [&](QDialog &billing) {
                auto &form = static_cast<ui::FormDialog &>(billing);
                [&] {
                    // The addressee starts from the name as typed.
                    QCOMPARE(child<QPlainTextEdit>(&billing, "DBM_SEIKYUSAKI")->toPlainText(), u"青木商事本店　御中"_qs);
                }();
                child<QComboBox>(&billing, "CB_SEIKYU_FORMAT")->setCurrentText(u"A4縦"_qs);
                form.A_CLOSE->trigger();
                return billing.result();
            };
            editor.A_SEIKYU->trigger();
            editor.A_COMMIT->trigger();
            [&] {
                QVERIFY(!editor.saved());
                QCOMPARE(test::textOf(&d, "DBE_NAME"), u"青木商事本店"_qs);
                QCOMPARE(editor.CDS_CUSTMOR().field(u"SEIKYU_FORMAT").asText(), u"A4縦"_qs);
            }();
            return int(QDialog::Rejected);
        };
        // Opens the editor on the customer located above, code 1.
        browse.A_LOAD->trigger();
        QCOMPARE(s.messages.last(),
                 u"error:登録が競合しました。\r\n\r\n編集中に他のユーザによりこのデータが変更または削除された可能性があります。\r\n"
                 "編集を中止して再度開き直してください。"_qs);
        // COALESCE turns a null format into -, which shows that the A4縦 chosen in the billing form
        // never reached the row.
        QCOMPARE(db::scalar(s.dm.SQLC_DB, u"SELECT CUST_NAME || '|' || COALESCE(SEIKYU_FORMAT, '-') FROM T_CUSTMOR "
                                           "WHERE CUST_ID = '0000000001'"_qs).toText(),
                 u"青木商事|-"_qs);
    }

    void kanaIndexGroupsVoicedKana_data()
    {
        // Tab indices used here: 0 is all, 1 あ, 2 か, 6 は, 8 や, 10 わ. The は tab takes its voiced
        // and semi-voiced forms. A katakana reading does not fall under か, nor a small ゃ under や,
        // and customer 7, with no reading, shows only under all.
        QTest::addColumn<int>("tab");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("全") << 0 << QStringList{u"1"_qs, u"2"_qs, u"3"_qs, u"4"_qs, u"5"_qs, u"6"_qs, u"7"_qs, u"8"_qs};
        QTest::newRow("あ") << 1 << QStringList{u"1"_qs};
        QTest::newRow("か: no katakana") << 2 << QStringList{};
        QTest::newRow("は, ば, ぱ") << 6 << QStringList{u"2"_qs, u"3"_qs, u"4"_qs};
        QTest::newRow("や: no small kana") << 8 << QStringList{};
        QTest::newRow("わ") << 10 << QStringList{u"8"_qs};
    }

    void kanaIndexGroupsVoicedKana()
    {
        QFETCH(int, tab);
        QFETCH(QStringList, listed);
        test::UiSession s;
        addIndexedCustomers(s.dm.SQLC_DB);
        TF_custmor browse;
        browse.show();
        browse.TC_KANA->setCurrentIndex(tab);
        QCOMPARE(codes(browse.CDS_Q()), listed);
    }

    void pageKeysWalkTheIndex()
    {
        test::UiSession s;
        addIndexedCustomers(s.dm.SQLC_DB);
        TF_custmor browse;
        browse.show();
        // The page keys stop at the ends of the index instead of wrapping round.
        browse.TC_KANA->A_PAGE_LEFT->trigger(); // none before "全"
        QCOMPARE(browse.TC_KANA->currentIndex(), 0);
        browse.TC_KANA->A_PAGE_RIGHT->trigger();
        QCOMPARE(codes(browse.CDS_Q()), QStringList{u"1"_qs});
        browse.TC_KANA->setCurrentIndex(10);
        browse.TC_KANA->A_PAGE_RIGHT->trigger(); // none after "わ"
        QCOMPARE(browse.TC_KANA->currentIndex(), 10);
    }

    void searchConditions_data()
    {
        // Condition rows used: 0 is the code, 1 the reading, 3 the postal code and 11 the closing
        // day. The operator を含む means contains, である equals, and でない not equal.
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("op");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("reading contains, start") << 1 << u"あお"_qs << u"を含む"_qs << QStringList{u"1"_qs};
        QTest::newRow("reading contains, middle") << 1 << u"けん"_qs << u"を含む"_qs << QStringList{u"2"_qs};
        QTest::newRow("reading contains, end") << 1 << u"はつ"_qs << u"を含む"_qs << QStringList{u"8"_qs};
        QTest::newRow("reading exact") << 1 << u"あお"_qs << u"である"_qs << QStringList{};
        // An empty value with でない keeps every row that has a reading; with である it keeps only
        // customer 7, which has none.
        QTest::newRow("reading filled") << 1 << QString() << u"でない"_qs
                                        << QStringList{u"1"_qs, u"2"_qs, u"3"_qs, u"4"_qs, u"5"_qs, u"6"_qs, u"8"_qs};
        QTest::newRow("reading empty") << 1 << QString() << u"である"_qs << QStringList{u"7"_qs};
        QTest::newRow("code is") << 0 << u"3"_qs << u"である"_qs << QStringList{u"3"_qs};
        // As the row name says, the postal value is cut to six characters, which still matches
        // only customer 4.
        QTest::newRow("postal cut to six") << 3 << u"150-0001"_qs << u"を含む"_qs << QStringList{u"4"_qs};
        // Customers 2 and 4 close on the 20th, so both the month-end and the not-20 conditions
        // give the other six.
        QTest::newRow("closing month end") << 11 << u"末日"_qs << u"である"_qs
                                           << QStringList{u"1"_qs, u"3"_qs, u"5"_qs, u"6"_qs, u"7"_qs, u"8"_qs};
        QTest::newRow("closing not 20") << 11 << u"20"_qs << u"でない"_qs
                                        << QStringList{u"1"_qs, u"3"_qs, u"5"_qs, u"6"_qs, u"7"_qs, u"8"_qs};
        // A single quote in the value is matched as text: no row is found and the search does not
        // fail.
        QTest::newRow("quote is a value") << 2 << u"O'Brien"_qs << u"を含む"_qs << QStringList{};
    }

    void searchConditions()
    {
        QFETCH(int, row);
        QFETCH(QString, value);
        QFETCH(QString, op);
        QFETCH(QStringList, listed);
        test::UiSession s;
        addIndexedCustomers(s.dm.SQLC_DB);
        TF_custmor browse;
        browse.show();
        s.scripts << [&](QDialog &d) {
            static_cast<ui::SearchConditionDialog &>(d).setCondition(row, value, op);
            return executeSearch(d);
        };
        browse.A_SQL->trigger();
        QCOMPARE(s.dialogs, QStringList{u"F_custmor_sql"_qs});
        QCOMPARE(codes(browse.CDS_Q()), listed);
        // The dialog keeps its conditions; the index narrows them further.
        browse.TC_KANA->setCurrentIndex(1);
        // Tab 1 (あ) on top of the conditions can leave only customer 1 or none.
        QVERIFY(codes(browse.CDS_Q()).size() <= 1);
    }

    void searchDialogCanOpenByItself()
    {
        test::UiSession s;
        addIndexedCustomers(s.dm.SQLC_DB);
        {
            TF_custmor browse;
            browse.show();
            s.scripts << [&](QDialog &d) {
                // Ticking CB_VISIBLE makes the next browse window open this dialog before its
                // list.
                child<QCheckBox>(&d, "CB_VISIBLE")->setChecked(true);
                static_cast<ui::SearchConditionDialog &>(d).setCondition(2, u"建設"_qs);
                return executeSearch(d);
            };
            browse.A_SQL->trigger();
            browse.close();
        }
        s.dialogs.clear();
        // Next time the dialog comes first; cancelled, the list stays empty.
        TF_custmor again;
        again.show();
        QCOMPARE(s.dialogs, QStringList{u"F_custmor_sql"_qs});
        QCOMPARE(again.countLabel()->text(), u"0 件"_qs);
    }

    void deletingTakesTheSitesOrChangesNothing()
    {
        test::UiSession s;
        db::Connection &c = s.dm.SQLC_DB;
        test::addCustomer(c, {1, u"1"_qs, u"青木商事"_qs, u"あおき"_qs});
        test::addCustomer(c, {2, u"2"_qs, u"花田建設"_qs, u"はなだ"_qs});
        test::addSite(c, {1, u"1"_qs, u"本社ビル"_qs, u"ほんしゃ"_qs, 1});
        test::addSite(c, {2, u"2"_qs, u"倉庫"_qs, u"そうこ"_qs, 1});
        test::addSite(c, {3, u"3"_qs, u"駐車場"_qs, u"ちゅうしゃじょう"_qs, 2});
        TF_custmor browse;
        browse.show();
        QVERIFY(browse.CDS_Q().locate(u"CUST_CD", Value(u"1"_qs)));

        // Answering No to the confirmation deletes nothing.
        s.messages.answers = {ui::Answer::No};
        browse.A_DELETE->trigger();
        QCOMPARE(s.messages.texts(), QStringList{u"1 青木商事 とその業務を削除してよろしいですか？"_qs});
        QCOMPARE(test::countOf(c, u"SELECT COUNT(*) FROM T_CUSTMOR"_qs), 2);

        // Refused while a transaction is open on the connection: says so, nothing deleted.
        s.messages.clear();
        {
            // A transaction held open on the same connection makes the delete fail. It is rolled
            // back before the scope ends.
            db::Transaction busy(c);
            browse.A_DELETE->trigger();
            busy.rollback();
        }
        QCOMPARE(s.messages.last(), u"error:削除エラーが発生しました。"_qs);
        QCOMPARE(test::countOf(c, u"SELECT COUNT(*) FROM T_CUSTMOR"_qs), 2);
        QCOMPARE(test::countOf(c, u"SELECT COUNT(*) FROM T_GENBA"_qs), 3);
        QCOMPARE(browse.countLabel()->text(), u"2 件"_qs);
        // The browse dataset keeps no pending change from the failed delete.
        QCOMPARE(browse.CDS_Q().changeCount(), 0);

        s.messages.clear();
        // With no answer queued, the only message is the confirmation. Customer 1 and both its
        // sites are removed, leaving one customer and one site, and both lookup copies follow.
        browse.A_DELETE->trigger();
        QCOMPARE(s.messages.entries.size(), 1);
        QCOMPARE(test::countOf(c, u"SELECT COUNT(*) FROM T_GENBA"_qs), 1);
        QCOMPARE(browse.countLabel()->text(), u"1 件"_qs);
        QCOMPARE(s.lookup.CDS_T_CUSTMOR().recordCount(), 1);
        QCOMPARE(s.lookup.CDS_T_GENBA().recordCount(), 1);
    }

    void pickerFiltersAndGuardsItsEdits()
    {
        test::UiSession s;
        addIndexedCustomers(s.dm.SQLC_DB);
        bool rights = true;
        // Only A_M_CUSTMOR depends on the rights flag; every other action stays permitted.
        s.session.actionEnabled = [&](const QString &name) { return name != u"A_M_CUSTMOR" || rights; };
        TF_cust_list picker;
        s.scripts << [&](QDialog &d) {
            [&] {
                // The picker opened with the initial filter 2 on the code column.
                QCOMPARE(codes(picker.CDS_CUST_LIST()), QStringList{u"2"_qs}); // typed "2", code column
                // Switching the column to the reading refilters at once, and 2 matches no reading.
                picker.CB_COL->setCurrentIndex(2); // ふりがな
                QCOMPARE(codes(picker.CDS_CUST_LIST()), QStringList{});
                picker.E_ID->setText(u"は"_qs);
                QCOMPARE(codes(picker.CDS_CUST_LIST()), QStringList{u"2"_qs});
                picker.E_ID->clear();
                picker.TC_KANA->setCurrentIndex(6);
                QCOMPARE(codes(picker.CDS_CUST_LIST()), (QStringList{u"2"_qs, u"3"_qs, u"4"_qs}));
                // With rights withdrawn, insert and delete each answer with the no-rights message,
                // and the row count stays at 8.
                rights = false;
                picker.A_INSERT->trigger();
                picker.A_DELETE->setEnabled(true); // enabled while the grid has the focus
                picker.A_DELETE->trigger();
                QCOMPARE(s.messages.texts(), (QStringList{u"実行する権限がありません。"_qs, u"実行する権限がありません。"_qs}));
                QCOMPARE(test::countOf(s.dm.SQLC_DB, u"SELECT COUNT(*) FROM T_CUSTMOR"_qs), 8);
            }();
            // The grid gets focus before the row for code 3 is activated, and the picker then
            // reports that row's key.
            picker.CDS_CUST_LIST().locate(u"CUST_CD", Value(u"3"_qs));
            picker.grid()->setFocus();
            emit picker.grid()->rowActivated();
            return d.result();
        };
        picker.setInitialFilter(u"2"_qs);
        picker.run();
        QVERIFY(picker.selected());
        QCOMPARE(picker.selectedValue(), test::keyOf(3));
    }

    void customerCodeEntryTakesAnExactCodeOrAsks()
    {
        test::UiSession s;
        // Code 10 gets the smaller key, so it is first by key order and 1 is not.
        test::addCustomer(s.dm.SQLC_DB, {1, u"10"_qs, u"青木商事"_qs, u"あおき"_qs});
        test::addCustomer(s.dm.SQLC_DB, {2, u"1"_qs, u"花田建設"_qs, u"はなだ"_qs});
        s.lookup.refresh(u"T_CUSTMOR"_qs);
        data::DataSet site(u"CDS_GENBA"_qs, {data::FieldDef::text(u"CUST_ID"_qs, 10)});
        site.open();
        site.append();
        attachCustomerCodeEntry(site.field(u"CUST_ID"));
        // Typing 10 stores customer 1's key, while the field still shows the code.
        QVERIFY(site.field(u"CUST_ID").setText(u"10"_qs));
        QCOMPARE(site.field(u"CUST_ID").asText(), test::keyOf(1));
        QCOMPARE(site.field(u"CUST_ID").text(), u"10"_qs);
        // "1" is not the first row by key order: the picker opens on it; nothing chosen clears.
        QVERIFY(site.field(u"CUST_ID").setText(u"1"_qs));
        QCOMPARE(s.dialogs, QStringList{u"F_cust_list"_qs});
        QVERIFY(site.field(u"CUST_ID").isNull());
    }

    void listAndLabelsPrintTheListedRows()
    {
        test::UiSession s;
        // Adds 39 rows, one more than a list page holds.
        for (int i = 1; i <= 39; ++i)
            test::addCustomer(s.dm.SQLC_DB, {i, QString::number(i), u"契約先%1"_qs.arg(i), u"かな"_qs});
        TF_custmor browse;
        browse.show();
        int pages = 0;
        QString caption;
        s.scripts << [&](QDialog &d) {
            auto &preview = static_cast<reports::TF_preview_vb &>(d);
            pages = preview.PageCount();
            caption = preview.windowTitle();
            return int(QDialog::Rejected);
        };
        browse.A_P_ICHIRAN->trigger();
        QCOMPARE(s.dialogs, QStringList{u"F_preview_vb"_qs});
        QCOMPARE(pages, 2); // 38 rows to a page
        QCOMPARE(browse.CDS_Q().field(u"CUST_CD").asText(), u"39"_qs); // back on its row

        // Labels: the sheet dialog first, then one label per listed row.
        s.dialogs.clear();
        s.scripts << [&](QDialog &d) {
            auto &sheet = static_cast<reports::TF_label &>(d);
            // Chooses to print all rows, after which a second dialog, the label preview, follows.
            sheet.RB_ALL->setChecked(true);
            sheet.ok();
            return d.result();
        };
        s.scripts << [&](QDialog &d) {
            pages = static_cast<reports::TF_preview_vb &>(d).PageCount();
            return int(QDialog::Rejected);
        };
        browse.A_P_LABEL->trigger();
        QCOMPARE(s.dialogs.size(), 2);
        QVERIFY(pages >= 2);
    }

    void renumberingFromTheList()
    {
        test::UiSession s;
        test::addCustomer(s.dm.SQLC_DB, {1, u"1"_qs, u"青木商事"_qs, u"あおき"_qs});
        test::addCustomer(s.dm.SQLC_DB, {2, u"25"_qs, u"花田建設"_qs, u"はなだ"_qs});
        TF_custmor browse;
        browse.show();
        s.scripts << [&](QDialog &d) {
            auto &dialog = static_cast<TF_code_update &>(d);
            // A width of 3 left-pads each code with zeros, so 1 becomes 001 and 25 becomes 025.
            // The lookup copy follows the change.
            dialog.E_KETA->setValue(3);
            dialog.ok();
            return d.result();
        };
        browse.A_CD_FORMAT->trigger();
        QCOMPARE(codes(browse.CDS_Q()), (QStringList{u"001"_qs, u"025"_qs}));
        QCOMPARE(s.lookup.CDS_T_CUSTMOR().lookup(u"CUST_ID", Value(test::keyOf(2)), u"CUST_CD").toText(), u"025"_qs);
    }
};

QTEST_MAIN(TestCustomers)
#include "tst_customers.moc"
