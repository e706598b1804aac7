#pragma once

#include "AmountCalc.h"
#include "CalcTrace.h"
#include "Chooser.h"
#include "JissekiColumns.h"
#include "MasterColumns.h"
#include "MasterRows.h"
#include "RecordLines.h"
#include "core/Decimal4.h"
#include "data/dataset/DataSet.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace tamarack { class MessageSink; }
namespace tamarack::db { class Connection; class Statement; }
namespace tamarack::data { class DM_db_lookup; }

namespace tamarack::work_records {

enum class RecalcSide { All, Billing, Pay };

struct RecalcCount {
    int records = 0; // recalculated
    int changed = 0; // of them, records whose values changed
};

// The work records of one site over a period, with their allowance and material
// lines, and the engine that computes them.
//
// The calculations are change handlers of the datasets' fields: writing a time, a
// break, a category, a guard or a date of the current record recomputes that
// record's hours, amounts and lines at once. Calculated columns are written only
// when their value changes, so cascades stop by themselves; the few unconditional
// writes (category pull-ins, break total) are what make a category choice recompute
// everything that depends on it.
//
// Messages: refusals of typed text and of a post (a record without date, a line
// without its allowance or material) come back to the caller as the dataset
// layer's refusal (set-text result, OperationRefused) for the window to show.
// The operations below talk to the user themselves through the MessageSink.
// Database errors of the row operations (drawing keys) surface as db::DbError.
class DM_db_jisseki {
public:
    DM_db_jisseki(db::Connection &business, data::DM_db_lookup &lookup, MessageSink &messages,
                  Chooser *chooser = nullptr);
    ~DM_db_jisseki();
    DM_db_jisseki(const DM_db_jisseki &) = delete;
    DM_db_jisseki &operator=(const DM_db_jisseki &) = delete;

    data::DataSet CDS_JISSEKI_GENBA{QStringLiteral("CDS_JISSEKI_GENBA"), jissekiFieldDefs()}; // work records, ordered by SORT_ID
    data::DataSet CDS_J_TEATE{QStringLiteral("CDS_J_TEATE"), teateFieldDefs()}; // allowance lines of the site and period
    data::DataSet CDS_J_BUZAI{QStringLiteral("CDS_J_BUZAI"), buzaiFieldDefs()}; // material lines of the site and period
    data::DataSet CDS_M_GENBA{QStringLiteral("CDS_M_GENBA")};             // the site, with customer and duty category
    // The site's own rate categories, standing materials and allowances (read-only).
    data::DataSet CDS_T_G_S_KUBUN{QStringLiteral("CDS_T_G_S_KUBUN")};
    data::DataSet CDS_T_G_K_KUBUN{QStringLiteral("CDS_T_G_K_KUBUN")};
    data::DataSet CDS_T_G_BUZAI{QStringLiteral("CDS_T_G_BUZAI")};
    data::DataSet CDS_T_G_TEATE{QStringLiteral("CDS_T_G_TEATE")};

    // ---- opening and closing
    // Loads the site, its categories, standing lines, and the records and lines dated
    // within [from, to]; the cursor ends on the last record. Throws db::DbError.
    void open(const QString &genbaId, QDate from, QDate to);
    void close();
    bool isOpen() const { return CDS_JISSEKI_GENBA.isOpen(); }
    const QString &genbaId() const { return m_genbaId; }
    QDate periodStart() const { return m_from; }
    QDate periodEnd() const { return m_to; }
    // The day against which guards count as retired: the program's day (July 2013 in the
    // sample), the clock's by default.
    std::function<QDate()> today = [] { return QDate::currentDate(); };
    // Reloads the site row and its categories and standing lines (after the site was edited).
    void refreshSite();

    // ---- saving
    // Writes the pending changes of the records, then the materials, then the allowances
    // in one transaction; refused while the connection has one open. On failure nothing
    // is written, every edit stays, and *error holds the system's message.
    bool JISSEKI_GENBA_COMMIT(QString *error = nullptr);
    // Posts pending lines and the record first; tells the user why it failed.
    bool commit();
    bool hasPendingChanges() const;
    // Drops every unsaved change of the three datasets.
    void discard();

