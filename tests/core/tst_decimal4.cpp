/*
 * Fixes the behaviour of Decimal4, a fixed-point number with four decimal places held as a 64-bit
 * raw integer, so raw 75000 is 7.5. The tests cover conversion from and to double, text parsing
 * and printing, multiplication and division rounded half to even at the fourth place, and
 * ExactProduct. ExactProduct keeps a product of one to four factors unrounded until one of its
 * rounding methods is asked for. Out-of-range results raise std::overflow_error, and undefined
 * inputs raise std::domain_error or std::invalid_argument.
 */
#include "core/Decimal4.h"

#include <QTest>

#include <limits>
#include <stdexcept>

using namespace tamarack;
using namespace Qt::StringLiterals;

namespace {
// Builds a value straight from its raw integer, for example d(12345) is 1.2345.
Decimal4 d(std::int64_t raw) { return Decimal4::fromRaw(raw); }
}

class TestDecimal4 : public QObject {
    Q_OBJECT

private slots:
    void fromDouble_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<qint64>("raw");
        // The double sum is slightly above 0.3 but still rounds to raw 3000.
        QTest::newRow("0.1+0.2") << (0.1 + 0.2) << qint64(3000);
        QTest::newRow("exact four places") << 1234567.8912 << qint64(12345678912);
        // Ties as written in decimal go to the even fourth digit: 2.00005 gives 2.0000, and
        // 2.00015 gives 2.0002.
        QTest::newRow("tie rounds to even, down") << 2.00005 << qint64(20000);
        QTest::newRow("tie rounds to even, up") << 2.00015 << qint64(20002);
        QTest::newRow("negative tie") << -2.00005 << qint64(-20000);
        QTest::newRow("above tie") << 1.23456789 << qint64(12346);
        QTest::newRow("below half") << 0.00004999 << qint64(0);
        QTest::newRow("tiny") << 1e-12 << qint64(0);
        QTest::newRow("smallest step") << -0.0001 << qint64(-1);
        QTest::newRow("fifteen digits") << 12345678901.2345 << qint64(123456789012345);
        QTest::newRow("whole") << 9000.0 << qint64(90000000);
        // Negative zero gives raw 0, not a signed zero.
        QTest::newRow("negative zero") << -0.0 << qint64(0);
    }
    void fromDouble()
    {
        QFETCH(double, value);
        QFETCH(qint64, raw);
        QCOMPARE(Decimal4::fromDouble(value).raw(), raw);
    }

    void fromDoubleRejectsWhatDoesNotFit()
    {
        // 1e20 times 10000 is far beyond the 64-bit raw range, so it overflows. NaN and infinity
        // have no value at all and are a domain error.
        QVERIFY_THROWS_EXCEPTION(std::overflow_error, Decimal4::fromDouble(1e20));
        QVERIFY_THROWS_EXCEPTION(std::domain_error, Decimal4::fromDouble(std::numeric_limits<double>::quiet_NaN()));
        QVERIFY_THROWS_EXCEPTION(std::domain_error, Decimal4::fromDouble(std::numeric_limits<double>::infinity()));
    }

    // What the database gets back must be what was stored (any value of up to
    // fifteen significant digits survives the trip through a double).
    void doubleRoundTrip_data()
    {
        QTest::addColumn<qint64>("raw");
        for (qint64 raw : {qint64(1), qint64(-1), qint64(3000), qint64(12345), qint64(99999999),
                           qint64(-1234567891234), qint64(999999999999999), qint64(-999999999999999)})
            QTest::addRow("%lld", raw) << raw;
    }
    void doubleRoundTrip()
    {
        QFETCH(qint64, raw);
        // The raw value goes to double and back through fromDouble and must return unchanged.
        QCOMPARE(Decimal4::fromDouble(d(raw).toDouble()).raw(), raw);
    }

    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<qint64>("raw");
        QTest::newRow("zero") << u"0"_s << true << qint64(0);
        QTest::newRow("decimal") << u"1234.5"_s << true << qint64(12345000);
        QTest::newRow("negative small") << u"-0.0001"_s << true << qint64(-1);
        QTest::newRow("plus sign") << u"+3"_s << true << qint64(30000);
        // Commas group digits in threes from the point; the first group may be one to three
        // digits.
        QTest::newRow("grouped") << u"1,234"_s << true << qint64(12340000);
        QTest::newRow("grouped decimal") << u"-1,234,567.25"_s << true << qint64(-12345672500);
        // More than four decimals are accepted only when the extra digits are zeros. "1.23456" is
        // refused, not rounded.
        QTest::newRow("trailing zero decimals") << u"12.50000"_s << true << qint64(125000);
        QTest::newRow("surrounding spaces") << u" 7.5 "_s << true << qint64(75000);
        QTest::newRow("no integer part") << u".5"_s << true << qint64(5000);
        QTest::newRow("no decimals after point") << u"5."_s << true << qint64(50000);
        // The accepted range is exactly the 64-bit raw range: raw max is 922337203685477.5807, and
        // one step past it, 922337203685477.5808, is refused.
        QTest::newRow("largest") << u"922337203685477.5807"_s << true << std::numeric_limits<qint64>::max();
        QTest::newRow("smallest") << u"-922337203685477.5808"_s << true << std::numeric_limits<qint64>::min();

        QTest::newRow("empty") << QString() << false << qint64(0);
        QTest::newRow("sign only") << u"-"_s << false << qint64(0);
        QTest::newRow("point only") << u"."_s << false << qint64(0);
        QTest::newRow("letters") << u"abc"_s << false << qint64(0);
        QTest::newRow("fifth decimal") << u"1.23456"_s << false << qint64(0);
        QTest::newRow("full-width digits") << u"１２３"_s << false << qint64(0);
        // Groups other than the first must be exactly three digits, and a comma may not lead or
        // follow the point.
        QTest::newRow("short group") << u"1,23"_s << false << qint64(0);
        QTest::newRow("long first group") << u"1234,567"_s << false << qint64(0);
        QTest::newRow("leading comma") << u",123"_s << false << qint64(0);
        QTest::newRow("comma after point") << u"1.234,5"_s << false << qint64(0);
        QTest::newRow("exponent") << u"1e5"_s << false << qint64(0);
        QTest::newRow("two points") << u"1.2.3"_s << false << qint64(0);
        QTest::newRow("two signs") << u"--1"_s << false << qint64(0);
        QTest::newRow("inner space") << u"1 000"_s << false << qint64(0);
        QTest::newRow("too large") << u"922337203685477.5808"_s << false << qint64(0);
        QTest::newRow("far too large") << u"99999999999999999999999"_s << false << qint64(0);
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(qint64, raw);
        const auto result = Decimal4::parse(text);
        QCOMPARE(result.has_value(), valid);
        if (valid)
            QCOMPARE(result->raw(), raw);
    }

    void toString_data()
    {
        QTest::addColumn<qint64>("raw");
        QTest::addColumn<QString>("text");
        QTest::newRow("half") << qint64(75000) << u"7.5"_s;
        // Trailing zeros and a bare point are dropped, inner zeros are kept, and there is no
        // grouping.
        QTest::newRow("whole negative") << qint64(-30000) << u"-3"_s;
        QTest::newRow("zero") << qint64(0) << u"0"_s;
        QTest::newRow("smallest step") << qint64(-1) << u"-0.0001"_s;
        QTest::newRow("inner zeros kept") << qint64(10) << u"0.001"_s;
        QTest::newRow("four places") << qint64(12345) << u"1.2345"_s;
        QTest::newRow("no grouping") << qint64(12345670000) << u"1234567"_s;
        // The most negative raw value has no positive counterpart, so printing it must not negate
        // the raw integer.
        QTest::newRow("most negative") << std::numeric_limits<qint64>::min() << u"-922337203685477.5808"_s;
    }
    void toString()
    {
        QFETCH(qint64, raw);
        QFETCH(QString, text);
        QCOMPARE(d(raw).toString(), text);
        // Each printed text parses back to the same raw value.
        QCOMPARE(Decimal4::parse(text)->raw(), raw);
    }

    void multiply_data()
    {
        QTest::addColumn<qint64>("a");
        QTest::addColumn<qint64>("b");
        QTest::addColumn<qint64>("product");
        QTest::newRow("exact") << qint64(12000000) << qint64(75000) << qint64(90000000);
        // 0.0001 x 0.5 = 0.00005 is a tie and goes to even 0. 0.0001 x 1.5 = 0.00015 goes up to
        // 0.0002.
        QTest::newRow("tie to even, down") << qint64(1) << qint64(5000) << qint64(0);
        QTest::newRow("tie to even, up") << qint64(3) << qint64(5000) << qint64(2);
        QTest::newRow("negative tie") << qint64(-3) << qint64(5000) << qint64(-2);
        // 1.0001 squared is 1.00020001, rounded once to 1.0002.
        QTest::newRow("rounded once") << qint64(10001) << qint64(10001) << qint64(10002);
        // 1.3333 x 8 = 10.6664, exactly.
        QTest::newRow("rate times hours") << qint64(13333) << qint64(80000) << qint64(106664);
        // 9e8 × 1000: the intermediate needs more than 64 bits.
        QTest::newRow("wide intermediate") << qint64(9000000000000) << qint64(10000000) << qint64(9000000000000000);
    }
    void multiply()
    {
        QFETCH(qint64, a);
        QFETCH(qint64, b);
        QFETCH(qint64, product);
        QCOMPARE((d(a) * d(b)).raw(), product);
        // Both operand orders must give the same rounded raw value.
        QCOMPARE((d(b) * d(a)).raw(), product);
    }

    void divide_data()
    {
        QTest::addColumn<qint64>("a");
        QTest::addColumn<qint64>("b");
        QTest::addColumn<qint64>("quotient");
        // 10 / 3 = 3.33333... gives 3.3333, and 2 / 3 = 0.66666... gives 0.6667. The signs are
        // symmetric whichever operand is negative.
        QTest::newRow("thirds") << qint64(100000) << qint64(30000) << qint64(33333);
        QTest::newRow("two thirds") << qint64(20000) << qint64(30000) << qint64(6667);
        QTest::newRow("negative two thirds") << qint64(-20000) << qint64(30000) << qint64(-6667);
        QTest::newRow("negative divisor") << qint64(20000) << qint64(-30000) << qint64(-6667);
        QTest::newRow("exact") << qint64(10000) << qint64(80000) << qint64(1250);
        // 0.0001 / 2 = 0.00005 goes to 0. 0.0003 / 2 = 0.00015 goes to 0.0002. 0.0005 / 2 =
        // 0.00025 goes to 0.0002, since that is already even.
        QTest::newRow("tie to even, down") << qint64(1) << qint64(20000) << qint64(0);
        QTest::newRow("tie to even, up") << qint64(3) << qint64(20000) << qint64(2);
        QTest::newRow("tie to even, stays") << qint64(5) << qint64(20000) << qint64(2);
        // 450 minutes / 60 = 7.5 hours.
        QTest::newRow("minutes to hours") << qint64(4500000) << qint64(600000) << qint64(75000);
    }
    void divide()
    {
        QFETCH(qint64, a);
        QFETCH(qint64, b);
        QFETCH(qint64, quotient);
        QCOMPARE((d(a) / d(b)).raw(), quotient);
    }

    // Several factors rounded once: (a x b) x c rounds twice.
    void exactProduct_data()
    {
        QTest::addColumn<QStringList>("factors");
        QTest::addColumn<QString>("rounded");
        QTest::addColumn<qint64>("ceil");
        QTest::addColumn<qint64>("truncate");
        QTest::addColumn<qint64>("halfAway");
        // 1285.7143 x 1.25 x 8 = 12857.143 exactly, so ceil gives 12858 while truncate and
        // half-away give 12857.
        QTest::newRow("hourly 1285.7143 x 1.25 x 8") << QStringList{u"1285.7143"_s, u"1.25"_s, u"8"_s} << u"12857.143"_s
                                                       << qint64(12858) << qint64(12857) << qint64(12857);
        // The exact 499.9999995 rounds to 500.0000 at four places. Truncate still gives 499,
        // because it works on the exact product, not on the rounded one.
        QTest::newRow("just under a half") << QStringList{u"1234.5679"_s, u"0.405"_s} << u"500"_s << qint64(500)
                                           << qint64(499) << qint64(500);
        // The exact 0.49995 rounds half to even to 0.5 at four places, yet half-away on the exact
        // value gives 0, not the 1 that rounding 0.5 would give.
        QTest::newRow("a tie at the fifth place goes to even") << QStringList{u"0.0001"_s, u"4999.5"_s} << u"0.5"_s
                                                               << qint64(1) << qint64(0) << qint64(0);
        QTest::newRow("just above a whole") << QStringList{u"9000.0001"_s, u"1.0001"_s} << u"9000.9001"_s
                                            << qint64(9001) << qint64(9000) << qint64(9001);
        // The exact value is -1.50015, so rounded gives -1.5002. Ceil and truncate both move
        // toward zero, giving -1, and half-away gives -2.
        QTest::newRow("negative") << QStringList{u"-1.5"_s, u"1.0001"_s} << u"-1.5002"_s << qint64(-1) << qint64(-1)
                                  << qint64(-2);
        QTest::newRow("one factor") << QStringList{u"7597.5"_s} << u"7597.5"_s << qint64(7598) << qint64(7597)
                                    << qint64(7598);
        QTest::newRow("four factors, wide") << QStringList{u"99999999.9999"_s, u"9999"_s, u"1.3333"_s, u"0.0001"_s}
                                            << u"133316666.9999"_s << qint64(133316667) << qint64(133316666)
                                            << qint64(133316667);
    }
    void exactProduct()
    {
        QFETCH(QStringList, factors);
        QFETCH(QString, rounded);
        QFETCH(qint64, ceil);
        QFETCH(qint64, truncate);
        QFETCH(qint64, halfAway);
        std::vector<Decimal4> f;
        for (const QString &t : factors)
            f.push_back(*Decimal4::parse(t));
        // The chain picks the initializer list whose length matches the parsed factor count, which
        // is one to four.
        const ExactProduct p = f.size() == 1 ? Decimal4::product({f[0]})
                               : f.size() == 2 ? Decimal4::product({f[0], f[1]})
                               : f.size() == 3 ? Decimal4::product({f[0], f[1], f[2]})
                                               : Decimal4::product({f[0], f[1], f[2], f[3]});
        QCOMPARE(p.rounded().toString(), rounded);
        QCOMPARE(p.ceil(), ceil);
        QCOMPARE(p.truncate(), truncate);
        QCOMPARE(p.roundHalfAway(), halfAway);
    }

    void exactProductErrors()
    {
        const Decimal4 big = Decimal4::fromInt(1'000'000'000);
        // One billion squared is 1e18, beyond the raw range of about 9.2e14, so asking for the
        // rounded value overflows. Asking for ceil of four such factors overflows as well.
        QVERIFY_THROWS_EXCEPTION(std::overflow_error, Decimal4::product({big, big}).rounded());
        QVERIFY_THROWS_EXCEPTION(std::overflow_error, Decimal4::product({big, big, big, big}).ceil());
        // product accepts one to four factors; an empty list or five factors is refused.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, Decimal4::product({}));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, Decimal4::product({big, big, big, big, big}));
    }

    void arithmeticErrors()
    {
        // The divisor is a default-constructed Decimal4, and division by it is a domain error.
        QVERIFY_THROWS_EXCEPTION(std::domain_error, d(10000) / Decimal4());
        const Decimal4 big = Decimal4::fromInt(1'000'000'000);
        QVERIFY_THROWS_EXCEPTION(std::overflow_error, big * big);
        // 1e14 / 0.0001 = 1e18, beyond the representable range, so the division overflows.
        QVERIFY_THROWS_EXCEPTION(std::overflow_error, Decimal4::fromInt(100'000'000'000'000) / d(1));
    }
};

QTEST_GUILESS_MAIN(TestDecimal4)
#include "tst_decimal4.moc"
