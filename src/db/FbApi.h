#pragma once

// Internal to src/db: the only place that includes the Firebird interfaces.
#include <firebird/Interface.h>

#include "db/DbError.h"

#include <QString>

namespace tamarack::db::fb {

Firebird::IMaster *master();
Firebird::IUtil *util();

// Stops the engine's threads before the process unloads the client library; without it an
// embedded engine thread can still be running when its code is unloaded at exit.
void shutdownAtExit();

// Status wrapper that throws Firebird::FbException; convert with toDbError().
class Status : public Firebird::ThrowStatusWrapper {
public:
    Status();
    ~Status();
};

DbError toDbError(const Firebird::FbException &e);

// Commits or rolls back and forgets the handle; a failed commit throws DbError, a failed
// rollback is dropped (the engine undoes the work when the attachment goes).
void endTransaction(Firebird::ITransaction *&transaction, bool commit);
DbError toDbError(Firebird::IStatus *status);

// Releases a reference-counted Firebird interface on scope exit.
template<class T>
struct Ref {
    T *p = nullptr;
    Ref() = default;
    explicit Ref(T *ptr) : p(ptr) {}
    Ref(const Ref &) = delete;
    Ref &operator=(const Ref &) = delete;
    Ref(Ref &&o) noexcept : p(o.p) { o.p = nullptr; }
    Ref &operator=(Ref &&o) noexcept { reset(); p = o.p; o.p = nullptr; return *this; }
    ~Ref() { reset(); }
    void reset() { if (p) { p->release(); p = nullptr; } }
    T *operator->() const { return p; }
    T *get() const { return p; }
    T *take() { T *r = p; p = nullptr; return r; }
    explicit operator bool() const { return p != nullptr; }
};

} // namespace tamarack::db::fb
