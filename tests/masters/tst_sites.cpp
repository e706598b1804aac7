// The site list windows with a real database: browse window with contract state, kana index
// and search dialog, picker per customer, deletion with the site's own rows, printing.
#include "CustSiteFixture.h"
#include "MasterWidgets.h"

#include "data/DMdb_lookup.h"
#include "db/Transaction.h"
#include "masters/ui/Fgenba.h"
#include "masters/ui/Fgenba_list.h"
#include "masters/ui/KanaTabs.h"
#include "reports/ui/Fpreview_vb.h"
#include "ui/DateField.h"
#include "ui/EditorDialog.h"
#include "ui/SearchConditionDialog.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

using namespace tamarack;
using namespace tamarack::masters;
using test::child;

namespace {

// Collects the GENBA_CD of every record as text in dataset order, so each comparison checks both
// which sites are listed and the order they come in.
QStringList codes(data::DataSet &ds)
{
    QStringList out;
    // An empty dataset gives an empty list, which is what the cases expecting no site compare
    // against.
    for (int i = 0; i < ds.recordCount(); ++i)
        out << ds.rowAt(i).value(u"GENBA_CD").toText();
    return out;
}

// Two customers; sites with and without customer or duty, ended, without dates.
void addSites(db::Connection &c)
{
    // Each customer is given as number, code, name and kana reading; the sites below refer to
    // these customers by their number.
    test::addCustomer(c, {1, u"1"_qs, u"青木商事"_qs, u"あおき"_qs});
    test::addCustomer(c, {2, u"2"_qs, u"花田建設"_qs, u"はなだ"_qs});
    // By position, a site has number, code, name, kana, customer number, duty number, state, start
    // and end; the tests show duty 1 listed as 施設警備（1号） and duty 3 as 交通誘導警備（2号）, with 0 meaning
    // no customer or no duty.
    test::addSite(c, {1, u"1"_qs, u"本社ビル"_qs, u"ほんしゃびる"_qs, 1, 1, u"契約期間中"_qs, QDate(2013, 4, 1), QDate(2014, 3, 31)});
    // Site 2 has a start date only, so the end-date searches treat its end as missing.
    test::addSite(c, {2, u"2"_qs, u"倉庫"_qs, u"そうこ"_qs, 1, 3, u"契約期間中"_qs, QDate(2013, 8, 1)});
    // Site 3 is the one ended site; it has an end date but no start, which the start-date search
    // with 以前 still lists.
    test::addSite(c, {3, u"3"_qs, u"駐車場"_qs, u"ちゅうしゃじょう"_qs, 2, 3, u"契約終了"_qs, {}, QDate(2013, 6, 30)});
    // Sites 4 and 5 get no state, yet the default 契約期間中 filter lists them beside sites 1 and 2.
    test::addSite(c, {4, u"4"_qs, u"夜間巡回"_qs, u"やかんじゅんかい"_qs, 0, 1});
    test::addSite(c, {5, u"5"_qs, u"イベント"_qs, u"いべんと"_qs, 2, 0});
}

// Commits the search dialog through its B_COMMIT button and returns the dialog's result code,
// which the script hands back as the modal result.
int executeSearch(QDialog &d)
{
    child<QPushButton>(&d, "B_COMMIT")->click();
    return d.result();
}

} // namespace

