/*
 * Holds one desk's state for a single run: its own connection, a silent message sink that answers
 * yes, and a random generator seeded from the desk number, so a desk repeats the same choices on
 * every run. run opens the lookups, lists the sites that have records, and loops over rounds. Each
 * step goes through guardedStep, which counts database and dataset errors instead of ending the
 * run. save tells conflicts from other failures. The counters kept in the members become the
 * returned JSON object.
 */
#pragma once

// One simulated desk of the office load test, run as a process of its own: it opens a site's
// month, edits and saves work records (half of the time the first records of the busiest site,
// which every desk edits), recalculates, opens the lists, runs the month's invoice and payroll
// batches and (desk 0) backs up, until its time or its number of rounds is up. What it saw goes
// to a JSON file: saves and their latencies, conflicts reported, other failures, and how many
// times each record's counter was raised by a save that was reported as done.
#include "BenchDatabase.h"

#include "billing/DMdb_seikyu.h"
#include "billing/InvoiceBatch.h"
#include "billing/InvoiceList.h"
#include "data/DMdb_lookup.h"
#include "data/MessageSink.h"
#include "data/Messages.h"
#include "data/Provider.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/ErrorMessages.h"
#include "db/Services.h"
#include "db/Statement.h"
#include "payroll/DMdb_kyuyo.h"
#include "payroll/PayrollBatch.h"
#include "payroll/PayrollCsv.h"
#include "work_records/DMdb_jisseki.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

#include <map>

namespace tamarack::bench {

// The loop stops at whichever comes first: the time limit (20 s by default) or the round limit
// (2000 by default).
struct DeskPlan {
    int desk = 0;
    db::ConnectParams params;
    QString backupFolder; // as the server sees it
    qint64 milliseconds = 20000;
    int maxRounds = 2000;
};

// The counter a desk raises in a record's remark: "17:3" is the 17th raise, by desk 3.
inline int counterOf(const QString &bikou)
{
    // The text before the first colon as a number: "17:3" gives 17. An empty or non-numeric remark
    // gives 0, since QString::toInt returns 0 when it fails.
    return bikou.section(u':', 0, 0).toInt();
}

class OfficeDesk {
public:
    // The seed is desk × 7919 + 17: desk 0 gives 17 and desk 1 gives 7936, so desks differ from
    // one another and each repeats itself.
    explicit OfficeDesk(const DeskPlan &plan) : m_plan(plan), m_random(quint32(plan.desk * 7919 + 17)) {}

    QJsonObject run()
    {
        m_connection.open(m_plan.params);
        data::DM_db_lookup lookup(m_connection);
        QString error;
        // A lookup failure is thrown outside guardedStep, so it ends run.
        if (!lookup.openAll(&error))
            throw db::DbError(db::ErrorCategory::Other, error);
        work_records::DM_db_jisseki dm(m_connection, lookup, m_quiet);
        const QStringList sites = siteIds();
        QElapsedTimer clock;
        clock.start();
        int round = 0;
        // With no sites the loop never runs and the result reports 0 rounds.
        for (; round < m_plan.maxRounds && clock.elapsed() < m_plan.milliseconds && !sites.isEmpty(); ++round) {
            // Half of the time the desk takes the first site by GENBA_CD, the one every desk
            // contends for.
            const bool busiest = m_random.bounded(2) == 0;
            const QString site = busiest ? sites.front() : sites[int(m_random.bounded(quint32(sites.size())))];
            // Rounds 4, 9, 14 … also recalculate after editing.
            guardedStep([&] { editAndSave(dm, site, busiest, round % 5 == 4); });
            // The lists are opened on rounds 1, 4, 7 …
            if (round % 3 == 1)
                guardedStep([&] { openLists(); });
            // Each batch runs once, on round 1 or 2, and the backup runs on round 3 by desk 0
            // only; a desk whose time ends earlier skips them.
            if (round == 1)
                guardedStep([&] { invoiceBatch(lookup); });
            if (round == 2)
                guardedStep([&] { payrollBatch(lookup); });
            if (round == 3 && m_plan.desk == 0)
                guardedStep([&] { backup(); });
        }
        QJsonObject result;
        result[u"rounds"_qs] = round;
        result[u"saves"_qs] = m_saves;
        result[u"conflicts"_qs] = m_conflicts;
        result[u"failures"_qs] = m_failures;
        result[u"firstFailure"_qs] = m_firstFailure;
        QJsonArray latencies;
        for (const double ms : m_latencies)
            latencies.append(ms);
        result[u"latencies"_qs] = latencies;
        QJsonObject raised;
        for (const auto &[id, count] : m_raised)
            raised[id] = count;
        result[u"raised"_qs] = raised;
        result[u"invoicesCreated"_qs] = m_invoicesCreated;
        result[u"statementsCreated"_qs] = m_statementsCreated;
        result[u"backups"_qs] = m_backups;
        return result;
    }

private:
    DeskPlan m_plan;
    QRandomGenerator m_random;
    Quiet m_quiet;
    db::Connection m_connection;
    int m_saves = 0, m_conflicts = 0, m_failures = 0, m_invoicesCreated = 0, m_statementsCreated = 0, m_backups = 0;
    QString m_firstFailure;
    std::vector<double> m_latencies;
    std::map<QString, int> m_raised;

