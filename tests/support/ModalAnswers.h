#pragma once

#include "ui/MessageService.h"
#include "ui/Session.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QtTest>
#include <functional>

namespace tamarack::test {

// The program's own modal windows in a test: real message boxes and dialogs run by exec(),
// answered by key as a clerk would. Each modal window that comes up over `owner` (a message
// box or a dialog) gets the next answer; without one a message box gets Return (its default
// button) and a dialog Escape. The texts of the message boxes are kept in order.
class ModalAnswers : public QObject {
public:
    using Answer = std::function<void(QWidget &)>;

    explicit ModalAnswers(ui::Session &session)
    {
        session.setMessages(&m_boxes);
        session.modalRunner = [](QDialog &d) { return d.exec(); };
        connect(&m_timer, &QTimer::timeout, this, &ModalAnswers::answerNewModal);
        m_timer.start(25);
    }

    // A key (with modifiers) for the next modal window.
    void thenKey(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        answers << [key, mods](QWidget &w) { QTest::keyClick(focusOf(w), key, mods); };
    }

    static QWidget *focusOf(QWidget &w)
    {
        QWidget *f = w.focusWidget();
        return f && w.isAncestorOf(f) ? f : &w;
    }

    QStringList texts;     // message boxes, in the order they came
    QStringList windows;   // object names of the dialogs that came
    QList<Answer> answers;

private:
    void answerNewModal()
    {
        QWidget *modal = QApplication::activeModalWidget();
        // The window under test runs its own steps; only what comes over it is answered.
        if (!modal || !modal->isVisible() || modal->property("answered").toBool() || modal->property("underTest").toBool())
            return;
        auto *box = qobject_cast<QMessageBox *>(modal);
        modal->setProperty("answered", true);
        if (box)
            texts << box->text();
        else
            windows << modal->objectName();
        modal->activateWindow(); // as a window manager gives a new window the focus
        QApplication::setActiveWindow(modal);
        if (!answers.isEmpty())
            answers.takeFirst()(*modal);
        else
            QTest::keyClick(focusOf(*modal), box ? Qt::Key_Return : Qt::Key_Escape);
        // The window manager gives the focus back to the window below once this one is gone.
        if (!modal->isVisible())
            if (QWidget *below = QApplication::activeModalWidget(); below && below != modal) {
                below->activateWindow();
                QApplication::setActiveWindow(below);
            }
    }

    ui::BoxMessages m_boxes;
    QTimer m_timer;
};

// Where a key typed now goes: the focused control of the active window.
inline QWidget *focused(QWidget &window)
{
    if (QWidget *w = QApplication::focusWidget())
        return w;
    return window.focusWidget() ? window.focusWidget() : &window;
}

// Text typed key by key into the focused control (an input method's commit for Japanese).
inline void typeText(QWidget &window, const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(focused(window), c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, focused(window), Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Runs `steps` inside the modal loop of `window` once it is shown, as the window manager
// gives it the focus; the window is marked as the one under test so that it is not answered.
// Steps that stop early (a failed check) leave the window closed, not waiting.
inline void whenShown(QDialog &window, const std::function<void()> &steps)
{
    window.setProperty("underTest", true);
    QTimer::singleShot(0, &window, [&window, steps] {
        window.activateWindow();
        QApplication::setActiveWindow(&window);
        if (QTest::qWaitForWindowActive(&window))
            steps();
        if (window.isVisible())
            window.QDialog::done(QDialog::Rejected);
    });
}

} // namespace tamarack::test
