/*
 * Issues pay statements as a batch. It prepares one pay statement report and gives issueDocuments
 * a render callback. For each id, that callback finds the statement's pay month, builds or reuses
 * a payslip source for that month, paints the statement into the given pages and returns the
 * archive index and title. The report template and the month sources are shared by every statement
 * of the call, so the template is prepared before any rendering starts.
 */
#include "archive/IssuePayStatement.h"

#include "db/DbError.h"
#include "db/ErrorMessages.h"
#include "db/Statement.h"
#include "payroll/report/Fap_kyuyo.h"
#include "payroll/report/PayslipSource.h"
#include "reports/PageOutput.h"
#include "reports/ReportError.h"

#include <map>
#include <memory>

namespace tamarack::archive {

namespace {

// The title is the layout's statement sheet name, a space, then the pay number.
QString titleOf(payroll::TF_ap_kyuyo &ap, const payroll::Payslip &p)
{
    return ap.layout().statementSheet + u' ' + p.kyuyoNo;
}

data::ArchiveIndex indexOf(const payroll::Payslip &p)
{
    // The payslip's employee becomes the party, and the amount is the total paid, together with
    // its taxable and non-taxable parts.
    return {.kind = data::DocKind::PayStatement,
            .docId = p.kyuyoId,
            .docNo = p.kyuyoNo,
            .partyId = p.syainId,
            .partyCode = p.syainCd,
            .partyName = p.syainName,
            // A statement without a pay date is dated the day it is issued.
            .docDate = p.kyuyoDate.isValid() ? p.kyuyoDate : QDate::currentDate(),
            .year = p.year,
            .month = p.month,
            .amount = p.shikyuKei,
            .taxable = p.kazeiKei,
            .nonTaxable = p.hikazeiKei};
}

} // namespace

std::vector<IssueItem> issuePayStatements(db::Connection &connection, data::DM_db_lookup &lookup,
                                          const QStringList &kyuyoIds, IssueMode mode, bool oldAllowanceStyle,
                                          const QString &reason, const std::function<bool(int done, int total)> &progress)
{
    payroll::TF_ap_kyuyo ap(payroll::payslipSettings(lookup, oldAllowanceStyle));
    ap.A_PRE_SYORI(payroll::kStatementKind); // the template read once for all the statements
    std::map<std::pair<int, int>, std::unique_ptr<payroll::PayslipSource>> months; // the statements as printed, by pay month
    // Prepared once and rebound for each id; it gives the year and month the statement belongs to.
    db::Statement monthOf(connection, QStringLiteral("SELECT KYUYO_Y, KYUYO_M FROM T_KYUYO WHERE KYUYO_ID = :ID"));
    const auto render = [&](const QString &id, reports::PdfStream &pages) {
        monthOf.bind(QStringLiteral("ID"), Value(id));
        monthOf.open();
        monthOf.fetch(); // the row is held: it is there
        const std::pair<int, int> month{int(monthOf.value(0).toInt()), int(monthOf.value(1).toInt())};
        // The cursor is closed so the same statement can be opened again for the next id.
        monthOf.closeCursor();
        // Statements of the same year and month share one source. Ids from two months build two
        // sources, however many ids there are.
        auto &source = months[month];
        if (!source)
            source = std::make_unique<payroll::PayslipSource>(connection, lookup, month.first, month.second);
        const payroll::Payslip &p = source->payslip(id);
        // The statement is filled inside paintInto, so its pages go into `pages`, the stream
        // issueDocuments passed in.
        paintInto(ap.document(), pages, [&] { ap.fillChosen(p, true); });
        return RenderedDocument{indexOf(p), titleOf(ap, p)};
    };
    // The mode, reason and progress callback pass through unchanged.
    return issueDocuments(connection, data::DocKind::PayStatement, kyuyoIds, mode, reason, render, progress);
}

} // namespace tamarack::archive
