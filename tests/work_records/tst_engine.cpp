/*
 * Drives the work-record engine through WorkRecordFixture the way an entry window does: each test
 * starts a new record, types text into fields one at a time and checks what the engine derived
 * after each write. The checks cover the times on the billing side (S_ fields) and the pay side
 * (K_ fields), hours split into basic, overtime, late-night and holiday, the amounts built from
 * them, the allowance and materials lines kept beside the record, and text refused with a message.
 * The order of typing is itself under test, since both orders must end with the same figures.
 * Codes that do not match go to the fixture's chooser, which hands out queued answers in turn and
 * records each question in asked.
 */
#include "WorkRecordFixture.h"

#include "work_records/JissekiMessages.h"

using namespace tamarack;
using namespace tamarack::test;
using namespace tamarack::work_records;

// A record typed the way the office types it: each field write runs the calculations.
class TestEngine : public QObject {
    Q_OBJECT

    std::unique_ptr<WorkRecordFixture> fx;

    // Everything a day shift of guard 101 (hourly 1,200) at category 01/01 ends with.
    void verifyDayShift()
    {
        // Times are full date-times on the record's date, 1 July 2013 in this fixture.
        QCOMPARE(fx->v(J::S_JOBAN), at(2013, 7, 1, 8, 0));
        QCOMPARE(fx->v(J::S_GEBAN), at(2013, 7, 1, 17, 0));
        QCOMPARE(fx->v(J::K_JOBAN), at(2013, 7, 1, 8, 0));
        QCOMPARE(fx->v(J::K_GEBAN), at(2013, 7, 1, 17, 0));
        // Billing: 8:00-17:00 less the 1-hour break is 8 hours, 8 x 1,850 = 14,800, and with 667
        // of materials 15,467.
        QCOMPARE(fx->v(J::S_TANKA), dec("1850"));
        QCOMPARE(fx->v(J::S_TANI), Value(u"円/時間"_qs));
        QCOMPARE(fx->v(J::S_KYUKEI_JIKAN), dec("1"));
        QCOMPARE(fx->v(J::S_KIHON_JIKAN), dec("8"));
        // Hour fields with nothing in them are an empty Value, not 0.
        QCOMPARE(fx->v(J::S_ZANGYO_JIKAN), Value());
        QCOMPARE(fx->v(J::S_GOKEI_JIKAN), dec("8"));
        QCOMPARE(fx->v(J::S_KIHON_KIN), dec("14800"));
        QCOMPARE(fx->v(J::S_BUZAI_KIN), dec("667")); // the site's 2 cones at 333.5
        QCOMPARE(fx->v(J::S_GOKEI_KIN), dec("15467"));
        QCOMPARE(fx->v(J::K_TANI), Value(u"隊員の時給"_qs));
        QCOMPARE(fx->v(J::K_TANKA_HI), dec("0"));
        QCOMPARE(fx->v(J::K_TANKA_JIKAN), dec("1200"));
        QCOMPARE(fx->v(J::K_KYUKEI_JIKAN_D), dec("1"));
        QCOMPARE(fx->v(J::K_KYUKEI_JIKAN_N), Value());
        QCOMPARE(fx->v(J::K_KYUKEI_JIKAN), dec("1"));
        QCOMPARE(fx->v(J::K_KIHON_JIKAN), dec("8"));
        QCOMPARE(fx->v(J::K_ZANGYO_JIKAN), Value());
        QCOMPARE(fx->v(J::K_SHINYA_JIKAN), Value());
        QCOMPARE(fx->v(J::K_KYUJITSU_JIKAN), Value());
        QCOMPARE(fx->v(J::K_GOKEI_JIKAN), dec("8"));
        // Pay: 1,200 x 8 = 9,600, and with the 500 allowance 10,100.
        QCOMPARE(fx->v(J::K_KIHON_KIN), dec("9600"));
        QCOMPARE(fx->v(J::K_TEATE_IN_KIN), dec("500")); // the site's allowance for everyone
        QCOMPARE(fx->v(J::K_TEATE_KIN), dec("500"));
        QCOMPARE(fx->v(J::K_GOKEI_KIN), dec("10100"));
    }

private slots:
    // A fresh fixture for every test function, so an UPDATE or a posted record in one test never
    // reaches the next.
    void init() { fx = std::make_unique<WorkRecordFixture>(); }
    void cleanup() { fx.reset(); }

