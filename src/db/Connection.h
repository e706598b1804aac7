#pragma once

#include <QString>
#include <map>
#include <memory>

namespace Firebird { class IAttachment; class ITransaction; }

namespace tamarack::db {

class Statement;
class Transaction;

struct ConnectParams {
    QString database;   // plain path: embedded engine; "host:path" or "\\host\path": server
    QString user;
    QString password;   // never logged
};

// True when the database string names a server ("host:path", "host/port:path", "\\host\path").
bool isRemoteDatabase(const QString &database);

// One attachment. The business rule "one open transaction per connection" lives
// here: Transaction refuses to start while another one is active.
class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    void open(const ConnectParams &params);
    // Opens and sets the database's forced-writes flag (each commit waits for the disk when on).
    void openSettingForcedWrites(const ConnectParams &params, bool on);
    void close();
    // Deletes the attached database file and closes the connection.
    void dropDatabase();
    bool isOpen() const;
    const QString &database() const { return m_params.database; }
    const ConnectParams &params() const { return m_params; }

    bool inTransaction() const { return m_active != nullptr; }
    Transaction *activeTransaction() const { return m_active; }

    // Creates a new database file (dialect 3, default character set SJIS_0208) and leaves
    // this connection attached to it. Fails when the file exists. Forced writes start off
    // for a fast build of the schema; open with openSettingForcedWrites(…, true) afterwards.
    void create(const ConnectParams &params, int pageSize = 8192);

    // A statement that changes no data and runs very often (a generator step: generators are
    // outside transactions), prepared once and kept until the connection closes. It runs in the
    // caller's transaction, or without one in a read-only transaction the connection keeps open,
    // which needs no commit and so no disk flush.
    Statement &readOnlyStatement(const QString &sql);
    // A data-changing statement a writer runs row by row, prepared once per text and kept for
    // the next commit (preparing a wide UPDATE costs far more than running it). A bounded set;
    // scripts that change the schema let them all go first.
    Statement &rowStatement(const QString &sql);
    void releaseRowStatements();

    // Internal to src/db.
    Firebird::IAttachment *attachment() const;
    Firebird::ITransaction *readOnlyTransaction();

private:
    friend class Transaction;
    void attach(const ConnectParams &params, bool createNew, int pageSize, int forcedWrites = -1);

    ConnectParams m_params;
    void releaseKept();

    Firebird::IAttachment *m_attachment = nullptr;
    Transaction *m_active = nullptr;
    std::map<QString, std::unique_ptr<Statement>> m_kept;
    std::map<QString, std::unique_ptr<Statement>> m_rowStatements;
    Firebird::ITransaction *m_readOnly = nullptr;
};

// Points the embedded engine's lock files at a private per-user folder unless
// FIREBIRD_LOCK is set (the shared default is not writable for ordinary users).
// Runs before the client library is first loaded (fb::master()).
void usePrivateLockFolder();

// The above, and keeps the engine's code loaded until exit; before the first
// embedded attachment or service.
void prepareEmbeddedEngine();

} // namespace tamarack::db
