#pragma once

#include <QKeySequence>
#include <QSize>
#include <QString>

class QAction;
class QWidget;

namespace tamarack::ui {

class DataGrid;

// An action of a window: object name "A_…", caption, function key and hint. Its shortcut
// works while the focus is inside the owner, so an inactive child window's keys sleep.
QAction *makeAction(QWidget *owner, const QString &name, const QString &caption,
                    const QKeySequence &key = {}, const QString &hint = {});

// New, edit and delete of a list's rows (F1, F2, F3), with hints naming what the list holds.
struct RowActions {
    QAction *insert;
    QAction *load;
    QAction *remove;
};
RowActions makeRowActions(QWidget *owner, const QString &noun);

// "<grid folder>/<window name>.grd".
QString gridLayoutPath(const QString &windowName);
// When layouts are to be kept, writes the grid's layout; a failure is ignored.
void saveGridLayout(const DataGrid *grid, const QString &windowName);

// Placement under the window's key; Top 120, Left 120 with the designed size when unreadable.
void restoreWindowGeometry(QWidget *window, const QString &windowName, const QSize &designedSize);
void saveWindowGeometry(const QWidget *window, const QString &windowName);
// Width and height only, for dialogs placed over their parent: the designed size when unreadable.
void restoreWindowSize(QWidget *window, const QString &windowName, const QSize &designedSize);
void saveWindowSize(const QWidget *window, const QString &windowName);

} // namespace tamarack::ui
