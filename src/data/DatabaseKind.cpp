/*
 * Tells a business database from a postal-code database by which marker table the open connection
 * contains. It also builds the message shown when a command was given the wrong kind of file,
 * naming both the kind expected and the file's path.
 */
#include "data/DatabaseKind.h"

#include "db/Connection.h"
#include "db/Statement.h"

namespace tamarack {

namespace {

bool hasTable(db::Connection &connection, const char *name)
{
    // RDB$RELATIONS is the Firebird system table that lists every table. The name is bound as a
    // parameter, and any count above 0 means the table exists.
    return db::scalar(connection, QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :NAME"),
                      {{QStringLiteral("NAME"), Value(QString::fromLatin1(name))}})
               .toInt()
        > 0;
}

QString nameOf(DatabaseKind kind)
{
    return kind == DatabaseKind::Business ? QStringLiteral("業務データベース") : QStringLiteral("郵便番号データベース");
}

} // namespace

std::optional<QString> wrongDatabaseKind(db::Connection &connection, DatabaseKind expected)
{
    // Each kind is known by a table the other never has, present since the first release.
    const bool business = hasTable(connection, "T_KAISYA");
    const bool zip = hasTable(connection, "T_ZIP");
    // The file is accepted only when the expected marker is present and the other one is absent; a
    // file holding both markers or neither is refused.
    if (expected == DatabaseKind::Business ? business && !zip : zip && !business)
        return std::nullopt;
    const QString file = connection.params().database;
    // With exactly one marker present, the message names the kind that was found, for example a
    // postal-code file given where business data was expected. Both or neither falls through to
    // the general message below.
    if (business != zip) {
        const DatabaseKind found = business ? DatabaseKind::Business : DatabaseKind::Zip;
        return QStringLiteral("指定されたデータベースは%1です。%2を指定してください。\r\n%3")
            .arg(nameOf(found), nameOf(expected), file);
    }
    return QStringLiteral("指定されたデータベースは%1ではありません。%1を指定してください。\r\n%2").arg(nameOf(expected), file);
}

} // namespace tamarack
