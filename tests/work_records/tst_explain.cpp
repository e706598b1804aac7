/*
 * Runs the engine's calculation trace over records and checks it against what they hold. Each test
 * gets a new WorkRecordFixture, enters or loads records and calls explainCurrentRecord. The
 * data-driven test saves each row's record with commitAndReopen, then compares every computed
 * amount and minute count with the stored values and the row's expected minutes. Other tests cover
 * stored values that no longer match the masters, the whole sample company, a record still being
 * typed, and subtotal or empty positions.
 */
#include "WorkRecordFixture.h"

#include "work_records/RecordExplain.h"
#include "work_records/sample/SampleData.h"

using namespace tamarack;
using namespace tamarack::test;
using namespace tamarack::work_records;

// The calculation trace of a record: the engine's own steps run again on what was saved,
// and every result they give must be what the record holds.
class TestExplain : public QObject {
    Q_OBJECT

    std::unique_ptr<WorkRecordFixture> fx;

    // Saves all pending work, then opens site key(1) for July 2013 again and moves to the last
    // record, so the trace reads values back from the database rather than from the edit buffer;
    // the tests rely on the new record being last.
    void commitAndReopen()
    {
        QVERIFY(fx->dm->commit());
        fx->dm->open(key(1), QDate(2013, 7, 1), QDate(2013, 7, 31));
        fx->rec().last();
    }

    // Returns -1 when the trace has no result for the column, which no expected minute count in
    // the data table matches, so a missing column fails the comparison rather than passing as
    // zero.
    static int minutesOf(const CalcTrace &t, const char *column)
    {
        const CalcTrace::Result *r = t.find(QString::fromLatin1(column));
        return r ? CalcTrace::minutes(r->computed.toDecimal()) : -1;
    }

private slots:
    void init() { fx = std::make_unique<WorkRecordFixture>(); }
    void cleanup() { fx.reset(); }

