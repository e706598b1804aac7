// Aggregation of a statement from the guard's work records, standing allowances and
// standing deductions.
#include "DMdb_kyuyo.h"

#include "PayWords.h"
#include "db/Statement.h"
#include "work_records/ScopedFlag.h"

namespace tamarack::payroll {

using data::DataSet;

namespace {

// Empties a dataset one row at a time. A pending edit is cancelled first, and the filter is
// switched off so that isEmpty and first work over every row, not only the rows the filter shows.
void removeAll(DataSet &ds)
{
    if (ds.isEditing())
        ds.cancel();
    ds.setFiltered(false);
    // The loop always removes the first row until none is left, so it never depends on where the
    // cursor lands after a remove.
    while (!ds.isEmpty()) {
        ds.first();
        ds.remove();
    }
}

// Chooses the ORDER BY column of a standing-item query. byKey is used only when the sort order
// equals the registration-order word; any other setting, including an empty one, sorts by the
// master's code column.
QString standingOrder(const QString &sortOrder, const char *byKey, const char *byCode)
{
    return QString::fromLatin1(sortOrder == words::RegistrationOrder ? byKey : byCode);
}

// Resumes the display and clears the bulk-load flag whatever happens.
struct BulkLoad {
    // Disables controls on every listed dataset before raising the flag. The destructor lowers the
    // flag and re-enables the controls on every exit from the scope, including an exception thrown
    // by an aggregation step.
    BulkLoad(bool &flag, std::initializer_list<DataSet *> sets) : m_flag(flag), m_sets(sets)
    {
        for (DataSet *ds : m_sets)
            ds->disableControls();
        m_flag = true;
    }
    ~BulkLoad()
    {
        m_flag = false;
        for (DataSet *ds : m_sets)
            ds->enableControls();
    }
    // Held by reference, so a BulkLoad must not outlive the flag it was given.
    bool &m_flag;
    std::vector<DataSet *> m_sets;
};

} // namespace

// Rebuilds the chosen parts of the open statement for the guard on the header row. The three flags
// pick the parts, which run in this order: deductions, monthly allowances, work records. Only the
// rebuilding runs inside the bulk-load scope; line calculation and totals run after it has closed.
void DM_db_kyuyo::JISSEKI_SYUKEI(bool workRecords, bool monthlyAllowances, bool deductions)
{
    // Read once; every aggregation below filters by this id.
    const QString syainId = CDS_KYUYO.field(KY::SYAIN_ID).asText();
    {
        BulkLoad bulk(m_bulkLoad, {&CDS_KYUYO_MEISAI, &CDS_KYUYO_TEATE_HI, &CDS_KYUYO_TEATE_TSUKI, &CDS_KYUYO_KOJO_TSUKI});
        if (deductions)
            aggregateDeductions(syainId);
        if (monthlyAllowances)
            aggregateMonthlyAllowances(syainId);
        if (workRecords)
            aggregateWorkRecords(syainId);
    }
    // Runs after the bulk-load scope has ended, so the flag is false and controls are enabled
    // again. Lines are recalculated only when they were rebuilt, but totals are recalculated on
    // every call, even when all three flags are false.
    if (workRecords)
        KYUYO_MEISAI_CALC_ROOP();
    CALC_KYUYO_TOTAL();
}

// Replaces the deduction rows with the guard's standing deductions. The inner join with T_KOJO
// drops any standing row whose KOJO_ID has no master row.
void DM_db_kyuyo::aggregateDeductions(const QString &syainId)
{
    DataSet &k = CDS_KYUYO_KOJO_TSUKI;
    removeAll(k);
    db::Statement &q = db::prepareOnce(m_db,
        SQLQ_KOJO, QStringLiteral("SELECT S.KOJO_ID, S.KIN FROM T_SYAIN_KOJO S, T_KOJO K "
                                  "WHERE S.KOJO_ID = K.KOJO_ID AND S.SYAIN_ID = :SYAIN_ID ORDER BY ") +
                       standingOrder(m_sortOrder, "S.KOJO_ID", "K.KOJO_CD"));
    q.bind(QStringLiteral("SYAIN_ID"), Value(syainId));
    q.open();
    while (q.fetch()) {
        // Each fetched row becomes one appended and posted row, in the query's order.
        k.append();
        k.field(KK::KOJO_ID).setValue(q.value(0));
        k.field(KK::KINGAKU).setValue(q.value(1));
        k.post();
    }
    q.closeCursor();
}

// Same pattern as the deductions, limited to allowances whose master KIKAN_KUBUN is the monthly
// word.
void DM_db_kyuyo::aggregateMonthlyAllowances(const QString &syainId)
{
    DataSet &t = CDS_KYUYO_TEATE_TSUKI;
    removeAll(t);
    db::Statement &q = db::prepareOnce(m_db,
        SQLQ_TEATE_TSUKI,
        QStringLiteral("SELECT S.TEATE_ID, S.KIN FROM T_SYAIN_TEATE S, T_TEATE T "
                       "WHERE S.TEATE_ID = T.TEATE_ID AND S.SYAIN_ID = :SYAIN_ID AND T.KIKAN_KUBUN = :KIKAN_KUBUN "
                       "ORDER BY ") +
            standingOrder(m_sortOrder, "S.TEATE_ID", "T.TEATE_CD"));
    q.bind(QStringLiteral("SYAIN_ID"), Value(syainId));
    q.bind(QStringLiteral("KIKAN_KUBUN"), Value(words::MonthlyAllowance.toString()));
    q.open();
    while (q.fetch()) {
        t.append();
        t.field(KT::TEATE_ID).setValue(q.value(0));
        t.field(KT::KINGAKU).setValue(q.value(1));
        t.post();
    }
    q.closeCursor();
    // Called only after every new row is posted and the cursor is closed.
    TEATE_TANKA_TSUKI_CALC();
}

// Both queries below compare against these bounds. A null start or end date is bound as a null
// value, and an SQL comparison with null is never true, so that statement then gets no day
// allowances and no lines.
void DM_db_kyuyo::aggregateWorkRecords(const QString &syainId)
{
    // Keeps only the date part of the header's dates; a null date stays null.
    const Value from = CDS_KYUYO.field(KY::S_DATE).value().isNull()
                           ? Value() : Value(CDS_KYUYO.field(KY::S_DATE).asDateTime().date());
    const Value to = CDS_KYUYO.field(KY::E_DATE).value().isNull()
                         ? Value() : Value(CDS_KYUYO.field(KY::E_DATE).asDateTime().date());

    DataSet &hi = CDS_KYUYO_TEATE_HI;
    removeAll(hi);
    db::Statement &qt = db::prepareOnce(m_db,
        SQLQ_J_TEATE, QStringLiteral("SELECT JISSEKI_ID, TEATE_ID, KINGAKU FROM T_J_TEATE WHERE SYAIN_ID = :SYAIN_ID "
                                     "AND JISSEKI_DATE >= :S_DATE AND JISSEKI_DATE <= :E_DATE "
                                     "ORDER BY JISSEKI_DATE, TEATE_ID"));
    qt.bind(QStringLiteral("SYAIN_ID"), Value(syainId));
    qt.bind(QStringLiteral("S_DATE"), from);
    qt.bind(QStringLiteral("E_DATE"), to);
    qt.open();
    while (qt.fetch()) {
        hi.append();
        hi.field(KT::JISSEKI_ID).setValue(qt.value(0));
        hi.field(KT::TEATE_ID).setValue(qt.value(1));
        hi.field(KT::KINGAKU).setValue(qt.value(2));
        hi.post();
    }
    qt.closeCursor();
    // Runs again here even when the monthly-allowance step has already called it, now with the day
    // allowances in place.
    TEATE_TANKA_TSUKI_CALC();

    // For a monthly-paid guard, the monthly salary is what guard(syainId, "GEKKYU") returns. Any
    // other basic-pay kind leaves KIHON_KIN_TSUKI unchanged.
    if (CDS_KYUYO.field(KY::KIHON_HOU).asText() == words::Monthly)
        CDS_KYUYO.field(KY::KIHON_KIN_TSUKI).setValue(guard(syainId, u"GEKKYU"));

    DataSet &l = CDS_KYUYO_MEISAI;
    removeAll(l);
    // "+ 0": the guard's own index, not the whole month's date range once per guard.
    db::Statement &q = db::prepareOnce(m_db,
        SQLQ_JISSEKI,
        QStringLiteral(
            "SELECT KM.JISSEKI_ID, KM.JISSEKI_DATE, KM.TYUSHI_FLG, KM.CUST_ID, KM.GENBA_ID, KM.K_JOBAN, KM.K_GEBAN, "
            "KM.K_KYUJITSU_KUBUN, KM.K_TANI, KM.K_KYUKEI_JIKAN_D, KM.K_KYUKEI_JIKAN_N, KM.K_KYUKEI_JIKAN, "
            "KM.K_KIHON_JIKAN, KM.K_ZANGYO_JIKAN, KM.K_SHINYA_JIKAN, KM.K_KYUJITSU_JIKAN, KM.K_TANKA_HI, "
            "KM.K_TANKA_JIKAN, KM.K_TEATE_IN_KIN, KM.K_TEATE_OUT_KIN, KP.G_K_KUBUN_NAME, KP.K_KIHON_RITSU, "
            "KP.K_ZANGYO_RITSU, KP.K_SHINYA_RITSU, KP.K_KYUJITSU_RITSU, KP.NISSU_KUBUN, KP.NISSU, KP.NISSU_TANI "
            "FROM T_JISSEKI KM "
            "LEFT OUTER JOIN T_G_K_KUBUN KP ON KM.G_K_KUBUN_ID = KP.G_K_KUBUN_ID AND KM.GENBA_ID = KP.GENBA_ID "
            "WHERE KM.SYAIN_ID = :SYAIN_ID AND KM.JISSEKI_DATE + 0 >= :S_DATE AND KM.JISSEKI_DATE + 0 <= :E_DATE "
            "AND (KM.G_K_KUBUN_ID IS NOT NULL OR KM.K_GOKEI_KIN IS NOT NULL) "
            "ORDER BY KM.JISSEKI_DATE, KM.K_JOBAN, KM.K_GEBAN, KM.CUST_ID, KM.GENBA_ID"));
    q.bind(QStringLiteral("SYAIN_ID"), Value(syainId));
    q.bind(QStringLiteral("S_DATE"), from);
    q.bind(QStringLiteral("E_DATE"), to);
    q.open();
    // The enum numbers the SELECT columns by position, so every q.value index depends on the
    // column order in the SQL above. Adding, removing or reordering a column there must be
    // mirrored here.
    while (q.fetch()) {
        enum { JISSEKI_ID, JISSEKI_DATE, TYUSHI_FLG, CUST_ID, GENBA_ID, K_JOBAN, K_GEBAN, K_KYUJITSU_KUBUN, K_TANI,
               K_KYUKEI_JIKAN_D, K_KYUKEI_JIKAN_N, K_KYUKEI_JIKAN, K_KIHON_JIKAN, K_ZANGYO_JIKAN, K_SHINYA_JIKAN,
               K_KYUJITSU_JIKAN, K_TANKA_HI, K_TANKA_JIKAN, K_TEATE_IN_KIN, K_TEATE_OUT_KIN, G_K_KUBUN_NAME,
               K_KIHON_RITSU, K_ZANGYO_RITSU, K_SHINYA_RITSU, K_KYUJITSU_RITSU, NISSU_KUBUN, NISSU, NISSU_TANI };
        // Lists the 24 columns that are copied unchanged into the line. The other four columns,
        // the holiday class and the three day-count columns, are handled below. G_K_KUBUN_NAME,
        // the four rates and the day counts come through the left outer join and are null when no
        // T_G_K_KUBUN row matches. Such a record still passes the WHERE clause when K_GOKEI_KIN is
        // set.
        static constexpr std::pair<int, int> copied[] = {
            {KM::JISSEKI_ID, JISSEKI_ID}, {KM::MEISAI_DATE, JISSEKI_DATE}, {KM::TYUSHI_FLG, TYUSHI_FLG},
            {KM::JOBAN, K_JOBAN}, {KM::GEBAN, K_GEBAN}, {KM::CUST_ID, CUST_ID}, {KM::GENBA_ID, GENBA_ID},
            {KM::WORK_KUBUN, G_K_KUBUN_NAME}, {KM::TANKA_KUBUN, K_TANI}, {KM::NIKKYU, K_TANKA_HI},
            {KM::JIKYU, K_TANKA_JIKAN}, {KM::HI_TEATE_IN_KIN, K_TEATE_IN_KIN}, {KM::HI_TEATE_OUT_KIN, K_TEATE_OUT_KIN},
            {KM::KYUKEI_JIKAN_D, K_KYUKEI_JIKAN_D}, {KM::KYUKEI_JIKAN_N, K_KYUKEI_JIKAN_N},
            {KM::KYUKEI_JIKAN, K_KYUKEI_JIKAN}, {KM::KIHON_JIKAN, K_KIHON_JIKAN}, {KM::ZANGYO_JIKAN, K_ZANGYO_JIKAN},
            {KM::SHINYA_JIKAN, K_SHINYA_JIKAN}, {KM::KYUJITSU_JIKAN, K_KYUJITSU_JIKAN},
            {KM::KIHON_RITSU, K_KIHON_RITSU}, {KM::ZANGYO_RITSU, K_ZANGYO_RITSU}, {KM::SHINYA_RITSU, K_SHINYA_RITSU},
            {KM::KYUJITSU_RITSU, K_KYUJITSU_RITSU},
        };
        l.append();
        for (auto [line, source] : copied)
            l.field(line).setValue(q.value(source));
        // Normalises the class: any value other than the holiday word, including null or empty,
        // becomes the weekday word.
        const bool holiday = q.value(K_KYUJITSU_KUBUN).toText() == words::Holiday;
        l.field(KM::KYUJITSU_KUBUN).setValue(Value((holiday ? words::Holiday : words::Weekday).toString()));
        // A cancelled shift earns no day count.
        if (q.value(TYUSHI_FLG).toText() != words::Cancelled) {
            l.field(KM::NISSU_KUBUN).setValue(q.value(NISSU_KUBUN));
            l.field(KM::NISSU).setValue(q.value(NISSU));
            l.field(KM::NISSU_TANI).setValue(q.value(NISSU_TANI));
        }
        l.post();
    }
    q.closeCursor();
}

} // namespace tamarack::payroll
