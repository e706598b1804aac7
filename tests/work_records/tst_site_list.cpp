// The work-record site list on a real database: the two views, the period's counts and
// totals, the month steps, the search, opening the entry window and deleting a range.
#include "EntryWindowFixture.h"
#include "SheetCells.h"
#include "reports/ui/Fpreview_vb.h"
#include "work_records/ui/Fjisseki_genba.h"
#include "work_records/ui/Fjisseki_genba_sql.h"
#include "ui/DateField.h"
#include "db/Transaction.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>

using namespace tamarack;
using namespace tamarack::work_records;
using namespace Qt::StringLiterals;

namespace {

// Site 1 gets two records in July 2013 (with their standing allowance and material lines)
// and one in August.
void enterRecords(test::EntryWindowSession &s)
{
    test::RecordingMessages messages;
    DM_db_jisseki dm(s.dm.SQLC_DB, s.lookup, messages);
    dm.open(test::key(1), QDate(2013, 7, 1), QDate(2013, 8, 31));
    data::DataSet &r = dm.CDS_JISSEKI_GENBA;
    for (const QString &day : {u"2013/07/01"_s, u"2013/07/31"_s, u"2013/08/01"_s}) {
        r.append();
        r.field(J::JISSEKI_DATE).setText(day);
        r.field(J::SYAIN_ID).setText(u"101"_s);
        r.field(J::S_JOBAN).setText(u"08:00:00"_s);
        r.field(J::S_GEBAN).setText(u"17:00:00"_s);
        r.field(J::G_S_KUBUN_ID).setText(u"01"_s);
        r.field(J::G_K_KUBUN_ID).setText(u"01"_s);
        r.post();
    }
    QVERIFY(dm.commit());
}

QStringList sites(data::DataSet &list)
{
    QStringList out;
    for (int i = 0; i < list.recordCount(); ++i)
        out << list.rowAt(i).value(u"GENBA_CD").toText() + u':' + list.rowAt(i).value(u"SU").toText();
    return out;
}

std::int64_t count(test::EntryWindowSession &s, const QString &sql)
{
    return db::scalar(s.dm.SQLC_DB, sql).toInt();
}

} // namespace

class TestSiteList : public QObject {
    Q_OBJECT

    std::unique_ptr<test::EntryWindowSession> s;
    std::unique_ptr<TF_jisseki_genba> w;

    void open()
    {
        w = std::make_unique<TF_jisseki_genba>();
        w->E_S_DATE->setText(u"2013/07/01"_s);
        w->E_E_DATE->setText(u"2013/07/31"_s);
        w->show();
        QApplication::processEvents();
        w->reload();
    }

private slots:
    void init()
    {
        s = std::make_unique<test::EntryWindowSession>();
        enterRecords(*s);
    }
    void cleanup()
    {
        w.reset();
        s.reset();
    }

    void viewsCountsAndTotals()
    {
        open();
        // Under contract: site 1 with its two July records, site 2 without any.
        QCOMPARE(sites(w->list()), (QStringList{u"001:2"_s, u"002:"_s}));
        QCOMPARE(w->countLabel()->text(), u"2 件"_s);
        const Decimal4 billed = w->list().rowAt(0).value(u"S_GOKEI_KIN").toDecimal();
        QCOMPARE(billed.toString(), db::scalar(s->dm.SQLC_DB, u"SELECT SUM(S_GOKEI_KIN) FROM T_JISSEKI WHERE JISSEKI_DATE < '2013-08-01'"_s).toDecimal().toString());
        QVERIFY(w->list().rowAt(1).value(u"S_GOKEI_KIN").isNull());
        QVERIFY(!w->findChild<QLabel *>(u"L_SUM_S_GOKEI_KIN"_s)->text().isEmpty());

        w->CB_FILTER->setCurrentIndex(1); // 実績: only sites with records
        QCOMPARE(sites(w->list()), (QStringList{u"001:2"_s}));

        // An ended contract with records in the period is listed in both views.
        db::exec(s->dm.SQLC_DB, u"UPDATE T_GENBA SET END_FLG = '契約終了' WHERE GENBA_CD = '001'"_s);
        w->reload();
        QCOMPARE(sites(w->list()), (QStringList{u"001:2"_s}));
        w->CB_FILTER->setCurrentIndex(0);
        QCOMPARE(sites(w->list()), (QStringList{u"001:2"_s, u"002:"_s}));

        // An unreadable or reversed period leaves the list closed.
        w->E_S_DATE->setText(u"2013/08/01"_s);
        w->reload();
        QVERIFY(!w->list().isOpen());
    }

