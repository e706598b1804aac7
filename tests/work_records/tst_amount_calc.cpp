/*
 * Checks the money functions of calc one call at a time, with no database or window: basic pay
 * from a wage basis and hours, premium pay from a rate built of hourly wage, add-on and
 * multiplier, the allowance add-on per hour, whole-yen billing from an exact product, and the
 * choice of wage basis and rates from a pay method. Each table feeds decimal text through d and
 * compares the result's toString, so expected values are written the way Decimal4 prints them,
 * with no trailing zeros. The rounding argument is a pair of an every-day flag and a mode name,
 * and several rows show the flag rounding up even where the mode keeps fractions.
 */
#include "work_records/AmountCalc.h"

#include <QtTest>

using namespace tamarack;
using namespace tamarack::work_records;

namespace {

// Every decimal text in the tables must parse, because the result of parse is dereferenced without
// a check.
Decimal4 d(const QString &text)
{
    return *Decimal4::parse(text);
}

} // namespace

// Money rules of a record: wage rounding, premiums, the allowance add-on, billing rounding.
class TestAmountCalc : public QObject {
    Q_OBJECT

private slots:
    void basicPay_data()
    {
        QTest::addColumn<QString>("basis");
        QTest::addColumn<QString>("daily");
        QTest::addColumn<QString>("hourly");
        QTest::addColumn<QString>("multiplier");
        QTest::addColumn<QString>("hours");
        QTest::addColumn<QString>("ceilFlag");
        QTest::addColumn<QString>("rounding");
        QTest::addColumn<QString>("amount"); // "null": none
        // Hourly basis: hourly x multiplier x hours, 1,200 x 1 x 7.75 = 9,300; an empty ceilFlag
        // leaves the mode alone to decide.
        QTest::newRow("hourly 1,200 x 7.75") << u"隊員の時給"_qs << u"0"_qs << u"1200"_qs << u"1"_qs << u"7.75"_qs << QString() << u"四捨五入"_qs << u"9300"_qs;
        QTest::newRow("7,597.5 half away") << u"固定時給"_qs << u"0"_qs << u"1013"_qs << u"1"_qs << u"7.5"_qs << QString() << u"四捨五入"_qs << u"7598"_qs;
        QTest::newRow("7,597.5 up") << u"隊員の時給"_qs << u"0"_qs << u"1013"_qs << u"1"_qs << u"7.5"_qs << QString() << u"切上げ"_qs << u"7598"_qs;
        QTest::newRow("7,597.5 kept") << u"隊員の時給"_qs << u"0"_qs << u"1013"_qs << u"1"_qs << u"7.5"_qs << QString() << u"端数処理しない"_qs << u"7597.5"_qs;
        // With the flag set to 1, 1,013 x 7.25 = 7,344.25 comes out as 7,345 even though the mode
        // keeps fractions.
        QTest::newRow("every-day flag rounds up") << u"隊員の時給"_qs << u"0"_qs << u"1013"_qs << u"1"_qs << u"7.25"_qs << u"1"_qs << u"端数処理しない"_qs << u"7345"_qs;
        // Zero hours give an amount of 0, not an empty result.
        QTest::newRow("null hours give 0") << u"隊員の時給"_qs << u"0"_qs << u"1013"_qs << u"1"_qs << u"0"_qs << QString() << u"四捨五入"_qs << u"0"_qs;
        // A daily basis pays daily x multiplier, 10,000 x 1.1 = 11,000, ignoring both the 3 hours
        // and the hourly 1,250.
        QTest::newRow("daily whatever the hours") << u"隊員の日給"_qs << u"10000"_qs << u"1250"_qs << u"1.1"_qs << u"3"_qs << QString() << u"四捨五入"_qs << u"11000"_qs;
        QTest::newRow("fixed daily") << u"固定日給"_qs << u"9600"_qs << u"1200"_qs << u"1"_qs << u"8"_qs << QString() << u"四捨五入"_qs << u"9600"_qs;
        // A monthly basis yields 0 per record rather than an empty result.
        QTest::newRow("monthly: 0 per record") << u"隊員の月給"_qs << u"0"_qs << u"1500"_qs << u"1"_qs << u"8"_qs << QString() << u"四捨五入"_qs << u"0"_qs;
        // J x R x hours formed exactly and rounded once; rounding J x R first gives 12,857.1432.
        QTest::newRow("1285.7143 x 1.25 x 8 kept") << u"固定時給"_qs << u"0"_qs << u"1285.7143"_qs << u"1.25"_qs << u"8"_qs << QString() << u"端数処理しない"_qs << u"12857.143"_qs;
        QTest::newRow("1285.7143 x 1.25 x 8 half away") << u"固定時給"_qs << u"0"_qs << u"1285.7143"_qs << u"1.25"_qs << u"8"_qs << QString() << u"四捨五入"_qs << u"12857"_qs;
        // H x R is 400.00004: up is 401, though four places would make it 400.
        QTest::newRow("daily rate x multiplier up") << u"固定日給"_qs << u"1000.0001"_qs << u"0"_qs << u"0.4"_qs << u"8"_qs << QString() << u"切上げ"_qs << u"401"_qs;
        // Only an empty basis yields no amount: basicPay returns an empty optional, which the
        // check prints as "null".
        QTest::newRow("no basis: none") << QString() << u"0"_qs << u"1500"_qs << u"1"_qs << u"8"_qs << QString() << u"四捨五入"_qs << u"null"_qs;
    }
    void basicPay()
    {
        QFETCH(QString, basis);
        QFETCH(QString, daily);
        QFETCH(QString, hourly);
        QFETCH(QString, multiplier);
        QFETCH(QString, hours);
        QFETCH(QString, ceilFlag);
        QFETCH(QString, rounding);
        QFETCH(QString, amount);
        // The flag and the mode go in as one braced pair, flag first.
        const auto a = calc::basicPay(basis, d(daily), d(hourly), d(multiplier), d(hours), {ceilFlag, rounding});
        QCOMPARE(a ? a->toString() : u"null"_qs, amount);
    }

