#pragma once

#include <QColor>

namespace tamarack::ui {

// The settings keep colours as Windows values, 0x00BBGGRR.
inline QColor fromWindowsColor(int bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

inline int toWindowsColor(const QColor &c)
{
    return (c.blue() << 16) | (c.green() << 8) | c.red();
}

// The configured colours, or their defaults when no session is running.
QColor enterColor();
QColor gridColor();
QColor readOnlyColor();

} // namespace tamarack::ui
