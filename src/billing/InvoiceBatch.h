#pragma once

#include "data/MonthBatch.h"

#include <QDate>
#include <QString>
#include <functional>
#include <vector>

namespace tamarack::db { class Connection; }

namespace tamarack::billing {

class DM_db_seikyu;

struct BatchConditions {
    int year = 0;               // the billing year and month given to new invoices
    int month = 0;
    QString closingDay;         // customers whose SHIMEBI is this text
    QDate from;
    QDate to;
    bool ninku = false;         // "人工データ"
    bool buzai = false;         // "資機材データ"
    bool reaggregateUnissued = false;   // "未発行のみ再集計する" (else "集計しない")
    bool includeWithoutRecords = false; // "請求書を作成する" (else "請求書を作成しない")
};

using BatchOutcome = data::BatchOutcome;

struct BatchItem {
    QString custId;
    QString custCd;
    QString custName;
    BatchOutcome outcome = BatchOutcome::Created;
    QString seikyuNo; // the invoice created, aggregated again or left alone
    QString reason;   // why it failed
};

struct BatchResult {
    std::vector<BatchItem> items;
    int committed = 0; // invoices created or aggregated again
    bool stopped = false;
    int failures() const;
};

// Creates (or aggregates again) the invoice of every customer with the closing day, each
// customer inside a savepoint of its own, committed in groups: a customer that fails leaves
// nothing behind and the others go on. Before looking for an overlapping invoice the
// customer's row is locked, so two desks running the same batch never both create one.
// `progress` is told after each customer and stops the batch by returning false. Throws
// db::DbError when the customers cannot be selected at all.
BatchResult runInvoiceBatch(db::Connection &connection, DM_db_seikyu &dm, const BatchConditions &conditions,
                            const std::function<bool(int done, int total)> &progress = {});

// The system's message for a customer whose invoice could not be committed.
QString batchConflictMessage(const QString &custName);

} // namespace tamarack::billing
