/*
 * Ties invoice issuing and printing to the general issuing code. InvoiceRenderer paints whichever
 * invoice DM_db_seikyu has open, and `indexOfOpenInvoice` builds the archive index from that same
 * open row. `issueInvoice` reads and renders inside a transaction it rolls back, then hands the
 * PDF to `storeIssued`. `issueInvoices` gives `issueDocuments` a render callback that opens each
 * invoice in turn. `invoicePdf` and `invoicesPdf` prefer kept PDFs and render only the invoices
 * that have none.
 */
#include "archive/IssueInvoice.h"

#include "archive/Reprint.h"

#include "billing/DMdb_seikyu.h"
#include "billing/report/Fap_seikyu.h"
#include "data/DocumentArchive.h"
#include "data/Provider.h"
#include "db/DbError.h"
#include "db/ErrorMessages.h"
#include "reports/ReportError.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "reports/PageOutput.h"

namespace tamarack::archive {

namespace {

using billing::SK::Column;
namespace SK = billing::SK;

// Renders the invoice the module holds open. Each of the two templates (with and without the
// non-taxable line) is read once for all the invoices a renderer renders.
class InvoiceRenderer {
public:
    InvoiceRenderer(billing::DM_db_seikyu &dm, data::DM_db_lookup &lookup) : m_dm(dm), m_lookup(lookup) {}

    QString title() const { return QStringLiteral("請求書 ") + m_dm.CDS_SEIKYU.field(SK::SEIKYU_NO).asText(); }

    void paint(reports::PdfStream &pages)
    {
        // A non-zero S_SYOKEI_HIKAZEI selects the template with the non-taxable line, slot 1;
        // otherwise slot 0 is used.
        const bool nonTaxable = !m_dm.CDS_SEIKYU.field(SK::S_SYOKEI_HIKAZEI).asDecimal().isZero();
        auto &filler = m_fillers[nonTaxable ? 1 : 0];
        // Each slot's filler is built and prepared with A_PRE_SYORI only on first use, then reused
        // for every later invoice this renderer paints.
        if (!filler) {
            filler.emplace(m_dm, m_lookup, billing::InvoiceDocument::Invoice);
            filler->A_PRE_SYORI(nonTaxable);
        }
        paintInto(filler->document(), pages, [&] { filler->printOpenInvoice(); });
    }

