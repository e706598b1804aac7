#pragma once

#include "SeikyuColumns.h"
#include "core/Rounding.h"
#include "work_records/CalcTrace.h"
#include "data/DocumentData.h"
#include "data/dataset/DataSet.h"

#include <QDate>
#include <QString>
#include <map>
#include <memory>
#include <vector>

namespace tamarack { class MessageSink; }
namespace tamarack::db { class Connection; class Statement; }
namespace tamarack::data { class DM_db_lookup; class InsertWriters; }

namespace tamarack::billing {

class SiteReads;

enum class OpenMode { New, Edit }; // "新規", "編集"

// One invoice at a time: the header, its heading lines (one per site), their man-day and
// material lines, the aggregation from work records, the totals and tax, and the save.
//
// The totals are change handlers and dataset events of the four datasets, so they follow
// every edit; calculated fields are written only when their value changes. Database errors
// of opening and aggregation surface as db::DbError; the writing operations report failure
// through their result and *error.
class DM_db_seikyu : public data::DocumentData {
public:
    DM_db_seikyu(db::Connection &business, data::DM_db_lookup &lookup, MessageSink &messages);
    ~DM_db_seikyu();

    data::DataSet CDS_SEIKYU{QStringLiteral("CDS_SEIKYU"), seikyuFieldDefs()};
    data::DataSet CDS_S_MIDASHI{QStringLiteral("CDS_S_MIDASHI"), midashiFieldDefs()};
    data::DataSet CDS_S_NINKU{QStringLiteral("CDS_S_NINKU"), ninkuFieldDefs()};
    data::DataSet CDS_S_BUZAI{QStringLiteral("CDS_S_BUZAI"), buzaiFieldDefs()};

    // The list's billing year and month, given to new invoices.
    void setBillingYear(int year) { m_year = year; }
    void setBillingMonth(int month) { m_month = month; }
    int billingYear() const { return m_year; }
    int billingMonth() const { return m_month; }

    // Opens the invoice of the key with its lines; New appends a fresh invoice row instead.
    // Throws db::DbError.
    void SEIKYU_OPEN(const QString &seikyuId, OpenMode mode);
    // Fills the new invoice from the arguments, the company and the customer. Throws db::DbError.
    void INS_INI(const QString &custId, int year, int month, QDate from, QDate to);
    // Replaces the chosen kinds of lines of the open invoice from the work records of the
    // customer's sites in the period, then totals it. Throws db::DbError.
    void S_JISSEKI_SYUKEI(const QString &custId, bool ninku, bool buzai, QDate from, QDate to);
    // A batch's next group of customers read in a few queries (through a server every query is
    // a round trip); their aggregations in the same period use these rows until endReadAhead().
    void readAhead(const std::vector<QString> &custIds, QDate from, QDate to, bool ninku, bool buzai);
    void endReadAhead();

    bool isOpen() const { return CDS_SEIKYU.isOpen(); }
    QString seikyuId() { return CDS_SEIKYU.field(SK::SEIKYU_ID).asText(); }

    // Totals of the current heading from its lines, and of the invoice from its headings.
    void ninkuRollUp();
    void buzaiRollUp();
    void CALC_S_TOTAL();

    // The working of the current man-day or material line (SeikyuExplain.cpp): the work
    // records it sums and its amounts under the invoice's rounding, beside the stored ones.
    work_records::CalcTrace explainNinkuLine();
    work_records::CalcTrace explainBuzaiLine();

    // A row ahead of the current one: the contents from there on move one row down, the
    // keys stay, and each heading's lines follow it. On a line dataset the emptied line stays
    // under the current heading.
    void insertLine(data::DataSet &ds);
    // Swaps the current heading with the one step rows away (-1 up, 1 down) and stays on it;
    // false where there is no such neighbour.
    bool moveHeading(int step);
    // The current material line's price without the invoice's tax (TAX_RITSU), rounded by the
    // invoice's HASU_SYORI, after the question; the amounts and totals follow. False when
    // nothing changed: no line, a price of 0, "No", or a post refused (with its warning).
    bool convertToTaxExclusivePrice();
    // The headings' site code and names again from the lookup copy (after a site was edited),
    // on the same heading; nothing becomes a change to save.
    void refreshSiteNames();

    // Saves the four datasets in one transaction (DocumentData). An issued invoice needs
    // `reason`, which its history keeps with the rows before and after.
    bool SEIKYU_COMMIT(QString *error = nullptr, const QString &reason = {}) { return commitDocument(error, reason); }
    // An invoice aggregated again inside the batch's work: a kind of line whose rows were all
    // replaced goes out as one DELETE (which must remove exactly the rows that were loaded,
    // else DbError Conflict) and the batch's inserts; everything else as applyUpdates does.
    void rewriteAggregated(data::InsertWriters &writers);
    // DocumentData's deletion and issued flag under the invoice's names.
    bool SEIKYU_DELETE(const QString &seikyuId, QString *error = nullptr, const QString &reason = {})
    {
        return deleteDocument(seikyuId, error, reason);
    }
    bool SEIKYU_SUMI_UPDATE(const QString &seikyuId, bool issued, QString *error = nullptr, const QString &reason = {})
    {
        return setIssued(seikyuId, issued, error, reason);
    }

private:
    void wireInvoice();
    void wireHeadings();
    void wireLines();
    void fillSiteNames();
    void showLinesOfCurrentHeading();
    void amountBilled();
    void materialChosen();
    void materialAmounts();
    RoundingMode rounding();
    void showAllRows() override;
    void writeContents(data::DataSet &ds, const std::vector<int> &columns, const std::vector<Value> &values);

    // aggregation steps (SeikyuSyukei.cpp)
    void addHeadingsOfSites(const QString &custId, const Value &from, const Value &to);
    void aggregateNinku(const Value &from, const Value &to);
    void aggregateBuzai(const Value &from, const Value &to);

    int m_year = 0;
    int m_month = 0;
    bool m_syukei = false;    // lines are being generated: per-line roll-ups wait
    bool m_totalling = false; // CALC_S_TOTAL is writing the invoice row

    std::unique_ptr<db::Statement> SQLQ_CUSTMOR;
    std::unique_ptr<SiteReads> m_siteReads; // the aggregation's work-record reads
    bool m_readAhead = false;               // a batch has read a group of customers ahead
    std::map<QString, std::unique_ptr<db::Statement>> m_lineDeletes; // by table
};

} // namespace tamarack::billing
