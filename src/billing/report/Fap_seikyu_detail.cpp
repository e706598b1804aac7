// Detail pages: every line of every site, the site and man-day totals, and the totals of a detail-only invoice.
#include "Fap_seikyu.h"

#include "billing/BillingWords.h"
#include "billing/DMdb_seikyu.h"
#include "data/DMdb_lookup.h"
#include "data/dataset/DataSet.h"

namespace tamarack::billing {

using namespace Qt::StringLiterals;

namespace {

int detailCapacity(const QString &format)
{
    if (format == u"A4縦" || format == u"A4縦　時間内" || format == u"A4縦　時間内・休憩" || format == u"A4縦　時間外合計")
        return 37;
    if (format == u"A4縦　時間2段")
        return 22;
    return 31;
}

} // namespace

// ---- detail pages

void TF_ap_seikyu::beginDetailPage(bool detailOnly, bool first)
{
    m_doc.useLayoutSheet(u"明細　"_s + detailFormat());
    writeHeader();
    // Only the first page of a detail-only invoice gets the grand total and the title and comment
    // texts; pages begun later by paging skip them.
    if (detailOnly && first) {
        writeGrandTotal();
        optionalText(u"**TOTAL_TITLE"_s, u"御請求金額"_s);
        optionalText(u"**COMMENT"_s, u"下記の通りご請求申し上げます。"_s);
    }
}

// Walks each heading row of CDS_S_MIDASHI in order. For each it writes the site title, an optional
// monthly-contract row, the man-day lines of CDS_S_NINKU and their subtotal, then the material
// lines of CDS_S_BUZAI and their subtotal, then the site total. A detail-only invoice then gets
// the invoice totals. Every row goes through the `row` lambda, so paging is handled in one place,
// and the block ends with newPage.
void TF_ap_seikyu::detailPages(bool detailOnly)
{
    data::DataSet &h = m_dm.CDS_SEIKYU;
    data::DataSet &m = m_dm.CDS_S_MIDASHI;
    const QString format = detailFormat();
    const int capacity = detailCapacity(format);
    // `k` counts records, not template rows: the cell offset is k * perRecord, so the third record
    // of a two-row page is written at offset 4.
    const int perRecord = format == u"A4縦　時間2段" ? 2 : 1;
    // When the header asks for a page per site, a site other than the first starts a fresh page.
    const bool pagePerSite = h.field(SK::S_KAI_PAGE).asText() == words::PagePerSite;
    // The base-hours column **M5 is filled only in these formats. **M7 holds break time in the 休憩
    // format and overtime hours in the 時間外合計 format; it stays empty otherwise.
    const bool withKihon = format == u"A4横　時間内" || format == u"A4縦　時間内" || format == u"A4縦　時間内・休憩"
                           || format == u"A4縦　時間2段";
    const bool withKyukei = format == u"A4縦　時間内・休憩";
    const bool overtimeTotal = format == u"A4縦　時間外合計";

    beginDetailPage(detailOnly, true);
    int k = 0;
    // A page is begun only for a row that needs it, so a full last page has no empty follower.
    auto row = [&](const std::function<void(int offset)> &write) {
        // Paging happens before writing, and only when a row actually arrives. With capacity 37,
        // records k = 0..37 fill the page; the 39th record finds k = 38, begins a page and lands
        // at offset 0.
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
    // The company's own word for man-days labels the subtotal row; an empty setting falls back to
    // "人工".
    const QString dayWord = company(u"NINKU_NAME").toText().isEmpty() ? u"人工"_s : company(u"NINKU_NAME").toText();

    QString previousSite;
    for (int i = 0; i < m.recordCount(); ++i) {
        // The current heading is moved to before its man-day and material sets are read below,
        // which happens once per heading.
        m.moveTo(i);
        const QString site = m.field(SM::GENBA_ID).asText();
        if (pagePerSite && i > 0 && site != previousSite && k > 0) {
            beginDetailPage(detailOnly, false);
            k = 0;
        }
        previousSite = site;
        const QString siteName = m.field(SM::GENBA_NAME).asText();
        row([&](int o) { text(u"**M2", o, u"【"_s + siteName + u"】"_s); });
        // A site without a monthly contract gets no 月極契約 row.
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
                // A line without a date leaves **M1 blank.
                if (!date.isNull())
                    m_doc.cell(u"**M1"_s, 0, o).setValue(date.toDate());
                // The item text (**M2) and the remark (**M13) come from the same line fields. The
                // only difference is which header settings itemText starts from (S_HINMEI1 or
                // S_BIKOU1), five of each.
                text(u"**M2", o, itemText(SK::S_HINMEI1, 5, r.field(SN::BIKOU).asText(), r.field(SN::TYUSHI_FLG).asText(),
                                          r.field(SN::S_KUBUN_NAME).asText()));
                // Start and end are stored as date-times; only the time of day is written, and a
                // null leaves the cell blank.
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
                // The unit price shows only for hourly, per-visit and per-day units; any other
                // unit leaves **M9 blank.
                if (tani == u"円/時間" || tani == u"円/回" || tani == u"円/日")
                    put(u"**M9", o, r.field(SN::TANKA).value());
                put(u"**M10", o, r.field(SN::ZANGYO_KIN).value());
                put(u"**M12", o, r.field(SN::KIN_TOTAL).value());
                text(u"**M13", o, itemText(SK::S_BIKOU1, 5, r.field(SN::BIKOU).asText(), r.field(SN::TYUSHI_FLG).asText(),
                                           r.field(SN::S_KUBUN_NAME).asText()));
            });
        }
        // The man-day subtotal row appears only when the heading's man-day amount is nonzero. Its
        // quantity comes from the heading, while overtime and amounts are sums over the man-day
        // lines.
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
        // The site total row needs both a man-day and a material amount, or any monthly contract.
        // A site with man-days of 50000 and no materials or contract therefore ends at its man-day
        // subtotal, with no ◇計◇ row.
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

