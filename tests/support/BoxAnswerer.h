#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QtTest>
#include <functional>

namespace tamarack::test {

// Answers the next modal message box the way a clerk does, by a key on the box itself,
// while the box runs its own event loop. The box's window is made the active one as a
// window manager would (the window below loses activation); `seen` gets the box's text.
// A box that does not open within five seconds is a failure the caller sees as an empty text.
inline void answerNextBox(int key, std::function<void(const QString &)> seen = {})
{
    auto *timer = new QTimer;
    timer->setInterval(5);
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, tries, key, seen] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) {
            if (++*tries > 1000) {
                timer->deleteLater();
                timer->stop();
            }
            return;
        }
        timer->stop();
        timer->deleteLater();
        if (QApplication::activeWindow() != box) {
            box->activateWindow();
            QApplication::setActiveWindow(box);
        }
        if (seen)
            seen(box->text());
        QWidget *target = QApplication::focusWidget() && box->isAncestorOf(QApplication::focusWidget())
                              ? QApplication::focusWidget()
                              : box;
        QTest::keyClick(target, Qt::Key(key));
    });
    timer->start();
}

// Runs `show` (which opens a modal box) with the next box answered by `key`, and gives the
// activation back to the window that had it, as a window manager does when a box closes.
template<class Show> auto withBoxAnswered(int key, std::function<void(const QString &)> seen, Show show)
{
    QPointer<QWidget> before = QApplication::activeWindow();
    answerNextBox(key, std::move(seen));
    struct Reactivate {
        QPointer<QWidget> window;
        ~Reactivate()
        {
            if (window && window->isVisible()) {
                window->activateWindow();
                QApplication::setActiveWindow(window);
            }
        }
    } reactivate{before};
    return show();
}

} // namespace tamarack::test
