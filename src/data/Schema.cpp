#include "data/Schema.h"

#include "db/DbError.h"
#include "db/SqlScript.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tamarack {

namespace {

QString resourceText(const QString &name)
{
    QFile f(QStringLiteral(":/sql/") + name);
    if (!f.open(QIODevice::ReadOnly))
        throw SchemaError(QStringLiteral("%1 を読み込めません。").arg(name));
    return QString::fromUtf8(f.readAll());
}

void createWith(db::Connection &connection, const db::ConnectParams &params, const QStringList &scripts)
{
    if (!db::isRemoteDatabase(params.database)) {
        if (QFileInfo::exists(params.database))
            throw SchemaError(QStringLiteral("データベースファイルが既に存在します。\r\n%1").arg(params.database));
        QDir().mkpath(QFileInfo(params.database).absolutePath());
    }
    try {
        connection.create(params);
    } catch (const db::DbError &e) {
        throw SchemaError(QStringLiteral("データベースを作成できません。\r\n%1").arg(e.text()));
    }
    try {
        for (const QString &script : scripts)
            db::runSqlScript(connection, script);
    } catch (const db::DbError &e) {
        // A half-built database is worse than none: remove it so a retry starts clean.
        try {
            connection.dropDatabase();
        } catch (const db::DbError &) {
        }
        throw SchemaError(QStringLiteral("データベースを作成できません。\r\n%1").arg(e.text()));
    }
    // Built without waiting for the disk at each statement; from now on every commit is durable.
    try {
        connection.close();
        connection.openSettingForcedWrites(params, true);
    } catch (const db::DbError &e) {
        throw SchemaError(QStringLiteral("データベースを作成できません。\r\n%1").arg(e.text()));
    }
}

} // namespace

QString businessSchemaSql() { return resourceText(QStringLiteral("business_schema.sql")); }
QString businessReferenceSql() { return resourceText(QStringLiteral("business_reference.sql")); }
QString zipSchemaSql() { return resourceText(QStringLiteral("zip_schema.sql")); }

void createBusinessDatabase(db::Connection &connection, const db::ConnectParams &params)
{
    createWith(connection, params, {businessSchemaSql(), businessReferenceSql()});
}

void createZipDatabase(db::Connection &connection, const db::ConnectParams &params)
{
    createWith(connection, params, {zipSchemaSql()});
}

} // namespace tamarack
