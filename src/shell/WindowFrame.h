#pragma once

#include <QRect>

class QWidget;

namespace tamarack::shell {

// A saved placement (Top, Left, Width, Height) is the window's frame, title bar included,
// as the user sees it on the screen; QWidget::frameGeometry() is what to save. Qt's
// geometry is the client area's, and the frame's thickness is known only once the window
// manager has framed the window: the frame goes to its place at once, and the client
// area is fitted to the frame's size when the thickness is known.
void placeFrame(QWidget &window, const QRect &frame);

// A saved frame on no screen any more (a screen removed, a resolution lowered) is no
// place to open: false. A frame whose title bar is above its screen's work area moves down.
bool fitFrameToScreens(QRect &frame);

} // namespace tamarack::shell