    // Each row sets the company and site rounding settings and enters one shift; the last two
    // columns are the expected worked and late-night minutes.
    void finalAmountsEqualTheStoredOnes_data()
    {
        QTest::addColumn<QString>("guard");
        QTest::addColumn<QString>("payCategory");
        QTest::addColumn<QString>("billingCategory");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("holiday");
        QTest::addColumn<QString>("rateRounding"); // the company's K_HASU_TANKA, empty: none
        QTest::addColumn<bool>("ceilEveryDay");    // K_HASU_KIRIAGE_FLG
        QTest::addColumn<QString>("siteRounding"); // the site's HASU_SYORI
        QTest::addColumn<int>("workedMinutes");
        QTest::addColumn<int>("nightMinutes");
        // guard 101 hourly 1,200; 102 monthly; 103 daily 10,000; 104 no pay method; 106 own allowance
        QTest::newRow("day") << u"101"_qs << u"01"_qs << u"01"_qs << u"8:00"_qs << u"17:00"_qs << false
                             << u"四捨五入"_qs << false << u"四捨五入"_qs << 480 << 0;
        // Typing 8:00 to 19:20 yields 620 worked minutes in this row, and both rounding settings
        // use the same mode.
        QTest::newRow("overtime, rounded up") << u"101"_qs << u"01"_qs << u"01"_qs << u"8:00"_qs << u"19:20"_qs << false
                                              << u"切上げ"_qs << false << u"切上げ"_qs << 620 << 0;
        // The shift ends the next morning; an empty rate rounding becomes NULL in the company
        // table, not an empty string.
        QTest::newRow("night across midnight, no rounding") << u"101"_qs << u"02"_qs << u"01"_qs << u"22:00"_qs << u"7:00"_qs
                                                            << false << QString() << false << u"切捨て"_qs << 480 << 360;
        QTest::newRow("early morning in last night's window") << u"101"_qs << u"02"_qs << u"01"_qs << u"3:00"_qs << u"12:00"_qs
                                                              << false << u"切上げ"_qs << false << u"四捨五入"_qs << 480 << 60;
        QTest::newRow("holiday, daily guard, every day up") << u"103"_qs << u"01"_qs << u"02"_qs << u"8:00"_qs << u"18:00"_qs
                                                            << true << u"四捨五入"_qs << true << u"四捨五入"_qs << 540 << 0;
        QTest::newRow("evening into night, monthly guard") << u"102"_qs << u"01"_qs << u"01"_qs << u"17:00"_qs << u"23:30"_qs
                                                           << false << u"切上げ"_qs << true << u"切捨て"_qs << 330 << 90;
        // Guard 104 has no pay method, so this row checks the amounts that still come out and that
        // they equal the stored ones.
        QTest::newRow("fixed daily wage, per visit") << u"104"_qs << u"04"_qs << u"04"_qs << u"9:00"_qs << u"21:45"_qs << false
                                                     << QString() << false << u"四捨五入"_qs << 705 << 0;
        QTest::newRow("paid breaks, monthly price") << u"101"_qs << u"03"_qs << u"03"_qs << u"6:00"_qs << u"15:10"_qs << false
                                                    << u"四捨五入"_qs << false << u"切捨て"_qs << 550 << 0;
        // Worked and late-night minutes are both 200 here, so every worked minute is counted as
        // late night.
        QTest::newRow("no window: all late night, own allowance")
            << u"106"_qs << u"05"_qs << u"01"_qs << u"9:00"_qs << u"12:20"_qs << true << u"四捨五入"_qs << false << u"切上げ"_qs
            << 200 << 200;
    }
    void finalAmountsEqualTheStoredOnes()
    {
        QFETCH(QString, guard);
        QFETCH(QString, payCategory);
        QFETCH(QString, billingCategory);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(bool, holiday);
        QFETCH(QString, rateRounding);
        QFETCH(bool, ceilEveryDay);
        QFETCH(QString, siteRounding);
        QFETCH(int, workedMinutes);
        QFETCH(int, nightMinutes);
        // Builds NULL or a quoted value for each setting, and '1' or NULL for the every-day flag,
        // before the record is entered so that its amounts are calculated under these settings.
        fx->sql(u"UPDATE T_KAISYA SET K_HASU_TANKA = %1, K_HASU_KIRIAGE_FLG = %2"_qs.arg(
            rateRounding.isEmpty() ? u"NULL"_qs : u"'%1'"_qs.arg(rateRounding), ceilEveryDay ? u"'1'"_qs : u"NULL"_qs));
        // Only site 0000000001 is changed, which is the site commitAndReopen opens.
        fx->sql(u"UPDATE T_GENBA SET HASU_SYORI = '%1' WHERE GENBA_ID = '0000000001'"_qs.arg(siteRounding));
        fx->newRecord();
        fx->type(J::SYAIN_ID, guard);
        fx->type(J::G_S_KUBUN_ID, billingCategory);
        fx->type(J::G_K_KUBUN_ID, payCategory);
        fx->type(J::S_JOBAN, start);
        fx->type(J::S_GEBAN, end);
        // The holiday kind is set on the field directly rather than typed.
        if (holiday)
            fx->f(J::K_KYUJITSU_KUBUN).setValue(Value(u"休日"_qs));
        commitAndReopen();

        // The trace is taken after the reopen, so it recomputes from saved values only.
        const CalcTrace t = fx->dm->explainCurrentRecord();
        // On failure the whole trace text is printed, which shows the step that differs.
        QVERIFY2(t.matchesStored(), qPrintable(t.text()));
        // Billing amounts and pay amounts are both checked: each must have a trace result, and
        // that result must equal the field's value on the record.
        for (int c : {J::S_KIHON_KIN, J::S_ZANGYO_KIN, J::S_BUZAI_KIN, J::S_GOKEI_KIN, J::K_KIHON_KIN, J::K_ZANGYO_KIN,
                      J::K_SHINYA_KIN, J::K_KYUJITSU_KIN, J::K_TEATE_KIN, J::K_GOKEI_KIN}) {
            const CalcTrace::Result *r = t.find(fx->f(c).name());
            QVERIFY2(r, qPrintable(fx->f(c).name()));
            QCOMPARE(r->computed, fx->v(c));
        }
        // Overtime may be absent from the trace, so max turns its -1 into 0; basic plus overtime
        // must give all worked minutes.
        QCOMPARE(minutesOf(t, "K_KIHON_JIKAN") + std::max(0, minutesOf(t, "K_ZANGYO_JIKAN")), workedMinutes);
        QCOMPARE(minutesOf(t, "K_GOKEI_JIKAN"), workedMinutes);
        QCOMPARE(minutesOf(t, "K_SHINYA_JIKAN"), nightMinutes);
        // On a holiday every worked minute is holiday time; otherwise holiday time is 0, not
        // absent.
        QCOMPARE(minutesOf(t, "K_KYUJITSU_JIKAN"), holiday ? workedMinutes : 0);
        // The text gives durations in minutes in full-width parentheses, as in 195 minutes for
        // 3.25 hours below.
        QVERIFY(t.text().contains(u"分）"_qs));
        // The commit has already happened, so any pending change here could only come from the
        // explain call.
        QVERIFY(!fx->dm->hasPendingChanges()); // explaining writes nothing
    }

