#include "MonthBatch.h"

#include "InsertWriters.h"
#include "Keys.h"
#include "Provider.h"
#include "dataset/DataSetTypes.h"
#include "dataset/NumberLimits.h"
#include "db/DbError.h"
#include "db/Statement.h"
#include "db/Transaction.h"

#include <memory>
#include <optional>
#include <stdexcept>

namespace tamarack::data {

namespace {

constexpr int OwnersPerCommit = 50;
constexpr int OwnersReadAhead = 50;

QString lockSql(const QString &table, const QString &key)
{
    return QStringLiteral("SELECT %2 FROM %1 WHERE %2 = :OWNER_ID WITH LOCK").arg(table, key);
}

bool contended(const db::DbError &e)
{
    return e.category() == db::ErrorCategory::Conflict || e.category() == db::ErrorCategory::Lock;
}

// The batch's savepoint per owner, prepared once for the whole batch: through a server every
// statement is a round trip. Setting it again replaces the previous owner's, so it is never released.
class Savepoint {
public:
    Savepoint(db::Connection &connection, const QString &name)
        : m_set(connection, QStringLiteral("SAVEPOINT ") + name)
        , m_rollback(connection, QStringLiteral("ROLLBACK TO SAVEPOINT ") + name)
    {
    }
    void set() { m_set.execute(); }
    void rollback() { m_rollback.execute(); }

private:
    db::Statement m_set;
    db::Statement m_rollback;
};

// Runs a statement that locks the owner's row. A desk holding the row makes it wait; once that desk
// has committed, the second try (read committed) locks the row and sees what the other desk wrote.
// A failed statement leaves nothing behind, so the try needs no savepoint of its own.
template<class Locking> void retryOnceContended(const Locking &locking)
{
    for (int attempt = 0;; ++attempt) {
        try {
            locking();
            return;
        } catch (const db::DbError &e) {
            if (!contended(e) || attempt > 0)
                throw;
        }
    }
}

// Locks the owner's row with a prepared "SELECT … WITH LOCK".
void lockOwnerRow(db::Statement &lock, const QString &ownerId)
{
    lock.bind(QStringLiteral("OWNER_ID"), Value(ownerId));
    retryOnceContended([&lock] {
        try {
            lock.open();
            lock.fetch();
        } catch (const db::DbError &) {
            lock.closeCursor();
            throw;
        }
        lock.closeCursor();
    });
}

struct Existing {
    QString id;
    QString no;
    bool issued = false;
};

// Locks the owner's row, then finds the owner's first document whose period overlaps the batch
// period (both ends included): one statement, so one round trip to a server per owner.
class LockAndFindOverlap {
public:
    LockAndFindOverlap(db::Connection &connection, const MonthBatchKind &kind)
        : m_block(connection,
                  QStringLiteral("EXECUTE BLOCK (OWNER_ID TYPE OF COLUMN %1.%4 = :OWNER_ID, S_DATE DATE = :S_DATE, "
                                 "E_DATE DATE = :E_DATE) "
                                 "RETURNS (DOC_ID TYPE OF COLUMN %2.%3, SUMI TYPE OF COLUMN %2.SUMI_FLG, "
                                 "DOC_NO TYPE OF COLUMN %2.%5) AS "
                                 "DECLARE LOCKED TYPE OF COLUMN %1.%4; "
                                 "BEGIN "
                                 "SELECT %4 FROM %1 WHERE %4 = :OWNER_ID WITH LOCK INTO :LOCKED; "
                                 "SELECT FIRST 1 %3, SUMI_FLG, %5 FROM %2 WHERE %4 = :OWNER_ID AND "
                                 "((S_DATE >= :S_DATE AND S_DATE <= :E_DATE) OR "
                                 "(E_DATE >= :S_DATE AND E_DATE <= :E_DATE) OR "
                                 "(S_DATE < :S_DATE AND E_DATE > :E_DATE)) ORDER BY %3 "
                                 "INTO :DOC_ID, :SUMI, :DOC_NO; SUSPEND; "
                                 "END")
                      .arg(kind.ownerTable, kind.documentTable, kind.documentKey, kind.ownerKey, kind.documentNo))
    {
    }

