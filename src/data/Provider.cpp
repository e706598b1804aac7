#include "data/Provider.h"

#include "core/ShiftJis.h"
#include "data/Messages.h"
#include "data/dataset/DataSet.h"
#include "db/Connection.h"
#include "db/DbError.h"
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

// Prepared statements reused across the rows of one save.
class StatementCache {
public:
    explicit StatementCache(db::Connection &c) : m_connection(c) {}
    db::Statement &get(const QString &sql)
    {
        auto it = m_statements.find(sql);
        if (it == m_statements.end())
            it = m_statements.emplace(sql, std::make_unique<db::Statement>(m_connection, sql)).first;
        return *it->second;
    }

private:
    db::Connection &m_connection;
    std::map<QString, std::unique_ptr<db::Statement>> m_statements;
};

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

// WHERE part matching a row's original values: null as IS NULL, doubles within
// half the last stored decimal (the database keeps them in binary), the rest by equality.
QString whereOriginal(const ChangeLog &log, const RowChange &change, std::vector<Value> &params)
{
    QStringList terms;
    for (int i = 0; i < log.fields.size(); ++i) {
        const FieldDef &f = log.fields[i];
        if (f.type == FieldType::Blob)
            continue;
        const Value &v = change.original[size_t(i)];
        if (v.isNull()) {
            terms << f.name + QStringLiteral(" IS NULL");
        } else if (f.type == FieldType::Decimal) {
            terms << QStringLiteral("ABS(%1 - ?) < 0.00005").arg(f.name);
            params.push_back(v);
        } else {
            terms << f.name + QStringLiteral(" = ?");
            params.push_back(v);
        }
    }
    return terms.join(QStringLiteral(" AND "));
}

std::int64_t run(db::Statement &st, const std::vector<Value> &params)
{
    for (size_t i = 0; i < params.size(); ++i)
        st.bind(int(i), params[i]);
    return st.execute();
}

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

void fillDataSet(db::Connection &connection, DataSet &dataSet, const QString &sql, const Params &params)
{
    db::Statement query(connection, sql);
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
    dataSet.loadRows(columns, [&query](std::vector<Value> &row) {
        if (!query.fetch())
            return false;
        row = query.row();
        return true;
    });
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

    StatementCache cache(connection);
    for (const RowChange &change : log.changes) {
        std::vector<Value> params;
        switch (change.state) {
        case RowState::Inserted: {
            QStringList names, marks;
            for (int i = 0; i < log.fields.size(); ++i) {
                if (change.current[size_t(i)].isNull())
                    continue;
                names << log.fields[i].name;
                marks << QStringLiteral("?");
                params.push_back(change.current[size_t(i)]);
            }
            const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                    .arg(table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
            run(cache.get(sql), params);
            break;
        }
        case RowState::Modified: {
            QStringList sets;
            for (int i = 0; i < log.fields.size(); ++i) {
                if (change.current[size_t(i)] == change.original[size_t(i)])
                    continue;
                sets << log.fields[i].name + QStringLiteral(" = ?");
                params.push_back(change.current[size_t(i)]);
            }
            if (sets.isEmpty())
                break;
            const QString where = whereOriginal(log, change, params);
            const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(table, sets.join(QStringLiteral(", ")), where);
            if (run(cache.get(sql), params) == 0)
                throw db::DbError(db::ErrorCategory::Conflict, messages::conflict());
            break;
        }
        case RowState::Deleted: {
            const QString where = whereOriginal(log, change, params);
            const QString sql = QStringLiteral("DELETE FROM %1 WHERE %2").arg(table, where);
            if (run(cache.get(sql), params) == 0)
                throw db::DbError(db::ErrorCategory::Conflict, messages::conflict());
            break;
        }
        case RowState::Unchanged:
            break;
        }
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
                    const std::function<void()> &before)
{
    const auto failure = runInOneTransaction(connection, [&] {
        if (before)
            before();
        for (const TableWrite &w : writes)
            applyUpdates(connection, *w.dataSet, w.table);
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
                *error = messages::saveError() + QStringLiteral("\r\n\r\n") + failure->text();
            }
        }
        return false;
    }
    for (const TableWrite &w : writes)
        w.dataSet->mergeChangeLog();
    return true;
}

} // namespace tamarack::data
