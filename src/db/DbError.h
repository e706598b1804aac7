#pragma once

#include <QString>
#include <stdexcept>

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

// A database failure with the server's own text and a category the windows
// turn into the system's messages.
class DbError : public std::runtime_error {
public:
    DbError(ErrorCategory category, const QString &text, long gdsCode = 0, int sqlCode = 0);

    ErrorCategory category() const { return m_category; }
    const QString &text() const { return m_text; }
    long gdsCode() const { return m_gdsCode; }
    int sqlCode() const { return m_sqlCode; }

private:
    ErrorCategory m_category;
    QString m_text;
    long m_gdsCode;
    int m_sqlCode;
};

} // namespace tamarack::db
