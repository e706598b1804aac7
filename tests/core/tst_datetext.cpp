/*
 * Covers two text-to-date helpers. GetDateStr normalises a year/month/day string to zero-padded
 * yyyy/MM/dd and drops any valid time part. Whenever the text is not recognised, it returns the
 * input unchanged rather than an empty string. readMaskedTime reads a masked HH:mm:ss field into
 * one of three outcomes: a time, blank, or refused.
 */
#include "core/DateText.h"

#include <QTest>

using namespace tamarack;
using namespace Qt::StringLiterals;

class TestDateText : public QObject {
    Q_OBJECT

private slots:
    void getDateStr_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("padded") << u"2024/6/5"_s << u"2024/06/05"_s;
        QTest::newRow("already formatted") << u"2024/06/05"_s << u"2024/06/05"_s;
        QTest::newRow("leap day") << u"2024/2/29"_s << u"2024/02/29"_s;
        QTest::newRow("surrounding spaces") << u" 2024/6/5 "_s << u"2024/06/05"_s;
        // A valid time after the date is dropped, with or without seconds.
        QTest::newRow("time dropped") << u"2024/6/5 9:30"_s << u"2024/06/05"_s;
        QTest::newRow("time with seconds dropped") << u"2024/6/5 23:59:59"_s << u"2024/06/05"_s;

        QTest::newRow("empty") << QString() << QString();
        // Unrecognised text comes back as given, so callers cannot tell failure from success by
        // emptiness.
        QTest::newRow("not a date") << u"abc"_s << u"abc"_s;
        // 2023 is not a leap year, so February 29 does not exist and the text is left as it is.
        QTest::newRow("no such day") << u"2023/2/29"_s << u"2023/2/29"_s;
        QTest::newRow("month 13") << u"2024/13/1"_s << u"2024/13/1"_s;
        QTest::newRow("month and day only") << u"6/5"_s << u"6/5"_s;
        QTest::newRow("two-digit year") << u"24/6/5"_s << u"24/6/5"_s;
        QTest::newRow("dashes") << u"2024-06-05"_s << u"2024-06-05"_s;
        // Only ASCII digits and slashes are accepted; full-width digits, dashes, a sign or
        // trailing text all leave the input unchanged.
        QTest::newRow("full-width digits") << u"２０２４/６/５"_s << u"２０２４/６/５"_s;
        // An invalid time makes the whole string unrecognised, not just the time part.
        QTest::newRow("bad time") << u"2024/6/5 25:00"_s << u"2024/6/5 25:00"_s;
        QTest::newRow("trailing text") << u"2024/6/5x"_s << u"2024/6/5x"_s;
        QTest::newRow("sign") << u"2024/+6/5"_s << u"2024/+6/5"_s;
    }
    void getDateStr()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(GetDateStr(text), expected);
    }

    // "blank" clears the time; "invalid" refuses the text.
    void maskedTime_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("full") << u"22:00:00"_s << u"22:00:00"_s;
        QTest::newRow("without seconds") << u"5:00"_s << u"05:00:00"_s;
        // Blank mask positions read as zero: "12:3 :  " becomes 12:30:00 and " 1: 3:  " becomes
        // 01:03:00.
        QTest::newRow("blank minutes digit") << u"12:3 :  "_s << u"12:30:00"_s;
        QTest::newRow("blank leading digits") << u" 1: 3:  "_s << u"01:03:00"_s;
        QTest::newRow("all blank") << u"  :  :  "_s << u"blank"_s;
        QTest::newRow("empty") << QString() << u"blank"_s;
        QTest::newRow("hour 24") << u"24:00:00"_s << u"invalid"_s;
        QTest::newRow("minute 60") << u"10:60:00"_s << u"invalid"_s;
        QTest::newRow("letters") << u"ab:cd:ef"_s << u"invalid"_s;
    }
    void maskedTime()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const auto t = readMaskedTime(text);
        // An empty result means refused; otherwise the blank flag is checked before the time is
        // formatted.
        const QString got = !t ? u"invalid"_s : t->blank ? u"blank"_s : t->time.toString(u"HH:mm:ss"_s);
        QCOMPARE(got, expected);
    }
};

QTEST_GUILESS_MAIN(TestDateText)
#include "tst_datetext.moc"
