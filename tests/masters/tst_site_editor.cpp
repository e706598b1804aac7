// The site editor: a new site with every child list saved in one transaction, its checks,
// the customer's terms, material amounts, moving monthly materials, the work records that
// follow a change of customer, and a save that loses to another desk keeping every edit.
#include "data/DMdb_m.h"
#include "db/Statement.h"
#include "masters/SiteRules.h"
#include "masters/ui/Fg_kubun_list.h"
#include "masters/ui/Fg_kubun_sub.h"
#include "masters/ui/Fgenba_sub.h"
#include "masters/ui/Fkubun_read.h"
#include "support/UiSession.h"
#include "ui/DataGrid.h"
#include "ui/FieldBinder.h"
#include "ui/PickerDialog.h"
#include "MasterWidgets.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QRegularExpression>

using namespace tamarack;
using namespace tamarack::masters;
using namespace Qt::StringLiterals;
using test::child;
using test::type;

namespace {

// Seeds the data the site editor needs. It adds two customers with different closing days and
// rounding, two materials, one daily allowance, two catalogue pay categories and one billing
// category. It also adds site "0001" with one pay-category copy, two monthly materials, and a work
// record whose material and allowance lines all point at customer 1.
void fill(test::UiSession &s)
{
    db::Connection &c = s.dm.SQLC_DB;
    for (const QString &sql : {
             u"INSERT INTO T_CUSTMOR (CUST_ID, CUST_CD, CUST_NAME, SHIMEBI, HASU_SYORI) VALUES ('0000000001', '001', '髙橋建設', '20', '切捨て')"_s,
             u"INSERT INTO T_CUSTMOR (CUST_ID, CUST_CD, CUST_NAME, SHIMEBI, HASU_SYORI) VALUES ('0000000002', '002', '山﨑商事', '末日', '切上げ')"_s,
             u"INSERT INTO T_BUZAI (BUZAI_ID, BUZAI_CD, BUZAI_NAME, TANI, TANKA, G_TANKA) VALUES ('0000000001', '001', 'カラーコーン', '本', 300, 120)"_s,
             u"INSERT INTO T_BUZAI (BUZAI_ID, BUZAI_CD, BUZAI_NAME, TANI, TANKA, G_TANKA) VALUES ('0000000002', '002', 'バリケード', '台', 1500, 800)"_s,
             u"INSERT INTO T_TEATE (TEATE_ID, TEATE_CD, TEATE_NAME, KIKAN_KUBUN) VALUES ('0000000001', '01', '夜勤手当', '日別')"_s,
             u"INSERT INTO T_K_KUBUN (K_KUBUN_ID, K_KUBUN_CD, K_KUBUN_NAME, KIHON_JIKAN, HI_TANKA1, JIKAN_TANKA1) VALUES ('0000000001', '01', '日勤', 8, 9000, 1125)"_s,
             u"INSERT INTO T_K_KUBUN (K_KUBUN_ID, K_KUBUN_CD, K_KUBUN_NAME, KIHON_JIKAN) VALUES ('0000000002', '02', '夜勤', 12)"_s,
             u"INSERT INTO T_S_KUBUN (S_KUBUN_ID, S_KUBUN_CD, S_KUBUN_NAME, TANKA, TANI) VALUES ('0000000001', '01', '交通誘導', 16000, '円/日')"_s,
             // an existing site with one copy of each kind, a material and work records
             u"INSERT INTO T_GENBA (GENBA_ID, GENBA_CD, GENBA_NAME, CUST_ID, G_KUBUN_ID, HASU_SYORI, END_FLG) VALUES ('0000000001', '0001', '渋谷駅前', '0000000001', '0000000001', '切捨て', '契約期間中')"_s,
             u"INSERT INTO T_G_K_KUBUN (G_K_KUBUN_ID, GENBA_ID, G_K_KUBUN_CD, G_K_KUBUN_NAME) VALUES ('0000000001', '0000000001', '01', '日勤（旧）')"_s,
             u"INSERT INTO T_G_BUZAI_TSUKI (G_BUZAI_TSUKI_ID, GENBA_ID, BUZAI_ID, SU, TANI, TANKA) VALUES ('0000000001', '0000000001', '0000000001', 1, '本', 300)"_s,
             u"INSERT INTO T_G_BUZAI_TSUKI (G_BUZAI_TSUKI_ID, GENBA_ID, BUZAI_ID, SU, TANI, TANKA) VALUES ('0000000002', '0000000001', '0000000002', 2, '台', 1400)"_s,
             u"INSERT INTO T_JISSEKI (JISSEKI_ID, GENBA_ID, CUST_ID, G_KUBUN_ID, G_K_KUBUN_ID) VALUES ('0000000001', '0000000001', '0000000001', '0000000001', '0000000001')"_s,
             u"INSERT INTO T_J_BUZAI (J_BUZAI_ID, JISSEKI_ID, GENBA_ID, CUST_ID, G_KUBUN_ID) VALUES ('0000000001', '0000000001', '0000000001', '0000000001', '0000000001')"_s,
             u"INSERT INTO T_J_TEATE (J_TEATE_ID, JISSEKI_ID, GENBA_ID, CUST_ID, G_KUBUN_ID) VALUES ('0000000001', '0000000001', '0000000001', '0000000001', '0000000001')"_s,
         })
        db::exec(c, sql);
    // Without the restart, a key drawn for a new row could repeat one of the fixed ids inserted
    // above.
    test::restartKeys(c, 100); // drawn keys come after the rows above
    // The lookups are opened only after the inserts, so their lists contain the seeded customers,
    // materials and categories.
    QVERIFY(s.lookup.openAll());
}

// Reads the first column of the first row as text. An empty result is an empty string.
QString one(test::UiSession &s, const QString &sql)
{
    return db::scalar(s.dm.SQLC_DB, sql).toText();
}

// processEvents lets the focus change be handled before an action fires, so actions such as A_READ
// and A_DELETE see which grid is current.
void focusGrid(TF_genba_sub &w, const QString &name)
{
    w.grid(name)->setFocus();
    QApplication::processEvents();
}

// The text typed into a field of a child list, as a grid cell takes it.
void setText(data::DataSet &ds, const char16_t *field, const QString &text)
{
    ds.edit();
    QString why;
    QVERIFY2(ds.field(QStringView(field)).setText(text, &why), qPrintable(why));
}

} // namespace

