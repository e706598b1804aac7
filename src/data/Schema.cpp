#include "data/Schema.h"

#include "core/FileReplace.h"
#include "db/DbError.h"
#include "db/ErrorMessages.h"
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

void dropQuietly(db::Connection &connection, const QString &file)
{
    try {
        if (connection.isOpen())
            connection.dropDatabase();
    } catch (const db::DbError &) {
    }
    if (!file.isEmpty())
        QFile::remove(file);
}

// A new file is built completely under a side name and renamed when done, so a kill
// mid-way never leaves a half-built database under the real name (the leftover side
// file is replaced by the next attempt). A server's files cannot be renamed from here:
// there a failed build is dropped.
void createWith(db::Connection &connection, const db::ConnectParams &params, const QStringList &scripts,
                const DatabaseFill &fill)
{
    const bool local = !db::isRemoteDatabase(params.database);
    db::ConnectParams building = params;
    if (local) {
        if (QFileInfo::exists(params.database))
            throw SchemaError(QStringLiteral("データベースファイルが既に存在します。\r\n%1").arg(params.database));
        QDir().mkpath(QFileInfo(params.database).absolutePath());
        building.database = params.database + QStringLiteral(".building");
        QFile::remove(building.database);
    }
    try {
        connection.create(building);
    } catch (const db::DbError &e) {
        throw SchemaError(db::failureMessage(e, {.action = db::FailedAction::Create, .database = params.database}));
    }
    // The engine makes its files readable by its group whatever the umask; the data (names,
    // addresses, wages) is the user's alone before a row is written.
    if (local)
        makePrivate(building.database);
    const QString sideFile = local ? building.database : QString();
    try {
        for (const QString &script : scripts)
            db::runSqlScript(connection, script);
        if (fill)
            fill(connection);
        // Built without waiting for the disk at each statement; from now on every commit is durable.
        connection.close();
        connection.openSettingForcedWrites(building, true);
    } catch (const db::DbError &e) {
        dropQuietly(connection, sideFile);
        throw SchemaError(db::failureMessage(e, {.action = db::FailedAction::Create, .database = params.database}));
    } catch (...) {
        dropQuietly(connection, sideFile);
        throw;
    }
    if (!local)
        return;
    connection.close();
    if (!QFile::rename(building.database, params.database)) {
        QFile::remove(building.database);
        throw SchemaError(QStringLiteral("データベースを作成できません。\r\n%1").arg(params.database));
    }
    try {
        connection.open(params);
    } catch (const db::DbError &e) {
        throw SchemaError(db::failureMessage(e, {.action = db::FailedAction::Create, .database = params.database}));
    }
}

} // namespace

QString businessSchemaSql() { return resourceText(QStringLiteral("business_schema.sql")); }
QString businessReferenceSql() { return resourceText(QStringLiteral("business_reference.sql")); }
QString zipSchemaSql() { return resourceText(QStringLiteral("zip_schema.sql")); }

QString archiveSchemaSql()
{
    const QString all = businessSchemaSql();
    const qsizetype begin = all.indexOf(QStringLiteral("/* ARCHIVE BEGIN"));
    const qsizetype end = all.indexOf(QStringLiteral("/* ARCHIVE END */"));
    return begin < 0 || end < begin ? QString() : all.mid(begin, end - begin);
}

void createBusinessDatabase(db::Connection &connection, const db::ConnectParams &params, const DatabaseFill &fill)
{
    createWith(connection, params, {businessSchemaSql(), businessReferenceSql()}, fill);
}

void createZipDatabase(db::Connection &connection, const db::ConnectParams &params, const DatabaseFill &fill)
{
    createWith(connection, params, {zipSchemaSql()}, fill);
}

} // namespace tamarack
