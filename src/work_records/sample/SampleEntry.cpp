// The month's work entered through the work-record engine, field by field as the
// office types it, so that every computed column is what the engine computes.
#include "core/DateText.h"
#include "SampleData.h"
#include "SamplePlan.h"

#include "data/DMdb_lookup.h"
#include "data/MessageSink.h"
#include "data/Schema.h"
#include "db/DbError.h"
#include "work_records/DMdb_jisseki.h"
#include "work_records/Words.h"

namespace tamarack::work_records {

using data::DataSet;

namespace sample {
namespace {

// Goes through setText rather than setting a value, so the dataset parses and checks the text as
// it would a typed entry. The rejection reason becomes the SampleError text.
void type(DataSet &ds, int column, const QString &text)
{
    QString why;
    if (!ds.field(column).setText(text, &why))
        throw SampleError(why);
}

void post(DataSet &ds)
{
    QString why;
    if (!ds.tryPost(&why))
        throw SampleError(why);
}

// Hours have no leading zero: 8:00 stays "8:00" and 22:30 is "22:30".
QString hm(QTime t)
{
    return t.toString(QStringLiteral("H:mm"));
}

QString dateText(QDate d)
{
    return d.toString(DateFormat);
}

// Sundays (day 7 in Qt) and the single day returned by nationalHoliday count as holidays.
bool isHoliday(QDate d)
{
    return d.dayOfWeek() == 7 || d == nationalHoliday();
}

// Enters one site's month of assignments. r is a reference to dm's CDS_JISSEKI_GENBA, so every row
// edit here goes through dm's record dataset.
class SiteEntry {
public:
    SiteEntry(DM_db_jisseki &dm, const SitePlan &plan) : m_dm(dm), m_plan(plan), r(dm.CDS_JISSEKI_GENBA) {}

    // For month 7, the range runs from the 1st to the day before the first of the next month, the
    // 31st. Subtotal rows are not counted in the result.
    int enter(const QVector<Assignment> &work)
    {
        m_dm.open(m_plan.genbaId, QDate(Year, Month, 1), QDate(Year, Month, 1).addMonths(1).addDays(-1));
        std::optional<Assignment> forgotten;
        QDate previous;
        int records = 0;
        for (const Assignment &a : work) {
            // Under LateEntry, the first assignment on the 10th that follows another on the same
            // day is held back. previous is not updated for it, so the comparison still sees the
            // day before.
            if (m_plan.style == EntryStyle::LateEntry && !forgotten && a.date.day() == 10 && previous == a.date) {
                forgotten = a; // remembered at the end of the month
                continue;
            }
            // A subtotal is added when the ISO week changes between consecutive assignments, with
            // one more after the last. This only groups correctly when work is in date order.
            if (m_plan.style == EntryStyle::WeeklySubtotal && previous.isValid() && a.date.weekNumber() != previous.weekNumber())
                m_dm.addSubtotal();
            // The first record of a CopyPrevious site is typed, because there is nothing to copy
            // yet.
            if (m_plan.style == EntryStyle::CopyPrevious && !r.isEmpty())
                copyPrevious(a);
            else
                typeRecord(a);
            previous = a.date;
            ++records;
        }
        if (m_plan.style == EntryStyle::WeeklySubtotal && previous.isValid())
            m_dm.addSubtotal();
        // If no row is dated after the held-back day, the cursor stays where the loop left it
        // before insertRow.
        if (forgotten) {
            // Inserted above the first row of the next day, where it belongs.
            for (int i = 0; i < r.recordCount(); ++i) {
                if (r.rowAt(i).field(J::JISSEKI_DATE).asDateTime().date() > forgotten->date) {
                    r.moveTo(i);
                    break;
                }
            }
            m_dm.insertRow();
            fill(*forgotten);
            ++records;
        }
        QString error;
        // All of the site's rows are committed in one call; a failure throws with the engine's
        // message.
        if (!m_dm.JISSEKI_GENBA_COMMIT(&error))
            throw SampleError(error);
        return records;
    }

private:
    void typeRecord(const Assignment &a)
    {
        r.append();
        fill(a);
    }

