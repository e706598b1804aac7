/*
 * Checks the shift-hour functions in calc with Qt data-driven tests: each `_data` slot builds
 * named rows and its twin slot fetches them and compares results in `Decimal4`'s text form. The
 * hour functions take W from `calc::workedHours`, so basic, overtime and late-night results all
 * rest on the span less any unpaid break. Times are built in UTC, so local zone rules never shift
 * a clock time.
 */
#include "work_records/TimeCalc.h"

#include <QtTest>

using namespace tamarack;
using namespace tamarack::work_records;

namespace {

// Day 1 is the work day passed to `normalise` and `lateNightHours`; day 2 is the following day.
QDateTime at(int day, int h, int m = 0)
{
    return QDateTime(QDate(2013, 4, day), QTime(h, m), Qt::UTC);
}

// The parse result is dereferenced unchecked, so only literals that parse belong here.
Decimal4 d(const char *text)
{
    return *Decimal4::parse(QString::fromLatin1(text));
}

} // namespace

// Registers the types with Qt's meta-type system so they can be held in a `QVariant` or test data.
Q_DECLARE_METATYPE(tamarack::Decimal4)
Q_DECLARE_METATYPE(std::optional<tamarack::Decimal4>)

// Hours of a shift: spans, normalised times and the late-night cases.
class TestTimeCalc : public QObject {
    Q_OBJECT

private slots:
    void spans_data()
    {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("hours");
        // 600000 ms is 1/6 h, so 0.16666… is shown at four places as 0.1667; the text form drops
        // trailing zeros, so 8.5000 reads 8.5.
        QTest::newRow("ten minutes") << qint64(600000) << u"0.1667"_qs;
        QTest::newRow("8 h 30") << qint64(30600000) << u"8.5"_qs;
        QTest::newRow("one minute") << qint64(60000) << u"0.0167"_qs;
        // 180 ms is exactly 0.00005 h, halfway between 0 and 0.0001, and rounds to the even 0; 540
        // ms is 0.00015 h and rounds to the even 0.0002.
        QTest::newRow("tie rounds to even (down)") << qint64(180) << u"0"_qs;
        QTest::newRow("tie rounds to even (up)") << qint64(540) << u"0.0002"_qs;
    }
    void spans()
    {
        QFETCH(qint64, ms);
        QFETCH(QString, hours);
        const QDateTime a = at(1, 9);
        QCOMPARE(calc::span(a, a.addMSecs(ms)).toString(), hours);
        // Swapping the ends must give the same positive span.
        QCOMPARE(calc::span(a.addMSecs(ms), a).toString(), hours); // absolute
    }

