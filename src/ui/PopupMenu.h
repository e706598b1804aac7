#pragma once

class QAction;
class QMenu;

namespace tamarack::ui {

// A drop-down menu of an action ("印刷"), shown where the eye is: under the action's visible
// button, else under the focused grid's current row, else under the focused control; its
// first item current so that Enter runs it.
void popupMenu(QMenu *menu, QAction *action);

} // namespace tamarack::ui
