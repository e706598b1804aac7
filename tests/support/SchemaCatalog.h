/*
 * Builds a text description of the database's user schema from the Firebird system tables, in the
 * line format of the expected-schema fixtures, so a test can compare a created database against
 * them. Three queries run in turn on the one connection: columns, then indexes, then procedures,
 * and each skips system objects (a non-zero RDB$SYSTEM_FLAG). The result lists every column sorted
 * by table and position, then indexes sorted by name, then procedures sorted by name, so two equal
 * schemas give equal lists.
 */
#pragma once

#include "db/Connection.h"
#include "db/Statement.h"

#include <QStringList>

namespace tamarack::test {

// The database's own description of itself, one line per column / index / procedure,
// in the form of the expected-schema fixtures.
inline QStringList schemaCatalog(db::Connection &c)
{
    QStringList lines;
    // RDB$FIELD_POSITION counts from zero, so adding 1 numbers columns from 1; TRIM drops the
    // padding of the fixed-width name columns, and a null RDB$NULL_FLAG counts as nullable (0).
    db::Statement cols(c, QStringLiteral(
        "SELECT TRIM(rf.RDB$RELATION_NAME), rf.RDB$FIELD_POSITION + 1, TRIM(rf.RDB$FIELD_NAME), "
        "f.RDB$FIELD_TYPE, f.RDB$FIELD_SUB_TYPE, f.RDB$CHARACTER_LENGTH, COALESCE(rf.RDB$NULL_FLAG, 0) "
        "FROM RDB$RELATION_FIELDS rf JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
        "JOIN RDB$RELATIONS r ON r.RDB$RELATION_NAME = rf.RDB$RELATION_NAME "
        "WHERE COALESCE(r.RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1, 2"));
    cols.open();
    while (cols.fetch()) {
        QString type;
        // Maps the engine's numeric type code to the declared type name; a code not listed here
        // comes out as "TYPE n", so an unexpected type still shows up as a difference instead of
        // being hidden.
        switch (cols.value(3).toInt()) {
        case 37: type = QStringLiteral("VARCHAR(%1)").arg(cols.value(5).toInt()); break;
        case 14: type = QStringLiteral("CHAR(%1)").arg(cols.value(5).toInt()); break;
        case 27: type = QStringLiteral("DOUBLE PRECISION"); break;
        case 35: type = QStringLiteral("TIMESTAMP"); break;
        case 13: type = QStringLiteral("TIME"); break;
        case 12: type = QStringLiteral("DATE"); break;
        case 7: type = QStringLiteral("SMALLINT"); break;
        case 8: type = QStringLiteral("INTEGER"); break;
        case 16: type = QStringLiteral("BIGINT"); break;
        case 261: type = QStringLiteral("BLOB SUB_TYPE %1").arg(cols.value(4).toInt()); break;
        default: type = QStringLiteral("TYPE %1").arg(cols.value(3).toInt());
        }
        // For example, a NOT NULL VARCHAR(5) column CD at position 1 of table T gives
        // "T|1|CD|VARCHAR(5)|NOT NULL"; a nullable one ends in an empty field,
        // "T|1|CD|VARCHAR(5)|".
        lines << QStringLiteral("%1|%2|%3|%4|%5")
                     .arg(cols.value(0).toText())
                     .arg(cols.value(1).toInt())
                     .arg(cols.value(2).toText(), type,
                          cols.value(6).toInt() ? QStringLiteral("NOT NULL") : QString());
    }
    // NOT EXISTS leaves out indexes that back a constraint, so only indexes made on their own are
    // listed; an index over several columns gives one line per segment.
    db::Statement idx(c, QStringLiteral(
        "SELECT TRIM(i.RDB$INDEX_NAME), TRIM(i.RDB$RELATION_NAME), TRIM(s.RDB$FIELD_NAME) "
        "FROM RDB$INDICES i JOIN RDB$INDEX_SEGMENTS s ON s.RDB$INDEX_NAME = i.RDB$INDEX_NAME "
        "WHERE COALESCE(i.RDB$SYSTEM_FLAG, 0) = 0 AND NOT EXISTS (SELECT 1 FROM RDB$RELATION_CONSTRAINTS rc "
        "WHERE rc.RDB$INDEX_NAME = i.RDB$INDEX_NAME) ORDER BY 1"));
    idx.open();
    while (idx.fetch())
        lines << QStringLiteral("INDEX|%1|%2|%3").arg(idx.value(0).toText(), idx.value(1).toText(), idx.value(2).toText());
    // The source is cast to VARCHAR(2000) so it can be read as text.
    db::Statement procs(c, QStringLiteral(
        "SELECT TRIM(p.RDB$PROCEDURE_NAME), CAST(p.RDB$PROCEDURE_SOURCE AS VARCHAR(2000)) FROM RDB$PROCEDURES p "
        "WHERE COALESCE(p.RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1"));
    procs.open();
    while (procs.fetch()) {
        const QString source = procs.value(1).toText();
        const qsizetype at = source.indexOf(QStringLiteral("GEN_ID("));
        // The generator is the text between the first "GEN_ID(" and the next comma, trimmed and
        // without quotes: "GEN_ID( \"G_X\", 1)" gives G_X. A procedure without GEN_ID gets an
        // empty last field.
        const QString generator = at < 0 ? QString()
            : source.mid(at + 7, source.indexOf(u',', at) - at - 7).trimmed().remove(u'"');
        lines << QStringLiteral("PROCEDURE|%1|%2").arg(procs.value(0).toText(), generator);
    }
    return lines;
}

} // namespace tamarack::test
