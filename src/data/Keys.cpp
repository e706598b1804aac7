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

namespace {

// The name goes into the statement text, so only key-procedure names pass.
void checkProcedureName(const QString &procedure)
{
    static const QRegularExpression valid(QStringLiteral("^STR_GET_[A-Z0-9_]+_ID$"));
    if (!valid.match(procedure).hasMatch())
        throw db::DbError(db::ErrorCategory::Other, QStringLiteral("invalid key procedure %1").arg(procedure));
}

thread_local KeyBlocks *activeBlocks = nullptr;

} // namespace

KeyBlocks::KeyBlocks(db::Connection &connection, const QStringList &procedures, int blockSize)
    : m_connection(connection), m_blockSize(blockSize), m_outer(activeBlocks)
{
    for (const QString &procedure : procedures) {
        checkProcedureName(procedure);
        m_blocks[procedure] = Block{};
    }
    activeBlocks = this;
}

KeyBlocks::~KeyBlocks()
{
    activeBlocks = m_outer;
}

std::optional<std::int64_t> KeyBlocks::next(db::Connection &connection, const QString &procedure)
{
    for (KeyBlocks *scope = activeBlocks; scope; scope = scope->m_outer) {
        if (&scope->m_connection != &connection)
            continue;
        const auto it = scope->m_blocks.find(procedure);
        if (it == scope->m_blocks.end())
            continue;
        Block &b = it->second;
        if (b.next > b.last) {
            // Each key procedure steps the generator of its own name by one: "STR_GET_X_ID" → "GEN_X_ID".
            const QString generator = QStringLiteral("GEN_") + procedure.mid(int(qstrlen("STR_GET_")));
            db::Statement &st = connection.readOnlyStatement(
                QStringLiteral("SELECT GEN_ID(%1, %2) FROM RDB$DATABASE").arg(generator).arg(scope->m_blockSize));
            st.open();
            st.fetch();
            b.last = st.value(0).toInt();
            st.closeCursor();
            b.next = b.last - scope->m_blockSize + 1;
        }
        return b.next++;
    }
    return std::nullopt;
}

std::int64_t drawKeyNumber(db::Connection &connection, const QString &procedure)
{
    checkProcedureName(procedure);
    if (const auto blocked = KeyBlocks::next(connection, procedure))
        return *blocked;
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