    // ---- row operations (the entry window's actions)
    void insertRow();              // A_INSERT: a new row above the current one
    void copyRow();                // A_REC_COPY: remembers the current row
    bool pasteRow();               // A_REC_PASTE: appends a copy of the remembered row with its lines
    bool copyAndPasteRow();        // A_REC_COPY_PASTE
    bool hasCopiedRow() const { return !m_copiedKey.isEmpty(); }
    bool deleteRow();              // A_DELETE: asks, then removes the row with its lines
    bool moveUp();                 // A_UP
    bool moveDown();               // A_DOWN
    // A_COPY: the field's value from the row above into the current row (editable
    // fields of ordinary rows only). False when nothing was copied.
    bool copyFromAbove(int column);
    // A_RECALC_*: rates, breaks, hours and amounts of every row again from the masters.
    // Returns the number of rows processed; -1 when a row could not be posted.
    int recalculate(RecalcSide side);
    bool askAndRecalculate(RecalcSide side); // with the question first
    // The same over the site's records of [from, to] without opening them, and written: read,
    // recalculated and written `recalcChunk` records (with their lines) at a time in one
    // transaction, all or nothing. The module is closed afterwards. Nothing when a record
    // was refused (told to the user; nothing written); throws db::DbError (nothing written).
    std::optional<RecalcCount> recalculatePeriod(const QString &genbaId, QDate from, QDate to, RecalcSide side);
    int recalcChunk = 2000;
    void addSubtotal();            // A_SYOKEI

    // ---- allowance and material lines of the current record
    void JISSEKI_TEATE_READ();
    void JISSEKI_TEATE_CLEAR();
    void JISSEKI_BUZAI_READ();
    void JISSEKI_BUZAI_CLEAR();
    void JISSEKI_TEATE_FILTER_ON();
    void JISSEKI_TEATE_FILTER_OFF();
    void JISSEKI_BUZAI_FILTER_ON();
    void JISSEKI_BUZAI_FILTER_OFF();
    // The current material line's price without the company's consumption tax (asks first).
    bool convertToTaxExclusivePrice();
    // The units offered for material lines.
    QStringList materialUnits();
    // The day's premium-relevant allowances as an hourly add-on.
    Decimal4 FUNC_TEATE_TANKA_JIKAN();
    bool isPasting() const { return m_pasting; }
    // Lines read by the module so far (filters, roll-ups, loads): the work per line of a
    // recalculation stays bounded however many records the site has.
    std::uint64_t lineVisits() const { return m_lineVisits; }

    // ---- why this amount
    // The working of the current record's hours and amounts, its allowance and material
    // lines: the calculations below run on the record's stored inputs and tell their steps
    // instead of writing, so each result stands beside the stored value it should equal.
    CalcTrace explainCurrentRecord();

    // ---- the calculations on the current record (normally started by field changes)
    void JISSEKI_S_TIME_CALC();
    void JISSEKI_K_TIME_CALC();
    void S_KIHON_JIKAN_CALC();
    void S_ZANGYO_JIKAN_CALC();
    void S_GOKEI_JIKAN_CALC();
    void K_KIHON_JIKAN_CALC();
    void K_ZANGYO_JIKAN_CALC();
    void K_SHINYA_JIKAN_CALC();
    void K_KYUJITSU_JIKAN_CALC();
    void K_GOKEI_JIKAN_CALC();
    void K_KIHON_KIN_CALC();
    void K_ZANGYO_KIN_CALC();
    void K_SHINYA_KIN_CALC();
    void K_KYUJITSU_KIN_CALC();
    void K_GOKEI_KIN_CALC();
    void S_KIHON_KIN_CALC();
    void S_ZANGYO_KIN_CALC();
    void S_GOKEI_KIN_CALC();
    void payCategoryPullIn();     // CDS_JISSEKI_GENBAG_K_KUBUN_IDChange
    void billingCategoryPullIn(); // CDS_JISSEKI_GENBAG_S_KUBUN_IDChange

private:
    // wiring (DMdb_jisseki.cpp, JissekiText.cpp)
    void defineDataSets();
    void wireRecordCalculations();
    void wireLineEvents();
    void wireTextEntry();
    void closeStatements();

    // change handlers (JissekiTime.cpp, JissekiCategory.cpp)
    void onBillingTimeChange(bool end);
    void onPayTimeChange();
    void breakTotal();
    void guardChange();
    void dateChange();
    void normalise(int startColumn, int endColumn, bool &flag);
    void beginRecordEdit();
    void restoreLinesOfCancelledEdit();

    // record access (DMdb_jisseki.cpp, JissekiTime.cpp, JissekiAmount.cpp)
    data::Field rec(int column) { return CDS_JISSEKI_GENBA.field(column); }
    Value recValue(int column) { return CDS_JISSEKI_GENBA.field(column).value(); }
    bool recEmpty(int column) { return recValue(column).toText().isEmpty(); }
    QString recordKey() { return recValue(J::JISSEKI_ID).toText(); }
    QDate workDate();
    Value payCategory(PK::Column column) { return m_payCategories.value(recValue(J::G_K_KUBUN_ID), column); }
    Value billingCategory(SK::Column column) { return m_billingCategories.value(recValue(J::G_S_KUBUN_ID), column); }
    Value guard(GD::Column column) { return m_guards.value(recValue(J::SYAIN_ID), column); }
    Value company(CO::Column column) { return m_company.first(column); }
    Value site(ST::Column column) { return m_site.first(column); }
    Decimal4 payWorkedHours();
    Decimal4 billingWorkedHours();
    bool payHoursApply();     // start, end and category present
    bool billingHoursApply();
    void premium(int hoursColumn, PK::Column multiplier, int amountColumn);
    struct PayTerms {
        QString basis; // K_TANI
        calc::PayRates rates;
    };
    PayTerms payTermsFromMasters(); // the guard's pay method through the pay category
    Value buzaiAmountOf(const Value &quantity, const Value &price);
    // A calculated column's new value: written when it changed, or told to the trace
    // (and not written) while a record is being explained.
    void put(int column, const Value &value);
    static QString columnLabel(int column);
    void explainBuzai();
    void explainHeader();
    void payAmounts();

