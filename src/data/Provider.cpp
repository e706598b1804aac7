#include "data/Provider.h"

#include "core/ShiftJis.h"
#include "data/Messages.h"
#include "data/dataset/DataSet.h"
#include "db/BlockWriter.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/ErrorMessages.h"
#include "db/Statement.h"
#include "db/Transaction.h"

#include <map>
#include <memory>
#include <mutex>

namespace tamarack::data {

namespace {

FieldType fieldTypeOf(db::ColumnType t)
{
    switch (t) {
    case db::ColumnType::Integer:
    case db::ColumnType::Boolean:
        return FieldType::Integer;
    case db::ColumnType::Decimal:
        return FieldType::Decimal;
    case db::ColumnType::Timestamp:
    case db::ColumnType::Date:
        return FieldType::Timestamp;
    case db::ColumnType::Time:
        return FieldType::Time;
    case db::ColumnType::Blob:
        return FieldType::Blob;
    case db::ColumnType::Text:
    case db::ColumnType::TextBlob:
        return FieldType::Text;
    }
    return FieldType::Text;
}

QString titleOf(const FieldDef &f)
{
    return f.displayTitle();
}

// Checked here so the message can name the field; the server would only say "transliteration".
void checkStorable(const FieldDef &field, const Value &value)
{
    if (auto message = unstorableTextMessage(field, value))
        throw db::DbError(db::ErrorCategory::Transliteration, *message);
}

} // namespace

std::optional<QString> unstorableTextMessage(const FieldDef &f, const Value &value)
{
    if (f.type != FieldType::Text || !f.isStored())
        return std::nullopt;
    const auto *text = std::get_if<QString>(&value.storage());
    if (!text)
        return std::nullopt;
    const std::optional<QByteArray> bytes = encodeForDatabase(*text);
    if (!bytes) {
        return QStringLiteral("%1に登録できない文字「%2」が含まれています。")
            .arg(titleOf(f), characterAt(*text, firstCharNotStorable(*text).value_or(0)));
    }
    // The engine counts bytes: a full-width character takes two.
    if (f.length > 0 && bytes->size() > f.length) {
        return QStringLiteral("%1は半角%2文字（全角%3文字）以内で入力してください。")
            .arg(titleOf(f))
            .arg(f.length)
            .arg(f.length / 2);
    }
    return std::nullopt;
}

std::optional<std::pair<QString, QString>> firstUnstorableField(DataSet &dataSet)
{
    for (int i = 0; i < dataSet.fieldCount(); ++i) {
        const Field field = dataSet.field(i);
        if (auto message = unstorableTextMessage(field.def(), field.value()))
            return std::pair{field.name(), *message};
    }
    return std::nullopt;
}

namespace {

// The statements of one save to one table. A statement is made once per kind and column set
// (the columns an insert fills, an update changes, the originals that are null), and
// consecutive rows of the same statement go to the engine together, in their order.
class TableWriter {
public:
    TableWriter(db::Connection &c, const ChangeLog &log, const QString &table) : m_connection(c), m_log(log), m_table(table) {}

    // Values going to the database are checked on the way; a modified row's unchanged values
    // came from it.
    void write(const RowChangeView &change)
    {
        std::vector<Value> values;
        QByteArray &key = m_pattern;
        const int n = int(m_log.fields.size());
        key.resize(n + 2); // the kind, how the row is found, a mark per column
        char *mark = key.data();
        *mark++ = char(change.state);
        const bool versioned = byVersion(change);
        switch (change.state) {
        case RowState::Inserted:
            for (int i = 0; i < n; ++i) {
                const Value &value = change.current[size_t(i)];
                const bool set = !value.isNull();
                *mark++ = set ? '1' : '0';
                if (set) {
                    checkStorable(m_log.fields[i], value);
                    values.push_back(value);
                }
            }
            break;
        case RowState::Modified: {
            *mark++ = versioned ? 'v' : 'c';
            bool any = false;
            for (int i = 0; i < n; ++i) {
                const Value &value = change.current[size_t(i)];
                const bool changed = !(value == change.original[size_t(i)]);
                *mark++ = changed ? '1' : '0';
                if (changed) {
                    checkStorable(m_log.fields[i], value);
                    values.push_back(value);
                }
                any |= changed;
            }
            if (!any)
                return;
            addOriginals(change, versioned, values);
            break;
        }
        case RowState::Deleted:
            *mark++ = versioned ? 'v' : 'c';
            addOriginals(change, versioned, values);
            break;
        case RowState::Unchanged:
            return;
        }
        key.truncate(mark - key.constData());
        // Rows of one kind gather per column pattern however the patterns interleave, so
        // each goes out in full blocks; a new kind first sends everything before it
        // (deletes before the inserts that may reuse their unique values).
        if (change.state != m_state)
            flush();
        m_state = change.state;
        auto it = m_writers.find(key);
        if (it == m_writers.end())
            it = m_writers.emplace(key, makeWriter(change.state, key)).first;
        it->second->add(std::move(values));
    }