    void premium_data()
    {
        QTest::addColumn<QString>("hours");
        QTest::addColumn<QString>("hourly");
        QTest::addColumn<QString>("addOn");
        QTest::addColumn<QString>("multiplier");
        QTest::addColumn<QString>("ceilFlag");
        QTest::addColumn<QString>("rounding");
        QTest::addColumn<QString>("amount");
        // Rate (1,250 + 0) x 1.25 = 1,562.5 is rounded by the mode to 1,563; 1.5 hours of it give
        // 2,344.5, which is not rounded again.
        QTest::newRow("rate rounded half away") << u"1.5"_qs << u"1250"_qs << u"0"_qs << u"1.25"_qs << QString() << u"四捨五入"_qs << u"2344.5"_qs;
        QTest::newRow("rate rounded up") << u"1.5"_qs << u"1250"_qs << u"0"_qs << u"1.25"_qs << QString() << u"切上げ"_qs << u"2344.5"_qs;
        // With the flag the rate stays 1,562.5 and the amount 2,343.75 is rounded up to 2,344, so
        // the flag works on the amount, not on the rate.
        QTest::newRow("every-day flag rounds the amount up") << u"1.5"_qs << u"1250"_qs << u"0"_qs << u"1.25"_qs << u"1"_qs << u"四捨五入"_qs << u"2344"_qs;
        QTest::newRow("no rounding") << u"1.5"_qs << u"1250"_qs << u"0"_qs << u"1.25"_qs << QString() << u"端数処理しない"_qs << u"2343.75"_qs;
        // (1,200 + 100) x 1.25 = 1,625 an hour; 2 hours give 3,250.
        QTest::newRow("add-on of 100 per hour") << u"2"_qs << u"1200"_qs << u"100"_qs << u"1.25"_qs << QString() << u"四捨五入"_qs << u"3250"_qs;
        // The rate u = (J + A) x M is kept at four places before its rule: 1285.7143 x 1.25
        // = 1607.142875 is a rate of 1607.1429, and 1.5 hours of it 2410.71435, to even.
        QTest::newRow("rate kept at four places") << u"1.5"_qs << u"1285.7143"_qs << u"0"_qs << u"1.25"_qs << QString() << u"端数処理しない"_qs << u"2410.7144"_qs;
        // 8 x 1,607.1429 = 12,857.1432, rounded up by the flag to 12,858.
        QTest::newRow("rate kept, every-day flag") << u"8"_qs << u"1285.7143"_qs << u"0"_qs << u"1.25"_qs << u"1"_qs << u"端数処理しない"_qs << u"12858"_qs;
        // 1000.0001 x 0.4 = 400.00004 is a rate of 400: rounding it up takes no extra yen.
        QTest::newRow("rate at four places, then up") << u"2"_qs << u"1000"_qs << u"0.0001"_qs << u"0.4"_qs << QString() << u"切上げ"_qs << u"800"_qs;
        // 300 yen over 7 hours: A = 42.8571, u = 1092.8571 x 1.25 = 1366.0714.
        QTest::newRow("add-on over seven hours") << u"8.5"_qs << u"1050"_qs << u"42.8571"_qs << u"1.25"_qs << QString() << u"端数処理しない"_qs << u"11611.6069"_qs;
        // 1285.7143 x 0.35 = 450.000005: a rate of 450, so no yen is added by rounding up.
        QTest::newRow("rate of 450, rounded up") << u"7.75"_qs << u"1285.7143"_qs << u"0"_qs << u"0.35"_qs << QString() << u"切上げ"_qs << u"3487.5"_qs;
        // 2 x 450 = 900, whole already, so the flag adds nothing.
        QTest::newRow("rate of 450, every-day flag") << u"2"_qs << u"1285.7143"_qs << u"0"_qs << u"0.35"_qs << u"1"_qs << u"切上げ"_qs << u"900"_qs;
        // (1,200 + 62.5) x 0.25 = 315.625, rounded to 316, times 6 hours is 1,896.
        QTest::newRow("late-night quarter") << u"6"_qs << u"1200"_qs << u"62.5"_qs << u"0.25"_qs << QString() << u"四捨五入"_qs << u"1896"_qs;
    }
    void premium()
    {
        QFETCH(QString, hours);
        QFETCH(QString, hourly);
        QFETCH(QString, addOn);
        QFETCH(QString, multiplier);
        QFETCH(QString, ceilFlag);
        QFETCH(QString, rounding);
        QFETCH(QString, amount);
        // premiumPay returns a plain Decimal4 rather than an optional, so its text is compared
        // directly.
        QCOMPARE(calc::premiumPay(d(hours), d(hourly), d(addOn), d(multiplier), {ceilFlag, rounding}).toString(), amount);
    }

