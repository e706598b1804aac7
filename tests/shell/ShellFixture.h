#pragma once

#include "data/Schema.h"
#include "data/settings/Config.h"
#include "data/settings/SettingsSandbox.h"
#include "shell/Fmain.h"
#include "shell/Shell.h"
#include "shell/Startup.h"
#include "support/RecordingUiMessages.h"

#include <QDialog>
#include <QDir>
#include <functional>
#include <memory>

namespace tamarack::test {

// A sandboxed user (settings and program folder in a temporary folder), one run of the
// shell with recorded messages, and a script for the modal dialogs it opens.
struct ShellFixture {
    SettingsSandbox sandbox;
    std::unique_ptr<shell::Shell> shell;
    RecordingUiMessages messages;
    // Called with each modal dialog; returns its result. Default: accept.
    std::function<int(QDialog &)> onDialog = [](QDialog &d) {
        d.accept();
        return d.result();
    };

    // The July 2013 sample takes seconds to enter; most cases only need the file to exist.
    explicit ShellFixture(const std::function<void(settings::Config &)> &adjust = {}, bool realSample = false)
    {
        settings::Config config;
        config.load();
        config.path.BACKUP_PATH = sandbox.home() + QStringLiteral("backup");
        QDir().mkpath(config.path.BACKUP_PATH);
        if (adjust)
            adjust(config);
        shell = std::make_unique<shell::Shell>(config);
        shell->session.setMessages(&messages);
        shell->session.modalRunner = [this](QDialog &d) { return onDialog(d); };
        // Every fresh sandbox is a first start with an empty postal dictionary, which asks to
        // read the national file in; the tests of that offer clear this, the others go on
        // as a user who said no.
        shell->session.zipUpdateOffered = true;
        if (!realSample)
            shell->createSampleDatabase = [](const db::ConnectParams &params) {
                db::Connection c;
                createBusinessDatabase(c, params);
            };
    }

    std::unique_ptr<shell::TF_main> start() { return shell::startMainWindow(*shell); }
};

} // namespace tamarack::test
