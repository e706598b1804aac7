/*
 * Starts and ends Firebird transactions for a Connection. A Transaction object registers itself as
 * the connection's active transaction, which Statement then runs in, and only one can be active at
 * a time. startDetached and startReadOnly return bare handles that are not registered, and their
 * callers end them. rollback() is the destructor's default, so a Transaction that is never
 * committed is rolled back.
 */
#include "db/Transaction.h"

#include "db/Connection.h"
#include "db/FbApi.h"

namespace tamarack::db {

using namespace Firebird;

namespace {

// Read committed with record versions and waiting on lock conflicts, as a write transaction or,
// when readOnly is set, a read-only one; engine errors come back as DbError.
ITransaction *startReadCommitted(IAttachment *att, bool readOnly = false)
{
    static const unsigned char tpb[] = {
        isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version, isc_tpb_wait,
    };
    static const unsigned char readOnlyTpb[] = {
        isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version, isc_tpb_wait,
    };
    fb::Status status;
    if (readOnly) {
        try {
            return att->startTransaction(&status, sizeof readOnlyTpb, readOnlyTpb);
        } catch (const FbException &e) {
            throw fb::toDbError(e);
        }
    }
    try {
        return att->startTransaction(&status, sizeof tpb, tpb);
    } catch (const FbException &e) {
        throw fb::toDbError(e);
    }
}

} // namespace

Transaction::Transaction(Connection &connection)
    : m_connection(connection)
{
    if (connection.inTransaction())
        throw DbError(ErrorCategory::TransactionOpen, QStringLiteral("トランザクションエラーが発生しました。"));
    m_handle = startReadCommitted(connection.attachment());
    connection.m_active = this;
}

// A read-only snapshot (concurrency) transaction that reserves each named table for protected read
// when it starts. Table names are passed as UTF-8, and the wait on locks is bounded by
// lockTimeoutSeconds. The builder is disposed on success and on failure.
Transaction::Transaction(Connection &connection, const QStringList &tables, int lockTimeoutSeconds)
    : m_connection(connection)
{
    if (connection.inTransaction())
        throw DbError(ErrorCategory::TransactionOpen, QStringLiteral("トランザクションエラーが発生しました。"));
    fb::Status status;
    IXpbBuilder *tpb = nullptr;
    try {
        tpb = fb::util()->getXpbBuilder(&status, IXpbBuilder::TPB, nullptr, 0);
        tpb->insertTag(&status, isc_tpb_read);
        tpb->insertTag(&status, isc_tpb_concurrency);
        tpb->insertTag(&status, isc_tpb_wait);
        tpb->insertInt(&status, isc_tpb_lock_timeout, lockTimeoutSeconds);
        for (const QString &table : tables) {
            tpb->insertString(&status, isc_tpb_lock_read, table.toUtf8().constData());
            tpb->insertTag(&status, isc_tpb_protected);
        }
        m_handle = connection.attachment()->startTransaction(&status, tpb->getBufferLength(&status), tpb->getBuffer(&status));
        tpb->dispose();
    } catch (const FbException &e) {
        if (tpb)
            tpb->dispose();
        throw fb::toDbError(e);
    }
    connection.m_active = this;
}

Transaction::~Transaction()
{
    try {
        rollback();
    } catch (const DbError &) {
        // the connection may be gone; the server rolls back for us then
    }
}

ITransaction *Transaction::startDetached(Connection &connection)
{
    return startReadCommitted(connection.attachment());
}

ITransaction *Transaction::startReadOnly(Connection &connection)
{
    return startReadCommitted(connection.attachment(), true);
}

// Unregisters only when this object is still the active one, and drops the handle so commit and
// rollback become no-ops.
void Transaction::finish()
{
    if (m_connection.m_active == this)
        m_connection.m_active = nullptr;
    m_handle = nullptr;
}

void Transaction::commit()
{
    if (!m_handle)
        return;
    fb::Status status;
    try {
        m_handle->commit(&status); // releases the handle on success
    } catch (const FbException &e) {
        throw fb::toDbError(e);
    }
    // finish runs only after a successful commit. A failed commit therefore leaves the transaction
    // active with its handle, and the destructor's rollback can still end it.
    finish();
}

void Transaction::rollback()
{
    if (!m_handle)
        return;
    fb::Status status;
    ITransaction *handle = m_handle;
    // Unregisters before rolling back, so the connection is free for a new Transaction even when
    // the rollback throws; on failure the handle is released here.
    finish();
    try {
        handle->rollback(&status);
    } catch (const FbException &e) {
        handle->release();
        throw fb::toDbError(e);
    }
}

} // namespace tamarack::db
