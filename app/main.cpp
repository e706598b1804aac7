#include "data/DMdb_lookup.h"
#include "data/DMdb_m.h"
#include "data/Installation.h"
#include "data/MessageSink.h"
#include "data/Messages.h"
#include "data/Schema.h"
#include "data/SchemaUpgrade.h"
#include "data/settings/Config.h"
#include "db/DbError.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMessageBox>
#include <QStatusBar>

using namespace tamarack;

namespace {

class BoxMessages : public MessageSink {
public:
    void warning(const QString &t) override { QMessageBox::warning(nullptr, QStringLiteral("Tamarack"), t); }
    void error(const QString &t) override { QMessageBox::critical(nullptr, QStringLiteral("Tamarack"), t); }
    void information(const QString &t) override { QMessageBox::information(nullptr, QStringLiteral("Tamarack"), t); }
    bool confirm(const QString &t) override
    {
        return QMessageBox::question(nullptr, QStringLiteral("Tamarack"), t) == QMessageBox::Yes;
    }
};

} // namespace

// The main window with its business windows grows on this start: settings, databases
// (created on a fresh machine), connections, schema upgrade and lookup copies.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Brenwick"));
    QApplication::setApplicationName(QStringLiteral("Tamarack"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tamarack"));

    settings::Config config;
    config.load();
    BoxMessages messages;
    data::DM_db_m master;
    data::DM_db_lookup lookup(master.SQLC_DB);
    bool ready = false;
    try {
        data::createMissingDatabases(config);
        master.connect(config);
        ready = upgradeSchema(master.SQLC_DB, messages).ok;
        if (!ready)
            messages.error(messages::upgradeFailed());
        ready = ready && lookup.openAll();
    } catch (const SchemaError &e) {
        messages.error(e.text());
    } catch (const db::DbError &e) {
        messages.error(e.text());
    }

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Tamarack"));
    window.setCentralWidget(new QMdiArea);
    window.statusBar()->addWidget(new QLabel(ready ? master.SQLC_DB.database() : QStringLiteral("データベースと接続できません。")));
    window.resize(1024, 748);
    window.show();
    return app.exec();
}
