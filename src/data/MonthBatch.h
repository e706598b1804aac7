#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace tamarack::db { class Connection; class DbError; }

namespace tamarack::data {

class InsertWriters;

enum class BatchOutcome { Created, Reaggregated, SkippedExisting, SkippedIssued, Failed };

// The customer or guard one document of a month batch belongs to.
struct BatchOwner {
    QString id, cd, name;
};

struct BatchEntry {
    BatchOwner owner;
    BatchOutcome outcome = BatchOutcome::Created;
    QString documentNo; // the document created, aggregated again or left alone
    QString reason;     // why it failed
};

struct BatchRun {
    std::vector<BatchEntry> entries;
    int committed = 0; // documents created or aggregated again
    bool stopped = false;
};

// What a document kind (invoices, pay statements) brings to the month batch; the run
// itself — owner lock, overlap check, savepoint, commit groups, progress — is shared.
struct MonthBatchKind {
    QString ownerTable;    // whose row is locked per owner: T_CUSTMOR, T_SYAIN
    QString ownerKey;      // its key column, also the owner column of the documents
    QString documentTable; // T_SEIKYU, T_KYUYO, with S_DATE, E_DATE and SUMI_FLG
    QString documentKey;   // SEIKYU_ID, KYUYO_ID
    QString documentNo;    // SEIKYU_NO, KYUYO_NO
    // Builds and writes a new document of the owner (in the open transaction).
    std::function<void(const BatchOwner &, InsertWriters &)> create;
    // Aggregates an unissued document again and writes it.
    std::function<void(const QString &documentId, InsertWriters &)> reaggregate;
    std::function<QString()> writtenNo; // the number of the document just written
    std::function<void()> mergeChangeLogs;
    std::function<void()> cancelUpdates;
    std::function<QString(const QString &ownerName)> conflictMessage;
    // Key procedures of the document's lines, drawn in blocks for the run (see KeyBlocks).
    QStringList lineKeyProcedures;
    // Optional, as BatchItem::readAhead.
    std::function<void(const std::vector<BatchOwner> &)> readAhead;
};

// What a batch does for each owner. The run — owner lock, savepoint, commit groups,
// progress, the report of what became of each — is the same for every batch.
struct BatchItem {
    QString ownerTable; // whose row is locked before write(): T_CUSTMOR, T_SEIKYU, ...
    QString ownerKey;
    // Inside the owner's savepoint, its row locked: writes and sets entry.outcome (and
    // documentNo). Throws to fail the owner alone.
    std::function<void(const BatchOwner &, BatchEntry &)> write;
    // write() locks the owner's row itself, in its first statement (one round trip fewer).
    bool writeLocks = false;
    // Optional: reads what the next owners need in a few queries, inside the batch's transaction,
    // before they are written one by one (through a server every query is a round trip). A
    // failure here is left to each owner's own read.
    std::function<void(const std::vector<BatchOwner> &)> readAhead;
    std::function<void(BatchEntry &)> written; // after a Created or Reaggregated owner's savepoint is kept
    std::function<void()> discard;             // after a failed owner's savepoint is rolled back
    // In a group's transaction just before its commit; throwing fails the group's written owners.
    std::function<void()> beforeCommit;
    std::function<QString(const QString &ownerName)> conflictMessage;
    // The text of any other database failure of an owner; the engine's own text without it.
    std::function<QString(const db::DbError &)> failureText;
};

// Runs `item` for every owner, each inside a savepoint of its own, committed in groups:
// an owner that fails leaves nothing behind and the others go on. The owner's row is locked
// first, so a second desk running the same owners waits, then sees the first desk's work.
// `progress` is told after each owner and stops the batch by returning false.
BatchRun runBatch(db::Connection &connection, const std::vector<BatchOwner> &owners, const BatchItem &item,
                  const std::function<bool(int done, int total)> &progress);

struct MonthBatchPeriod {
    QDate from;
    QDate to;
    bool reaggregateUnissued = false;
};

// Writes the document of every owner, each inside a savepoint of its own and committed in
// groups: an owner that fails leaves nothing behind and the others go on. Before looking
// for an overlapping document the owner's row is locked, so two desks running the same
// month never both create one: the second waits, then finds the first desk's document.
// `progress` is told after each owner and stops the batch by returning false.
BatchRun runMonthBatch(db::Connection &connection, const std::vector<BatchOwner> &owners, const MonthBatchKind &kind,
                       const MonthBatchPeriod &period, const std::function<bool(int done, int total)> &progress);

// The run in a document kind's own result type, whose items name the owner and document in
// the kind's words (custId/seikyuNo, syainId/kyuyoNo) in the order of BatchEntry.
template<class Result> Result batchResult(const BatchRun &run)
{
    Result result;
    result.committed = run.committed;
    result.stopped = run.stopped;
    for (const BatchEntry &e : run.entries)
        result.items.push_back({e.owner.id, e.owner.cd, e.owner.name, e.outcome, e.documentNo, e.reason});
    return result;
}

template<class Items> int failedCount(const Items &items)
{
    int failed = 0;
    for (const auto &item : items)
        failed += item.outcome == BatchOutcome::Failed ? 1 : 0;
    return failed;
}

// Locks the owner's row for the rest of the open transaction, waiting for another desk
// that holds it; a single creation saving a new document takes the same lock.
void lockBatchOwner(db::Connection &connection, const QString &ownerTable, const QString &ownerKey,
                    const QString &ownerId);

} // namespace tamarack::data