class TestSites : public QObject {
    Q_OBJECT

private slots:
    // The default state filter 契約期間中 hides only ended site 3; under <すべて> the kana tabs then
    // narrow the list by the first kana of each reading.
    void stateAndIndexNarrowTheList()
    {
        test::UiSession s;
        addSites(s.dm.SQLC_DB);
        TF_genba browse;
        browse.show();
        QCOMPARE(browse.CB_FILTER->currentText(), u"契約期間中"_qs);
        QCOMPARE(codes(browse.CDS_Q()), (QStringList{u"1"_qs, u"2"_qs, u"4"_qs, u"5"_qs}));
        QCOMPARE(browse.CDS_Q().field(u"GENBA_CD").asText(), u"5"_qs); // the last row is current
        browse.CB_FILTER->setCurrentText(u"契約終了"_qs);
        QCOMPARE(codes(browse.CDS_Q()), QStringList{u"3"_qs});
        // Every site, also those without customer or duty category.
        browse.CB_FILTER->setCurrentText(u"<すべて>"_qs);
        // All five sites count under <すべて>, including site 4 without a customer and site 5 without
        // a duty, so rows lacking either are not dropped when their names are added.
        QCOMPARE(browse.countLabel()->text(), u"5 件"_qs);
        QCOMPARE(browse.CDS_Q().rowAt(0).value(u"CUST_NAME").toText(), u"青木商事"_qs);
        QCOMPARE(browse.CDS_Q().rowAt(0).value(u"G_KUBUN_NAME").toText(), u"施設警備（1号）"_qs);
        // Only site 4, read やかんじゅんかい, starts with や.
        browse.TC_KANA->setCurrentIndex(8); // や
        QCOMPARE(codes(browse.CDS_Q()), QStringList{u"4"_qs});
        // The た tab also covers ち, so site 3, read ちゅうしゃじょう, is the only match.
        browse.TC_KANA->setCurrentIndex(4); // た: ち
        QCOMPARE(codes(browse.CDS_Q()), QStringList{u"3"_qs});
    }

