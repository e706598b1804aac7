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

void guarded(const std::function<void()> &action)
{
    auto show = [](const QString &message) {
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
        messages().error(message);
    };
    try {
        DataGrid::commitFocusedEditor();
        action();
    } catch (const db::DbError &e) {
        show(db::failureMessage(e, {}));
    } catch (const data::DataSetError &e) {
        show(e.message());
    } catch (const std::overflow_error &) {
        show(data::amountTooLargeMessage());
    } catch (const std::exception &e) {
        show(QString::fromLocal8Bit(e.what()));
    }
}

} // namespace tamarack::ui
