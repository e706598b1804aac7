#include "PayrollFixture.h"
#include "payroll/KyuyoColumns.h"
#include "support/LayoutCheck.h"

#include "db/Transaction.h"

using namespace tamarack;
using namespace tamarack::test;
using payroll::BatchOutcome;
namespace KY = payroll::KY;
namespace KM = payroll::KM;

namespace {

QStringList outcomes(const payroll::BatchResult &r)
{
    static const char *words[] = {"created", "again", "existing", "issued", "failed"};
    QStringList list;
    for (const auto &i : r.items)
        list << i.syainCd + u':' + QString::fromLatin1(words[int(i.outcome)]);
    return list;
}

} // namespace

class TestStatements : public QObject {
    Q_OBJECT

    // A stored column of the guard's statement, as text ("null" when empty).
    static QString stored(PayrollFixture &f, const QString &column, const QString &syainCd)
    {
        const Value v = f.scalar(QStringLiteral("SELECT K.%1 FROM T_KYUYO K JOIN T_SYAIN S ON S.SYAIN_ID = K.SYAIN_ID "
                                                "WHERE S.SYAIN_CD = '%2'").arg(column, syainCd));
        if (v.isNull())
            return QStringLiteral("null");
        if (std::holds_alternative<QDateTime>(v.storage()))
            return v.toDate().toString(u"yyyy/MM/dd");
        if (std::holds_alternative<Decimal4>(v.storage()))
            return v.toDecimal().toString();
        return v.toText();
    }
    static int count(PayrollFixture &f, const QString &sql) { return int(f.scalar(sql).toInt()); }

private slots:
    // The statement layouts hold what their tables' columns hold.
    void layoutsHoldTheColumnsText()
    {
        PayrollFixture f;
        using namespace tamarack::payroll;
        for (const auto &[table, defs] : {std::pair{u"T_KYUYO"_qs, kyuyoFieldDefs()},
                                          std::pair{u"T_KYUYO_MEISAI"_qs, meisaiFieldDefs()},
                                          std::pair{u"T_KYUYO_TEATE_HI"_qs, teateHiFieldDefs()},
                                          std::pair{u"T_KYUYO_TEATE_TSUKI"_qs, teateTsukiFieldDefs()},
                                          std::pair{u"T_KYUYO_KOJO_TSUKI"_qs, kojoFieldDefs()}})
        {
            const QStringList mismatches = test::lengthMismatches(f.connection, table, defs);
            QVERIFY2(mismatches.isEmpty(), qPrintable(mismatches.join(u", ")));
        }
    }

    // The batch's selection: the pay kind, and guards with a categorised record in the
    // period, or (with "集計する") every guard who had not left before the period end.
    void selection_data()
    {
        QTest::addColumn<bool>("withoutRecords");
        QTest::addColumn<QString>("payKind");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("with records only") << false << u"月払い"_qs << QStringList{u"101:created"_qs, u"102:created"_qs, u"103:created"_qs};
        QTest::newRow("without records too") << true << u"月払い"_qs
                                             << QStringList{u"101:created"_qs, u"102:created"_qs, u"103:created"_qs, u"105:created"_qs, u"107:created"_qs};
        QTest::newRow("weekly guards") << false << u"週払い"_qs << QStringList{u"104:created"_qs};
    }
    void selection()
    {
        QFETCH(bool, withoutRecords);
        QFETCH(QString, payKind);
        PayrollFixture f;
        auto b = PayrollFixture::july();
        b.includeWithoutRecords = withoutRecords;
        b.payKind = payKind;
        const auto r = f.batch(b);
        QTEST(outcomes(r), "expected");
        QCOMPARE(r.committed, r.items.size());
    }

