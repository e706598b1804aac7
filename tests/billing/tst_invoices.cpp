#include "BillingFixture.h"

#include "data/InsertWriters.h"
#include "db/DbError.h"
#include "db/Transaction.h"

#include <QDir>
#include <QThread>
#include <QUuid>
#include <thread>

using namespace tamarack;
using namespace tamarack::test;
using billing::BatchOutcome;
namespace SK = billing::SK;
namespace SM = billing::SM;
namespace SB = billing::SB;

namespace {

QStringList outcomes(const billing::BatchResult &r)
{
    static const char *words[] = {"created", "again", "existing", "issued", "failed"};
    QStringList list;
    for (const auto &i : r.items)
        list << i.custCd + u':' + QString::fromLatin1(words[int(i.outcome)]);
    return list;
}

const QString invoiceOf001 = u"(SELECT SEIKYU_ID FROM T_SEIKYU WHERE CUST_ID = '0000000001')"_qs;

} // namespace

class TestInvoices : public QObject {
    Q_OBJECT

private:
    // A new database on the test server, when its environment names one.
    static std::optional<db::ConnectParams> serverDatabase()
    {
        const QString host = qEnvironmentVariable("TAMARACK_TEST_SERVER");
        const QString dir = qEnvironmentVariable("TAMARACK_TEST_SERVER_DIR");
        if (host.isEmpty() || dir.isEmpty())
            return std::nullopt;
        return db::ConnectParams{host + u':' + QDir(dir).filePath(u"invoices-%1.fdb"_qs.arg(QUuid::createUuid().toString(QUuid::Id128))),
                                 qEnvironmentVariable("TAMARACK_TEST_SERVER_USER"),
                                 qEnvironmentVariable("TAMARACK_TEST_SERVER_PASSWORD")};
    }

private slots:
    // Customers of the closing day, with a work record in the period or (when asked) all.
    void selection_data()
    {
        QTest::addColumn<QString>("closingDay");
        QTest::addColumn<bool>("withoutRecords");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("with records") << u"20"_qs << false << QStringList{u"001:created"_qs, u"004:created"_qs};
        QTest::newRow("without records too") << u"20"_qs << true
                                             << QStringList{u"001:created"_qs, u"002:created"_qs, u"004:created"_qs};
        QTest::newRow("month end") << u"末日"_qs << false << QStringList{u"003:created"_qs};
        QTest::newRow("nobody closes on the 5th") << u"5"_qs << true << QStringList{};
    }
    void selection()
    {
        QFETCH(QString, closingDay);
        QFETCH(bool, withoutRecords);
        BillingFixture f;
        auto b = BillingFixture::july();
        b.closingDay = closingDay;
        b.includeWithoutRecords = withoutRecords;
        const auto r = f.batch(b);
        QTEST(outcomes(r), "expected");
        QCOMPARE(r.committed, int(r.items.size()));
        QCOMPARE(f.count(u"SELECT COUNT(*) FROM T_SEIKYU"_qs), int(r.items.size()));
    }

