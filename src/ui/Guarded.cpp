#include "ui/Guarded.h"

#include "data/dataset/DataSetTypes.h"
#include "data/dataset/NumberLimits.h"
#include "db/DbError.h"
#include "db/ErrorMessages.h"
#include "ui/DataGrid.h"
#include "ui/Session.h"

#include <QGuiApplication>
#include <stdexcept>

namespace tamarack::ui {

QString errorMessage(const std::exception &e)
{
    if (const auto *db = dynamic_cast<const db::DbError *>(&e))
        return db::failureMessage(*db, {});
    if (const auto *ds = dynamic_cast<const data::DataSetError *>(&e))
        return ds->message();
    // A figure beyond what a column or the calculation can hold.
    if (dynamic_cast<const std::overflow_error *>(&e))
        return data::amountTooLargeMessage();
    return QStringLiteral("処理中にエラーが発生しました。\r\n\r\n") + QString::fromLocal8Bit(e.what());
}

void guarded(const std::function<void()> &action)
{
    try {
        DataGrid::commitFocusedEditor();
        action();
    } catch (const std::exception &e) {
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
        messages().error(errorMessage(e));
    }
}

} // namespace tamarack::ui
