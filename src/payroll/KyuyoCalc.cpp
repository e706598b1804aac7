// The calculations on the open statement: one line, every line, the monthly-allowance
// hourly value and the header totals.
#include "DMdb_kyuyo.h"

#include "PayWords.h"
#include "work_records/ScopedFlag.h"

namespace tamarack::payroll {

using data::DataSet;
using work_records::ScopedFlag;

namespace {

// Zero becomes null so the field shows empty. With no overtime, for example, ZANGYO_KIN is cleared
// instead of holding 0.
Value nullIfZero(Decimal4 d)
{
    return d.isZero() ? Value() : Value(d);
}

Value nullIfZero(int n)
{
    return n == 0 ? Value() : Value(n);
}

} // namespace

// Adds KINGAKU of each monthly allowance row whose CHINGIN_KUBUN is words::InWageBase, then turns
// the sum into an hourly value with the header's monthly prescribed hours. The optional trace
// records the working for explainCurrentLine.
Decimal4 DM_db_kyuyo::monthlyAddOn(work_records::CalcTrace *trace)
{
    DataSet &t = CDS_KYUYO_TEATE_TSUKI;
    Decimal4 sum;
    for (int i = 0; i < t.recordCount(); ++i) {
        const data::RowRef row = t.rowAt(i);
        if (row.value(u"CHINGIN_KUBUN").toText() == words::InWageBase)
            sum += row.value(u"KINGAKU").toDecimal();
    }
    // When the header is closed or has no row, zero hours are passed.
    const Decimal4 hours = CDS_KYUYO.isOpen() && !CDS_KYUYO.isEmpty()
                               ? CDS_KYUYO.field(KY::SYOTEI_JIKAN_TSUKI).asDecimal() : Decimal4();
    return calc::monthlyAllowanceHourly(sum, hours, trace);
}

// Caches the hourly addition that KYUYO_MEISAI_CALC reads. Lines calculated before this runs keep
// using the previous value.
void DM_db_kyuyo::TEATE_TANKA_TSUKI_CALC()
{
    m_teateTankaTsuki = monthlyAddOn();
}

// Reads the current line's fields, including values not yet posted.
calc::LineInput DM_db_kyuyo::currentLineInput()
{
    DataSet &l = CDS_KYUYO_MEISAI;
    auto d = [&l](int c) { return l.field(c).asDecimal(); };
    return {
        .tankaKubun = l.field(KM::TANKA_KUBUN).asText(),
        .nikkyu = d(KM::NIKKYU), .jikyu = d(KM::JIKYU),
        .kihonJikan = d(KM::KIHON_JIKAN), .zangyoJikan = d(KM::ZANGYO_JIKAN),
        .shinyaJikan = d(KM::SHINYA_JIKAN), .kyujitsuJikan = d(KM::KYUJITSU_JIKAN),
        .kihonRitsu = d(KM::KIHON_RITSU), .zangyoRitsu = d(KM::ZANGYO_RITSU),
        .shinyaRitsu = d(KM::SHINYA_RITSU), .kyujitsuRitsu = d(KM::KYUJITSU_RITSU),
        .teateInKin = d(KM::HI_TEATE_IN_KIN), .teateOutKin = d(KM::HI_TEATE_OUT_KIN),
    };
}

// Gives zero hours when the header has no row.
Decimal4 DM_db_kyuyo::prescribedHoursOfDay()
{
    return CDS_KYUYO.isEmpty() ? Decimal4() : CDS_KYUYO.field(KY::SYOTEI_JIKAN_HI).asDecimal();
}

// Runs as the change handler of the line's input fields. It does nothing during aggregation or
// line insertion (m_bulkLoad), while its own writes trigger handlers again (m_lineCalc), or when
// the line is not in edit or insert mode.
void DM_db_kyuyo::KYUYO_MEISAI_CALC()
{
    if (m_bulkLoad || m_lineCalc)
        return;
    DataSet &l = CDS_KYUYO_MEISAI;
    if (!l.isEditing())
        return;
    ScopedFlag inProgress(m_lineCalc);
    std::optional<data::ControlsFreeze> freeze;
    // The loop over every line holds one freeze for all rows, so only a single call freezes the
    // controls itself.
    if (!m_lineLoop)
        freeze.emplace(l);

    // Uses the cached m_teateTankaTsuki, not a fresh monthlyAddOn.
    const calc::LineAmounts r = calc::calcLine(currentLineInput(), prescribedHoursOfDay(), m_teateTankaTsuki, companyRounding());

    l.field(KM::TEATE_TANKA_TSUKI).setIfChanged(Value(r.teateTankaTsuki));
    l.field(KM::TEATE_TANKA_HI).setIfChanged(Value(r.teateTankaHi));
    // TEATE_TANKA is cleared on zero, as the amount fields below are. The two allowance rates,
    // JITSUDO_JIKAN and KIN_TOTAL keep a zero value.
    if (!r.teateTanka.isZero())
        l.field(KM::TEATE_TANKA).setIfChanged(Value(r.teateTanka));
    else
        l.field(KM::TEATE_TANKA).setIfChanged(Value());
    l.field(KM::KIHON_KIN).setIfChanged(nullIfZero(r.kihonKin));
    l.field(KM::ZANGYO_KIN).setIfChanged(nullIfZero(r.zangyoKin));
    l.field(KM::SHINYA_KIN).setIfChanged(nullIfZero(r.shinyaKin));
    l.field(KM::KYUJITSU_KIN).setIfChanged(nullIfZero(r.kyujitsuKin));
    l.field(KM::JITSUDO_JIKAN).setIfChanged(Value(r.jitsudoJikan));
    l.field(KM::KIN_TOTAL).setIfChanged(Value(r.kinTotal));
}

// Posts any pending edit first, then edits, calculates and posts each row in turn. An empty
// dataset is left untouched, and the cursor ends on the last row.
void DM_db_kyuyo::KYUYO_MEISAI_CALC_ROOP()
{
    DataSet &l = CDS_KYUYO_MEISAI;
    if (!l.isOpen())
        return;
    ScopedFlag loop(m_lineLoop);
    data::ControlsFreeze freeze(l);
    l.post();
    for (int i = 0; i < l.recordCount(); ++i) {
        l.moveTo(i);
        l.edit();
        KYUYO_MEISAI_CALC();
        l.post();
    }
}

// Gathers every line, every day and monthly allowance and the deduction sum into one input, and
// writes the header totals that changed. Nothing happens when the header is closed or empty.
void DM_db_kyuyo::CALC_KYUYO_TOTAL()
{
    DataSet &h = CDS_KYUYO;
    if (!h.isOpen() || h.isEmpty())
        return;
    calc::TotalInput in;
    in.kihonHou = h.field(KY::KIHON_HOU).asText();
    in.kihonKinTsuki = h.field(KY::KIHON_KIN_TSUKI).asDecimal();
    in.kariKei = h.field(KY::KARI_KEI).asDecimal();

    DataSet &l = CDS_KYUYO_MEISAI;
    // Posting first lets a line still being edited count with its current values.
    l.post();
    in.lines.reserve(l.recordCount());
    for (int i = 0; i < l.recordCount(); ++i) {
        const data::RowRef r = l.rowAt(i);
        auto d = [&r](int c) { return r.field(c).asDecimal(); };
        in.lines.push_back({.date = r.field(KM::MEISAI_DATE).asDateTime().date(),
                            .kyujitsuKubun = r.field(KM::KYUJITSU_KUBUN).asText(),
                            .tankaKubun = r.field(KM::TANKA_KUBUN).asText(),
                            .jitsudoJikan = d(KM::JITSUDO_JIKAN),
                            .kihonKin = d(KM::KIHON_KIN), .zangyoKin = d(KM::ZANGYO_KIN),
                            .shinyaKin = d(KM::SHINYA_KIN), .kyujitsuKin = d(KM::KYUJITSU_KIN),
                            .kihonJikan = d(KM::KIHON_JIKAN), .zangyoJikan = d(KM::ZANGYO_JIKAN),
                            .shinyaJikan = d(KM::SHINYA_JIKAN), .kyujitsuJikan = d(KM::KYUJITSU_JIKAN)});
    }
    // The editor's per-line filter is switched off for good here, as the totals need every row.
    auto allowances = [](DataSet &ds) {
        ds.post();
        ds.setFiltered(false);
        std::vector<calc::Allowance> out;
        for (int i = 0; i < ds.recordCount(); ++i) {
            const data::RowRef r = ds.rowAt(i);
            out.push_back({r.field(KT::KINGAKU).asDecimal(), r.field(KT::CHINGIN_KUBUN).asText(),
                           r.field(KT::KAZEI_KUBUN).asText()});
        }
        return out;
    };
    in.dayAllowances = allowances(CDS_KYUYO_TEATE_HI);
    in.monthlyAllowances = allowances(CDS_KYUYO_TEATE_TSUKI);
    CDS_KYUYO_KOJO_TSUKI.post();
    const Value kojo = CDS_KYUYO_KOJO_TSUKI.aggregate(u"KINGAKU", data::AggregateOp::Sum);
    // A null sum leaves kojoKei unset, so KOJO_KEI is written as null.
    if (!kojo.isNull())
        in.kojoKei = kojo.toDecimal();

    const calc::Totals t = calc::calcTotals(in, companyRounding());
    // The header is left in edit mode with the changed totals, unposted.
    h.edit();
    auto set = [&h](int c, const Value &v) { h.field(c).setIfChanged(v); };
    set(KY::SYUKKIN_DAY, nullIfZero(t.syukkinDay));
    set(KY::KYUSYUTSU_DAY, nullIfZero(t.kyusyutsuDay));
    set(KY::KIHON_KIN, nullIfZero(t.kihonKin));
    set(KY::KIHON_KIN_HI, nullIfZero(t.kihonKinHi));
    set(KY::KIHON_KIN_JIKAN, nullIfZero(t.kihonKinJikan));
    set(KY::ZANGYO_KIN, nullIfZero(t.zangyoKin));
    set(KY::SHINYA_KIN, nullIfZero(t.shinyaKin));
    set(KY::KYUJITSU_KIN, nullIfZero(t.kyujitsuKin));
    set(KY::HI_TEATE_IN_KIN, nullIfZero(t.hiTeateIn));
    set(KY::HI_TEATE_OUT_KIN, nullIfZero(t.hiTeateOut));
    set(KY::TSUKI_TEATE_IN_KIN, nullIfZero(t.tsukiTeateIn));
    set(KY::TSUKI_TEATE_OUT_KIN, nullIfZero(t.tsukiTeateOut));
    set(KY::HI_TEATE_TOTAL, nullIfZero(t.hiTeateTotal));
    set(KY::TSUKI_TEATE_TOTAL, nullIfZero(t.tsukiTeateTotal));
    set(KY::KIHON_JIKAN, nullIfZero(t.kihonJikan));
    set(KY::ZANGYO_JIKAN, nullIfZero(t.zangyoJikan));
    set(KY::SHINYA_JIKAN, nullIfZero(t.shinyaJikan));
    set(KY::KYUJITSU_JIKAN, nullIfZero(t.kyujitsuJikan));
    set(KY::SHIKYU_KEI, Value(t.shikyuKei));
    set(KY::KAZEI_KEI, Value(t.kazeiKei));
    set(KY::HIKAZEI_KEI, Value(t.hikazeiKei));
    set(KY::KOJO_KEI, t.kojoKei ? Value(*t.kojoKei) : Value());
    set(KY::SASHIHIKI_KEI, Value(t.sashihikiKei));
}

} // namespace tamarack::payroll
