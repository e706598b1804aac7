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

QByteArray renderStatement(payroll::TF_ap_kyuyo &ap, const payroll::Payslip &p)
{
    QByteArray bytes;
    reports::PdfStream pdf(&bytes, ap.layout().statementSheet + u' ' + p.kyuyoNo);
    ap.document().streamPagesTo([&pdf](const reports::Sheet &page, const reports::StyleTable &styles) {
        pdf.addPage(page, styles);
    });
    ap.fillChosen(p, true);
    ap.document().streamPagesTo({});
    pdf.finish();
    return bytes;
}

data::ArchiveIndex indexOf(const payroll::Payslip &p)
{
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
                                             const QString &reason)
{
    payroll::TF_ap_kyuyo ap(payroll::payslipSettings(lookup, oldAllowanceStyle));
    ap.A_PRE_SYORI(payroll::kStatementKind); // the template read once for all the statements
    std::map<std::pair<int, int>, std::unique_ptr<payroll::PayslipSource>> months; // the statements as printed, by pay month
    std::vector<IssueItem> items;
    for (const QString &id : kyuyoIds) {
        IssueItem item{.outcome = {.docId = id}};
        try {
            db::Statement st(connection, QStringLiteral("SELECT KYUYO_Y, KYUYO_M, SUMI_FLG FROM T_KYUYO WHERE KYUYO_ID = :ID"));
            st.bind(QStringLiteral("ID"), Value(id));
            st.open();
            if (!st.fetch()) // deleted by another desk since the list was read
                throw db::DbError(db::ErrorCategory::Conflict, QStringLiteral("T_KYUYO %1 not found").arg(id));
            const std::pair<int, int> month{int(st.value(0).toInt()), int(st.value(1).toInt())};
            const bool flagged = !st.value(2).isNull();
            st.closeCursor();
            auto &source = months[month];
            if (!source)
                source = std::make_unique<payroll::PayslipSource>(connection, lookup, month.first, month.second);
            const payroll::Payslip &p = source->payslip(id);
            item.outcome.docNo = p.kyuyoNo;
            if (const int kept = alreadyKept(connection, data::DocKind::PayStatement, id, mode, flagged))
                item.outcome.version = kept;
            else
                item.outcome = storeIssued(connection, indexOf(p), renderStatement(ap, p), mode, reason);
        } catch (const db::DbError &e) {
            item.error = db::failureMessage(e, {});
        } catch (const reports::ReportError &e) {
            item.error = e.text();
        }
        items.push_back(item);
    }
    return items;
}

} // namespace tamarack::archive