    // Each row gives the condition row in the search dialog, its value, its operator and the site
    // codes expected; the data uses rows 2 name, 3 duty, 4 customer code, 6 start date, 7 end date
    // and 8 state.
    void searchConditions_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("op");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("name contains") << 2 << u"ビル"_qs << u"を含む"_qs << QStringList{u"1"_qs};
        QTest::newRow("duty is") << 3 << u"交通誘導警備（2号）"_qs << u"である"_qs << QStringList{u"2"_qs, u"3"_qs};
        // The customer is matched by code: code 2 is 花田建設, whose sites are 3 and 5.
        QTest::newRow("customer is") << 4 << u"2"_qs << u"である"_qs << QStringList{u"3"_qs, u"5"_qs};
        QTest::newRow("unknown customer") << 4 << u"9"_qs << u"である"_qs << QStringList{};
        // 1 でない lists only the sites of customer 2; site 4, which has no customer, is not listed.
        QTest::newRow("customer not") << 4 << u"1"_qs << u"でない"_qs << QStringList{u"3"_qs, u"5"_qs};
        // With 2013/07/01 and 以前, site 1 (2013/04/01) matches, site 2 (2013/08/01) does not, and
        // sites 3, 4 and 5, which have no start date, match as well.
        QTest::newRow("start on or before, missing too") << 6 << u"2013/07/01"_qs << u"以前"_qs
                                                         << QStringList{u"1"_qs, u"3"_qs, u"4"_qs, u"5"_qs};
        // 以後 on the start date lists only site 2, so missing start dates do not match this way.
        QTest::newRow("start on or after") << 6 << u"2013/07/01"_qs << u"以後"_qs << QStringList{u"2"_qs};
        // End on or after 2013/07/01 keeps site 1 (2014/03/31) and the sites without an end date
        // (2, 4, 5), and drops site 3, which ended 2013/06/30.
        QTest::newRow("end on or after, missing too") << 7 << u"2013/07/01"_qs << u"以後"_qs
                                                      << QStringList{u"1"_qs, u"2"_qs, u"4"_qs, u"5"_qs};
        QTest::newRow("end on") << 7 << u"2013/06/30"_qs << u"である"_qs << QStringList{u"3"_qs};
        // The state condition is given without an operator.
        QTest::newRow("state") << 8 << u"契約終了"_qs << QString() << QStringList{u"3"_qs};
    }

    void searchConditions()
    {
        QFETCH(int, row);
        QFETCH(QString, value);
        QFETCH(QString, op);
        QFETCH(QStringList, listed);
        test::UiSession s;
        addSites(s.dm.SQLC_DB);
        // Refreshes the customer lookup so it holds the customers addSites inserted after the
        // session was set up; the customer-code condition needs them.
        s.lookup.refresh(u"T_CUSTMOR"_qs);
        TF_genba browse;
        browse.show();
        // Switches to <すべて> first so ended site 3 can be found by the search.
        browse.CB_FILTER->setCurrentText(u"<すべて>"_qs);
        // Scripts are consumed in order, one for each modal dialog the code under test opens; this
        // one drives the search dialog opened by A_SQL.
        s.scripts << [&](QDialog &d) {
            static_cast<ui::SearchConditionDialog &>(d).setCondition(row, value, op);
            return executeSearch(d);
        };
        browse.A_SQL->trigger();
        QCOMPARE(codes(browse.CDS_Q()), listed);
    }

    // Customer code 2 shows 花田建設 beside its field; an impossible date makes the commit fail with a
    // message while the dialog stays usable. With the default 契約期間中 filter still on, customer 2
    // and start 以前 2013/07/01 leave only site 5, because site 3 is ended.
    void customerConditionShowsTheNameAndAnUnreadableDateKeepsTheDialog()
    {
        test::UiSession s;
        addSites(s.dm.SQLC_DB);
        s.lookup.refresh(u"T_CUSTMOR"_qs);
        TF_genba browse;
        browse.show();
        s.scripts << [&](QDialog &d) {
            auto &search = static_cast<ui::SearchConditionDialog &>(d);
            search.setCondition(4, u"2"_qs);
            // QCOMPARE and QVERIFY return from the function they sit in when they fail, so they
            // run inside a void lambda called at once, while the script itself still returns an
            // int result.
            [&] { QCOMPARE(search.rowValue(4)->findChild<QLabel *>(u"L_NAME"_qs)->text(), u"花田建設"_qs); }();
            // 2013/13/45 has month 13 and day 45, so it cannot be read as a date.
            search.setCondition(6, u"2013/13/45"_qs);
            child<QPushButton>(&d, "B_COMMIT")->click();
            [&] {
                QVERIFY(d.isVisible() || d.result() != QDialog::Accepted);
                QCOMPARE(s.messages.texts(), QStringList{u"日付として認識できません。"_qs});
            }();
            // The same dialog then takes a valid date with 以前 and is committed normally.
            search.setCondition(6, u"2013/07/01"_qs, u"以前"_qs);
            return executeSearch(d);
        };
        browse.A_SQL->trigger();
        QCOMPARE(codes(browse.CDS_Q()), QStringList{u"5"_qs});
    }

    // The picker for customer 1 lists its sites, narrows them by state, duty and a column text
    // search, and opens the site editor with customer 1 filled in. With A_M_GENBA disabled it
    // refuses both insert and delete.
    void pickerListsOneCustomersStaffedSites()
    {
        test::UiSession s;
        addSites(s.dm.SQLC_DB);
        TF_genba_list picker;
        // The first script drives the picker window itself, which run() opens as a modal dialog.
        s.scripts << [&](QDialog &) {
            [&] {
                // Sites without customer or duty category never appear.
                QCOMPARE(codes(picker.CDS_GENBA_LIST()), (QStringList{u"1"_qs, u"2"_qs}));
                // Site 3, the only ended site, belongs to customer 2, so customer 1 has none.
                picker.CB_KADO->setCurrentText(u"契約終了"_qs);
                QCOMPARE(codes(picker.CDS_GENBA_LIST()), QStringList{});
                picker.CB_KADO->setCurrentText(u"契約期間中"_qs);
                picker.CB_G_KUBUN_NAME->setCurrentText(u"交通誘導警備（2号）"_qs);
                QCOMPARE(codes(picker.CDS_GENBA_LIST()), QStringList{u"2"_qs});
                // Index 0 clears the duty filter before the column search.
                picker.CB_G_KUBUN_NAME->setCurrentIndex(0);
                picker.CB_COL->setCurrentIndex(1);
                picker.E_ID->setText(u"倉"_qs);
                QCOMPARE(codes(picker.CDS_GENBA_LIST()), QStringList{u"2"_qs});
                // This insert opens the site editor handled by the second script, while the
                // permission is still granted.
                picker.A_INSERT->trigger();
                // Without the main window's 業務, adding and deleting are refused.
                s.messages.clear();
                // From here the session reports A_M_GENBA as disabled and every other action as
                // enabled.
                s.session.actionEnabled = [](const QString &name) { return name != u"A_M_GENBA"; };
                picker.A_INSERT->trigger();
                picker.A_DELETE->setEnabled(true); // enabled while the grid has the focus
                picker.A_DELETE->trigger();
                QCOMPARE(s.messages.texts(), (QStringList{u"実行する権限がありません。"_qs, u"実行する権限がありません。"_qs}));
                // Neither refused action touched the table, so all five sites remain.
                QCOMPARE(test::countOf(s.dm.SQLC_DB, u"SELECT COUNT(*) FROM T_GENBA"_qs), 5);
            }();
            return int(QDialog::Rejected);
        };
        // A new site from one customer's list starts with that customer.
        QString customerOfNewSite;
        // The second script runs for the site editor opened by A_INSERT and records the customer
        // its new row starts with.
        s.scripts << [&](QDialog &) {
            customerOfNewSite = s.dm.CDS_GENBA.field(u"CUST_ID").asText();
            return int(QDialog::Rejected);
        };
        picker.setCustomer(test::keyOf(1));
        picker.run();
        // Only the first insert reached the editor; both later attempts stopped at the permission
        // message.
        QCOMPARE(s.dialogs.filter(u"F_genba_sub"_qs).size(), 1);
        QCOMPARE(customerOfNewSite, test::keyOf(1));
    }

    // A site added from a filtered list shows: the filter is cleared and the new site is the
    // current row. While a site editor is open the list adds none.
    void pickerShowsTheAddedSite()
    {
        test::UiSession s;
        addSites(s.dm.SQLC_DB);
        TF_genba_list picker;
        picker.setCustomer(test::keyOf(1));
        // The picker script sets a column filter and then adds a site through the editor; the
        // checks after A_INSERT run once that editor has closed.
        s.scripts << [&](QDialog &d) {
            [&] {
                picker.CB_COL->setCurrentIndex(1);
                picker.E_ID->setText(u"倉"_qs);
                QCOMPARE(codes(picker.CDS_GENBA_LIST()), QStringList{u"2"_qs});
                picker.A_INSERT->trigger();
                // This message came from the insert attempted from inside the open editor.
                QCOMPARE(s.messages.texts(), QStringList{u"すでに登録画面が開かれています。"_qs});
                QVERIFY(picker.E_ID->text().isEmpty());
                // New site 6 belongs to customer 1 and is shown although its name 別館 does not
                // contain 倉, because the text filter was cleared.
                QCOMPARE(codes(picker.CDS_GENBA_LIST()), (QStringList{u"1"_qs, u"2"_qs, u"6"_qs}));
                QCOMPARE(picker.CDS_GENBA_LIST().field(u"GENBA_CD").asText(), u"6"_qs);
            }();
            return int(QDialog::Rejected);
        };
        s.scripts << [&](QDialog &d) {
            test::type(&d, "DBE_CD", u"6"_qs);
            test::type(&d, "DBE_NAME", u"別館"_qs);
            auto *duty = child<QComboBox>(&d, "CB_G_KUBUN");
            // setCurrentIndex does not emit activated, which Qt sends only for user choices, so
            // the signal is emitted by hand to let the editor react as to a pick.
            duty->setCurrentIndex(1);
            emit duty->activated(1);
            picker.A_INSERT->trigger(); // refused: this editor is open
            // Committing saves site 6, and the dialog's result becomes the modal result.
            static_cast<ui::EditorDialog &>(d).A_COMMIT->trigger();
            return d.result();
        };
        picker.run();
        QCOMPARE(s.dialogs, (QStringList{u"F_genba_list"_qs, u"F_genba_sub"_qs}));
        // Customer 1 now has sites 1, 2 and 6.
        QCOMPARE(test::countOf(s.dm.SQLC_DB, u"SELECT COUNT(*) FROM T_GENBA WHERE CUST_ID = '0000000001'"_qs), 3);
    }

    void deletingRemovesTheSitesOwnRowsNotItsWork()
    {
        test::UiSession s;
        db::Connection &c = s.dm.SQLC_DB;
        addSites(c);
        // Site 1 gets one row in each of its own tables plus one work record in T_JISSEKI, which
        // the deletion must keep.
        db::exec(c, u"INSERT INTO T_G_S_KUBUN (G_S_KUBUN_ID, G_S_KUBUN_CD, GENBA_ID) VALUES ('0000000001', '1', '0000000001')"_qs);
        db::exec(c, u"INSERT INTO T_G_K_KUBUN (G_K_KUBUN_ID, G_K_KUBUN_CD, GENBA_ID) VALUES ('0000000001', '1', '0000000001')"_qs);
        for (const char *table : {"T_G_BUZAI", "T_G_BUZAI_TSUKI", "T_G_TEATE"}) {
            const QString t = QString::fromLatin1(table);
            // The key column is the table name without its T_ prefix plus _ID, so T_G_BUZAI gets
            // G_BUZAI_ID.
            db::exec(c, u"INSERT INTO %1 (%2_ID, GENBA_ID) VALUES ('0000000001', '0000000001')"_qs.arg(t, t.mid(2)));
        }
        db::exec(c, u"INSERT INTO T_JISSEKI (JISSEKI_ID, GENBA_ID) VALUES ('0000000001', '0000000001')"_qs);
        TF_genba browse;
        browse.show();
        // Makes site 1 the current row so A_DELETE targets it.
        QVERIFY(browse.CDS_Q().locate(u"GENBA_CD", Value(u"1"_qs)));
        {
            // While this transaction is open on the same connection, the delete asks for
            // confirmation and then reports 削除エラー; the rollback ends the test's own transaction
            // afterwards.
            db::Transaction busy(c);
            browse.A_DELETE->trigger();
            busy.rollback();
        }
        QCOMPARE(s.messages.texts(), (QStringList{u"1 本社ビル を削除してよろしいですか？"_qs, u"削除エラーが発生しました。"_qs}));
        // The failed deletion left the site's own rows in place.
        QCOMPARE(test::countOf(c, u"SELECT COUNT(*) FROM T_G_TEATE"_qs), 1);
        // Without the outside transaction the same delete goes through.
        browse.A_DELETE->trigger();
        QCOMPARE(test::countOf(c, u"SELECT COUNT(*) FROM T_GENBA WHERE GENBA_ID = '0000000001'"_qs), 0);
        int own = 0;
        for (const char *table : {"T_G_S_KUBUN", "T_G_K_KUBUN", "T_G_BUZAI", "T_G_BUZAI_TSUKI", "T_G_TEATE"})
            own += test::countOf(c, u"SELECT COUNT(*) FROM "_qs + QString::fromLatin1(table));
        QCOMPARE(own, 0);
        QCOMPARE(test::countOf(c, u"SELECT COUNT(*) FROM T_JISSEKI"_qs), 1);
        // The default 契約期間中 list had four sites (1, 2, 4, 5); with site 1 gone, three remain.
        QCOMPARE(browse.countLabel()->text(), u"3 件"_qs);
    }

    // Both A_INSERT and A_LOAD open F_genba_sub, the edit on the current site; rejecting both
    // leaves the list at four sites.
    void newAndEditGoToTheSiteEditor()
    {
        test::UiSession s;
        addSites(s.dm.SQLC_DB);
        TF_genba browse;
        browse.show();
        QString editedName;
        // Rejects the editor opened for a new site, so nothing is added.
        s.scripts << [&](QDialog &) { return int(QDialog::Rejected); };
        s.scripts << [&](QDialog &d) {
            editedName = test::textOf(&d, "DBE_NAME");
            return int(QDialog::Rejected);
        };
        browse.A_INSERT->trigger();
        browse.A_LOAD->trigger();
        QCOMPARE(s.dialogs, (QStringList{u"F_genba_sub"_qs, u"F_genba_sub"_qs}));
        // The editor opened by A_LOAD shows the name of the current row's site.
        QCOMPARE(editedName, browse.CDS_Q().field(u"GENBA_NAME").asText());
        QCOMPARE(browse.countLabel()->text(), u"4 件"_qs);
    }

    // Printing under <すべて> gives a one-page preview.
    void listPrintsTheListedSites()
    {
        test::UiSession s;
        addSites(s.dm.SQLC_DB);
        TF_genba browse;
        browse.show();
        browse.CB_FILTER->setCurrentText(u"<すべて>"_qs);
        QVERIFY(browse.CDS_Q().locate(u"GENBA_CD", Value(u"2"_qs)));
        int pages = 0;
        s.scripts << [&](QDialog &d) {
            pages = static_cast<reports::TF_preview_vb &>(d).PageCount();
            return int(QDialog::Rejected);
        };
        browse.A_PRINT->trigger();
        QCOMPARE(pages, 1);
        // The current row after printing is still site 2.
        QCOMPARE(browse.CDS_Q().field(u"GENBA_CD").asText(), u"2"_qs);
    }
};

QTEST_MAIN(TestSites)
#include "tst_sites.moc"