    void monthSteps()
    {
        open();
        w->E_S_DATE->setText(u"2024/01/15"_s);
        w->E_E_DATE->setText(u"2024/02/14"_s);
        w->A_YOKUGETSU->trigger();
        QCOMPARE(w->E_S_DATE->text(), u"2024/02/01"_s);
        QCOMPARE(w->E_E_DATE->text(), u"2024/02/29"_s);
        w->A_ZENGETSU->trigger();
        QCOMPARE(w->E_S_DATE->text(), u"2024/01/01"_s);
        QCOMPARE(w->E_E_DATE->text(), u"2024/01/31"_s);
    }

    void searchConditions()
    {
        db::exec(s->dm.SQLC_DB, u"UPDATE T_GENBA SET CUST_ID = NULL WHERE GENBA_CD = '002'"_s);
        s->lookup.openAll();
        open();
        TF_jisseki_genba_sql *d = w->searchDialog();
        d->CheckBox2->setChecked(true);
        d->CB2->setCurrentIndex(1); // でない, no code: sites that have a customer
        w->reload();
        QCOMPARE(sites(w->list()), (QStringList{u"001:2"_s}));
        d->CB2->setCurrentIndex(0); // である, no code: sites without one
        w->reload();
        QCOMPARE(sites(w->list()), (QStringList{u"002:"_s}));
        d->CheckBox2->setChecked(false);
        d->CheckBox5->setChecked(true);
        d->E_GENBA_CD->setText(u"002"_s);
        QCOMPARE(d->E_GENBA_NAME->text(), u"別現場"_s);
        d->CB5->setCurrentIndex(1);
        w->reload();
        QCOMPARE(sites(w->list()), (QStringList{u"001:2"_s}));
        // A code typed with a quote is a value, never part of the statement.
        d->E_GENBA_CD->setText(u"' OR ''='"_s);
        d->CB5->setCurrentIndex(0);
        w->reload();
        QVERIFY(w->list().isOpen());
        QCOMPARE(sites(w->list()), QStringList());
    }

    // A period typed and left with Enter is the list's at once; editing and deleting act on
    // the period the list shows.
    void typedPeriodReloadsOnEnter()
    {
        const auto saved = TF_jisseki_genba::runEntry;
        QStringList opened;
        TF_jisseki_genba::runEntry = [&](QWidget *, const QString &genbaId, QDate from, QDate to) {
            opened << genbaId + u' ' + from.toString(Qt::ISODate) + u' ' + to.toString(Qt::ISODate);
            return false;
        };
        open();
        QApplication::setActiveWindow(w.get());
        for (const auto &[field, text] : {std::pair{w->E_S_DATE, u"2013/08/01"_s}, std::pair{w->E_E_DATE, u"2013/08/31"_s}}) {
            field->edit()->setFocus();
            field->edit()->selectAll();
            QTest::keyClicks(field->edit(), text);
            QTest::keyClick(field->edit(), Qt::Key_Return);
            QApplication::processEvents();
        }
        QCOMPARE(sites(w->list()), (QStringList{u"001:1"_s, u"002:"_s})); // August's one record
        w->list().moveTo(0);
        w->A_LOAD->trigger();
        QCOMPARE(opened, (QStringList{test::key(1) + u" 2013-08-01 2013-08-31"_s}));
        TF_jisseki_genba::runEntry = saved;

        // Typed but not left: the list is brought to the typed period before it acts.
        w->E_S_DATE->setText(u"2013/07/01"_s);
        w->E_E_DATE->setText(u"2013/07/31"_s);
        s->messages.answers = {ui::Answer::No};
        w->A_DELETE->trigger();
        QCOMPARE(s->messages.last(), u"confirm:選択している実績を削除してよろしいですか？\r\n期間：　2013/07/01～2013/07/31"_s);
        QCOMPARE(sites(w->list()), (QStringList{u"001:2"_s, u"002:"_s}));
    }

