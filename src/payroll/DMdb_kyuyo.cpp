/*
 * Holds one pay statement while it is edited: a header row in CDS_KYUYO with its lines, day
 * allowances, monthly allowances and monthly deductions, declared as one document keyed by
 * KYUYO_ID. The constructor declares the tables, adds display lookups from the session's lookup
 * copies and wires the events: keys drawn for new records or before a post, the header's key
 * copied into each child before a post, and recalculation when a line field, an allowance or a
 * deduction changes. KYUYO_OPEN fills the sets for an existing statement or starts a new one.
 * While m_bulkLoad is set, new-line defaults, the site check and the recalculations after
 * allowance and deduction changes are skipped.
 */
#include "DMdb_kyuyo.h"

#include "InsertWriters.h"
#include "core/DateText.h"
#include "PayWords.h"
#include "data/DMdb_lookup.h"
#include "data/Keys.h"
#include "data/MessageSink.h"
#include "data/MonthBatch.h"
#include "data/Provider.h"
#include "db/Statement.h"
#include "work_records/LineRows.h"
#include "work_records/ScopedFlag.h"

namespace tamarack::payroll {

using data::DataSet;
using data::DataSetEvent;
using data::Field;
using work_records::ScopedFlag;

using work_records::nullIfZero;

DM_db_kyuyo::DM_db_kyuyo(db::Connection &business, data::DM_db_lookup &lookup, MessageSink &messages,
                         QString sortOrder)
    : DocumentData(business, lookup, messages), m_sortOrder(std::move(sortOrder))
{
    // The document is keyed by KYUYO_ID in the header, and its SYAIN_ID column refers to SYAIN_ID
    // in T_SYAIN.
    declareTables({data::DocKind::PayStatement,
                   {{&CDS_KYUYO_KOJO_TSUKI, QStringLiteral("T_KYUYO_KOJO_TSUKI")},
                    {&CDS_KYUYO_TEATE_TSUKI, QStringLiteral("T_KYUYO_TEATE_TSUKI")},
                    {&CDS_KYUYO_TEATE_HI, QStringLiteral("T_KYUYO_TEATE_HI")},
                    {&CDS_KYUYO_MEISAI, QStringLiteral("T_KYUYO_MEISAI")},
                    {&CDS_KYUYO, QStringLiteral("T_KYUYO")}},
                   KY::KYUYO_ID, QStringLiteral("T_SYAIN"), QStringLiteral("SYAIN_ID"), KY::SYAIN_ID});
    DataSet &syain = m_lookup.CDS_T_SYAIN();
    // Each lookup field takes the column of the same name from the employee copy, matched by
    // SYAIN_ID.
    for (auto name : {u"SYAIN_CD", u"SYAIN_NAME", u"SHIKYU_KUBUN"})
        CDS_KYUYO.setLookup(QStringView(name), u"SYAIN_ID", &syain, u"SYAIN_ID", QStringView(name));
    DataSet &genba = m_lookup.CDS_T_GENBA();
    for (auto name : {u"GENBA_CD", u"GENBA_NAME", u"GENBA_WORK"})
        CDS_KYUYO_MEISAI.setLookup(QStringView(name), u"GENBA_ID", &genba, u"GENBA_ID", QStringView(name));
    DataSet &cust = m_lookup.CDS_T_CUSTMOR();
    for (auto name : {u"CUST_CD", u"CUST_NAME"})
        CDS_KYUYO_MEISAI.setLookup(QStringView(name), u"CUST_ID", &cust, u"CUST_ID", QStringView(name));
    DataSet &teate = m_lookup.CDS_T_TEATE();
    // Day and monthly allowances show the same five columns of the allowance copy.
    for (DataSet *ds : {&CDS_KYUYO_TEATE_HI, &CDS_KYUYO_TEATE_TSUKI}) {
        for (auto name : {u"TEATE_CD", u"TEATE_NAME", u"CHINGIN_KUBUN", u"KIKAN_KUBUN", u"KAZEI_KUBUN"})
            ds->setLookup(QStringView(name), u"TEATE_ID", &teate, u"TEATE_ID", QStringView(name));
    }
    DataSet &kojo = m_lookup.CDS_T_KOJO();
    for (auto name : {u"KOJO_CD", u"KOJO_NAME"})
        CDS_KYUYO_KOJO_TSUKI.setLookup(QStringView(name), u"KOJO_ID", &kojo, u"KOJO_ID", QStringView(name));
    // Sorting by line key first keeps each line's day allowances together, as the opening query
    // orders them.
    CDS_KYUYO_TEATE_HI.setSortFields({QStringLiteral("JISSEKI_ID"), QStringLiteral("K_TEATE_HI_ID")});
    wireHeader();
    wireLines();
    wireAllowancesAndDeductions();
}

DM_db_kyuyo::~DM_db_kyuyo() = default;

Value DM_db_kyuyo::guard(const QString &syainId, const char16_t *column)
{
    return m_lookup.CDS_T_SYAIN().lookup(u"SYAIN_ID", Value(syainId), QStringView(column));
}

calc::CompanyRounding DM_db_kyuyo::companyRounding()
{
    return {company(u"K_HASU_KIRIAGE_FLG").toText(), company(u"K_HASU_TANKA").toText(),
            company(u"K_HASU_KIN_TOTAL").toText()};
}

void DM_db_kyuyo::wireHeader()
{
    DataSet &h = CDS_KYUYO;
    h.on(DataSetEvent::NewRecord, [this](DataSet &ds) {
        // One drawn number yields both the record key and the document number shown to the clerk.
        const std::int64_t n = drawKeyNumber(m_db, QStringLiteral("STR_GET_KYUYO_ID"));
        ds.field(KY::KYUYO_ID).setValue(Value(formatKey(n)));
        ds.field(KY::KYUYO_NO).setValue(Value(documentNumber(n)));
        ds.field(KY::BIKOU).setValue(company(u"KYUYO_BIKOU"));
    });
    h.field(KY::SYAIN_ID).onChange([this](const Field &f) {
        const QString id = f.asText();
        DataSet &ds = f.dataSet();
        // A changed employee reloads the base pay type and the prescribed daily and monthly hours
        // from the employee copy; a cleared employee empties all three.
        for (auto [column, name] : {std::pair{KY::KIHON_HOU, u"KIHON_HOU"}, {KY::SYOTEI_JIKAN_HI, u"SYOTEI_JIKAN_HI"},
                                    {KY::SYOTEI_JIKAN_TSUKI, u"SYOTEI_JIKAN_TSUKI"}})
            ds.field(column).setValue(id.isEmpty() ? Value() : guard(id, name));
    });
    auto workedHours = [](const Field &f) {
        DataSet &ds = f.dataSet();
        // Worked hours are basic plus overtime, for example 160 + 12.5 = 172.5, written only when
        // the total changes.
        ds.field(KY::JITSUDO_JIKAN).setIfChanged(
            Value(ds.field(KY::KIHON_JIKAN).asDecimal() + ds.field(KY::ZANGYO_JIKAN).asDecimal()));
    };
    h.field(KY::KIHON_JIKAN).onChange(workedHours);
    h.field(KY::ZANGYO_JIKAN).onChange(workedHours);
}

void DM_db_kyuyo::wireLines()
{
    DataSet &l = CDS_KYUYO_MEISAI;
    // A change to any of these fields recalculates the line through KYUYO_MEISAI_CALC.
    for (int c : {KM::KYUJITSU_KUBUN, KM::TANI, KM::WORK_KUBUN, KM::TANKA_KUBUN, KM::NIKKYU, KM::JIKYU,
                  KM::KYUKEI_JIKAN, KM::KIHON_JIKAN, KM::ZANGYO_JIKAN, KM::SHINYA_JIKAN, KM::KYUJITSU_JIKAN,
                  KM::KIHON_RITSU, KM::ZANGYO_RITSU, KM::SHINYA_RITSU, KM::KYUJITSU_RITSU, KM::JITSUDO_JIKAN,
                  KM::KIHON_KIN, KM::ZANGYO_KIN, KM::SHINYA_KIN, KM::KYUJITSU_KIN, KM::KIN_TOTAL, KM::TEATE_TANKA_HI,
                  KM::TEATE_TANKA_TSUKI, KM::HI_TEATE_IN_KIN, KM::HI_TEATE_OUT_KIN})
        l.field(c).onChange([this](const Field &) { KYUYO_MEISAI_CALC(); });
    auto breakTotal = [](const Field &f) {
        DataSet &ds = f.dataSet();
        // The break is the day break plus the night break, for example 0.5 + 0.25 = 0.75; a zero
        // sum stores null. KYUKEI_JIKAN is among the fields above, so this also recalculates the
        // line.
        ds.field(KM::KYUKEI_JIKAN).setIfChanged(
            nullIfZero(ds.field(KM::KYUKEI_JIKAN_D).asDecimal() + ds.field(KM::KYUKEI_JIKAN_N).asDecimal()));
    };
    l.field(KM::KYUKEI_JIKAN_D).onChange(breakTotal);
    l.field(KM::KYUKEI_JIKAN_N).onChange(breakTotal);
    l.field(KM::GENBA_ID).onChange([this](const Field &) { siteChange(); });
    // Shift times typed through the mask "99:99:99" lie on the day times of day are stored on.
    for (int c : {KM::JOBAN, KM::GEBAN}) {
        // A null time shows as empty; otherwise 8:05 displays as "8:05" and edits as "08:05:00".
        l.field(c).setGetText([](const Field &f, bool forDisplay) {
            const Value v = f.value();
            return v.isNull() ? QString()
                              : v.toDateTime().time().toString(forDisplay ? QStringLiteral("H:mm") : QStringLiteral("HH:mm:ss"));
        });
        l.field(c).setSetText([](const Field &, const QString &text) {
            // Text that is not a valid time is refused with a message; a blank entry stores null.
            const auto typed = readMaskedTime(text);
            if (!typed)
                return data::SetTextResult::refuse(QStringLiteral("入力した値は時刻として正しくありません。"));
            return data::SetTextResult::accept(typed->blank ? Value() : Value(QDateTime(QDate(1899, 12, 31), typed->time, Qt::UTC)));
        });
    }

    l.on(DataSetEvent::NewRecord, [this](DataSet &ds) {
        // Bulk-loaded lines arrive with their own values, so the defaults apply only to lines
        // started outside a bulk load.
        if (!m_bulkLoad)
            newLineDefaults(ds);
    });
    l.onBeforePost([this](DataSet &ds) -> QString {
        // Outside a bulk load, a line with a non-zero total must have a site; the message uses the
        // company's site word, falling back to "業務".
        if (!m_bulkLoad && !ds.field(KM::KIN_TOTAL).asDecimal().isZero() && ds.field(KM::GENBA_ID).asText().isEmpty()) {
            QString word = company(u"GENBA_NAME").toText();
            return QStringLiteral("金額発生時は") + (word.isEmpty() ? QStringLiteral("業務") : word) +
                   QStringLiteral("を選択してください。");
        }
        // The line key is drawn only while it is null, so posting the same line again keeps its
        // key.
        if (ds.field(KM::K_MEISAI_ID).isNull())
            ds.field(KM::K_MEISAI_ID).setValue(Value(drawKey(m_db, QStringLiteral("STR_GET_K_MEISAI_ID"))));
        // Each posted line takes the header's current KYUYO_ID, which the header's new-record
        // handler has already drawn for a new statement.
        ds.field(KM::KYUYO_ID).setIfChanged(CDS_KYUYO.field(KY::KYUYO_ID).value());
        return {};
    });
}

// A line started by hand gets a record key of its own, for its day allowances, and the
// guard's wages.
void DM_db_kyuyo::newLineDefaults(DataSet &ds)
{
    // Day allowances added by hand later attach to the line through this key.
    ds.field(KM::JISSEKI_ID).setValue(Value(drawKey(m_db, QStringLiteral("STR_GET_JISSEKI_ID"))));
    const QString syainId = CDS_KYUYO.field(KY::SYAIN_ID).asText();
    // Wages come from the employee copy; with no employee chosen they stay null.
    ds.field(KM::NIKKYU).setValue(syainId.isEmpty() ? Value() : guard(syainId, u"NIKKYU"));
    ds.field(KM::JIKYU).setValue(syainId.isEmpty() ? Value() : guard(syainId, u"JIKYU"));
}

void DM_db_kyuyo::siteChange()
{
    DataSet &l = CDS_KYUYO_MEISAI;
    const Value genba = l.field(KM::GENBA_ID).value();
    // Clearing the site clears the customer; otherwise the customer is the site's CUST_ID from the
    // site copy.
    if (genba.isNull()) {
        l.field(KM::CUST_ID).setIfChanged(Value());
        return;
    }
    l.field(KM::CUST_ID).setIfChanged(m_lookup.CDS_T_GENBA().lookup(u"GENBA_ID", genba, u"CUST_ID"));
}

void DM_db_kyuyo::wireAllowancesAndDeductions()
{
    // Each keyed set refuses a post when its required choice is empty, draws its own key once
    // while it is null and copies the header's KYUYO_ID into the row.
    auto keyed = [this](DataSet &ds, int keyColumn, const QString &procedure, int requiredColumn,
                        const QString &refusal) {
        ds.onBeforePost([this, keyColumn, procedure, requiredColumn, refusal](DataSet &d) -> QString {
            if (d.field(requiredColumn).asText().isEmpty())
                return refusal;
            if (d.field(keyColumn).isNull())
                d.field(keyColumn).setValue(Value(drawKey(m_db, procedure)));
            d.field(KT::KYUYO_ID).setIfChanged(CDS_KYUYO.field(KY::KYUYO_ID).value());
            return {};
        });
    };
    const QString chooseTeate = QStringLiteral("手当を選択してください。");
    keyed(CDS_KYUYO_TEATE_HI, KT::K_TEATE_ID, QStringLiteral("STR_GET_K_TEATE_HI_ID"), KT::TEATE_ID, chooseTeate);
    keyed(CDS_KYUYO_TEATE_TSUKI, KT::K_TEATE_ID, QStringLiteral("STR_GET_K_TEATE_TSUKI_ID"), KT::TEATE_ID, chooseTeate);
    keyed(CDS_KYUYO_KOJO_TSUKI, KK::K_KOJO_TSUKI_ID, QStringLiteral("STR_GET_K_KOJO_TSUKI_ID"), KK::KOJO_ID,
          QStringLiteral("控除を選択してください。"));
    // A day allowance added by hand belongs to the current line.
    CDS_KYUYO_TEATE_HI.onBeforePost([this](DataSet &d) -> QString {
        // With no lines, a day allowance keeps a null JISSEKI_ID.
        if (d.field(KT::JISSEKI_ID).isNull() && !CDS_KYUYO_MEISAI.isEmpty())
            d.field(KT::JISSEKI_ID).setValue(CDS_KYUYO_MEISAI.field(KM::JISSEKI_ID).value());
        return {};
    });

    // After a post or delete outside a bulk load: a day allowance rolls up the current line, a
    // monthly allowance recomputes the monthly unit price and then every line, and a deduction
    // recomputes the totals.
    for (auto event : {DataSetEvent::AfterPost, DataSetEvent::AfterDelete}) {
        CDS_KYUYO_TEATE_HI.on(event, [this](DataSet &) {
            if (!m_bulkLoad)
                lineAllowancesRollUp();
        });
        CDS_KYUYO_TEATE_TSUKI.on(event, [this](DataSet &) {
            if (m_bulkLoad)
                return;
            TEATE_TANKA_TSUKI_CALC();
            // The lines are recalculated only while their set is open.
            if (CDS_KYUYO_MEISAI.isOpen())
                KYUYO_MEISAI_CALC_ROOP();
        });
        CDS_KYUYO_KOJO_TSUKI.on(event, [this](DataSet &) {
            if (!m_bulkLoad)
                CALC_KYUYO_TOTAL();
        });
    }
}

// The current line's day allowances split by whether they enter the premium base.
void DM_db_kyuyo::lineAllowancesRollUp()
{
    DataSet &l = CDS_KYUYO_MEISAI;
    if (!l.isOpen() || l.isEmpty())
        return;
    // Only day allowances whose JISSEKI_ID equals the current line's are summed.
    const Value jissekiId = l.field(KM::JISSEKI_ID).value();
    Decimal4 in, out;
    DataSet &teate = m_lookup.CDS_T_TEATE();
    DataSet &hi = CDS_KYUYO_TEATE_HI;
    for (int i = 0; i < hi.recordCount(); ++i) {
        const data::RowRef row = hi.rowAt(i);
        if (!(row.value(u"JISSEKI_ID") == jissekiId))
            continue;
        const Value kubun = teate.lookup(u"TEATE_ID", row.value(u"TEATE_ID"), u"CHINGIN_KUBUN");
        const bool unknown = teate.lookup(u"TEATE_ID", row.value(u"TEATE_ID"), u"TEATE_ID").isNull();
        (unknown || kubun.toText() == words::InWageBase ? in : out) += row.value(u"KINGAKU").toDecimal();
    }
    l.field(KM::HI_TEATE_IN_KIN).setIfChanged(nullIfZero(in));
    l.field(KM::HI_TEATE_OUT_KIN).setIfChanged(nullIfZero(out));
}

// ---- opening

void DM_db_kyuyo::KYUYO_OPEN(const QString &kyuyoId, OpenMode mode, const QString &syainId, QDate from, QDate to,
                             int year, int month)
{
    // Opening always starts with bulk loading off, so the events that fire during the opening run
    // normally.
    m_bulkLoad = false;
    const bool isNew = mode == OpenMode::New;
    if (isNew) {
        // A new statement reopens the header set empty before its row is appended.
        CDS_KYUYO.close();
        CDS_KYUYO.open();
        newStatement(syainId, from, to, year, month);
    } else {
        fillPart(CDS_KYUYO, QStringLiteral("SELECT * FROM T_KYUYO WHERE KYUYO_ID = :KYUYO_ID"), QStringLiteral("KYUYO_ID"), kyuyoId);
    }
    // Children are opened under the header's key; for a new statement they are opened empty.
    openChildren(CDS_KYUYO.field(KY::KYUYO_ID).asText(), isNew);
    // A statement whose SUMI_FLG is set opens without its lines being recalculated.
    if (CDS_KYUYO.field(KY::SUMI_FLG).isNull())
        KYUYO_MEISAI_CALC_ROOP();
    // Positioning on the first line gives the line-based handlers a current line to work on.
    if (!CDS_KYUYO_MEISAI.isEmpty())
        CDS_KYUYO_MEISAI.first();
}

void DM_db_kyuyo::newStatement(const QString &syainId, QDate from, QDate to, int year, int month)
{
    DataSet &h = CDS_KYUYO;
    h.append();
    // Setting SYAIN_ID fires its change handler, which fills KIHON_HOU; the monthly check below
    // depends on that.
    h.field(KY::SYAIN_ID).setValue(Value(syainId));
    h.field(KY::S_DATE).setValue(from.isValid() ? Value(from) : Value());
    h.field(KY::E_DATE).setValue(to.isValid() ? Value(to) : Value());
    // A year or month of 0 is stored as null.
    h.field(KY::KYUYO_Y).setValue(year ? Value(year) : Value());
    h.field(KY::KYUYO_M).setValue(month ? Value(month) : Value());
    const QDate first(year, month, 1);
    // The closing date is the last day of the month: for month 4 that is the first of May minus
    // one day, the 30th. A month of 0 makes the date invalid, so it is stored as null.
    h.field(KY::SYUKEI_DATE).setValue(first.isValid() ? Value(first.addMonths(1).addDays(-1)) : Value());
    h.field(KY::KYUYO_DATE).setValue(m_paymentDate.isValid() ? Value(m_paymentDate) : Value());
    // Only an employee whose base pay type is the monthly word gets a monthly base amount.
    if (h.field(KY::KIHON_HOU).asText() == words::Monthly)
        h.field(KY::KIHON_KIN_TSUKI).setValue(guard(syainId, u"GEKKYU"));
    h.post();
}

void DM_db_kyuyo::openChildren(const QString &kyuyoId, bool empty)
{
    struct Child {
        DataSet *ds;
        const char16_t *sql;
    };
    // Lines in key order: the order aggregation gave them (the day count relies on it), with
    // the clerk's insertions where the clerk put them (an insertion moves contents, not keys).
    // Read with their record versions: a save finds each line by key and version.
    const Child children[] = {
        {&CDS_KYUYO_KOJO_TSUKI, u"SELECT T_KYUYO_KOJO_TSUKI.*, RDB$RECORD_VERSION FROM T_KYUYO_KOJO_TSUKI WHERE KYUYO_ID = :KYUYO_ID ORDER BY K_KOJO_TSUKI_ID"},
        {&CDS_KYUYO_TEATE_TSUKI, u"SELECT T_KYUYO_TEATE_TSUKI.*, RDB$RECORD_VERSION FROM T_KYUYO_TEATE_TSUKI WHERE KYUYO_ID = :KYUYO_ID ORDER BY K_TEATE_TSUKI_ID"},
        {&CDS_KYUYO_TEATE_HI, u"SELECT T_KYUYO_TEATE_HI.*, RDB$RECORD_VERSION FROM T_KYUYO_TEATE_HI WHERE KYUYO_ID = :KYUYO_ID ORDER BY JISSEKI_ID, K_TEATE_HI_ID"},
        {&CDS_KYUYO_MEISAI, u"SELECT T_KYUYO_MEISAI.*, RDB$RECORD_VERSION FROM T_KYUYO_MEISAI WHERE KYUYO_ID = :KYUYO_ID "
                            u"ORDER BY K_MEISAI_ID"},
    };
    // The sets are filled in the listed order, lines last, so the monthly unit price is already
    // computed from the monthly allowances when the lines arrive.
    for (const Child &c : children) {
        // An empty set is closed and reopened instead of queried.
        if (empty) {
            c.ds->close();
            c.ds->open();
        } else {
            fillPart(*c.ds, QString::fromUtf16(c.sql), QStringLiteral("KYUYO_ID"), kyuyoId);
        }
        if (c.ds == &CDS_KYUYO_TEATE_TSUKI)
            TEATE_TANKA_TSUKI_CALC();
    }
}

} // namespace tamarack::payroll