    QStringList siteIds()
    {
        QStringList ids;
        // Only sites with at least one work record, ordered by code, so the first entry is the
        // same for every desk.
        db::Statement q(m_connection, QStringLiteral("SELECT G.GENBA_ID FROM T_GENBA G WHERE EXISTS (SELECT 1 FROM T_JISSEKI J "
                                                     "WHERE J.GENBA_ID = G.GENBA_ID) ORDER BY G.GENBA_CD"));
        q.open();
        while (q.fetch())
            ids << q.value(0).toText();
        return ids;
    }

    void failed(const QString &text)
    {
        ++m_failures;
        if (m_firstFailure.isEmpty())
            m_firstFailure = text;
    }

    // Only DbError and DataSetError are counted here; any other exception leaves run.
    void guardedStep(const std::function<void()> &step)
    {
        try {
            step();
        } catch (const db::DbError &e) {
            failed(db::failureMessage(e, {}));
        } catch (const data::DataSetError &e) {
            failed(e.message());
        }
    }

    // One save as the entry window does it, timed from the button to the answer.
    bool save(work_records::DM_db_jisseki &dm)
    {
        QString error;
        QElapsedTimer t;
        t.start();
        const bool ok = dm.JISSEKI_GENBA_COMMIT(&error);
        // Failed saves are timed as well; nanoseconds are turned into milliseconds.
        m_latencies.push_back(double(t.nsecsElapsed()) / 1e6);
        if (ok) {
            ++m_saves;
        } else {
            // A conflict is recognised by comparing the error text with the standard conflict
            // message.
            if (error == messages::conflict())
                ++m_conflicts; // the desk is told and opens the month again
            else
                failed(error);
            // The unsaved edits are dropped so that they are not carried into the next save.
            dm.discard();
        }
        return ok;
    }

    void editAndSave(work_records::DM_db_jisseki &dm, const QString &site, bool busiest, bool recalculate)
    {
        dm.open(site, QDate(2013, 7, 1), QDate(2013, 7, 31));
        data::DataSet &records = dm.CDS_JISSEKI_GENBA;
        const int count = records.recordCount();
        std::vector<QString> edited;
        // Up to three records are edited. On the busiest site these are positions 0, 1, 2 modulo
        // count: with count 2, k = 2 lands on position 0 again and the duplicate is skipped.
        for (int k = 0; k < 3 && count > 0; ++k) {
            records.moveTo(busiest ? k % count : int(m_random.bounded(quint32(count))));
            const QString id = records.field(u"JISSEKI_ID").value().toText();
            if (std::find(edited.begin(), edited.end(), id) != edited.end())
                continue;
            records.edit();
            // Raises the counter found in the remark by one and stamps it with this desk's number.
            const int next = counterOf(records.field(u"BIKOU").value().toText()) + 1;
            records.field(u"BIKOU").setValue(Value(QStringLiteral("%1:%2").arg(next).arg(m_plan.desk)));
            records.post();
            edited.push_back(id);
        }
        // m_raised counts a record only when its save was reported as done, which lets lost
        // updates be compared against the counters stored in the remarks.
        if (save(dm))
            for (const QString &id : edited)
                ++m_raised[id];
        // Recalculates only while the module is still open; the month is opened again so the
        // recalculation starts from the stored rows.
        if (recalculate && dm.isOpen()) {
            dm.open(site, QDate(2013, 7, 1), QDate(2013, 7, 31));
            // Nothing is saved when recalculate returns a negative result or leaves no pending
            // changes.
            if (dm.recalculate(work_records::RecalcSide::All) >= 0 && dm.hasPendingChanges())
                save(dm);
        }
        dm.close();
    }

    void openLists()
    {
        data::DataSet invoices(QStringLiteral("LIST"), billing::invoiceListFieldDefs());
        data::Params params;
        // Reads July 2013's invoice list and payroll statements to add read load; the results are
        // not kept.
        const QString sql = billing::monthListSql(2013, 7, true, params);
        data::fillDataSet(m_connection, invoices, sql, params);
        payroll::statementsOfMonth(m_connection, 2013, 7, {});
    }

    void invoiceBatch(data::DM_db_lookup &lookup)
    {
        billing::DM_db_seikyu dm(m_connection, lookup, m_quiet);
        const billing::BatchConditions b{.year = 2013, .month = 7, .closingDay = QStringLiteral("末日"), .from = QDate(2013, 7, 1),
                                         .to = QDate(2013, 7, 31), .ninku = true, .buzai = true};
        // Only invoices this batch reports as Created are counted.
        const billing::BatchResult r = billing::runInvoiceBatch(m_connection, dm, b);
        for (const billing::BatchItem &item : r.items)
            if (item.outcome == billing::BatchOutcome::Created)
                ++m_invoicesCreated;
    }

    void payrollBatch(data::DM_db_lookup &lookup)
    {
        payroll::DM_db_kyuyo dm(m_connection, lookup, m_quiet);
        const payroll::BatchConditions b{.year = 2013, .month = 7, .payKind = QStringLiteral("月払い"), .from = QDate(2013, 7, 1),
                                         .to = QDate(2013, 7, 31), .payDate = QDate(2013, 8, 25)};
        const payroll::BatchResult r = payroll::runPayrollBatch(m_connection, dm, b);
        for (const payroll::BatchItem &item : r.items)
            if (item.outcome == payroll::BatchOutcome::Created)
                ++m_statementsCreated;
    }

    void backup()
    {
        // The backup file is named by desk number inside the folder as the server sees it.
        db::backupDatabase(m_plan.params, m_plan.backupFolder + QStringLiteral("/office-desk%1.gbk").arg(m_plan.desk));
        ++m_backups;
    }
};

} // namespace tamarack::bench
