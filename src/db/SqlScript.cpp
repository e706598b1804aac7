/*
 * Splits an SQL script into statements and runs them one by one on a connection. splitSqlScript
 * cuts at the current terminator outside quotes and comments, follows SET TERM changes and drops
 * COMMIT, SET AUTODDL, SET NAMES and SET SQL DIALECT, since runSqlScript decides the commits
 * itself. runSqlScript commits each definition alone and groups consecutive data statements into
 * one transaction.
 */
#include "db/SqlScript.h"
#include "db/WireText.h"

#include "db/Connection.h"
#include "db/FbApi.h"
#include "db/Transaction.h"

#include <QRegularExpression>

namespace tamarack::db {

using namespace Firebird;

namespace {

bool isDirective(const QString &statement)
{
    static const QRegularExpression directive(
        QStringLiteral("^(COMMIT(\\s+WORK)?|SET\\s+AUTODDL\\s+\\w+|SET\\s+NAMES\\s+\\w+|SET\\s+SQL\\s+DIALECT\\s+\\d+)$"),
        QRegularExpression::CaseInsensitiveOption);
    return directive.match(statement).hasMatch();
}

} // namespace

QStringList splitSqlScript(const QString &script)
{
    static const QRegularExpression setTerm(QStringLiteral("^SET\\s+TERM\\s+(\\S+)$"),
                                            QRegularExpression::CaseInsensitiveOption);
    QStringList out;
    QString terminator = QStringLiteral(";");
    QString current;
    const qsizetype n = script.size();
    qsizetype i = 0;
    auto flush = [&]() {
        const QString statement = current.trimmed();
        current.clear();
        if (statement.isEmpty())
            return;
        const auto m = setTerm.match(statement);
        // With "SET TERM ^ ;" the piece before ';' is "SET TERM ^", so '^' becomes the terminator;
        // "SET TERM ; ^" then ends at '^' and restores ';'.
        if (m.hasMatch()) {
            terminator = m.captured(1);
            return;
        }
        if (!isDirective(statement))
            out << statement;
    };
    while (i < n) {
        const QChar c = script[i];
        if (c == u'\'' || c == u'"') {
            const qsizetype end = script.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? n : end + 1;
            current += script.mid(i, stop - i);
            i = stop;
        } else if (c == u'-' && i + 1 < n && script[i + 1] == u'-') {
            const qsizetype end = script.indexOf(u'\n', i);
            // Line comments are dropped wherever they stand; the newline after them is kept as
            // ordinary text.
            i = end < 0 ? n : end;
        } else if (c == u'/' && i + 1 < n && script[i + 1] == u'*') {
            const qsizetype end = script.indexOf(QLatin1String("*/"), i + 2);
            const qsizetype stop = end < 0 ? n : end + 2;
            // Comments inside a procedure body stay; between statements they go.
            if (!current.trimmed().isEmpty())
                current += script.mid(i, stop - i);
            i = stop;
        } else if (QStringView(script).mid(i).startsWith(terminator)) {
            i += terminator.size();
            flush();
        } else {
            current += c;
            ++i;
        }
    }
    flush();
    return out;
}

namespace {

bool isDataStatement(const QString &statement)
{
    // Any statement starting with another word, SELECT and EXECUTE PROCEDURE included, counts as a
    // definition and commits alone.
    static const QRegularExpression dml(QStringLiteral("^(INSERT|UPDATE|DELETE|MERGE)\\b"),
                                        QRegularExpression::CaseInsensitiveOption);
    return dml.match(statement).hasMatch();
}

} // namespace

void runSqlScript(Connection &connection, const QString &script)
{
    connection.releaseRowStatements(); // a kept statement would hold the tables it names
    // DDL takes effect at commit, so each definition commits on its own; runs of data
    // statements share one transaction (one disk flush instead of one per row).
    ITransaction *tra = nullptr;
    bool inData = false;
    for (const QString &statement : splitSqlScript(script)) {
        const bool data = isDataStatement(statement);
        // Example: CREATE TABLE, INSERT, INSERT, CREATE INDEX runs the table in its own committed
        // transaction, both inserts in one transaction that commits when CREATE INDEX arrives, and
        // the index in a third.
        if (tra && (!data || !inData))
            fb::endTransaction(tra, true);
        if (!tra)
            tra = Transaction::startDetached(connection);
        inData = data;
        fb::Status status;
        const QByteArray sql = toConnectionBytes(statement);
        try {
            // The 3 is the SQL dialect argument; no input or output messages are passed.
            connection.attachment()->execute(&status, tra, 0, sql.constData(), 3, nullptr, nullptr, nullptr, nullptr);
            if (!data)
                fb::endTransaction(tra, true);
        } catch (const FbException &e) {
            // The error keeps its category and codes, with the failing statement added after the
            // engine's text; the rollback also undoes earlier statements of the same data run.
            DbError error = fb::toDbError(e);
            fb::endTransaction(tra, false);
            throw DbError(error.category(), error.text() + QStringLiteral("\n") + statement, error.gdsCode(),
                          error.sqlCode());
        } catch (const DbError &) {
            fb::endTransaction(tra, false);
            throw;
        }
    }
    // Commits a trailing run of data statements; when the last statement was a definition the
    // handle is already null and nothing happens.
    fb::endTransaction(tra, true);
}

} // namespace tamarack::db