    // One guard's statement from its records, standing allowances and deductions, checked
    // against the arithmetic done by hand (see the fixture).
    void statementFromWorkRecords()
    {
        PayrollFixture f;
        f.batch();
        const QString g = QStringLiteral("101");
        const std::pair<const char *, const char *> expected[] = {
            {"KYUYO_DATE", "2013/08/25"}, {"S_DATE", "2013/06/21"}, {"E_DATE", "2013/07/20"}, {"SYUKEI_DATE", "2013/07/31"},
            {"KYUYO_Y", "2013"}, {"KYUYO_M", "7"}, {"KIHON_HOU", "時給"}, {"SYOTEI_JIKAN_TSUKI", "160"},
            {"SYUKKIN_DAY", "2"}, {"KYUSYUTSU_DAY", "1"}, {"KIHON_JIKAN", "18"}, {"ZANGYO_JIKAN", "1.5"},
            {"JITSUDO_JIKAN", "19.5"}, {"KYUJITSU_JIKAN", "8"}, {"SHINYA_JIKAN", "null"},
            {"KIHON_KIN", "18000"}, {"KIHON_KIN_JIKAN", "18000"}, {"KIHON_KIN_HI", "null"},
            {"ZANGYO_KIN", "2297"},  // 1,531 x 1.5 = 2,296.5, the period sum rounded half up
            {"KYUJITSU_KIN", "11880"}, {"SHINYA_KIN", "null"},
            {"HI_TEATE_IN_KIN", "1500"}, {"HI_TEATE_OUT_KIN", "800"}, {"HI_TEATE_TOTAL", "2300"},
            {"TSUKI_TEATE_IN_KIN", "16000"}, {"TSUKI_TEATE_OUT_KIN", "10000"}, {"TSUKI_TEATE_TOTAL", "26000"},
            {"SHIKYU_KEI", "60477"}, {"HIKAZEI_KEI", "800"}, {"KAZEI_KEI", "59677"}, {"KOJO_KEI", "5000"},
            {"SASHIHIKI_KEI", "55477"}, {"SUMI_FLG", "null"}, {"BIKOU", "お疲れ様でした。"},
        };
        for (const auto &[column, value] : expected)
            QCOMPARE(QString(QString::fromLatin1(column) + u'=' + stored(f, QString::fromLatin1(column), g)),
                     QString(QString::fromLatin1(column) + u'=' + QString::fromUtf8(value)));
        QCOMPARE(stored(f, u"KYUYO_NO"_qs, g), f.scalar(u"SELECT KYUYO_ID FROM T_KYUYO WHERE SYAIN_ID = '0000000001'"_qs)
                                                   .toText().right(6));

        // Lines: in date and start order; the record without category or pay and the one
        // after the period give none; the cancelled shift has no day count.
        db::Statement lines(f.connection, QStringLiteral(
            "SELECT M.JISSEKI_ID, M.KYUJITSU_KUBUN, M.NISSU, M.KIHON_KIN, M.ZANGYO_KIN, M.KYUJITSU_KIN, M.KIN_TOTAL, "
            "M.TEATE_TANKA_HI, M.TEATE_TANKA_TSUKI, M.WORK_KUBUN, M.KIHON_RITSU FROM T_KYUYO_MEISAI M JOIN T_KYUYO K "
            "ON K.KYUYO_ID = M.KYUYO_ID WHERE K.SYAIN_ID = '0000000001' ORDER BY M.MEISAI_DATE, M.JOBAN"));
        lines.open();
        QStringList got;
        while (lines.fetch()) {
            QStringList cells;
            for (int c = 0; c < lines.columnCount(); ++c)
                cells << (lines.value(c).isNull() ? u"-"_qs
                                                  : std::holds_alternative<Decimal4>(lines.value(c).storage())
                                                        ? lines.value(c).toDecimal().toString() : lines.value(c).toText());
            got << cells.join(u' ');
        }
        QCOMPARE(got, (QStringList{
                          u"0000000011 平日 1 8000 2296.5 - 12096.5 125 100 日勤 1"_qs,
                          u"0000000012 平日 - - - - 0 0 100 日勤 1"_qs,
                          u"0000000014 休日 1 8000 - 11880 19880 0 100 日勤 1"_qs,
                          u"0000000015 平日 1 2000 - - 2000 0 100 日勤 1"_qs,
                      }));
        QCOMPARE(count(f, u"SELECT COUNT(*) FROM T_KYUYO_TEATE_HI"_qs), 3);   // 07/21's is outside
        QCOMPARE(count(f, u"SELECT COUNT(*) FROM T_KYUYO_TEATE_TSUKI"_qs), 2); // the per-day standing one is not monthly
        QCOMPARE(count(f, u"SELECT COUNT(*) FROM T_KYUYO_KOJO_TSUKI"_qs), 1);

        // The monthly guard: salary in the basic sum, premiums from the hourly wage.
        QCOMPARE(stored(f, u"KIHON_KIN_TSUKI"_qs, u"102"_qs), u"240000"_qs);
        QCOMPARE(stored(f, u"KIHON_KIN"_qs, u"102"_qs), u"240000"_qs);
        QCOMPARE(stored(f, u"ZANGYO_KIN"_qs, u"102"_qs), u"3750"_qs);  // 1,875 x 2
        QCOMPARE(stored(f, u"SHINYA_KIN"_qs, u"102"_qs), u"1125"_qs);  // 375 x 3
        QCOMPARE(stored(f, u"SHIKYU_KEI"_qs, u"102"_qs), u"244875"_qs);
        QCOMPARE(stored(f, u"KOJO_KEI"_qs, u"102"_qs), u"null"_qs);
        QCOMPARE(stored(f, u"SASHIHIKI_KEI"_qs, u"102"_qs), u"244875"_qs);
        // The daily guard: the day's wage, overtime 1,563 x 0.5 = 781.5 rounded in the period sum.
        QCOMPARE(stored(f, u"KIHON_KIN_HI"_qs, u"103"_qs), u"10000"_qs);
        QCOMPARE(stored(f, u"ZANGYO_KIN"_qs, u"103"_qs), u"782"_qs);
        QCOMPARE(stored(f, u"SHIKYU_KEI"_qs, u"103"_qs), u"10782"_qs);
    }

