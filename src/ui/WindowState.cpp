#include "ui/WindowState.h"

#include "data/settings/Config.h"
#include "data/settings/WindowSettings.h"
#include "ui/DataGrid.h"
#include "ui/Session.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QWidget>

namespace tamarack::ui {

QAction *makeAction(QWidget *owner, const QString &name, const QString &caption, const QKeySequence &key,
                    const QString &hint)
{
    auto *a = new QAction(caption, owner);
    a->setObjectName(name);
    if (!key.isEmpty()) {
        a->setShortcut(key);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    }
    if (!hint.isEmpty()) {
        a->setToolTip(hint);
        a->setStatusTip(hint);
    }
    owner->addAction(a);
    return a;
}

QString gridLayoutPath(const QString &windowName)
{
    const QString folder = Session::current().config.path.GRID_PATH;
    return QDir(folder).filePath(windowName + QStringLiteral(".grd"));
}

void saveGridLayout(const DataGrid *grid, const QString &windowName)
{
    if (Session::current().config.kankyo.GRID_SAVE)
        grid->saveLayout(gridLayoutPath(windowName));
}

void restoreWindowGeometry(QWidget *window, const QString &windowName, const QSize &designedSize)
{
    const QRect r = settings::WindowSettings(windowName).geometry(designedSize);
    window->resize(r.size());
    window->move(r.topLeft());
}

void saveWindowGeometry(const QWidget *window, const QString &windowName)
{
    settings::WindowSettings(windowName).setGeometry(QRect(window->pos(), window->size()));
}

} // namespace tamarack::ui
