#pragma once

#include "core/Value.h"
#include "db/DbError.h"
#include "data/dataset/FieldDef.h"

#include <QString>
#include <QVector>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace tamarack::db { class Connection; class Statement; }

namespace tamarack::data {

class DataSet;

using Params = std::vector<std::pair<QString, Value>>;

// The message naming a stored text field whose value the database cannot hold (a character
// it refuses, or more bytes than the column); nothing when it fits.
std::optional<QString> unstorableTextMessage(const FieldDef &field, const Value &value);

// The first field of the current row that unstorableTextMessage refuses: its name and the
// message. Windows check this before the first query that would carry the text.
std::optional<std::pair<QString, QString>> firstUnstorableField(DataSet &dataSet);

// Field definitions of a query's columns (all stored).
QVector<FieldDef> fieldDefsOf(const db::Statement &query);

// Runs the query and loads every row into the dataset. A dataset without field
// definitions takes the query's columns; one with definitions keeps its own
// (calculated and in-memory fields start null).
void fillDataSet(db::Connection &connection, DataSet &dataSet, const QString &sql, const Params &params = {});
// The same with a statement prepared once by the caller, for a query run again and again.
void fillDataSet(db::Statement &query, DataSet &dataSet, const Params &params = {});
// The query's rows `chunk` at a time: the dataset is refilled with each chunk and `each` called with it,
// so that a printout of any size holds one chunk of rows at a time.
void fillDataSetInChunks(db::Connection &connection, DataSet &dataSet, const QString &sql, int chunk,
                         const std::function<void(DataSet &)> &each);

// An open query whose rows a dataset takes a part at a time: each fill replaces the dataset's
// rows with the next ones, so that work over any number of rows holds one part.
class QueryStream {
public:
    // Gives a dataset without field definitions the query's columns.
    QueryStream(db::Connection &connection, DataSet &dataSet, const QString &sql, const Params &params = {});
    ~QueryStream();
    QueryStream(const QueryStream &) = delete;
    QueryStream &operator=(const QueryStream &) = delete;

    // Loads the next rows, at most `limit`, while `accept` takes them (the row it refuses is
    // the first of the next fill). Returns the number loaded: 0 at the end of the rows.
    int fill(int limit, const std::function<bool(const std::vector<Value> &row)> &accept = {});
    int columnIndex(const QString &name) const { return int(m_columns.indexOf(name)); }

private:
    std::unique_ptr<db::Statement> m_query;
    DataSet &m_dataSet;
    QStringList m_columns;
    std::optional<std::vector<Value>> m_held; // fetched and refused by the last fill
    bool m_atEnd = false;
};

// Writes the dataset's pending changes to `table` in the connection's active
// transaction (required): INSERT for new rows, UPDATE and DELETE matched on the
// primary key and the record version for rows read with one (the query selected
// RDB$RECORD_VERSION), else on the original value of every stored non-blob column.
// A row's version changes with any write by any transaction, ours included: a save
// must not write a versioned row by another statement too. A row that matches nothing throws
// DbError(Conflict); text the database cannot hold, or too long for its column,
// throws DbError(Transliteration) with a message naming the field, before anything
// is sent. The change log is left as it is; merge it after the commit.
void applyUpdates(db::Connection &connection, DataSet &dataSet, const QString &table);

// The number of the connection's active transaction: the record version of every row it writes
// (for DataSet::mergeChangeLog after its commit).
std::int64_t currentTransaction(db::Connection &connection);

// Runs `work` in one transaction by the rule every save and bulk change follows: refused
// (DbError TransactionOpen) while the connection already has an open transaction, committed
// when `work` returns, rolled back on any DbError, which is returned.
std::optional<db::DbError> runInOneTransaction(db::Connection &connection, const std::function<void()> &work);

// The system's message for a save that failed with `failure`.
QString saveFailureMessage(const db::DbError &failure);

// One save of several datasets in one transaction, by the rule every save follows:
// refused when the connection already has an open transaction; rolled back whole on
// any failure, with every dataset keeping its pending changes; logs merged after
// the commit. Returns false with *error set to the system's message on failure.
struct TableWrite {
    DataSet *dataSet;
    QString table;
};
// `before` runs first inside the same transaction (statements the save must carry with it),
// `after` last (the history of what the writes changed).
bool commitDataSets(db::Connection &connection, const std::vector<TableWrite> &writes, QString *error = nullptr,
                    const std::function<void()> &before = {}, const std::function<void()> &after = {});

} // namespace tamarack::data
