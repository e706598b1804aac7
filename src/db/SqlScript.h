#pragma once

#include <QString>
#include <QStringList>

namespace tamarack::db {

class Connection;

// Splits a script in the usual isql form: statements end with the current
// terminator (";" until "SET TERM x ;" changes it); comments and quoted text
// are respected. SET TERM, COMMIT and SET AUTODDL lines are directives, not statements.
QStringList splitSqlScript(const QString &script);

// Runs each statement in a transaction of its own, committed at once, so DDL
// is visible to the statements after it. Stops at the first failure (DbError).
void runSqlScript(Connection &connection, const QString &script);

} // namespace tamarack::db
