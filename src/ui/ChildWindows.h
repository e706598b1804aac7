#pragma once

#include <QString>
#include <functional>

class QMdiArea;
class QWidget;

namespace tamarack::ui {

// How the main window opens a business window (one of each kind). When a window of that
// name is open it is brought to the front; otherwise `create` builds it and it is shown in
// the area at its saved placement, or maximised when it is the first child of an empty area
// (the area is kept from painting meanwhile, so the user sees no intermediate state).
// The window frees itself when closed; connect to its destroyed() to clear a reference.
QWidget *showChildWindow(QMdiArea *area, const QString &windowName, const std::function<QWidget *()> &create);

// Whether the area has no child window (the first-child flag, computed before creating one).
bool FIRST_CHILD_CHK(const QMdiArea *area);

} // namespace tamarack::ui
