#include "data/Installation.h"

#include "data/DMdb_m.h"
#include "data/Schema.h"
#include "data/settings/Config.h"

#include <QFileInfo>

namespace tamarack::data {

QStringList createMissingDatabases(const settings::Config &config)
{
    QStringList created;
    // A server's files are the server's business; only the embedded engine's are ours.
    if (!config.path.EMBEDDED)
        return created;
    // Only a fresh installation's own files are created: a configured path that is missing
    // (a typo, an unplugged drive) must fail to connect, not quietly start an empty database.
    const settings::Config defaults = settings::Config::defaults();
    const auto isDefault = [](const QString &path, const QString &defaultPath) {
        return QFileInfo(path).absoluteFilePath() == QFileInfo(defaultPath).absoluteFilePath();
    };
    if (!QFileInfo::exists(config.path.DB_PATH) && isDefault(config.path.DB_PATH, defaults.path.DB_PATH)) {
        db::Connection c;
        createBusinessDatabase(c, connectParamsFor(config, config.path.DB_PATH));
        created << config.path.DB_PATH;
    }
    if (!QFileInfo::exists(config.path.ZIP_PATH) && isDefault(config.path.ZIP_PATH, defaults.path.ZIP_PATH)) {
        db::Connection c;
        createZipDatabase(c, connectParamsFor(config, config.path.ZIP_PATH));
        created << config.path.ZIP_PATH;
    }
    return created;
}

} // namespace tamarack::data
