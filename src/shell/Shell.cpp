/*
 * Uses its configuration, session, data module and lookups to take the program from start-up to a
 * ready connection. createMissingDatabases prepares folders and database files, connectAll or
 * connectBusiness opens the connection, and upgradeAndLoad brings the schema up to date and opens
 * the lookups. Each connect step sets state to Failed on entry, and state reaches Ready only at
 * the end of upgradeAndLoad. Connect failures become messages and, for a local server, an offer to
 * start the service-check tool.
 */
#include "shell/Shell.h"

#include "data/Installation.h"
#include "data/Messages.h"
#include "data/Schema.h"
#include "data/SchemaUpgrade.h"
#include "data/settings/ConnectionString.h"
#include "data/settings/Folders.h"
#include "db/DbError.h"
#include "db/ErrorMessages.h"
#include "shell/SignalShutdown.h"
#include "work_records/sample/SampleData.h"

#include <QDir>

#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace tamarack::shell {

Shell::Shell(settings::Config cfg)
    : config(std::move(cfg))
{
    // The July 2013 example company, its month entered through the work-record engine.
    createSampleDatabase = [this](const db::ConnectParams &params) {
        work_records::createSampleDatabase(params, session.messages());
    };
    // startDetached returns false when the tool cannot be launched, and that result becomes
    // serviceCheckStarted.
    startServiceCheck = [] { return QProcess::startDetached(serviceCheckTool(), {}); };
}

QString serviceCheckTool()
{
#ifdef Q_OS_WIN
    return settings::programFile(QStringLiteral("fbsvcchk.exe"));
#else
    return settings::programFile(QStringLiteral("fbsvcchk"));
#endif
}

Shell::~Shell() = default;

void Shell::createMissingDatabases()
{
    createDefaultFolders();
    try {
        data::createMissingDatabases(config);
        // The sample database is made only for the embedded server, only when a sample path is
        // configured and only if that file does not exist yet, so later starts leave it alone.
        if (config.path.EMBEDDED && !config.path.SAMPLE_PATH.isEmpty() && !QFileInfo::exists(config.path.SAMPLE_PATH))
            createSampleDatabase(data::connectParamsFor(config, config.path.SAMPLE_PATH));
    } catch (const SchemaError &e) {
        session.messages().error(e.text());
    } catch (const db::DbError &e) {
        session.messages().error(db::failureMessage(e, {.action = db::FailedAction::Create}));
    }
}

void Shell::createDefaultFolders()
{
    // A fresh installation's folders for the automatic backups and the grid layouts; a
    // folder the user configured elsewhere is theirs to create (the settings check it).
    const settings::Config defaults = settings::Config::defaults();
    for (const auto &[configured, fallback] : {std::pair{config.path.BACKUP_PATH, defaults.path.BACKUP_PATH},
                                                std::pair{config.path.GRID_PATH, defaults.path.GRID_PATH}}) {
        // cleanPath makes a trailing slash or a doubled separator compare equal to the default. A
        // folder that differs from the default, or that already exists, is skipped.
        if (QDir::cleanPath(configured) != QDir::cleanPath(fallback) || QFileInfo::exists(configured))
            continue;
        if (QDir().mkpath(configured)) // backups hold names and wages: the owner's alone
            QFile::setPermissions(configured, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
}

void Shell::reportConnectFailure(const db::DbError &error)
{
    ui::MessageService &m = session.messages();
    m.error(db::failureMessage(error, {.action = db::FailedAction::Connect}));
    if (config.path.EMBEDDED)
        return; // no server to check
    if (settings::isLocalServer(config)) {
        // The tool is offered only when the user agrees and a starter is set; serviceCheckStarted
        // records whether it launched.
        if (m.confirm(QStringLiteral("データベースと接続できません。\r\n\r\nサービス確認ツールを起動しますか?")) && startServiceCheck) {
            serviceCheckStarted = startServiceCheck();
            if (!serviceCheckStarted)
                m.error(QStringLiteral("サービス確認ツールを起動できません。\r\n\r\n※%1 が見つからないか、実行できません。")
                            .arg(QDir::toNativeSeparators(serviceCheckTool())));
        }
    } else {
        m.error(QStringLiteral("サーバと接続できません。\r\n\r\n以下の点を確認してください。\r\n\r\n"
                               "　①　サーバが起動しているか。\r\n"
                               "　②　ネットワークが物理的に切断されていないか。\r\n"
                               "　③　ファイアウォールでポートの3050番が塞がれていないか。\r\n"
                               "　④　アプリケーションの環境設定に正しい接続情報が登録されているか。"));
    }
}

bool Shell::connectAll()
{
    state = ConnectionState::Failed;
    try {
        dm.connect(config);
    } catch (const db::DbError &e) {
        // Signal handling is armed whether or not the connection succeeds, and only after the
        // attempt.
        SignalShutdown::arm();
        reportConnectFailure(e);
        return false;
    }
    SignalShutdown::arm();
    return upgradeAndLoad();
}

bool Shell::connectBusiness(const QString &path)
{
    // Unlike connectAll, no schema upgrade or lookup loading follows a successful connect here.
    state = ConnectionState::Failed;
    try {
        dm.connectBusiness(config, path);
    } catch (const db::DbError &e) {
        SignalShutdown::arm();
        reportConnectFailure(e);
        return false;
    }
    SignalShutdown::arm();
    return true;
}

bool Shell::upgradeAndLoad()
{
    state = ConnectionState::Failed;
    if (!upgradeSchema(dm.SQLC_DB, session.messages()).ok) {
        session.messages().error(messages::upgradeFailed());
        return false;
    }
    // The postal-code index only speeds the lookup: without it the program still works.
    if (dm.SQLC_ZIP.isOpen())
        upgradeZipSchema(dm.SQLC_ZIP, session.messages());
    QString error;
    // A lookup failure returns false with state still Failed.
    if (!lookup.openAll(&error))
        return false;
    state = ConnectionState::Ready;
    return true;
}

} // namespace tamarack::shell
