/*
 * Checks the payroll arithmetic without a database. calcLine turns one work line's wage kind,
 * hours, rates and the company's rounding settings into its amounts. calcTotals sums a statement's
 * lines and allowances into its totals. defaultPayDates derives a period and a payment date from a
 * pay calendar. Each case builds its input in code with d, rounding and hourlyLine and compares
 * the results as decimal strings or values, so a stray four-place fraction or a wrong rounding
 * rule shows up exactly.
 */
#include "payroll/PayCalc.h"
#include "payroll/PayPeriod.h"

#include <QtTest>

using namespace tamarack;
using namespace tamarack::payroll;

namespace {

// Dereferences the parse result unchecked, so only fixed, well-formed literals may pass through
// here.
Decimal4 d(const char *text)
{
    return *Decimal4::parse(QString::fromLatin1(text));
}

// Takes the per-hour rule first because most cases set only that one. It returns the fields in the
// struct's own order: every-day ceiling flag, per-hour rule, totals rule. An empty string leaves a
// rule unset.
calc::CompanyRounding rounding(const QString &hourly, const QString &ceilFlag = {}, const QString &total = {})
{
    return {ceilFlag, hourly, total};
}

// Builds a line of the hourly kind with the rates the cases count on: basic 1, overtime 1.25,
// night 0.25, holiday 1.35. It has no premium hours, so only a basic amount arises until a case
// adds some.
calc::LineInput hourlyLine(const char *jikyu, const char *hours)
{
    calc::LineInput in;
    in.tankaKubun = QStringLiteral("隊員の時給");
    in.jikyu = d(jikyu);
    in.kihonJikan = d(hours);
    in.kihonRitsu = d("1");
    in.zangyoRitsu = d("1.25");
    in.shinyaRitsu = d("0.25");
    in.kyujitsuRitsu = d("1.35");
    return in;
}

} // namespace

