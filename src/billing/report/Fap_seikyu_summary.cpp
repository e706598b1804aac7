// Summary pages: one row per site, or by unit price, and the totals block.
#include "Fap_seikyu.h"

#include "data/dataset/ValueConvert.h"

#include "billing/BillingWords.h"
#include "billing/DMdb_seikyu.h"
#include "data/DMdb_lookup.h"
#include "data/dataset/DataSet.h"
#include "data/dataset/ValueConvert.h"

namespace tamarack::billing {

using namespace Qt::StringLiterals;

namespace {

// "A4縦…" summaries hold rows 0..30, the wide-row ones 0..17, landscape 0..14.
int summaryCapacity(const QString &format)
{
    if (format == u"A4縦" || format == u"A4縦　人数" || format == u"A4縦　単価")
        return 30;
    if (format == u"A4縦・幅太" || format == u"A4縦・幅太　人数" || format == u"A4縦・幅太　単価")
        return 17;
    return 14;
}

bool isUnitPriceFormat(const QString &format)
{
    return format == u"A4横　単価" || format == u"A4縦　単価" || format == u"A4縦・幅太　単価";
}

bool isHeadCountFormat(const QString &format)
{
    return format == u"A4横　人数" || format == u"A4縦　人数" || format == u"A4縦・幅太　人数";
}

} // namespace

// ---- summary pages

void TF_ap_seikyu::beginSummaryPage()
{
    // The summary format is itself the layout sheet name. The header and the site-column label
    // (the company word, or "業務" when it is empty) are written again on each page.
    const QString format = summaryFormat();
    m_doc.useLayoutSheet(format);
    writeHeader();
    const QString siteWord = company(u"GENBA_NAME").toText();
    m_doc.cell(u"**GENBA_NAME"_s).setValue(siteWord.isEmpty() ? u"業務"_s : siteWord);
    // Only the three plain formats lack a man-day label cell. The head-count and unit-price
    // formats, and any other format, get the company word or "人工".
    if (format != u"A4横" && format != u"A4縦" && format != u"A4縦・幅太") {
        const QString dayWord = company(u"NINKU_NAME").toText();
        m_doc.cell(u"**NINKU_NAME"_s).setValue(dayWord.isEmpty() ? u"人工"_s : dayWord);
    }
}

// Writes one body row, first starting a new page when the row would pass the capacity.
void TF_ap_seikyu::summaryRow(int &row, int capacity, const std::function<void(int row)> &write)
{
    // Same paging rule as the detail pages: capacity is the highest row index, and a page is begun
    // only for a row that arrives after it.
    if (row > capacity) {
        beginSummaryPage();
        row = 0;
    }
    write(row);
    ++row;
}

void TF_ap_seikyu::summaryPages()
{
    data::DataSet &h = m_dm.CDS_SEIKYU;
    data::DataSet &m = m_dm.CDS_S_MIDASHI;
    const QString format = summaryFormat();
    // An invoice with a non-taxable subtotal gets one body row fewer a page. For "A4縦" the
    // capacity drops from 30 to 29, which means 30 rows instead of 31.
    const int capacity = summaryCapacity(format) - (h.field(SK::S_SYOKEI_HIKAZEI).asDecimal().isZero() ? 0 : 1);
    beginSummaryPage();
    // The grand total is written only on this first page; pages begun by summaryRow get the header
    // alone.
    writeGrandTotal();
    int row = 0;
    for (int i = 0; i < m.recordCount(); ++i) {
        m.moveTo(i);
        // In unit-price formats a heading becomes several rows (title, contract, grouped lines)
        // instead of one row.
        if (isUnitPriceFormat(format)) {
            unitPriceRows(row, capacity);
            continue;
        }
        summaryRow(row, capacity, [&](int r) {
            m_doc.cell(u"**GENBA"_s, 0, r).setValue(m.field(SM::GENBA_NAME).asText());
            if (isHeadCountFormat(format)) {
                m_doc.cell(u"**S3"_s, 0, r).setValue(m.field(SM::SU).value());
            } else {
                m_doc.cell(u"**S1"_s, 0, r).setValue(m.field(SM::GETSUGAKU).value());
                m_doc.cell(u"**S2"_s, 0, r).setValue(m.field(SM::NINKU_KIN).value());
                m_doc.cell(u"**S3"_s, 0, r).setValue(m.field(SM::BUZAI_KIN).value());
            }
            m_doc.cell(u"**S_KEI"_s, 0, r).setValue(m.field(SM::KIN_TOTAL).value());
            m_doc.cell(u"**M_BIKOU"_s, 0, r).setValue(m.field(SM::BIKOU).asText());
        });
    }
    // The totals block is written once, after all rows, on the page current at that point.
    summaryTotals();
    m_doc.newPage();
}

// The current heading as a title row, its monthly contract and its lines gathered by
// category, cancellation and unit price (man-days) or by material, price and unit.
void TF_ap_seikyu::unitPriceRows(int &row, int capacity)
{
    data::DataSet &m = m_dm.CDS_S_MIDASHI;
    summaryRow(row, capacity, [&](int r) {
        m_doc.cell(u"**GENBA"_s, 0, r).setValue(u"【"_s + m.field(SM::GENBA_NAME).asText() + u"】"_s);
        m_doc.cell(u"**M_BIKOU"_s, 0, r).setValue(m.field(SM::BIKOU).asText());
    });
    if (!m.field(SM::GETSUGAKU).asDecimal().isZero()) {
        summaryRow(row, capacity, [&](int r) {
            m_doc.cell(u"**GENBA"_s, 0, r).setValue(u"月極契約"_s);
            m_doc.cell(u"**S_KEI"_s, 0, r).setValue(m.field(SM::GETSUGAKU).asDecimal());
        });
    }
    // The work list is cleared for each heading, so lines are never grouped across sites.
    m_printTmp.clear();
    data::DataSet &n = m_dm.CDS_S_NINKU;
    for (int i = 0; i < n.recordCount(); ++i) {
        const data::RowRef r = n.rowAt(i);
        const Decimal4 su = r.field(SN::SU).asDecimal(), kin = r.field(SN::KIN_TOTAL).asDecimal();
        // A line with a zero quantity or zero amount is left out of the grouping entirely, and its
        // amount does not appear in these rows.
        if (su.isZero() || kin.isZero())
            continue;
        // The unit price is derived, not read. For example, 3 man-days for 60000 give a price of
        // 20000. A later line of the same category and cancellation flag with 2 for 40000 matches
        // that price and merges into quantity 5 and amount 100000.
        const Decimal4 price = kin / su;
        const QString kubun = r.field(SN::S_KUBUN_NAME).asText(), tyushi = r.field(SN::TYUSHI_FLG).asText();
        auto same = std::find_if(m_printTmp.begin(), m_printTmp.end(), [&](const WorkRow &w) {
            // An empty BUZAI_ID marks a man-day row, which keeps man-day and material rows from
            // ever matching each other.
            return w.BUZAI_ID.isEmpty() && w.S_KUBUN_NAME == kubun && w.TYUSHI_FLG == tyushi && w.TANKA == price;
        });
        if (same != m_printTmp.end()) {
            same->SU += su;
            same->KINGAKU += kin;
        } else {
            m_printTmp.push_back({.S_KUBUN_NAME = kubun, .TYUSHI_FLG = tyushi, .TANI = u"人"_s, .SU = su, .TANKA = price,
                                  .KINGAKU = kin});
        }
    }
    data::DataSet &b = m_dm.CDS_S_BUZAI;
    for (int i = 0; i < b.recordCount(); ++i) {
        const data::RowRef r = b.rowAt(i);
        const Decimal4 su = r.field(SB::SU).asDecimal(), tanka = r.field(SB::TANKA).asDecimal();
        // Materials are grouped by material id, unit price and unit. The grouped amount is the sum
        // of the lines' own KINGAKU, not quantity times price.
        if (su.isZero() || tanka.isZero())
            continue;
        const QString id = r.field(SB::BUZAI_ID).asText(), tani = r.field(SB::TANI).asText();
        auto same = std::find_if(m_printTmp.begin(), m_printTmp.end(), [&](const WorkRow &w) {
            return !w.BUZAI_ID.isEmpty() && w.BUZAI_ID == id && w.TANKA == tanka && w.TANI == tani;
        });
        if (same != m_printTmp.end()) {
            same->SU += su;
            same->KINGAKU += r.field(SB::KINGAKU).asDecimal();
        } else {
            m_printTmp.push_back({.BUZAI_ID = id, .BUZAI_NAME = r.field(SB::BUZAI_NAME).asText(), .TANI = tani,
                                  .SU = su, .TANKA = tanka, .KINGAKU = r.field(SB::KINGAKU).asDecimal()});
        }
    }
    // The heading's remark is the line remark passed to itemText for every man-day row of this
    // heading.
    const QString bikou = m.field(SM::BIKOU).asText();
    for (const WorkRow &w : m_printTmp) {
        summaryRow(row, capacity, [&](int r) {
            // A man-day row's text comes from itemText with four settings from S_HINMEI1; a
            // material row shows the material name.
            m_doc.cell(u"**GENBA"_s, 0, r)
                .setValue(w.BUZAI_ID.isEmpty() ? itemText(SK::S_HINMEI1, 4, bikou, w.TYUSHI_FLG, w.S_KUBUN_NAME)
                                               : w.BUZAI_NAME);
            m_doc.cell(u"**S3"_s, 0, r).setValue(w.SU);
            m_doc.cell(u"**TANI"_s, 0, r).setValue(w.TANI);
            // Grouped like every amount, its fraction (1,875.5) only where it has one; a zero stays blank.
            if (!w.TANKA.isZero())
                m_doc.cell(u"**S_TANKA"_s, 0, r).setValue(data::formatNumber(w.TANKA, u",0.####"_s));
            m_doc.cell(u"**S_KEI"_s, 0, r).setValue(w.KINGAKU);
        });
    }
}

void TF_ap_seikyu::summaryTotals()
{
    data::DataSet &h = m_dm.CDS_SEIKYU;
    // The before-tax discount label and amount are written only when the discount is nonzero.
    if (!h.field(SK::S_BE_NEBIKI).asDecimal().isZero()) {
        m_doc.cell(u"**NEBIKI1_NAME"_s).setValue(u"値引"_s);
        m_doc.cell(u"**NEBIKI1"_s).setValue(h.field(SK::S_BE_NEBIKI).asDecimal());
    }
    const Decimal4 syokei = h.field(SK::S_SYOKEI).asDecimal();
    const Decimal4 hikazei = h.field(SK::S_SYOKEI_HIKAZEI).asDecimal();
    // A layout with the non-taxable rows (chosen by the amount) shows them under either total.
    if (auto c = m_doc.optionalCell(u"**HIKAZEI"_s))
        c->setValue(hikazei);
    if (auto c = m_doc.optionalCell(u"**KAZEI"_s))
        c->setValue(syokei - hikazei);
    // Without a total with tax, both **SYOKEI and **GOKEI show the subtotal. The function returns
    // before any tax or after-tax discount cell.
    if (h.field(SK::TAX_OUT).asText() != words::TotalWithTax) {
        m_doc.cell(u"**SYOKEI"_s).setValue(syokei);
        m_doc.cell(u"**GOKEI"_s).setValue(syokei);
        return;
    }
    // Here **SYOKEI is optional, while the branch above requires it.
    if (auto c = m_doc.optionalCell(u"**SYOKEI"_s))
        c->setValue(syokei);
    m_doc.cell(u"**TAX_NAME"_s).setValue(h.field(SK::TAX_KUBUN).asText() == words::TaxIncluded ? u"内消費税等"_s : u"消費税等"_s);
    m_doc.cell(u"**TAX"_s).setValue(h.field(SK::S_TAX).asDecimal());
    if (!h.field(SK::S_AF_NEBIKI).asDecimal().isZero()) {
        m_doc.cell(u"**NEBIKI2_NAME"_s).setValue(u"値引"_s);
        m_doc.cell(u"**NEBIKI2"_s).setValue(h.field(SK::S_AF_NEBIKI).asDecimal());
    }
    // The grand total is the stored S_GOKEI, not the sum of the cells written above.
    m_doc.cell(u"**GOKEI"_s).setValue(h.field(SK::S_GOKEI).asDecimal());
}

} // namespace tamarack::billing
