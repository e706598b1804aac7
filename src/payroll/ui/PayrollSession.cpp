/*
 * Keeps one payroll module per session, held in a QObject child found by its object name, so every
 * caller shares the same module and list month.
 */
#include "payroll/ui/PayrollSession.h"

#include "data/DMdb_m.h"
#include "data/settings/Config.h"
#include "payroll/DMdb_kyuyo.h"
#include "ui/Session.h"

#include <QObject>
#include <memory>

namespace tamarack::payroll {

namespace {

class KyuyoHolder : public QObject {
public:
    KyuyoHolder(ui::Session &s)
        : QObject(&s), dm(s.dm.SQLC_DB, s.lookup, s.messages(), s.config.kankyo.SORT_ORDER)
    {
        setObjectName(QStringLiteral("DM_db_kyuyo"));
    }
    DM_db_kyuyo dm;
};

} // namespace

DM_db_kyuyo &dmKyuyo()
{
    ui::Session &s = ui::Session::current();
    // Only direct children are searched, and the name must match the one set in the constructor;
    // the session owns the holder it creates.
    if (auto *existing = s.findChild<QObject *>(QStringLiteral("DM_db_kyuyo"), Qt::FindDirectChildrenOnly))
        return static_cast<KyuyoHolder *>(existing)->dm;
    return (new KyuyoHolder(s))->dm;
}

} // namespace tamarack::payroll
