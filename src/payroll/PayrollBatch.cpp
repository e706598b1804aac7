#include "PayrollBatch.h"

#include "DMdb_kyuyo.h"
#include "InsertWriters.h"
#include "data/Provider.h"
#include "data/dataset/DataSetTypes.h"
#include "db/DbError.h"
#include "db/Statement.h"
#include "db/Transaction.h"

#include <algorithm>
#include <stdexcept>

namespace tamarack::payroll {

namespace {

const QString Is = QStringLiteral("である");
const QString IsNot = QStringLiteral("でない");

struct Guard {
    QString id, cd, name;
};

std::vector<Guard> selectGuards(db::Connection &c, const BatchConditions &b)
{
    QString sql = QStringLiteral("SELECT S.SYAIN_ID, S.SYAIN_CD, S.SYAIN_NAME FROM T_SYAIN S "
                                 "WHERE S.SYAIN_ID IS NOT NULL AND S.SHIKYU_KUBUN = :SHIKYU_KUBUN ");
    data::Params params{{QStringLiteral("SHIKYU_KUBUN"), Value(b.payKind)}};
    if (!b.kihonHou.mode.isEmpty()) {
        sql += b.kihonHou.mode == IsNot ? QStringLiteral("AND S.KIHON_HOU <> :KIHON_HOU ")
                                        : QStringLiteral("AND S.KIHON_HOU = :KIHON_HOU ");
        params.push_back({QStringLiteral("KIHON_HOU"), Value(b.kihonHou.value)});
    }
    if (!b.koyoKubun.mode.isEmpty()) {
        if (b.koyoKubun.value.isEmpty()) {
            sql += b.koyoKubun.mode == IsNot ? QStringLiteral("AND S.KOYO_KUBUN IS NOT NULL ")
                                             : QStringLiteral("AND S.KOYO_KUBUN IS NULL ");
        } else {
            sql += b.koyoKubun.mode == IsNot ? QStringLiteral("AND S.KOYO_KUBUN <> :KOYO_KUBUN ")
                                             : QStringLiteral("AND S.KOYO_KUBUN = :KOYO_KUBUN ");
            params.push_back({QStringLiteral("KOYO_KUBUN"), Value(b.koyoKubun.value)});
        }
    }
    if (b.includeWithoutRecords) {
        sql += QStringLiteral("AND (S.TAISYA >= :E_DATE OR S.TAISYA IS NULL) ");
    } else {
        sql += QStringLiteral("AND EXISTS (SELECT * FROM T_JISSEKI J WHERE J.SYAIN_ID = S.SYAIN_ID "
                              "AND J.JISSEKI_DATE >= :S_DATE AND J.JISSEKI_DATE <= :E_DATE "
                              "AND J.G_K_KUBUN_ID IS NOT NULL) ");
        params.push_back({QStringLiteral("S_DATE"), Value(b.from)});
    }
    params.push_back({QStringLiteral("E_DATE"), Value(b.to)});
    sql += QStringLiteral("ORDER BY 1");

    db::Statement q(c, sql);
    for (const auto &[name, value] : params)
        q.bind(name, value);
    q.open();
    std::vector<Guard> guards;
    while (q.fetch())
        guards.push_back({q.value(0).toText(), q.value(1).toText(), q.value(2).toText()});
    return guards;
}

} // namespace

int BatchResult::failures() const
{
    return int(std::count_if(items.begin(), items.end(), [](const BatchItem &i) { return i.outcome == BatchOutcome::Failed; }));
}

QString batchConflictMessage(const QString &syainName)
{
    return QStringLiteral("登録が競合しました。\r\n\r\n他のユーザによりこのデータが変更または削除された可能性があります。\r\n"
                          "このデータは集計されません。\r\n\r\n隊員：　") + syainName;
}

BatchResult runPayrollBatch(db::Connection &connection, DM_db_kyuyo &dm, const BatchConditions &b,
                            const std::function<bool(int, int)> &progress)
{
    BatchResult result;
    const std::vector<Guard> guards = selectGuards(connection, b);
    dm.setListYear(b.year);
    dm.setListMonth(b.month);
    dm.setPaymentDate(b.payDate);

    // Statements of the guard whose period overlaps the new one (both ends included).
    db::Statement already(connection,
                          QStringLiteral("SELECT KYUYO_ID, SUMI_FLG, KYUYO_NO FROM T_KYUYO WHERE SYAIN_ID = :SYAIN_ID AND "
                                         "((S_DATE >= :S_DATE AND S_DATE <= :E_DATE) OR "
                                         "(E_DATE >= :S_DATE AND E_DATE <= :E_DATE) OR "
                                         "(S_DATE < :S_DATE AND E_DATE > :E_DATE)) ORDER BY KYUYO_ID"));
    auto writers = std::make_unique<InsertWriters>(connection);
    // Guards are written in groups under one transaction, each guard inside a savepoint of
    // its own: a guard that fails is rolled back to its savepoint alone, and one commit per
    // group spares the disk a flush per statement.
    constexpr int GuardsPerCommit = 50;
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
    for (const Guard &g : guards) {
        BatchItem item{g.id, g.cd, g.name};
        if (!group)
            group = std::make_unique<db::Transaction>(connection);
        QString existingId;
        bool existingIssued = false;
        already.bind(QStringLiteral("SYAIN_ID"), Value(g.id));
        already.bind(QStringLiteral("S_DATE"), Value(b.from));
        already.bind(QStringLiteral("E_DATE"), Value(b.to));
        already.open();
        if (already.fetch()) {
            existingId = already.value(0).toText();
            existingIssued = !already.value(1).isNull();
            item.kyuyoNo = already.value(2).toText();
        }
        already.closeCursor();

        if (!existingId.isEmpty() && existingIssued) {
            item.outcome = BatchOutcome::SkippedIssued;
        } else if (!existingId.isEmpty() && !b.reaggregateUnissued) {
            item.outcome = BatchOutcome::SkippedExisting;
        } else {
            item.outcome = existingId.isEmpty() ? BatchOutcome::Created : BatchOutcome::Reaggregated;
            QString failure;
            db::exec(connection, QStringLiteral("SAVEPOINT GUARD_STATEMENT"));
            try {
                if (existingId.isEmpty())
                    dm.KYUYO_OPEN({}, OpenMode::New, g.id, b.from, b.to, b.year, b.month);
                else
                    dm.KYUYO_OPEN(existingId, OpenMode::Edit);
                dm.JISSEKI_SYUKEI(b.workRecords, b.monthlyAllowances, b.deductions);
                if (existingId.isEmpty())
                    dm.insertNew(*writers);
                else
                    dm.applyUpdates();
            } catch (const db::DbError &e) {
                failure = e.category() == db::ErrorCategory::Conflict ? batchConflictMessage(g.name) : e.text();
            } catch (const data::DataSetError &e) {
                failure = e.message();
            } catch (const std::overflow_error &) {
                failure = QStringLiteral("金額が大きすぎて計算できません。");
            } catch (const std::domain_error &e) {
                failure = QString::fromUtf8(e.what());
            }
            if (failure.isEmpty()) {
                db::exec(connection, QStringLiteral("RELEASE SAVEPOINT GUARD_STATEMENT"));
                dm.mergeChangeLogs();
                item.kyuyoNo = dm.CDS_KYUYO.field(KY::KYUYO_NO).asText();
                uncommitted.push_back(result.items.size());
            } else {
                db::exec(connection, QStringLiteral("ROLLBACK TO SAVEPOINT GUARD_STATEMENT"));
                dm.cancelUpdates();
                writers = std::make_unique<InsertWriters>(connection); // drops the rows it had not sent
                item.outcome = BatchOutcome::Failed;
                item.reason = failure;
            }
        }
        result.items.push_back(item);
        ++done;
        const bool stop = progress && !progress(done, int(guards.size()));
        if (int(uncommitted.size()) >= GuardsPerCommit || stop || done == int(guards.size()))
            commitGroup();
        if (stop) {
            result.stopped = done < int(guards.size());
            break;
        }
    }
    commitGroup();
    return result;
}

} // namespace tamarack::payroll
