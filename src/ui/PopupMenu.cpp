/*
 * Pops a menu up below the first visible widget other than a menu that carries the action. If
 * there is none, it goes under the current cell of a focused item view, under the focused widget,
 * or at the centre of the active window. Its first item is made current before it shows.
 */
#include "ui/PopupMenu.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QWidget>

namespace tamarack::ui {

namespace {

QPoint below(const QWidget *w, const QRect &rect)
{
    // One pixel below the rectangle's bottom edge, so the menu does not cover the anchor.
    return w->mapToGlobal(rect.bottomLeft() + QPoint(0, 1));
}

} // namespace

void popupMenu(QMenu *menu, QAction *action)
{
    QPoint at;
    bool placed = false;
    for (QObject *o : action->associatedObjects()) {
        auto *button = qobject_cast<QWidget *>(o);
        // Menus holding the action are skipped, so only a button-like widget anchors the popup.
        if (button && button != menu && !qobject_cast<QMenu *>(button) && button->isVisible()) {
            at = below(button, button->rect());
            placed = true;
            break;
        }
    }
    if (!placed) {
        QWidget *focused = QApplication::focusWidget();
        auto *view = qobject_cast<QAbstractItemView *>(focused);
        if (view && view->currentIndex().isValid())
            at = below(view->viewport(), view->visualRect(view->currentIndex()));
        else if (focused)
            at = below(focused, focused->rect());
        else if (QWidget *window = QApplication::activeWindow())
            at = window->mapToGlobal(window->rect().center());
    }
    if (!menu->actions().isEmpty())
        menu->setActiveAction(menu->actions().first());
    menu->popup(at);
}

} // namespace tamarack::ui