    void fill(const Assignment &a)
    {
        const ShiftPlan &s = m_plan.shifts[a.shift];
        // A long Friday needs a Friday end time in the plan, a Friday date and no trainee
        // category; it then ends the billing time, and the pay time when one is set, at the Friday
        // end.
        const bool longFriday = s.fridayEnd.isValid() && a.date.dayOfWeek() == 5 && a.traineeBilling.isEmpty();
        const QTime end = longFriday ? s.fridayEnd : s.end;
        type(r, J::JISSEKI_DATE, dateText(a.date));
        type(r, J::SYAIN_ID, a.guard);
        type(r, J::S_JOBAN, hm(s.start));
        type(r, J::S_GEBAN, hm(end));
        // Pay start and end are typed only when the plan gives them separately.
        if (s.payStart)
            type(r, J::K_JOBAN, hm(*s.payStart));
        if (s.payEnd)
            type(r, J::K_GEBAN, hm(longFriday ? s.fridayEnd : *s.payEnd));
        type(r, J::G_S_KUBUN_ID, a.traineeBilling.isEmpty() ? s.billing : a.traineeBilling);
        if (a.leader)
            leaderLines(s);
        // The pay category is typed after leaderLines, so the allowance is already present when it
        // is chosen.
        type(r, J::G_K_KUBUN_ID, a.traineePay.isEmpty() ? s.pay : a.traineePay);
        markers(a, s);
        if (longFriday)
            type(r, J::BIKOU, QStringLiteral("延長"));
        post(r);
    }

    // What the office adds by hand for the leader of an event: the allowance before the
    // pay category is chosen, so that the premiums count it.
    void leaderLines(const ShiftPlan &s)
    {
        if (!s.leaderAllowance.isEmpty()) {
            DataSet &t = m_dm.CDS_J_TEATE;
            t.append();
            type(t, JT::TEATE_ID, s.leaderAllowance);
            type(t, JT::KINGAKU, QStringLiteral("1000"));
            post(t);
        }
        if (!s.leaderMaterial.isEmpty()) {
            DataSet &b = m_dm.CDS_J_BUZAI;
            b.append();
            type(b, JB::BUZAI_ID, s.leaderMaterial);
            type(b, JB::SU, QStringLiteral("1"));
            post(b);
        }
    }

    void markers(const Assignment &a, const ShiftPlan &s)
    {
        const bool holiday = s.holidays && isHoliday(a.date);
        // The marker is written only when it disagrees with the wanted state. This matters for
        // copied rows, which arrive carrying the previous day's marker.
        if (r.field(J::K_KYUJITSU_KUBUN).asText().isEmpty() == holiday)
            r.field(J::K_KYUJITSU_KUBUN).setValue(holiday ? Value(words::Holiday.toString()) : Value());
        // A rained-off date takes the cancelled flag and its note ahead of the trainee note. Both
        // markers are set with setValue, bypassing text entry.
        if (s.rainedOff.contains(a.date)) {
            r.field(J::TYUSHI_FLG).setValue(Value(words::Cancelled.toString()));
            type(r, J::BIKOU, QStringLiteral("雨天中止"));
        } else if (!a.traineeBilling.isEmpty()) {
            type(r, J::BIKOU, QStringLiteral("研修"));
        }
    }

    // The day before, copied and given its new date and guard.
    void copyPrevious(const Assignment &a)
    {
        // The copy keeps the previous row's times, categories and lines; only the date, guard and
        // markers are retyped before posting.
        if (!m_dm.copyAndPasteRow())
            throw SampleError(QStringLiteral("行のコピーに失敗しました。"));
        type(r, J::JISSEKI_DATE, dateText(a.date));
        type(r, J::SYAIN_ID, a.guard);
        markers(a, m_plan.shifts[a.shift]);
        post(r);
    }

    DM_db_jisseki &m_dm;
    const SitePlan &m_plan;
    DataSet &r;
};

} // namespace
} // namespace sample

// Masters are written first because their keys are needed to write the sites and build the
// schedule. The lookup tables must open before the record engine is created on top of them.
SampleSummary fillSampleData(db::Connection &connection, MessageSink &messages)
{
    sample::MasterKeys keys;
    sample::writeMasters(connection, keys);
    const QVector<sample::SitePlan> sites = sample::writeSites(connection, keys);
    const auto work = sample::schedule(sites, keys);

    data::DM_db_lookup lookup(connection);
    QString error;
    if (!lookup.openAll(&error))
        throw SampleError(error);
    DM_db_jisseki dm(connection, lookup, messages);
    SampleSummary summary;
    summary.customers = int(keys.customer.size());
    summary.sites = int(sites.size());
    summary.guards = int(keys.guard.size());
    for (const sample::SitePlan &site : sites)
        summary.records += sample::SiteEntry(dm, site).enter(work.value(site.code));
    return summary;
}

bool createSampleDatabase(const db::ConnectParams &params, MessageSink &messages)
{
    db::Connection connection;
    try {
        // Every error type the filling can raise is turned into SchemaError, so a single catch
        // below reports it. Exceptions of any other type pass through.
        createBusinessDatabase(connection, params, [&messages](db::Connection &building) {
            try {
                fillSampleData(building, messages);
            } catch (const SampleError &e) {
                throw SchemaError(e.text());
            } catch (const db::DbError &e) {
                throw SchemaError(e.text());
            } catch (const data::DataSetError &e) {
                throw SchemaError(e.message());
            }
        });
        return true;
    } catch (const SchemaError &e) {
        messages.error(e.text());
        return false;
    }
}

} // namespace tamarack::work_records
