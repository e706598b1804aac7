#pragma once

#include "data/DMdb_lookup.h"
#include "data/DMdb_m.h"
#include "data/settings/Config.h"
#include "ui/Session.h"

#include <QString>
#include <functional>
#include <memory>

namespace tamarack::db { class DbError; }

namespace tamarack::shell {

enum class ConnectionState { Ready, Failed };

// The service-check tool beside the program.
QString serviceCheckTool();

// Everything one run of the program holds: the configuration, the data modules, the
// window session, the connection state and the sample-mode flag. Start-up fills it in
// the fixed order; the main window and its dialogs work on it.
class Shell {
public:
    explicit Shell(settings::Config config);
    ~Shell();

    settings::Config config;
    data::DM_db_m dm;
    data::DM_db_lookup lookup{dm.SQLC_DB};
    ui::Session session{config, dm, lookup};

    ConnectionState state = ConnectionState::Failed;
    bool sampleMode = false;

    // Creates the sample database on a fresh installation.
    std::function<void(const db::ConnectParams &)> createSampleDatabase;

    // Start-up steps 11 and 13 (and the data-selection dialog's OK): connect, upgrade,
    // open the lookup copies; sets `state` and reports failures with the system's messages.
    bool connectAll();
    bool connectBusiness(const QString &path); // the business connection alone (sample or working data)
    bool upgradeAndLoad();

    // The local server's service-check tool (beside the program), started when the user asks
    // for it; false when it could not be started.
    std::function<bool()> startServiceCheck;
    bool serviceCheckStarted = false;

    // Creates the default folders and whatever database file of the configuration is
    // missing (embedded engine).
    void createMissingDatabases();
    void createDefaultFolders();

private:
    void reportConnectFailure(const db::DbError &error);
};

} // namespace tamarack::shell
