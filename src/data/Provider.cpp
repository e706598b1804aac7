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
void checkStorable(const ChangeLog &log, const RowChange &change)
{
    for (int i = 0; i < log.fields.size(); ++i)
        if (auto message = unstorableTextMessage(log.fields[i], change.current[size_t(i)]))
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

    void write(const RowChange &change)
    {
        std::vector<Value> values;
        QByteArray key(1, char(change.state));
        const int n = int(m_log.fields.size());
        switch (change.state) {
        case RowState::Inserted:
            for (int i = 0; i < n; ++i) {
                const bool set = !change.current[size_t(i)].isNull();
                key += set ? '1' : '0';
                if (set)
                    values.push_back(change.current[size_t(i)]);
            }
            break;
        case RowState::Modified: {
            bool any = false;
            for (int i = 0; i < n; ++i) {
                const bool changed = !(change.current[size_t(i)] == change.original[size_t(i)]);
                key += changed ? '1' : '0';
                if (changed)
                    values.push_back(change.current[size_t(i)]);
                any |= changed;
            }
            if (!any)
                return;
            addOriginals(change, values);
            break;
        }
        case RowState::Deleted:
            addOriginals(change, values);
            break;
        case RowState::Unchanged:
            return;
        }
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
    // The original of every stored non-blob column identifies the row. Null originals match
    // through IS NOT DISTINCT FROM, so rows differing only in which columns are null share
    // one statement (a decimal's value goes twice: its tolerance and its null check).
    void addOriginals(const RowChange &change, std::vector<Value> &values) const
    {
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
        qsizetype k = 1;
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
            for (int i = 0; i < n; ++i) {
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
    std::map<QByteArray, std::unique_ptr<db::BlockWriter>> m_writers;
    RowState m_state = RowState::Unchanged;
};

} // namespace

QVector<FieldDef> fieldDefsOf(const db::Statement &query)
{
    QVector<FieldDef> defs;
    for (int i = 0; i < query.columnCount(); ++i) {
        const db::ColumnInfo info = query.columnInfo(i);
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

void fillDataSetInChunks(db::Connection &connection, DataSet &dataSet, const QString &sql, int chunk,
                         const std::function<void(DataSet &)> &each)
{
    db::Statement query(connection, sql);
    const QStringList columns = openInto(query, dataSet, {});
    for (bool more = true; more;) {
        int taken = 0;
        dataSet.loadRows(columns, [&](std::vector<Value> &row) {
            if (taken == chunk || !(more = query.fetch()))
                return false;
            row = query.row();
            ++taken;
            return true;
        });
        if (taken > 0)
            each(dataSet);
    }
    query.closeCursor();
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
    const ChangeLog log = dataSet.changeLog();
    for (const RowChange &change : log.changes) {
        if (change.state == RowState::Inserted || change.state == RowState::Modified)
            checkStorable(log, change);
    }

    TableWriter writer(connection, log, table);
    try {
        for (const RowChange &change : log.changes)
            writer.write(change);
        writer.flush();
    } catch (const db::DbError &e) {
        // A row that matched nothing was changed or deleted by someone else meanwhile.
        if (e.category() == db::ErrorCategory::Conflict)
            throw db::DbError(db::ErrorCategory::Conflict, messages::conflict());
        throw;
    }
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

bool commitDataSets(db::Connection &connection, const std::vector<TableWrite> &writes, QString *error,
                    const std::function<void()> &before, const std::function<void()> &after)
{
    const auto failure = runInOneTransaction(connection, [&] {
        if (before)
            before();
        for (const TableWrite &w : writes)
            applyUpdates(connection, *w.dataSet, w.table);
        if (after)
            after();
    });
    if (failure) {
        // Every dataset still holds its edits.
        if (error) {
            switch (failure->category()) {
            case db::ErrorCategory::TransactionOpen:
                *error = messages::transactionError();
                break;
            case db::ErrorCategory::Conflict:
            case db::ErrorCategory::Lock:
                *error = messages::conflict();
                break;
            case db::ErrorCategory::Transliteration:
                *error = failure->text();
                break;
            default:
                *error = messages::saveError() + QStringLiteral("\r\n\r\n") + db::failureExplanation(*failure, {});
            }
        }
        return false;
    }
    for (const TableWrite &w : writes)
        w.dataSet->mergeChangeLog();
    return true;
}

} // namespace tamarack::data
