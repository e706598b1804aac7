/*
 * Runs user actions so that a std::exception ends in an error box; errorMessage picks the text of
 * that box.
 */
#include "ui/Guarded.h"

#include "data/ErrorText.h"
#include "ui/DataGrid.h"
#include "ui/Session.h"

#include <QGuiApplication>

namespace tamarack::ui {

QString errorMessage(const std::exception &e)
{
    if (const auto text = data::errorText(e))
        return *text;
    return QStringLiteral("処理中にエラーが発生しました。\r\n\r\n") + QString::fromLocal8Bit(e.what());
}

void guarded(const std::function<void()> &action)
{
    try {
        // Commits a grid cell still being edited first, so the action sees the value just typed.
        DataGrid::commitFocusedEditor();
        action();
    } catch (const std::exception &e) {
        // Pops every stacked override cursor, so a busy cursor set by the action does not stay.
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
        messages().error(errorMessage(e));
    }
}

} // namespace tamarack::ui
