/*
 * Checks a database against the layout parsed from the program's own creation SQL. Each table it
 * creates, except those the upgrade adds, must exist. Each table declared with a primary key must
 * have one, each index must exist and be active, and the company table must hold a row. The first
 * gap found is returned as text, and an engine error is returned as the reason.
 */
#include "maintenance/DatabaseProof.h"

#include "data/Schema.h"
#include "db/DbError.h"
#include "db/Statement.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>

namespace tamarack::maintenance {

namespace {

// Tables the schema upgrade creates: an older file may lack them.
const QSet<QString> &addedByUpgrade()
{
    // These tables are skipped in the table and primary-key checks.
    static const QSet<QString> tables{QStringLiteral("T_G_BUZAI_TSUKI")};
    return tables;
}

struct Layout {
    QStringList tables;
    QStringList tablesWithPrimaryKey;
    QStringList indexes;
};

// Read from the schema the program creates new files with, so the check follows it.
const Layout &layout()
{
    // Parsed once, on first use, and shared by every later check.
    static const Layout l = [] {
        Layout out;
        const QString sql = businessSchemaSql();
        // Captures the table name and its body up to the closing ");". A table counts as keyed
        // when "PRIMARY KEY" appears anywhere in that body.
        static const QRegularExpression table(QStringLiteral(R"(CREATE TABLE\s+(\w+)\s*\(([^;]*)\);)"));
        for (auto it = table.globalMatch(sql); it.hasNext();) {
            const auto m = it.next();
            if (addedByUpgrade().contains(m.captured(1)))
                continue;
            out.tables << m.captured(1);
            if (m.captured(2).contains(QLatin1String("PRIMARY KEY")))
                out.tablesWithPrimaryKey << m.captured(1);
        }
        static const QRegularExpression index(QStringLiteral(R"(CREATE INDEX\s+(\w+))"));
        for (auto it = index.globalMatch(sql); it.hasNext();)
            out.indexes << it.next().captured(1);
        return out;
    }();
    return l;
}

QSet<QString> names(db::Connection &c, const QString &sql)
{
    QSet<QString> out;
    db::Statement st(c, sql);
    st.open();
    while (st.fetch())
        out << st.value(0).toText().trimmed();
    return out;
}

} // namespace

// Checks run in order: tables, keys, indexes, company row. Only the first gap is reported.
std::optional<QString> whyNotAWholeBusinessDatabase(db::Connection &c)
{
    try {
        const QSet<QString> tables = names(c, QStringLiteral("SELECT RDB$RELATION_NAME FROM RDB$RELATIONS "
                                                             "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
        for (const QString &t : layout().tables)
            if (!tables.contains(t))
                return QStringLiteral("テーブル %1 がありません。").arg(t);
        const QSet<QString> keyed = names(c, QStringLiteral("SELECT RDB$RELATION_NAME FROM RDB$RELATION_CONSTRAINTS "
                                                            "WHERE RDB$CONSTRAINT_TYPE = 'PRIMARY KEY'"));
        for (const QString &t : layout().tablesWithPrimaryKey)
            if (!keyed.contains(t))
                return QStringLiteral("テーブル %1 の主キーがありません。").arg(t);
        const QSet<QString> active = names(c, QStringLiteral("SELECT RDB$INDEX_NAME FROM RDB$INDICES "
                                                             "WHERE COALESCE(RDB$INDEX_INACTIVE, 0) = 0"));
        for (const QString &i : layout().indexes)
            if (!active.contains(i))
                return QStringLiteral("インデックス %1 がありません。").arg(i);
        if (db::scalar(c, QStringLiteral("SELECT COUNT(*) FROM T_KAISYA")).toInt() < 1)
            return QStringLiteral("自社情報がありません。");
    } catch (const db::DbError &e) {
        // A failing catalog or count query makes its error text the reason.
        return e.text();
    }
    return std::nullopt;
}

} // namespace tamarack::maintenance
