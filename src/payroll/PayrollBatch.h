#pragma once

#include "data/MonthBatch.h"

#include <QDate>
#include <QString>
#include <functional>
#include <vector>

namespace tamarack::db { class Connection; }

namespace tamarack::payroll {

class DM_db_kyuyo;

// A condition of the list carried into the batch: value and mode ("である" / "でない").
struct ListCondition {
    QString value;
    QString mode; // empty: the condition is off
};

struct BatchConditions {
    int year = 0;
    int month = 0;
    QString payKind;           // SHIKYU_KUBUN: "月払い", "週払い", "日払い"
    QDate from;
    QDate to;
    QDate payDate;
    bool workRecords = true;
    bool monthlyAllowances = true;
    bool deductions = true;
    bool reaggregateUnissued = false;   // "未発行のみ再集計する" (else "再集計しない")
    bool includeWithoutRecords = false; // "集計する" (else "集計しない")
    ListCondition kihonHou;
    ListCondition koyoKubun;
};

using BatchOutcome = data::BatchOutcome;

struct BatchItem {
    QString syainId;
    QString syainCd;
    QString syainName;
    BatchOutcome outcome = BatchOutcome::Created;
    QString kyuyoNo;  // the statement created or aggregated again
    QString reason;   // why it failed
};

struct BatchResult {
    std::vector<BatchItem> items;
    int committed = 0;  // statements created or aggregated again
    bool stopped = false;
    int failures() const;
};

// Creates (or aggregates again) the statements of every guard the conditions select,
// each guard inside a savepoint of its own, committed in groups: a guard that fails
// leaves nothing behind and the others go on. `progress` is told after each guard and stops the batch by returning
// false. Throws db::DbError when the guards cannot be selected at all.
BatchResult runPayrollBatch(db::Connection &connection, DM_db_kyuyo &dm, const BatchConditions &conditions,
                            const std::function<bool(int done, int total)> &progress = {});

// The system's message for a guard whose statement could not be committed.
QString batchConflictMessage(const QString &syainName);

} // namespace tamarack::payroll