    Existing run(const QString &ownerId, const MonthBatchPeriod &period)
    {
        m_block.bind(QStringLiteral("OWNER_ID"), Value(ownerId));
        m_block.bind(QStringLiteral("S_DATE"), Value(period.from));
        m_block.bind(QStringLiteral("E_DATE"), Value(period.to));
        retryOnceContended([this] { m_block.execute(); });
        Existing found;
        found.id = m_block.value(0).toText();
        found.issued = !m_block.value(1).isNull();
        found.no = m_block.value(2).toText();
        return found;
    }

private:
    db::Statement m_block;
};

} // namespace

void lockBatchOwner(db::Connection &connection, const QString &ownerTable, const QString &ownerKey,
                    const QString &ownerId)
{
    db::Statement lock(connection, lockSql(ownerTable, ownerKey));
    lockOwnerRow(lock, ownerId);
}

BatchRun runBatch(db::Connection &connection, const std::vector<BatchOwner> &owners, const BatchItem &item,
                  const std::function<bool(int, int)> &progress)
{
    BatchRun run;
    std::optional<db::Statement> lock;
    if (!item.writeLocks)
        lock.emplace(connection, lockSql(item.ownerTable, item.ownerKey));
    Savepoint itemSavepoint(connection, QStringLiteral("MONTH_BATCH_ITEM"));

    // One transaction per group of owners, a savepoint per owner: a failing owner is
    // rolled back alone, and one commit per group spares the disk a flush per document.
    std::unique_ptr<db::Transaction> group;
    std::vector<std::size_t> uncommitted; // entries written in the open group
    auto commitGroup = [&] {
        if (!group)
            return;
        QString failure;
        try {
            if (item.beforeCommit)
                item.beforeCommit();
            group->commit();
            run.committed += int(uncommitted.size());
        } catch (const db::DbError &e) {
            failure = item.failureText ? item.failureText(e) : e.text();
        } catch (const std::exception &e) { // the group is rolled back whole
            failure = QString::fromUtf8(e.what());
        }
        if (!failure.isEmpty())
            for (std::size_t i : uncommitted) {
                run.entries[i].outcome = BatchOutcome::Failed;
                run.entries[i].reason = failure;
            }
        group.reset();
        uncommitted.clear();
    };

    const int total = int(owners.size());
    int done = 0;
    for (const BatchOwner &owner : owners) {
        BatchEntry entry{owner};
        if (!group)
            group = std::make_unique<db::Transaction>(connection);
        if (item.readAhead && done % OwnersReadAhead == 0) {
            const auto next = owners.begin() + done;
            try {
                item.readAhead({next, next + std::min<std::ptrdiff_t>(OwnersReadAhead, owners.end() - next)});
            } catch (const std::exception &) { // each owner then reads its own and reports its own failure
            }
        }
        QString failure;
        itemSavepoint.set();
        try {
            if (lock)
                lockOwnerRow(*lock, owner.id);
            item.write(owner, entry);
        } catch (const db::DbError &e) {
            failure = contended(e)       ? item.conflictMessage(owner.name) + QStringLiteral("\r\n\r\n") + e.text()
                      : item.failureText ? item.failureText(e)
                                         : e.text();
        } catch (const DataSetError &e) {
            failure = e.message();
        } catch (const std::overflow_error &) {
            failure = amountTooLargeMessage();
        } catch (const std::exception &e) { // whatever it is, the other owners of the group stay
            failure = QString::fromUtf8(e.what());
        }
        const bool written = entry.outcome == BatchOutcome::Created || entry.outcome == BatchOutcome::Reaggregated;
        if (failure.isEmpty()) {
            if (written) {
                if (item.written)
                    item.written(entry);
                uncommitted.push_back(run.entries.size());
            }
        } else {
            itemSavepoint.rollback();
            if (item.discard)
                item.discard();
            entry.outcome = BatchOutcome::Failed;
            entry.reason = failure;
        }
        run.entries.push_back(entry);
        ++done;
        const bool stop = progress && !progress(done, total);
        if (int(uncommitted.size()) >= OwnersPerCommit || stop || done == total)
            commitGroup();
        if (stop) {
            run.stopped = done < total;
            break;
        }
    }
    commitGroup();
    return run;
}

BatchRun runMonthBatch(db::Connection &connection, const std::vector<BatchOwner> &owners, const MonthBatchKind &kind,
                       const MonthBatchPeriod &period, const std::function<bool(int, int)> &progress)
{
    KeyBlocks lineKeys(connection, kind.lineKeyProcedures);
    LockAndFindOverlap lockAndFind(connection, kind);
    auto writers = std::make_unique<InsertWriters>(connection);
    BatchItem item{.ownerTable = kind.ownerTable, .ownerKey = kind.ownerKey, .conflictMessage = kind.conflictMessage};
    item.writeLocks = true;
    item.readAhead = kind.readAhead;
    item.write = [&](const BatchOwner &owner, BatchEntry &entry) {
        const Existing existing = lockAndFind.run(owner.id, period);
        entry.documentNo = existing.no;
        if (!existing.id.isEmpty() && existing.issued) {
            entry.outcome = BatchOutcome::SkippedIssued;
        } else if (!existing.id.isEmpty() && !period.reaggregateUnissued) {
            entry.outcome = BatchOutcome::SkippedExisting;
        } else if (existing.id.isEmpty()) {
            entry.outcome = BatchOutcome::Created;
            kind.create(owner, *writers);
        } else {
            entry.outcome = BatchOutcome::Reaggregated;
            kind.reaggregate(existing.id, *writers);
        }
    };
    item.written = [&](BatchEntry &entry) {
        kind.mergeChangeLogs();
        entry.documentNo = kind.writtenNo();
    };
    item.discard = [&] {
        kind.cancelUpdates();
        writers = std::make_unique<InsertWriters>(connection); // drops the rows it had not sent
    };
    return runBatch(connection, owners, item, progress);
}

} // namespace tamarack::data
