/*
 * Rewrites SQL with named parameters into positional '?' markers in one left-to-right pass,
 * copying quoted text and comments unchanged. Each ':NAME' becomes '?' and appends its upper-cased
 * name; an existing '?' appends an empty name, so names stay aligned with markers: "A = :id AND B
 * = ?" gives "A = ? AND B = ?" with names ["ID", ""].
 */
#include "db/NamedParameters.h"

namespace tamarack::db {

namespace {
bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

bool isWordAt(const QString &sql, qsizetype i, QLatin1StringView word)
{
    // AS must stand alone: in "ALIAS" the letter before it fails the check, in "ASC" the letter
    // after it.
    if (i > 0 && isNameChar(sql[i - 1]))
        return false;
    const qsizetype end = i + word.size();
    return end <= sql.size() && QStringView(sql).mid(i, word.size()).compare(word, Qt::CaseInsensitive) == 0
        && (end == sql.size() || !isNameChar(sql[end]));
}
}

NamedParameters translateNamedParameters(const QString &sql)
{
    NamedParameters out;
    out.sql.reserve(sql.size());
    const qsizetype n = sql.size();
    qsizetype i = 0;
    // In EXECUTE BLOCK, ":NAME" after the header's AS names the block's own variables.
    const bool block = sql.trimmed().startsWith(QLatin1String("EXECUTE BLOCK"), Qt::CaseInsensitive);
    int depth = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"') {
            const qsizetype end = sql.indexOf(c, i + 1);
            // An unclosed quote or comment runs to the end of the text.
            const qsizetype stop = end < 0 ? n : end + 1;
            out.sql += sql.mid(i, stop - i);
            i = stop;
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            const qsizetype end = sql.indexOf(u'\n', i);
            const qsizetype stop = end < 0 ? n : end;
            out.sql += sql.mid(i, stop - i);
            i = stop;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            const qsizetype stop = end < 0 ? n : end + 2;
            out.sql += sql.mid(i, stop - i);
            i = stop;
        } else if (c == u':' && i + 1 < n && (sql[i + 1].isLetter() || sql[i + 1] == u'_')) {
            qsizetype j = i + 1;
            while (j < n && isNameChar(sql[j]))
                ++j;
            out.names << sql.mid(i + 1, j - i - 1).toUpper();
            out.sql += u'?';
            i = j;
        } else if (block && depth == 0 && isWordAt(sql, i, QLatin1StringView("AS"))) {
            out.sql += sql.mid(i);
            i = n;
        } else {
            depth += c == u'(' ? 1 : c == u')' ? -1 : 0;
            if (c == u'?')
                out.names << QString();
            out.sql += c;
            ++i;
        }
    }
    return out;
}

} // namespace tamarack::db
