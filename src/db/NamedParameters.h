#pragma once

#include <QString>
#include <QStringList>

namespace tamarack::db {

// "WHERE CUST_ID = :CUST_ID" → "WHERE CUST_ID = ?" with names in order of appearance.
// Quoted strings, quoted identifiers, comments and the body of an EXECUTE BLOCK are left alone.
struct NamedParameters {
    QString sql;
    QStringList names; // one per '?', a name may repeat
};

NamedParameters translateNamedParameters(const QString &sql);

} // namespace tamarack::db