    void startTimeFirstThenCategory()
    {
        fx->newRecord();
        fx->type(J::SYAIN_ID, u"101"_qs);
        fx->type(J::S_JOBAN, u"8:00"_qs);
        QCOMPARE(fx->v(J::K_JOBAN), at(2013, 7, 1, 8, 0)); // copied to the empty pay side
        // Without an end time no hours are derived.
        QCOMPARE(fx->v(J::S_KIHON_JIKAN), Value());
        fx->type(J::S_GEBAN, u"17:00:00"_qs);
        QCOMPARE(fx->v(J::S_KIHON_JIKAN), Value()); // no category yet
        fx->type(J::G_S_KUBUN_ID, u"01"_qs);
        fx->type(J::G_K_KUBUN_ID, u"01"_qs);
        verifyDayShift();
        // Fields keep the text as typed, such as 8:00 rather than a normalised form, while their
        // values are resolved.
        QCOMPARE(fx->f(J::G_K_KUBUN_ID).text(), u"01"_qs);
        QCOMPARE(fx->v(J::G_K_KUBUN_NAME), Value(u"日勤"_qs));
        QCOMPARE(fx->f(J::SYAIN_ID).text(), u"101"_qs);
        QCOMPARE(fx->f(J::S_JOBAN).text(), u"8:00"_qs);
        // Both codes matched this site's categories, so the chooser was never asked.
        QVERIFY(fx->chooser.asked.isEmpty());
    }

    void categoryFirstThenTimes()
    {
        fx->newRecord();
        fx->type(J::G_S_KUBUN_ID, u"01"_qs);
        fx->type(J::G_K_KUBUN_ID, u"01"_qs);
        QCOMPARE(fx->v(J::K_TANI), Value()); // no guard yet: no wage basis
        QCOMPARE(fx->v(J::K_TANKA_JIKAN), dec("0"));
        fx->type(J::SYAIN_ID, u"101"_qs);
        fx->type(J::S_JOBAN, u"8:00"_qs);
        fx->type(J::S_GEBAN, u"17:00"_qs);
        verifyDayShift();
    }

    // Overtime pays the allowance add-on: 500 yen over the company's 8 prescribed hours.
    void overtimeWithAllowanceInBothOrders()
    {
        // The category goes in before the times in one pass and after them in the other; the same
        // figures must result.
        for (bool categoryFirst : {true, false}) {
            fx->newRecord();
            fx->type(J::SYAIN_ID, u"101"_qs);
            if (categoryFirst)
                fx->type(J::G_K_KUBUN_ID, u"01"_qs);
            fx->type(J::K_JOBAN, u"8:00"_qs);
            fx->type(J::K_GEBAN, u"19:00"_qs);
            if (!categoryFirst)
                fx->type(J::G_K_KUBUN_ID, u"01"_qs);
            QCOMPARE(fx->v(J::K_KIHON_JIKAN), dec("8"));
            QCOMPARE(fx->v(J::K_ZANGYO_JIKAN), dec("2"));
            // The hourly add-on is the 500 allowance over 8 hours, 62.5.
            QCOMPARE(fx->dm->FUNC_TEATE_TANKA_JIKAN(), *Decimal4::parse(u"62.5"_qs));
            QCOMPARE(fx->v(J::K_ZANGYO_KIN), dec("3156")); // 2 x round((1,200 + 62.5) x 1.25)
            // 9,600 basic + 3,156 overtime + 500 allowance.
            QCOMPARE(fx->v(J::K_GOKEI_KIN), dec("13256"));
            QCOMPARE(fx->v(J::K_GOKEI_JIKAN), dec("10"));
            // Posting closes this record so that newRecord in the next pass starts another one.
            fx->rec().post();
        }
    }

    void typingBasicHoursOverMovesThemIntoOvertime()
    {
        fx->newRecord();
        fx->type(J::SYAIN_ID, u"101"_qs);
        fx->type(J::G_K_KUBUN_ID, u"01"_qs);
        fx->type(J::K_JOBAN, u"8:00"_qs);
        fx->type(J::K_GEBAN, u"18:00"_qs);
        QCOMPARE(fx->v(J::K_ZANGYO_JIKAN), dec("1"));
        // 8:00-18:00 less 1 hour is 9 hours; typing 7 basic hours leaves 9 - 7 = 2 as overtime and
        // makes basic pay 7 x 1,200 = 8,400.
        fx->type(J::K_KIHON_JIKAN, u"7"_qs);
        QCOMPARE(fx->v(J::K_ZANGYO_JIKAN), dec("2"));
        QCOMPARE(fx->v(J::K_GOKEI_JIKAN), dec("9"));
        QCOMPARE(fx->v(J::K_KIHON_KIN), dec("8400"));
    }

