#pragma once

#include "data/DMdb_lookup.h"
#include "data/DMdb_m.h"
#include "data/Schema.h"
#include "data/settings/Config.h"
#include "data/settings/SettingsSandbox.h"
#include "support/RecordingUiMessages.h"
#include "support/TempDatabase.h"
#include "ui/Session.h"

#include <QDialog>
#include <QStringList>
#include <QtTest>
#include <functional>

namespace tamarack::test {

// Everything a GUI test of business windows needs: private settings, a fresh business
// database, the data modules, a session whose messages are recorded and whose modal
// dialogs are scripted: each dialog run takes the next script (none left: the dialog is
// cancelled); `dialogs` records the names of the dialogs that ran.
class UiSession {
public:
    using Script = std::function<int(QDialog &)>;

    UiSession()
    {
        config = settings::Config::defaults();
        config.path.GRID_PATH = tmp.dir() + QStringLiteral("/grids");
        config.kankyo.SORT_ORDER = QStringLiteral("登録順");
        createBusinessDatabase(dm.SQLC_DB, tmp.params());
        QVERIFY(lookup.openAll());
        session.setMessages(&messages);
        session.modalRunner = [this](QDialog &d) {
            dialogs << d.objectName();
            if (scripts.isEmpty())
                return int(QDialog::Rejected);
            return scripts.takeFirst()(d);
        };
    }

    // A postal-code database beside the business one, on the session's zip connection.
    void createZip()
    {
        createZipDatabase(dm.SQLC_ZIP, tmp.params(QStringLiteral("ZIP.FDB")));
    }

    SettingsSandbox sandbox;
    TempDatabase tmp;
    settings::Config config;
    data::DM_db_m dm;
    data::DM_db_lookup lookup{dm.SQLC_DB};
    RecordingUiMessages messages;
    ui::Session session{config, dm, lookup};
    QList<Script> scripts;
    QStringList dialogs;
};

} // namespace tamarack::test