class TestSiteEditor : public QObject {
    Q_OBJECT

public slots:
    // Registered as the https URL handler in mapShowsTheAddress, so links are recorded here
    // instead of opening a browser.
    void urlOpened(const QUrl &url) { m_opened << url; }

private:
    QList<QUrl> m_opened;

private slots:
    void newSiteWithEveryListInOneSave()
    {
        test::UiSession s;
        fill(s);
        data::DM_db_m &m = s.dm;
        TF_genba_sub w;
        w.setInsertMode(true);
        // Values are captured for checking after run(). A failed QCOMPARE inside the script would
        // return from it without giving the dialog a result.
        QString endFlag, closingAfterFirst, closingAfterSecond, hours, readPrompt;
        s.scripts << [&](QDialog &d) {
            test::showActive(d);
            endFlag = child<QComboBox>(&d, "CB_END_FLG")->currentText();
            type(&d, "DBE_CD", u"0002"_s);
            type(&d, "DBE_NAME", u"髙橋ビル"_s);
            type(&d, "DBE_CUST", u"001"_s);
            // storeAll writes the widgets into CDS_GENBA. That is when the chosen customer's
            // closing day and rounding are copied onto the site, and they are read back after each
            // customer.
            w.binder()->storeAll();
            closingAfterFirst = m.CDS_GENBA.field(u"SHIMEBI").asText() + m.CDS_GENBA.field(u"HASU_SYORI").asText();
            type(&d, "DBE_CUST", u"002"_s);
            w.binder()->storeAll();
            closingAfterSecond = m.CDS_GENBA.field(u"SHIMEBI").asText() + m.CDS_GENBA.field(u"HASU_SYORI").asText();
            auto *duty = child<QComboBox>(&d, "CB_G_KUBUN");
            duty->setCurrentIndex(1);
            // activated is emitted by hand because setCurrentIndex alone does not emit it.
            emit duty->activated(1);
            type(&d, "DBE_START_TIME", u"22:00:00"_s);
            type(&d, "DBE_END_TIME", u"06:  :  "_s); // blanks read as zeros
            w.binder()->storeAll();
            // From 22:00 to 06:00 crosses midnight and gives 8 working hours, shown as "8.00".
            hours = test::textOf(&d, "DBE_KADO_JIKAN");

            // Both catalogue pay categories read in; the billing one through its own grid.
            focusGrid(w, u"DBG_G_K_KUBUN"_s);
            s.scripts << [&](QDialog &read) {
                auto &dialog = static_cast<CatalogueReadDialog &>(read);
                dialog.A_COMMIT->trigger(); // nothing marked yet: refused
                readPrompt = s.messages.last();
                // Marking every row and committing reads both catalogue pay categories into the
                // site, giving the 2 copies counted below.
                dialog.A_ALL_ON->trigger();
                dialog.A_COMMIT->trigger();
                return read.result();
            };
            w.A_READ->trigger();
            focusGrid(w, u"DBG_G_S_KUBUN"_s);
            s.scripts << [&](QDialog &read) {
                auto &dialog = static_cast<CatalogueReadDialog &>(read);
                // Marks only the current row; the billing catalogue holds just "交通誘導".
                dialog.toggleCurrent();
                dialog.A_COMMIT->trigger();
                return read.result();
            };
            w.A_READ->trigger();

            // A day material by its code, then the price typed over: 2 x 1,234.56 rounded up.
            data::DataSet &day = m.CDS_G_BUZAI;
            day.append();
            // The text "001" is resolved to material 0000000001, whose catalogue values fill the
            // line before the price is typed over.
            setText(day, u"BUZAI_ID", u"001"_s);
            setText(day, u"SU", u"2"_s);
            setText(day, u"TANKA", u"1234.56"_s);
            day.post();
            data::DataSet &allowance = m.CDS_G_TEATE;
            allowance.append();
            setText(allowance, u"TEATE_ID", u"01"_s);
            setText(allowance, u"OUT_KUBUN", u"全員"_s);
            setText(allowance, u"KINGAKU", u"500"_s);
            allowance.post();
            // One commit writes the site and all four child lists.
            w.A_COMMIT->trigger();
            return d.result();
        };
        w.run();
        // If the save failed, the last message explains why.
        QVERIFY2(w.saved(), qPrintable(s.messages.last()));
        QCOMPARE(endFlag, u"契約期間中"_s);
        QCOMPARE(closingAfterFirst, u"20切捨て"_s);
        QCOMPARE(closingAfterSecond, u"末日切上げ"_s);
        QCOMPARE(hours, u"8.00"_s);
        // The session records a message with its kind in front, here "warning:".
        QCOMPARE(readPrompt, u"warning:読み込む項目を選択してください。"_s);

        const QString site = one(s, u"SELECT GENBA_ID FROM T_GENBA WHERE GENBA_CD = '0002'"_s);
        QVERIFY(!site.isEmpty());
        // The customer is the second one typed, and the duty category is the one chosen by index
        // 1.
        QCOMPARE(one(s, u"SELECT GENBA_NAME || '/' || CUST_ID || '/' || G_KUBUN_ID || '/' || END_FLG FROM T_GENBA WHERE GENBA_ID = '"_s + site + u"'"_s),
                 u"髙橋ビル/0000000002/0000000001/契約期間中"_s);
        const auto count = [&](const QString &table) {
            return one(s, u"SELECT COUNT(*) FROM %1 WHERE GENBA_ID = '%2'"_s.arg(table, site)).toInt();
        };
        QCOMPARE(count(u"T_G_K_KUBUN"_s), 2);
        QCOMPARE(count(u"T_G_S_KUBUN"_s), 1);
        QCOMPARE(count(u"T_G_BUZAI"_s), 1);
        QCOMPARE(count(u"T_G_TEATE"_s), 1);
        // The copied pay category keeps the catalogue's day rate of 9000.
        QCOMPARE(one(s, u"SELECT G_K_KUBUN_NAME || '/' || CAST(HI_TANKA1 AS INTEGER) FROM T_G_K_KUBUN WHERE G_K_KUBUN_CD = '01' AND GENBA_ID = '"_s + site + u"'"_s),
                 u"日勤/9000"_s);
        // 2 x 1,234.56 = 2,469.12 under the second customer's "切上げ"
        QCOMPARE(one(s, u"SELECT CAST(KINGAKU AS INTEGER) || '/' || CAST(G_KINGAKU AS INTEGER) FROM T_G_BUZAI"_s), u"2470/240"_s);
    }

