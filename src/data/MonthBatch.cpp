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
#include <stdexcept>

namespace tamarack::data {

namespace {

constexpr int OwnersPerCommit = 50;

QString lockSql(const QString &table, const QString &key)
{
    return QStringLiteral("SELECT %2 FROM %1 WHERE %2 = :OWNER_ID WITH LOCK").arg(table, key);
}

bool contended(const db::DbError &e)
{
    return e.category() == db::ErrorCategory::Conflict || e.category() == db::ErrorCategory::Lock;
}

// A named savepoint's three statements, each prepared once for the whole batch: a batch sets and releases
// two savepoints per owner, and preparing them again each time doubles the round trips through a server.
class Savepoint {
public:
    Savepoint(db::Connection &connection, const QString &name)
        : m_set(connection, QStringLiteral("SAVEPOINT ") + name)
        , m_release(connection, QStringLiteral("RELEASE SAVEPOINT ") + name)
        , m_rollback(connection, QStringLiteral("ROLLBACK TO SAVEPOINT ") + name)
    {
    }
    void set() { m_set.execute(); }
    void release() { m_release.execute(); }
    void rollback() { m_rollback.execute(); }

private:
    db::Statement m_set;
    db::Statement m_release;
    db::Statement m_rollback;
};

// Waits for another desk holding the row; once that desk has committed, the second try
// (read committed) locks the row and the overlap query then sees the other desk's document.
void lockRow(db::Statement &lock, Savepoint &savepoint, const QString &ownerId)
{
    for (int attempt = 0;; ++attempt) {
        savepoint.set();
        try {
            lock.bind(QStringLiteral("OWNER_ID"), Value(ownerId));
            lock.open();
            lock.fetch();
            lock.closeCursor();
            savepoint.release();
            return;
        } catch (const db::DbError &e) {
            lock.closeCursor();
            savepoint.rollback();
            if (!contended(e) || attempt > 0)
                throw;
        }
    }
}

struct Existing {
    QString id;
    QString no;
    bool issued = false;
};

// The first document of the owner whose period overlaps the batch period (both ends included).
class OverlapQuery {
public:
    OverlapQuery(db::Connection &connection, const MonthBatchKind &kind)
        : m_query(connection,
                  QStringLiteral("SELECT %2, SUMI_FLG, %3 FROM %1 WHERE %4 = :OWNER_ID AND "
                                 "((S_DATE >= :S_DATE AND S_DATE <= :E_DATE) OR "
                                 "(E_DATE >= :S_DATE AND E_DATE <= :E_DATE) OR "
                                 "(S_DATE < :S_DATE AND E_DATE > :E_DATE)) ORDER BY %2")
                      .arg(kind.documentTable, kind.documentKey, kind.documentNo, kind.ownerKey))
    {
    }

    Existing find(const QString &ownerId, const MonthBatchPeriod &period)
    {
        Existing found;
        m_query.bind(QStringLiteral("OWNER_ID"), Value(ownerId));
        m_query.bind(QStringLiteral("S_DATE"), Value(period.from));
        m_query.bind(QStringLiteral("E_DATE"), Value(period.to));
        m_query.open();
        if (m_query.fetch()) {
            found.id = m_query.value(0).toText();
            found.issued = !m_query.value(1).isNull();
            found.no = m_query.value(2).toText();
        }
        m_query.closeCursor();
        return found;
    }

private:
    db::Statement m_query;
};

} // namespace

void lockBatchOwner(db::Connection &connection, const QString &ownerTable, const QString &ownerKey,
                    const QString &ownerId)
{
    db::Statement lock(connection, lockSql(ownerTable, ownerKey));
    Savepoint savepoint(connection, QStringLiteral("MONTH_BATCH_LOCK"));
    lockRow(lock, savepoint, ownerId);
}

BatchRun runBatch(db::Connection &connection, const std::vector<BatchOwner> &owners, const BatchItem &item,
                  const std::function<bool(int, int)> &progress)
{
    BatchRun run;
    db::Statement lock(connection, lockSql(item.ownerTable, item.ownerKey));
    Savepoint lockSavepoint(connection, QStringLiteral("MONTH_BATCH_LOCK"));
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
        QString failure;
        itemSavepoint.set();
        try {
            lockRow(lock, lockSavepoint, owner.id);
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
            itemSavepoint.release();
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
    OverlapQuery overlap(connection, kind);
    auto writers = std::make_unique<InsertWriters>(connection);
    BatchItem item{.ownerTable = kind.ownerTable, .ownerKey = kind.ownerKey, .conflictMessage = kind.conflictMessage};
    item.write = [&](const BatchOwner &owner, BatchEntry &entry) {
        const Existing existing = overlap.find(owner.id, period);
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