    // Re-runs: without re-aggregation nothing changes; with it, only unissued statements
    // are aggregated again, in place; an issued one is never touched.
    void reruns()
    {
        PayrollFixture f;
        f.batch();
        const QString issuedId = f.scalar(u"SELECT KYUYO_ID FROM T_KYUYO WHERE SYAIN_ID = '0000000002'"_qs).toText();
        const QString openId = f.scalar(u"SELECT KYUYO_ID FROM T_KYUYO WHERE SYAIN_ID = '0000000001'"_qs).toText();
        QVERIFY(f.dm->KYUYO_SUMI_UPDATE(issuedId, true));
        f.sql(u"UPDATE T_JISSEKI SET K_KIHON_JIKAN = 3 WHERE JISSEKI_ID = '0000000015'"_qs);
        f.sql(u"UPDATE T_JISSEKI SET K_ZANGYO_JIKAN = 4 WHERE JISSEKI_ID = '0000000021'"_qs);

        auto again = PayrollFixture::july();
        QCOMPARE(outcomes(f.batch(again)), (QStringList{u"101:existing"_qs, u"102:issued"_qs, u"103:existing"_qs}));
        QCOMPARE(stored(f, u"KIHON_KIN"_qs, u"101"_qs), u"18000"_qs);

        again.reaggregateUnissued = true;
        const auto r = f.batch(again);
        QCOMPARE(outcomes(r), (QStringList{u"101:again"_qs, u"102:issued"_qs, u"103:again"_qs}));
        QCOMPARE(r.committed, 2);
        QCOMPARE(stored(f, u"KIHON_KIN"_qs, u"101"_qs), u"19000"_qs);
        QCOMPARE(stored(f, u"KYUYO_ID"_qs, u"101"_qs), openId);
        QCOMPARE(stored(f, u"ZANGYO_KIN"_qs, u"102"_qs), u"3750"_qs);  // issued: the old amounts
        QCOMPARE(stored(f, u"SUMI_FLG"_qs, u"102"_qs), u"発行"_qs);
        QCOMPARE(count(f, u"SELECT COUNT(*) FROM T_KYUYO"_qs), 3);
        QCOMPARE(count(f, u"SELECT COUNT(*) FROM T_KYUYO_MEISAI WHERE KYUYO_ID = '%1'"_qs.arg(openId)), 4);
        QCOMPARE(count(f, u"SELECT COUNT(*) FROM T_KYUYO_KOJO_TSUKI"_qs), 1);
    }