    // The name beside the customer's code follows the customer, typed or picked, on a new
    // site and an existing one, together with the closing day and rounding it brings.
    void customerNameFollowsTheCode_data()
    {
        QTest::addColumn<bool>("newSite");
        QTest::addColumn<bool>("picked");
        QTest::newRow("new site, typed") << true << false;
        QTest::newRow("new site, picked") << true << true;
        QTest::newRow("existing site, typed") << false << false;
        QTest::newRow("existing site, picked") << false << true;
    }

    // The existing site opens on customer 001, so its name shows before the change. A new site
    // starts with no name.
    void customerNameFollowsTheCode()
    {
        QFETCH(bool, newSite);
        QFETCH(bool, picked);
        test::UiSession s;
        fill(s);
        TF_genba_sub w;
        if (newSite) {
            w.setInsertMode(true);
        } else {
            w.setKey(u"0000000001"_s);
            w.setOpeningCode(u"0001"_s);
        }
        QString nameBefore, nameAfter, terms;
        s.scripts << [&](QDialog &d) {
            test::showActive(d);
            nameBefore = test::textOf(&d, "DBE_CUST_NAME");
            auto *code = child<QLineEdit>(&d, "DBE_CUST");
            code->setFocus();
            code->selectAll();
            if (picked) {
                s.scripts << [&](QDialog &list) {
                    auto &picker = static_cast<ui::PickerDialog &>(list);
                    if (picker.grid()->dataSet()->locate(u"CUST_CD", Value(u"002"_s)))
                        emit picker.grid()->rowActivated();
                    return list.result();
                };
                // F4 on the code field opens the customer picker scripted above.
                QTest::keyClick(code, Qt::Key_F4);
            } else {
                QTest::keyClicks(code, u"002"_s);
                QTest::keyClick(code, Qt::Key_Return); // on to the next control: the code is read
            }
            // Lets the code's lookup and the name's refresh finish before the name is read.
            QApplication::processEvents();
            nameAfter = test::textOf(&d, "DBE_CUST_NAME");
            data::DataSet &g = s.dm.CDS_GENBA;
            terms = g.field(u"SHIMEBI").asText() + g.field(u"HASU_SYORI").asText();
            // Rejecting the dialog discards the edit. The test only looks at what the dialog
            // showed and what CDS_GENBA held.
            return int(QDialog::Rejected);
        };
        w.run();
        QCOMPARE(nameBefore, newSite ? QString() : u"髙橋建設"_s);
        QCOMPARE(nameAfter, u"山﨑商事"_s);
        QCOMPARE(terms, u"末日切上げ"_s);
    }

