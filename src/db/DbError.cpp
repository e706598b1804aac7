#include "db/DbError.h"

namespace tamarack::db {

DbError::DbError(ErrorCategory category, const QString &text, long gdsCode, int sqlCode)
    : std::runtime_error(text.toStdString())
    , m_category(category)
    , m_text(text)
    , m_gdsCode(gdsCode)
    , m_sqlCode(sqlCode)
{
}

} // namespace tamarack::db