    // A statement whose period only touches the new one on one day overlaps it.
    void overlapOnOneDay()
    {
        PayrollFixture f;
        f.dm->KYUYO_OPEN({}, payroll::OpenMode::New, key(3), QDate(2013, 7, 20), QDate(2013, 8, 20), 2013, 8);
        QVERIFY(f.dm->KYUYO_COMMIT());
        QCOMPARE(outcomes(f.batch()), (QStringList{u"101:created"_qs, u"102:created"_qs, u"103:existing"_qs}));
    }

    // A guard whose statement the database refuses part-way (after its allowances and
    // deductions went in) is reported and leaves no row behind; the others are created.
    void failingGuardLeavesNothing()
    {
        PayrollFixture f;
        f.sql(u"CREATE EXCEPTION E_REFUSED 'line refused'"_qs);
        f.sql(u"CREATE TRIGGER T_KYUYO_MEISAI_REFUSE FOR T_KYUYO_MEISAI BEFORE INSERT AS BEGIN "
              "IF (NEW.JISSEKI_ID = '0000000015') THEN EXCEPTION E_REFUSED; END"_qs);
        const auto r = f.batch();
        QCOMPARE(outcomes(r), (QStringList{u"101:failed"_qs, u"102:created"_qs, u"103:created"_qs}));
        QCOMPARE(r.failures(), 1);
        QCOMPARE(r.committed, 2);
        QVERIFY2(r.items[0].reason.contains(u"line refused"_qs), qPrintable(r.items[0].reason));
        QCOMPARE(count(f, u"SELECT COUNT(*) FROM T_KYUYO WHERE SYAIN_ID = '0000000001'"_qs), 0);
        for (const char *table : {"T_KYUYO_MEISAI", "T_KYUYO_TEATE_HI", "T_KYUYO_TEATE_TSUKI", "T_KYUYO_KOJO_TSUKI"})
            QCOMPARE(count(f, u"SELECT COUNT(*) FROM %1 C WHERE NOT EXISTS (SELECT * FROM T_KYUYO K WHERE K.KYUYO_ID = C.KYUYO_ID)"_qs
                                  .arg(QString::fromLatin1(table))), 0);
        QCOMPARE(count(f, u"SELECT COUNT(*) FROM T_KYUYO_KOJO_TSUKI"_qs), 0);
        QCOMPARE(stored(f, u"SHIKYU_KEI"_qs, u"102"_qs), u"244875"_qs);
        QCOMPARE(stored(f, u"SHIKYU_KEI"_qs, u"103"_qs), u"10782"_qs);

        // Once the cause is gone, the next run creates the missing statement only.
        f.sql(u"DROP TRIGGER T_KYUYO_MEISAI_REFUSE"_qs);
        QCOMPARE(outcomes(f.batch()), (QStringList{u"101:created"_qs, u"102:existing"_qs, u"103:existing"_qs}));
        QCOMPARE(stored(f, u"SHIKYU_KEI"_qs, u"101"_qs), u"60477"_qs);
    }

    // Opening an unissued statement recalculates it with the current settings; an issued
    // one keeps its stored amounts. Aggregating only deductions leaves the rest alone.
    void openingAndPartialAggregation()
    {
        PayrollFixture f;
        f.batch();
        const QString id = f.scalar(u"SELECT KYUYO_ID FROM T_KYUYO WHERE SYAIN_ID = '0000000001'"_qs).toText();
        f.sql(u"UPDATE T_KAISYA SET K_HASU_TANKA = '切上げ'"_qs);
        f.sql(u"UPDATE T_SYAIN_KOJO SET KIN = 6000"_qs);
        f.reload();

        f.dm->KYUYO_OPEN(id, payroll::OpenMode::Edit);
        QCOMPARE(f.dm->CDS_KYUYO_MEISAI.field(KM::ZANGYO_KIN).asDecimal(), dec("2298")); // ceil(1,531.25) x 1.5
        QCOMPARE(f.dm->CDS_KYUYO_MEISAI.field(KM::GENBA_NAME).asText(), u"東和ビル"_qs);
        f.dm->JISSEKI_SYUKEI(false, false, true);
        QCOMPARE(f.dm->CDS_KYUYO.field(KY::KOJO_KEI).asDecimal(), dec("6000"));
        QCOMPARE(f.dm->CDS_KYUYO.field(KY::ZANGYO_KIN).asDecimal(), dec("2298"));
        QCOMPARE(f.dm->CDS_KYUYO.field(KY::SASHIHIKI_KEI).asDecimal(), dec("54478"));
        QCOMPARE(f.dm->CDS_KYUYO_MEISAI.recordCount(), 4);
        QCOMPARE(f.dm->CDS_KYUYO_TEATE_TSUKI.recordCount(), 2);
        QVERIFY(f.dm->KYUYO_COMMIT());
        QCOMPARE(stored(f, u"SASHIHIKI_KEI"_qs, u"101"_qs), u"54478"_qs);

        QVERIFY(f.dm->KYUYO_SUMI_UPDATE(id, true));
        f.sql(u"UPDATE T_KAISYA SET K_HASU_TANKA = '端数処理しない'"_qs);
        f.reload();
        f.dm->KYUYO_OPEN(id, payroll::OpenMode::Edit);
        QCOMPARE(f.dm->CDS_KYUYO_MEISAI.field(KM::ZANGYO_KIN).asDecimal(), dec("2298"));
        QVERIFY(!f.dm->hasPendingChanges());
    }

