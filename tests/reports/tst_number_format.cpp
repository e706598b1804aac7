/*
 * Checks how formatValue turns a cell value and a spreadsheet format code into display text,
 * colour and a numeric flag, and checks isDateFormat and the toSerial/fromSerial day-number
 * conversion. Each data-driven slot reads the rows its _data partner builds (value, format code,
 * expected text) and compares one formatted result per row. Dates reach formatValue only as serial
 * numbers from toSerial, so the date codes in the format alone decide that they print as dates.
 */
#include "reports/NumberFormat.h"

#include <QtTest>

using namespace tamarack::reports;

// Cell values as a spreadsheet shows them through a format code.
class TestNumberFormat : public QObject {
    Q_OBJECT
private slots:
    void numbers_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("expected");
        QTest::newRow("general integer") << 1234.0 << u"General"_qs << u"1234"_qs;
        QTest::newRow("general fraction") << 0.1 + 0.2 << u"General"_qs << u"0.3"_qs;
        QTest::newRow("general negative") << -7.25 << u"General"_qs << u"-7.25"_qs;
        // Past a certain magnitude, General switches to scientific notation with six significant
        // digits: 123456789012 becomes 1.23457E+11.
        QTest::newRow("general huge") << 123456789012.0 << u"General"_qs << u"1.23457E+11"_qs;
        QTest::newRow("japanese general with unit") << 3.0 << u"G/標準\"人\""_qs << u"3人"_qs;
        QTest::newRow("grouped") << 1234567.0 << u"#,##0"_qs << u"1,234,567"_qs;
        QTest::newRow("grouped rounds half up") << 2.5 << u"#,##0"_qs << u"3"_qs;
        // The double nearest 1.005 lies just below it, so the expected 1.01 shows that rounding
        // works on the decimal form, not on the binary value.
        QTest::newRow("binary tie rounds like decimals") << 1.005 << u"0.00"_qs << u"1.01"_qs;
        QTest::newRow("negative auto minus") << -1234.5 << u"#,##0"_qs << u"-1,235"_qs;
        QTest::newRow("negative section") << -1234.0 << u"#,##0;(#,##0)"_qs << u"(1,234)"_qs;
        // With three sections, the third is used for zero, so 0 prints only the quoted dash.
        QTest::newRow("zero section") << 0.0 << u"#,##0;-#,##0;\"-\""_qs << u"-"_qs;
        QTest::newRow("optional decimals") << 1234.5 << u"#,##0.##"_qs << u"1,234.5"_qs;
        // The decimal point stays even when no optional fraction digit is printed.
        QTest::newRow("optional decimals whole") << 1234.0 << u"#,##0.##"_qs << u"1,234."_qs;
        // With only # placeholders, a zero prints no digits at all.
        QTest::newRow("zero with hash only") << 0.0 << u"#,###"_qs << u""_qs;
        QTest::newRow("padded") << 42.0 << u"00000"_qs << u"00042"_qs;
        QTest::newRow("literal inside digits") << 1234567.0 << u"000-0000"_qs << u"123-4567"_qs;
        QTest::newRow("percent") << 0.125 << u"0.0%"_qs << u"12.5%"_qs;
        // Each trailing comma divides by 1000: 1234567 becomes 1234.567, which rounds to 1,235
        // before the literal is added.
        QTest::newRow("thousands scaling") << 1234567.0 << u"#,##0,\"千円\""_qs << u"1,235千円"_qs;
        QTest::newRow("trailing blank") << 1234.56 << u"#,##0_ "_qs << u"1,235 "_qs;
        QTest::newRow("escaped literal") << 7.0 << u"\\#0"_qs << u"#7"_qs;
        QTest::newRow("yen symbol from locale") << 5000.0 << u"[$¥-411]#,##0"_qs << u"¥5,000"_qs;
        QTest::newRow("conditional") << 150.0 << u"[>100]\"多\";\"少\""_qs << u"多"_qs;
        QTest::newRow("conditional else") << 50.0 << u"[>100]\"多\";\"少\""_qs << u"少"_qs;
        QTest::newRow("decimal hours") << 7.5 << u"0.00"_qs << u"7.50"_qs;
    }
    void numbers()
    {
        QFETCH(double, value);
        QFETCH(QString, format);
        QFETCH(QString, expected);
        const FormattedValue f = formatValue(CellValue::number(value), format);
        QCOMPARE(f.text, expected);
        // The flag is set for every numeric row, even when the section prints only literals, as in
        // the conditional rows.
        QVERIFY(f.numeric);
    }

    void dates_data()
    {
        QTest::addColumn<QDateTime>("value");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("expected");
        const QDateTime d(QDate(2013, 7, 5), QTime(0, 0), Qt::UTC);
        const QDateTime t(QDate(2013, 7, 5), QTime(21, 7, 30), Qt::UTC);
        QTest::newRow("program date") << d << u"yyyy/mm/dd"_qs << u"2013/07/05"_qs;
        QTest::newRow("short date") << d << u"yyyy/m/d"_qs << u"2013/7/5"_qs;
        // Here m follows no hour code and precedes no second code, so it means the month.
        QTest::newRow("month not minute") << d << u"m\"月\"d\"日\""_qs << u"7月5日"_qs;
        QTest::newRow("minute after hour") << t << u"h:mm"_qs << u"21:07"_qs;
        QTest::newRow("minute before second") << t << u"mm:ss"_qs << u"07:30"_qs;
        QTest::newRow("twelve hour") << t << u"h:mm AM/PM"_qs << u"9:07 PM"_qs;
        QTest::newRow("era") << d << u"[$-411]ggge\"年\"m\"月\"d\"日\""_qs << u"平成25年7月5日"_qs;
        QTest::newRow("era short") << QDateTime(QDate(2019, 5, 1), QTime(0, 0), Qt::UTC) << u"gge.m.d"_qs << u"令1.5.1"_qs;
        QTest::newRow("era initial") << d << u"ge.mm.dd"_qs << u"H25.07.05"_qs;
        QTest::newRow("weekday") << d << u"m/d(aaa)"_qs << u"7/5(金)"_qs;
        QTest::newRow("long weekday") << d << u"aaaa"_qs << u"金曜日"_qs;
        // 1899-12-31 is serial 1.0, so 02:30 that day is 26.5 hours from serial zero; [h] prints
        // those elapsed hours as 26 instead of wrapping at 24.
        QTest::newRow("elapsed hours") << QDateTime(QDate(1899, 12, 31), QTime(2, 30), Qt::UTC) << u"[h]:mm"_qs
                                       << u"26:30"_qs;
        // 59.7 seconds rounds to a whole 60, which carries into the minute: 10:00:59.7 prints as
        // 10:01:00.
        QTest::newRow("seconds round") << QDateTime(QDate(2013, 7, 5), QTime(10, 0, 59, 700), Qt::UTC) << u"hh:mm:ss"_qs
                                       << u"10:01:00"_qs;
    }
    void dates()
    {
        QFETCH(QDateTime, value);
        QFETCH(QString, format);
        QFETCH(QString, expected);
        QCOMPARE(formatValue(CellValue::number(toSerial(value)), format).text, expected);
        QVERIFY(isDateFormat(format));
    }

    void textAndColour()
    {
        // A number format leaves text unchanged; only the @ placeholder, or a fourth section,
        // shapes text.
        QCOMPARE(formatValue(CellValue::text(u"山田"_qs), u"#,##0"_qs).text, u"山田"_qs);
        QCOMPARE(formatValue(CellValue::text(u"山田"_qs), u"@\" 様\""_qs).text, u"山田 様"_qs);
        QCOMPARE(formatValue(CellValue::text(u"x"_qs), u"0;0;0;\"[\"@\"]\""_qs).text, u"[x]"_qs);
        QVERIFY(!formatValue(CellValue::text(u"x"_qs), u"General"_qs).numeric);
        // A negative value that uses its own section gets no automatic minus sign, so the dash
        // printed is the section's literal; [Red] sets the colour to opaque red.
        const FormattedValue red = formatValue(CellValue::number(-5), u"#,##0;[Red]-#,##0"_qs);
        QCOMPARE(red.text, u"-5"_qs);
        QCOMPARE(red.color.value_or(0), QRgb(0xFFFF0000));
        QVERIFY(!isDateFormat(u"#,##0"_qs));
        QVERIFY(!isDateFormat(u"\"d\"0"_qs)); // a quoted letter is no date code
    }

    void serialRoundTrip()
    {
        const QDateTime t(QDate(2024, 2, 29), QTime(23, 59, 59), Qt::UTC);
        // The round trip uses a leap day and the last second of the day, so neither date nor time
        // may drift.
        QCOMPARE(fromSerial(toSerial(t)), t);
        QCOMPARE(toSerial(QDate(1899, 12, 31)), 1.0); // the day a time of day is stored on
    }
};

QTEST_GUILESS_MAIN(TestNumberFormat)
#include "tst_number_format.moc"
