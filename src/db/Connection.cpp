/*
 * Manages one Firebird attachment. attach builds a parameter block and either attaches or creates
 * through the dispatcher, first preparing the embedded engine when the database string names no
 * server. The connection owns two caches of prepared statements and a lazily started read-only
 * transaction. releaseKept frees these before the attachment goes, and any active transaction is
 * rolled back before detaching or dropping. close runs at the start of every attach and from the
 * destructor, so reattaching first ends the previous attachment.
 */
#include "db/Connection.h"

#include "db/FbApi.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "db/WireText.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <cstdlib>
#include <mutex>

#ifndef _WIN32
#include <dlfcn.h>
#include <unistd.h>
#endif

namespace tamarack::db {

using namespace Firebird;

bool isRemoteDatabase(const QString &database)
{
    // A UNC path such as \\host\share\db.fdb always names a server.
    if (database.startsWith(QLatin1String("\\\\")))
        return true;
    // "C:\..." is a drive letter, not a host.
    static const QRegularExpression hostPrefix(QStringLiteral("^[^:/\\\\]{2,}(/[0-9A-Za-z]+)?:"));
    // The prefix needs at least two characters without a colon or slash, then an optional /port,
    // then a colon: "srv:/data/a.fdb" and "srv/3051:/data/a.fdb" match, while "/data/a.fdb" has no
    // such prefix.
    return hostPrefix.match(database).hasMatch();
}

namespace {

// The client library unloads the engine at exit while a service's worker thread may still be
// winding down; keeping the engine's code mapped lets that thread end without a crash.
void pinEmbeddedEngine()
{
#ifndef _WIN32
    // call_once opens the library once however many attachments or services prepare the engine,
    // and RTLD_NODELETE keeps it mapped although the handle is dropped; nothing is pinned when the
    // plugin directory is unknown.
    static std::once_flag once;
    std::call_once(once, [] {
        const char *dir = fb::master()->getConfigManager()->getDirectory(IConfigManager::DIR_PLUGINS);
        if (dir)
            dlopen((QByteArray(dir) + "/libEngine12.so").constData(), RTLD_NOW | RTLD_NODELETE);
    });
#endif
}

} // namespace

void usePrivateLockFolder()
{
    if (qEnvironmentVariableIsSet("FIREBIRD_LOCK"))
        return;
#ifdef _WIN32
    const QString dir = QDir::tempPath() + QStringLiteral("/tamarack-firebird");
#else
    // The user id in the name gives each user a folder of their own, and the owner-only
    // permissions below shut others out of it.
    const QString dir = QDir::tempPath() + QStringLiteral("/tamarack-firebird-%1").arg(getuid());
#endif
    QDir().mkpath(dir);
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("FIREBIRD_LOCK", QFile::encodeName(dir));
}

void prepareEmbeddedEngine()
{
    usePrivateLockFolder();
    pinEmbeddedEngine();
}

Connection::Connection() = default;

Connection::~Connection()
{
    // close throws when detaching fails; a destructor must not let that escape, so the failure is
    // dropped.
    try {
        close();
    } catch (const DbError &) {
        // nothing sensible to report while tearing down
    }
}

bool Connection::isOpen() const
{
    return m_attachment != nullptr;
}

IAttachment *Connection::attachment() const
{
    if (!m_attachment)
        throw DbError(ErrorCategory::NotConnected, QStringLiteral("データベースに接続されていません。"));
    return m_attachment;
}

void Connection::open(const ConnectParams &params)
{
    attach(params, false, 0);
}

void Connection::openSettingForcedWrites(const ConnectParams &params, bool on)
{
    attach(params, false, 0, on ? 1 : 0);
}

void Connection::create(const ConnectParams &params, int pageSize)
{
    attach(params, true, pageSize, 0);
}

void Connection::attach(const ConnectParams &params, bool createNew, int pageSize, int forcedWrites)
{
    close();
    const bool remote = isRemoteDatabase(params.database);
    if (!remote)
        prepareEmbeddedEngine();
    fb::shutdownAtExit();

    fb::Status status;
    try {
        IXpbBuilder *dpb = fb::util()->getXpbBuilder(&status, IXpbBuilder::DPB, nullptr, 0);
        // Disposes the builder on every exit, including when a status check below throws
        // FbException.
        struct Dispose { IXpbBuilder *b; ~Dispose() { b->dispose(); } } disposeDpb{dpb};
        dpb->insertString(&status, isc_dpb_user_name, params.user.toUtf8().constData());
        dpb->insertString(&status, isc_dpb_password, params.password.toUtf8().constData());
        // Text travels in the database's own bytes; the program converts (see WireText.h).
        dpb->insertString(&status, isc_dpb_lc_ctype, ConnectionCharset);
        dpb->insertTag(&status, isc_dpb_utf8_filename);
        dpb->insertInt(&status, isc_dpb_sql_dialect, 3);
        if (!remote)
            dpb->insertString(&status, isc_dpb_config, "Providers=Engine12");
        // -1 (plain open) leaves the database's flag alone; create writes 0, and
        // openSettingForcedWrites writes 0 or 1.
        if (forcedWrites >= 0)
            dpb->insertInt(&status, isc_dpb_force_write, forcedWrites);
        if (createNew) {
            dpb->insertInt(&status, isc_dpb_page_size, pageSize);
            dpb->insertString(&status, isc_dpb_set_db_charset, "SJIS_0208");
        }
        const QByteArray path = params.database.toUtf8();
        fb::Ref<IProvider> provider(fb::master()->getDispatcher());
        const unsigned len = dpb->getBufferLength(&status);
        const unsigned char *buf = dpb->getBuffer(&status);
        m_attachment = createNew ? provider->createDatabase(&status, path.constData(), len, buf)
                                 : provider->attachDatabase(&status, path.constData(), len, buf);
    } catch (const FbException &e) {
        DbError error = fb::toDbError(e);
        error.setDatabase(params.database);
        throw error;
    }
    // Params are kept only after a successful attach; a failed one leaves m_attachment null
    // because close ran first.
    m_params = params;
}

Statement &Connection::readOnlyStatement(const QString &sql)
{
    auto it = m_kept.find(sql);
    if (it == m_kept.end()) {
        // Keyed by the exact SQL text; the read-only transaction mode is set once, when the
        // statement is first made.
        it = m_kept.emplace(sql, std::make_unique<Statement>(*this, sql)).first;
        it->second->useReadOnlyTransactionWhenAlone();
    }
    return *it->second;
}

Statement &Connection::rowStatement(const QString &sql)
{
    constexpr size_t MaxRowStatements = 256;
    auto it = m_rowStatements.find(sql);
    if (it == m_rowStatements.end()) {
        // At 256 texts the whole set is dropped rather than one entry evicted, so a reference from
        // an earlier call must not be held across a call with a new text.
        if (m_rowStatements.size() >= MaxRowStatements)
            m_rowStatements.clear();
        it = m_rowStatements.emplace(sql, std::make_unique<Statement>(*this, sql)).first;
    }
    return *it->second;
}

void Connection::releaseRowStatements()
{
    m_rowStatements.clear();
}

ITransaction *Connection::readOnlyTransaction()
{
    if (!m_readOnly)
        m_readOnly = Transaction::startReadOnly(*this);
    return m_readOnly;
}

void Connection::releaseKept()
{
    // Statements are freed before the read-only transaction is ended.
    m_rowStatements.clear();
    m_kept.clear();
    fb::endTransaction(m_readOnly, true);
}

void Connection::close()
{
    if (!m_attachment)
        return;
    try {
        releaseKept();
    } catch (const DbError &) {
        // the detach below ends what is left
    }
    if (m_active)
        m_active->rollback();
    fb::Status status;
    IAttachment *att = m_attachment;
    // Cleared before detaching so the connection counts as closed even when detach throws; on that
    // failure the interface is released instead.
    m_attachment = nullptr;
    try {
        att->detach(&status);
    } catch (const FbException &e) {
        att->release();
        throw fb::toDbError(e);
    }
}

void Connection::dropDatabase()
{
    IAttachment *att = attachment();
    releaseKept();
    if (m_active)
        m_active->rollback();
    fb::Status status;
    try {
        att->dropDatabase(&status); // releases the attachment on success
    } catch (const FbException &e) {
        throw fb::toDbError(e);
    }
    // Cleared only after a successful drop; when the drop throws, the connection stays attached
    // with its caches already released.
    m_attachment = nullptr;
}

} // namespace tamarack::db