    // One customer's invoice from its work records, checked against the arithmetic done
    // by hand (see the fixture), for every rounding mode.
    void invoiceFromWorkRecords_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("overtimeLine"); // 15,000 + 1,875.5
        QTest::addColumn<QString>("booked");       // 3 x 333.5
        QTest::addColumn<QStringList>("totals");   // S_SYOKEI S_SYOKEI_HIKAZEI S_TAX S_GOKEI
        QTest::newRow("四捨五入") << u"四捨五入"_qs << u"16876"_qs << u"1001"_qs
                              << QStringList{u"375373"_qs, u"1001"_qs, u"37437"_qs, u"412810"_qs};
        QTest::newRow("切上げ") << u"切上げ"_qs << u"16876"_qs << u"1001"_qs
                             << QStringList{u"375373"_qs, u"1001"_qs, u"37438"_qs, u"412811"_qs};
        QTest::newRow("切捨て") << u"切捨て"_qs << u"16875"_qs << u"1000"_qs
                             << QStringList{u"375371"_qs, u"1000"_qs, u"37437"_qs, u"412808"_qs};
    }
    void invoiceFromWorkRecords()
    {
        QFETCH(QString, mode);
        QFETCH(QString, overtimeLine);
        QFETCH(QString, booked);
        QFETCH(QStringList, totals);
        BillingFixture f;
        f.sql(u"UPDATE T_CUSTMOR SET HASU_SYORI = '%1' WHERE CUST_ID = '0000000001'"_qs.arg(mode));
        f.batch();
        const std::pair<const char *, QString> header[] = {
            {"S_DATE", u"2013/06/21"_qs}, {"E_DATE", u"2013/07/20"_qs}, {"SEIKYU_DATE", u"2013/07/20"_qs},
            {"SYUKEI_DATE", u"2013/07/31"_qs}, {"SEIKYU_Y", u"2013"_qs}, {"SEIKYU_M", u"7"_qs},
            {"TAX_KUBUN", u"税抜き"_qs}, {"TAX_RITSU", u"10"_qs}, {"S_TAX_RITSU", u"あり"_qs}, {"HASU_SYORI", mode},
            {"TAX_OUT", u"税込み合計"_qs}, {"SEIKYUSAKI", u"東和不動産株式会社　御中"_qs}, {"SEIKYU_TANTO", u"山田"_qs},
            {"BIKOU1", u"毎度ありがとうございます。"_qs}, {"S_PRINT_PAGE", u"合計・明細"_qs}, {"SUMI_FLG", u"null"_qs},
            {"S_SYOKEI", totals[0]}, {"S_SYOKEI_HIKAZEI", totals[1]}, {"S_TAX", totals[2]}, {"S_GOKEI", totals[3]},
            {"S_BE_NEBIKI", u"null"_qs}, {"S_AF_NEBIKI", u"null"_qs},
        };
        for (const auto &[column, value] : header)
            QCOMPARE(QString(QString::fromLatin1(column) + u'=' + f.stored(QString::fromLatin1(column), u"001"_qs)),
                     QString(QString::fromLatin1(column) + u'=' + value));
        QCOMPARE(f.stored(u"SEIKYU_NO"_qs, u"001"_qs), f.stored(u"SEIKYU_ID"_qs, u"001"_qs).right(6));

        // A heading per site; the record without category gives no line, its site still counts.
        const int manDays = 45000 + overtimeLine.toInt() + 7500;
        const int materials = 4996 + booked.toInt();
        QCOMPARE(f.rows(u"SELECT GENBA_ID, SU, NINKU_KIN, BUZAI_KIN, GETSUGAKU, KIN_TOTAL, G_BUZAI_KIN, BUZAI_KIN_HIKAZEI, CUST_ID "
                        "FROM T_S_MIDASHI WHERE SEIKYU_ID = %1 ORDER BY S_MIDASHI_ID"_qs.arg(invoiceOf001)),
                 (QStringList{u"0000000001 5 %1 %2 - %3 3600 %4 0000000001"_qs.arg(manDays).arg(materials).arg(manDays + materials).arg(booked),
                              u"0000000002 1 - - 300000 300000 - - 0000000001"_qs}));
        // Guards with equal billed times form one line (hours per guard, amounts summed);
        // the cancelled shift has its own; the monthly contract's name is 20 characters long.
        QCOMPARE(f.rows(u"SELECT N.MEISAI_DATE, N.TYUSHI_FLG, N.JOBAN, N.GEBAN, N.S_KUBUN_NAME, N.TANKA, N.TANI, N.SU, "
                        "N.KYUKEI_JIKAN, N.KIHON_JIKAN, N.ZANGYO_JIKAN, N.KIHON_KIN, N.ZANGYO_KIN, N.GENBA_ID "
                        "FROM T_S_NINKU N JOIN T_S_MIDASHI M ON M.S_LINK_ID = N.S_LINK_ID AND M.SEIKYU_ID = N.SEIKYU_ID "
                        "WHERE N.SEIKYU_ID = %1 ORDER BY N.S_NINKU_ID"_qs.arg(invoiceOf001)),
                 (QStringList{
                     u"2013/07/01 - 2013/07/01 08:00 2013/07/01 17:00 日勤 15000 円/日 3 1 8 - 45000 - 0000000001"_qs,
                     u"2013/07/01 - 2013/07/01 08:00 2013/07/01 18:00 日勤 15000 円/日 1 1 8 1 15000 1875.5 0000000001"_qs,
                     u"2013/07/02 中止 2013/07/02 08:00 2013/07/02 17:00 日勤 15000 円/日 1 1 8 - 7500 - 0000000001"_qs,
                     u"2013/07/05 - 2013/07/05 08:00 2013/07/05 17:00 常駐警備月極契約（平日日勤・土日祝夜間） 300000 円/月 1 - - - - - 0000000002"_qs,
                 }));
        // The monthly material once, without a date; the booked one at the booked price,
        // with the amounts rounded again by the invoice's mode.
        QCOMPARE(f.rows(u"SELECT B.MEISAI_DATE, B.BUZAI_ID, B.SU, B.TANI, B.TANKA, B.KINGAKU, B.G_TANKA, B.G_KINGAKU, B.KAZEI_KUBUN "
                        "FROM T_S_BUZAI B JOIN T_S_MIDASHI M ON M.S_LINK_ID = B.S_LINK_ID AND M.GENBA_ID = B.GENBA_ID "
                        "WHERE B.SEIKYU_ID = %1 ORDER BY B.S_BUZAI_ID"_qs.arg(invoiceOf001)),
                 (QStringList{u"- 0000000001 1 台 4996 4996 3000 3000 -"_qs,
                              u"2013/07/01 0000000002 3 枚 333.5 %1 200 600 非課税"_qs.arg(booked)}));
    }

    // Texts as long as the masters and work records can hold them go onto the invoice whole.
    void longTextsFit()
    {
        BillingFixture f;
        const QString addressee(80, QChar(u'東'));
        const QString remark(90, QChar(u'備'));
        f.sql(u"UPDATE T_CUSTMOR SET SEIKYUSAKI = '%1' WHERE CUST_ID = '0000000001'"_qs.arg(addressee));
        f.sql(u"UPDATE T_JISSEKI SET BIKOU = '%1' WHERE JISSEKI_ID = '0000000041'"_qs.arg(remark));
        QCOMPARE(outcomes(f.batch()), (QStringList{u"001:created"_qs, u"004:created"_qs}));
        QCOMPARE(f.stored(u"SEIKYUSAKI"_qs, u"001"_qs), addressee);
        QCOMPARE(f.scalar(u"SELECT BIKOU FROM T_S_NINKU WHERE GENBA_ID = '0000000004'"_qs).toText(), remark);
    }

    // Prices including tax: the tax is the part contained, the total is stated with tax
    // whatever the customer's default, and the amount billed is the subtotal.
    void pricesIncludingTax()
    {
        BillingFixture f;
        f.sql(u"UPDATE T_KAISYA SET TAX_KUBUN = '税込み'"_qs);
        f.reload();
        f.batch();
        // 374,372 x 10 / 110 = 34,033.8; 004 rounds down: 12,000 x 10 / 110 = 1,090.9
        QCOMPARE(f.stored(u"S_TAX"_qs, u"001"_qs), u"34034"_qs);
        QCOMPARE(f.stored(u"S_GOKEI"_qs, u"001"_qs), u"375373"_qs);
        QCOMPARE(f.stored(u"S_TAX"_qs, u"004"_qs), u"1090"_qs);
        QCOMPARE(f.stored(u"S_GOKEI"_qs, u"004"_qs), u"12000"_qs);
        QCOMPARE(f.stored(u"TAX_OUT"_qs, u"004"_qs), u"税込み合計"_qs);
    }

    // The totals follow edits: discounts and their clearing rules, a typed tax that survives
    // every recalculation until its flag is cleared, and a heading's last material removed.
    void editingRecalculates()
    {
        BillingFixture f;
        f.batch();
        auto &dm = *f.dm;
        const QString id = f.stored(u"SEIKYU_ID"_qs, u"001"_qs);
        dm.SEIKYU_OPEN(id, billing::OpenMode::Edit);
        QCOMPARE(dm.CDS_S_MIDASHI.field(SM::GENBA_NAME).asText(), u"東和ビル"_qs);
        QCOMPARE(dm.CDS_S_BUZAI.recordCount(), 2); // the first heading's lines only
        QVERIFY(!dm.hasPendingChanges());
        auto h = [&dm](int c) { return dm.CDS_SEIKYU.field(c).asDecimal().toString(); };

        dm.CDS_SEIKYU.field(SK::S_BE_NEBIKI).setValue(Value(dec("-3000")));
        QCOMPARE(h(SK::S_SYOKEI), u"372373"_qs);
        QCOMPARE(h(SK::S_TAX), u"37137"_qs); // 371,372 x 10 %
        QCOMPARE(h(SK::S_GOKEI), u"409510"_qs);

        dm.CDS_SEIKYU.field(SK::TAX_KUBUN).setValue(Value(u"税込み"_qs));
        QCOMPARE(f.messages.texts(u"warning"_qs),
                 QStringList{u"税込金額の場合は税前値引は使用できません。値引金額をクリアします。"_qs});
        QVERIFY(dm.CDS_SEIKYU.field(SK::S_BE_NEBIKI).isNull());
        QCOMPARE(h(SK::S_TAX), u"34034"_qs);
        QCOMPARE(h(SK::S_GOKEI), u"375373"_qs);
        dm.CDS_SEIKYU.field(SK::S_AF_NEBIKI).setValue(Value(dec("-500")));
        QCOMPARE(h(SK::S_GOKEI), u"374873"_qs);
        QVERIFY(dm.CDS_SEIKYU.field(SK::TAX_OUT).setText(u"税抜き合計"_qs));
        QCOMPARE(dm.CDS_SEIKYU.field(SK::TAX_OUT).asText(), u"税込み合計"_qs);

        dm.CDS_SEIKYU.field(SK::TAX_KUBUN).setValue(Value(u"税抜き"_qs));
        QCOMPARE(h(SK::S_GOKEI), u"412310"_qs); // 375,373 + 37,437 - 500
        QVERIFY(dm.CDS_SEIKYU.field(SK::TAX_OUT).setText(u"税抜き合計"_qs));
        QCOMPARE(f.messages.texts(u"warning"_qs).last(),
                 u"税抜き合計の場合は税後値引は使用できません。値引金額をクリアします。"_qs);
        QVERIFY(dm.CDS_SEIKYU.field(SK::S_AF_NEBIKI).isNull());
        QCOMPARE(h(SK::S_GOKEI), u"412810"_qs);

        dm.CDS_SEIKYU.field(SK::TAX_MANUAL_FLG).setValue(Value(u"手動"_qs));
        dm.CDS_SEIKYU.field(SK::S_TAX).setValue(Value(dec("30000")));
        QCOMPARE(h(SK::S_GOKEI), u"405373"_qs);
        // Both material lines of the first heading go: its materials become null.
        while (!dm.CDS_S_BUZAI.isEmpty()) {
            dm.CDS_S_BUZAI.last();
            dm.CDS_S_BUZAI.remove();
        }
        QVERIFY(dm.CDS_S_MIDASHI.field(SM::BUZAI_KIN).isNull());
        QVERIFY(dm.CDS_S_MIDASHI.field(SM::BUZAI_KIN_HIKAZEI).isNull());
        QCOMPARE(h(SK::S_SYOKEI), u"369376"_qs);
        QVERIFY(dm.CDS_SEIKYU.field(SK::S_SYOKEI_HIKAZEI).isNull());
        QCOMPARE(h(SK::S_TAX), u"30000"_qs);
        QCOMPARE(h(SK::S_GOKEI), u"399376"_qs);
        dm.CDS_SEIKYU.field(SK::TAX_MANUAL_FLG).setValue(Value());
        QCOMPARE(h(SK::S_TAX), u"36938"_qs); // 36,937.6
        QCOMPARE(h(SK::S_GOKEI), u"406314"_qs);

        // A material typed by hand: the master's price and tax class, amounts by the invoice's rounding.
        dm.CDS_S_BUZAI.append();
        dm.CDS_S_BUZAI.field(SB::BUZAI_ID).setValue(Value(key(2)));
        dm.CDS_S_BUZAI.field(SB::SU).setValue(Value(dec("2.5")));
        dm.CDS_S_BUZAI.post();
        QCOMPARE(dm.CDS_S_BUZAI.field(SB::KINGAKU).asDecimal().toString(), u"1000"_qs);
        QCOMPARE(dm.CDS_S_BUZAI.field(SB::KAZEI_KUBUN).asText(), u"非課税"_qs);
        QCOMPARE(dm.CDS_S_MIDASHI.field(SM::BUZAI_KIN_HIKAZEI).asDecimal().toString(), u"1000"_qs);
        QCOMPARE(h(SK::S_SYOKEI), u"370376"_qs);
        QCOMPARE(h(SK::S_TAX), u"36938"_qs);

        QVERIFY(dm.SEIKYU_COMMIT());
        QCOMPARE(f.stored(u"S_GOKEI"_qs, u"001"_qs), u"407314"_qs);
        QCOMPARE(f.count(u"SELECT COUNT(*) FROM T_S_BUZAI WHERE SEIKYU_ID = '%1'"_qs.arg(id)), 1);
        QCOMPARE(f.stored(u"TAX_OUT"_qs, u"001"_qs), u"税抜き合計"_qs);
    }

    // Re-runs: without re-aggregation nothing changes; with it, only invoices not issued are
    // aggregated again, in place, their header kept; an issued one is never touched.
    void reruns()
    {
        BillingFixture f;
        f.batch();
        const QString issued = f.stored(u"SEIKYU_ID"_qs, u"004"_qs);
        const QString open = f.stored(u"SEIKYU_ID"_qs, u"001"_qs);
        QVERIFY(f.dm->SEIKYU_SUMI_UPDATE(issued, true));
        f.sql(u"UPDATE T_SEIKYU SET BIKOU2 = '覚書', SEIKYU_DATE = '2013-07-25' WHERE SEIKYU_ID = '%1'"_qs.arg(open));
        f.sql(u"UPDATE T_JISSEKI SET S_KIHON_KIN = 16000 WHERE JISSEKI_ID IN ('0000000011', '0000000041')"_qs);

        auto again = BillingFixture::july();
        QCOMPARE(outcomes(f.batch(again)), (QStringList{u"001:existing"_qs, u"004:issued"_qs}));
        QCOMPARE(f.stored(u"S_SYOKEI"_qs, u"001"_qs), u"375373"_qs);

        again.reaggregateUnissued = true;
        const auto r = f.batch(again);
        QCOMPARE(outcomes(r), (QStringList{u"001:again"_qs, u"004:issued"_qs}));
        QCOMPARE(r.committed, 1);
        // 07/01's first guard is now billed 16,000: the group of three sums 46,000.
        QCOMPARE(f.stored(u"S_SYOKEI"_qs, u"001"_qs), u"376373"_qs);
        QCOMPARE(f.count(u"SELECT COUNT(*) FROM T_S_NINKU WHERE SEIKYU_ID = '%1'"_qs.arg(open)), 4);
        QCOMPARE(f.count(u"SELECT COUNT(*) FROM T_S_MIDASHI WHERE SEIKYU_ID = '%1'"_qs.arg(open)), 2);
        QCOMPARE(f.count(u"SELECT COUNT(*) FROM T_S_BUZAI WHERE SEIKYU_ID = '%1'"_qs.arg(open)), 2);
        QCOMPARE(f.stored(u"SEIKYU_ID"_qs, u"001"_qs), open);
        QCOMPARE(f.stored(u"BIKOU2"_qs, u"001"_qs), u"覚書"_qs);
        QCOMPARE(f.stored(u"SEIKYU_DATE"_qs, u"001"_qs), u"2013/07/25"_qs);
        QCOMPARE(f.stored(u"S_SYOKEI"_qs, u"004"_qs), u"12000"_qs); // issued: the old amounts
        QCOMPARE(f.stored(u"SUMI_FLG"_qs, u"004"_qs), u"発行"_qs);
        QCOMPARE(f.count(u"SELECT COUNT(*) FROM T_SEIKYU"_qs), 2);
    }

    // A line another desk added after the invoice was opened makes the batch's rewrite a
    // conflict: nothing is replaced.
    void rewriteSeesAnotherDesksLine()
    {
        BillingFixture f;
        f.batch();
        const QString id = f.stored(u"SEIKYU_ID"_qs, u"001"_qs);
        const QStringList before = f.rows(u"SELECT S_NINKU_ID FROM T_S_NINKU WHERE SEIKYU_ID = '%1' ORDER BY 1"_qs.arg(id));
        auto &dm = *f.dm;
        dm.SEIKYU_OPEN(id, billing::OpenMode::Edit);
        dm.S_JISSEKI_SYUKEI(key(1), true, true, QDate(2013, 6, 21), QDate(2013, 7, 20));
        f.sql(u"INSERT INTO T_S_NINKU (SEIKYU_ID, S_NINKU_ID, KIHON_KIN) VALUES ('%1', '9999999999', 100)"_qs.arg(id));
        {
            db::Transaction t(f.connection);
            data::InsertWriters writers(f.connection);
            try {
                dm.rewriteAggregated(writers);
                QFAIL("no conflict");
            } catch (const db::DbError &e) {
                QCOMPARE(e.category(), db::ErrorCategory::Conflict);
            }
        }
        QCOMPARE(f.rows(u"SELECT S_NINKU_ID FROM T_S_NINKU WHERE SEIKYU_ID = '%1' AND S_NINKU_ID <> '9999999999' ORDER BY 1"_qs.arg(id)),
                 before);
    }

    // A line another desk changed after the invoice was opened makes the save a conflict,
    // whichever column it changed; a line deleted meanwhile too. The other desk's work stays,
    // and so do this desk's edits.
    void lineChangedMeanwhileIsAConflict_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::newRow("another column changed") << u"UPDATE T_S_MIDASHI SET NINKU_BIKOU = '他の端末' WHERE SEIKYU_ID = '%1'"_qs;
        QTest::newRow("line deleted") << u"DELETE FROM T_S_MIDASHI WHERE SEIKYU_ID = '%1'"_qs;
    }
    void lineChangedMeanwhileIsAConflict()
    {
        QFETCH(QString, meanwhile);
        BillingFixture f;
        f.batch();
        const QString id = f.stored(u"SEIKYU_ID"_qs, u"001"_qs);
        auto &dm = *f.dm;
        dm.SEIKYU_OPEN(id, billing::OpenMode::Edit);
        f.sql(meanwhile.arg(id));
        const QStringList theirs = f.rows(u"SELECT S_MIDASHI_ID, BIKOU, NINKU_BIKOU FROM T_S_MIDASHI WHERE SEIKYU_ID = '%1' ORDER BY 1"_qs.arg(id));
        dm.CDS_S_MIDASHI.first();
        dm.CDS_S_MIDASHI.edit();
        dm.CDS_S_MIDASHI.field(u"BIKOU").setValue(Value(u"この端末"_qs));
        dm.CDS_S_MIDASHI.post();
        QString error;
        QVERIFY(!dm.SEIKYU_COMMIT(&error));
        QVERIFY2(error.contains(u"競合"_qs), qPrintable(error));
        QCOMPARE(f.rows(u"SELECT S_MIDASHI_ID, BIKOU, NINKU_BIKOU FROM T_S_MIDASHI WHERE SEIKYU_ID = '%1' ORDER BY 1"_qs.arg(id)), theirs);
        dm.CDS_S_MIDASHI.first();
        QCOMPARE(dm.CDS_S_MIDASHI.field(u"BIKOU").asText(), u"この端末"_qs);
    }

    // Aggregating only materials keeps the headings (with their remarks) and the man-day
    // lines, and replaces every material line.
    void onlyMaterialsAgain()
    {
        BillingFixture f;
        f.batch();
        const QString id = f.stored(u"SEIKYU_ID"_qs, u"001"_qs);
        f.sql(u"UPDATE T_S_MIDASHI SET BIKOU = '正面玄関' WHERE SEIKYU_ID = '%1' AND GENBA_ID = '0000000001'"_qs.arg(id));
        f.sql(u"UPDATE T_J_BUZAI SET SU = 4"_qs);
        const QStringList ninku = f.rows(u"SELECT S_NINKU_ID, KIHON_KIN FROM T_S_NINKU WHERE SEIKYU_ID = '%1' ORDER BY 1"_qs.arg(id));
        const QStringList buzaiBefore = f.rows(u"SELECT S_BUZAI_ID FROM T_S_BUZAI WHERE SEIKYU_ID = '%1'"_qs.arg(id));
        auto &dm = *f.dm;
        dm.SEIKYU_OPEN(id, billing::OpenMode::Edit);
        dm.S_JISSEKI_SYUKEI(key(1), false, true, QDate(2013, 6, 21), QDate(2013, 7, 20));
        QVERIFY(dm.SEIKYU_COMMIT());
        QCOMPARE(f.rows(u"SELECT S_NINKU_ID, KIHON_KIN FROM T_S_NINKU WHERE SEIKYU_ID = '%1' ORDER BY 1"_qs.arg(id)), ninku);
        QCOMPARE(f.rows(u"SELECT BIKOU FROM T_S_MIDASHI WHERE SEIKYU_ID = '%1' ORDER BY S_MIDASHI_ID"_qs.arg(id)),
                 (QStringList{u"正面玄関"_qs, u"-"_qs}));
        const QStringList buzaiAfter = f.rows(u"SELECT S_BUZAI_ID FROM T_S_BUZAI WHERE SEIKYU_ID = '%1'"_qs.arg(id));
        QCOMPARE(buzaiAfter.size(), 2);
        for (const QString &old : buzaiBefore)
            QVERIFY(!buzaiAfter.contains(old));
        QCOMPARE(f.stored(u"S_SYOKEI"_qs, u"001"_qs), u"375706"_qs); // 4 x 333.5 = 1,334
    }

    // An invoice that ends inside the batch period blocks a second one for its customer.
    void overlapBlocks()
    {
        BillingFixture f;
        auto &dm = *f.dm;
        dm.SEIKYU_OPEN({}, billing::OpenMode::New);
        dm.INS_INI(key(4), 2013, 6, QDate(2013, 5, 15), QDate(2013, 6, 21));
        QVERIFY(dm.SEIKYU_COMMIT());
        QCOMPARE(outcomes(f.batch()), (QStringList{u"001:created"_qs, u"004:existing"_qs}));
    }

    void customersReadInGroups_data()
    {
        QTest::addColumn<bool>("server");
        QTest::newRow("embedded") << false; // a key per statement
        QTest::newRow("server") << true;    // many keys per statement, in chunks
    }
    // A batch reads its customers' work records in groups and its sites in chunks; every
    // invoice must come out exactly as that customer aggregated alone, nothing lost or
    // misplaced at a group's or chunk's edge, and ties of day and times in a fixed order.
    void customersReadInGroups()
    {
        QFETCH(bool, server);
        std::optional<db::ConnectParams> where;
        if (server && !(where = serverDatabase()))
            QSKIP("no Firebird test server configured (TAMARACK_TEST_SERVER)");
        BillingFixture f(where);
        constexpr int Customers = 70; // more than one group; 150 sites in the first, more than a chunk
        constexpr int SitesEach = 3;
        int materialLines = 0;
        {
            db::Transaction t(f.connection);
            for (int c = 0; c < Customers; ++c) {
                const QString cust = key(100 + c);
                f.sql(u"INSERT INTO T_CUSTMOR (CUST_ID, CUST_CD, CUST_NAME, SHIMEBI, HASU_SYORI, TAX_OUT) "
                      "VALUES ('%1', 'M%2', '顧客%2', '20', '四捨五入', '税込み合計')"_qs.arg(cust).arg(c));
                for (int s = 0; s < SitesEach; ++s) {
                    const int site = 1000 + SitesEach * c + s;
                    f.sql(u"INSERT INTO T_GENBA (GENBA_ID, GENBA_CD, GENBA_NAME, CUST_ID) VALUES ('%1', 'G%2', '現場%2', '%3')"_qs
                              .arg(key(site)).arg(site).arg(cust));
                    for (int k = 0; k < 2; ++k)
                        f.sql(u"INSERT INTO T_G_S_KUBUN (G_S_KUBUN_ID, GENBA_ID, G_S_KUBUN_CD, G_S_KUBUN_NAME, TANKA, TANI) "
                              "VALUES ('%1', '%2', '0%3', '区分%3', %4, '円/日')"_qs.arg(key(2 * site + k)).arg(key(site)).arg(k).arg(10000 + k));
                    // Same day and times in both categories (a tie), one more day, one outside the period.
                    const std::tuple<const char *, int, int> records[] = {
                        {"2013-07-01", 1, 0}, {"2013-07-01", 2, 1}, {"2013-07-01", 3, 0}, {"2013-07-15", 1, 1}, {"2013-07-25", 1, 0}};
                    int n = 0;
                    for (auto [day, guard, k] : records)
                        f.sql(u"INSERT INTO T_JISSEKI (JISSEKI_ID, JISSEKI_DATE, SYAIN_ID, CUST_ID, GENBA_ID, G_S_KUBUN_ID, "
                              "S_JOBAN, S_GEBAN, S_TANKA, S_TANI, S_KIHON_JIKAN, S_KIHON_KIN) VALUES ('%1', '%2', '%3', '%4', '%5', '%6', "
                              "'%2 08:00', '%2 17:00', %7, '円/日', 8, %7)"_qs
                                  .arg(key(10 * site + n++)).arg(QString::fromLatin1(day)).arg(key(guard)).arg(cust)
                                  .arg(key(site)).arg(key(2 * site + k)).arg(10000 + k + c));
                    materialLines += site % 2 ? 1 : 2;
                    if (site % 2)
                        f.sql(u"INSERT INTO T_G_BUZAI_TSUKI (G_BUZAI_TSUKI_ID, GENBA_ID, BUZAI_ID, SU, TANKA, G_TANKA, TANI) "
                              "VALUES ('%1', '%2', '0000000001', 1, %3, 3000, '台')"_qs.arg(key(site)).arg(key(site)).arg(4000 + c));
                    else
                        for (int b = 0; b < 2; ++b)
                            f.sql(u"INSERT INTO T_J_BUZAI (J_BUZAI_ID, JISSEKI_ID, JISSEKI_DATE, CUST_ID, GENBA_ID, BUZAI_ID, SU, "
                                  "TANKA, TANI, KINGAKU, G_TANKA, G_KINGAKU) VALUES ('%1', '%2', '2013-07-01', '%3', '%4', '000000000%5', "
                                  "%6, 400, '枚', 400, 200, 200)"_qs.arg(key(2 * site + b)).arg(key(10 * site)).arg(cust).arg(key(site))
                                      .arg(2 - b).arg(b + 1));
                }
            }
            t.commit();
        }
        const auto r = f.batch();
        QCOMPARE(r.failures(), 0);
        QCOMPARE(r.committed, Customers + 2);

        const QString ninkuColumns = u"MEISAI_DATE GENBA_ID JOBAN GEBAN S_KUBUN_NAME TANKA SU KIHON_KIN"_qs;
        const QString buzaiColumns = u"MEISAI_DATE GENBA_ID BUZAI_ID SU TANKA KINGAKU"_qs;
        auto lines = [](data::DataSet &ds, const QString &columns) {
            QStringList out;
            ds.setFiltered(false);
            for (int i = 0; i < ds.recordCount(); ++i) {
                QStringList cells;
                for (const QString &c : columns.split(u' '))
                    cells << (ds.rowAt(i).value(c).isNull() ? u"-"_qs : BillingFixture::text(ds.rowAt(i).value(c)));
                out << cells.join(u' ');
            }
            return out;
        };
        billing::DM_db_seikyu alone(f.connection, *f.lookup, f.messages);
        const auto b = BillingFixture::july();
        for (int c = 0; c < Customers; ++c) {
            const QString cust = key(100 + c);
            alone.SEIKYU_OPEN({}, billing::OpenMode::New);
            alone.INS_INI(cust, b.year, b.month, b.from, b.to);
            alone.S_JISSEKI_SYUKEI(cust, true, true, b.from, b.to);
            const QString invoice = u"(SELECT SEIKYU_ID FROM T_SEIKYU WHERE CUST_ID = '%1')"_qs.arg(cust);
            const QStringList storedNinku =
                f.rows(u"SELECT %1 FROM T_S_NINKU WHERE SEIKYU_ID = %2 ORDER BY S_NINKU_ID"_qs
                           .arg(QString(ninkuColumns).replace(u' ', u", "_qs), invoice));
            QCOMPARE(storedNinku, lines(alone.CDS_S_NINKU, ninkuColumns));
            QCOMPARE(f.rows(u"SELECT %1 FROM T_S_BUZAI WHERE SEIKYU_ID = %2 ORDER BY S_BUZAI_ID"_qs
                                .arg(QString(buzaiColumns).replace(u' ', u", "_qs), invoice)),
                     lines(alone.CDS_S_BUZAI, buzaiColumns));
            // Per site: the tie in both categories, the category of two guards as one line, the 15th.
            QCOMPARE(storedNinku.size(), SitesEach * 3);
            alone.cancelUpdates();
        }
        // Nothing lost or counted twice: every record of the period in a line, every material once.
        QCOMPARE(f.count(u"SELECT SUM(SU) FROM T_S_NINKU WHERE GENBA_ID >= '%1'"_qs.arg(key(1000))), Customers * SitesEach * 4);
        QCOMPARE(f.count(u"SELECT SUM(KIHON_KIN) FROM T_S_NINKU WHERE GENBA_ID >= '%1'"_qs.arg(key(1000))),
                 f.count(u"SELECT SUM(S_KIHON_KIN) FROM T_JISSEKI WHERE GENBA_ID >= '%1' AND JISSEKI_DATE <= '2013-07-20'"_qs.arg(key(1000))));
        QCOMPARE(f.count(u"SELECT COUNT(*) FROM T_S_BUZAI WHERE GENBA_ID >= '%1'"_qs.arg(key(1000))), materialLines);
    }

    // A customer whose invoice the database refuses part-way is reported and leaves no
    // row behind; the other customers' invoices are created.
    void failingCustomerLeavesNothing()
    {
        BillingFixture f;
        f.sql(u"CREATE EXCEPTION E_REFUSED 'line refused'"_qs);
        f.sql(u"CREATE TRIGGER T_S_NINKU_REFUSE FOR T_S_NINKU BEFORE INSERT AS BEGIN "
              "IF (NEW.TYUSHI_FLG = '中止') THEN EXCEPTION E_REFUSED; END"_qs);
        const auto r = f.batch();
        QCOMPARE(outcomes(r), (QStringList{u"001:failed"_qs, u"004:created"_qs}));
        QCOMPARE(r.failures(), 1);
        QCOMPARE(r.committed, 1);
        QVERIFY2(r.items[0].reason.contains(u"line refused"_qs), qPrintable(r.items[0].reason));
        QCOMPARE(f.count(u"SELECT COUNT(*) FROM T_SEIKYU WHERE CUST_ID = '0000000001'"_qs), 0);
        for (const char *table : {"T_S_MIDASHI", "T_S_NINKU", "T_S_BUZAI"})
            QCOMPARE(f.count(u"SELECT COUNT(*) FROM %1 C WHERE NOT EXISTS (SELECT * FROM T_SEIKYU S WHERE S.SEIKYU_ID = C.SEIKYU_ID)"_qs
                                 .arg(QString::fromLatin1(table))), 0);
        QCOMPARE(f.stored(u"S_GOKEI"_qs, u"004"_qs), u"13200"_qs);

        f.sql(u"DROP TRIGGER T_S_NINKU_REFUSE"_qs);
        QCOMPARE(outcomes(f.batch()), (QStringList{u"001:created"_qs, u"004:existing"_qs}));
        QCOMPARE(f.stored(u"S_GOKEI"_qs, u"001"_qs), u"412810"_qs);
    }

    // Two desks batch the same month at once: the second waits for the first desk's customer,
    // then finds its invoice and skips it; no customer gets two invoices.
    // On the embedded engine (two attachments in one process) and, when one is configured,
    // through the test server.
    void twoDesksCreateNoDuplicate_data()
    {
        QTest::addColumn<bool>("server");
        QTest::newRow("embedded") << false;
        QTest::newRow("server") << true;
    }
    void twoDesksCreateNoDuplicate()
    {
        QFETCH(bool, server);
        std::optional<db::ConnectParams> where;
        if (server && !(where = serverDatabase()))
            QSKIP("no Firebird test server configured (TAMARACK_TEST_SERVER)");
        BillingFixture f(where);
        billing::BatchResult other;
        std::thread secondDesk;
        auto progress = [&](int done, int) {
            if (done == 1) { // 001's invoice is written, not yet committed
                secondDesk = std::thread([&] {
                    db::Connection c;
                    c.open(f.params);
                    data::DM_db_lookup lookup(c);
                    lookup.openAll();
                    RecordingMessages messages;
                    billing::DM_db_seikyu dm(c, lookup, messages);
                    other = billing::runInvoiceBatch(c, dm, BillingFixture::july());
                });
                QThread::msleep(1500); // long enough for the second desk to reach 001
            }
            return true;
        };
        const auto first = billing::runInvoiceBatch(f.connection, *f.dm, BillingFixture::july(), progress);
        secondDesk.join();
        QCOMPARE(outcomes(first), (QStringList{u"001:created"_qs, u"004:created"_qs}));
        QCOMPARE(outcomes(other), (QStringList{u"001:existing"_qs, u"004:existing"_qs}));
        QCOMPARE(f.count(u"SELECT COUNT(*) FROM T_SEIKYU"_qs), 2);
        if (server) { // leave no file behind on the server
            f.dm.reset();
            f.lookup.reset();
            f.connection.dropDatabase();
        }
    }

    // A heading with money and no site is refused with the company's word for a site; the
    // invoice cannot be saved until the site is chosen.
    void headingWithMoneyNeedsSite()
    {
        BillingFixture f;
        f.sql(u"UPDATE T_KAISYA SET GENBA_NAME = '現場'"_qs);
        f.reload();
        auto &dm = *f.dm;
        dm.SEIKYU_OPEN({}, billing::OpenMode::New);
        dm.INS_INI(key(2), 2013, 7, QDate(2013, 6, 21), QDate(2013, 7, 20));
        dm.CDS_S_MIDASHI.append();
        dm.CDS_S_MIDASHI.field(SM::GETSUGAKU).setValue(Value(dec("50000")));
        QString error;
        QVERIFY(!dm.SEIKYU_COMMIT(&error));
        QCOMPARE(error, u"金額発生時は現場を選択してください。"_qs);
        dm.CDS_S_MIDASHI.field(SM::GENBA_ID).setValue(Value(key(1)));
        QVERIFY(dm.SEIKYU_COMMIT(&error));
        QCOMPARE(f.stored(u"S_GOKEI"_qs, u"002"_qs), u"55000"_qs);
        QCOMPARE(f.rows(u"SELECT GENBA_ID, GETSUGAKU, KIN_TOTAL FROM T_S_MIDASHI"_qs), QStringList{u"0000000001 50000 50000"_qs});
    }

    // The writing operations refuse to run inside another transaction; a delete takes the
    // invoice's lines with it.
    void transactionRuleAndDelete()
    {
        BillingFixture f;
        f.batch();
        const QString id = f.stored(u"SEIKYU_ID"_qs, u"001"_qs);
        f.dm->SEIKYU_OPEN(id, billing::OpenMode::Edit);
        f.dm->CDS_SEIKYU.field(SK::BIKOU2).setValue(Value(u"覚書"_qs));
        {
            db::Transaction open(f.connection);
            QString error;
            QVERIFY(!f.dm->SEIKYU_COMMIT(&error));
            QVERIFY(!error.isEmpty());
            QVERIFY(!f.dm->SEIKYU_DELETE(id));
            QVERIFY(!f.dm->SEIKYU_SUMI_UPDATE(id, true));
        }
        QVERIFY(f.dm->hasPendingChanges());
        QVERIFY(f.dm->SEIKYU_COMMIT());
        QCOMPARE(f.stored(u"BIKOU2"_qs, u"001"_qs), u"覚書"_qs);
        QVERIFY(f.dm->SEIKYU_SUMI_UPDATE(id, true));
        QCOMPARE(f.stored(u"SUMI_FLG"_qs, u"001"_qs), u"発行"_qs);
        // Un-issuing an issued invoice needs a reason.
        QString error;
        QVERIFY(!f.dm->SEIKYU_SUMI_UPDATE(id, false, &error));
        QCOMPARE(error, u"発行済みの請求書を変更・削除するには理由を入力してください。"_qs);
        QCOMPARE(f.stored(u"SUMI_FLG"_qs, u"001"_qs), u"発行"_qs);
        QVERIFY(f.dm->SEIKYU_SUMI_UPDATE(id, false, nullptr, u"誤って発行"_qs));
        QCOMPARE(f.stored(u"SUMI_FLG"_qs, u"001"_qs), u"null"_qs);
        QVERIFY(f.dm->SEIKYU_DELETE(id));
        for (const char *table : {"T_SEIKYU", "T_S_MIDASHI", "T_S_NINKU", "T_S_BUZAI"})
            QCOMPARE(f.count(u"SELECT COUNT(*) FROM %1 WHERE SEIKYU_ID = '%2'"_qs.arg(QString::fromLatin1(table), id)), 0);
    }
};

QTEST_GUILESS_MAIN(TestInvoices)
#include "tst_invoices.moc"
