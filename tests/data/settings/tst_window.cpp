/*
 * Tests WindowSettings, a group of stored values keyed by a window name, with a fresh sandbox for
 * every case. The cases cover the geometry round trip, the fallback rectangle when any of Top,
 * Left, Width or Height is missing or unreadable, plain integer and string values, and
 * forgetWindowPositions, which clears the positions of some windows but keeps their sizes.
 */
#include "SettingsSandbox.h"

#include "data/settings/WindowSettings.h"

#include <QtTest>

using namespace tamarack::settings;
using namespace Qt::StringLiterals;

class TestWindowSettings : public QObject {
    Q_OBJECT

private slots:
    void init() { m_sandbox = std::make_unique<SettingsSandbox>(); }
    void cleanup() { m_sandbox.reset(); }

    void geometryRoundTrip();
    void unreadableGeometry_data();
    void unreadableGeometry();
    void otherValues();
    void forgetPositionsKeepsSizes();

private:
    std::unique_ptr<SettingsSandbox> m_sandbox;
};

void TestWindowSettings::geometryRoundTrip()
{
    const WindowSettings w(u"F_buzai_list"_s);
    w.setGeometry(QRect(-30, 40, 640, 480)); // left of the primary screen is a valid place
    QCOMPARE(w.geometry(), std::optional<QRect>(QRect(-30, 40, 640, 480)));
    // Once a geometry is stored, the default size passed in is ignored.
    QCOMPARE(w.geometry(QSize(100, 100)), QRect(-30, 40, 640, 480));

    const auto raw = m_sandbox->raw();
    QCOMPARE(raw->value(u"F_buzai_list/Top"_s).toInt(), 40);
    QCOMPARE(raw->value(u"F_buzai_list/Left"_s).toInt(), -30);
    // Values go under a group named after the window, so another window's keys stay absent.
    QVERIFY(!raw->contains(u"F_teate_list/Top"_s));
}

void TestWindowSettings::unreadableGeometry_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("stored");
    QTest::newRow("nothing stored") << QString() << QString();
    QTest::newRow("height missing") << u"Height"_s << QString();
    QTest::newRow("width not a number") << u"Width"_s << u"wide"_s;
    QTest::newRow("top empty") << u"Top"_s << u""_s;
}

void TestWindowSettings::unreadableGeometry()
{
    QFETCH(QString, name);
    QFETCH(QString, stored);
    const WindowSettings w(u"F_cust_list"_s);
    // Rows that name a field first store a full geometry, then remove or spoil just that field.
    if (!name.isEmpty()) {
        w.setGeometry(QRect(5, 6, 700, 500));
        const auto raw = m_sandbox->raw();
        if (stored.isNull())
            raw->remove(u"F_cust_list/"_s + name);
        else
            raw->setValue(u"F_cust_list/"_s + name, stored);
    }
    QVERIFY(!w.geometry());
    // Without a usable stored rectangle, geometry(size) places the given size at (120, 120), here
    // 800 by 600.
    QCOMPARE(w.geometry(QSize(800, 600)), QRect(120, 120, 800, 600));
}

void TestWindowSettings::otherValues()
{
    const WindowSettings list(u"F_syain_list"_s);
    // With nothing stored, integer returns the default that was passed in.
    QCOMPARE(list.integer(u"CB_COL"_s, 0), 0);
    list.setInteger(u"CB_COL"_s, 2);
    QCOMPARE(list.integer(u"CB_COL"_s, 0), 2);

    const WindowSettings print(u"F_kyuyo_print"_s);
    QCOMPARE(print.string(u"TEATE"_s), QString());
    print.setString(u"TEATE"_s, u"False"_s);
    QCOMPARE(print.string(u"TEATE"_s), u"False"_s);
    print.remove(u"TEATE"_s);
    // After remove, string falls back to the default that was passed in.
    QCOMPARE(print.string(u"TEATE"_s, u"True"_s), u"True"_s);
}

void TestWindowSettings::forgetPositionsKeepsSizes()
{
    const WindowSettings picker(u"F_calendar"_s);
    const WindowSettings editor(u"F_genba_sub"_s); // not among the windows that are reset
    picker.setGeometry(QRect(300, 200, 250, 220));
    editor.setGeometry(QRect(300, 200, 900, 700));

    // forgetWindowPositions removes Top and Left only for the windows it resets: F_calendar is one
    // of them and F_genba_sub is not.
    forgetWindowPositions();

    // The position keys are gone, so integer returns nullopt for them while Width and Height
    // remain.
    QVERIFY(!picker.integer(u"Top"_s));
    QVERIFY(!picker.integer(u"Left"_s));
    QCOMPARE(picker.integer(u"Width"_s), std::optional<int>(250));
    QCOMPARE(picker.integer(u"Height"_s), std::optional<int>(220));
    // Without a position the stored geometry is unusable, so the fallback puts the given size at
    // (120, 120).
    QCOMPARE(picker.geometry(QSize(250, 220)), QRect(120, 120, 250, 220));
    QCOMPARE(editor.geometry(), std::optional<QRect>(QRect(300, 200, 900, 700)));
}

QTEST_GUILESS_MAIN(TestWindowSettings)
#include "tst_window.moc"
