#pragma once

#include "data/DocumentArchive.h"

#include <QDate>
#include <QString>
#include <vector>

namespace tamarack::db { class Connection; }

namespace tamarack::maintenance {

struct PeriodDeletion {
    QDate from;
    QDate to;            // both days included
    bool workRecords = false;
    bool invoices = false;
    bool payStatements = false;
    // Issued documents still inside their retention are deleted only with a reason.
    QString reason;
    int keepYearsInvoices = 7;
    int keepYearsPay = 5;
    QDate today = QDate::currentDate();
};

// An issued (or archived) document of the period that must still be kept.
struct RetainedDocument {
    data::DocKind kind = data::DocKind::Invoice;
    QString docId;
    QString docNo;
    QDate docDate;
    QDate keptUntil;
};

// The chosen kinds' issued documents of the period whose retention has not ended by `today`.
std::vector<RetainedDocument> documentsUnderRetention(db::Connection &business, const PeriodDeletion &what);

// Deletes the chosen kinds of transaction data of the period with all their dependent rows,
// switching the kinds' indexes off for the deletion and rebuilding them afterwards, all in
// one transaction. False when a transaction is already open (nothing happens) or any
// statement fails (everything rolled back; the engine's text in *error). Refused, with the
// system's message, while documents under retention are among them and no reason is given.
// Every issued document deleted leaves a history row with the reason; archived versions stay.
bool deletePeriod(db::Connection &business, const PeriodDeletion &what, QString *error = nullptr);

} // namespace tamarack::maintenance