    // Shift times typed through the mask lie on the time-of-day date; blanks clear, nonsense is refused.
    void shiftTimesTypedThroughTheMask_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored"); // "refused" when the text is not taken
        QTest::newRow("full") << u"08:30:00"_qs << u"1899/12/31 08:30"_qs;
        QTest::newRow("blanks read as zeros") << u"12:3 :  "_qs << u"1899/12/31 12:30"_qs;
        QTest::newRow("untouched mask") << u"  :  :  "_qs << u""_qs;
        QTest::newRow("no such hour") << u"25:00:00"_qs << u"refused"_qs;
    }
    void shiftTimesTypedThroughTheMask()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        PayrollFixture f;
        f.batch();
        f.dm->KYUYO_OPEN(f.scalar(u"SELECT KYUYO_ID FROM T_KYUYO WHERE SYAIN_ID = '0000000001'"_qs).toText(),
                         payroll::OpenMode::Edit);
        data::Field joban = f.dm->CDS_KYUYO_MEISAI.field(KM::JOBAN);
        QString why;
        const bool taken = joban.setText(typed, &why);
        if (stored == u"refused") {
            QVERIFY(!taken);
            QCOMPARE(why, u"入力した値は時刻として正しくありません。"_qs);
            QCOMPARE(joban.value().toDateTime(), QDateTime(QDate(2013, 6, 21), QTime(8, 0), Qt::UTC));
            return;
        }
        QVERIFY(taken);
        QCOMPARE(joban.isNull() ? QString() : joban.value().toDateTime().toString(u"yyyy/MM/dd HH:mm"), stored);
    }

    // Numbers beyond their column, or whose line amounts leave the range of amounts, are
    // refused with a message; the line keeps its amounts and the statement still saves.
    void hugeNumbersAreRefused()
    {
        PayrollFixture f;
        f.batch();
        f.dm->KYUYO_OPEN(f.scalar(u"SELECT KYUYO_ID FROM T_KYUYO WHERE SYAIN_ID = '0000000001'"_qs).toText(),
                         payroll::OpenMode::Edit);
        data::DataSet &l = f.dm->CDS_KYUYO_MEISAI;
        l.first();
        const Value totalBefore = l.field(KM::KIN_TOTAL).value();
        QString why;
        QVERIFY(!l.field(KM::JIKYU).setText(u"999999999999"_qs, &why));
        QCOMPARE(why, u"入力した値が大きすぎます。"_qs);
        QVERIFY(l.field(KM::JIKYU).setText(u"99999999999"_qs, &why));
        const Value totalWithWage = l.field(KM::KIN_TOTAL).value();
        QVERIFY(!l.field(KM::ZANGYO_JIKAN).setText(u"99999999"_qs, &why));
        QCOMPARE(why, u"金額が大きすぎて計算できません。"_qs);
        QVERIFY(l.field(KM::ZANGYO_JIKAN).isNull() || l.field(KM::ZANGYO_JIKAN).asDecimal() < dec("99999999"));
        QVERIFY(l.field(KM::KIN_TOTAL).value() == totalWithWage);
        QVERIFY(l.field(KM::JIKYU).setText(u"1000"_qs, &why));
        QVERIFY(l.field(KM::KIN_TOTAL).value() == totalBefore);
        QVERIFY(f.dm->KYUYO_COMMIT(&why));
    }

    // Inserting moves every stored value of the lines, the customer of a line included even
    // where it is not its site's.
    void insertedLineCarriesTheLinesOwnValues()
    {
        PayrollFixture f;
        f.batch();
        f.dm->KYUYO_OPEN(f.scalar(u"SELECT KYUYO_ID FROM T_KYUYO WHERE SYAIN_ID = '0000000001'"_qs).toText(),
                         payroll::OpenMode::Edit);
        data::DataSet &l = f.dm->CDS_KYUYO_MEISAI;
        l.first();
        l.edit();
        l.field(KM::CUST_ID).setValue(Value(u"0000000009"_qs));
        l.post();
        std::vector<std::vector<Value>> before;
        for (int i = 0; i < l.recordCount(); ++i) {
            before.emplace_back();
            for (int c = KM::JISSEKI_ID; c <= KM::HI_TEATE_OUT_KIN; ++c)
                before.back().push_back(l.rowAt(i).field(c).value());
        }
        f.dm->insertLine();
        QCOMPARE(l.recordCount(), int(before.size()) + 1);
        QCOMPARE(l.currentIndex(), 0);
        for (int i = 0; i < int(before.size()); ++i)
            for (int c = KM::JISSEKI_ID; c <= KM::HI_TEATE_OUT_KIN; ++c)
                QVERIFY2(l.rowAt(i + 1).field(c).value() == before[size_t(i)][size_t(c - KM::JISSEKI_ID)],
                         qPrintable(u"row %1 column %2"_qs.arg(i + 1).arg(c)));
        QCOMPARE(l.rowAt(1).field(KM::CUST_ID).asText(), u"0000000009"_qs);
        // The emptied line: a fresh record key and the guard's wage, nothing else.
        QVERIFY(!l.field(KM::JISSEKI_ID).isNull());
        QCOMPARE(l.field(KM::JIKYU).asDecimal(), dec("1000"));
        for (int c : {KM::MEISAI_DATE, KM::GENBA_ID, KM::CUST_ID, KM::KIHON_JIKAN, KM::KIN_TOTAL, KM::HI_TEATE_IN_KIN})
            QVERIFY2(l.field(c).isNull(), qPrintable(QString::number(c)));
        QVERIFY(f.dm->KYUYO_COMMIT());
    }

    // The writing operations refuse to run inside another transaction; a delete takes
    // the statement's children with it.
    void transactionRuleAndDelete()
    {
        PayrollFixture f;
        f.batch();
        const QString id = f.scalar(u"SELECT KYUYO_ID FROM T_KYUYO WHERE SYAIN_ID = '0000000001'"_qs).toText();
        f.dm->KYUYO_OPEN(id, payroll::OpenMode::Edit);
        f.dm->CDS_KYUYO.field(KY::BIKOU2).setValue(Value(u"覚書"_qs));
        {
            db::Transaction open(f.connection);
            QString error;
            QVERIFY(!f.dm->KYUYO_COMMIT(&error));
            QVERIFY(!error.isEmpty());
            QVERIFY(!f.dm->KYUYO_DELETE(id));
            QVERIFY(!f.dm->KYUYO_SUMI_UPDATE(id, true));
        }
        QVERIFY(f.dm->hasPendingChanges());
        QVERIFY(f.dm->KYUYO_COMMIT());
        QCOMPARE(stored(f, u"BIKOU2"_qs, u"101"_qs), u"覚書"_qs);
        QVERIFY(f.dm->KYUYO_DELETE(id));
        for (const char *table : {"T_KYUYO", "T_KYUYO_MEISAI", "T_KYUYO_TEATE_HI", "T_KYUYO_TEATE_TSUKI", "T_KYUYO_KOJO_TSUKI"})
            QCOMPARE(count(f, u"SELECT COUNT(*) FROM %1 WHERE KYUYO_ID = '%2'"_qs.arg(QString::fromLatin1(table), id)), 0);
    }
};

QTEST_GUILESS_MAIN(TestStatements)
#include "tst_statements.moc"
