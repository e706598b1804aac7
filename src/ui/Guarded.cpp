#include "ui/Guarded.h"

#include "data/dataset/DataSetTypes.h"
#include "db/DbError.h"
#include "db/ErrorMessages.h"
#include "ui/DataGrid.h"
#include "ui/Session.h"

#include <QGuiApplication>

namespace tamarack::ui {

void guarded(const std::function<void()> &action)
{
    try {
        DataGrid::commitFocusedEditor();
        action();
    } catch (const db::DbError &e) {
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
        messages().error(db::failureMessage(e, {}));
    } catch (const data::DataSetError &e) {
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
        messages().error(e.message());
    }
}

} // namespace tamarack::ui