    // The duty-category condition offers the categories of the database and finds their sites.
    void dutyCategoryConditionUsesTheDatabase()
    {
        open();
        TF_jisseki_genba_sql *d = w->searchDialog();
        QStringList offered;
        for (int i = 0; i < d->CB_G_KUBUN->count(); ++i)
            offered << d->CB_G_KUBUN->itemText(i);
        QCOMPARE(offered, db::scalar(s->dm.SQLC_DB, u"SELECT LIST(G_KUBUN_NAME, '|') FROM (SELECT G_KUBUN_NAME FROM T_G_KUBUN ORDER BY G_KUBUN_CD)"_s)
                              .toText().split(u'|'));
        const QString siteOnesCategory = db::scalar(s->dm.SQLC_DB, u"SELECT K.G_KUBUN_NAME FROM T_GENBA G JOIN T_G_KUBUN K ON K.G_KUBUN_ID = G.G_KUBUN_ID WHERE G.GENBA_CD = '001'"_s).toText();
        d->CheckBox4->setChecked(true);
        d->CB_G_KUBUN->setCurrentText(siteOnesCategory);
        d->CB4->setCurrentIndex(0); // である
        w->reload();
        QCOMPARE(sites(w->list()), (QStringList{u"001:2"_s}));
        d->CB4->setCurrentIndex(1); // でない
        w->reload();
        QCOMPARE(sites(w->list()), (QStringList{u"002:"_s}));
    }

    // With AUTO_REFRESH on, switching back to the list from another inner window of the main
    // window shows sites added and renamed meanwhile.
    void autoRefreshWhenSwitchedBackInTheMainWindow()
    {
        s->config.kankyo.AUTO_REFRESH = true;
        QMainWindow main;
        auto *area = new QMdiArea(&main);
        main.setCentralWidget(area);
        main.resize(1200, 800);
        main.show();
        QApplication::setActiveWindow(&main);
        w = std::make_unique<TF_jisseki_genba>();
        w->E_S_DATE->setText(u"2013/07/01"_s);
        w->E_E_DATE->setText(u"2013/07/31"_s);
        QMdiSubWindow *listFrame = area->addSubWindow(w.get());
        w->show();
        auto *other = new QWidget;
        QMdiSubWindow *otherFrame = area->addSubWindow(other);
        other->show();
        area->setActiveSubWindow(listFrame);
        QApplication::processEvents();
        QCOMPARE(sites(w->list()), (QStringList{u"001:2"_s, u"002:"_s}));
        area->setActiveSubWindow(otherFrame);
        db::exec(s->dm.SQLC_DB, u"UPDATE T_GENBA SET GENBA_NAME = '東和ビル新館' WHERE GENBA_CD = '001'"_s);
        db::exec(s->dm.SQLC_DB, u"INSERT INTO T_GENBA (GENBA_ID, GENBA_CD, GENBA_NAME, CUST_ID, G_KUBUN_ID, END_FLG) "
                                "VALUES ('0000000099', '003', '新現場', '0000000001', '0000000001', '契約期間中')"_s);
        area->setActiveSubWindow(listFrame);
        QApplication::processEvents();
        QCOMPARE(sites(w->list()), (QStringList{u"001:2"_s, u"002:"_s, u"003:"_s}));
        QCOMPARE(w->list().rowAt(0).value(u"GENBA_NAME").toText(), u"東和ビル新館"_s);
        listFrame->setWidget(nullptr); // the list belongs to the test
        w.reset();
    }