    // 追加 (F1) adds a line after a line just added; the list opens whole on the line's code;
    // names are not typed into; 計上区分 is a list of its two words.
    void linesAddedByKey_data()
    {
        QTest::addColumn<QString>("gridName");
        QTest::addColumn<QString>("codeField");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("day materials") << u"DBG_G_BUZAI"_s << u"BUZAI_CD"_s << QStringList{u"001"_s, u"002"_s};
        QTest::newRow("monthly materials") << u"DBG_G_BUZAI_TSUKI"_s << u"BUZAI_CD"_s << QStringList{u"002"_s, u"001"_s};
        QTest::newRow("allowances") << u"DBG_G_TEATE"_s << u"TEATE_CD"_s << QStringList{u"01"_s, u"01"_s};
    }

    void linesAddedByKey()
    {
        QFETCH(QString, gridName);
        QFETCH(QString, codeField);
        QFETCH(QStringList, codes);
        test::UiSession s;
        fill(s);
        TF_genba_sub w;
        w.setInsertMode(true);
        // Records one picker: its row count, the code of its current row, and its filter text.
        struct Seen { int rows = -1; QString current, filter; };
        QList<Seen> seen;
        // Builds one picker script. The code is captured by value because the loop variable is
        // gone by the time the picker opens. An empty code looks at the list without choosing
        // anything.
        const auto choose = [&](const QString &code) {
            return [&, code](QDialog &d) {
                auto &picker = static_cast<ui::PickerDialog &>(d);
                data::DataSet *list = picker.grid()->dataSet();
                seen << Seen{list->recordCount(), list->isEmpty() ? QString() : list->field(codeField).asText(), picker.E_ID->text()};
                if (!code.isEmpty() && list->locate(codeField, Value(code)))
                    emit picker.grid()->rowActivated();
                return d.result();
            };
        };
        QStringList lines;
        bool nameEditable = true;
        QStringList kinds;
        bool kindsFree = true;
        s.scripts << [&](QDialog &d) {
            test::showActive(d);
            ui::DataGrid *g = w.grid(gridName);
            data::DataSet *ds = g->dataSet();
            focusGrid(w, gridName);
            // Each F1 opens a picker, and the code it picks becomes a new line. Monthly materials
            // in the order "002", "001" show that lines keep the order they were added in, and the
            // allowance "01" twice shows that a repeat is allowed.
            for (const QString &code : codes) {
                s.scripts << choose(code);
                QTest::keyClick(g, Qt::Key_F1);
            }
            for (int i = 0; i < ds->recordCount(); ++i)
                lines << ds->rowAt(i).field(codeField == u"BUZAI_CD" ? u"BUZAI_ID" : u"TEATE_ID").text();
            // F4 on the first line's code: the whole list, on that code.
            g->setCurrentIndex(g->model()->index(0, 0));
            s.scripts << choose(QString());
            QTest::keyClick(g, Qt::Key_F4);
            // Column 1 holds the name, which comes from the catalogue and cannot be typed into.
            nameEditable = g->model()->flags(g->model()->index(0, 1)) & Qt::ItemIsEditable;
            for (int c = 0; c < g->model()->columnCount(); ++c)
                if (g->fieldOfColumn(c) == u"OUT_KUBUN") {
                    g->setCurrentIndex(g->model()->index(0, c));
                    g->edit(g->currentIndex());
                    if (auto *combo = g->findChild<QComboBox *>()) {
                        for (int i = 0; i < combo->count(); ++i)
                            kinds << combo->itemText(i);
                        kindsFree = combo->isEditable();
                    }
                }
            return int(QDialog::Rejected);
        };
        w.run();
        QCOMPARE(lines, codes);
        // One picker was opened per F1, plus the one from F4.
        QCOMPARE(seen.size(), codes.size() + 1);
        // The unfiltered list holds every material (2), or only the daily allowances (the single
        // "日別" one).
        const int all = int(db::scalar(s.dm.SQLC_DB, codeField == u"BUZAI_CD" ? u"SELECT COUNT(*) FROM T_BUZAI"_s
                                                                              : u"SELECT COUNT(*) FROM T_TEATE WHERE KIKAN_KUBUN = '日別'"_s).toInt());
        QCOMPARE(seen.last().rows, all);
        QCOMPARE(seen.last().current, codes.first());
        QCOMPARE(seen.last().filter, QString());
        QVERIFY(!nameEditable);
        if (gridName == u"DBG_G_TEATE") {
            QCOMPARE(kinds, (QStringList{u"該当する隊員"_s, u"全員"_s}));
            QVERIFY(!kindsFree);
        }
    }