    void paidBreaksAreNotDeducted()
    {
        fx->newRecord();
        fx->type(J::SYAIN_ID, u"101"_qs);
        // Category 03 has paid breaks: all 10 hours of 8:00-18:00 count, 8 basic and 2 overtime.
        fx->type(J::G_K_KUBUN_ID, u"03"_qs);
        fx->type(J::K_JOBAN, u"8:00"_qs);
        fx->type(J::K_GEBAN, u"18:00"_qs);
        QCOMPARE(fx->v(J::K_KIHON_JIKAN), dec("8"));
        QCOMPARE(fx->v(J::K_ZANGYO_JIKAN), dec("2"));
        fx->type(J::K_GEBAN, u"8:30"_qs); // shorter than the break, but breaks are paid
        QCOMPARE(fx->v(J::K_KIHON_JIKAN), dec("0.5"));
        fx->type(J::G_K_KUBUN_ID, u"01"_qs); // now the break is deducted: W = -0.5
        // 0.5 - 1 = -0.5: basic hours may go negative, and no overtime remains.
        QCOMPARE(fx->v(J::K_KIHON_JIKAN), dec("-0.5"));
        QCOMPARE(fx->v(J::K_ZANGYO_JIKAN), Value());
    }

    void nightShiftAndItsDateMove()
    {
        fx->newRecord();
        fx->type(J::SYAIN_ID, u"101"_qs);
        fx->type(J::S_JOBAN, u"22:00"_qs);
        fx->type(J::S_GEBAN, u"6:00"_qs);
        // An end before the start is moved to the next day, 2 July.
        QCOMPARE(fx->v(J::S_GEBAN), at(2013, 7, 2, 6, 0));
        QCOMPARE(fx->v(J::K_GEBAN), at(2013, 7, 2, 6, 0)); // the normalised end reached the pay side
        fx->type(J::G_S_KUBUN_ID, u"01"_qs);
        fx->type(J::G_K_KUBUN_ID, u"02"_qs);
        // Category 02 takes its 1-hour break as a night break.
        QCOMPARE(fx->v(J::K_KYUKEI_JIKAN_N), dec("1"));
        QCOMPARE(fx->v(J::K_KYUKEI_JIKAN), dec("1"));
        // The 8 hours of 22:00-6:00 less the break.
        QCOMPARE(fx->v(J::K_KIHON_JIKAN), dec("7"));
        QCOMPARE(fx->v(J::K_SHINYA_JIKAN), dec("6")); // 22:00-5:00 less the night break
        QCOMPARE(fx->v(J::K_SHINYA_KIN), dec("1896")); // 6 x round((1,200 + 62.5) x 0.25)
        // One allowance line, the site's, and one materials line were created with the record.
        QCOMPARE(fx->dm->CDS_J_TEATE.recordCount(), 1);
        QCOMPARE(fx->dm->CDS_J_BUZAI.recordCount(), 1);

        // A new date moves all four times onto it, keeping the end on the following day, and moves
        // the dates of both lines too; the hours are unchanged.
        fx->type(J::JISSEKI_DATE, u"2013/07/03"_qs);
        QCOMPARE(fx->v(J::S_JOBAN), at(2013, 7, 3, 22, 0));
        QCOMPARE(fx->v(J::S_GEBAN), at(2013, 7, 4, 6, 0));
        QCOMPARE(fx->v(J::K_JOBAN), at(2013, 7, 3, 22, 0));
        QCOMPARE(fx->v(J::K_GEBAN), at(2013, 7, 4, 6, 0));
        QCOMPARE(fx->v(J::K_SHINYA_JIKAN), dec("6"));
        QCOMPARE(fx->dm->CDS_J_TEATE.field(JT::JISSEKI_DATE).value(), Value(QDate(2013, 7, 3)));
        QCOMPARE(fx->dm->CDS_J_BUZAI.field(JB::JISSEKI_DATE).value(), Value(QDate(2013, 7, 3)));
        QCOMPARE(fx->v(J::S_KIHON_JIKAN), dec("7"));
    }