    // A stored value the masters no longer give, or one typed over, is shown beside the
    // working rather than hidden; a recalculation brings them together again.
    void storedValuesThatDifferAreShown()
    {
        // Basic hours of 7 are typed over what the times would give, so the stored value differs
        // from the computed 8.
        fx->newRecord();
        fx->type(J::SYAIN_ID, u"101"_qs);
        fx->type(J::G_K_KUBUN_ID, u"01"_qs);
        fx->type(J::K_JOBAN, u"8:00"_qs);
        fx->type(J::K_GEBAN, u"19:00"_qs);
        fx->type(J::K_KIHON_JIKAN, u"7"_qs);
        commitAndReopen();
        // The master's overtime rate is changed after saving, so the stored overtime amount stays
        // at the old rate.
        fx->sql(u"UPDATE T_G_K_KUBUN SET K_ZANGYO_RITSU = 1.5 WHERE G_K_KUBUN_ID = '0000000001'"_qs);

        CalcTrace t = fx->dm->explainCurrentRecord();
        QVERIFY(!t.matchesStored());
        QCOMPARE(t.find(u"K_KIHON_JIKAN"_qs)->computed, dec("8"));
        QCOMPARE(t.find(u"K_KIHON_JIKAN"_qs)->stored, dec("7"));
        QCOMPARE(t.find(u"K_ZANGYO_JIKAN"_qs)->computed, dec("3")); // from the stored basic hours, as the engine does
        // Worked: 1,262.5 x 1.5 = 1,893.75, rounded to 1,894, times 3 hours gives 5,682. The 62.5
        // add-on is the one the lines test expects for guard 101 under the company's 8 prescribed
        // hours.
        QCOMPARE(t.find(u"K_ZANGYO_KIN"_qs)->computed, dec("5682")); // 3 x round((1,200 + 62.5) x 1.5)
        QCOMPARE(t.find(u"K_ZANGYO_KIN"_qs)->stored, dec("4734"));   // 3 x round((1,200 + 62.5) x 1.25)
        // The stored value is shown with a thousands separator beside the computed one.
        QVERIFY(t.text().contains(u"保存値は 4,734"_qs));

        // After the call reports 1, the stored values follow the new master, so the trace matches
        // again.
        QCOMPARE(fx->dm->recalculate(RecalcSide::Pay), 1);
        t = fx->dm->explainCurrentRecord();
        QVERIFY2(t.matchesStored(), qPrintable(t.text()));
    }

