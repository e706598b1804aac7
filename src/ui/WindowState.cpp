/*
 * Helpers shared by windows: building actions and the new, edit and delete trio, finding and
 * writing a grid's layout file, and keeping a window's placement or size under its name through
 * WindowSettings. The grid folder and the switch for keeping layouts are read from the live
 * Session's config, so those helpers need a Session to exist.
 */
#include "ui/WindowState.h"

#include "ui/Icons.h"

#include "data/settings/Config.h"
#include "data/settings/WindowSettings.h"
#include "ui/DataGrid.h"
#include "ui/Session.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QStyle>
#include <QWidget>

namespace tamarack::ui {

QAction *makeAction(QWidget *owner, const QString &name, const QString &caption, const QKeySequence &key,
                    const QString &hint)
{
    auto *a = new QAction(caption, owner);
    a->setObjectName(name);
    // With an empty key the action gets no shortcut, so the shortcut context matters only when one
    // is set.
    if (!key.isEmpty()) {
        a->setShortcut(key);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    }
    if (!hint.isEmpty()) {
        a->setToolTip(hint);
        a->setStatusTip(hint);
    }
    // Adding the action to the owner is what lets its shortcut fire inside that widget; the owner
    // is also its QObject parent.
    owner->addAction(a);
    return a;
}

RowActions makeRowActions(QWidget *owner, const QString &noun)
{
    RowActions a;
    // Example: noun 「隊員」 gives the hint 「隊員を新規登録します。」.
    a.insert = makeAction(owner, QStringLiteral("A_INSERT"), QStringLiteral("新規"), Qt::Key_F1, noun + QStringLiteral("を新規登録します。"));
    a.insert->setIcon(actionIcon(u"new"));
    a.load = makeAction(owner, QStringLiteral("A_LOAD"), QStringLiteral("編集"), Qt::Key_F2,
                        QStringLiteral("選択している%1を編集します。").arg(noun));
    a.load->setIcon(actionIcon(u"edit"));
    a.remove = makeAction(owner, QStringLiteral("A_DELETE"), QStringLiteral("削除"), Qt::Key_F3,
                          QStringLiteral("選択している%1を削除します。").arg(noun));
    a.remove->setIcon(actionIcon(u"delete"));
    return a;
}

QString gridLayoutPath(const QString &windowName)
{
    const QString folder = Session::current().config.path.GRID_PATH;
    // Example: folder "grids" and window "F_zip" give "grids/F_zip.grd".
    return QDir(folder).filePath(windowName + QStringLiteral(".grd"));
}

void saveGridLayout(const DataGrid *grid, const QString &windowName)
{
    // With GRID_SAVE off nothing is written, and a file from earlier stays as it is.
    if (Session::current().config.kankyo.GRID_SAVE)
        grid->saveLayout(gridLayoutPath(windowName));
}

void restoreWindowGeometry(QWidget *window, const QString &windowName, const QSize &designedSize)
{
    const QRect r = settings::WindowSettings(windowName).geometry(designedSize);
    window->resize(r.size());
    // pos() of a top-level window is its frame's corner while size() excludes the frame, and
    // saveWindowGeometry stores the same pair, so the two calls agree.
    window->move(r.topLeft());
}

void saveWindowGeometry(const QWidget *window, const QString &windowName)
{
    settings::WindowSettings(windowName).setGeometry(QRect(window->pos(), window->size()));
}

void restoreWindowSize(QWidget *window, const QString &windowName, const QSize &designedSize)
{
    const settings::WindowSettings stored(windowName);
    // Width and Height fall back separately: a stored width with no height gives that width and
    // the designed height.
    window->resize(stored.integer(QStringLiteral("Width"), designedSize.width()),
                   stored.integer(QStringLiteral("Height"), designedSize.height()));
}

void saveWindowSize(const QWidget *window, const QString &windowName)
{
    const settings::WindowSettings stored(windowName);
    stored.setInteger(QStringLiteral("Width"), window->width());
    stored.setInteger(QStringLiteral("Height"), window->height());
}

} // namespace tamarack::ui
