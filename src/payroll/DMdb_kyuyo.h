#pragma once

#include "KyuyoColumns.h"
#include "PayCalc.h"
#include "work_records/CalcTrace.h"
#include "core/Decimal4.h"
#include "data/DocumentData.h"
#include "data/dataset/DataSet.h"

#include <QDate>
#include <QString>
#include <memory>

namespace tamarack { class MessageSink; }
namespace tamarack::db { class Connection; class Statement; }
namespace tamarack::data { class DM_db_lookup; class InsertWriters; }

namespace tamarack::payroll {

enum class OpenMode { New, Edit }; // "新規", "編集"

// One pay statement at a time: the header, its lines, day and monthly allowances and
// deductions, the aggregation from the guard's work records and standing allowances
// and deductions, the line and total calculations, and the save.
//
// The line calculation is the change handler of the lines' input and amount fields;
// calculated fields are written only when their value changes. Database errors of
// opening and aggregation surface as db::DbError; the writing operations report
// failure through their result and *error.
class DM_db_kyuyo : public data::DocumentData {
public:
    // `sortOrder` is the display-order setting ("登録順": standing rows in order of registration).
    DM_db_kyuyo(db::Connection &business, data::DM_db_lookup &lookup, MessageSink &messages,
                QString sortOrder = {});
    ~DM_db_kyuyo();

    data::DataSet CDS_KYUYO{QStringLiteral("CDS_KYUYO"), kyuyoFieldDefs()};
    data::DataSet CDS_KYUYO_MEISAI{QStringLiteral("CDS_KYUYO_MEISAI"), meisaiFieldDefs()};
    data::DataSet CDS_KYUYO_TEATE_HI{QStringLiteral("CDS_KYUYO_TEATE_HI"), teateHiFieldDefs()};
    data::DataSet CDS_KYUYO_TEATE_TSUKI{QStringLiteral("CDS_KYUYO_TEATE_TSUKI"), teateTsukiFieldDefs()};
    data::DataSet CDS_KYUYO_KOJO_TSUKI{QStringLiteral("CDS_KYUYO_KOJO_TSUKI"), kojoFieldDefs()};

    // The list's year and month and the payment date given to new statements.
    void setListYear(int year) { m_listYear = year; }
    void setListMonth(int month) { m_listMonth = month; }
    void setPaymentDate(QDate date) { m_paymentDate = date; }
    int listYear() const { return m_listYear; }
    int listMonth() const { return m_listMonth; }
    QDate paymentDate() const { return m_paymentDate; }

    // Opens a statement by key, or (New) creates one for the guard and period of the
    // given pay year and month. Throws db::DbError.
    void KYUYO_OPEN(const QString &kyuyoId, OpenMode mode, const QString &syainId = {}, QDate from = {},
                    QDate to = {}, int year = 0, int month = 0);
    bool isOpen() const { return CDS_KYUYO.isOpen(); }
    QString kyuyoId() { return CDS_KYUYO.field(KY::KYUYO_ID).asText(); }

    // Replaces the chosen kinds of child rows from the guard's records and standing
    // rows, recalculates the lines and the totals. Throws db::DbError.
    void JISSEKI_SYUKEI(bool workRecords, bool monthlyAllowances, bool deductions);
    void TEATE_TANKA_TSUKI_CALC();
    Decimal4 teateTankaTsuki() const { return m_teateTankaTsuki; }
    void KYUYO_MEISAI_CALC();      // the current line (in edit or insert mode)
    void KYUYO_MEISAI_CALC_ROOP(); // every line
    void CALC_KYUYO_TOTAL();
    // The working of the current line: the work record it comes from and its amounts as
    // KYUYO_MEISAI_CALC forms them, beside the stored ones; nothing is written.
    work_records::CalcTrace explainCurrentLine();

    // Lines by hand (KyuyoLines.cpp). A line keeps its key K_MEISAI_ID wherever its data go:
    // inserting moves the data of the current and every following line, their JISSEKI_ID
    // and so their day allowances included, one row down and leaves the current row empty
    // with a fresh JISSEKI_ID. Appending adds an empty line at the end and posts it.
    // Deleting takes the line's day allowances with it. All throw data::DataSetError (a
    // refused post of the line being edited).
    void insertLine();
    void appendLine();
    void deleteLine();
    // The day allowances of the current line only (the line dialog), or all of them again.
    void showLineAllowances(bool on);

    // Saves the five datasets in one transaction (DocumentData). An issued statement needs
    // `reason`, kept in its history with the rows before and after.
    bool KYUYO_COMMIT(QString *error = nullptr, const QString &reason = {}) { return commitDocument(error, reason); }
    // DocumentData's deletion and issued flag under the statement's names.
    bool KYUYO_DELETE(const QString &kyuyoId, QString *error = nullptr, const QString &reason = {})
    {
        return deleteDocument(kyuyoId, error, reason);
    }
    bool KYUYO_SUMI_UPDATE(const QString &kyuyoId, bool issued, QString *error = nullptr, const QString &reason = {})
    {
        return setIssued(kyuyoId, issued, error, reason);
    }

    calc::CompanyRounding companyRounding();

private:
    void wireHeader();
    void wireLines();
    void wireAllowancesAndDeductions();
    void siteChange();
    void newLineDefaults(data::DataSet &lines);
    void lineAllowancesRollUp();
    void openChildren(const QString &kyuyoId, bool empty);
    void newStatement(const QString &syainId, QDate from, QDate to, int year, int month);
    Value guard(const QString &syainId, const char16_t *column);
    Decimal4 monthlyAddOn(work_records::CalcTrace *trace = nullptr);
    calc::LineInput currentLineInput();
    Decimal4 prescribedHoursOfDay();

    // aggregation steps (KyuyoSyukei.cpp)
    void aggregateDeductions(const QString &syainId);
    void aggregateMonthlyAllowances(const QString &syainId);
    void aggregateWorkRecords(const QString &syainId);

    QString m_sortOrder;

    int m_listYear = 0;
    int m_listMonth = 0;
    QDate m_paymentDate;
    Decimal4 m_teateTankaTsuki;
    bool m_bulkLoad = false;   // aggregation fills the datasets: per-row handlers stay quiet
    bool m_lineLoop = false;   // every line is being recalculated
    bool m_lineCalc = false;   // one line calculation is writing its results

    std::unique_ptr<db::Statement> SQLQ_KOJO;
    std::unique_ptr<db::Statement> SQLQ_TEATE_TSUKI;
    std::unique_ptr<db::Statement> SQLQ_J_TEATE;
    std::unique_ptr<db::Statement> SQLQ_JISSEKI;
};

} // namespace tamarack::payroll
