/*
 * Checks roundWhole, which turns a Decimal4 into a whole number under a mode named by text. 切上げ
 * and 切捨て have their own results, and every other text, including an empty one, rounds half away
 * from zero. Each value row is expanded into one data row per mode text.
 */
#include "core/Rounding.h"

#include <QTest>

using namespace tamarack;
using namespace Qt::StringLiterals;

class TestRounding : public QObject {
    Q_OBJECT

private slots:
    void roundWhole_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("value");
        QTest::addColumn<qint64>("expected");

        // Expected results per mode: for -2.5, 切上げ moves toward positive infinity and gives -2,
        // 切捨て moves toward zero and also gives -2, and half away gives -3.
        struct Row { const char *value; qint64 ceiling, truncation, halfAway; };
        const Row rows[] = {
            {"2.5", 3, 2, 3},
            {"-2.5", -2, -2, -3},
            {"2.4", 3, 2, 2},
            {"-2.4", -2, -2, -2},
            {"-0.5", 0, 0, -1},
            {"0.49", 1, 0, 0},
            {"0.0001", 1, 0, 0},
            {"-0.0001", 0, 0, 0},
            {"-0.4999", 0, 0, 0},
            {"7", 7, 7, 7},
            {"-7", -7, -7, -7},
            {"1234567.5", 1234568, 1234567, 1234568},
        };
        // Every text other than the two named modes rounds half away from zero.
        const QString halfAwayModes[] = {u"四捨五入"_s, QString(), u"端数処理しない"_s, u"切り上げ"_s};
        for (const Row &r : rows) {
            const QString value = QString::fromLatin1(r.value);
            QTest::addRow("切上げ %s", r.value) << u"切上げ"_s << value << r.ceiling;
            QTest::addRow("切捨て %s", r.value) << u"切捨て"_s << value << r.truncation;
            for (const QString &mode : halfAwayModes)
                QTest::addRow("'%s' %s", qPrintable(mode), r.value) << mode << value << r.halfAway;
        }
    }
    void roundWhole()
    {
        QFETCH(QString, mode);
        QFETCH(QString, value);
        QFETCH(qint64, expected);
        const Decimal4 v = *Decimal4::parse(value);
        QCOMPARE(tamarack::roundWhole(v, mode), expected);
        // Roundoff takes no mode, so it is compared only on rows whose mode text maps to HalfAway.
        if (roundingModeFromText(mode) == RoundingMode::HalfAway)
            QCOMPARE(Roundoff(v), expected);
    }
};

QTEST_GUILESS_MAIN(TestRounding)
#include "tst_rounding.moc"
