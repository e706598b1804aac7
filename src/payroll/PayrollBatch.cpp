/*
 * Runs payroll aggregation for every guard the list conditions select. selectGuards builds the
 * guard query from the pay kind and the optional conditions. runPayrollBatch sets the list year,
 * month and payment date on the data module, then hands data::runMonthBatch callbacks that open,
 * aggregate and write one statement through that same module. Creating and re-aggregating both
 * call JISSEKI_SYUKEI with the batch's three flags.
 */
#include "PayrollBatch.h"

#include "DMdb_kyuyo.h"
#include "InsertWriters.h"
#include "data/Provider.h"
#include "data/dataset/DataSetTypes.h"
#include "db/DbError.h"
#include "db/Statement.h"


namespace tamarack::payroll {

namespace {

const QString Is = QStringLiteral("である");
// Only this word flips a condition to inequality; any other non-empty mode means equality.
const QString IsNot = QStringLiteral("でない");

std::vector<data::BatchOwner> selectGuards(db::Connection &c, const BatchConditions &b)
{
    QString sql = QStringLiteral("SELECT S.SYAIN_ID, S.SYAIN_CD, S.SYAIN_NAME FROM T_SYAIN S "
                                 "WHERE S.SYAIN_ID IS NOT NULL AND S.SHIKYU_KUBUN = :SHIKYU_KUBUN ");
    data::Params params{{QStringLiteral("SHIKYU_KUBUN"), Value(b.payKind)}};
    // An empty mode switches the condition off and binds nothing.
    if (!b.kihonHou.mode.isEmpty()) {
        sql += b.kihonHou.mode == IsNot ? QStringLiteral("AND S.KIHON_HOU <> :KIHON_HOU ")
                                        : QStringLiteral("AND S.KIHON_HOU = :KIHON_HOU ");
        params.push_back({QStringLiteral("KIHON_HOU"), Value(b.kihonHou.value)});
    }
    if (!b.koyoKubun.mode.isEmpty()) {
        // An empty value tests for null instead of binding an empty string.
        if (b.koyoKubun.value.isEmpty()) {
            sql += b.koyoKubun.mode == IsNot ? QStringLiteral("AND S.KOYO_KUBUN IS NOT NULL ")
                                             : QStringLiteral("AND S.KOYO_KUBUN IS NULL ");
        } else {
            sql += b.koyoKubun.mode == IsNot ? QStringLiteral("AND S.KOYO_KUBUN <> :KOYO_KUBUN ")
                                             : QStringLiteral("AND S.KOYO_KUBUN = :KOYO_KUBUN ");
            params.push_back({QStringLiteral("KOYO_KUBUN"), Value(b.koyoKubun.value)});
        }
    }
    // With includeWithoutRecords, every guard not retired before the end date is selected.
    // Otherwise only guards with at least one classified record in the period are selected, and
    // the retirement date is not checked. S_DATE is bound only in that second case.
    if (b.includeWithoutRecords) {
        sql += QStringLiteral("AND (S.TAISYA >= :E_DATE OR S.TAISYA IS NULL) ");
    } else {
        // "+ 0": the guard's index finds the records, not a walk over the month's dates.
        sql += QStringLiteral("AND EXISTS (SELECT * FROM T_JISSEKI J WHERE J.SYAIN_ID = S.SYAIN_ID "
                              "AND J.JISSEKI_DATE + 0 >= :S_DATE AND J.JISSEKI_DATE + 0 <= :E_DATE "
                              "AND J.G_K_KUBUN_ID IS NOT NULL) ");
        params.push_back({QStringLiteral("S_DATE"), Value(b.from)});
    }
    // Bound in both cases, since each SQL form uses E_DATE.
    params.push_back({QStringLiteral("E_DATE"), Value(b.to)});
    // Sorts by the first column, SYAIN_ID.
    sql += QStringLiteral("ORDER BY 1");

    db::Statement q(c, sql);
    for (const auto &[name, value] : params)
        q.bind(name, value);
    q.open();
    std::vector<data::BatchOwner> guards;
    while (q.fetch())
        guards.push_back({q.value(0).toText(), q.value(1).toText(), q.value(2).toText()});
    return guards;
}

} // namespace

int BatchResult::failures() const
{
    return data::failedCount(items);
}

QString batchConflictMessage(const QString &syainName)
{
    return QStringLiteral("登録が競合しました。\r\n\r\n他のユーザによりこのデータが変更または削除された可能性があります。\r\n"
                          "このデータは集計されません。\r\n\r\n隊員：　") + syainName;
}

BatchResult runPayrollBatch(db::Connection &connection, DM_db_kyuyo &dm, const BatchConditions &b,
                            const std::function<bool(int, int)> &progress)
{
    // Guards are selected before the module is touched, so a failed selection leaves it unchanged.
    const std::vector<data::BatchOwner> guards = selectGuards(connection, b);
    dm.setListYear(b.year);
    dm.setListMonth(b.month);
    dm.setPaymentDate(b.payDate);

    data::MonthBatchKind kind{QStringLiteral("T_SYAIN"), QStringLiteral("SYAIN_ID"), QStringLiteral("T_KYUYO"),
                              QStringLiteral("KYUYO_ID"), QStringLiteral("KYUYO_NO")};
    // Opens a new statement for the guard's period, aggregates it and inserts it through the
    // writers.
    kind.create = [&](const data::BatchOwner &g, data::InsertWriters &writers) {
        dm.KYUYO_OPEN({}, OpenMode::New, g.id, b.from, b.to, b.year, b.month);
        dm.JISSEKI_SYUKEI(b.workRecords, b.monthlyAllowances, b.deductions);
        dm.insertNew(writers);
    };
    // Reopens the existing statement by id and applies the changes; the writers are not used.
    kind.reaggregate = [&](const QString &kyuyoId, data::InsertWriters &) {
        dm.KYUYO_OPEN(kyuyoId, OpenMode::Edit);
        dm.JISSEKI_SYUKEI(b.workRecords, b.monthlyAllowances, b.deductions);
        dm.applyUpdates();
    };
    kind.writtenNo = [&] { return dm.CDS_KYUYO.field(KY::KYUYO_NO).asText(); };
    kind.mergeChangeLogs = [&] { dm.mergeChangeLogs(); };
    kind.cancelUpdates = [&] { dm.cancelUpdates(); };
    kind.conflictMessage = batchConflictMessage;
    kind.lineKeyProcedures = {QStringLiteral("STR_GET_K_MEISAI_ID"), QStringLiteral("STR_GET_K_TEATE_HI_ID"),
                              QStringLiteral("STR_GET_K_TEATE_TSUKI_ID"), QStringLiteral("STR_GET_K_KOJO_TSUKI_ID")};

    // The period and the re-aggregate-unissued choice are passed as the run's options.
    return data::batchResult<BatchResult>(
        data::runMonthBatch(connection, guards, kind, {b.from, b.to, b.reaggregateUnissued}, progress));
}

} // namespace tamarack::payroll
