#include "db/BlockWriter.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/NamedParameters.h"
#include "db/Statement.h"

#include <QRegularExpression>

namespace tamarack::db {

namespace {

// The engine refuses statement texts over 64 KB; keep a margin for the block's frame.
constexpr qsizetype MaxBlockText = 60 * 1024;
// Each value is a parameter of the block; far below the message's limits.
constexpr int MaxBlockParameters = 2000;

QString rowInBlock(const QString &rowSql, int row)
{
    static const QRegularExpression value(QStringLiteral(":P([0-9]+)\\b"));
    QString out = rowSql;
    return out.replace(value, QStringLiteral(":R%1P\\1").arg(row));
}

} // namespace

BlockWriter::BlockWriter(Connection &connection, QString rowSql, QStringList types)
    : BlockWriter(connection, std::move(rowSql), std::move(types), Options())
{
}

BlockWriter::BlockWriter(Connection &connection, QString rowSql, QStringList types, Options options)
    : m_connection(connection)
    , m_rowSql(std::move(rowSql))
    , m_types(std::move(types))
    , m_options(options)
{
    if (!isRemoteDatabase(connection.database())) {
        m_oneRow = true;
        m_rowsPerBlock = std::max(1, options.rowsPerBlock); // rows gathered between statement lookups
        for (const QString &name : translateNamedParameters(m_rowSql).names)
            m_rowValueAt.push_back(name.mid(1).toInt()); // ":P7" → value 7
        m_pending.reserve(size_t(m_rowsPerBlock));
        return;
    }
    // The largest block that stays within the engine's limits, up to the size asked for.
    const qsizetype perRow = blockSql(2).size() - blockSql(1).size();
    const qsizetype frame = blockSql(1).size() - perRow;
    const int byText = int((MaxBlockText - frame) / std::max<qsizetype>(perRow, 1));
    const int byParameters = MaxBlockParameters / std::max<int>(int(m_types.size()), 1);
    m_rowsPerBlock = std::max(1, std::min({options.rowsPerBlock, byText, byParameters}));
    m_pending.reserve(size_t(m_rowsPerBlock));
}

BlockWriter::~BlockWriter() = default;

QString BlockWriter::blockSql(int rows) const
{
    QString sql = QStringLiteral("EXECUTE BLOCK (");
    for (int r = 0; r < rows; ++r) {
        for (int k = 0; k < m_types.size(); ++k) {
            if (r || k)
                sql += QLatin1String(", ");
            sql += QStringLiteral("R%1P%2 %3 = ?").arg(r).arg(k).arg(m_types[k]);
        }
    }
    sql += u')';
    if (m_options.requireMatch)
        sql += QLatin1String(" RETURNS (MISSING INTEGER)");
    sql += QLatin1String(" AS BEGIN\n");
    if (m_options.requireMatch)
        sql += QLatin1String("MISSING = 0;\n");
    for (int r = 0; r < rows; ++r) {
        sql += rowInBlock(m_rowSql, r) + QLatin1String(";\n");
        if (m_options.requireMatch)
            sql += QLatin1String("IF (ROW_COUNT = 0) THEN MISSING = MISSING + 1;\n");
    }
    if (m_options.requireMatch)
        sql += QLatin1String("SUSPEND;\n");
    sql += QLatin1String("END");
    return sql;
}

Statement &BlockWriter::blockOf(int rows)
{
    auto it = m_blocks.find(rows);
    if (it == m_blocks.end())
        it = m_blocks.emplace(rows, std::make_unique<Statement>(m_connection, blockSql(rows))).first;
    return *it->second;
}

void BlockWriter::add(std::vector<Value> row)
{
    if (row.size() != size_t(m_types.size()))
        throw DbError(ErrorCategory::Other, QStringLiteral("block row has %1 values, expected %2")
                                                .arg(row.size())
                                                .arg(m_types.size()));
    m_pending.push_back(std::move(row));
    if (int(m_pending.size()) == m_rowsPerBlock)
        flush();
}

void BlockWriter::flush()
{
    if (m_oneRow) {
        sendRows();
        return;
    }
    // A block is prepared once per size, and preparing a large one costs far more than running
    // it: the rest goes out in blocks of a power of two, so a writer prepares a handful of sizes
    // however its flushes fall.
    while (!m_pending.empty()) {
        int rows = 1;
        while (rows * 2 <= int(m_pending.size()))
            rows *= 2;
        send(rows);
    }
}

void BlockWriter::sendRows()
{
    // Looked up per batch: the connection may let a kept statement go between two.
    Statement &st = m_connection.rowStatement(m_rowSql);
    for (const std::vector<Value> &values : m_pending) {
        for (size_t i = 0; i < m_rowValueAt.size(); ++i)
            st.bind(int(i), values[size_t(m_rowValueAt[i])]);
        st.execute();
        if (m_options.requireMatch && st.affectedRows() == 0)
            throw DbError(ErrorCategory::Conflict, QStringLiteral("a row matched nothing"));
        ++m_sent;
    }
    m_pending.clear();
}

void BlockWriter::send(int rows)
{
    Statement &st = blockOf(rows);
    const int width = int(m_types.size());
    for (int r = 0; r < rows; ++r) {
        const std::vector<Value> &values = m_pending[size_t(r)];
        for (int k = 0; k < width; ++k)
            st.bind(r * width + k, values[size_t(k)]);
    }
    m_pending.erase(m_pending.begin(), m_pending.begin() + rows);
    if (m_options.requireMatch) {
        st.open();
        const std::int64_t missing = st.fetch() ? st.value(0).toInt() : rows;
        st.closeCursor();
        if (missing > 0)
            throw DbError(ErrorCategory::Conflict, QStringLiteral("%1 of %2 rows matched nothing").arg(missing).arg(rows));
    } else {
        st.execute();
    }
    m_sent += rows;
}

} // namespace tamarack::db
