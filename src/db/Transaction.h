#pragma once

#include <QStringList>

namespace Firebird { class ITransaction; }

namespace tamarack::db {

class Connection;

// Read committed, record version, wait. The destructor rolls back unless commit() ran.
// A Transaction on a connection that already has one throws DbError(TransactionOpen).
class Transaction {
public:
    explicit Transaction(Connection &connection);
    // A read-only snapshot that reserves `tables` (protected read): until it ends no other
    // transaction writes them, and it waits at most `lockTimeoutSeconds` for those that have
    // written them to end (DbError of the Lock category after that).
    Transaction(Connection &connection, const QStringList &tables, int lockTimeoutSeconds);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit();
    void rollback();
    bool isActive() const { return m_handle != nullptr; }
    Connection &connection() const { return m_connection; }

    Firebird::ITransaction *handle() const { return m_handle; }

    // A transaction that is not the connection's active one: short reads and DDL steps.
    static Firebird::ITransaction *startDetached(Connection &connection);
    // Read only, read committed: the engine counts it committed from its start, so it may stay
    // open without holding back anything and ends without writing.
    static Firebird::ITransaction *startReadOnly(Connection &connection);

private:
    void finish();

    Connection &m_connection;
    Firebird::ITransaction *m_handle = nullptr;
};

} // namespace tamarack::db
