#pragma once

#include <QString>
#include <stdexcept>
#include <vector>

namespace tamarack::db {

enum class ErrorCategory {
    Conflict,           // another desk changed or deleted the row meanwhile
    Transliteration,    // text the database character set cannot hold
    Lock,               // lock conflict / deadlock on a waited row
    ConnectionLost,     // network or attachment gone
    TransactionOpen,    // a transaction was requested while one is open
    NotConnected,
    Other,
};

// What the engine said besides its text: every error code of its status, in order (the telling
// one is often nested below a generic one), and the operating system's error number (errno or
// the Windows code) when the engine passed one on.
struct EngineStatus {
    std::vector<long> codes;
    long osError = 0;
    bool osErrorIsWindows = false;
    QString osText; // a server passes the system's error on as text only ("Permission denied")
};

// A database failure with the server's own text and a category the windows
// turn into the system's messages (see ErrorMessages.h).
class DbError : public std::runtime_error {
public:
    DbError(ErrorCategory category, const QString &text, long gdsCode = 0, int sqlCode = 0);
    DbError(ErrorCategory category, const QString &text, EngineStatus status, int sqlCode);

    ErrorCategory category() const { return m_category; }
    const QString &text() const { return m_text; }
    long gdsCode() const { return m_gdsCode; }
    int sqlCode() const { return m_sqlCode; }
    const EngineStatus &engineStatus() const { return m_status; }
    bool hasCode(long code) const;
    // True when the engine reported it (a text of the program's own has no code).
    bool fromEngine() const { return !m_status.codes.empty(); }
    // The database string an attachment failed on, where the failure was opening it.
    const QString &database() const { return m_database; }
    void setDatabase(const QString &database) { m_database = database; }

private:
    ErrorCategory m_category;
    QString m_text;
    long m_gdsCode;
    int m_sqlCode;
    EngineStatus m_status;
    QString m_database;
};

} // namespace tamarack::db