class TestPayCalc : public QObject {
    Q_OBJECT
private slots:
    // Basic amounts: the whole product is rounded once, by each company setting.
    void basicAmount_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("wage");  // hourly or daily
        QTest::addColumn<QString>("hours");
        QTest::addColumn<QString>("ritsu");
        QTest::addColumn<QString>("hasuTanka");
        QTest::addColumn<QString>("kiriage");
        QTest::addColumn<QString>("expected");
        const QString hourly = QStringLiteral("隊員の時給"), daily = QStringLiteral("隊員の日給");
        const QString half = QStringLiteral("四捨五入"), up = QStringLiteral("切上げ"), none = QStringLiteral("端数処理しない");
        // 1200 × 7.75 = 9300 exactly, so no rule matters. 1000.4 × 8 = 8003.2 rounds half to 8003,
        // whereas rounding the wage first would give 8000.
        QTest::newRow("hourly 7.75 h x 1200") << hourly << u"1200"_qs << u"7.75"_qs << u"1"_qs << half << u""_qs << u"9300"_qs;
        QTest::newRow("product rounded, not the rate: half") << hourly << u"1000.4"_qs << u"8"_qs << u"1"_qs << half << u""_qs << u"8003"_qs;
        // 1111 × 7.1 = 7888.1. Half gives 7888, up gives 7889 and none keeps 7888.1. The every-day
        // flag rounds up to 7889 even under the no-rounding rule.
        QTest::newRow("fraction .1 half") << hourly << u"1111"_qs << u"7.1"_qs << u"1"_qs << half << u""_qs << u"7888"_qs;
        QTest::newRow("fraction .1 up") << hourly << u"1111"_qs << u"7.1"_qs << u"1"_qs << up << u""_qs << u"7889"_qs;
        QTest::newRow("fraction .1 none") << hourly << u"1111"_qs << u"7.1"_qs << u"1"_qs << none << u""_qs << u"7888.1"_qs;
        QTest::newRow("fraction .1 every day up") << hourly << u"1111"_qs << u"7.1"_qs << u"1"_qs << none << u"1"_qs << u"7889"_qs;
        // A fixed hourly wage still takes the line's rate: 1001 × 7.5 × 1.25 = 9384.375. An empty
        // kind counts as hourly: 1000 × 3 = 3000.
        QTest::newRow("fixed hourly with premium rate") << QStringLiteral("固定時給") << u"1001"_qs << u"7.5"_qs << u"1.25"_qs << none << u""_qs << u"9384.375"_qs;
        QTest::newRow("empty kind counts hourly") << QString() << u"1000"_qs << u"3"_qs << u"1"_qs << half << u""_qs << u"3000"_qs;
        // The daily kinds ignore the hours. 9999.5 × 1.1 = 10999.45, which is 10999 by half and
        // 11000 by up. Fixed daily at rate 1 keeps 9999.5, and the monthly kind gives the line no
        // basic amount.
        QTest::newRow("daily x 1.1 half") << daily << u"9999.5"_qs << u"8"_qs << u"1.1"_qs << half << u""_qs << u"10999"_qs;
        QTest::newRow("daily x 1.1 up") << daily << u"9999.5"_qs << u"8"_qs << u"1.1"_qs << up << u""_qs << u"11000"_qs;
        QTest::newRow("fixed daily none") << QStringLiteral("固定日給") << u"9999.5"_qs << u"8"_qs << u"1"_qs << none << u""_qs << u"9999.5"_qs;
        QTest::newRow("monthly kind: no basic") << QStringLiteral("隊員の月給") << u"1500"_qs << u"8"_qs << u"1"_qs << half << u""_qs << u"0"_qs;
    }
    void basicAmount()
    {
        QFETCH(QString, kind);
        QFETCH(QString, wage);
        QFETCH(QString, hours);
        QFETCH(QString, ritsu);
        QFETCH(QString, hasuTanka);
        QFETCH(QString, kiriage);
        QFETCH(QString, expected);
        // Sets both wages to the case's figure, so the kind's own choice of wage decides. With no
        // premium hours, the actual hours must equal the basic hours.
        calc::LineInput in = hourlyLine("0", hours.toLatin1());
        in.tankaKubun = kind;
        in.jikyu = in.nikkyu = *Decimal4::parse(wage);
        in.kihonRitsu = *Decimal4::parse(ritsu);
        // The two empty decimals mean no prescribed daily hours and no monthly allowance per hour,
        // so the premium base gets no allowance addition.
        const auto r = calc::calcLine(in, {}, {}, rounding(hasuTanka, kiriage));
        QCOMPARE(r.kihonKin.toString(), expected);
        QCOMPARE(r.jitsudoJikan, in.kihonJikan);
    }

    // Premiums: with the every-day flag the amount is rounded up; otherwise the premium
    // rate is made whole first and the hours multiply it.
    void premiums_data()
    {
        // The premium rate is 1001 × 1.25 = 1251.25 for 1.5 overtime hours. The every-day flag
        // gives ceil(1876.875) = 1877. Up makes the rate 1252, and 1252 × 1.5 = 1878. Half gives
        // 1251 × 1.5 = 1876.5, and none gives 1876.875.
        QTest::addColumn<QString>("hasuTanka");
        QTest::addColumn<QString>("kiriage");
        QTest::addColumn<QString>("overtime");
        QTest::newRow("every day up: ceil(1876.875)u") << QStringLiteral("_qs四捨五入") << u"1"_qs << u"1877"_qs;
        QTest::newRow("up: ceil(1251.25) x 1.5") << QStringLiteral("切上げ") << u""_qs << u"1878"_qs;
        QTest::newRow("half: 1251 x 1.5") << QStringLiteral("四捨五入") << u""_qs << u"1876.5"_qs;
        QTest::newRow("none: exact") << QStringLiteral("端数処理しない") << u""_qs << u"1876.875"_qs;
    }
    void premiums()
    {
        QFETCH(QString, hasuTanka);
        QFETCH(QString, kiriage);
        QFETCH(QString, overtime);
        // The basic amount is 1001 × 8 = 8008 under every rule, so the total is basic plus
        // overtime, and the actual hours are 8 + 1.5 = 9.5.
        calc::LineInput in = hourlyLine("1001", "8");
        in.zangyoJikan = d("1.5");
        const auto r = calc::calcLine(in, {}, {}, rounding(hasuTanka, kiriage));
        QCOMPARE(r.zangyoKin.toString(), overtime);
        QVERIFY(r.shinyaKin.isZero() && r.kyujitsuKin.isZero());
        QCOMPARE(r.kinTotal, r.kihonKin + r.zangyoKin);
        QCOMPARE(r.jitsudoJikan, d("9.5"));
    }

    // The line's premium rate (wage + allowance per hour) x multiplier is kept at four
    // places before the company's rule, as on the work record the line came from.
    void premiumRateAtFourPlaces_data()
    {
        QTest::addColumn<QString>("jikyu");
        QTest::addColumn<QString>("teateIn");   // the day's allowances in the base, over 7 prescribed hours
        QTest::addColumn<QString>("ritsu");
        QTest::addColumn<QString>("hours");
        QTest::addColumn<QString>("hasuTanka");
        QTest::addColumn<QString>("kiriage");
        QTest::addColumn<QString>("holiday");
        // The allowance 300 spread over 7 hours adds about 42.857 an hour: (1050 + 300/7) × 1.25 =
        // 1366.0714 at four places. With no rounding, 1366.0714 × 8.5 = 11611.6069.
        QTest::newRow("none: u = 1366.0714") << u"1050"_qs << u"300"_qs << u"1.25"_qs << u"8.5"_qs << u"端数処理しない"_qs << u""_qs << u"11611.6069"_qs;
        // 1285.7143 × 0.35 = 450.000005, which is 450.0000 at four places. Rounding up therefore
        // leaves 450, and 450 × 7.75 = 3487.5. The every-day row gives ceil(2 × 450) = 900, where
        // the five-place rate would give 901.
        QTest::newRow("up: u = 450.000005 is 450") << u"1285.7143"_qs << u"0"_qs << u"0.35"_qs << u"7.75"_qs << u"切上げ"_qs << u""_qs << u"3487.5"_qs;
        QTest::newRow("every day up: ceil(2 x 450)") << u"1285.7143"_qs << u"0"_qs << u"0.35"_qs << u"2"_qs << u"切上げ"_qs << u"1"_qs << u"900"_qs;
    }
    void premiumRateAtFourPlaces()
    {
        QFETCH(QString, jikyu);
        QFETCH(QString, teateIn);
        QFETCH(QString, ritsu);
        QFETCH(QString, hours);
        QFETCH(QString, hasuTanka);
        QFETCH(QString, kiriage);
        QFETCH(QString, holiday);
        calc::LineInput in = hourlyLine("0", "0");
        in.jikyu = *Decimal4::parse(jikyu);
        in.teateInKin = *Decimal4::parse(teateIn);
        in.kyujitsuRitsu = *Decimal4::parse(ritsu);
        in.kyujitsuJikan = *Decimal4::parse(hours);
        // The 7 is the prescribed daily hours over which the day's in-base allowances are spread.
        const auto r = calc::calcLine(in, d("7"), {}, rounding(hasuTanka, kiriage));
        QCOMPARE(r.kyujitsuKin.toString(), holiday);
    }

    // Day allowances in the premium base add per prescribed hour to that line; monthly
    // ones per prescribed monthly hour to every line; the daily kinds use the hourly wage.
    void allowancesEnterThePremiumBase()
    {
        // The daily kind pays its daily wage 9000 as the basic amount, but its premiums use the
        // hourly wage 1000. The premium base is 1000 + 1000/8 + 16000/160 = 1000 + 125 + 100 =
        // 1225.
        calc::LineInput in = hourlyLine("1000", "8");
        in.tankaKubun = QStringLiteral("隊員の日給");
        in.nikkyu = d("9000");
        in.zangyoJikan = d("2");
        in.shinyaJikan = d("1");
        in.teateInKin = d("1000");
        // The outside allowance 800 joins the line total but not the premium base.
        in.teateOutKin = d("800");
        const Decimal4 monthly = calc::monthlyAllowanceHourly(d("16000"), d("160"));
        QCOMPARE(monthly, d("100"));
        const auto r = calc::calcLine(in, d("8"), monthly, rounding(QStringLiteral("四捨五入")));
        QCOMPARE(r.teateTankaHi, d("125"));
        QCOMPARE(r.teateTanka, d("225"));
        QCOMPARE(r.kihonKin, d("9000"));
        QCOMPARE(r.zangyoKin, d("3062"));  // round(1.25 x 1225 = 1531.25) x 2
        QCOMPARE(r.shinyaKin, d("306"));   // round(0.25 x 1225 = 306.25) x 1
        QCOMPARE(r.kinTotal, d("14168"));  // 9000 + 3062 + 306 + 1000 + 800
        // Without prescribed hours there is no addition and no error.
        QCOMPARE(calc::calcLine(in, {}, {}, rounding({})).teateTankaHi, Decimal4());
        QCOMPARE(calc::monthlyAllowanceHourly(d("16000"), {}), Decimal4());
    }

    void totals()
    {
        using calc::TotalLine;
        // Four lines over two days give 8 + 4 + 0 + 8 = 20 hours and a basic sum of 3 × 8333.3333
        // = 24999.9999. Day 1's two lines make one attendance day. Day 2's zero-hour line adds
        // nothing, but its holiday line adds both an attendance day and a holiday-work day.
        calc::TotalInput in;
        in.kihonHou = QStringLiteral("時給");
        const QString hourly = QStringLiteral("隊員の時給");
        const QDate day1(2013, 7, 1), day2(2013, 7, 2);
        auto line = [&](QDate date, const char *jitsudo, const char *kihon, const char *zangyo, const char *kubun = "平日") {
            return TotalLine{.date = date, .kyujitsuKubun = QString::fromUtf8(kubun), .tankaKubun = hourly,
                             .jitsudoJikan = d(jitsudo), .kihonKin = d(kihon), .zangyoKin = d(zangyo),
                             .kihonJikan = d(jitsudo)};
        };
        in.lines = {line(day1, "8", "8333.3333", "1.5"), line(day1, "4", "8333.3333", "0"),
                    line(day2, "0", "0", "0"), line(day2, "8", "8333.3333", "0", "休日")};
        // The 1000 day allowance is in the premium base. The 800 one is outside it and
        // non-taxable, so the taxable total is 36800 - 800 = 36000. The monthly 10000 lies outside
        // the base.
        in.dayAllowances = {{d("1000"), QStringLiteral("対象"), {}}, {d("800"), QStringLiteral("対象外"), QStringLiteral("非課税")}};
        in.monthlyAllowances = {{d("10000"), QStringLiteral("対象外"), {}}};
        in.kojoKei = d("5000");
        in.kariKei = d("20000");

        const auto down = calc::calcTotals(in, rounding({}, {}, QStringLiteral("切捨て")));
        QCOMPARE(down.kihonKin, d("24999"));          // 24,999.9999 rounded down
        QCOMPARE(down.kihonKinJikan, d("24999.9999")); // not rounded
        QCOMPARE(down.zangyoKin, d("1"));
        QCOMPARE(down.syukkinDay, 2);                  // two lines of one day count once; no work, no day
        QCOMPARE(down.kyusyutsuDay, 1);
        QCOMPARE(down.kihonJikan, d("20"));
        QCOMPARE(down.hiTeateIn, d("1000"));
        QCOMPARE(down.hiTeateOut, d("800"));
        QCOMPARE(down.hikazeiKei, d("800"));
        QCOMPARE(down.shikyuKei, d("36800"));          // 1800 + 10000 + 24999 + 1
        QCOMPARE(down.kazeiKei, d("36000"));
        QCOMPARE(down.sashihikiKei, d("11800"));       // 36800 - 20000 - 5000

        // Only the totals rule applies here: up makes the basic sum 25000, and half makes 1.5
        // overtime into 2.
        QCOMPARE(calc::calcTotals(in, rounding({}, {}, QStringLiteral("切上げ"))).kihonKin, d("25000"));
        QCOMPARE(calc::calcTotals(in, rounding({}, {}, QStringLiteral("四捨五入"))).zangyoKin, d("2"));
        QCOMPARE(calc::calcTotals(in, rounding({}, {}, {})).kihonKin, d("24999.9999")); // unknown setting: as it is
        // The every-day flag plays no part in the totals.
        QCOMPARE(calc::calcTotals(in, rounding({}, QStringLiteral("1"), QStringLiteral("切捨て"))).kihonKin, d("24999"));

        // The monthly salary enters the basic sum only for a monthly guard.
        in.kihonKinTsuki = d("240000");
        // Under the hourly method the 240000 salary is ignored. Under 月給 it is added before
        // rounding: 264999.9999 rounded down is 264999.
        QCOMPARE(calc::calcTotals(in, rounding({}, {}, QStringLiteral("切捨て"))).kihonKin, d("24999"));
        in.kihonHou = QStringLiteral("月給");
        QCOMPARE(calc::calcTotals(in, rounding({}, {}, QStringLiteral("切捨て"))).kihonKin, d("264999"));
    }

    void emptyStatement()
    {
        // With no lines or allowances, every sum stays zero and the net is 0 - 3000 = -3000.
        calc::TotalInput in;
        in.kariKei = d("3000");
        const auto t = calc::calcTotals(in, rounding({}, {}, QStringLiteral("四捨五入")));
        QCOMPARE(t.shikyuKei, Decimal4());
        QCOMPARE(t.kazeiKei, Decimal4());
        QVERIFY(!t.kojoKei);
        QCOMPARE(t.sashihikiKei, d("-3000"));
        QCOMPARE(t.syukkinDay, 0);
    }

    void defaultDates_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<QStringList>("calendar"); // K_SHIMEBI, SHIKYUBI, SHIKYU_TSUKI, K_SHIMEBI_SYU, SHIKYU_SYU, SHIKYUBI_SYU
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QDate>("pay");
        const QDate tuesday(2024, 6, 11);
        // Closing on the 20th in June 2024 gives 5/21–6/20, and 翌月 25 pays 7/25. A month-end
        // closing with empty payment settings pays on the closing day, 2/29. Closing on the 30th
        // in February clamps to 2/28 and starts the day after 1/30. A payment day of 31 in
        // February 2024 clamps to 2/29.
        QTest::newRow("monthly, closing 20") << u"月払い"_qs << 2024 << 6 << QStringList{u"20"_qs, u"25"_qs, u"翌月"_qs, u""_qs, u""_qs, u""_qs} << tuesday
                                             << QDate(2024, 5, 21) << QDate(2024, 6, 20) << QDate(2024, 7, 25);
        QTest::newRow("empty kind is monthly; month end, paid the same month") << u""_qs << 2024 << 2 << QStringList{u"末日"_qs, u""_qs, u""_qs, u""_qs, u""_qs, u""_qs}
                                             << tuesday << QDate(2024, 2, 1) << QDate(2024, 2, 29) << QDate(2024, 2, 29);
        QTest::newRow("closing 30 in February") << u"月払い"_qs << 2023 << 2 << QStringList{u"30"_qs, u"10"_qs, u"当月"_qs, u""_qs, u""_qs, u""_qs} << tuesday
                                                << QDate(2023, 1, 31) << QDate(2023, 2, 28) << QDate(2023, 2, 10);
        QTest::newRow("payment day 31 next month, leap year") << u"月払い"_qs << 2024 << 1 << QStringList{u"20"_qs, u"31"_qs, u"翌月"_qs, u""_qs, u""_qs, u""_qs}
                                                              << tuesday << QDate(2023, 12, 21) << QDate(2024, 1, 20) << QDate(2024, 2, 29);
        // The weekly rows all use today, Tuesday 6/11. The period ends on the last closing weekday
        // on or before today: Friday 6/7, Tuesday 6/11 itself, or Saturday 6/8 when the weekday is
        // empty. It starts six days earlier. 翌週 Monday after 6/7 is 6/10. 今週 with no weekday is
        // 6/3. An empty week with Friday, after a 6/11 closing, is 6/28.
        QTest::newRow("weekly Friday, paid next week Monday") << u"週払い"_qs << 2024 << 6 << QStringList{u""_qs, u""_qs, u""_qs, u"金"_qs, u"翌週"_qs, u"月"_qs}
                                                              << tuesday << QDate(2024, 6, 1) << QDate(2024, 6, 7) << QDate(2024, 6, 10);
        QTest::newRow("weekly Friday, paid this week") << u"週払い"_qs << 2024 << 6 << QStringList{u""_qs, u""_qs, u""_qs, u"金"_qs, u"今週"_qs, u""_qs}
                                                       << tuesday << QDate(2024, 6, 1) << QDate(2024, 6, 7) << QDate(2024, 6, 3);
        QTest::newRow("weekly closing today, week after next") << u"週払い"_qs << 2024 << 6 << QStringList{u""_qs, u""_qs, u""_qs, u"火"_qs, u""_qs, u"金"_qs}
                                                               << tuesday << QDate(2024, 6, 5) << QDate(2024, 6, 11) << QDate(2024, 6, 28);
        QTest::newRow("weekly empty closing is Saturday") << u"週払い"_qs << 2024 << 6 << QStringList{u""_qs, u""_qs, u""_qs, u""_qs, u"翌週"_qs, u""_qs}
                                                          << tuesday << QDate(2024, 6, 2) << QDate(2024, 6, 8) << QDate(2024, 6, 10);
        // The daily kind ignores the calendar, so all three dates are today.
        QTest::newRow("daily: today") << u"日払い"_qs << 2024 << 6 << QStringList{u"20"_qs, u"25"_qs, u"翌月"_qs, u"金"_qs, u"翌週"_qs, u"月"_qs} << tuesday
                                      << tuesday << tuesday << tuesday;
    }
    void defaultDates()
    {
        QFETCH(QString, kind);
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(QStringList, calendar);
        QFETCH(QDate, today);
        // The six strings fill PayCalendar in the order of the table's calendar column.
        const PayCalendar c{calendar[0], calendar[1], calendar[2], calendar[3], calendar[4], calendar[5]};
        const PayDates dates = defaultPayDates(kind, year, month, c, today);
        QTEST(dates.from, "from");
        QTEST(dates.to, "to");
        QTEST(dates.payDate, "pay");
    }
};

QTEST_GUILESS_MAIN(TestPayCalc)
#include "tst_pay_calc.moc"