    void editOpensTheEntryWindowForTheRow()
    {
        const auto saved = TF_jisseki_genba::runEntry;
        QStringList opened;
        TF_jisseki_genba::runEntry = [&](QWidget *, const QString &genbaId, QDate from, QDate to) {
            opened << genbaId + u' ' + from.toString(Qt::ISODate) + u' ' + to.toString(Qt::ISODate);
            return true;
        };
        open();
        w->list().moveTo(1);
        w->A_LOAD->trigger();
        TF_jisseki_genba::runEntry = saved;
        QCOMPARE(opened, (QStringList{test::key(2) + u" 2013-07-01 2013-07-31"_s}));
        QCOMPARE(w->list().field(u"GENBA_ID").asText(), test::key(2)); // the site stays current after the refresh
    }

    void deleteTakesThePeriodOnly()
    {
        open();
        QVERIFY(count(*s, u"SELECT COUNT(*) FROM T_J_TEATE"_s) > 0);
        s->messages.answers = {ui::Answer::No};
        w->A_DELETE->trigger();
        QCOMPARE(s->messages.last(), u"confirm:選択している実績を削除してよろしいですか？\r\n期間：　2013/07/01～2013/07/31"_s);
        QCOMPARE(count(*s, u"SELECT COUNT(*) FROM T_JISSEKI"_s), 3);

        w->A_DELETE->trigger();
        QCOMPARE(count(*s, u"SELECT COUNT(*) FROM T_JISSEKI"_s), 1);
        QCOMPARE(count(*s, u"SELECT COUNT(*) FROM T_JISSEKI WHERE JISSEKI_DATE = '2013-08-01'"_s), 1);
        QCOMPARE(count(*s, u"SELECT COUNT(*) FROM T_J_TEATE WHERE JISSEKI_DATE < '2013-08-01'"_s), 0);
        QCOMPARE(count(*s, u"SELECT COUNT(*) FROM T_J_BUZAI WHERE JISSEKI_DATE < '2013-08-01'"_s), 0);
        QVERIFY(count(*s, u"SELECT COUNT(*) FROM T_J_TEATE WHERE JISSEKI_DATE = '2013-08-01'"_s) > 0);
        QCOMPARE(sites(w->list()), (QStringList{u"001:"_s, u"002:"_s}));
    }

    // While another transaction is open on the connection the delete is refused whole.
    void aFailedDeleteDeletesNothing()
    {
        open();
        JissekiGenbaList &data = w->listData();
        db::Transaction open(s->dm.SQLC_DB);
        QVERIFY(!data.JISSEKI_GENBA_DELETE(test::key(1), QDate(2013, 7, 1), QDate(2013, 7, 31)));
        open.rollback();
        QCOMPARE(count(*s, u"SELECT COUNT(*) FROM T_JISSEKI"_s), 3);
    }

    // Print shows the list as listed in the preview; the current site stays current.
    void printShowsTheListAndKeepsTheSite()
    {
        open();
        QVERIFY(w->list().locate(u"GENBA_CD", Value(u"002"_s)));
        QString caption, period, second;
        int pages = 0;
        s->scripts << [&](QDialog &d) {
            auto &preview = static_cast<reports::TF_preview_vb &>(d);
            caption = preview.panel[1]->text();
            pages = preview.PageCount();
            period = test::shown(preview.document(), 0, u"**KIKAN"_s);
            second = test::shown(preview.document(), 0, u"**GENBA_CD"_s, 1);
            return int(QDialog::Rejected);
        };
        w->A_PRINT->trigger();
        QCOMPARE(s->dialogs, QStringList{u"F_preview_vb"_s});
        QCOMPARE(caption, u"実績一覧表"_s);
        QCOMPARE(pages, 1);
        QCOMPARE(period, u"2013/07/01～2013/07/31"_s);
        QCOMPARE(second, u"002"_s);
        QCOMPARE(w->list().field(u"GENBA_CD").asText(), u"002"_s);
    }
};

QTEST_MAIN(TestSiteList)
#include "tst_site_list.moc"
