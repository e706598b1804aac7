#include "PayrollFixture.h"

using namespace tamarack;
using namespace tamarack::test;

// 計算の内訳 of a pay-statement line: the work record it was taken from and the line's own
// calculation, which must give the stored amounts.
class TestLineExplain : public QObject {
    Q_OBJECT

    static void openStatementOf(PayrollFixture &f, const char *syainId)
    {
        f.dm->KYUYO_OPEN(f.scalar(u"SELECT KYUYO_ID FROM T_KYUYO WHERE SYAIN_ID = '%1'"_qs.arg(QString::fromLatin1(syainId))).toText(),
                         payroll::OpenMode::Edit);
    }

private slots:
    void everyLineGivesItsStoredAmounts()
    {
        PayrollFixture f;
        f.batch();
        int lines = 0;
        for (const char *guard : {"0000000001", "0000000002", "0000000003"}) {
            openStatementOf(f, guard);
            data::DataSet &l = f.dm->CDS_KYUYO_MEISAI;
            for (l.first(); !l.eof(); l.next()) {
                const work_records::CalcTrace t = f.dm->explainCurrentLine();
                QVERIFY2(t.matchesStored(), qPrintable(t.text()));
                QCOMPARE(t.find(u"KIN_TOTAL"_qs)->computed, l.field(u"KIN_TOTAL").value());
                ++lines;
            }
            QVERIFY(!f.dm->hasPendingChanges());
        }
        QVERIFY(lines >= 6);
    }

    // The first line of guard 101: 1.5 h overtime on 1,000 an hour with both allowance additions.
    void theWorkingOfAnOvertimeLine()
    {
        PayrollFixture f;
        f.batch();
        openStatementOf(f, "0000000001");
        data::DataSet &l = f.dm->CDS_KYUYO_MEISAI;
        QVERIFY(l.locate(u"JISSEKI_ID", Value(key(11))));
        const QString text = f.dm->explainCurrentLine().text();
        for (const QString &line : {u"元の実績 0000000011"_qs,
                                    u"月別手当単価 = 賃金対象の月別手当 16,000 ÷ 1か月の所定労働時間 160時間 = 100"_qs,
                                    u"日別手当単価 = 賃金対象の日別手当 1,000 ÷ 1日の所定労働時間 8時間 = 125"_qs,
                                    u"時間単価 = (時給 1,000 + 手当加算 225) × 率 1.25 = 1,531.25"_qs,
                                    u"時間単価を四捨五入 1,531 × 1.5時間 = 2,296.5"_qs, u"すべて一致"_qs})
            QVERIFY2(text.contains(line), qPrintable(line + u"\n---\n"_qs + text));

        // An issued statement is not recalculated on opening: a stored amount that is not the
        // calculation's is shown beside it.
        f.sql(u"UPDATE T_KYUYO SET SUMI_FLG = '済' WHERE SYAIN_ID = '0000000001'"_qs);
        f.sql(u"UPDATE T_KYUYO_MEISAI SET ZANGYO_KIN = 2000 WHERE JISSEKI_ID = '%1'"_qs.arg(key(11)));
        openStatementOf(f, "0000000001");
        QVERIFY(l.locate(u"JISSEKI_ID", Value(key(11))));
        const work_records::CalcTrace changed = f.dm->explainCurrentLine();
        QVERIFY(!changed.matchesStored());
        QVERIFY(changed.text().contains(u"保存値は 2,000"_qs));
    }
};

QTEST_GUILESS_MAIN(TestLineExplain)
#include "tst_line_explain.moc"
