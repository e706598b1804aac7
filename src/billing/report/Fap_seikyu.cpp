/*
 * Prints an invoice list, or invoices, into spreadsheet templates, filling tagged cells from the
 * open invoice in DM_db_seikyu and from the first row of the company lookup. A_PRE_SYORI must run
 * first because it loads the template into m_doc. The template depends on the document kind and,
 * for invoices, on whether there is a non-taxable subtotal. A_SEIKYUSYO prints the invoice already
 * open. A_SEIKYUSYO_IKKATSU opens and prints each chosen row of a selection inside one read
 * transaction, then closes the invoice datasets. m_pageNo counts pages within one invoice:
 * printOpenInvoice resets it and writeHeader advances it.
 */
#include "Fap_seikyu.h"

#include "billing/BillingWords.h"
#include "billing/DMdb_seikyu.h"
#include "core/EraDate.h"
#include "data/DMdb_lookup.h"
#include "data/dataset/DataSet.h"
#include "db/Connection.h"
#include "db/Transaction.h"

namespace tamarack::billing {

using namespace Qt::StringLiterals;

namespace {

const QString kListCaption = u"請求一覧表"_s;
const QString kInvoiceCaption = u"請求書"_s;

} // namespace

TF_ap_seikyu::TF_ap_seikyu(DM_db_seikyu &dm, data::DM_db_lookup &lookup, InvoiceDocument kind)
    : m_dm(dm), m_lookup(lookup), m_kind(kind)
{
}

QString TF_ap_seikyu::caption() const
{
    // Any kind other than List gets the invoice caption.
    return m_kind == InvoiceDocument::List ? kListCaption : kInvoiceCaption;
}

QString TF_ap_seikyu::templateFile(bool nonTaxable) const
{
    if (m_kind == InvoiceDocument::List)
        return u"seikyu.xlsx"_s;
    // An invoice has a second template, used when a non-taxable line must appear.
    return nonTaxable ? u"seikyusyo_hi.xlsx"_s : u"seikyusyo.xlsx"_s;
}

Value TF_ap_seikyu::company(const char16_t *column) const
{
    data::DataSet &k = m_lookup.CDS_T_KAISYA();
    // An empty company lookup yields a null value, which callers turn into empty text.
    return k.isEmpty() ? Value() : k.rowAt(0).value(QStringView(column));
}

// An invoice without a layout (its customer had none) prints in the company's default
// layout rather than failing for want of a sheet.
QString TF_ap_seikyu::summaryFormat() const
{
    QString format = m_dm.CDS_SEIKYU.field(SK::SEIKYU_FORMAT).asText();
    if (format.isEmpty())
        format = company(u"SEIKYU_FORMAT").toText();
    return format.isEmpty() ? u"A4縦"_s : format;
}

QString TF_ap_seikyu::detailFormat() const
{
    // Falls back the same way as summaryFormat: the invoice's setting, then the company's, then
    // the fixed default.
    QString format = m_dm.CDS_SEIKYU.field(SK::SEIKYU_MEISAI_FORMAT).asText();
    if (format.isEmpty())
        format = company(u"SEIKYU_MEISAI_FORMAT").toText();
    return format.isEmpty() ? u"A4縦"_s : format;
}

void TF_ap_seikyu::A_PRE_SYORI(std::optional<bool> nonTaxable)
{
    bool hi = false;
    if (m_kind == InvoiceDocument::Invoice) {
        // Only invoices look at the non-taxable subtotal, and an explicit argument wins. Without
        // one, an open, non-empty invoice with a non-zero non-taxable subtotal picks the
        // non-taxable template; a list ignores the flag.
        hi = nonTaxable.value_or(m_dm.isOpen() && !m_dm.CDS_SEIKYU.isEmpty()
                                 && !m_dm.CDS_SEIKYU.field(SK::S_SYOKEI_HIKAZEI).asDecimal().isZero());
    }
    m_doc.loadTemplate(reports::reportTemplatePath(templateFile(hi)));
}
// ---- invoices

void TF_ap_seikyu::A_SEIKYUSYO()
{
    A_PRE_SYORI();
    printOpenInvoice();
}

void TF_ap_seikyu::printOpenInvoice()
{
    // Each invoice numbers its pages from 1, also within a batch.
    m_pageNo = 1;
    const QString pages = m_dm.CDS_SEIKYU.field(SK::S_PRINT_PAGE).asText();
    // Only the two setting words print a summary. Any other value, empty included, prints detail
    // pages alone, through detailPages(true).
    if (pages == words::SummaryOnly) {
        summaryPages();
    } else if (pages == words::SummaryAndDetail) {
        summaryPages();
        detailPages(false);
    } else {
        detailPages(true);
    }
}

bool TF_ap_seikyu::A_SEIKYUSYO_IKKATSU(data::DataSet &selection, const InvoicePrintProgress &progress,
                                       const std::function<bool(const QString &)> &takenElsewhere)
{
    // One template for the batch: the one with the non-taxable line as soon as any chosen
    // invoice has a non-taxable part, so that none of them loses that line.
    bool nonTaxable = false;
    int total = selection.recordCount();
    // This first pass only chooses the template; the print loop below walks the same rows again.
    for (int i = 0; i < total; ++i) {
        const data::RowRef r = selection.rowAt(i);
        if (r.value(u"CHOICE").toText() == words::Chosen && !r.value(u"S_SYOKEI_HIKAZEI").toDecimal().isZero())
            nonTaxable = true;
    }
    A_PRE_SYORI(nonTaxable);
    // The invoices are read in one transaction: a commit for every query of every invoice
    // would cost more than the printing.
    std::optional<db::Transaction> reading;
    // A transaction is opened only when none is running, so a caller's own transaction is left for
    // the caller to end.
    if (!m_dm.connection().inTransaction())
        reading.emplace(m_dm.connection());
    bool finished = true;
    for (int i = 0; i < total; ++i) {
        // Progress is reported before each row, chosen or not. Returning false stops the batch,
        // marks it unfinished and skips the closing report.
        if (progress && !progress(i, total)) {
            finished = false;
            break;
        }
        const data::RowRef r = selection.rowAt(i);
        if (r.value(u"CHOICE").toText() != words::Chosen)
            continue;
        // Chosen invoices that takenElsewhere reports by id are skipped without opening them.
        if (takenElsewhere && takenElsewhere(r.value(u"SEIKYU_ID").toText()))
            continue;
        // Opening loads the invoice, its headings and its lines into the datasets that
        // printOpenInvoice reads.
        m_dm.SEIKYU_OPEN(r.value(u"SEIKYU_ID").toText(), OpenMode::Edit);
        printOpenInvoice();
    }
    if (reading)
        reading->rollback(); // nothing was written
    if (finished && progress)
        progress(total, total);
    // The invoice datasets are closed whether the batch finished or stopped, so no invoice stays
    // open afterwards.
    for (data::DataSet *ds : {&m_dm.CDS_S_BUZAI, &m_dm.CDS_S_NINKU, &m_dm.CDS_S_MIDASHI, &m_dm.CDS_SEIKYU})
        ds->close();
    return finished;
}

void TF_ap_seikyu::optionalText(const QString &tag, const QString &text, int row)
{
    // A tag missing from the template is passed over without error.
    if (auto c = m_doc.optionalCell(tag, 0, row))
        c->setValue(text);
}

void TF_ap_seikyu::writeHeader()
{
    data::DataSet &h = m_dm.CDS_SEIKYU;
    if (h.field(SK::S_ADDRESS).asText() == words::Printed) {
        m_doc.cell(u"**S_YUBIN"_s).setValue(u"〒"_s + h.field(SK::YUBIN).asText());
        QString address;
        // The customer address joins every column from ADDRESS1 to ADDRESS5 by index, so these
        // must be consecutive column numbers.
        for (int c = SK::ADDRESS1; c <= SK::ADDRESS5; ++c)
            address += h.field(c).asText();
        m_doc.cell(u"**S_ADDRESS"_s).setValue(address);
    }
    m_doc.cell(u"**SEIKYU_NO"_s).setValue(u"第"_s + h.field(SK::SEIKYU_NO).asText() + u"号"_s);
    const Value issued = h.field(SK::SEIKYU_DATE).value();
    // With no issue date, the era of today is printed followed by blank year, month and day to
    // fill in by hand; if today yields no era, only the blanks are printed.
    if (!issued.isNull()) {
        m_doc.cell(u"**HAKKO_DATE"_s).setValue(formatEraDate(issued.toDate()));
    } else {
        const auto era = toEraDate(m_today);
        m_doc.cell(u"**HAKKO_DATE"_s).setValue((era ? era->era : QString()) + u"　年　月　日"_s);
    }
    const int year = int(h.field(SK::SEIKYU_Y).asInt()), month = int(h.field(SK::SEIKYU_M).asInt());
    // The billing month's last day is found by adding a month to its first day and stepping back
    // one day; February of a leap year gives the 29th. An invalid year or month gives a null date,
    // and when no era date results, the cell is left unset.
    const QDate monthEnd = QDate(year, month, 1).isValid() ? QDate(year, month, 1).addMonths(1).addDays(-1) : QDate();
    if (const auto era = toEraDate(monthEnd))
        m_doc.cell(u"**S_YM"_s).setValue(u"【"_s + era->era + eraYearText(*era) + u"年"_s + QString::number(era->month) + u"月度】"_s);
    m_doc.cell(u"**KAISYA"_s).setValue(company(u"KAISYA_NAME").toText());
    m_doc.cell(u"**SEIKYUSAKI"_s).setValue(h.field(SK::SEIKYUSAKI).asText());
    m_doc.cell(u"**YUBIN"_s).setValue(u"〒"_s + company(u"YUBIN").toText());
    QString address;
    for (auto c : {u"ADDRESS1", u"ADDRESS2", u"ADDRESS3", u"ADDRESS4", u"ADDRESS5"})
        address += company(c).toText();
    m_doc.cell(u"**ADDRESS"_s).setValue(address);
    m_doc.cell(u"**TEL"_s).setValue(u"TEL: "_s + company(u"TEL").toText() + u"　FAX: "_s + company(u"FAX").toText());
    const QString tanto = h.field(SK::SEIKYU_TANTO).asText();
    const QString person = tanto.isEmpty() ? QString() : u"担当: "_s + tanto;
    const QString number = company(u"S_JIGYOSYA_NO").toText();
    const QString registration = number.isEmpty() ? QString() : u"登録番号："_s + number;
    optionalText(u"**TANTO"_s, person);
    optionalText(u"**S_JIGYOSYA_NO"_s, registration);
    // When both the registration number and the person are present they are separated by a wide
    // space; otherwise whichever is non-empty is printed, or nothing.
    optionalText(u"**TANTO2"_s, !registration.isEmpty() && !person.isEmpty() ? registration + u"　　"_s + person
                                                                             : registration + person);
    if (h.field(SK::S_TAX_RITSU).asText() == words::Printed)
        optionalText(u"**TAX_RITSU"_s, u" "_s + h.field(SK::TAX_RITSU).asDecimal().toString() + u"% 対象"_s);
    // The number is written, then advanced for the next header.
    m_doc.cell(u"**PAGE_NO"_s).setValue(m_pageNo++);
    // Any non-empty reissue flag prints the reissue mark.
    if (!h.field(SK::SAIHAKKO_FLG).asText().isEmpty())
        m_doc.cell(u"**SAIHAKKO_FLG"_s).setValue(u"再発行"_s);
}

void TF_ap_seikyu::writeGrandTotal()
{
    data::DataSet &h = m_dm.CDS_SEIKYU;
    const bool withTax = h.field(SK::TAX_OUT).asText() == words::TotalWithTax;
    // With tax, the grand total comes from S_GOKEI, otherwise from the S_SYOKEI subtotal; the tax
    // label follows the same choice.
    m_doc.cell(u"**TOTAL"_s).setValue(h.field(withTax ? SK::S_GOKEI : SK::S_SYOKEI).asDecimal());
    m_doc.cell(u"**TAX_KUBUN"_s).setValue(withTax ? u"（税込み）"_s : u"（税抜き）"_s);
    m_doc.cell(u"**BIKOU"_s).setValue(h.field(SK::BIKOU1).asText());
}

QString TF_ap_seikyu::itemText(int firstSetting, int settings, const QString &lineBikou, const QString &tyushi,
                               const QString &kubun) const
{
    data::DataSet &h = m_dm.CDS_SEIKYU;
    data::DataSet &m = m_dm.CDS_S_MIDASHI;
    QString out;
    // Reads settings consecutive setting columns from firstSetting. Site name and work come from
    // the current heading row, so the caller must have positioned it. Unknown words and empty
    // parts add nothing, and every part is followed by a space, so any non-empty result ends with
    // one.
    for (int i = 0; i < settings; ++i) {
        const QString setting = h.field(firstSetting + i).asText();
        QString part;
        if (setting == u"業務名")
            part = m.field(SM::GENBA_NAME).asText();
        else if (setting == u"警備内容")
            part = m.field(SM::GENBA_WORK).asText();
        else if (setting == u"中止")
            part = tyushi;
        else if (setting == u"請求区分名")
            part = kubun;
        else if (setting == u"備考")
            part = lineBikou;
        if (!part.isEmpty())
            out += part + u' ';
    }
    return out;
}

} // namespace tamarack::billing
