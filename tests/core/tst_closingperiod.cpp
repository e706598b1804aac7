/*
 * Pins down how a year, month and closing day become an invoice period through CALC_START_DATE and
 * CALC_END_DATE. A table gives fixed cases, including short months, leap years, the year boundary
 * and invalid input. A sweep over every closing day and every month of 2023 and 2024 then checks
 * that the periods fit together.
 */
#include "core/ClosingPeriod.h"

#include <QTest>

using namespace tamarack;
using namespace Qt::StringLiterals;

class TestClosingPeriod : public QObject {
    Q_OBJECT

private slots:
    void period_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<QString>("closingDay");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");

        // The start is the day after the previous month's closing day: May 20 plus one gives May
        // 21.
        QTest::newRow("20th, June") << 2024 << 6 << u"20"_s << QDate(2024, 5, 21) << QDate(2024, 6, 20);
        QTest::newRow("month end, leap February") << 2024 << 2 << u"末日"_s << QDate(2024, 2, 1) << QDate(2024, 2, 29);
        QTest::newRow("31 is month end") << 2023 << 4 << u"31"_s << QDate(2023, 4, 1) << QDate(2023, 4, 30);
        // February 2023 has no 30th, so its period ends on February 28. March's period therefore
        // starts on March 1.
        QTest::newRow("30th, March: no February 31") << 2023 << 3 << u"30"_s << QDate(2023, 3, 1) << QDate(2023, 3, 30);
        // The end is clamped to February 28. The start is January 31, the day after January's
        // closing day of 30.
        QTest::newRow("30th, February") << 2023 << 2 << u"30"_s << QDate(2023, 1, 31) << QDate(2023, 2, 28);
        QTest::newRow("30th, leap February") << 2024 << 2 << u"30"_s << QDate(2024, 1, 31) << QDate(2024, 2, 29);
        // January 29 ends the previous period, so February's starts on January 30, and the end
        // clamps to February 28.
        QTest::newRow("29th, February") << 2023 << 2 << u"29"_s << QDate(2023, 1, 30) << QDate(2023, 2, 28);
        QTest::newRow("15th, January crosses the year") << 2024 << 1 << u"15"_s << QDate(2023, 12, 16) << QDate(2024, 1, 15);
        // In 2024 February ends on the 28th as a closing day, so March's period starts on the leap
        // day.
        QTest::newRow("28th, March of a leap year") << 2024 << 3 << u"28"_s << QDate(2024, 2, 29) << QDate(2024, 3, 28);
        QTest::newRow("28th, March") << 2023 << 3 << u"28"_s << QDate(2023, 3, 1) << QDate(2023, 3, 28);
        // Closing day 1 gives February 1 as the previous end, so the March period runs from March
        // 2 to March 1.
        QTest::newRow("1st") << 2024 << 3 << u"1"_s << QDate(2024, 2, 2) << QDate(2024, 3, 1);
        QTest::newRow("month end, December") << 2024 << 12 << u"末日"_s << QDate(2024, 12, 1) << QDate(2024, 12, 31);

        // Every invalid input, whether a day out of range, empty, non-numeric text or a bad month,
        // gives null dates for both start and end.
        QTest::newRow("day 0") << 2024 << 6 << u"0"_s << QDate() << QDate();
        QTest::newRow("day 32") << 2024 << 6 << u"32"_s << QDate() << QDate();
        QTest::newRow("empty") << 2024 << 6 << QString() << QDate() << QDate();
        QTest::newRow("not a number") << 2024 << 6 << u"月末"_s << QDate() << QDate();
        QTest::newRow("month 13") << 2024 << 13 << u"20"_s << QDate() << QDate();
        QTest::newRow("month 0") << 2024 << 0 << u"20"_s << QDate() << QDate();
    }
    void period()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(QString, closingDay);
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        QCOMPARE(CALC_START_DATE(year, month, closingDay), start);
        QCOMPARE(CALC_END_DATE(year, month, closingDay), end);
    }

    // For every closing day, consecutive periods meet without gap or overlap,
    // and each period ends in its own month.
    void periodsTile()
    {
        QStringList days{u"末日"_s};
        for (int d = 1; d <= 31; ++d)
            days << QString::number(d);
        for (const QString &day : days) {
            for (int year = 2023; year <= 2024; ++year) {
                for (int month = 1; month <= 12; ++month) {
                    const QDate start = CALC_START_DATE(year, month, day);
                    const QDate end = CALC_END_DATE(year, month, day);
                    // Stepping back from the 1st keeps addMonths from clamping a day, and in
                    // January it rolls into December of the year before.
                    const QDate previous = QDate(year, month, 1).addMonths(-1);
                    const QDate previousEnd = CALC_END_DATE(previous.year(), previous.month(), day);
                    const QString where = u"%1 %2/%3"_s.arg(day).arg(year).arg(month);
                    // Start equal to the previous end plus one rules out both a gap and an overlap
                    // between consecutive periods.
                    QVERIFY2(start == previousEnd.addDays(1), qPrintable(where));
                    QVERIFY2(start <= end, qPrintable(where));
                    QVERIFY2(end.year() == year && end.month() == month, qPrintable(where));
                }
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestClosingPeriod)
#include "tst_closingperiod.moc"
