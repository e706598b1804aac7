#pragma once

#include <QCheckBox>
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

inline QString textOf(QWidget *window, const char *name)
{
    auto *edit = child<QLineEdit>(window, name);
    return edit ? edit->text() : QString();
}

} // namespace tamarack::test