    // The invoice totals go through `row` as well, so they can spill onto a new page like any
    // line. That page has no grand total, because `first` is false.
    if (detailOnly) {
        // The rate note goes into **M13 only for rows marked withRate, and only when the header
        // says the rate is printed.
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
        // A discount before tax, when nonzero, comes first.
        if (!h.field(SK::S_BE_NEBIKI).asDecimal().isZero())
            total(u"　◇値　引◇"_s, h.field(SK::S_BE_NEBIKI).asDecimal(), false);
        // For any tax output other than a total with tax, a single 合計 of the subtotal is printed.
        // No tax row or after-tax discount is written in that case.
        if (h.field(SK::TAX_OUT).asText() != words::TotalWithTax) {
            total(u"　◇合　計◇"_s, syokei, false);
        } else {
            // A non-taxable part splits the subtotal. With a subtotal of 110000 and a non-taxable
            // part of 10000, 非課税計 shows 10000 and 課税計 shows 100000, and only the taxable row
            // carries the rate note.
            if (!hikazei.isZero()) {
                total(u"　◇非課税計◇"_s, hikazei, false);
                total(u"　◇課税計◇"_s, syokei - hikazei, true);
            } else {
                total(u"　◇小　計◇"_s, syokei, true);
            }
            // The tax row is labelled 内消費税等 when tax is included in the prices and 消費税等 otherwise.
            // The final 合計 is the stored S_GOKEI, not recomputed here.
            total(h.field(SK::TAX_KUBUN).asText() == words::TaxIncluded ? u"　◇内消費税等◇"_s : u"　◇消費税等◇"_s,
                  h.field(SK::S_TAX).asDecimal(), true);
            if (!h.field(SK::S_AF_NEBIKI).asDecimal().isZero())
                total(u"　◇値　引◇"_s, h.field(SK::S_AF_NEBIKI).asDecimal(), false);
            total(u"　◇合　計◇"_s, h.field(SK::S_GOKEI).asDecimal(), false);
        }
    }
    // Closes the detail block, so the next document part starts on its own page.
    m_doc.newPage();
}

} // namespace tamarack::billing
