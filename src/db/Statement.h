#pragma once

#include "core/Value.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

namespace tamarack::db {

class Connection;

enum class ColumnType { Text, Integer, Decimal, Timestamp, Date, Time, Blob, TextBlob, Boolean };

struct ColumnInfo {
    QString name;
    ColumnType type = ColumnType::Text;
    int length = 0;       // bytes for text (Shift-JIS: two a full-width character)
    bool nullable = true;
};

// A prepared statement with positional ('?') or named (':NAME') parameters.
// It runs in the connection's active transaction, or, when there is none, in a
// short transaction of its own that ends with the execution or the cursor.
class Statement {
public:
    Statement(Connection &connection, const QString &sql);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    int parameterCount() const;
    void bind(int index, const Value &value);
    void bind(const QString &name, const Value &value); // every occurrence of :NAME
    void clearBindings();

    // Non-cursor statements (DML, DDL, EXECUTE PROCEDURE); output parameters are read
    // with value() afterwards.
    void execute();
    // Rows the last INSERT/UPDATE/DELETE affected; asks the engine (a round trip to a server),
    // so only callers that check it do.
    std::int64_t affectedRows() const;

    // Internal to src/db: without a caller's transaction, run in the connection's read-only one
    // (statements that change no data, such as generator steps) instead of committing one's own.
    void useReadOnlyTransactionWhenAlone();

    // Cursor statements.
    void open();
    bool fetch();
    void closeCursor();

    bool isSelect() const;
    int columnCount() const;
    QString columnName(int index) const;
    int columnIndex(const QString &name) const; // -1 when absent
    ColumnInfo columnInfo(int index) const;
    const Value &value(int index) const;
    const Value &value(const QString &name) const;
    const std::vector<Value> &row() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Convenience: one statement with named parameters, no result.
void exec(Connection &connection, const QString &sql,
                  const std::vector<std::pair<QString, Value>> &params = {});

// The statement in `slot`, prepared there on first use and kept for the next.
Statement &prepareOnce(Connection &connection, std::unique_ptr<Statement> &slot, const QString &sql);

// First column of the first row, or a null Value.
Value scalar(Connection &connection, const QString &sql,
             const std::vector<std::pair<QString, Value>> &params = {});

} // namespace tamarack::db