    void aTwentyFourHourShift()
    {
        fx->newRecord();
        // No guard is typed: only the billing side is checked here.
        fx->type(J::G_S_KUBUN_ID, u"02"_qs);
        fx->type(J::S_JOBAN, u"9:00"_qs);
        fx->type(J::S_GEBAN, u"9:00"_qs);
        // Equal start and end mean a 24-hour shift ending the next day; 8 basic and 15 overtime
        // hours account for 23 of them.
        QCOMPARE(fx->v(J::S_GEBAN), at(2013, 7, 2, 9, 0));
        QCOMPARE(fx->v(J::S_KIHON_JIKAN), dec("8"));
        QCOMPARE(fx->v(J::S_ZANGYO_JIKAN), dec("15"));
        QCOMPARE(fx->v(J::S_KIHON_KIN), dec("18000")); // per day, whatever the hours
        // 37,500 / 15 = 2,500 for each overtime hour.
        QCOMPARE(fx->v(J::S_ZANGYO_KIN), dec("37500"));
    }

    void billingUnits_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("site"); // rounding mode of the site
        QTest::addColumn<QString>("end");
        QTest::addColumn<Value>("basic");
        // The row names tell the category's billing unit: 01 per hour, 02 per day, 03 per month,
        // 04 per visit.
        QTest::newRow("hourly, 7.25 h truncated") << u"01"_qs << u"切捨て"_qs << u"17:15"_qs << dec("13412");
        QTest::newRow("hourly, 7.25 h up") << u"01"_qs << u"切上げ"_qs << u"17:15"_qs << dec("13413");
        QTest::newRow("hourly, 7.25 h half away") << u"01"_qs << u"四捨五入"_qs << u"17:15"_qs << dec("13413");
        QTest::newRow("per day") << u"02"_qs << u"四捨五入"_qs << u"17:15"_qs << dec("18000");
        QTest::newRow("per month: billed on the invoice") << u"03"_qs << u"四捨五入"_qs << u"17:15"_qs << Value();
        QTest::newRow("per visit") << u"04"_qs << u"四捨五入"_qs << u"9:30"_qs << dec("6500");
    }
    void billingUnits()
    {
        QFETCH(QString, category);
        QFETCH(QString, site);
        QFETCH(QString, end);
        QFETCH(Value, basic);
        // The site's rounding mode is written to the database before the record is opened, so each
        // row bills under its own mode.
        fx->sql(u"UPDATE T_GENBA SET HASU_SYORI = '%1' WHERE GENBA_ID = '0000000001'"_qs.arg(site));
        fx->newRecord();
        fx->type(J::G_S_KUBUN_ID, category);
        fx->type(J::S_JOBAN, u"9:00"_qs);
        // 9:00-17:15 less the 1-hour break is 7.25 hours, and 7.25 x 1,850 = 13,412.5 is made
        // whole by the mode.
        fx->type(J::S_GEBAN, end);
        QCOMPARE(fx->v(J::S_KIHON_KIN), basic);
    }

    void breakTotalAndHoliday()
    {
        fx->newRecord();
        fx->type(J::SYAIN_ID, u"101"_qs);
        fx->type(J::G_K_KUBUN_ID, u"01"_qs);
        fx->type(J::K_JOBAN, u"8:00"_qs);
        fx->type(J::K_GEBAN, u"18:00"_qs);
        fx->type(J::K_KYUKEI_JIKAN_N, u"0.5"_qs);
        // Day and night breaks add up, 1 + 0.5 = 1.5, leaving 10 - 1.5 = 8.5 hours: 8 basic and
        // 0.5 overtime.
        QCOMPARE(fx->v(J::K_KYUKEI_JIKAN), dec("1.5"));
        QCOMPARE(fx->v(J::K_ZANGYO_JIKAN), dec("0.5"));
        fx->type(J::K_KYUKEI_JIKAN_D, u"0"_qs);
        fx->type(J::K_KYUKEI_JIKAN_N, u"0"_qs);
        // A break total of 0 is stored as empty.
        QCOMPARE(fx->v(J::K_KYUKEI_JIKAN), Value());
        QCOMPARE(fx->v(J::K_ZANGYO_JIKAN), dec("2"));

        const Value basic = fx->v(J::K_KIHON_JIKAN);
        const Value overtime = fx->v(J::K_ZANGYO_JIKAN);
        // The holiday mark is set by value, not typed; all 10 hours become holiday hours while
        // basic and overtime stay as they were.
        fx->f(J::K_KYUJITSU_KUBUN).setValue(Value(u"休日"_qs));
        QCOMPARE(fx->v(J::K_KYUJITSU_JIKAN), dec("10"));
        QCOMPARE(fx->v(J::K_KYUJITSU_KIN), dec("17040")); // 10 x round((1,200 + 62.5) x 1.35)
        QCOMPARE(fx->v(J::K_KIHON_JIKAN), basic);
        QCOMPARE(fx->v(J::K_ZANGYO_JIKAN), overtime);
        fx->f(J::K_KYUJITSU_KUBUN).clear();
        // Clearing the mark removes the holiday hours and amount again.
        QCOMPARE(fx->v(J::K_KYUJITSU_JIKAN), Value());
        QCOMPARE(fx->v(J::K_KYUJITSU_KIN), Value());
    }

    void lateNightWindowEmptyIsAllDay()
    {
        fx->newRecord();
        fx->type(J::SYAIN_ID, u"101"_qs);
        fx->type(J::G_K_KUBUN_ID, u"05"_qs);
        fx->type(J::K_JOBAN, u"9:00"_qs);
        fx->type(J::K_GEBAN, u"17:00"_qs);
        // Category 05 has no late-night window, so all 8 hours of 9:00-17:00 count as late-night.
        QCOMPARE(fx->v(J::K_SHINYA_JIKAN), dec("8"));
    }

    void wageBasisOfTheGuard_data()
    {
        QTest::addColumn<QString>("guard");
        QTest::addColumn<QString>("category");
        QTest::addColumn<Value>("basis");
        QTest::addColumn<Value>("daily");
        QTest::addColumn<Value>("hourly");
        QTest::addColumn<Value>("basic");
        QTest::newRow("monthly guard") << u"102"_qs << u"01"_qs << Value(u"隊員の月給"_qs) << dec("0") << dec("1500") << Value();
        QTest::newRow("daily guard") << u"103"_qs << u"01"_qs << Value(u"隊員の日給"_qs) << dec("10000") << dec("1250") << dec("10000");
        QTest::newRow("hourly guard, fixed hourly") << u"101"_qs << u"04"_qs << Value(u"固定時給"_qs) << dec("0") << dec("1200") << dec("9600");
        QTest::newRow("daily guard, fixed daily") << u"103"_qs << u"04"_qs << Value(u"固定日給"_qs) << dec("9600") << dec("1200") << dec("9600");
        // Guard 104 has no pay method: no basis, both rates 0 and no basic pay.
        QTest::newRow("no pay method") << u"104"_qs << u"01"_qs << Value() << dec("0") << dec("0") << Value();
    }
    void wageBasisOfTheGuard()
    {
        QFETCH(QString, guard);
        QFETCH(QString, category);
        QFETCH(Value, basis);
        QFETCH(Value, daily);
        QFETCH(Value, hourly);
        QFETCH(Value, basic);
        fx->newRecord();
        fx->type(J::SYAIN_ID, guard);
        fx->type(J::K_JOBAN, u"8:00"_qs);
        fx->type(J::K_GEBAN, u"17:00"_qs);
        // The category comes last, after the times, so the basis is settled from the guard and
        // category together.
        fx->type(J::G_K_KUBUN_ID, category);
        QCOMPARE(fx->v(J::K_TANI), basis);
        QCOMPARE(fx->v(J::K_TANKA_HI), daily);
        QCOMPARE(fx->v(J::K_TANKA_JIKAN), hourly);
        // A daily basis pays the day rate whatever the hours; fixed hourly pays 1,200 x 8 = 9,600.
        QCOMPARE(fx->v(J::K_KIHON_KIN), basic);
    }

    // A monthly salary is not paid per record, but premiums are.
    void monthlyGuardEarnsPremiums()
    {
        fx->newRecord();
        fx->type(J::SYAIN_ID, u"101"_qs);
        fx->type(J::G_K_KUBUN_ID, u"01"_qs);
        fx->type(J::K_JOBAN, u"8:00"_qs);
        fx->type(J::K_GEBAN, u"19:00"_qs);
        QCOMPARE(fx->v(J::K_KIHON_KIN), dec("9600"));
        fx->type(J::SYAIN_ID, u"102"_qs);
        // Switching the same record to guard 102 drops basic pay to 0 but keeps an overtime
        // premium.
        QCOMPARE(fx->v(J::K_KIHON_KIN), dec("0"));
        // 500 yen over the guard's own 7.5 prescribed hours: (1,500 + 66.6667) x 1.25 → 1,958
        QCOMPARE(fx->v(J::K_ZANGYO_KIN), dec("3916"));
        // 3,916 overtime + 500 allowance.
        QCOMPARE(fx->v(J::K_GOKEI_KIN), dec("4416"));
    }

    void guardChangeReplacesAllowancesAndTraineeMark()
    {
        fx->newRecord();
        fx->type(J::SYAIN_ID, u"101"_qs);
        fx->type(J::G_K_KUBUN_ID, u"01"_qs);
        QCOMPARE(fx->dm->CDS_J_TEATE.recordCount(), 1);
        fx->type(J::SYAIN_ID, u"106"_qs); // has the qualification allowance himself
        // Guard 106 adds his own allowance line to the site's: 2 lines, 800 in all, and his hourly
        // 1,300 replaces 1,200.
        QCOMPARE(fx->dm->CDS_J_TEATE.recordCount(), 2);
        QCOMPARE(fx->v(J::K_TEATE_IN_KIN), dec("800"));
        QCOMPARE(fx->v(J::K_TANKA_JIKAN), dec("1300"));
        QCOMPARE(fx->v(J::MINARAI_FLG), Value());
        fx->type(J::SYAIN_ID, u"105"_qs);
        // Guard 105 brings the trainee mark, and 106's own allowance goes, back to the site's 500.
        QCOMPARE(fx->v(J::MINARAI_FLG), Value(u"見習"_qs));
        QCOMPARE(fx->dm->CDS_J_TEATE.recordCount(), 1);
        QCOMPARE(fx->v(J::K_TEATE_IN_KIN), dec("500"));
        fx->type(J::G_K_KUBUN_ID, QString());
        QCOMPARE(fx->dm->CDS_J_TEATE.recordCount(), 1); // cleared, then the site's loaded again
        fx->type(J::SYAIN_ID, QString()); // no guard: no allowances, no pull-in
        // With no guard every allowance line goes and the total becomes empty.
        QCOMPARE(fx->dm->CDS_J_TEATE.recordCount(), 0);
        QCOMPARE(fx->v(J::K_TEATE_KIN), Value());
        QCOMPARE(fx->v(J::MINARAI_FLG), Value());
    }

    void billingTimeDoesNotOverwritePayTime()
    {
        fx->newRecord();
        fx->type(J::K_JOBAN, u"7:45"_qs);
        fx->type(J::K_GEBAN, u"17:15"_qs);
        fx->type(J::S_JOBAN, u"8:00"_qs);
        fx->type(J::S_GEBAN, u"17:00"_qs);
        // Pay times typed first stay; billing times are copied only into an empty pay side.
        QCOMPARE(fx->v(J::K_JOBAN), at(2013, 7, 1, 7, 45));
        QCOMPARE(fx->v(J::K_GEBAN), at(2013, 7, 1, 17, 15));
    }

    void codesTypedAndChosen()
    {
        fx->newRecord();
        fx->chooser.answers = {std::nullopt};
        // A code that does not match goes to the chooser upper-cased after the field's label; a
        // nullopt answer leaves the field empty, and without a category no hours follow.
        fx->type(J::G_K_KUBUN_ID, u"x9"_qs);
        QCOMPARE(fx->chooser.asked, QStringList{u"給与区分:X9"_qs});
        QCOMPARE(fx->v(J::G_K_KUBUN_ID), Value());
        fx->type(J::K_JOBAN, u"8:00"_qs);
        fx->type(J::K_GEBAN, u"17:00"_qs);
        QCOMPARE(fx->v(J::K_KIHON_JIKAN), Value());

        // The chooser's answer is stored as the key and shown as its code.
        fx->chooser.answers = {key(2)};
        fx->type(J::G_K_KUBUN_ID, u"99"_qs);
        QCOMPARE(fx->v(J::G_K_KUBUN_ID), Value(key(2)));
        QCOMPARE(fx->f(J::G_K_KUBUN_ID).text(), u"02"_qs);

        // Codes are looked up among this site's categories only (site 2 has a pay "01" too).
        fx->chooser.asked.clear();
        fx->type(J::G_K_KUBUN_ID, u"01"_qs);
        QCOMPARE(fx->v(J::G_K_KUBUN_ID), Value(key(1)));
        QVERIFY(fx->chooser.asked.isEmpty());

        // A guard who has left is not offered by code.
        fx->chooser.answers = {std::nullopt};
        // Guard 107 has left, so his code does not match and the chooser is asked.
        fx->type(J::SYAIN_ID, u"107"_qs);
        QCOMPARE(fx->chooser.asked.last(), u"隊員:107"_qs);
        QCOMPARE(fx->v(J::SYAIN_ID), Value());
    }

    // Hours far beyond any shift would overflow the amounts computed from them.
    void absurdNumbersAreRefused()
    {
        fx->newRecord();
        fx->type(J::G_S_KUBUN_ID, u"01"_qs);
        fx->type(J::S_JOBAN, u"8:00"_qs);
        fx->type(J::S_GEBAN, u"17:00"_qs);
        QString why;
        // Refused text returns false, fills why and leaves the old value 1 in place.
        QVERIFY(!fx->f(J::S_KYUKEI_JIKAN).setText(u"1000000000000"_qs, &why));
        QCOMPARE(why, messages::valueTooLarge());
        QCOMPARE(fx->v(J::S_KYUKEI_JIKAN), dec("1"));
        fx->type(J::S_KYUKEI_JIKAN, u"12"_qs);
        // 9 hours less a 12-hour break is -3, and -3 x 1,850 = -5,550: negative results stand,
        // only oversized input is refused.
        QCOMPARE(fx->v(J::S_KIHON_JIKAN), dec("-3"));
        QCOMPARE(fx->v(J::S_KIHON_KIN), dec("-5550"));
        // The materials quantity has its own bound: 10,000,000 is refused.
        QVERIFY(!fx->dm->CDS_J_BUZAI.field(JB::SU).setText(u"10000000"_qs, &why));
    }

    void timeAndDateText()
    {
        fx->newRecord();
        QString why;
        fx->type(J::S_JOBAN, u"8:00"_qs);
        // 25:00 is no time of day; the message says so and 8:00 stays.
        QVERIFY(!fx->f(J::S_JOBAN).setText(u"25:00"_qs, &why));
        QCOMPARE(why, messages::timeInvalid());
        QCOMPARE(fx->v(J::S_JOBAN), at(2013, 7, 1, 8, 0));
        fx->type(J::S_JOBAN, u" 9:30:  "_qs); // spaces of the mask read as zeros
        QCOMPARE(fx->v(J::S_JOBAN), at(2013, 7, 1, 9, 30));
        // The edit text is the full masked form with seconds.
        QCOMPARE(fx->f(J::S_JOBAN).editText(), u"09:30:00"_qs);
        // A mask of blanks only clears the time.
        fx->type(J::S_JOBAN, u"  :  :  "_qs);
        QCOMPARE(fx->v(J::S_JOBAN), Value());

        fx->type(J::JISSEKI_DATE, u"2013/7/5"_qs);
        QCOMPARE(fx->v(J::JISSEKI_DATE), Value(QDate(2013, 7, 5)));
        QVERIFY(!fx->f(J::JISSEKI_DATE).setText(u"七月"_qs, &why)); // unreadable: refused, the date stays
        QCOMPARE(why, messages::dateInvalid());
        QCOMPARE(fx->v(J::JISSEKI_DATE), Value(QDate(2013, 7, 5)));
        // An empty date clears the field.
        fx->type(J::JISSEKI_DATE, u""_qs);
        QCOMPARE(fx->v(J::JISSEKI_DATE), Value());
        fx->type(J::K_JOBAN, u"10:00"_qs);
        // Without a record date a typed time lands on 30 December 1899.
        QCOMPARE(fx->v(J::K_JOBAN), at(1899, 12, 30, 10, 0));
        fx->type(J::BIKOU, u"   "_qs);
        // Text of spaces only is stored as empty.
        QCOMPARE(fx->v(J::BIKOU), Value());
        // Posting a record with no date fails with the dateRequired message.
        QVERIFY(!fx->rec().tryPost(&why));
        QCOMPARE(why, messages::dateRequired());
    }
};

// Builds a main on a QCoreApplication for the test object.
QTEST_GUILESS_MAIN(TestEngine)
#include "tst_engine.moc"
