/*
 * Builds the exception that keeps the engine's status codes beside its text.
 */
#include "db/DbError.h"

#include <algorithm>

namespace tamarack::db {

DbError::DbError(ErrorCategory category, const QString &text, long gdsCode, int sqlCode)
    : std::runtime_error(text.toStdString())
    , m_category(category)
    , m_text(text)
    , m_gdsCode(gdsCode)
    , m_sqlCode(sqlCode)
{
    // A nonzero code becomes the status, so hasCode finds it and fromEngine is true.
    if (gdsCode)
        m_status.codes.push_back(gdsCode);
}

// m_gdsCode reads status before m_status moves it, because members initialize in declaration
// order.
DbError::DbError(ErrorCategory category, const QString &text, EngineStatus status, int sqlCode)
    : std::runtime_error(text.toStdString())
    , m_category(category)
    , m_text(text)
    , m_gdsCode(status.codes.empty() ? 0 : status.codes.front())
    , m_sqlCode(sqlCode)
    , m_status(std::move(status))
{
}

bool DbError::hasCode(long code) const
{
    return std::find(m_status.codes.begin(), m_status.codes.end(), code) != m_status.codes.end();
}

} // namespace tamarack::db