    // lines (JissekiLines.cpp, JissekiTeate.cpp, JissekiBuzai.cpp)
    void filterLines(data::DataSet &lines, QString &filterKey, const QString &jissekiId);
    void unfilterLines(data::DataSet &lines, QString &filterKey);
    void clearTeate(const QString &jissekiId);
    void clearBuzai(const QString &jissekiId);
    void removeLinesOfCancelledRecord();
    void setLinesDate(const Value &date);
    void teateRollUp();
    void buzaiRollUp();
    void teateNewRecord();
    void buzaiNewRecord();
    void buzaiChosen();
    void buzaiAmount(int priceColumn, int amountColumn);
    std::optional<Value> guardAllowance(const QString &syainId, const QString &teateId);
    void carryDateToLines();

    // operations (JissekiRows.cpp)
    // Work over many records: the line grids stay frozen and unfiltered until the
    // end instead of being filtered again on every move of the record cursor.
    class BulkWork {
    public:
        explicit BulkWork(DM_db_jisseki &dm);
        ~BulkWork();
        BulkWork(const BulkWork &) = delete;
        BulkWork &operator=(const BulkWork &) = delete;

    private:
        DM_db_jisseki &m_dm;
    };
    bool postAll();
    bool move(int step);
    int rowAbove();

    db::Connection &m_db;
    data::DM_db_lookup &m_lookup;
    MessageSink &m_messages;
    Chooser *m_chooser;
    NoChoice m_noChoice;

    QString m_genbaId;
    QDate m_from;
    QDate m_to;
    QString m_copiedKey;

    bool m_payNormalising = false;     // the pay side's start/end are being normalised
    bool m_billingNormalising = false; // the billing side's start/end are being normalised
    bool m_pasting = false;            // a record paste is running: no standing lines are loaded
    bool m_dateCheckSuspended = false; // a row insert posts the new row before it has a date
    QString m_cancelledKey;            // a new record being given up
    int m_bulk = 0;                    // depth of BulkWork scopes
    QString m_teateFilterKey;          // the record the allowance lines are filtered to
    QString m_buzaiFilterKey;
    std::uint64_t m_lineVisits = 0;
    CalcTrace *m_trace = nullptr;      // set only while explainCurrentRecord() runs

    // The record's lines as they were when its edit began, for a cancel to restore;
    // a line posted while the record is browsing takes them first, as its roll-up
    // may start the edit.
    struct LinesSnapshot {
        QString jissekiId;
        std::vector<RecordLines::Line> teate;
        std::vector<RecordLines::Line> buzai;
    };
    LinesSnapshot takeLinesSnapshot();
    LinesSnapshot m_linesAtEditStart;
    std::optional<LinesSnapshot> m_linesBeforeLinePost;
    bool m_rollingUp = false;

    RecordLines m_teateLines{CDS_J_TEATE, JT::JISSEKI_ID, m_lineVisits}; // lines by record, for the roll-ups
    RecordLines m_buzaiLines{CDS_J_BUZAI, JB::JISSEKI_ID, m_lineVisits};
    MasterRows m_payCategories{CDS_T_G_K_KUBUN, QStringLiteral("G_K_KUBUN_ID"), PK::names()};
    MasterRows m_billingCategories{CDS_T_G_S_KUBUN, QStringLiteral("G_S_KUBUN_ID"), SK::names()};
    MasterRows m_site{CDS_M_GENBA, QString(), ST::names()};
    MasterRows m_standingTeate{CDS_T_G_TEATE, QString(), GT::names()};
    MasterRows m_standingBuzai{CDS_T_G_BUZAI, QString(), GB::names()};
    MasterRows m_guards;
    MasterRows m_company;
    MasterRows m_allowances;
    // A guard's own allowance amounts as read during bulk work (key: guard and allowance).
    QHash<QString, std::optional<Value>> m_guardAllowances;
    std::unique_ptr<db::Statement> SQLQ_SYAIN_TEATE_READ;
    std::unique_ptr<db::Statement> SQLQ_BUZAI_READ;
};

} // namespace tamarack::work_records
