#include "data/Keys.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Statement.h"

#include <QRegularExpression>

namespace tamarack {

QString formatKey(std::int64_t number)
{
    return QStringLiteral("%1").arg(number, 10, 10, QLatin1Char('0'));
}

QString documentNumber(std::int64_t number)
{
    return QStringLiteral("%1").arg(number, 6, 10, QLatin1Char('0'));
}

std::int64_t drawKeyNumber(db::Connection &connection, const QString &procedure)
{
    // The name goes into the statement text, so only key-procedure names pass.
    static const QRegularExpression valid(QStringLiteral("^STR_GET_[A-Z0-9_]+_ID$"));
    if (!valid.match(procedure).hasMatch())
        throw db::DbError(db::ErrorCategory::Other, QStringLiteral("invalid key procedure %1").arg(procedure));
    // A generator is outside transactions, so the number is as safe drawn in the caller's work or
    // in a read-only transaction as in a committed one of its own, without a disk flush per key.
    db::Statement &st = connection.readOnlyStatement(QStringLiteral("EXECUTE PROCEDURE ") + procedure);
    st.execute();
    return st.value(QStringLiteral("NEW_ID")).toInt();
}

QString drawKey(db::Connection &connection, const QString &procedure)
{
    return formatKey(drawKeyNumber(connection, procedure));
}

} // namespace tamarack