    void allowanceAddOn()
    {
        // The add-on is the allowance spread per hour: 800 / 8 = 100, and 500 / 7.5 is kept at
        // four places as 66.6667.
        QCOMPARE(calc::allowanceAddOn(d(u"800"_qs), d(u"8"_qs)).toString(), u"100"_qs);
        QCOMPARE(calc::allowanceAddOn(d(u"500"_qs), d(u"7.5"_qs)).toString(), u"66.6667"_qs);
        // A default Decimal4 as the hours gives an add-on of 0.
        QCOMPARE(calc::allowanceAddOn(d(u"800"_qs), Decimal4()).toString(), u"0"_qs);
    }

    void billingRounding_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("whole");
        // 13,412.5 under each named mode: truncation drops the half, while up and half away both
        // reach 13,413.
        QTest::newRow("13,412.5 truncated") << u"13412.5"_qs << u"切捨て"_qs << u"13412"_qs;
        QTest::newRow("13,412.5 up") << u"13412.5"_qs << u"切上げ"_qs << u"13413"_qs;
        QTest::newRow("13,412.5 half away") << u"13412.5"_qs << u"四捨五入"_qs << u"13413"_qs;
        // An empty mode falls back to half away: 1,000.5 becomes 1,001.
        QTest::newRow("any other mode rounds half away") << u"1000.5"_qs << QString() << u"1001"_qs;
        // Up goes toward plus infinity, so -2.5 becomes -2, not -3.
        QTest::newRow("negative up is toward plus") << u"-2.5"_qs << u"切上げ"_qs << u"-2"_qs;
        // Price x quantity rounded once: 499.9999995 is not 500 when truncated.
        QTest::newRow("product truncated once") << u"1234.5679 x 0.405"_qs << u"切捨て"_qs << u"499"_qs;
        // The same exact 499.9999995 reaches 500 half away; the row above gives 499 only because
        // the whole product is rounded once rather than cut to four places first.
        QTest::newRow("product half away once") << u"1234.5679 x 0.405"_qs << u"四捨五入"_qs << u"500"_qs;
        // 0.0001 x 4,999.5 = 0.49995 is below a half, so half away gives 0; four places first
        // would make it 0.5 and then 1.
        QTest::newRow("a fifth-place tie is not a half") << u"0.0001 x 4999.5"_qs << u"四捨五入"_qs << u"0"_qs;
        QTest::newRow("hours x price") << u"1850 x 7.25"_qs << u"切捨て"_qs << u"13412"_qs;
    }
    void billingRounding()
    {
        QFETCH(QString, amount);
        QFETCH(QString, mode);
        QFETCH(QString, whole);
        // A row holds one factor or two joined by " x "; each is parsed and their exact product
        // goes to billRound.
        const QStringList factors = amount.split(u" x "_qs);
        const ExactProduct product = factors.size() == 1 ? Decimal4::product({d(factors[0])})
                                                         : Decimal4::product({d(factors[0]), d(factors[1])});
        QCOMPARE(calc::billRound(product, mode).toString(), whole);
    }

    void wageBasisAndRates_data()
    {
        QTest::addColumn<QString>("payMethod");
        QTest::addColumn<QString>("basis");
        QTest::addColumn<QString>("daily");
        QTest::addColumn<QString>("hourly");
        // category: monthly → guard's monthly, daily → fixed daily, hourly → fixed hourly
        QTest::newRow("monthly guard") << u"月給"_qs << u"隊員の月給"_qs << u"0"_qs << u"1500"_qs;
        // A daily pay method maps to the fixed daily basis, not to the guard's own daily wage.
        QTest::newRow("daily guard") << u"日給"_qs << u"固定日給"_qs << u"9600"_qs << u"1200"_qs;
        QTest::newRow("hourly guard") << u"時給"_qs << u"固定時給"_qs << u"0"_qs << u"1200"_qs;
        QTest::newRow("no pay method") << QString() << QString() << u"0"_qs << u"0"_qs;
    }
    void wageBasisAndRates()
    {
        QFETCH(QString, payMethod);
        QFETCH(QString, basis);
        QFETCH(QString, daily);
        QFETCH(QString, hourly);
        // wageBasis picks one of the three basis names it is handed according to the pay method,
        // and returns an empty string when there is no pay method.
        const QString b = calc::wageBasis(payMethod, u"隊員の月給"_qs, u"固定日給"_qs, u"固定時給"_qs);
        QCOMPARE(b, basis);
        // payRates takes the basis, then the guard's daily and hourly wages, then the fixed daily
        // and hourly ones; a monthly basis keeps the guard's hourly 1,500 with a daily of 0, and
        // fixed daily keeps both fixed rates.
        const calc::PayRates r = calc::payRates(b, d(u"10000"_qs), d(u"1500"_qs), d(u"9600"_qs), d(u"1200"_qs));
        QCOMPARE(r.daily.toString(), daily);
        QCOMPARE(r.hourly.toString(), hourly);
        // The guard's own daily wage comes with the guard's hourly one.
        const calc::PayRates own = calc::payRates(u"隊員の日給"_qs, d(u"10000"_qs), d(u"1250"_qs), d(u"9600"_qs), d(u"1200"_qs));
        QCOMPARE(own.daily.toString(), u"10000"_qs);
        QCOMPARE(own.hourly.toString(), u"1250"_qs);
    }
};

// Builds a main on a QCoreApplication, as none of these calls need widgets.
QTEST_GUILESS_MAIN(TestAmountCalc)
#include "tst_amount_calc.moc"
