#include "Fap_seikyu.h"

#include "billing/BillingWords.h"
#include "billing/DMdb_seikyu.h"
#include "core/EraDate.h"
#include "data/DMdb_lookup.h"
#include "data/dataset/DataSet.h"
#include "db/Connection.h"
#include "db/Transaction.h"

namespace tamarack::billing {

using reports::HAlign;
using namespace Qt::StringLiterals;

namespace {

const QString kListCaption = u"請求一覧表"_s;
const QString kInvoiceCaption = u"請求書"_s;
constexpr int kListLastRow = 37;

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

int detailCapacity(const QString &format)
{
    if (format == u"A4縦" || format == u"A4縦　時間内" || format == u"A4縦　時間内・休憩" || format == u"A4縦　時間外合計")
        return 37;
    if (format == u"A4縦　時間2段")
        return 22;
    return 31;
}

QString oneLine(QString text)
{
    return text.replace(u"\r\n"_s, u" "_s).replace(u'\n', u' ').replace(u'\r', u' ');
}

// "令和6年6月5日"; the era of the issue date with year, month and day spelled out.
QString eraDate(QDate date)
{
    return formatEraDate(date);
}

} // namespace

TF_ap_seikyu::TF_ap_seikyu(DM_db_seikyu &dm, data::DM_db_lookup &lookup, InvoiceDocument kind)
    : m_dm(dm), m_lookup(lookup), m_kind(kind)
{
}

QString TF_ap_seikyu::caption() const
{
    return m_kind == InvoiceDocument::List ? kListCaption : kInvoiceCaption;
}

QString TF_ap_seikyu::templateFile(bool nonTaxable) const
{
    if (m_kind == InvoiceDocument::List)
        return u"seikyu.xlsx"_s;
    return nonTaxable ? u"seikyusyo_hi.xlsx"_s : u"seikyusyo.xlsx"_s;
}

Value TF_ap_seikyu::company(const char16_t *column) const
{
    data::DataSet &k = m_lookup.CDS_T_KAISYA();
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
    QString format = m_dm.CDS_SEIKYU.field(SK::SEIKYU_MEISAI_FORMAT).asText();
    if (format.isEmpty())
        format = company(u"SEIKYU_MEISAI_FORMAT").toText();
    return format.isEmpty() ? u"A4縦"_s : format;
}

void TF_ap_seikyu::A_PRE_SYORI(std::optional<bool> nonTaxable)
{
    bool hi = false;
    if (m_kind == InvoiceDocument::Invoice) {
        hi = nonTaxable.value_or(m_dm.isOpen() && !m_dm.CDS_SEIKYU.isEmpty()
                                 && !m_dm.CDS_SEIKYU.field(SK::S_SYOKEI_HIKAZEI).asDecimal().isZero());
    }
    m_doc.loadTemplate(reports::reportTemplatePath(templateFile(hi)));
}

// ---- the invoice list

void TF_ap_seikyu::A_SEIKYU(data::DataSet &list, int year, int month)
{
    A_PRE_SYORI();
    const QString title = QStringLiteral("%1年%2月分").arg(year).arg(month);
    auto beginPage = [&] {
        m_doc.useLayoutSheet(kListCaption);
        m_doc.cell(u"**DATE"_s).setValue(title);
    };
    beginPage();
    int k = 0;
    auto nextRow = [&] {
        if (k > kListLastRow) {
            beginPage();
            k = 0;
        }
    };
    for (int i = 0; i < list.recordCount(); ++i) {
        nextRow();
        const data::RowRef r = list.rowAt(i);
        auto date = [&](const char16_t *tag, const char16_t *field) {
            const Value v = r.value(QStringView(field));
            if (!v.isNull())
                m_doc.cell(QString::fromUtf16(tag), 0, k).setValue(v.toDate());
        };
        date(u"**SEIKYU_DATE", u"SEIKYU_DATE");
        m_doc.cell(u"**SEIKYU_NO"_s, 0, k).setValue(r.value(u"SEIKYU_NO").toText());
        m_doc.cell(u"**CUST_NAME"_s, 0, k).setValue(r.value(u"CUST_NAME").toText());
        m_doc.cell(u"**SEIKYUSAKI"_s, 0, k).setValue(oneLine(r.value(u"SEIKYUSAKI").toText()));
        m_doc.cell(u"**SEIKYU_TANTO"_s, 0, k).setValue(r.value(u"SEIKYU_TANTO").toText());
        date(u"**S_DATE", u"S_DATE");
        date(u"**E_DATE", u"E_DATE");
        m_doc.cell(u"**S_GOKEI"_s, 0, k).setValue(r.value(u"S_GOKEI").toDecimal());
        m_doc.cell(u"**BIKOU2"_s, 0, k).setValue(oneLine(r.value(u"BIKOU2").toText()));
        ++k;
    }
    ++k; // one row apart from the total
    nextRow();
    m_doc.cell(u"**SEIKYUSAKI"_s, 0, k).setValue(u"合　　　計"_s).setAlignment(HAlign::Center);
    m_doc.cell(u"**S_GOKEI"_s, 0, k).setValue(list.sum(u"S_GOKEI"));
    m_doc.newPage();
}

// ---- invoices

void TF_ap_seikyu::A_SEIKYUSYO()
{
    A_PRE_SYORI();
    printOpenInvoice();
}

void TF_ap_seikyu::printOpenInvoice()
{
    m_pageNo = 1;
    const QString pages = m_dm.CDS_SEIKYU.field(SK::S_PRINT_PAGE).asText();
    if (pages == words::SummaryOnly) {
        summaryPages();
    } else if (pages == words::SummaryAndDetail) {
        summaryPages();
        detailPages(false);
    } else {
        detailPages(true);
    }
}

bool TF_ap_seikyu::A_SEIKYUSYO_IKKATSU(data::DataSet &selection, const InvoicePrintProgress &progress)
{
    // One template for the batch: the one with the non-taxable line as soon as any chosen
    // invoice has a non-taxable part, so that none of them loses that line.
    bool nonTaxable = false;
    int total = selection.recordCount();
    for (int i = 0; i < total; ++i) {
        const data::RowRef r = selection.rowAt(i);
        if (r.value(u"CHOICE").toText() == words::Chosen && !r.value(u"S_SYOKEI_HIKAZEI").toDecimal().isZero())
            nonTaxable = true;
    }
    A_PRE_SYORI(nonTaxable);
    // The invoices are read in one transaction: a commit for every query of every invoice
    // would cost more than the printing.
    std::optional<db::Transaction> reading;
    if (!m_dm.connection().inTransaction())
        reading.emplace(m_dm.connection());
    bool finished = true;
    for (int i = 0; i < total; ++i) {
        if (progress && !progress(i, total)) {
            finished = false;
            break;
        }
        const data::RowRef r = selection.rowAt(i);
        if (r.value(u"CHOICE").toText() != words::Chosen)
            continue;
        m_dm.SEIKYU_OPEN(r.value(u"SEIKYU_ID").toText(), OpenMode::Edit);
        printOpenInvoice();
    }
    if (reading)
        reading->rollback(); // nothing was written
    if (finished && progress)
        progress(total, total);
    for (data::DataSet *ds : {&m_dm.CDS_S_BUZAI, &m_dm.CDS_S_NINKU, &m_dm.CDS_S_MIDASHI, &m_dm.CDS_SEIKYU})
        ds->close();
    return finished;
}

void TF_ap_seikyu::optionalText(const QString &tag, const QString &text, int row)
{
    if (auto c = m_doc.optionalCell(tag, 0, row))
        c->setValue(text);
}

void TF_ap_seikyu::writeHeader()
{
    data::DataSet &h = m_dm.CDS_SEIKYU;
    if (h.field(SK::S_ADDRESS).asText() == words::Printed) {
        m_doc.cell(u"**S_YUBIN"_s).setValue(u"〒"_s + h.field(SK::YUBIN).asText());
        QString address;
        for (int c = SK::ADDRESS1; c <= SK::ADDRESS5; ++c)
            address += h.field(c).asText();
        m_doc.cell(u"**S_ADDRESS"_s).setValue(address);
    }
    m_doc.cell(u"**SEIKYU_NO"_s).setValue(u"第"_s + h.field(SK::SEIKYU_NO).asText() + u"号"_s);
    const Value issued = h.field(SK::SEIKYU_DATE).value();
    if (!issued.isNull()) {
        m_doc.cell(u"**HAKKO_DATE"_s).setValue(eraDate(issued.toDate()));
    } else {
        const auto era = toEraDate(m_today);
        m_doc.cell(u"**HAKKO_DATE"_s).setValue((era ? era->era : QString()) + u"　年　月　日"_s);
    }
    const int year = int(h.field(SK::SEIKYU_Y).asInt()), month = int(h.field(SK::SEIKYU_M).asInt());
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
    optionalText(u"**TANTO2"_s, !registration.isEmpty() && !person.isEmpty() ? registration + u"　　"_s + person
                                                                             : registration + person);
    if (h.field(SK::S_TAX_RITSU).asText() == words::Printed)
        optionalText(u"**TAX_RITSU"_s, u" "_s + h.field(SK::TAX_RITSU).asDecimal().toString() + u"% 対象"_s);
    m_doc.cell(u"**PAGE_NO"_s).setValue(m_pageNo++);
    if (!h.field(SK::SAIHAKKO_FLG).asText().isEmpty())
        m_doc.cell(u"**SAIHAKKO_FLG"_s).setValue(u"再発行"_s);
}

void TF_ap_seikyu::writeGrandTotal()
{
    data::DataSet &h = m_dm.CDS_SEIKYU;
    const bool withTax = h.field(SK::TAX_OUT).asText() == words::TotalWithTax;
    m_doc.cell(u"**TOTAL"_s).setValue(h.field(withTax ? SK::S_GOKEI : SK::S_SYOKEI).asDecimal());
    m_doc.cell(u"**TAX_KUBUN"_s).setValue(withTax ? u"（税込み）"_s : u"（税抜き）"_s);
    m_doc.cell(u"**BIKOU"_s).setValue(h.field(SK::BIKOU1).asText());
}

// ---- summary pages

void TF_ap_seikyu::beginSummaryPage()
{
    const QString format = summaryFormat();
    m_doc.useLayoutSheet(format);
    writeHeader();
    const QString siteWord = company(u"GENBA_NAME").toText();
    m_doc.cell(u"**GENBA_NAME"_s).setValue(siteWord.isEmpty() ? u"業務"_s : siteWord);
    if (format != u"A4横" && format != u"A4縦" && format != u"A4縦・幅太") {
        const QString dayWord = company(u"NINKU_NAME").toText();
        m_doc.cell(u"**NINKU_NAME"_s).setValue(dayWord.isEmpty() ? u"人工"_s : dayWord);
    }
}

// Writes one body row, first starting a new page when the row would pass the capacity.
void TF_ap_seikyu::summaryRow(int &row, int capacity, const std::function<void(int row)> &write)
{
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
    const int capacity = summaryCapacity(format) - (h.field(SK::S_SYOKEI_HIKAZEI).asDecimal().isZero() ? 0 : 1);
    beginSummaryPage();
    writeGrandTotal();
    int row = 0;
    for (int i = 0; i < m.recordCount(); ++i) {
        m.moveTo(i);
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
    m_printTmp.clear();
    data::DataSet &n = m_dm.CDS_S_NINKU;
    for (int i = 0; i < n.recordCount(); ++i) {
        const data::RowRef r = n.rowAt(i);
        const Decimal4 su = r.field(SN::SU).asDecimal(), kin = r.field(SN::KIN_TOTAL).asDecimal();
        if (su.isZero() || kin.isZero())
            continue;
        const Decimal4 price = kin / su;
        const QString kubun = r.field(SN::S_KUBUN_NAME).asText(), tyushi = r.field(SN::TYUSHI_FLG).asText();
        auto same = std::find_if(m_printTmp.begin(), m_printTmp.end(), [&](const WorkRow &w) {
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
    const QString bikou = m.field(SM::BIKOU).asText();
    for (const WorkRow &w : m_printTmp) {
        summaryRow(row, capacity, [&](int r) {
            m_doc.cell(u"**GENBA"_s, 0, r)
                .setValue(w.BUZAI_ID.isEmpty() ? itemText(SK::S_HINMEI1, 4, bikou, w.TYUSHI_FLG, w.S_KUBUN_NAME)
                                               : w.BUZAI_NAME);
            m_doc.cell(u"**S3"_s, 0, r).setValue(w.SU);
            m_doc.cell(u"**TANI"_s, 0, r).setValue(w.TANI);
            m_doc.cell(u"**S_TANKA"_s, 0, r).setValue(w.TANKA);
            m_doc.cell(u"**S_KEI"_s, 0, r).setValue(w.KINGAKU);
        });
    }
}

void TF_ap_seikyu::summaryTotals()
{
    data::DataSet &h = m_dm.CDS_SEIKYU;
    if (!h.field(SK::S_BE_NEBIKI).asDecimal().isZero()) {
        m_doc.cell(u"**NEBIKI1_NAME"_s).setValue(u"値引"_s);
        m_doc.cell(u"**NEBIKI1"_s).setValue(h.field(SK::S_BE_NEBIKI).asDecimal());
    }
    const Decimal4 syokei = h.field(SK::S_SYOKEI).asDecimal();
    if (h.field(SK::TAX_OUT).asText() != words::TotalWithTax) {
        m_doc.cell(u"**SYOKEI"_s).setValue(syokei);
        m_doc.cell(u"**GOKEI"_s).setValue(syokei);
        return;
    }
    const Decimal4 hikazei = h.field(SK::S_SYOKEI_HIKAZEI).asDecimal();
    if (auto c = m_doc.optionalCell(u"**SYOKEI"_s))
        c->setValue(syokei);
    if (auto c = m_doc.optionalCell(u"**HIKAZEI"_s))
        c->setValue(hikazei);
    if (auto c = m_doc.optionalCell(u"**KAZEI"_s))
        c->setValue(syokei - hikazei);
    m_doc.cell(u"**TAX_NAME"_s).setValue(h.field(SK::TAX_KUBUN).asText() == words::TaxIncluded ? u"内消費税等"_s : u"消費税等"_s);
    m_doc.cell(u"**TAX"_s).setValue(h.field(SK::S_TAX).asDecimal());
    if (!h.field(SK::S_AF_NEBIKI).asDecimal().isZero()) {
        m_doc.cell(u"**NEBIKI2_NAME"_s).setValue(u"値引"_s);
        m_doc.cell(u"**NEBIKI2"_s).setValue(h.field(SK::S_AF_NEBIKI).asDecimal());
    }
    m_doc.cell(u"**GOKEI"_s).setValue(h.field(SK::S_GOKEI).asDecimal());
}

// ---- detail pages

void TF_ap_seikyu::beginDetailPage(bool detailOnly, bool first)
{
    m_doc.useLayoutSheet(u"明細　"_s + detailFormat());
    writeHeader();
    if (detailOnly && first) {
        writeGrandTotal();
        optionalText(u"**TOTAL_TITLE"_s, u"御請求金額"_s);
        optionalText(u"**COMMENT"_s, u"下記の通りご請求申し上げます。"_s);
    }
}

void TF_ap_seikyu::detailPages(bool detailOnly)
{
    data::DataSet &h = m_dm.CDS_SEIKYU;
    data::DataSet &m = m_dm.CDS_S_MIDASHI;
    const QString format = detailFormat();
    const int capacity = detailCapacity(format);
    const int perRecord = format == u"A4縦　時間2段" ? 2 : 1;
    const bool pagePerSite = h.field(SK::S_KAI_PAGE).asText() == words::PagePerSite;
    const bool withKihon = format == u"A4横　時間内" || format == u"A4縦　時間内" || format == u"A4縦　時間内・休憩"
                           || format == u"A4縦　時間2段";
    const bool withKyukei = format == u"A4縦　時間内・休憩";
    const bool overtimeTotal = format == u"A4縦　時間外合計";

    beginDetailPage(detailOnly, true);
    int k = 0;
    // A page is begun only for a row that needs it, so a full last page has no empty follower.
    auto row = [&](const std::function<void(int offset)> &write) {
        if (k > capacity) {
            beginDetailPage(detailOnly, false);
            k = 0;
        }
        write(k * perRecord);
        ++k;
    };
    auto put = [&](const char16_t *tag, int offset, const Value &v) {
        m_doc.cell(QString::fromUtf16(tag), 0, offset).setValue(v);
    };
    auto text = [&](const char16_t *tag, int offset, const QString &v) {
        m_doc.cell(QString::fromUtf16(tag), 0, offset).setValue(v);
    };
    const QString dayWord = company(u"NINKU_NAME").toText().isEmpty() ? u"人工"_s : company(u"NINKU_NAME").toText();

    QString previousSite;
    for (int i = 0; i < m.recordCount(); ++i) {
        m.moveTo(i);
        const QString site = m.field(SM::GENBA_ID).asText();
        if (pagePerSite && i > 0 && site != previousSite && k > 0) {
            beginDetailPage(detailOnly, false);
            k = 0;
        }
        previousSite = site;
        const QString siteName = m.field(SM::GENBA_NAME).asText();
        row([&](int o) { text(u"**M2", o, u"【"_s + siteName + u"】"_s); });
        if (!m.field(SM::GETSUGAKU).asDecimal().isZero()) {
            row([&](int o) {
                text(u"**M2", o, u"月極契約"_s);
                put(u"**M12", o, m.field(SM::GETSUGAKU).value());
            });
        }
        data::DataSet &n = m_dm.CDS_S_NINKU;
        for (int j = 0; j < n.recordCount(); ++j) {
            const data::RowRef r = n.rowAt(j);
            row([&](int o) {
                const Value date = r.field(SN::MEISAI_DATE).value();
                if (!date.isNull())
                    m_doc.cell(u"**M1"_s, 0, o).setValue(date.toDate());
                text(u"**M2", o, itemText(SK::S_HINMEI1, 5, r.field(SN::BIKOU).asText(), r.field(SN::TYUSHI_FLG).asText(),
                                          r.field(SN::S_KUBUN_NAME).asText()));
                for (auto [tag, field] : {std::pair{u"**M3", int(SN::JOBAN)}, std::pair{u"**M4", int(SN::GEBAN)}}) {
                    const Value t = r.field(field).value();
                    if (!t.isNull())
                        m_doc.cell(QString::fromUtf16(tag), 0, o).setValue(t.toDateTime().time());
                }
                if (withKihon)
                    put(u"**M5", o, r.field(SN::KIHON_JIKAN).value());
                put(u"**M6", o, r.field(SN::ZANGYO_JIKAN).value());
                if (withKyukei)
                    put(u"**M7", o, r.field(SN::KYUKEI_JIKAN).value());
                else if (overtimeTotal)
                    put(u"**M7", o, r.field(SN::ZANGYO_JIKAN).value());
                put(u"**M8", o, r.field(SN::SU).value());
                const QString tani = r.field(SN::TANI).asText();
                if (tani == u"円/時間" || tani == u"円/回" || tani == u"円/日")
                    put(u"**M9", o, r.field(SN::TANKA).value());
                put(u"**M10", o, r.field(SN::ZANGYO_KIN).value());
                put(u"**M12", o, r.field(SN::KIN_TOTAL).value());
                text(u"**M13", o, itemText(SK::S_BIKOU1, 5, r.field(SN::BIKOU).asText(), r.field(SN::TYUSHI_FLG).asText(),
                                           r.field(SN::S_KUBUN_NAME).asText()));
            });
        }
        if (!m.field(SM::NINKU_KIN).asDecimal().isZero()) {
            row([&](int o) {
                text(u"**M2", o, u"　◇"_s + dayWord + u"　計◇"_s);
                put(u"**M8", o, m.field(SM::SU).value());
                if (overtimeTotal)
                    put(u"**M7", o, n.aggregate(u"ZANGYO_JIKAN", data::AggregateOp::Sum));
                put(u"**M10", o, n.aggregate(u"ZANGYO_KIN", data::AggregateOp::Sum));
                put(u"**M12", o, n.aggregate(u"KIN_TOTAL", data::AggregateOp::Sum));
            });
        }
        data::DataSet &b = m_dm.CDS_S_BUZAI;
        for (int j = 0; j < b.recordCount(); ++j) {
            const data::RowRef r = b.rowAt(j);
            row([&](int o) {
                const Value date = r.field(SB::MEISAI_DATE).value();
                if (!date.isNull())
                    m_doc.cell(u"**M1"_s, 0, o).setValue(date.toDate());
                text(u"**M2", o, r.field(SB::BUZAI_NAME).asText());
                put(u"**M8", o, r.field(SB::SU).value());
                put(u"**M9", o, r.field(SB::TANKA).value());
                put(u"**M12", o, r.field(SB::KINGAKU).value());
                text(u"**M13", o, r.field(SB::BIKOU).asText());
            });
        }
        const bool ninku = !m.field(SM::NINKU_KIN).asDecimal().isZero();
        const bool buzai = !m.field(SM::BUZAI_KIN).asDecimal().isZero();
        if (buzai) {
            row([&](int o) {
                text(u"**M2", o, u"　◇資器材　計◇"_s);
                put(u"**M12", o, m.field(SM::BUZAI_KIN).value());
            });
        }
        if ((ninku && buzai) || !m.field(SM::GETSUGAKU).asDecimal().isZero()) {
            row([&](int o) {
                text(u"**M2", o, u"　◇計◇"_s);
                put(u"**M12", o, m.field(SM::KIN_TOTAL).value());
            });
        }
    }

    if (detailOnly) {
        const bool rate = h.field(SK::S_TAX_RITSU).asText() == words::Printed;
        const QString rateText = u" "_s + h.field(SK::TAX_RITSU).asDecimal().toString() + u"%　対象"_s;
        auto total = [&](const QString &label, Decimal4 amount, bool withRate) {
            row([&](int o) {
                text(u"**M2", o, label);
                m_doc.cell(u"**M12"_s, 0, o).setValue(amount);
                if (withRate && rate)
                    text(u"**M13", o, rateText);
            });
        };
        const Decimal4 syokei = h.field(SK::S_SYOKEI).asDecimal(), hikazei = h.field(SK::S_SYOKEI_HIKAZEI).asDecimal();
        if (!h.field(SK::S_BE_NEBIKI).asDecimal().isZero())
            total(u"　◇値　引◇"_s, h.field(SK::S_BE_NEBIKI).asDecimal(), false);
        if (h.field(SK::TAX_OUT).asText() != words::TotalWithTax) {
            total(u"　◇合　計◇"_s, syokei, false);
        } else {
            if (!hikazei.isZero()) {
                total(u"　◇非課税計◇"_s, hikazei, false);
                total(u"　◇課税計◇"_s, syokei - hikazei, true);
            } else {
                total(u"　◇小　計◇"_s, syokei, true);
            }
            total(h.field(SK::TAX_KUBUN).asText() == words::TaxIncluded ? u"　◇内消費税等◇"_s : u"　◇消費税等◇"_s,
                  h.field(SK::S_TAX).asDecimal(), true);
            if (!h.field(SK::S_AF_NEBIKI).asDecimal().isZero())
                total(u"　◇値　引◇"_s, h.field(SK::S_AF_NEBIKI).asDecimal(), false);
            total(u"　◇合　計◇"_s, h.field(SK::S_GOKEI).asDecimal(), false);
        }
    }
    m_doc.newPage();
}

// The parts the invoice's settings name, each followed by " ": the site's name or work, the
// line's cancellation, category or remark.
QString TF_ap_seikyu::itemText(int firstSetting, int settings, const QString &lineBikou, const QString &tyushi,
                               const QString &kubun) const
{
    data::DataSet &h = m_dm.CDS_SEIKYU;
    data::DataSet &m = m_dm.CDS_S_MIDASHI;
    QString out;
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
