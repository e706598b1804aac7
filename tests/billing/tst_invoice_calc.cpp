/*
 * Table-driven checks of the billing arithmetic. totals builds a calc::InvoiceInput from each row
 * and compares the subtotal, tax and amount billed that calc::invoiceTotals returns; the rows
 * cover both tax modes, each rounding word, non-taxable parts, both discounts and a typed tax.
 * lines checks materialAmount and ninkuTotal under each rounding mode. Every number travels
 * through the tables as text and becomes a Decimal4 only in the test body, so an empty string can
 * stand for an absent optional value.
 */
#include "billing/SeikyuCalc.h"

#include <QtTest>

using namespace tamarack;
using namespace tamarack::billing;

namespace {

// Dereferences the parse result directly, so every string passed here must be valid Decimal4 text;
// the tables only pass well-formed numbers.
Decimal4 dec(const QString &text)
{
    return *Decimal4::parse(text);
}

// The empty string becomes no value, which is how a row says it has no non-taxable part or no
// typed tax; any other text goes through dec.
std::optional<Decimal4> opt(const QString &text)
{
    return text.isEmpty() ? std::nullopt : std::optional(dec(text));
}

} // namespace

class TestInvoiceCalc : public QObject {
    Q_OBJECT

private slots:
    // Subtotal, tax and amount billed under both tax modes, every rounding, non-taxable
    // parts, both discounts and a typed tax.
    void totals_data()
    {
        // The input columns come first, in the order totals fetches them; the last three are
        // expected results that QTEST reads by column name.
        QTest::addColumn<QString>("headings");
        QTest::addColumn<QString>("nonTaxable");
        QTest::addColumn<QString>("beforeDiscount");
        QTest::addColumn<QString>("afterDiscount");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<bool>("included");
        QTest::addColumn<QString>("manualTax");
        QTest::addColumn<QString>("mode");
        // Expected values are compared with toString output, so they are written the way it prints
        // whole amounts, with no decimal point.
        QTest::addColumn<QString>("syokei");
        QTest::addColumn<QString>("tax");
        QTest::addColumn<QString>("gokei");
        // 123,456 x 10 % = 12,345.6
        QTest::newRow("on top, 切捨て") << u"123456"_qs << u""_qs << u"0"_qs << u"0"_qs << u"10"_qs << false << u""_qs << u"切捨て"_qs << u"123456"_qs << u"12345"_qs << u"135801"_qs;
        // Rounding up 12,345.6 gives 12,346, and the amount billed is 123,456 + 12,346 = 135,802.
        QTest::newRow("on top, 切上げ") << u"123456"_qs << u""_qs << u"0"_qs << u"0"_qs << u"10"_qs << false << u""_qs << u"切上げ"_qs << u"123456"_qs << u"12346"_qs << u"135802"_qs;
        QTest::newRow("on top, 四捨五入") << u"123456"_qs << u""_qs << u"0"_qs << u"0"_qs << u"10"_qs << false << u""_qs << u"四捨五入"_qs << u"123456"_qs << u"12346"_qs << u"135802"_qs;
        // 12,344.5: half away from zero goes up, truncation down; any other word rounds half away
        QTest::newRow("on top, half, 四捨五入") << u"123445"_qs << u""_qs << u"0"_qs << u"0"_qs << u"10"_qs << false << u""_qs << u"四捨五入"_qs << u"123445"_qs << u"12345"_qs << u"135790"_qs;
        QTest::newRow("on top, half, 切捨て") << u"123445"_qs << u""_qs << u"0"_qs << u"0"_qs << u"10"_qs << false << u""_qs << u"切捨て"_qs << u"123445"_qs << u"12344"_qs << u"135789"_qs;
        QTest::newRow("on top, half, empty mode") << u"123445"_qs << u""_qs << u"0"_qs << u"0"_qs << u"10"_qs << false << u""_qs << u""_qs << u"123445"_qs << u"12345"_qs << u"135790"_qs;
        // Tax contained in 110,000 at 10 % is 10,000; the amount billed is the subtotal.
        QTest::newRow("included") << u"110000"_qs << u""_qs << u"0"_qs << u"0"_qs << u"10"_qs << true << u""_qs << u"四捨五入"_qs << u"110000"_qs << u"10000"_qs << u"110000"_qs;
        // 100,002 x 10 / 110 = 9,091.09...: up 9,092, others 9,091
        QTest::newRow("included, 切上げ") << u"100002"_qs << u""_qs << u"0"_qs << u"0"_qs << u"10"_qs << true << u""_qs << u"切上げ"_qs << u"100002"_qs << u"9092"_qs << u"100002"_qs;
        QTest::newRow("included, 四捨五入") << u"100002"_qs << u""_qs << u"0"_qs << u"0"_qs << u"10"_qs << true << u""_qs << u"四捨五入"_qs << u"100002"_qs << u"9091"_qs << u"100002"_qs;
        // Tax inside 10,800 at 8 % is 10,800 x 8 / 108 = 800; the -300 after-tax discount lowers
        // only the amount billed, 10,800 - 300 = 10,500.
        QTest::newRow("included, rate 8") << u"10800"_qs << u""_qs << u"0"_qs << u"-300"_qs << u"8"_qs << true << u""_qs << u"四捨五入"_qs << u"10800"_qs << u"800"_qs << u"10500"_qs;
        // At -100 the included divisor 100 + rate is zero; the expected tax is 0 and the subtotal
        // is billed unchanged.
        QTest::newRow("included, rate -100") << u"5000"_qs << u""_qs << u"0"_qs << u"0"_qs << u"-100"_qs << true << u""_qs << u"四捨五入"_qs << u"5000"_qs << u"0"_qs << u"5000"_qs;
        // A non-taxable 5,000 inside 105,000: tax on 100,000 only.
        QTest::newRow("non-taxable material") << u"105000"_qs << u"5000"_qs << u"0"_qs << u"0"_qs << u"10"_qs << false << u""_qs << u"四捨五入"_qs << u"105000"_qs << u"10000"_qs << u"115000"_qs;
        // Only 115,000 - 5,000 = 110,000 carries tax, and the tax contained in it is 10,000; the
        // amount billed stays the subtotal.
        QTest::newRow("non-taxable, included") << u"115000"_qs << u"5000"_qs << u"0"_qs << u"0"_qs << u"10"_qs << true << u""_qs << u"四捨五入"_qs << u"115000"_qs << u"10000"_qs << u"115000"_qs;
        // Discounts: before tax lowers the base, after tax only the amount billed.
        QTest::newRow("before-tax discount") << u"100000"_qs << u""_qs << u"-3000"_qs << u"0"_qs << u"10"_qs << false << u""_qs << u"四捨五入"_qs << u"97000"_qs << u"9700"_qs << u"106700"_qs;
        // Tax is taken on the full 100,000 (10,000); the -500 comes off the billed amount alone:
        // 110,000 - 500 = 109,500.
        QTest::newRow("after-tax discount") << u"100000"_qs << u""_qs << u"0"_qs << u"-500"_qs << u"10"_qs << false << u""_qs << u"四捨五入"_qs << u"100000"_qs << u"10000"_qs << u"109500"_qs;
        // The typed 9,999 replaces the computed 10,000 and is added as is: 100,000 + 9,999 =
        // 109,999.
        QTest::newRow("manual tax") << u"100000"_qs << u""_qs << u"0"_qs << u"0"_qs << u"10"_qs << false << u"9999"_qs << u"四捨五入"_qs << u"100000"_qs << u"9999"_qs << u"109999"_qs;
        // With prices including tax the typed 9,000 only changes the tax shown; the amount billed
        // remains 110,000.
        QTest::newRow("manual tax, included") << u"110000"_qs << u""_qs << u"0"_qs << u"0"_qs << u"10"_qs << true << u"9000"_qs << u"四捨五入"_qs << u"110000"_qs << u"9000"_qs << u"110000"_qs;
        // Credit notes round away from zero too: -12,344.5 → -12,345; up is toward plus.
        QTest::newRow("negative, 四捨五入") << u"-123445"_qs << u""_qs << u"0"_qs << u"0"_qs << u"10"_qs << false << u""_qs << u"四捨五入"_qs << u"-123445"_qs << u"-12345"_qs << u"-135790"_qs;
        // Rounding toward plus turns -12,344.5 into -12,344, so the amount billed is -123,445 -
        // 12,344 = -135,789.
        QTest::newRow("negative, 切上げ") << u"-123445"_qs << u""_qs << u"0"_qs << u"0"_qs << u"10"_qs << false << u""_qs << u"切上げ"_qs << u"-123445"_qs << u"-12344"_qs << u"-135789"_qs;
        // A fractional rate: 3,333 x 8.5 % = 283.305
        QTest::newRow("rate 8.5") << u"3333"_qs << u""_qs << u"0"_qs << u"0"_qs << u"8.5"_qs << false << u""_qs << u"切上げ"_qs << u"3333"_qs << u"284"_qs << u"3617"_qs;
    }
    // Each row becomes one InvoiceInput; the mode word goes through roundingModeFromText, so the
    // empty word exercises its fallback.
    void totals()
    {
        QFETCH(QString, headings);
        QFETCH(QString, nonTaxable);
        QFETCH(QString, beforeDiscount);
        QFETCH(QString, afterDiscount);
        QFETCH(QString, rate);
        QFETCH(bool, included);
        QFETCH(QString, manualTax);
        QFETCH(QString, mode);
        calc::InvoiceInput in;
        in.headingsTotal = dec(headings);
        in.nonTaxable = opt(nonTaxable);
        in.beforeTaxDiscount = dec(beforeDiscount);
        in.afterTaxDiscount = dec(afterDiscount);
        in.rate = dec(rate);
        in.pricesIncludeTax = included;
        in.manualTax = opt(manualTax);
        in.mode = roundingModeFromText(mode);
        const calc::InvoiceTotals t = calc::invoiceTotals(in);
        QTEST(t.syokei.toString(), "syokei");
        QTEST(t.tax.toString(), "tax");
        QTEST(t.gokei.toString(), "gokei");
        // syokeiHikazei is present exactly when the row gave a non-taxable part, keeping absence
        // apart from a zero amount.
        QCOMPARE(t.syokeiHikazei.has_value(), !nonTaxable.isEmpty());
    }