    void flush()
    {
        for (auto &[key, writer] : m_writers)
            writer->flush();
    }

private:
    // The columns of the table's primary key, read once per database and table: a batch saves
    // the same tables once per document.
    static QStringList primaryKeyOf(db::Connection &c, const QString &table)
    {
        static std::mutex mutex;
        static std::map<std::pair<QString, QString>, QStringList> known;
        const std::pair<QString, QString> at{c.database(), table.toUpper()};
        {
            std::lock_guard lock(mutex);
            if (auto it = known.find(at); it != known.end())
                return it->second;
        }
        db::Statement q(c, QStringLiteral("SELECT TRIM(S.RDB$FIELD_NAME) FROM RDB$RELATION_CONSTRAINTS RC "
                                          "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = RC.RDB$INDEX_NAME "
                                          "WHERE RC.RDB$RELATION_NAME = :T AND RC.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' "
                                          "ORDER BY S.RDB$FIELD_POSITION"));
        q.bind(QStringLiteral("T"), Value(at.second));
        q.open();
        QStringList names;
        while (q.fetch())
            names << q.value(0).toText();
        std::lock_guard lock(mutex);
        known[at] = names;
        return names;
    }

    // The stored fields of the table's primary key; empty when the table has none or the
    // dataset lacks one of its columns.
    static std::vector<int> keyFieldsOf(db::Connection &c, const ChangeLog &log, const QString &table)
    {
        std::vector<int> key;
        for (const QString &name : primaryKeyOf(c, table)) {
            const int at = log.fieldIndex(name);
            if (at < 0 || log.fields[at].type == FieldType::Blob || log.fields[at].type == FieldType::Decimal)
                return {};
            key.push_back(at);
        }
        return key;
    }

    // A row read with its record version is found by key and version: any write by another
    // transaction since the read gave it a new version, whichever columns it changed.
    bool byVersion(const RowChangeView &change)
    {
        if (!change.version)
            return false;
        if (!m_key)
            m_key = keyFieldsOf(m_connection, m_log, m_table);
        return !m_key->empty();
    }

    // By key and version, or else the original of every stored non-blob column identifies the
    // row. Null originals match through IS NOT DISTINCT FROM, so rows differing only in which
    // columns are null share one statement (a decimal's value goes twice: its tolerance and its
    // null check).
    void addOriginals(const RowChangeView &change, bool versioned, std::vector<Value> &values) const
    {
        if (versioned) {
            for (int i : *m_key)
                values.push_back(change.original[size_t(i)]);
            values.push_back(Value(*change.version));
            return;
        }
        for (int i = 0; i < m_log.fields.size(); ++i) {
            const FieldType type = m_log.fields[i].type;
            if (type == FieldType::Blob)
                continue;
            values.push_back(change.original[size_t(i)]);
            if (type == FieldType::Decimal)
                values.push_back(change.original[size_t(i)]);
        }
    }

