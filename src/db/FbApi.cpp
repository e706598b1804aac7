/*
 * Bridges the Firebird interfaces to the program's own types: one lazily created master interface,
 * status wrappers that throw, and conversion of a failed status into a DbError. toDbError formats
 * the engine's text, takes the SQL code and walks the status vector into an EngineStatus whose
 * codes decide the error's category. endTransaction ends a transaction and turns only a failed
 * commit into a DbError.
 */
#include "db/FbApi.h"

#include "db/Connection.h"
#include "db/WireText.h"

#include <ibase.h>
#include <iberror.h>

#include <QByteArray>

#include <cstdlib>
#include <mutex>

namespace tamarack::db::fb {

using namespace Firebird;

IMaster *master()
{
    // The engine reads its lock folder when it loads: set it before anything loads it.
    static IMaster *m = (usePrivateLockFolder(), fb_get_master_interface());
    return m;
}

IUtil *util()
{
    return master()->getUtilInterface();
}

void shutdownAtExit()
{
    static std::once_flag once;
    // call_once keeps repeated calls from registering the exit handler more than once.
    std::call_once(once, [] { std::atexit([] { fb_shutdown(0, fb_shutrsn_app_stopped); }); });
}

Status::Status()
    : ThrowStatusWrapper(master()->getStatus())
{
}

Status::~Status()
{
    dispose();
}

namespace {

ErrorCategory categoryOf(ISC_STATUS code)
{
    switch (code) {
    case isc_update_conflict:
    case isc_deadlock:
        return ErrorCategory::Conflict;
    case isc_lock_conflict:
    case isc_lock_timeout:
        return ErrorCategory::Lock;
    case isc_transliteration_failed:
    case isc_malformed_string:
        return ErrorCategory::Transliteration;
    case isc_network_error:
    case isc_net_read_err:
    case isc_net_write_err:
    case isc_lost_db_connection:
    case isc_att_shutdown:
    case isc_shutdown:
    case isc_conn_lost:
        return ErrorCategory::ConnectionLost;
    default:
        return ErrorCategory::Other;
    }
}

// The telling code is often nested below a generic one, so look at all of them.
ErrorCategory categorize(const EngineStatus &status)
{
    // Codes are tried in the vector's order and the first one with a category wins, so a vector
    // holding isc_deadlock before isc_lock_conflict counts as Conflict.
    for (const long code : status.codes) {
        const ErrorCategory c = categoryOf(ISC_STATUS(code));
        if (c != ErrorCategory::Other)
            return c;
    }
    return ErrorCategory::Other;
}

EngineStatus engineStatusOf(const ISC_STATUS *s)
{
    EngineStatus status;
    // The vector is a run of kind/value pairs ending at isc_arg_end; a null vector gives an empty
    // status.
    while (s && *s != isc_arg_end) {
        const ISC_STATUS kind = *s++;
        if (kind == isc_arg_cstring) {
            // An isc_arg_cstring takes two slots after its kind, a length and a pointer, and
            // neither is kept.
            s += 2;
            continue;
        }
        const ISC_STATUS value = *s++;
        // A later interpreted text replaces an earlier one, every gds code is kept in order, and
        // only the first OS error is recorded.
        if (kind == isc_arg_interpreted && value)
            status.osText = QString::fromLocal8Bit(reinterpret_cast<const char *>(value));
        else if (kind == isc_arg_gds)
            status.codes.push_back(long(value));
        else if ((kind == isc_arg_unix || kind == isc_arg_win32) && !status.osError) {
            status.osError = long(value);
            status.osErrorIsWindows = kind == isc_arg_win32;
        }
    }
    return status;
}

} // namespace

DbError toDbError(IStatus *status)
{
    char buffer[2048];
    util()->formatStatus(buffer, sizeof buffer, status);
    const ISC_STATUS *vector = status->getErrors();
    const int sqlCode = vector ? int(isc_sqlcode(vector)) : 0;
    EngineStatus engine = engineStatusOf(vector);
    const ErrorCategory category = categorize(engine);
    return DbError(category, fromEngineText(buffer), std::move(engine), sqlCode);
}

void endTransaction(ITransaction *&transaction, bool commit)
{
    if (!transaction)
        return;
    // The caller's handle is cleared before the call, so it is null afterwards whether the call
    // succeeds or throws, and a second call does nothing.
    ITransaction *t = transaction;
    transaction = nullptr;
    Status status;
    try {
        if (commit)
            t->commit(&status);
        else
            t->rollback(&status);
    } catch (const FbException &e) {
        t->release();
        if (commit)
            throw toDbError(e);
    }
}

DbError toDbError(const FbException &e)
{
    return toDbError(e.getStatus());
}

} // namespace tamarack::db::fb
