/*
 * Runs the monthly invoice batch by selecting the customers with the closing day and handing them
 * to data::runMonthBatch with a MonthBatchKind whose callbacks drive DM_db_seikyu. The create
 * callback opens a fresh invoice, fills it, aggregates its lines and inserts it. The reaggregate
 * callback reopens a stored invoice, aggregates it again over its own period and rewrites it.
 * Billing year and month are set on dm before the batch starts, and a guard ends any read-ahead
 * when the function leaves.
 */
#include "InvoiceBatch.h"

#include "DMdb_seikyu.h"
#include "data/InsertWriters.h"
#include "data/MonthBatch.h"
#include "data/Provider.h"
#include "data/dataset/DataSetTypes.h"
#include "db/DbError.h"
#include "db/Statement.h"


namespace tamarack::billing {

namespace {

std::vector<data::BatchOwner> selectCustomers(db::Connection &c, const BatchConditions &b)
{
    QString sql = QStringLiteral("SELECT CUST_ID, CUST_CD, CUST_NAME FROM T_CUSTMOR WHERE SHIMEBI = :SHIMEBI ");
    // Without includeWithoutRecords, only customers with at least one work record dated within
    // from..to are taken.
    if (!b.includeWithoutRecords)
        // "+ 0" keeps the date index out: the customer's index finds its records at once,
        // where walking the month's dates per customer takes seconds on a large month.
        sql += QStringLiteral("AND EXISTS (SELECT * FROM T_JISSEKI WHERE T_JISSEKI.CUST_ID = T_CUSTMOR.CUST_ID "
                              "AND T_JISSEKI.JISSEKI_DATE + 0 >= :S_DATE AND T_JISSEKI.JISSEKI_DATE + 0 <= :E_DATE) ");
    sql += QStringLiteral("ORDER BY CUST_ID");
    db::Statement q(c, sql);
    q.bind(QStringLiteral("SHIMEBI"), Value(b.closingDay));
    // The dates are bound only when the EXISTS clause was appended, because only then does the
    // statement have those parameters.
    if (!b.includeWithoutRecords) {
        q.bind(QStringLiteral("S_DATE"), Value(b.from));
        q.bind(QStringLiteral("E_DATE"), Value(b.to));
    }
    q.open();
    std::vector<data::BatchOwner> customers;
    // Each row becomes a BatchOwner of id, code and name, kept in CUST_ID order.
    while (q.fetch())
        customers.push_back({q.value(0).toText(), q.value(1).toText(), q.value(2).toText()});
    return customers;
}

} // namespace

int BatchResult::failures() const
{
    return data::failedCount(items);
}

QString batchConflictMessage(const QString &custName)
{
    return QStringLiteral("登録が競合しました。\r\n\r\n他のユーザによりこのデータが変更または削除された可能性があります。\r\n"
                          "このデータは集計されません。\r\n\r\n請求先：　") + custName;
}

BatchResult runInvoiceBatch(db::Connection &connection, DM_db_seikyu &dm, const BatchConditions &b,
                            const std::function<bool(int, int)> &progress)
{
    const std::vector<data::BatchOwner> customers = selectCustomers(connection, b);
    dm.setBillingYear(b.year);
    dm.setBillingMonth(b.month);

    data::MonthBatchKind kind{QStringLiteral("T_CUSTMOR"), QStringLiteral("CUST_ID"), QStringLiteral("T_SEIKYU"),
                              QStringLiteral("SEIKYU_ID"), QStringLiteral("SEIKYU_NO")};
    // The order matters: SEIKYU_OPEN appends the empty row that INS_INI fills, and the aggregation
    // adds lines under that header before insertNew writes everything through the batch's writers.
    kind.create = [&](const data::BatchOwner &c, data::InsertWriters &writers) {
        dm.SEIKYU_OPEN({}, OpenMode::New);
        dm.INS_INI(c.id, b.year, b.month, b.from, b.to);
        dm.S_JISSEKI_SYUKEI(c.id, b.ninku, b.buzai, b.from, b.to);
        dm.insertNew(writers);
    };
    kind.reaggregate = [&](const QString &seikyuId, data::InsertWriters &writers) {
        // Header, period and issue date stay; the lines of the chosen kinds are replaced.
        dm.SEIKYU_OPEN(seikyuId, OpenMode::Edit);
        data::DataSet &h = dm.CDS_SEIKYU;
        // Customer and period come from the stored header rather than the batch conditions, so an
        // invoice is aggregated again over the period it was created with.
        dm.S_JISSEKI_SYUKEI(h.field(SK::CUST_ID).asText(), b.ninku, b.buzai, h.field(SK::S_DATE).asDateTime().date(),
                            h.field(SK::E_DATE).asDateTime().date());
        dm.rewriteAggregated(writers);
    };
    kind.writtenNo = [&] { return dm.CDS_SEIKYU.field(SK::SEIKYU_NO).asText(); };
    kind.mergeChangeLogs = [&] { dm.mergeChangeLogs(); };
    kind.cancelUpdates = [&] { dm.cancelUpdates(); };
    kind.conflictMessage = batchConflictMessage;
    kind.lineKeyProcedures = {QStringLiteral("STR_GET_S_MIDASHI_ID"), QStringLiteral("STR_GET_S_LINK_ID"),
                              QStringLiteral("STR_GET_S_NINKU_ID"), QStringLiteral("STR_GET_S_BUZAI_ID")};
    // Only the customers' ids are passed on; the period and the chosen kinds of line are the
    // batch's own.
    kind.readAhead = [&](const std::vector<data::BatchOwner> &next) {
        std::vector<QString> ids;
        for (const data::BatchOwner &o : next)
            ids.push_back(o.id);
        dm.readAhead(ids, b.from, b.to, b.ninku, b.buzai);
    };
    // Its destructor calls endReadAhead whenever this function leaves, by return or by an
    // exception from runMonthBatch, so rows read ahead never outlast the batch.
    struct EndReadAhead {
        DM_db_seikyu &dm;
        ~EndReadAhead() { dm.endReadAhead(); }
    } endReadAhead{dm};

    return data::batchResult<BatchResult>(
        data::runMonthBatch(connection, customers, kind, {b.from, b.to, b.reaggregateUnissued}, progress));
}

} // namespace tamarack::billing