    std::unique_ptr<db::BlockWriter> makeWriter(RowState state, const QByteArray &key) const
    {
        QStringList types;
        auto value = [&types, this](int field) {
            types << QStringLiteral("TYPE OF COLUMN %1.%2").arg(m_table, m_log.fields[field].name);
            return QStringLiteral(":P%1").arg(types.size() - 1);
        };
        const int n = int(m_log.fields.size());
        const bool versioned = state != RowState::Inserted && key[1] == 'v';
        qsizetype k = state == RowState::Inserted ? 1 : 2;
        QString sql;
        if (state == RowState::Inserted) {
            QStringList names, marks;
            for (int i = 0; i < n; ++i, ++k) {
                if (key[k] == '1') {
                    names << m_log.fields[i].name;
                    marks << value(i);
                }
            }
            sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(m_table, names.join(u", "), marks.join(u", "));
        } else {
            QStringList sets;
            if (state == RowState::Modified) {
                for (int i = 0; i < n; ++i, ++k) {
                    if (key[k] == '1')
                        sets << m_log.fields[i].name + QStringLiteral(" = ") + value(i);
                }
            }
            // Doubles match within half the last stored decimal (the database keeps them in binary).
            QStringList terms;
            if (versioned) {
                for (int i : *m_key)
                    terms << m_log.fields[i].name + QStringLiteral(" = ") + value(i);
                types << QStringLiteral("BIGINT");
                terms << RowVersionColumn.toString() + QStringLiteral(" = :P%1").arg(types.size() - 1);
            }
            for (int i = 0; i < n && !versioned; ++i) {
                const FieldDef &f = m_log.fields[i];
                if (f.type == FieldType::Blob)
                    continue;
                if (f.type == FieldType::Decimal) {
                    const QString near = value(i);
                    terms << QStringLiteral("(ABS(%1 - %2) < 0.00005 OR %1 IS NOT DISTINCT FROM %3)").arg(f.name, near, value(i));
                } else {
                    terms << f.name + QStringLiteral(" IS NOT DISTINCT FROM ") + value(i);
                }
            }
            const QString where = terms.join(QStringLiteral(" AND "));
            sql = state == RowState::Modified
                      ? QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(m_table, sets.join(u", "), where)
                      : QStringLiteral("DELETE FROM %1 WHERE %2").arg(m_table, where);
        }
        db::BlockWriter::Options options;
        options.requireMatch = state != RowState::Inserted;
        return std::make_unique<db::BlockWriter>(m_connection, sql, types, options);
    }

