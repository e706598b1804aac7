/*
 * Opens at most one MDI child per name. A subwindow whose widget has that object name is restored
 * if minimised and activated. Otherwise `create` builds the widget, which is wrapped in a
 * subwindow deleted on close and placed at its stored geometry or at the default corner with its
 * own size. The first child of an empty area is shown maximised, with viewport painting held off
 * until then.
 */
#include "ui/ChildWindows.h"

#include "data/settings/WindowSettings.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace tamarack::ui {

bool FIRST_CHILD_CHK(const QMdiArea *area)
{
    return area->subWindowList().isEmpty();
}

QWidget *showChildWindow(QMdiArea *area, const QString &windowName, const std::function<QWidget *()> &create)
{
    for (QMdiSubWindow *sub : area->subWindowList()) {
        // Matched on the widget's objectName, so reuse only works when `create` gives the widget
        // the name passed as windowName.
        if (sub->widget() && sub->widget()->objectName() == windowName) {
            if (sub->isMinimized())
                sub->showNormal();
            area->setActiveSubWindow(sub);
            return sub->widget();
        }
    }
    // Taken before create(), since adding the window makes the list non-empty.
    const bool firstChild = FIRST_CHILD_CHK(area);
    if (firstChild)
        area->viewport()->setUpdatesEnabled(false);
    QWidget *window = create();
    if (!window) {
        // A null from create opens nothing; painting is turned back on whether or not it was held
        // off.
        area->viewport()->setUpdatesEnabled(true);
        return nullptr;
    }
    // Read before addSubWindow, as the size used when no geometry is stored.
    const QSize designed = window->size();
    QMdiSubWindow *sub = area->addSubWindow(window);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowIcon(window->windowIcon());
    const auto saved = settings::WindowSettings(windowName).geometry();
    sub->setGeometry(saved.value_or(QRect(QPoint(settings::WindowSettings::kDefaultLeft,
                                                 settings::WindowSettings::kDefaultTop),
                                          designed)));
    if (firstChild) {
        sub->showMaximized();
        area->viewport()->setUpdatesEnabled(true);
    } else {
        sub->show();
    }
    area->setActiveSubWindow(sub);
    return window;
}

} // namespace tamarack::ui
