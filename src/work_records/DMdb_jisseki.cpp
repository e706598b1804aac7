/*
 * Builds the work-record module and wires its calculation engine. The constructor binds the
 * business connection, master rows from the lookup (guards, company, allowances) and a chooser,
 * then sets up the datasets and attaches every handler. Field changes on CDS_JISSEKI_GENBA chain
 * the hour and amount steps in a fixed order. Record events draw keys and site columns for new
 * records, refuse a dateless post, carry the date to the lines after a post, and restore or remove
 * lines on a cancel. The destructor releases the prepared statements.
 */
#include "DMdb_jisseki.h"

#include "JissekiMessages.h"
#include "TimeCalc.h"
#include "Words.h"
#include "data/Keys.h"
#include "data/DMdb_lookup.h"
#include "data/MessageSink.h"
#include "db/Statement.h"

namespace tamarack::work_records {

using data::DataSet;
using data::DataSetEvent;
using data::Field;

// Without a chooser the member NoChoice is used, so m_chooser is never null and every choice
// simply comes back empty.
DM_db_jisseki::DM_db_jisseki(db::Connection &business, data::DM_db_lookup &lookup, MessageSink &messages,
                             Chooser *chooser)
    : m_db(business), m_lookup(lookup), m_messages(messages), m_chooser(chooser ? chooser : &m_noChoice),
      m_guards(lookup.CDS_T_SYAIN(), QStringLiteral("SYAIN_ID"), GD::names()),
      m_company(lookup.CDS_T_KAISYA(), QString(), CO::names()),
      m_allowances(lookup.CDS_T_TEATE(), QStringLiteral("TEATE_ID"), TM::names())
{
    // The datasets' sort order and read-only settings are set before the handlers are attached.
    defineDataSets();
    wireRecordCalculations();
    wireLineEvents();
    wireTextEntry();
}

DM_db_jisseki::~DM_db_jisseki()
{
    // Prepared statements are released through the same routine the module uses elsewhere.
    closeStatements();
}

void DM_db_jisseki::defineDataSets()
{
    // Records are kept in SORT_ID order, which a new record takes from its numeric key.
    CDS_JISSEKI_GENBA.setSortFields({QStringLiteral("SORT_ID")});
    // These five hold the site and its masters; the engine reads them but never edits them.
    for (DataSet *ds : {&CDS_M_GENBA, &CDS_T_G_S_KUBUN, &CDS_T_G_K_KUBUN, &CDS_T_G_BUZAI, &CDS_T_G_TEATE})
        ds->setReadOnly(true);
}

// The order of the handlers on each field is the order the steps must run in.
void DM_db_jisseki::wireRecordCalculations()
{
    DataSet &r = CDS_JISSEKI_GENBA;
    // Wraps a no-argument step as a change handler that ignores the Field. Handlers on one column
    // run in the order they are attached here.
    auto on = [&r](int column, std::function<void()> run) { r.field(column).onChange([run](const Field &) { run(); }); };

    on(J::JISSEKI_DATE, [this] { dateChange(); });
    on(J::SYAIN_ID, [this] { guardChange(); });
    on(J::S_JOBAN, [this] { onBillingTimeChange(false); });
    on(J::S_GEBAN, [this] { onBillingTimeChange(true); });
    on(J::G_S_KUBUN_ID, [this] { billingCategoryPullIn(); });
    // Overtime is called directly as well, because if the basic hours come out unchanged they are
    // not rewritten and their own handler does not fire.
    on(J::S_KYUKEI_JIKAN, [this] {
        S_KIHON_JIKAN_CALC();
        S_ZANGYO_JIKAN_CALC();
    });
    // A change of overtime here in turn fires its own handler, which recomputes overtime pay and
    // total hours.
    on(J::S_KIHON_JIKAN, [this] {
        S_ZANGYO_JIKAN_CALC();
        S_KIHON_KIN_CALC();
        S_GOKEI_JIKAN_CALC();
    });
    on(J::S_ZANGYO_JIKAN, [this] {
        S_ZANGYO_KIN_CALC();
        S_GOKEI_JIKAN_CALC();
    });
    on(J::K_JOBAN, [this] { onPayTimeChange(); });
    on(J::K_GEBAN, [this] { onPayTimeChange(); });
    on(J::G_K_KUBUN_ID, [this] { payCategoryPullIn(); });
    on(J::K_KYUKEI_JIKAN_D, [this] { breakTotal(); });
    on(J::K_KYUKEI_JIKAN_N, [this] { breakTotal(); });
    // The pay break total touches all four hour bands, each of which fires its own amount step
    // when it changes.
    on(J::K_KYUKEI_JIKAN, [this] {
        K_KIHON_JIKAN_CALC();
        K_ZANGYO_JIKAN_CALC();
        K_SHINYA_JIKAN_CALC();
        K_KYUJITSU_JIKAN_CALC();
    });
    // The holiday category affects only holiday hours.
    on(J::K_KYUJITSU_KUBUN, [this] { K_KYUJITSU_JIKAN_CALC(); });
    on(J::K_KIHON_JIKAN, [this] {
        K_ZANGYO_JIKAN_CALC();
        K_KIHON_KIN_CALC();
        K_GOKEI_JIKAN_CALC();
    });
    on(J::K_ZANGYO_JIKAN, [this] {
        K_ZANGYO_KIN_CALC();
        K_GOKEI_JIKAN_CALC();
    });
    on(J::K_SHINYA_JIKAN, [this] { K_SHINYA_KIN_CALC(); });
    on(J::K_KYUJITSU_JIKAN, [this] { K_KYUJITSU_KIN_CALC(); });
    // Any pay amount that changes, allowances included, recomputes the pay total.
    for (int c : {J::K_KIHON_KIN, J::K_ZANGYO_KIN, J::K_SHINYA_KIN, J::K_KYUJITSU_KIN, J::K_TEATE_KIN})
        on(c, [this] { K_GOKEI_KIN_CALC(); });
    for (int c : {J::S_KIHON_KIN, J::S_ZANGYO_KIN, J::S_BUZAI_KIN})
        on(c, [this] { S_GOKEI_KIN_CALC(); });

    // The key is drawn from the database. SORT_ID is its numeric value, so key "123" sorts as 123,
    // and a non-numeric key converts to 0. Customer, site and duty category are copied from the
    // site row.
    r.on(DataSetEvent::NewRecord, [this](DataSet &ds) {
        const QString key = drawKey(m_db, QStringLiteral("STR_GET_JISSEKI_ID"));
        ds.field(J::JISSEKI_ID).setValue(Value(key));
        ds.field(J::SORT_ID).setValue(Value(std::int64_t(key.toLongLong())));
        ds.field(J::CUST_ID).setValue(site(ST::CUST_ID));
        ds.field(J::GENBA_ID).setValue(site(ST::GENBA_ID));
        ds.field(J::G_KUBUN_ID).setValue(site(ST::G_KUBUN_ID));
        ds.field(J::APPEND_FLG).setValue(Value(words::Appended.toString()));
    });
    // A non-empty message refuses the post and an empty one lets it through. The suspension flag
    // lets a row insert post its new row before it has a date.
    r.onBeforePost([this](DataSet &ds) -> QString {
        if (!m_dateCheckSuspended && ds.field(J::JISSEKI_DATE).isNull())
            return messages::dateRequired();
        return {};
    });
    r.on(DataSetEvent::AfterPost, [this](DataSet &) { carryDateToLines(); });
    r.on(DataSetEvent::BeforeEdit, [this](DataSet &) { beginRecordEdit(); });
    // The key is remembered only for a record being inserted. After the cancel, an empty key means
    // an edit was given up and its lines are restored; otherwise the new record's lines are
    // removed.
    r.on(DataSetEvent::BeforeCancel, [this](DataSet &ds) {
        m_cancelledKey = ds.state() == data::DataSetState::Insert ? ds.field(J::JISSEKI_ID).asText() : QString();
    });
    r.on(DataSetEvent::AfterCancel, [this](DataSet &) {
        if (m_cancelledKey.isEmpty())
            restoreLinesOfCancelledEdit();
        else
            removeLinesOfCancelledRecord();
    });
    // While BulkWork is active the lines are not filtered on each scroll, only once when the bulk
    // work ends.
    r.on(DataSetEvent::AfterScroll, [this](DataSet &) {
        if (m_bulk > 0)
            return; // filtered once when the bulk work ends
        JISSEKI_BUZAI_FILTER_ON();
        JISSEKI_TEATE_FILTER_ON();
    });
}

void DM_db_jisseki::closeStatements()
{
    SQLQ_SYAIN_TEATE_READ.reset();
    SQLQ_BUZAI_READ.reset();
}

// ---- reading the record and the masters

QDate DM_db_jisseki::workDate()
{
    // A record without a date still gets a day, from calc::placeholderDay, so the time steps can
    // run before a date is typed.
    const Value d = recValue(J::JISSEKI_DATE);
    return d.isNull() ? calc::placeholderDay() : d.toDate();
}

} // namespace tamarack::work_records
