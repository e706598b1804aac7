#include "shell/WindowFrame.h"

#include <QElapsedTimer>
#include <memory>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace tamarack::shell {

namespace {

constexpr int kFrameWaitMs = 3000;
constexpr int kPollMs = 25;

// Polls after the window is shown until the window manager reports the frame, then
// takes the frame's thickness off the client size. Without a window manager (no frame)
// the client size already is the frame's.
void fitWhenFramed(QWidget &window, QSize frameSize)
{
    QPointer<QWidget> target(&window);
    auto clock = std::make_shared<QElapsedTimer>();
    auto *timer = new QTimer(&window);
    timer->setInterval(kPollMs);
    QObject::connect(timer, &QTimer::timeout, timer, [target, frameSize, clock, timer] {
        if (!target)
            return;
        if (!target->isVisible()) // not shown yet: the wait starts at the show
            return;
        if (!clock->isValid())
            clock->start();
        const QSize thickness = target->frameGeometry().size() - target->geometry().size();
        const bool framed = thickness.width() > 0 || thickness.height() > 0;
        // Maximised, or sized by the user meanwhile: the size is no longer the placement's.
        const bool placed = target->size() == frameSize && !(target->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
        if (framed && placed)
            target->resize(frameSize - thickness);
        if (framed || !placed || clock->elapsed() > kFrameWaitMs)
            timer->deleteLater();
    });
    timer->start();
}

} // namespace

void placeFrame(QWidget &window, const QRect &frame)
{
    // A window's position is its frame's (Qt places the frame there); its size is the
    // client area's until the frame is known.
    window.move(frame.topLeft());
    window.resize(frame.size());
    fitWhenFramed(window, frame.size());
}

bool fitFrameToScreens(QRect &frame)
{
    for (QScreen *screen : QGuiApplication::screens()) {
        const QRect area = screen->availableGeometry();
        if (!area.contains(frame.topLeft()) && !area.intersects(frame))
            continue;
        // The title bar is how a window is moved: keep it on the screen.
        if (frame.top() < area.top())
            frame.moveTop(area.top());
        return true;
    }
    return false;
}

} // namespace tamarack::shell
