#pragma once

#include "core/Value.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace tamarack::db {

class Connection;
class Statement;

// Runs one statement for many rows with few round trips: the rows are gathered into
// EXECUTE BLOCK statements of many rows each (the engine has no batch interface), each
// block size prepared once. With the embedded engine there is no round trip to save and a
// wide block costs far more to prepare than it saves, so each row runs the one-row statement.
// Runs in the connection's active transaction.
//
//   BlockWriter w(c, "INSERT INTO T_ZIP (ZIPCODE, TYOUIKI) VALUES (:P0, :P1)",
//                 {"TYPE OF COLUMN T_ZIP.ZIPCODE", "TYPE OF COLUMN T_ZIP.TYOUIKI"});
//   w.add({Value(code), Value(area)}); ...; w.flush();
class BlockWriter {
public:
    struct Options {
        int rowsPerBlock = 200;
        // Each row must change at least one row; flush() throws DbError(Conflict) otherwise.
        bool requireMatch = false;
    };

    // `rowSql` is the statement for one row; it names its values :P0, :P1, ... (as often as it
    // needs them); `types` declares each value's type, e.g. "TYPE OF COLUMN T_ZIP.ZIPCODE".
    BlockWriter(Connection &connection, QString rowSql, QStringList types, Options options);
    BlockWriter(Connection &connection, QString rowSql, QStringList types);
    ~BlockWriter();
    BlockWriter(const BlockWriter &) = delete;
    BlockWriter &operator=(const BlockWriter &) = delete;

    // Gathers one row (types.size() values); sends a block when it is full.
    void add(std::vector<Value> row);
    // Sends the rows gathered so far.
    void flush();

    int rowsPerBlock() const { return m_rowsPerBlock; }
    std::int64_t rowsSent() const { return m_sent; }

    // The statement text of a block of `rows` rows.
    QString blockSql(int rows) const;

private:
    Statement &blockOf(int rows);
    void send(int rows);
    void sendRows();

    Connection &m_connection;
    QString m_rowSql;
    QStringList m_types;
    Options m_options;
    int m_rowsPerBlock = 1;
    std::vector<std::vector<Value>> m_pending;
    std::map<int, std::unique_ptr<Statement>> m_blocks; // by rows
    bool m_oneRow = false;                              // embedded: the one-row statement, kept by the connection
    std::vector<int> m_rowValueAt;                      // its parameter i takes value m_rowValueAt[i]
    std::int64_t m_sent = 0;
};

} // namespace tamarack::db
