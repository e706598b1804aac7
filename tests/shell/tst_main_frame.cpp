// The main window's frame under a real window manager (openbox on the test's X display):
// the saved Top/Left/Width/Height are the frame the user sees, title bar included, and the
// next start puts that frame back where it was. Offscreen windows have no frame, so this
// test runs on xcb and starts its own window manager; without an X display it is skipped.
#include "ShellFixture.h"

#include "data/settings/Config.h"

#include <QApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QtTest>

using namespace tamarack;

namespace {

constexpr int kFrameWaitMs = 10000;

// A frame the window manager drew: the title bar above the client area.
bool framed(const QWidget &w)
{
    return w.isVisible() && w.geometry().top() > w.frameGeometry().top();
}

// The shell of the next start: the same user settings, read again.
void restart(test::ShellFixture &f)
{
    settings::Config config;
    config.load();
    f.shell = std::make_unique<shell::Shell>(config);
    f.shell->session.setMessages(&f.messages);
    f.shell->session.modalRunner = [&f](QDialog &d) { return f.onDialog(d); };
}

} // namespace

class TestMainFrame : public QObject {
    Q_OBJECT

    QProcess m_wm;

    static void quietStart(settings::Config &c)
    {
        c.kankyo.DataSelectFlg = false;
        c.kankyo.AUTO_BACKUP = false;
    }

private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != u"xcb")
            QSKIP("needs an X display (run under xvfb-run)");
        const QString openbox = QStandardPaths::findExecutable(u"openbox"_qs);
        if (openbox.isEmpty())
            QSKIP("needs the openbox window manager (scripts/setup-debian.sh installs it)");
        m_wm.setProgram(openbox);
        m_wm.setArguments({u"--sm-disable"_qs});
        m_wm.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_wm.start();
        // Another window manager on the display (a parallel test) serves as well: openbox
        // then ends at once. Either way a probe window must come back framed.
        QVERIFY(m_wm.waitForStarted());
        QTest::qWait(1000); // a window mapped before the manager is ready may stay unframed
        QWidget probe;
        probe.resize(200, 100);
        probe.show();
        QTRY_VERIFY_WITH_TIMEOUT(framed(probe), kFrameWaitMs);
    }

    void cleanupTestCase()
    {
        if (m_wm.state() != QProcess::NotRunning) {
            m_wm.terminate();
            m_wm.waitForFinished(5000);
        }
    }

    void firstStartPutsTheWholeFrameOnTheScreen()
    {
        test::ShellFixture f(quietStart);
        auto main = f.start();
        main->show();
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY2(area.width() > 1280 || area.height() > 1024, "the test screen is 1600x1200");
        // 1024 by 748 at the top left, measured as the user sees it: title bar included.
        QTRY_VERIFY_WITH_TIMEOUT(framed(*main), kFrameWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(main->frameGeometry(), QRect(area.topLeft(), QSize(1024, 748)), kFrameWaitMs);
        QVERIFY(main->geometry().top() > area.top());
        main->close();
    }

    void savedFrameComesBackWhereTheUserLeftIt()
    {
        test::ShellFixture f(quietStart);
        const QRect moved(130, 90, 900, 640);
        {
            auto main = f.start();
            main->show();
            QTRY_VERIFY_WITH_TIMEOUT(framed(*main), kFrameWaitMs);
            // Where the user dragged it: a window's position is its frame's.
            main->move(moved.topLeft());
            main->resize(moved.size() - (main->frameGeometry().size() - main->size()));
            QTRY_COMPARE_WITH_TIMEOUT(main->frameGeometry(), moved, kFrameWaitMs);
            main->close();
        }
        const settings::MainWindowPlacement saved = settings::Config::readMainWindow();
        QCOMPARE(saved.geometry.value_or(QRect()), moved);
        QCOMPARE(saved.State, u"wsNormal"_qs);

        restart(f);
        auto again = f.start();
        again->show();
        QTRY_VERIFY_WITH_TIMEOUT(framed(*again), kFrameWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(again->frameGeometry(), moved, kFrameWaitMs);
        // Closed again without moving: the placement does not creep down by a title bar a run.
        again->close();
        QCOMPARE(settings::Config::readMainWindow().geometry.value_or(QRect()), moved);
    }

    void frameOffEveryScreenOpensAtTheTopLeft()
    {
        test::ShellFixture f(quietStart);
        {
            auto main = f.start();
            main->close(); // FirstTime off from now on
        }
        // A placement from a second screen that is gone, and one whose title bar was above
        // the screen (what earlier versions saved).
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        const struct {
            QRect stored;
            QRect expected;
        } cases[] = {
            {QRect(area.right() + 400, 100, 800, 600), QRect(area.topLeft(), QSize(1024, 748))},
            {QRect(60, area.top() - 20, 800, 600), QRect(60, area.top(), 800, 600)},
        };
        for (const auto &c : cases) {
            settings::Config::saveMainWindow(c.stored, false);
            restart(f);
            auto main = f.start();
            main->show();
            QTRY_VERIFY_WITH_TIMEOUT(framed(*main), kFrameWaitMs);
            QTRY_COMPARE_WITH_TIMEOUT(main->frameGeometry(), c.expected, kFrameWaitMs);
            main->close();
        }
    }
};

int main(int argc, char *argv[])
{
    // ctest runs the GUI tests offscreen; a frame needs the X display when there is one.
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    TestMainFrame test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_main_frame.moc"
