#pragma once

#include "Payslip.h"
#include "PayslipSource.h"

#include "reports/ReportDocument.h"

#include <QStringList>
#include <functional>

namespace tamarack::data { class DataSet; }

namespace tamarack::payroll {

class DM_db_kyuyo;

// The document kinds and their templates.
inline const QString kPayrollListKind = QStringLiteral("給与一覧表");
inline const QString kStatementKind = QStringLiteral("勤務実績明細書");
inline const QString kAllowanceKind = QStringLiteral("手当明細書");
inline const QString kPayrollListTemplate = QStringLiteral("kyuyo.xlsx");
inline const QString kStatementTemplate = QStringLiteral("kyuyo_meisai.xlsx");

// A statement layout of the company setting KYUYO_FORMAT, with what one page holds.
struct PayslipLayout {
    QString format;         // "A4横" ...
    QString statementSheet; // "勤務実績明細書" ...
    bool portrait = false;
    bool withBreak = false;        // "休憩有": the break column is printed
    bool splitAllowances = false;  // "手当別": allowances inside and outside the wage base apart
    int rowsPerLine = 1;
    int lines = 35;
    int summaryRows = 17;
    int deductionRows = 13;
    QString oldAllowanceSheet, newAllowanceSheet;
    int oldAllowanceRows = 35;             // older style rows of a page
    int newAllowanceRows = 36;             // newer style rows of a page (lines and the total row)
    int newAllowanceColumns = 10;          // newer style columns of a page (allowances and the total)
    int newAllowanceSpan = 14;             // sheet columns between two newer-style columns
};
// An unknown or empty setting prints the first layout, "A4横".
const PayslipLayout &payslipLayout(const QString &kyuyoFormat);

// An amount written as text: "1,234.56 " keeping up to two decimals, or "1,235 " rounded
// half away from zero; both with the trailing blank the right-aligned cells expect.
QString amountText(Decimal4 amount, bool keepFraction);

// Fills the payroll documents into one report document. Never shown: the caller makes
// one, runs its actions and lets it go; the window side shows the document in the
// preview, the command line streams it to a file. Every fault throws ReportError.
class TF_ap_kyuyo {
public:
    explicit TF_ap_kyuyo(PayslipSettings settings);

    const PayslipSettings &settings() const { return m_settings; }
    const PayslipLayout &layout() const { return m_layout; }
    reports::ReportDocument &document() { return m_doc; }
    // The caption of the document last begun (the layout sheet's name).
    const QString &caption() const { return m_caption; }

    // "印刷前処理": loads the template of the kind and sets the caption.
    void A_PRE_SYORI(const QString &kind);

    // "給与一覧表": one row per statement of `list` (the list window's rows, in its order)
    // and the total row; `year`/`month` are the list month as its fields show it.
    void A_KYUYO(data::DataSet &list, const QString &year, const QString &month);

    // "勤務実績明細書" / "手当明細書" of one statement, into the loaded template.
    void fillStatement(const Payslip &p);
    void fillAllowanceStatement(const Payslip &p);
    // Whole actions on the statement the module holds open: template, then the statement.
    void A_KYUYO_MEISAI(DM_db_kyuyo &dm);
    void A_TEATE_MEISAI(DM_db_kyuyo &dm);

    // "勤務実績明細書・一括": the statements `kyuyoIds` of the month in turn, each followed by
    // its allowance statement when `withAllowances` and it has day allowances.
    // `progress(done, total)` after each; false stops (the pages made stay). Returns false
    // when stopped.
    using Progress = std::function<bool(int done, int total)>;
    bool A_KYUYO_MEISAI_IKKATSU(const PayslipSource &source, const QStringList &kyuyoIds, bool withAllowances,
                                const Progress &progress = {});
    // One statement of a batch, and its allowance statement when asked and it has day allowances.
    void fillChosen(const Payslip &p, bool withAllowances);

private:
    struct Statement; // the state of one statement being filled (Fap_kyuyo.cpp)

    void begin(const QString &sheet);
    void pageHeader(const Payslip &p, int &pageNumber);
    QString siteText(const PayslipLine &line, bool fullWidthBlanks) const;
    const AllowanceKind *allowance(const QString &teateId) const;
    QString teateName(const QString &teateId) const;
    void writeAmount(const QString &tag, int row, Decimal4 amount);
    bool fillLines(Statement &s, int lastLine); // true when the lines and the total row are done
    void fillNewAllowances(const Payslip &p);
    void fillOldAllowances(const Payslip &p);

    PayslipSettings m_settings;
    const PayslipLayout &m_layout;
    reports::ReportDocument m_doc;
    QString m_kind;
    QString m_caption;
    int m_statementPage = 1;
    int m_allowancePage = 1;
};

} // namespace tamarack::payroll
