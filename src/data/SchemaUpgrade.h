#pragma once

#include <QString>
#include <QStringList>

namespace tamarack::db { class Connection; }

namespace tamarack {

class MessageSink;

struct UpgradeResult {
    bool ok = false;
    QStringList executed; // statements run, in order; empty on an up-to-date database
};

// Brings an older business database up to the current layout. Each step is guarded
// by a probe query that succeeds once the step's change is present, so running it
// again executes nothing. A failing step reports its message and ends the upgrade.
UpgradeResult upgradeSchema(db::Connection &business, MessageSink &messages);

} // namespace tamarack
