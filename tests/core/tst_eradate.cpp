/*
 * Checks that toEraDate turns a Gregorian date into a Japanese era name and era year while keeping
 * its month and day. It also checks that formatEraDate writes that date with the year as a number,
 * or, under EraYearStyle::Gannen, writes year 1 as 元. The rows sit on both sides of each era
 * change, so a boundary that is off by one day fails. initTestCase sets TZ before any test runs,
 * and a default-constructed QDate must give no era date and an empty string.
 */
#include "core/EraDate.h"

#include <QTest>

using namespace tamarack;
using namespace Qt::StringLiterals;

class TestEraDate : public QObject {
    Q_OBJECT

private slots:
    // UTC+14: were the machine's zone involved, noon UTC would already be the next day.
    void initTestCase() { qputenv("TZ", "Pacific/Kiritimati"); }

    void eraDate_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("era");
        QTest::addColumn<int>("year");
        QTest::addColumn<QString>("numbered");
        QTest::addColumn<QString>("gannen");

        // Each boundary pair puts the last day of the outgoing era beside the first day of the
        // next: 2019-04-30 is 平成31 while 2019-05-01 is 令和1, which only the Gannen column writes as
        // 令和元年.
        QTest::newRow("last day of 平成") << QDate(2019, 4, 30) << u"平成"_s << 31
                                        << u"平成31年4月30日"_s << u"平成31年4月30日"_s;
        QTest::newRow("first day of 令和") << QDate(2019, 5, 1) << u"令和"_s << 1
                                         << u"令和1年5月1日"_s << u"令和元年5月1日"_s;
        // The era year turns with the Gregorian year, not on the era's anniversary, so 2019-12-31
        // is still 令和1 and the next row's 2020-01-01 is 令和2.
        QTest::newRow("令和 1, December") << QDate(2019, 12, 31) << u"令和"_s << 1
                                        << u"令和1年12月31日"_s << u"令和元年12月31日"_s;
        QTest::newRow("令和 2") << QDate(2020, 1, 1) << u"令和"_s << 2
                              << u"令和2年1月1日"_s << u"令和2年1月1日"_s;
        QTest::newRow("令和 6") << QDate(2024, 6, 5) << u"令和"_s << 6
                              << u"令和6年6月5日"_s << u"令和6年6月5日"_s;
        QTest::newRow("last day of 昭和") << QDate(1989, 1, 7) << u"昭和"_s << 64
                                        << u"昭和64年1月7日"_s << u"昭和64年1月7日"_s;
        QTest::newRow("first day of 平成") << QDate(1989, 1, 8) << u"平成"_s << 1
                                         << u"平成1年1月8日"_s << u"平成元年1月8日"_s;
        QTest::newRow("last day of 大正") << QDate(1926, 12, 24) << u"大正"_s << 15
                                        << u"大正15年12月24日"_s << u"大正15年12月24日"_s;
        QTest::newRow("first day of 昭和") << QDate(1926, 12, 25) << u"昭和"_s << 1
                                         << u"昭和1年12月25日"_s << u"昭和元年12月25日"_s;
    }
    void eraDate()
    {
        QFETCH(QDate, date);
        QFETCH(QString, era);
        QFETCH(int, year);
        QFETCH(QString, numbered);
        QFETCH(QString, gannen);

        const auto e = toEraDate(date);
        QVERIFY(e.has_value());
        QCOMPARE(e->era, era);
        QCOMPARE(e->year, year);
        QCOMPARE(e->month, date.month());
        QCOMPARE(e->day, date.day());
        QCOMPARE(formatEraDate(date), numbered);
        QCOMPARE(formatEraDate(date, EraYearStyle::Gannen), gannen);
        // eraYearText alone gives 元 only when the year is 1; for 平成31 it gives "31".
        QCOMPARE(eraYearText(*e, EraYearStyle::Gannen), year == 1 ? u"元"_s : QString::number(year));
    }

    void invalidDate()
    {
        QVERIFY(!toEraDate(QDate()).has_value());
        QVERIFY(formatEraDate(QDate()).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestEraDate)
#include "tst_eradate.moc"
