/*
 * Edits one invoice row together with its headings and the staffing and material lines under each
 * heading, and keeps their totals in step as fields change. Handlers wired in the constructor form
 * a chain: a line's post or delete rolls its amounts up into the current heading, that heading's
 * post recomputes the invoice totals, and the tax and discount fields recompute the billed amount.
 * Lines belong to a heading through S_LINK_ID and are filtered to the current heading while
 * editing. SEIKYU_OPEN loads an invoice or starts a blank one, INS_INI fills a new one from
 * company and customer defaults, and rewriteAggregated writes every set back.
 */
#include "DMdb_seikyu.h"

#include "SiteReads.h"

#include "BillingWords.h"
#include "SeikyuCalc.h"
#include "data/DMdb_lookup.h"
#include "data/InsertWriters.h"
#include "data/Keys.h"
#include "data/MessageSink.h"
#include "data/MonthBatch.h"
#include "data/Provider.h"
#include "data/dataset/ValueConvert.h"
#include "db/DbError.h"
#include "db/Statement.h"
#include "work_records/LineRows.h"
#include "work_records/ScopedFlag.h"

namespace tamarack::billing {

using data::DataSet;
using data::DataSetEvent;
using data::Field;
using work_records::ScopedFlag;

using work_records::nullIfZero;

DM_db_seikyu::DM_db_seikyu(db::Connection &business, data::DM_db_lookup &lookup, MessageSink &messages)
    : DocumentData(business, lookup, messages), m_siteReads(std::make_unique<SiteReads>(business))
{
    // The four sets are registered with their tables; tables() in rewriteAggregated walks this
    // list when saving.
    declareTables({data::DocKind::Invoice,
                   {{&CDS_S_BUZAI, QStringLiteral("T_S_BUZAI")},
                    {&CDS_S_NINKU, QStringLiteral("T_S_NINKU")},
                    {&CDS_S_MIDASHI, QStringLiteral("T_S_MIDASHI")},
                    {&CDS_SEIKYU, QStringLiteral("T_SEIKYU")}},
                   SK::SEIKYU_ID, QStringLiteral("T_CUSTMOR"), QStringLiteral("CUST_ID"), SK::CUST_ID});
    DataSet &cust = m_lookup.CDS_T_CUSTMOR();
    // The customer's code, name and address lines on the invoice are looked up by CUST_ID from the
    // shared customer set, and material code and name by BUZAI_ID.
    for (auto name : {u"CUST_CD", u"CUST_NAME", u"YUBIN", u"ADDRESS1", u"ADDRESS2", u"ADDRESS3", u"ADDRESS4", u"ADDRESS5"})
        CDS_SEIKYU.setLookup(QStringView(name), u"CUST_ID", &cust, u"CUST_ID", QStringView(name));
    DataSet &buzai = m_lookup.CDS_T_BUZAI();
    for (auto name : {u"BUZAI_CD", u"BUZAI_NAME"})
        CDS_S_BUZAI.setLookup(QStringView(name), u"BUZAI_ID", &buzai, u"BUZAI_ID", QStringView(name));
    wireInvoice();
    wireHeadings();
    wireLines();
}

DM_db_seikyu::~DM_db_seikyu() = default;

RoundingMode DM_db_seikyu::rounding()
{
    // The invoice's HASU_SYORI text gives the rounding; with no invoice open or loaded, HalfAway
    // is used.
    return CDS_SEIKYU.isOpen() && !CDS_SEIKYU.isEmpty() ? roundingModeFromText(CDS_SEIKYU.field(SK::HASU_SYORI).asText())
                                                         : RoundingMode::HalfAway;
}

// ---- the invoice row

void DM_db_seikyu::wireInvoice()
{
    DataSet &h = CDS_SEIKYU;
    h.on(DataSetEvent::NewRecord, [this](DataSet &ds) {
        // One drawn number gives both the key and the document number, so the two always come from
        // the same sequence value.
        const std::int64_t n = drawKeyNumber(m_db, QStringLiteral("STR_GET_SEIKYU_ID"));
        ds.field(SK::SEIKYU_ID).setValue(Value(formatKey(n)));
        ds.field(SK::SEIKYU_NO).setValue(Value(documentNumber(n)));
    });
    // Rate, rounding, manual-tax flag and the before-tax discount change the subtotal or tax, so
    // they recompute everything; the tax and the after-tax discount only change the billed amount.
    for (int c : {SK::S_BE_NEBIKI, SK::TAX_RITSU, SK::HASU_SYORI, SK::TAX_MANUAL_FLG})
        h.field(c).onChange([this](const Field &) { CALC_S_TOTAL(); });
    for (int c : {SK::S_TAX, SK::S_AF_NEBIKI})
        h.field(c).onChange([this](const Field &) { amountBilled(); });
    h.field(SK::TAX_KUBUN).onChange([this](const Field &f) {
        DataSet &ds = f.dataSet();
        // Switching to tax-inclusive prices forces the tax-included total mode and clears a
        // before-tax discount, with a warning, before recomputing.
        if (f.asText() == words::TaxIncluded) {
            ds.field(SK::TAX_OUT).setIfChanged(Value(words::TotalWithTax.toString()));
            if (!ds.field(SK::S_BE_NEBIKI).asDecimal().isZero()) {
                m_messages.warning(QStringLiteral("税込金額の場合は税前値引は使用できません。値引金額をクリアします。"));
                ds.field(SK::S_BE_NEBIKI).setValue(Value());
            }
            ds.field(SK::TAX_OUT).setIfChanged(Value(words::TotalWithTax.toString()));
        }
        CALC_S_TOTAL();
        amountBilled();
    });
    h.field(SK::TAX_OUT).onChange([this](const Field &f) {
        DataSet &ds = f.dataSet();
        // A before-tax total mode leaves no place for an after-tax discount, so a non-zero one is
        // cleared with a warning.
        if (f.asText() == words::TotalBeforeTax && !ds.field(SK::S_AF_NEBIKI).asDecimal().isZero()) {
            m_messages.warning(QStringLiteral("税抜き合計の場合は税後値引は使用できません。値引金額をクリアします。"));
            ds.field(SK::S_AF_NEBIKI).setValue(Value());
        }
        CALC_S_TOTAL();
    });
    // A discount the invoice's tax settings do not use is refused as it is typed: it would be
    // saved and listed, yet left out of the printed invoice.
    const auto discountFor = [](bool (*unused)(const Field &), const QString &why) {
        // The built handler parses the text as the field's type and refuses a parse error; a
        // non-zero amount is refused when the predicate says the discount is unused, while zero or
        // empty is always accepted.
        return [unused, why](const Field &f, const QString &text) {
            const data::TextParse parsed = data::parseFieldText(f.def(), text);
            if (!parsed.value)
                return data::SetTextResult::refuse(parsed.error);
            if (unused(f) && !parsed.value->toDecimal().isZero())
                return data::SetTextResult::refuse(why);
            return data::SetTextResult::accept(*parsed.value);
        };
    };
    h.field(SK::S_BE_NEBIKI).setSetText(discountFor(
        [](const Field &f) { return f.sibling(u"TAX_KUBUN").asText() == words::TaxIncluded; },
        QStringLiteral("税込金額の場合は税前値引は使用できません。")));
    h.field(SK::S_AF_NEBIKI).setSetText(discountFor(
        [](const Field &f) {
            // The after-tax discount is unused only with tax-exclusive prices and a before-tax
            // total.
            return f.sibling(u"TAX_KUBUN").asText() != words::TaxIncluded && f.sibling(u"TAX_OUT").asText() == words::TotalBeforeTax;
        },
        QStringLiteral("税抜き合計の場合は税後値引は使用できません。")));
    // Under tax-inclusive prices any typed mode is stored as the tax-included total; otherwise
    // empty text stores null.
    h.field(SK::TAX_OUT).setSetText([](const Field &f, const QString &text) {
        if (f.sibling(u"TAX_KUBUN").asText() == words::TaxIncluded)
            return data::SetTextResult::accept(Value(words::TotalWithTax.toString()));
        return data::SetTextResult::accept(text.isEmpty() ? Value() : Value(text));
    });
}

void DM_db_seikyu::amountBilled()
{
    DataSet &h = CDS_SEIKYU;
    if (!h.isOpen() || h.isEmpty())
        return;
    const Decimal4 gokei = calc::amountBilled(h.field(SK::S_SYOKEI).asDecimal(), h.field(SK::S_TAX).asDecimal(),
                                              h.field(SK::S_AF_NEBIKI).asDecimal(),
                                              h.field(SK::TAX_KUBUN).asText() == words::TaxIncluded);
    // setIfChanged leaves the field untouched when the amount is the same, so an unchanged total
    // does not mark the row modified.
    h.field(SK::S_GOKEI).setIfChanged(Value(gokei));
}

void DM_db_seikyu::CALC_S_TOTAL()
{
    DataSet &h = CDS_SEIKYU;
    // m_totalling is held by ScopedFlag until the call returns, so any call made while totals are
    // being written returns at once.
    if (m_totalling || !h.isOpen() || h.isEmpty())
        return;
    ScopedFlag totalling(m_totalling);
    calc::InvoiceInput in;
    if (CDS_S_MIDASHI.isOpen()) {
        // Heading totals are summed; nonTaxable is set only when some heading has a non-taxable
        // amount, otherwise it keeps InvoiceInput's default.
        in.headingsTotal = CDS_S_MIDASHI.aggregate(u"KIN_TOTAL", data::AggregateOp::Sum).toDecimal();
        const Value hikazei = CDS_S_MIDASHI.aggregate(u"BUZAI_KIN_HIKAZEI", data::AggregateOp::Sum);
        if (!hikazei.isNull())
            in.nonTaxable = hikazei.toDecimal();
    }
    in.beforeTaxDiscount = h.field(SK::S_BE_NEBIKI).asDecimal();
    in.afterTaxDiscount = h.field(SK::S_AF_NEBIKI).asDecimal();
    in.rate = h.field(SK::TAX_RITSU).asDecimal();
    in.pricesIncludeTax = h.field(SK::TAX_KUBUN).asText() == words::TaxIncluded;
    // Any text in TAX_MANUAL_FLG marks the tax as typed by hand: it is passed in as manualTax and
    // left unwritten below.
    if (!h.field(SK::TAX_MANUAL_FLG).asText().isEmpty())
        in.manualTax = h.field(SK::S_TAX).asDecimal();
    in.mode = rounding();
    const calc::InvoiceTotals t = calc::invoiceTotals(in);

    // A row that was only browsed goes back to browsing, so that opening an invoice whose
    // totals stand leaves nothing to save.
    const bool browsing = !h.isEditing();
    h.edit();
    h.field(SK::S_SYOKEI).setIfChanged(Value(t.syokei));
    h.field(SK::S_SYOKEI_HIKAZEI).setIfChanged(t.syokeiHikazei ? Value(*t.syokeiHikazei) : Value());
    if (!in.manualTax)
        h.field(SK::S_TAX).setIfChanged(Value(t.tax));
    amountBilled();
    if (browsing)
        h.post();
}

// ---- headings

void DM_db_seikyu::wireHeadings()
{
    DataSet &m = CDS_S_MIDASHI;
    // A new heading draws its own key and a separate link key, which its lines later copy; the
    // invoice id and customer come from the current invoice row.
    m.on(DataSetEvent::NewRecord, [this](DataSet &ds) {
        ds.field(SM::S_MIDASHI_ID).setValue(Value(drawKey(m_db, QStringLiteral("STR_GET_S_MIDASHI_ID"))));
        ds.field(SM::SEIKYU_ID).setValue(CDS_SEIKYU.field(SK::SEIKYU_ID).value());
        ds.field(SM::S_LINK_ID).setValue(Value(drawKey(m_db, QStringLiteral("STR_GET_S_LINK_ID"))));
        ds.field(SM::CUST_ID).setValue(CDS_SEIKYU.field(SK::CUST_ID).value());
    });
    // Choosing a site copies its code, name and work from the site lookup; clearing the site keeps
    // the names already shown.
    m.field(SM::GENBA_ID).onChange([this](const Field &f) {
        if (f.isNull())
            return;
        DataSet &genba = m_lookup.CDS_T_GENBA();
        DataSet &ds = f.dataSet();
        ds.field(SM::GENBA_CD).setValue(genba.lookup(u"GENBA_ID", f.value(), u"GENBA_CD"));
        ds.field(SM::GENBA_NAME).setValue(genba.lookup(u"GENBA_ID", f.value(), u"GENBA_NAME"));
        ds.field(SM::GENBA_WORK).setValue(genba.lookup(u"GENBA_ID", f.value(), u"GENBA_WORK"));
    });
    for (int c : {SM::NINKU_KIN, SM::BUZAI_KIN, SM::GETSUGAKU}) {
        m.field(c).onChange([](const Field &f) {
            DataSet &ds = f.dataSet();
            // For example, GETSUGAKU 50000, NINKU_KIN 30000 and no material give KIN_TOTAL 80000;
            // a sum of zero is stored as null.
            ds.field(SM::KIN_TOTAL).setIfChanged(nullIfZero(ds.field(SM::GETSUGAKU).asDecimal() +
                                                            ds.field(SM::NINKU_KIN).asDecimal() +
                                                            ds.field(SM::BUZAI_KIN).asDecimal()));
        });
    }
    m.onBeforePost([this](DataSet &ds) -> QString {
        // A heading with an amount cannot be posted without a site; the message uses the company's
        // word for a site, or 業務 when it has none.
        if (!ds.field(SM::KIN_TOTAL).asDecimal().isZero() && ds.field(SM::GENBA_ID).asText().isEmpty()) {
            const QString word = company(u"GENBA_NAME").toText();
            return QStringLiteral("金額発生時は") + (word.isEmpty() ? QStringLiteral("業務") : word) +
                   QStringLiteral("を選択してください。");
        }
        return {};
    });
    // Each post or delete of a heading recomputes the invoice totals, since they are summed from
    // headings.
    for (auto event : {DataSetEvent::AfterPost, DataSetEvent::AfterDelete})
        m.on(event, [this](DataSet &) { CALC_S_TOTAL(); });
    m.on(DataSetEvent::BeforeScroll, [this](DataSet &) {
        // Pending line edits are posted while their heading is still current, before the filter
        // moves to the next heading.
        CDS_S_NINKU.post();
        CDS_S_BUZAI.post();
    });
    m.on(DataSetEvent::AfterScroll, [this](DataSet &) {
        // While m_syukei is set, moving between headings leaves the line filters as they are.
        if (!m_syukei)
            showLinesOfCurrentHeading();
    });
}

// The lines of the current heading only, as the editor shows them.
void DM_db_seikyu::showLinesOfCurrentHeading()
{
    const Value link = CDS_S_MIDASHI.isOpen() && !CDS_S_MIDASHI.isEmpty()
                           ? CDS_S_MIDASHI.field(SM::S_LINK_ID).value() : Value(QString());
    for (DataSet *ds : {&CDS_S_NINKU, &CDS_S_BUZAI}) {
        if (!ds->isOpen())
            continue;
        const int linkField = ds == &CDS_S_NINKU ? int(SN::S_LINK_ID) : int(SB::S_LINK_ID);
        // The filter captures the link value, so it must be rebuilt whenever the current heading
        // changes.
        ds->setFilter([link, linkField](const data::RowRef &r) { return r.field(linkField).value() == link; });
        ds->setFiltered(true);
    }
}

void DM_db_seikyu::fillSiteNames()
{
    DataSet &m = CDS_S_MIDASHI;
    DataSet &genba = m_lookup.CDS_T_GENBA();
    // The walk moves the cursor through every heading and ends on the first one, so callers that
    // need the current row must restore it.
    data::ControlsFreeze freeze(m);
    for (int i = 0; i < m.recordCount(); ++i) {
        m.moveTo(i);
        const Value id = m.field(SM::GENBA_ID).value();
        // Names are not stored: the row stays unchanged.
        m.field(SM::GENBA_CD).setValue(genba.lookup(u"GENBA_ID", id, u"GENBA_CD"));
        m.field(SM::GENBA_NAME).setValue(genba.lookup(u"GENBA_ID", id, u"GENBA_NAME"));
        m.field(SM::GENBA_WORK).setValue(genba.lookup(u"GENBA_ID", id, u"GENBA_WORK"));
        m.post();
    }
    if (!m.isEmpty())
        m.first();
}

void DM_db_seikyu::refreshSiteNames()
{
    DataSet &m = CDS_S_MIDASHI;
    if (!m.isOpen() || m.isEmpty())
        return;
    m.post();
    // The current heading is found again by its id after the walk, which leaves the cursor on the
    // first row.
    const Value current = m.field(SM::S_MIDASHI_ID).value();
    fillSiteNames();
    m.locate(u"S_MIDASHI_ID", current);
}

// ---- lines

void DM_db_seikyu::wireLines()
{
    // Both line sets share this NewRecord wiring; field indexes are passed because the two sets
    // number their fields apart. With no heading, a new line gets only its key and the invoice id.
    auto started = [this](DataSet &ds, int keyField, const QString &procedure, int seikyu, int link, int cust, int genba) {
        ds.on(DataSetEvent::NewRecord, [=, this](DataSet &d) {
            d.field(keyField).setValue(Value(drawKey(m_db, procedure)));
            d.field(seikyu).setValue(CDS_SEIKYU.field(SK::SEIKYU_ID).value());
            if (CDS_S_MIDASHI.isEmpty())
                return;
            d.field(link).setValue(CDS_S_MIDASHI.field(SM::S_LINK_ID).value());
            d.field(cust).setValue(CDS_S_MIDASHI.field(SM::CUST_ID).value());
            d.field(genba).setValue(CDS_S_MIDASHI.field(SM::GENBA_ID).value());
        });
    };
    started(CDS_S_NINKU, SN::S_NINKU_ID, QStringLiteral("STR_GET_S_NINKU_ID"), SN::SEIKYU_ID, SN::S_LINK_ID,
            SN::CUST_ID, SN::GENBA_ID);
    started(CDS_S_BUZAI, SB::S_BUZAI_ID, QStringLiteral("STR_GET_S_BUZAI_ID"), SB::SEIKYU_ID, SB::S_LINK_ID,
            SB::CUST_ID, SB::GENBA_ID);

    // A staffing line's total is calculated from basic and overtime amounts under the invoice's
    // rounding, and stored as null when zero.
    CDS_S_NINKU.field(SN::KIN_TOTAL).setCalc([this](const Field &f) {
        return nullIfZero(calc::ninkuTotal(f.sibling(u"KIHON_KIN").asDecimal(), f.sibling(u"ZANGYO_KIN").asDecimal(),
                                           rounding()));
    });
    // Each post or delete of a line rebuilds the current heading's sums unless m_syukei is set;
    // the heading's post then carries the change on to the invoice totals.
    for (auto event : {DataSetEvent::AfterPost, DataSetEvent::AfterDelete}) {
        CDS_S_NINKU.on(event, [this](DataSet &) {
            if (!m_syukei)
                ninkuRollUp();
        });
        CDS_S_BUZAI.on(event, [this](DataSet &) {
            if (!m_syukei)
                buzaiRollUp();
        });
    }

    DataSet &b = CDS_S_BUZAI;
    // Choosing a material fills both prices and its tax class from the material master; clearing
    // the material empties all three.
    b.field(SB::BUZAI_ID).onChange([this](const Field &) { materialChosen(); });
    for (int c : {SB::SU, SB::TANKA, SB::G_TANKA})
        b.field(c).onChange([this](const Field &) { materialAmounts(); });
    b.field(SB::KAZEI_KUBUN).setSetText([](const Field &, const QString &text) {
        // Only 非課税 is stored; any other text, including empty, stores null.
        return data::SetTextResult::accept(text == words::NonTaxable ? Value(text) : Value());
    });
}

void DM_db_seikyu::materialChosen()
{
    DataSet &b = CDS_S_BUZAI;
    const Value id = b.field(SB::BUZAI_ID).value();
    DataSet &buzai = m_lookup.CDS_T_BUZAI();
    const bool none = id.isNull() || id.toText().isEmpty();
    b.field(SB::TANKA).setValue(none ? Value() : buzai.lookup(u"BUZAI_ID", id, u"TANKA"));
    b.field(SB::G_TANKA).setValue(none ? Value() : buzai.lookup(u"BUZAI_ID", id, u"G_TANKA"));
    b.field(SB::KAZEI_KUBUN).setValue(none ? Value() : buzai.lookup(u"BUZAI_ID", id, u"KAZEI_KUBUN"));
}

void DM_db_seikyu::materialAmounts()
{
    DataSet &b = CDS_S_BUZAI;
    const Value su = b.field(SB::SU).value();
    // An empty quantity is passed as nullopt, not zero, and an empty result stores null in the
    // amount.
    const std::optional<Decimal4> quantity = su.isNull() ? std::nullopt : std::optional(su.toDecimal());
    const RoundingMode mode = rounding();
    const auto kingaku = calc::materialAmount(quantity, b.field(SB::TANKA).asDecimal(), mode);
    const auto gKingaku = calc::materialAmount(quantity, b.field(SB::G_TANKA).asDecimal(), mode);
    b.field(SB::KINGAKU).setValue(kingaku ? Value(*kingaku) : Value());
    b.field(SB::G_KINGAKU).setValue(gKingaku ? Value(*gKingaku) : Value());
}

void DM_db_seikyu::ninkuRollUp()
{
    DataSet &m = CDS_S_MIDASHI;
    if (!m.isOpen() || m.isEmpty())
        return;
    // Only lines whose S_LINK_ID matches the current heading are summed; for example, totals 12000
    // and 8000 with counts 2 and 1 give NINKU_KIN 20000 and SU 3.
    const Value link = m.field(SM::S_LINK_ID).value();
    DataSet &n = CDS_S_NINKU;
    Decimal4 total;
    std::int64_t guards = 0;
    for (int i = 0; i < n.recordCount(); ++i) {
        const data::RowRef r = n.rowAt(i);
        if (!(r.field(SN::S_LINK_ID).value() == link))
            continue;
        total += r.field(SN::KIN_TOTAL).asDecimal();
        guards += r.field(SN::SU).asInt();
    }
    // Posting the heading fires its AfterPost handler, which recomputes the invoice totals.
    m.edit();
    m.field(SM::NINKU_KIN).setIfChanged(nullIfZero(total));
    m.field(SM::SU).setIfChanged(guards == 0 ? Value() : Value(guards));
    m.post();
}

void DM_db_seikyu::buzaiRollUp()
{
    DataSet &m = CDS_S_MIDASHI;
    if (!m.isOpen() || m.isEmpty())
        return;
    const Value link = m.field(SM::S_LINK_ID).value();
    DataSet &b = CDS_S_BUZAI;
    // For example, a 非課税 line of 1000 and a taxable line of 500 give BUZAI_KIN 1500 and
    // BUZAI_KIN_HIKAZEI 1000.
    Decimal4 kingaku, gKingaku, hikazei;
    for (int i = 0; i < b.recordCount(); ++i) {
        const data::RowRef r = b.rowAt(i);
        if (!(r.field(SB::S_LINK_ID).value() == link))
            continue;
        kingaku += r.field(SB::KINGAKU).asDecimal();
        gKingaku += r.field(SB::G_KINGAKU).asDecimal();
        if (r.field(SB::KAZEI_KUBUN).asText() == words::NonTaxable)
            hikazei += r.field(SB::KINGAKU).asDecimal();
    }
    m.edit();
    m.field(SM::BUZAI_KIN).setIfChanged(nullIfZero(kingaku));
    m.field(SM::G_BUZAI_KIN).setIfChanged(nullIfZero(gKingaku));
    m.field(SM::BUZAI_KIN_HIKAZEI).setIfChanged(nullIfZero(hikazei));
    m.post();
}

// ---- opening and initialising

void DM_db_seikyu::SEIKYU_OPEN(const QString &seikyuId, OpenMode mode)
{
    // Filters from the previous invoice are removed so every loaded line is present.
    m_syukei = false;
    for (DataSet *ds : {&CDS_S_NINKU, &CDS_S_BUZAI})
        ds->setFiltered(false);
    struct Part {
        DataSet *ds;
        const char16_t *sql;
    };
    const Part parts[] = {
        {&CDS_SEIKYU, u"SELECT * FROM T_SEIKYU WHERE SEIKYU_ID = :SEIKYU_ID"},
        {&CDS_S_MIDASHI, u"SELECT T_S_MIDASHI.*, RDB$RECORD_VERSION FROM T_S_MIDASHI WHERE SEIKYU_ID = :SEIKYU_ID ORDER BY S_MIDASHI_ID"},
        {&CDS_S_NINKU, u"SELECT T_S_NINKU.*, RDB$RECORD_VERSION FROM T_S_NINKU WHERE SEIKYU_ID = :SEIKYU_ID ORDER BY S_NINKU_ID"},
        {&CDS_S_BUZAI, u"SELECT T_S_BUZAI.*, RDB$RECORD_VERSION FROM T_S_BUZAI WHERE SEIKYU_ID = :SEIKYU_ID ORDER BY S_BUZAI_ID"},
    };
    const bool isNew = mode == OpenMode::New;
    for (const Part &p : parts) {
        // A new invoice gets empty, reopened sets; an existing one is loaded by SEIKYU_ID, ordered
        // by each table's key.
        if (isNew) {
            p.ds->close();
            p.ds->open();
        } else {
            fillPart(*p.ds, QString::fromUtf16(p.sql), QStringLiteral("SEIKYU_ID"), seikyuId);
        }
    }
    if (isNew) {
        // Appending fires the NewRecord handler, which draws the invoice key and number.
        CDS_SEIKYU.append();
    } else {
        fillSiteNames();
        // Totals are recomputed on load; when the row was only browsed, CALC_S_TOTAL posts it
        // again, so opening leaves nothing to save.
        CALC_S_TOTAL();
    }
    // Either way, the lines end up filtered to the current heading.
    showLinesOfCurrentHeading();
}

void DM_db_seikyu::INS_INI(const QString &custId, int year, int month, QDate from, QDate to)
{
    DataSet &h = CDS_SEIKYU;
    h.edit();
    h.field(SK::CUST_ID).setValue(Value(custId));
    h.field(SK::S_DATE).setValue(from.isValid() ? Value(from) : Value());
    h.field(SK::E_DATE).setValue(to.isValid() ? Value(to) : Value());
    // A zero year or month is stored as null.
    h.field(SK::SEIKYU_Y).setValue(year ? Value(year) : Value());
    h.field(SK::SEIKYU_M).setValue(month ? Value(month) : Value());
    h.field(SK::SEIKYU_DATE).setValue(h.field(SK::E_DATE).value());
    const QDate first(year, month, 1);
    // The totalling date is the month's last day: the first of the month plus one month less one
    // day, so month 4 gives day 30; an invalid month gives null.
    h.field(SK::SYUKEI_DATE).setValue(first.isValid() ? Value(first.addMonths(1).addDays(-1)) : Value());

    // Company tax settings are set before the customer row is read, so the TAX_KUBUN check below
    // sees them.
    h.field(SK::TAX_KUBUN).setValue(company(u"TAX_KUBUN"));
    h.field(SK::TAX_RITSU).setValue(company(u"TAX_RITSU"));
    h.field(SK::S_TAX_RITSU).setValue(company(u"S_TAX_RITSU"));

    db::Statement &q = db::prepareOnce(m_db,
        SQLQ_CUSTMOR,
        QStringLiteral("SELECT SEIKYUSAKI, HASU_SYORI, SEIKYU_FORMAT, SEIKYU_MEISAI_FORMAT, TANTO, SEIKYU_BIKOU, "
                       "S_PRINT_PAGE, S_KAI_PAGE, S_HINMEI1, S_HINMEI2, S_HINMEI3, S_HINMEI4, S_HINMEI5, S_BIKOU1, "
                       "S_BIKOU2, S_BIKOU3, S_BIKOU4, S_BIKOU5, S_ADDRESS, TAX_OUT FROM T_CUSTMOR WHERE CUST_ID = :CUST_ID"));
    q.bind(QStringLiteral("CUST_ID"), Value(custId));
    q.open();
    if (q.fetch()) {
        // These columns follow the SELECT order one for one, with TANTO going to SEIKYU_TANTO and
        // SEIKYU_BIKOU to BIKOU1; TAX_OUT, the last column, is read separately after the loop.
        static constexpr int columns[] = {
            SK::SEIKYUSAKI, SK::HASU_SYORI, SK::SEIKYU_FORMAT, SK::SEIKYU_MEISAI_FORMAT, SK::SEIKYU_TANTO, SK::BIKOU1,
            SK::S_PRINT_PAGE, SK::S_KAI_PAGE, SK::S_HINMEI1, SK::S_HINMEI2, SK::S_HINMEI3, SK::S_HINMEI4,
            SK::S_HINMEI5, SK::S_BIKOU1, SK::S_BIKOU2, SK::S_BIKOU3, SK::S_BIKOU4, SK::S_BIKOU5, SK::S_ADDRESS,
        };
        int i = 0;
        for (int column : columns)
            h.field(column).setValue(q.value(i++));
        // A total stated before tax cannot stand beside tax-inclusive prices: the rule the
        // editor applies to a typed total mode holds for the customer's default as well.
        Value taxOut = q.value(i);
        if (h.field(SK::TAX_KUBUN).asText() == words::TaxIncluded)
            taxOut = Value(words::TotalWithTax.toString());
        h.field(SK::TAX_OUT).setValue(taxOut);
    }
    // Without a customer row, the customer-derived fields keep their values, and the row is still
    // posted.
    q.closeCursor();
    h.post();
}

// ---- saving

// Every line, not only the current heading's.
void DM_db_seikyu::showAllRows()
{
    for (DataSet *ds : {&CDS_S_NINKU, &CDS_S_BUZAI})
        ds->setFiltered(false);
}

void DM_db_seikyu::rewriteAggregated(data::InsertWriters &writers)
{
    // Posting and unfiltering first means the change logs and row counts cover every line, not
    // only the current heading's.
    postAll();
    showAllRows();
    const Value id = CDS_SEIKYU.field(SK::SEIKYU_ID).value();
    for (const auto &[ds, table] : tables()) {
        if (ds == &CDS_SEIKYU)
            continue;
        const data::ChangeLog log = ds->changeLog();
        if (log.isEmpty())
            continue;
        std::int64_t deleted = 0;
        // A set is replaced whole only when its log holds nothing but inserts and deletes, and
        // every row now present is inserted; otherwise row-by-row updates are applied.
        bool replacedWhole = true;
        for (const data::RowChange &c : log.changes) {
            if (c.state == data::RowState::Deleted)
                ++deleted;
            else if (c.state != data::RowState::Inserted)
                replacedWhole = false;
        }
        for (int i = 0; replacedWhole && i < ds->recordCount(); ++i)
            replacedWhole = ds->rowAt(i).state() == data::RowState::Inserted;
        if (!replacedWhole) {
            data::applyUpdates(m_db, *ds, table);
            continue;
        }
        // With nothing deleted, no old rows exist to remove, so no DELETE is run.
        if (deleted > 0) {
            db::Statement &del = db::prepareOnce(m_db, m_lineDeletes[table],
                                          QStringLiteral("DELETE FROM %1 WHERE SEIKYU_ID = :SEIKYU_ID").arg(table));
            del.bind(QStringLiteral("SEIKYU_ID"), id);
            del.execute();
            // The delete must remove exactly as many rows as were loaded and deleted: 5 deleted in
            // memory but 6 found in the table throws a Conflict.
            if (del.affectedRows() != deleted)
                throw db::DbError(db::ErrorCategory::Conflict,
                                  QStringLiteral("%1: %2 rows loaded, %3 found").arg(table).arg(deleted).arg(del.affectedRows()));
        }
        writers.add(*ds, table);
    }
    // The invoice row is updated before the queued line inserts are flushed.
    data::applyUpdates(m_db, CDS_SEIKYU, QStringLiteral("T_SEIKYU"));
    writers.flush();
}

} // namespace tamarack::billing