    void normalisation_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<QDateTime>("wantStart");
        QTest::addColumn<QDateTime>("wantEnd");
        // Only clock times count: an end at or before the start moves to the next day, and any
        // dates are replaced by the work day.
        QTest::newRow("night shift ends next day") << at(1, 22) << at(1, 6) << at(1, 22) << at(2, 6);
        QTest::newRow("equal clock times: 24 hours") << at(1, 9) << at(1, 9) << at(1, 9) << at(2, 9);
        QTest::newRow("day shift stays") << at(1, 8) << at(1, 17) << at(1, 8) << at(1, 17);
        QTest::newRow("times of other days are rebased") << at(5, 8) << at(9, 17) << at(1, 8) << at(1, 17);
        QTest::newRow("an end already on the next day comes back") << at(1, 8) << at(2, 17) << at(1, 8) << at(1, 17);
    }
    void normalisation()
    {
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(QDateTime, wantStart);
        QFETCH(QDateTime, wantEnd);
        const calc::Shift s = calc::normalise(QDate(2013, 4, 1), start, end);
        QCOMPARE(s.start, wantStart);
        QCOMPARE(s.end, wantEnd);
    }

    void basicAndOvertime_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<QString>("breakHours");
        QTest::addColumn<bool>("breakPaid");
        QTest::addColumn<QString>("recordBasic"); // empty: as computed
        QTest::addColumn<QString>("basic");
        QTest::addColumn<QString>("overtime"); // empty: none
        // 8:00–18:00 is 10 h; an unpaid 1 h break leaves W = 9, basic is capped at 8 and overtime
        // is 1; a paid break keeps W = 10, giving overtime 2.
        QTest::newRow("break deducted") << at(1, 8) << at(1, 18) << u"1"_qs << false << QString() << u"8"_qs << u"1"_qs;
        QTest::newRow("break paid") << at(1, 8) << at(1, 18) << u"1"_qs << true << QString() << u"8"_qs << u"2"_qs;
        // A typed basic of 7 leaves the computed basic at 8 but measures overtime as 9 − 7 = 2.
        QTest::newRow("basic typed over") << at(1, 8) << at(1, 18) << u"1"_qs << false << u"7"_qs << u"8"_qs << u"2"_qs;
        // Half an hour less a 1 h break gives a negative basic of −0.5 and no overtime.
        QTest::newRow("shorter than break") << at(1, 8) << at(1, 8, 30) << u"1"_qs << false << QString() << u"-0.5"_qs << QString();
        QTest::newRow("exactly the break") << at(1, 8) << at(1, 9) << u"1"_qs << false << QString() << u"0"_qs << QString();
        QTest::newRow("under the basic") << at(1, 9) << at(1, 13) << u"0"_qs << false << QString() << u"4"_qs << QString();
    }
    void basicAndOvertime()
    {
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(QString, breakHours);
        QFETCH(bool, breakPaid);
        QFETCH(QString, recordBasic);
        QFETCH(QString, basic);
        QFETCH(QString, overtime);
        const Decimal4 w = calc::workedHours(start, end, *Decimal4::parse(breakHours), breakPaid);
        const Decimal4 b = calc::basicHours(d("8"), w);
        QCOMPARE(b.toString(), basic);
        // Overtime is measured against the record's basic when one is given, otherwise against the
        // computed one.
        const auto ot = calc::overtimeHours(recordBasic.isEmpty() ? b : *Decimal4::parse(recordBasic), w);
        QCOMPARE(ot ? ot->toString() : QString(), overtime);
    }

    // Window 22:00-5:00 unless stated; the work day is 1 April.
    void lateNight_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<QTime>("windowStart");
        QTest::addColumn<QTime>("windowEnd");
        QTest::addColumn<QString>("breakHours"); // whole break, deducted from W
        QTest::addColumn<QString>("nightBreak");
        QTest::addColumn<bool>("breakPaid");
        QTest::addColumn<int>("rule");
        QTest::addColumn<QString>("hours"); // empty: none
        const QTime n22(22, 0), n5(5, 0);
        // Rule 1 takes W less the 17 h gap from 5:00 to 22:00: 4:00–23:00 is 19 h, less 1 h is 18,
        // leaving 1; with a 2.5 h break W is 16.5, under the gap, so no hours.
        QTest::newRow("1: from window A into B, W over the gap") << at(1, 4) << at(1, 23) << n22 << n5 << u"1"_qs << u"0"_qs << false << 1 << u"1"_qs;
        QTest::newRow("1: W not over the gap") << at(1, 4) << at(1, 23) << n22 << n5 << u"2.5"_qs << u"0"_qs << false << 1 << QString();
        QTest::newRow("2: inside window A") << at(1, 0) << at(1, 4) << n22 << n5 << u"0.5"_qs << u"0.5"_qs << false << 2 << u"3.5"_qs;
        // 3:00–12:00 has 2 h before 5:00; a 0.5 h night break leaves 1.5, a 2 h one leaves none,
        // and a paid break is not deducted.
        QTest::newRow("3: from A into the day") << at(1, 3) << at(1, 12) << n22 << n5 << u"1"_qs << u"0"_qs << false << 3 << u"2"_qs;
        QTest::newRow("3: less the night break") << at(1, 3) << at(1, 12) << n22 << n5 << u"1"_qs << u"0.5"_qs << false << 3 << u"1.5"_qs;
        QTest::newRow("3: night break covers it") << at(1, 3) << at(1, 12) << n22 << n5 << u"1"_qs << u"2"_qs << false << 3 << QString();
        QTest::newRow("3: paid break not deducted") << at(1, 3) << at(1, 12) << n22 << n5 << u"1"_qs << u"0.5"_qs << true << 3 << u"2"_qs;
        QTest::newRow("4: inside window B") << at(1, 23) << at(2, 4) << n22 << n5 << u"0"_qs << u"0"_qs << false << 4 << u"5"_qs;
        QTest::newRow("5: from the day into B") << at(1, 20) << at(2, 2) << n22 << n5 << u"0"_qs << u"0"_qs << false << 5 << u"4"_qs;
        // 23:00 to 7:00 has 6 h before 5:00, less the 1 h night break gives 5.
        QTest::newRow("6: from B past its end") << at(1, 23) << at(2, 7) << n22 << n5 << u"1"_qs << u"1"_qs << false << 6 << u"5"_qs;
        QTest::newRow("7: across the whole of B") << at(1, 20) << at(2, 6) << n22 << n5 << u"1"_qs << u"0"_qs << false << 7 << u"7"_qs;
        QTest::newRow("7: less the night break") << at(1, 20) << at(2, 6) << n22 << n5 << u"1"_qs << u"1"_qs << false << 7 << u"6"_qs;
        // With a 1:00–5:00 window, 0:30–6:00 holds all 4 h of it and 0:30–3:00 holds 2.
        QTest::newRow("8: across the whole of A") << at(1, 0, 30) << at(1, 6) << QTime(1, 0) << n5 << u"0"_qs << u"0"_qs << false << 8 << u"4"_qs;
        QTest::newRow("9: into window A") << at(1, 0, 30) << at(1, 3) << QTime(1, 0) << n5 << u"0"_qs << u"0"_qs << false << 9 << u"2"_qs;
        QTest::newRow("none: day shift") << at(1, 8) << at(1, 17) << n22 << n5 << u"1"_qs << u"0"_qs << false << 0 << QString();
        // With no window times, 9:00–17:00 yields W itself, 8 h less the 1 h break; a shift from
        // 20:00 counts only its 4 h before midnight.
        QTest::newRow("empty window is all day") << at(1, 9) << at(1, 17) << QTime() << QTime() << u"1"_qs << u"0"_qs << false << 4 << u"7"_qs;
        QTest::newRow("empty window ends at midnight") << at(1, 20) << at(2, 2) << QTime() << QTime() << u"0"_qs << u"0"_qs << false << 6 << u"4"_qs;
        // Equal window ends make the window cover the full day, so all 8 h of 9:00–17:00 count.
        QTest::newRow("equal ends: 24-hour window") << at(1, 9) << at(1, 17) << n22 << n22 << u"0"_qs << u"0"_qs << false << 2 << u"8"_qs;
    }
    void lateNight()
    {
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(QTime, windowStart);
        QFETCH(QTime, windowEnd);
        QFETCH(QString, breakHours);
        QFETCH(QString, nightBreak);
        QFETCH(bool, breakPaid);
        QFETCH(int, rule);
        QFETCH(QString, hours);
        // W is computed first and passed in because the rule 1 cases depend on it.
        const Decimal4 w = calc::workedHours(start, end, *Decimal4::parse(breakHours), breakPaid);
        const calc::LateNight n = calc::lateNightHours(QDate(2013, 4, 1), start, end, windowStart, windowEnd, w,
                                                       *Decimal4::parse(nightBreak), breakPaid);
        QCOMPARE(n.rule, rule);
        QCOMPARE(n.hours ? n.hours->toString() : QString(), hours);
    }
};

QTEST_GUILESS_MAIN(TestTimeCalc)
#include "tst_time_calc.moc"