    db::Connection &m_connection;
    const ChangeLog &m_log;
    const QString &m_table;
    std::optional<std::vector<int>> m_key; // read when the first versioned row is written
    std::map<QByteArray, std::unique_ptr<db::BlockWriter>> m_writers;
    QByteArray m_pattern; // the row's statement: its kind and which columns it writes
    RowState m_state = RowState::Unchanged;
};

} // namespace

QVector<FieldDef> fieldDefsOf(const db::Statement &query)
{
    QVector<FieldDef> defs;
    for (int i = 0; i < query.columnCount(); ++i) {
        const db::ColumnInfo info = query.columnInfo(i);
        if (info.name == RowVersionColumn)
            continue; // the rows' record version, not a column to write
        FieldDef f;
        f.name = info.name;
        f.type = fieldTypeOf(info.type);
        f.length = info.type == db::ColumnType::Text ? info.length : 0;
        defs << f;
    }
    return defs;
}

namespace {

// Opens the query and gives the dataset its fields when it has none; returns the query's column names.
QStringList openInto(db::Statement &query, DataSet &dataSet, const Params &params)
{
    for (const auto &[name, value] : params)
        query.bind(name, value);
    query.open();
    if (dataSet.fieldCount() == 0) {
        dataSet.close();
        dataSet.setFieldDefs(fieldDefsOf(query));
    }
    QStringList columns;
    for (int i = 0; i < query.columnCount(); ++i)
        columns << query.columnName(i);
    return columns;
}

} // namespace

void fillDataSet(db::Statement &query, DataSet &dataSet, const Params &params)
{
    const QStringList columns = openInto(query, dataSet, params);
    dataSet.loadRows(columns, [&query](std::vector<Value> &row) {
        if (!query.fetch())
            return false;
        row = query.row();
        return true;
    });
    query.closeCursor();
}

QueryStream::QueryStream(db::Connection &connection, DataSet &dataSet, const QString &sql, const Params &params)
    : m_query(std::make_unique<db::Statement>(connection, sql)), m_dataSet(dataSet)
{
    m_columns = openInto(*m_query, dataSet, params);
}

QueryStream::~QueryStream() = default;

int QueryStream::fill(int limit, const std::function<bool(const std::vector<Value> &row)> &accept)
{
    int taken = 0;
    m_dataSet.loadRows(m_columns, [&](std::vector<Value> &row) {
        if (taken == limit)
            return false;
        if (m_held) {
            row = std::move(*m_held);
            m_held.reset();
        } else {
            if (m_atEnd || !m_query->fetch()) {
                m_atEnd = true;
                return false;
            }
            row = m_query->row();
        }
        if (accept && !accept(row)) {
            m_held = std::move(row);
            return false;
        }
        ++taken;
        return true;
    });
    return taken;
}

void fillDataSetInChunks(db::Connection &connection, DataSet &dataSet, const QString &sql, int chunk,
                         const std::function<void(DataSet &)> &each)
{
    QueryStream rows(connection, dataSet, sql);
    while (rows.fill(chunk) > 0)
        each(dataSet);
}

void fillDataSet(db::Connection &connection, DataSet &dataSet, const QString &sql, const Params &params)
{
    db::Statement query(connection, sql);
    fillDataSet(query, dataSet, params);
}

void applyUpdates(db::Connection &connection, DataSet &dataSet, const QString &table)
{
    if (!connection.inTransaction())
        throw db::DbError(db::ErrorCategory::Other, QStringLiteral("applyUpdates needs an open transaction"));
    ChangeLog log; // the fields; the changes are read one at a time
    log.fields = dataSet.storedFields();
    TableWriter writer(connection, log, table);
    try {
        dataSet.forEachChange([&writer](const RowChangeView &change) { writer.write(change); });
        writer.flush();
    } catch (const db::DbError &e) {
        // A row that matched nothing was changed or deleted by someone else meanwhile.
        if (e.category() == db::ErrorCategory::Conflict)
            throw db::DbError(db::ErrorCategory::Conflict, messages::conflict());
        throw;
    }
}

std::int64_t currentTransaction(db::Connection &connection)
{
    return db::scalar(connection, QStringLiteral("SELECT CURRENT_TRANSACTION FROM RDB$DATABASE")).toInt();
}

std::optional<db::DbError> runInOneTransaction(db::Connection &connection, const std::function<void()> &work)
{
    try {
        db::Transaction tr(connection); // refuses while another transaction is open
        work();
        tr.commit();
    } catch (const db::DbError &e) {
        return e; // rolled back on unwinding
    }
    return std::nullopt;
}

QString saveFailureMessage(const db::DbError &failure)
{
    switch (failure.category()) {
    case db::ErrorCategory::TransactionOpen:
        return messages::transactionError();
    case db::ErrorCategory::Conflict:
    case db::ErrorCategory::Lock:
        return messages::conflict();
    case db::ErrorCategory::Transliteration:
        return failure.text();
    default:
        return messages::saveError() + QStringLiteral("\r\n\r\n") + db::failureExplanation(failure, {});
    }
}

bool commitDataSets(db::Connection &connection, const std::vector<TableWrite> &writes, QString *error,
                    const std::function<void()> &before, const std::function<void()> &after)
{
    std::optional<std::int64_t> writer;
    const auto failure = runInOneTransaction(connection, [&] {
        if (before)
            before();
        for (const TableWrite &w : writes)
            applyUpdates(connection, *w.dataSet, w.table);
        if (after)
            after();
        writer = currentTransaction(connection);
    });
    if (failure) {
        // Every dataset still holds its edits.
        if (error)
            *error = saveFailureMessage(*failure);
        return false;
    }
    for (const TableWrite &w : writes)
        w.dataSet->mergeChangeLog(writer);
    return true;
}

} // namespace tamarack::data
