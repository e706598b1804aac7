#include "BillingFixture.h"

using namespace tamarack;
using namespace tamarack::test;

// 計算の内訳 of invoice lines: the work records a man-day line sums and the line's amount
// under the invoice's rounding; a material line's booked source and its amount.
class TestInvoiceLineExplain : public QObject {
    Q_OBJECT

private slots:
    void everyLineGivesItsStoredAmounts()
    {
        BillingFixture f;
        f.batch();
        auto &dm = *f.dm;
        dm.SEIKYU_OPEN(f.stored(u"SEIKYU_ID"_qs, u"001"_qs), billing::OpenMode::Edit);
        QStringList texts;
        int lines = 0;
        for (int i = 0; i < dm.CDS_S_MIDASHI.recordCount(); ++i) {
            dm.CDS_S_MIDASHI.moveTo(i);
            for (data::DataSet *ds : {&dm.CDS_S_NINKU, &dm.CDS_S_BUZAI}) {
                for (ds->first(); !ds->eof(); ds->next()) {
                    const work_records::CalcTrace t = ds == &dm.CDS_S_NINKU ? dm.explainNinkuLine() : dm.explainBuzaiLine();
                    QVERIFY2(t.matchesStored(), qPrintable(t.text()));
                    texts << t.text();
                    ++lines;
                }
            }
        }
        QVERIFY(!dm.hasPendingChanges());
        QCOMPARE(lines, 6); // 東和ビル: 3 man-day and 2 material lines; 東和倉庫: 1 man-day line
        const QString all = texts.join(u'\n');
        for (const QString &line : {u"同じ日・時間・区分・単価の実績 3 件をまとめた行"_qs, u"→ 時間内金額の合計 45,000"_qs,
                                    u"金額 = 時間内 15,000 + 時間外 1,875.5 → 四捨五入 16,876"_qs,
                                    u"実績 0000000011 の資機材：数量 3 × 単価 333.5 = 1,000.5"_qs,
                                    u"数量 3 × 単価 333.5 = 1,000.5 → 四捨五入 1,001"_qs, u"業務の月額の資機材から集計した行"_qs})
            QVERIFY2(all.contains(line), qPrintable(line + u"\n---\n"_qs + all));
    }

    // A line whose amount was typed over after the aggregation shows the records' sum beside it.
    void aChangedLineShowsTheRecordsSum()
    {
        BillingFixture f;
        f.batch();
        auto &dm = *f.dm;
        dm.SEIKYU_OPEN(f.stored(u"SEIKYU_ID"_qs, u"001"_qs), billing::OpenMode::Edit);
        data::DataSet &n = dm.CDS_S_NINKU;
        QVERIFY(n.locate(u"SU", Value(Decimal4::fromInt(3))));
        n.edit();
        n.field(u"KIHON_KIN").setValue(Value(Decimal4::fromInt(40000)));
        n.post();
        const work_records::CalcTrace t = dm.explainNinkuLine();
        QVERIFY(!t.matchesStored());
        QVERIFY2(t.text().contains(u"→ 時間内金額の合計 45,000（保存値は 40,000"_qs), qPrintable(t.text()));
        QVERIFY(t.text().contains(u"→ 金額 40,000"_qs)); // the line's own amount follows what it holds
    }
};

QTEST_GUILESS_MAIN(TestInvoiceLineExplain)
#include "tst_invoice_line_explain.moc"