    // Renders a single invoice into its own PDF, titled from its number.
    QByteArray render()
    {
        QByteArray bytes;
        reports::PdfStream pdf(&bytes, title());
        paint(pdf);
        pdf.finish();
        return bytes;
    }

private:
    billing::DM_db_seikyu &m_dm;
    data::DM_db_lookup &m_lookup;
    std::optional<billing::TF_ap_seikyu> m_fillers[2];
};

data::ArchiveIndex indexOfOpenInvoice(billing::DM_db_seikyu &dm)
{
    data::DataSet &h = dm.CDS_SEIKYU;
    const auto amount = [&h](Column c) { return h.field(c).asDecimal(); };
    // Read as a raw value so that a null date can be told apart below.
    const Value date = h.field(SK::SEIKYU_DATE).value();
    return {.kind = data::DocKind::Invoice,
            .docId = h.field(SK::SEIKYU_ID).asText(),
            .docNo = h.field(SK::SEIKYU_NO).asText(),
            .partyId = h.field(SK::CUST_ID).asText(),
            .partyCode = h.field(SK::CUST_CD).asText(),
            .partyName = h.field(SK::CUST_NAME).asText(),
            // An invoice without an issue date is dated the day it is issued.
            .docDate = date.isNull() ? QDate::currentDate() : date.toDate(),
            .year = int(h.field(SK::SEIKYU_Y).asInt()),
            .month = int(h.field(SK::SEIKYU_M).asInt()),
            .amount = amount(SK::S_GOKEI),
            .taxRate = amount(SK::TAX_RITSU),
            .taxable = amount(SK::S_SYOKEI) - amount(SK::S_SYOKEI_HIKAZEI),
            .tax = amount(SK::S_TAX),
            .nonTaxable = amount(SK::S_SYOKEI_HIKAZEI)};
}

} // namespace

namespace {

IssueOutcome issueWith(InvoiceRenderer &renderer, billing::DM_db_seikyu &dm, const QString &seikyuId, IssueMode mode,
                       const QString &reason)
{
    db::Connection &c = dm.connection();
    QByteArray pdf;
    data::ArchiveIndex index;
    {
        // Scopes the reads and the render to one transaction that is rolled back, because nothing
        // is written here.
        db::Transaction reading(c); // one read for the invoice and its document, not a commit per query
        dm.SEIKYU_OPEN(seikyuId, billing::OpenMode::Edit);
        // Deleted by another desk since the list was read.
        if (dm.CDS_SEIKYU.isEmpty())
            throw db::DbError(db::ErrorCategory::Conflict, QStringLiteral("invoice %1 not found").arg(seikyuId));
        // Any non-null SUMI_FLG counts as issued, as in `heldDocument`.
        const bool flagged = !dm.CDS_SEIKYU.field(SK::SUMI_FLG).isNull();
        if (const int kept = alreadyKept(c, data::DocKind::Invoice, seikyuId, mode, flagged))
            return {.docId = seikyuId, .docNo = dm.CDS_SEIKYU.field(SK::SEIKYU_NO).asText(), .version = kept};
        pdf = renderer.render();
        index = indexOfOpenInvoice(dm);
        // Rolled back before `storeIssued` opens its own transaction, which takes the row lock and
        // repeats the Issue check.
        reading.rollback();
    }
    return storeIssued(c, index, pdf, mode, reason);
}

} // namespace

IssueOutcome issueInvoice(billing::DM_db_seikyu &dm, data::DM_db_lookup &lookup, const QString &seikyuId,
                          IssueMode mode, const QString &reason)
{
    InvoiceRenderer renderer(dm, lookup);
    return issueWith(renderer, dm, seikyuId, mode, reason);
}

std::vector<IssueItem> issueInvoices(billing::DM_db_seikyu &dm, data::DM_db_lookup &lookup, const QStringList &seikyuIds,
                                     IssueMode mode, const QString &reason,
                                     const std::function<bool(int done, int total)> &progress)
{
    InvoiceRenderer renderer(dm, lookup);
    // Called by the batch for each document inside its transaction. It opens the invoice so that
    // the renderer and `indexOfOpenInvoice` both read it.
    const auto render = [&](const QString &id, reports::PdfStream &pages) {
        dm.SEIKYU_OPEN(id, billing::OpenMode::Edit);
        if (dm.CDS_SEIKYU.isEmpty())
            throw db::DbError(db::ErrorCategory::Conflict, QStringLiteral("invoice %1 not found").arg(id));
        renderer.paint(pages);
        return RenderedDocument{indexOfOpenInvoice(dm), renderer.title()};
    };
    return issueDocuments(dm.connection(), data::DocKind::Invoice, seikyuIds, mode, reason, render, progress);
}

QByteArray invoicePdf(billing::DM_db_seikyu &dm, data::DM_db_lookup &lookup, const QString &seikyuId)
{
    // A kept version is returned as stored. Otherwise the invoice as it stands now is rendered,
    // and nothing is kept.
    if (auto kept = keptPdf(dm.connection(), data::DocKind::Invoice, seikyuId))
        return *kept;
    dm.SEIKYU_OPEN(seikyuId, billing::OpenMode::Edit);
    return InvoiceRenderer(dm, lookup).render();
}

QByteArray invoicesPdf(billing::DM_db_seikyu &dm, data::DM_db_lookup &lookup, data::DataSet &selection, int *kept)
{
    billing::TF_ap_seikyu filler(dm, lookup, billing::InvoiceDocument::Invoice);
    // Pages go to `month` through the filler's document. For each id, `addKept` is consulted so a
    // kept PDF can be used instead.
    ReprintPdf month(dm.connection(), data::DocKind::Invoice, reports::PdfStream::Painting::OnItsOwnThread);
    month.streamFrom(filler.document());
    filler.A_SEIKYUSYO_IKKATSU(selection, {}, [&month](const QString &id) { return month.addKept(id); });
    // The filler's pages are detached from `month` before it is finished.
    filler.document().streamPagesTo({});
    if (kept)
        *kept = month.keptCount();
    return month.finish(QStringLiteral("請求書"));
}

} // namespace tamarack::archive
