#include "InvoiceBatch.h"

#include "DMdb_seikyu.h"
#include "data/InsertWriters.h"
#include "data/Provider.h"
#include "data/dataset/DataSetTypes.h"
#include "db/DbError.h"
#include "db/Statement.h"
#include "db/Transaction.h"

#include <algorithm>
#include <stdexcept>

namespace tamarack::billing {

namespace {

struct Customer {
    QString id, cd, name;
};

std::vector<Customer> selectCustomers(db::Connection &c, const BatchConditions &b)
{
    QString sql = QStringLiteral("SELECT CUST_ID, CUST_CD, CUST_NAME FROM T_CUSTMOR WHERE SHIMEBI = :SHIMEBI ");
    if (!b.includeWithoutRecords)
        sql += QStringLiteral("AND EXISTS (SELECT * FROM T_JISSEKI WHERE T_JISSEKI.CUST_ID = T_CUSTMOR.CUST_ID "
                              "AND T_JISSEKI.JISSEKI_DATE >= :S_DATE AND T_JISSEKI.JISSEKI_DATE <= :E_DATE) ");
    sql += QStringLiteral("ORDER BY CUST_ID");
    db::Statement q(c, sql);
    q.bind(QStringLiteral("SHIMEBI"), Value(b.closingDay));
    if (!b.includeWithoutRecords) {
        q.bind(QStringLiteral("S_DATE"), Value(b.from));
        q.bind(QStringLiteral("E_DATE"), Value(b.to));
    }
    q.open();
    std::vector<Customer> customers;
    while (q.fetch())
        customers.push_back({q.value(0).toText(), q.value(1).toText(), q.value(2).toText()});
    return customers;
}

// Waits for another desk's batch holding the customer; once that desk has committed, the
// second try locks the row and the overlap query sees the other desk's invoice.
void lockCustomer(db::Connection &connection, db::Statement &lock, const QString &custId)
{
    for (int attempt = 0;; ++attempt) {
        db::exec(connection, QStringLiteral("SAVEPOINT CUSTOMER_LOCK"));
        try {
            lock.bind(QStringLiteral("CUST_ID"), Value(custId));
            lock.open();
            lock.fetch();
            lock.closeCursor();
            db::exec(connection, QStringLiteral("RELEASE SAVEPOINT CUSTOMER_LOCK"));
            return;
        } catch (const db::DbError &e) {
            lock.closeCursor();
            db::exec(connection, QStringLiteral("ROLLBACK TO SAVEPOINT CUSTOMER_LOCK"));
            const bool contended = e.category() == db::ErrorCategory::Conflict || e.category() == db::ErrorCategory::Lock;
            if (!contended || attempt > 0)
                throw;
        }
    }
}

} // namespace

int BatchResult::failures() const
{
    return int(std::count_if(items.begin(), items.end(), [](const BatchItem &i) { return i.outcome == BatchOutcome::Failed; }));
}

QString batchConflictMessage(const QString &custName)
{
    return QStringLiteral("登録が競合しました。\r\n\r\n他のユーザによりこのデータが変更または削除された可能性があります。\r\n"
                          "このデータは集計されません。\r\n\r\n請求先：　") + custName;
}

BatchResult runInvoiceBatch(db::Connection &connection, DM_db_seikyu &dm, const BatchConditions &b,
                            const std::function<bool(int, int)> &progress)
{
    BatchResult result;
    const std::vector<Customer> customers = selectCustomers(connection, b);
    dm.setBillingYear(b.year);
    dm.setBillingMonth(b.month);

    // The customer's row locked for the rest of the group: a second desk waits here and
    // then fails with a conflict instead of creating the same invoice again.
    db::Statement lock(connection, QStringLiteral("SELECT CUST_ID FROM T_CUSTMOR WHERE CUST_ID = :CUST_ID WITH LOCK"));
    // Invoices of the customer whose period overlaps the batch period (both ends included).
    db::Statement already(connection,
                          QStringLiteral("SELECT SEIKYU_ID, SUMI_FLG, SEIKYU_NO FROM T_SEIKYU WHERE CUST_ID = :CUST_ID AND "
                                         "((S_DATE >= :S_DATE AND S_DATE <= :E_DATE) OR "
                                         "(E_DATE >= :S_DATE AND E_DATE <= :E_DATE) OR "
                                         "(S_DATE < :S_DATE AND E_DATE > :E_DATE)) ORDER BY SEIKYU_ID"));
    auto writers = std::make_unique<data::InsertWriters>(connection);
    // Customers are written in groups under one transaction, each inside a savepoint of its
    // own: a customer that fails is rolled back to its savepoint alone, and one commit per
    // group spares the disk a flush per invoice.
    constexpr int CustomersPerCommit = 50;
    std::unique_ptr<db::Transaction> group;
    std::vector<std::size_t> uncommitted; // items written in the open group
    auto commitGroup = [&] {
        if (!group)
            return;
        try {
            group->commit();
            result.committed += int(uncommitted.size());
        } catch (const db::DbError &e) {
            for (std::size_t i : uncommitted) {
                result.items[i].outcome = BatchOutcome::Failed;
                result.items[i].reason = e.text();
            }
        }
        group.reset();
        uncommitted.clear();
    };

    int done = 0;
    for (const Customer &c : customers) {
        BatchItem item{c.id, c.cd, c.name};
        if (!group)
            group = std::make_unique<db::Transaction>(connection);
        QString failure;
        db::exec(connection, QStringLiteral("SAVEPOINT CUSTOMER_INVOICE"));
        try {
            lockCustomer(connection, lock, c.id);

            QString existingId;
            bool existingIssued = false;
            already.bind(QStringLiteral("CUST_ID"), Value(c.id));
            already.bind(QStringLiteral("S_DATE"), Value(b.from));
            already.bind(QStringLiteral("E_DATE"), Value(b.to));
            already.open();
            if (already.fetch()) {
                existingId = already.value(0).toText();
                existingIssued = !already.value(1).isNull();
                item.seikyuNo = already.value(2).toText();
            }
            already.closeCursor();

            if (!existingId.isEmpty() && existingIssued) {
                item.outcome = BatchOutcome::SkippedIssued;
            } else if (!existingId.isEmpty() && !b.reaggregateUnissued) {
                item.outcome = BatchOutcome::SkippedExisting;
            } else if (existingId.isEmpty()) {
                item.outcome = BatchOutcome::Created;
                dm.SEIKYU_OPEN({}, OpenMode::New);
                dm.INS_INI(c.id, b.year, b.month, b.from, b.to);
                dm.S_JISSEKI_SYUKEI(c.id, b.ninku, b.buzai, b.from, b.to);
                dm.insertNew(*writers);
            } else {
                // Header, period and issue date stay; the lines of the chosen kinds are replaced.
                item.outcome = BatchOutcome::Reaggregated;
                dm.SEIKYU_OPEN(existingId, OpenMode::Edit);
                data::DataSet &h = dm.CDS_SEIKYU;
                dm.S_JISSEKI_SYUKEI(h.field(SK::CUST_ID).asText(), b.ninku, b.buzai,
                                    h.field(SK::S_DATE).asDateTime().date(), h.field(SK::E_DATE).asDateTime().date());
                dm.rewriteAggregated(*writers);
            }
        } catch (const db::DbError &e) {
            failure = e.category() == db::ErrorCategory::Conflict || e.category() == db::ErrorCategory::Lock
                          ? batchConflictMessage(c.name) + QStringLiteral("\r\n\r\n") + e.text()
                          : e.text();
        } catch (const data::DataSetError &e) {
            failure = e.message();
        } catch (const std::overflow_error &) {
            failure = QStringLiteral("金額が大きすぎて計算できません。");
        } catch (const std::domain_error &e) {
            failure = QString::fromUtf8(e.what());
        }
        const bool written = item.outcome == BatchOutcome::Created || item.outcome == BatchOutcome::Reaggregated;
        if (failure.isEmpty()) {
            db::exec(connection, QStringLiteral("RELEASE SAVEPOINT CUSTOMER_INVOICE"));
            if (written) {
                dm.mergeChangeLogs();
                item.seikyuNo = dm.CDS_SEIKYU.field(SK::SEIKYU_NO).asText();
                uncommitted.push_back(result.items.size());
            }
        } else {
            db::exec(connection, QStringLiteral("ROLLBACK TO SAVEPOINT CUSTOMER_INVOICE"));
            dm.cancelUpdates();
            writers = std::make_unique<data::InsertWriters>(connection); // drops the rows it had not sent
            item.outcome = BatchOutcome::Failed;
            item.reason = failure;
        }
        result.items.push_back(item);
        ++done;
        const bool stop = progress && !progress(done, int(customers.size()));
        if (int(uncommitted.size()) >= CustomersPerCommit || stop || done == int(customers.size()))
            commitGroup();
        if (stop) {
            result.stopped = done < int(customers.size());
            break;
        }
    }
    commitGroup();
    return result;
}

} // namespace tamarack::billing