    // Every record of the example company (all its sites, categories and guards, as the
    // engine entered them) explains to exactly what it holds.
    void everySampleRecordExplainsToItsStoredValues()
    {
        const db::ConnectParams sample = fx->tmp.params(u"SAMPLE.FDB"_qs);
        // Builds the example company into a temporary database file, separate from the fixture's
        // database.
        QVERIFY(createSampleDatabase(sample, fx->messages));
        db::Connection c;
        c.open(sample);
        data::DM_db_lookup lookup(c);
        QVERIFY(lookup.openAll());
        DM_db_jisseki dm(c, lookup, fx->messages);
        db::Statement sites(c, u"SELECT DISTINCT GENBA_ID FROM T_JISSEKI"_qs);
        sites.open();
        int explained = 0;
        while (sites.fetch()) {
            // Each site is opened only for July 2013, so the count check below holds only if every
            // sample record falls in that month.
            dm.open(sites.value(0).toText(), QDate(2013, 7, 1), QDate(2013, 7, 31));
            for (dm.CDS_JISSEKI_GENBA.first(); !dm.CDS_JISSEKI_GENBA.eof(); dm.CDS_JISSEKI_GENBA.next()) {
                const CalcTrace t = dm.explainCurrentRecord();
                QVERIFY2(t.matchesStored(), qPrintable(t.text()));
                ++explained;
            }
        }
        // Every record in T_JISSEKI must have been visited and explained exactly once.
        QCOMPARE(explained, int(db::scalar(c, u"SELECT COUNT(*) FROM T_JISSEKI"_qs).toInt()));
        // Asking by one full record key returns one trace.
        QCOMPARE(explainWorkRecords(c, dm, {.jissekiId = fullRecordKey(u"1"_qs)}).size(), std::size_t(1));
    }

    // A record still being typed is explained as it stands and stays as it was.
    void aRecordBeingTyped()
    {
        fx->newRecord();
        fx->type(J::SYAIN_ID, u"101"_qs);
        fx->type(J::K_JOBAN, u"8:00"_qs);
        CalcTrace t = fx->dm->explainCurrentRecord();
        // With no end time and no pay category, the trace states that there are no hours, and
        // nothing stored disagrees with that.
        QVERIFY(t.text().contains(u"上番・下番・支給区分のいずれかがないため時間なし"_qs));
        QVERIFY2(t.matchesStored(), qPrintable(t.text()));
        fx->type(J::K_GEBAN, u"20:15"_qs);
        fx->type(J::G_K_KUBUN_ID, u"01"_qs);
        t = fx->dm->explainCurrentRecord();
        QVERIFY2(t.matchesStored(), qPrintable(t.text()));
        // 8:00 to 20:15 gives 3.25 hours of overtime, which is 195 minutes, the figure the text
        // shows.
        QCOMPARE(t.find(u"K_ZANGYO_JIKAN"_qs)->computed, dec("3.25"));
        QVERIFY(t.text().contains(u"→ 残業時間 3.25時間（195分）"_qs));
        // The explain call neither posts nor cancels: the record stays in insert state with the
        // typed end time, stored as a timestamp on 2013-07-01.
        QCOMPARE(fx->rec().state(), data::DataSetState::Insert);
        QCOMPARE(fx->v(J::K_GEBAN), at(2013, 7, 1, 20, 15));
    }

    void subtotalAndEmptyRecords()
    {
        // With no record at all, the trace has no results and is not an error.
        QVERIFY(fx->dm->explainCurrentRecord().results().empty()); // no record at all
        fx->dm->addSubtotal();
        const CalcTrace t = fx->dm->explainCurrentRecord();
        QVERIFY(t.results().empty());
        // A subtotal row gives no results, but its text still names it as a subtotal.
        QVERIFY(t.text().contains(u"小計"_qs));
    }
};

QTEST_GUILESS_MAIN(TestExplain)
#include "tst_explain.moc"
