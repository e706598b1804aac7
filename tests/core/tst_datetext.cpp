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
        QTest::newRow("time dropped") << u"2024/6/5 9:30"_s << u"2024/06/05"_s;
        QTest::newRow("time with seconds dropped") << u"2024/6/5 23:59:59"_s << u"2024/06/05"_s;

        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("not a date") << u"abc"_s << u"abc"_s;
        QTest::newRow("no such day") << u"2023/2/29"_s << u"2023/2/29"_s;
        QTest::newRow("month 13") << u"2024/13/1"_s << u"2024/13/1"_s;
        QTest::newRow("month and day only") << u"6/5"_s << u"6/5"_s;
        QTest::newRow("two-digit year") << u"24/6/5"_s << u"24/6/5"_s;
        QTest::newRow("dashes") << u"2024-06-05"_s << u"2024-06-05"_s;
        QTest::newRow("full-width digits") << u"２０２４/６/５"_s << u"２０２４/６/５"_s;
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
};

QTEST_GUILESS_MAIN(TestDateText)
#include "tst_datetext.moc"