    // The map link carries the address inside the place page, never as a second host or query.
    void mapShowsTheAddress()
    {
        test::UiSession s;
        fill(s);
        // ADDRESS4 carries "?" and "#" so the test can see whether they leak into a query or
        // fragment of the map URL.
        db::exec(s.dm.SQLC_DB, u"UPDATE T_GENBA SET ADDRESS1 = '東京都', ADDRESS2 = '渋谷区', ADDRESS3 = '渋谷', "
                               "ADDRESS4 = '2-1?x=1#y'"_s);
        QDesktopServices::setUrlHandler(u"https"_s, this, "urlOpened");
        m_opened.clear();
        TF_genba_sub w;
        w.setKey(u"0000000001"_s);
        s.scripts << [&](QDialog &d) {
            d.findChild<QAction *>(u"A_MAP"_s)->trigger();
            return int(QDialog::Rejected);
        };
        w.run();
        // Removing the handler keeps later tests from reporting into m_opened.
        QDesktopServices::unsetUrlHandler(u"https"_s);
        QCOMPARE(m_opened.size(), 1);
        QCOMPARE(m_opened[0].host(), u"www.google.com"_s);
        // The four address parts are joined with no separator, and "?x=1#y" stays inside the path.
        QCOMPARE(m_opened[0].path(), u"/maps/place/東京都渋谷区渋谷2-1?x=1#y"_s);
        QVERIFY(!m_opened[0].hasQuery());
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("duty");
        QTest::addColumn<QString>("message");
        // A code of one space counts as missing.
        QTest::newRow("no code") << u" "_s << u"新宿"_s << true << u"コードNoを入力して下さい。"_s;
        QTest::newRow("no name") << u"0002"_s << QString() << true << u"業務名を入力してください。"_s;
        QTest::newRow("no duty category") << u"0002"_s << u"新宿"_s << false << u"業務区分を選択してください。"_s;
        // "0001" belongs to the seeded site.
        QTest::newRow("code taken") << u"0001"_s << u"新宿"_s << true << u"No： 0001 はすでに登録されています。"_s;
        QTest::newRow("name taken") << u"0002"_s << u"渋谷駅前"_s << true << u"渋谷駅前 はすでに登録されています。"_s;
    }
    void refusals()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(bool, duty);
        QFETCH(QString, message);
        test::UiSession s;
        fill(s);
        TF_genba_sub w;
        w.setInsertMode(true);
        s.scripts << [&](QDialog &d) {
            type(&d, "DBE_CD", code);
            type(&d, "DBE_NAME", name);
            if (duty) {
                auto *box = child<QComboBox>(&d, "CB_G_KUBUN");
                box->setCurrentIndex(1);
                emit box->activated(1);
            }
            w.A_COMMIT->trigger();
            // The editor stays open after a refusal, so cancelling is what ends run().
            if (!w.saved())
                w.A_CANCEL->trigger();
            return d.result();
        };
        w.run();
        QVERIFY(!w.saved());
        QCOMPARE(s.messages.texts().first(), message);
        // Only the seeded site remains, so no refused save wrote a row.
        QCOMPARE(one(s, u"SELECT COUNT(*) FROM T_GENBA"_s), u"1"_s);
    }

    // The placement rule of a site: a regulated duty needs its reason, a designated route its
    // prefecture, a count of at least one; a complete rule is stored as typed.
    void placementRule_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("prefecture");
        QTest::addColumn<QString>("units");
        QTest::addColumn<QString>("message");
        QTest::newRow("no reason") << u"交通誘導"_s << QString() << QString() << u"1"_s << u"配置基準の理由を入力してください。"_s;
        QTest::newRow("designated route without prefecture")
            << u"交通誘導"_s << u"公安委員会指定路線"_s << QString() << u"1"_s << u"公安委員会指定路線の都道府県を入力してください。"_s;
        QTest::newRow("no zones") << u"雑踏"_s << u"祭礼・催し物"_s << QString() << u"0"_s << u"配置基準の単位数は1以上を入力してください。"_s;
        QTest::newRow("designated route") << u"交通誘導"_s << u"公安委員会指定路線"_s << u"神奈川県"_s << u"1"_s << QString();
        QTest::newRow("two zones") << u"雑踏"_s << u"祭礼・催し物"_s << QString() << u"2"_s << QString();
    }
    void placementRule()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QFETCH(QString, prefecture);
        QFETCH(QString, units);
        QFETCH(QString, message);
        test::UiSession s;
        fill(s);
        TF_genba_sub w;
        w.setKey(u"0000000001"_s);
        w.setOpeningCode(u"0001"_s);
        s.scripts << [&](QDialog &d) {
            auto *box = child<QComboBox>(&d, "DBE_HAICHI_SYU");
            const int at = box->findText(kind);
            box->setCurrentIndex(at);
            emit box->activated(at);
            // DBE_HAICHI_RIYU is an editable list, so the reason is set as free text.
            child<QComboBox>(&d, "DBE_HAICHI_RIYU")->setEditText(reason);
            type(&d, "DBE_HAICHI_KEN", prefecture);
            type(&d, "DBE_HAICHI_SU", units);
            w.A_COMMIT->trigger();
            if (!w.saved())
                w.A_CANCEL->trigger();
            return d.result();
        };
        w.run();
        QCOMPARE(w.saved(), message.isEmpty());
        if (!message.isEmpty()) {
            QCOMPARE(s.messages.texts().first(), message);
            // A refused rule leaves HAICHI_SYU NULL on the seeded site.
            QCOMPARE(one(s, u"SELECT COUNT(*) FROM T_GENBA WHERE HAICHI_SYU IS NOT NULL"_s), u"0"_s);
            return;
        }
        // A rule without a prefecture is read back with "-", for example "雑踏/祭礼・催し物/-/2".
        const QString stored = QStringList{kind, reason, prefecture.isEmpty() ? u"-"_s : prefecture, units}.join(u'/');
        QCOMPARE(one(s, u"SELECT HAICHI_SYU || '/' || HAICHI_RIYU || '/' || COALESCE(HAICHI_KEN, '-') || '/' || HAICHI_SU FROM T_GENBA"_s),
                 stored);
    }

    void existingSiteKeepsItsCodeAndMovesItsRecords()
    {
        test::UiSession s;
        fill(s);
        data::DM_db_m &m = s.dm;
        TF_genba_sub w;
        w.setKey(u"0000000001"_s);
        w.setOpeningCode(u"0001"_s);
        QString firstUp;
        s.scripts << [&](QDialog &d) {
            // Monthly materials exchange contents, never keys; the first does not move up.
            data::DataSet &monthly = m.CDS_G_BUZAI_TSUKI;
            // Moving the first row up leaves it unchanged, so firstUp is still material
            // 0000000001. Moving it down then swaps its contents with the second row.
            monthly.first();
            moveMonthlyMaterial(monthly, true);
            firstUp = monthly.field(u"BUZAI_ID").asText();
            moveMonthlyMaterial(monthly, false);
            // Changing the customer is what makes the site's work records follow it when saved.
            type(&d, "DBE_CUST", u"002"_s);
            w.A_COMMIT->trigger();
            return d.result();
        };
        w.run();
        QVERIFY2(w.saved(), qPrintable(s.messages.last()));
        QCOMPARE(firstUp, u"0000000001"_s);
        // The row with key 0000000001 now holds material 2's contents, "台" at 1400. The keys
        // stayed where they were and only the contents moved.
        QCOMPARE(one(s, u"SELECT LIST(BUZAI_ID || ':' || TANI || ':' || CAST(TANKA AS INTEGER), ',') FROM "
                        "(SELECT * FROM T_G_BUZAI_TSUKI ORDER BY G_BUZAI_TSUKI_ID)"_s),
                 u"0000000002:台:1400,0000000001:本:300"_s);
        // The work records and their lines follow the new customer.
        for (const QString &table : {u"T_JISSEKI"_s, u"T_J_BUZAI"_s, u"T_J_TEATE"_s})
            QCOMPARE(one(s, u"SELECT CUST_ID FROM "_s + table), u"0000000002"_s);
    }

    void categoryInUseIsNotDeleted()
    {
        test::UiSession s;
        fill(s);
        TF_genba_sub w;
        // Pay-category copy 0000000001 is named by the seeded work record's G_K_KUBUN_ID, which is
        // why it is in use.
        w.setKey(u"0000000001"_s);
        w.setOpeningCode(u"0001"_s);
        int left = -1;
        s.scripts << [&](QDialog &d) {
            test::showActive(d);
            focusGrid(w, u"DBG_G_K_KUBUN"_s);
            w.A_DELETE->trigger();
            left = s.dm.CDS_G_K_KUBUN.recordCount();
            return int(QDialog::Rejected);
        };
        w.run();
        QCOMPARE(s.messages.texts().first(), u"実績入力で使用されているので削除できません。"_s);
        QCOMPARE(left, 1);
    }

    void siteCategoryEditorRefusesRepeatedCode()
    {
        test::UiSession s;
        fill(s);
        data::DM_db_m &m = s.dm;
        // Prepares and opens site 0000000001's data sets without its window, so the editor works
        // on the one copy already loaded.
        prepareSiteDataSets(m, s.lookup);
        openSite(m, u"0000000001"_s);
        data::DataSet &copies = m.CDS_G_K_KUBUN;
        // The appended row is the second of two, which is what the position label shows.
        copies.append();
        TF_g_k_kubun_sub editor(copies);
        QString position;
        s.scripts << [&](QDialog &d) {
            position = editor.position()->text();
            type(&d, "DBE_CD", u"01"_s);
            type(&d, "DBE_NAME", u"夜勤"_s);
            // The refused close leaves the editor open with the row unsaved. Changing the code to
            // "02" then lets it close.
            editor.A_CLOSE->trigger(); // the code the site already has
            type(&d, "DBE_CD", u"02"_s);
            editor.A_CLOSE->trigger();
            return d.result();
        };
        editor.run();
        QCOMPARE(position, u"[ 2 / 2 ]"_s);
        QCOMPARE(s.messages.texts(), QStringList{u"コードNoが重複しています。"_s});
        QCOMPARE(copies.recordCount(), 2);
        QCOMPARE(copies.field(u"G_K_KUBUN_CD").asText(), u"02"_s);
    }

    void pickerListsOneSitesCopies()
    {
        test::UiSession s;
        fill(s);
        // A copy under another site, using the same code "01", must not appear in this site's
        // picker.
        db::exec(s.dm.SQLC_DB, u"INSERT INTO T_G_K_KUBUN (G_K_KUBUN_ID, GENBA_ID, G_K_KUBUN_CD, G_K_KUBUN_NAME) "
                               "VALUES ('0000000050', '0000000099', '01', 'ほかの業務')"_s);
        TF_g_k_kubun_list picker(u"0000000001"_s);
        QStringList names;
        s.scripts << [&](QDialog &d) {
            test::showActive(d);
            for (int i = 0; i < picker.list().recordCount(); ++i)
                names << picker.list().rowAt(i).field(u"G_K_KUBUN_NAME").asText();
            picker.grid()->setFocus();
            // Return on the grid chooses the current row. selectedValue is that copy's id, not its
            // code.
            QTest::keyClick(picker.grid(), Qt::Key_Return);
            return d.result();
        };
        picker.run();
        QCOMPARE(picker.windowTitle(), u"給与区分リスト"_s);
        QCOMPARE(names, QStringList{u"日勤（旧）"_s});
        QVERIFY(picker.selected());
        QCOMPARE(picker.selectedValue(), u"0000000001"_s);
    }

    void conflictKeepsEveryPendingEdit()
    {
        test::UiSession s;
        fill(s);
        data::DM_db_m &m = s.dm;
        db::Connection other;
        // A second connection stands in for another desk changing the same site.
        other.open(s.tmp.params());
        TF_genba_sub w;
        w.setKey(u"0000000001"_s);
        w.setOpeningCode(u"0001"_s);
        QString nameShown;
        QVector<int> pending;
        s.scripts << [&](QDialog &d) {
            type(&d, "DBE_NAME", u"渋谷駅前（第2期）"_s);
            w.binder()->storeAll();
            m.CDS_G_S_KUBUN.append();
            m.CDS_G_S_KUBUN.field(u"G_S_KUBUN_CD").setValue(Value(u"09"_s));
            m.CDS_G_S_KUBUN.field(u"G_S_KUBUN_NAME").setValue(Value(u"臨時"_s));
            m.CDS_G_S_KUBUN.post();
            m.CDS_G_K_KUBUN.edit();
            m.CDS_G_K_KUBUN.field(u"G_K_KUBUN_NAME").setValue(Value(u"日勤"_s));
            m.CDS_G_K_KUBUN.post();
            m.CDS_G_BUZAI.append();
            setText(m.CDS_G_BUZAI, u"BUZAI_ID", u"002"_s);
            m.CDS_G_BUZAI.post();
            // Removes the current monthly material, giving that list its one pending change.
            m.CDS_G_BUZAI_TSUKI.remove();
            m.CDS_G_TEATE.append();
            setText(m.CDS_G_TEATE, u"TEATE_ID", u"01"_s);
            m.CDS_G_TEATE.post();
            // Another desk changes the site row after it was loaded, so the commit below meets a
            // conflict.
            db::exec(other, u"UPDATE T_GENBA SET BIKOU = '他の端末' WHERE GENBA_ID = '0000000001'"_s);
            w.A_COMMIT->trigger();
            nameShown = test::textOf(&d, "DBE_NAME");
            for (data::DataSet *ds : {&m.CDS_GENBA, &m.CDS_G_S_KUBUN, &m.CDS_G_K_KUBUN, &m.CDS_G_BUZAI, &m.CDS_G_BUZAI_TSUKI,
                                      &m.CDS_G_TEATE})
                pending << ds->changeCount();
            // Yes answers the cancel's confirmation, dropping the kept edits so run() can return.
            s.messages.answers = {ui::Answer::Yes};
            w.A_CANCEL->trigger();
            return d.result();
        };
        w.run();
        QVERIFY(!w.saved());
        QVERIFY(s.messages.texts().first().startsWith(u"登録が競合しました。"_s));
        QCOMPARE(nameShown, u"渋谷駅前（第2期）"_s);
        QCOMPARE(pending, (QVector<int>{1, 1, 1, 1, 1, 1}));
        // Nothing of it reached the database, the work records untouched.
        QCOMPARE(one(s, u"SELECT GENBA_NAME || '/' || BIKOU FROM T_GENBA"_s), u"渋谷駅前/他の端末"_s);
        QCOMPARE(one(s, u"SELECT COUNT(*) FROM T_G_S_KUBUN"_s), u"0"_s);
        QCOMPARE(one(s, u"SELECT G_K_KUBUN_NAME FROM T_G_K_KUBUN"_s), u"日勤（旧）"_s);
        QCOMPARE(one(s, u"SELECT COUNT(*) FROM T_G_BUZAI"_s), u"0"_s);
        QCOMPARE(one(s, u"SELECT COUNT(*) FROM T_G_BUZAI_TSUKI"_s), u"2"_s);
        QCOMPARE(one(s, u"SELECT COUNT(*) FROM T_G_TEATE"_s), u"0"_s);
    }
};

QTEST_MAIN(TestSiteEditor)
#include "tst_site_editor.moc"
