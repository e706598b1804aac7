#pragma once

#include <QDate>
#include <QString>

namespace tamarack::db { class Connection; }

namespace tamarack::maintenance {

struct PeriodDeletion {
    QDate from;
    QDate to;            // both days included
    bool workRecords = false;
    bool invoices = false;
    bool payStatements = false;
};

// Deletes the chosen kinds of transaction data of the period with all their dependent rows,
// switching the kinds' indexes off for the deletion and rebuilding them afterwards, all in
// one transaction. False when a transaction is already open (nothing happens) or any
// statement fails (everything rolled back; the engine's text in *error).
bool deletePeriod(db::Connection &business, const PeriodDeletion &what, QString *error = nullptr);

} // namespace tamarack::maintenance