    // Line amounts: one rounding of the whole product or sum, with the invoice's mode.
    void lines_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("material");   // 3 x 333.5 = 1,000.5
        QTest::addColumn<QString>("negative");   // 3 x -333.5
        QTest::addColumn<QString>("manDay");     // 15,000 + 1,875.5
        // Half away from zero: 1,000.5 to 1,001, -1,000.5 to -1,001 and 16,875.5 to 16,876.
        QTest::newRow("四捨五入") << u"四捨五入"_qs << u"1001"_qs << u"-1001"_qs << u"16876"_qs;
        // Up is toward plus, so the negative product -1,000.5 becomes -1,000.
        QTest::newRow("切上げ") << u"切上げ"_qs << u"1001"_qs << u"-1000"_qs << u"16876"_qs;
        // Truncation drops the half in both directions: 1,000, -1,000 and 16,875.
        QTest::newRow("切捨て") << u"切捨て"_qs << u"1000"_qs << u"-1000"_qs << u"16875"_qs;
    }
    void lines()
    {
        QFETCH(QString, mode);
        const RoundingMode m = roundingModeFromText(mode);
        // materialAmount returns an optional; it is dereferenced here because both quantity and
        // price are given.
        QTEST(calc::materialAmount(dec(u"3"_qs), dec(u"333.5"_qs), m)->toString(), "material");
        QTEST(calc::materialAmount(dec(u"3"_qs), dec(u"-333.5"_qs), m)->toString(), "negative");
        QTEST(calc::ninkuTotal(dec(u"15000"_qs), dec(u"1875.5"_qs), m).toString(), "manDay");
        // With no quantity there is no amount at all, not a zero.
        QVERIFY(!calc::materialAmount(std::nullopt, dec(u"333.5"_qs), m));
        // A default-constructed Decimal4 price yields an amount that prints as "0".
        QCOMPARE(calc::materialAmount(dec(u"3"_qs), Decimal4(), m)->toString(), u"0"_qs);
    }
};

// Creates a QCoreApplication only, since nothing here needs widgets.
QTEST_GUILESS_MAIN(TestInvoiceCalc)
#include "tst_invoice_calc.moc"
