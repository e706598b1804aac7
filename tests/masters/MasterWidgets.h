#pragma once

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QComboBox>
#include <QLineEdit>
#include <QWidget>
#include <QtTest>

// Finding and filling the controls of a window by their object names.
namespace tamarack::test {

template<class W> W *child(QWidget *window, const char *name)
{
    W *w = window->findChild<W *>(QString::fromLatin1(name));
    if (!w)
        qWarning("no control %s in %s", name, qPrintable(window->objectName()));
    return w;
}

inline void type(QWidget *window, const char *name, const QString &text)
{
    if (auto *edit = child<QLineEdit>(window, name))
        edit->setText(text);
}

// A dialog run by a test script, shown and active so that focus moves as for a user.
inline void showActive(QDialog &d)
{
    d.show();
    QApplication::setActiveWindow(&d);
    QVERIFY(QTest::qWaitForWindowActive(&d));
}

inline QString textOf(QWidget *window, const char *name)
{
    auto *edit = child<QLineEdit>(window, name);
    return edit ? edit->text() : QString();
}

} // namespace tamarack::test
