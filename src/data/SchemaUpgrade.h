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

// Brings an older postal-code database up to the current layout: the index on T_ZIP.ZIPCODE
// that the lookup of a typed postal code reads by. Running it again executes nothing.
UpgradeResult upgradeZipSchema(db::Connection &zip, MessageSink &messages);

} // namespace tamarack
