// "Why this amount?": the current record's calculations run once more on its stored
// inputs with a trace attached; they tell each step and result instead of writing.
#include "DMdb_jisseki.h"

#include "AmountCalc.h"
#include "CalcTrace.h"
#include "SiteWordOf.h"
#include "Words.h"
#include "core/DateText.h"
#include "data/DMdb_lookup.h"

namespace tamarack::work_records {

namespace {

// Attaches a trace for one explanation and detaches it on every way out.
class TraceAttached {
public:
    // Points the referenced slot, m_trace, at the given trace for as long as this object lives.
    // Copying is deleted so that the slot is cleared only once.
    TraceAttached(CalcTrace *&slot, CalcTrace &trace) : m_slot(slot) { m_slot = &trace; }
    // The slot is set to null, not back to any trace that was attached earlier.
    ~TraceAttached() { m_slot = nullptr; }
    TraceAttached(const TraceAttached &) = delete;
    TraceAttached &operator=(const TraceAttached &) = delete;

private:
    // This is a reference to the pointer itself, so both assignments reach the member.
    CalcTrace *&m_slot;
};

// Marks the columns whose results the trace is told to treat as hours rather than amounts.
bool isHours(int column)
{
    switch (column) {
    case J::K_KYUKEI_JIKAN: case J::S_KIHON_JIKAN: case J::S_ZANGYO_JIKAN: case J::S_GOKEI_JIKAN:
    case J::K_KIHON_JIKAN: case J::K_ZANGYO_JIKAN: case J::K_SHINYA_JIKAN: case J::K_KYUJITSU_JIKAN:
    case J::K_GOKEI_JIKAN:
        return true;
    default:
        return false;
    }
}

} // namespace

// Gives the label shown beside a column's result; any column not listed gets an empty label.
QString DM_db_jisseki::columnLabel(int column)
{
    switch (column) {
    case J::S_KIHON_JIKAN: return QStringLiteral("請求 時間内");
    case J::S_ZANGYO_JIKAN: return QStringLiteral("請求 時間外");
    case J::S_GOKEI_JIKAN: return QStringLiteral("請求時間");
    case J::S_KIHON_KIN: return QStringLiteral("時間内金額");
    case J::S_ZANGYO_KIN: return QStringLiteral("時間外金額");
    case J::S_BUZAI_KIN: return QStringLiteral("資機材");
    case J::S_GOKEI_KIN: return QStringLiteral("請求");
    case J::K_TANI: return QStringLiteral("賃金体系");
    case J::K_TANKA_HI: return QStringLiteral("日給");
    case J::K_TANKA_JIKAN: return QStringLiteral("時給");
    case J::K_KYUKEI_JIKAN: return QStringLiteral("休憩時間");
    case J::K_KIHON_JIKAN: return QStringLiteral("基本時間");
    case J::K_ZANGYO_JIKAN: return QStringLiteral("残業時間");
    case J::K_SHINYA_JIKAN: return QStringLiteral("深夜時間");
    case J::K_KYUJITSU_JIKAN: return QStringLiteral("休日時間");
    case J::K_GOKEI_JIKAN: return QStringLiteral("給与時間");
    case J::K_KIHON_KIN: return QStringLiteral("基本給");
    case J::K_ZANGYO_KIN: return QStringLiteral("残業手当");
    case J::K_SHINYA_KIN: return QStringLiteral("深夜手当");
    case J::K_KYUJITSU_KIN: return QStringLiteral("休日手当");
    case J::K_TEATE_IN_KIN: return QStringLiteral("手当（賃金対象）");
    case J::K_TEATE_OUT_KIN: return QStringLiteral("手当（賃金対象外）");
    case J::K_TEATE_KIN: return QStringLiteral("手当");
    case J::K_GOKEI_KIN: return QStringLiteral("給与");
    default: return {};
    }
}

// This is the single write path for computed record columns. With a trace attached it reports the
// column name, label, recomputed value and stored value and writes nothing; otherwise it writes
// through setIfChanged. That is what lets an explanation rerun every calculation without touching
// the record.
void DM_db_jisseki::put(int column, const Value &value)
{
    if (m_trace) {
        m_trace->result(rec(column).name(), columnLabel(column), value, recValue(column), isHours(column));
        return;
    }
    rec(column).setIfChanged(value);
}

void DM_db_jisseki::explainHeader()
{
    // Shows なし when the first column's text is empty; otherwise it shows that text, a space and
    // the second column's value.
    const auto codeAndName = [this](int code, int name) {
        const QString c = rec(code).text();
        return c.isEmpty() ? QStringLiteral("なし") : c + u' ' + recValue(name).toText();
    };
    m_trace->heading(QStringLiteral("実績 %1").arg(recordKey()));
    // The site is found by m_genbaId in the site lookup copy to show its code and name after the
    // site word.
    const data::DataSet &sites = m_lookup.CDS_T_GENBA();
    const Value genbaId(m_genbaId);
    m_trace->step(QStringLiteral("%1 %2 %3")
                      .arg(siteWordOf(m_lookup), sites.lookup(u"GENBA_ID", genbaId, u"GENBA_CD").toText(),
                           sites.lookup(u"GENBA_ID", genbaId, u"GENBA_NAME").toText()));
    const Value date = recValue(J::JISSEKI_DATE);
    m_trace->step(QStringLiteral("日付 %1、隊員 %2（給与方法「%3」）")
                      .arg(date.isNull() ? QStringLiteral("なし") : date.toDate().toString(DateFormat),
                           codeAndName(J::SYAIN_ID, J::SYAIN_NAME), guard(GD::KIHON_HOU).toText()));
    m_trace->step(QStringLiteral("請求区分 %1、支給区分 %2")
                      .arg(codeAndName(J::G_S_KUBUN_ID, J::G_S_KUBUN_NAME), codeAndName(J::G_K_KUBUN_ID, J::G_K_KUBUN_NAME)));
}

// For each material line of the record, tells its unit and recomputes the billing and cost amounts
// through buzaiAmountOf. Each result is set beside the stored KINGAKU or G_KINGAKU, and no line is
// written.
void DM_db_jisseki::explainBuzai()
{
    m_buzaiLines.forEach(recordKey(), [this](const data::RowRef &line) {
        const data::DataSet &materials = m_lookup.CDS_T_BUZAI();
        const Value buzaiId = line.field(JB::BUZAI_ID).value();
        const QString name = materials.lookup(u"BUZAI_ID", buzaiId, u"BUZAI_CD").toText() + u' '
                             + materials.lookup(u"BUZAI_ID", buzaiId, u"BUZAI_NAME").toText();
        m_trace->step(name + QStringLiteral("（単位 %1）").arg(line.field(JB::TANI).asText()));
        m_trace->result(QStringLiteral("KINGAKU"), name + QStringLiteral(" 請求金額"),
                        buzaiAmountOf(line.field(JB::SU).value(), line.field(JB::TANKA).value()), line.field(JB::KINGAKU).value());
        m_trace->result(QStringLiteral("G_KINGAKU"), name + QStringLiteral(" 原価"),
                        buzaiAmountOf(line.field(JB::SU).value(), line.field(JB::G_TANKA).value()),
                        line.field(JB::G_KINGAKU).value());
    });
}

// Returns an empty trace when no record is open. The steps run in dependency order: billing hours
// before billing amounts, the material roll-up before S_GOKEI_KIN, breaks and pay hours before pay
// amounts, and rates before pay amounts. A subtotal row gets only its header and one note.
CalcTrace DM_db_jisseki::explainCurrentRecord()
{
    CalcTrace trace;
    if (!CDS_JISSEKI_GENBA.isOpen() || CDS_JISSEKI_GENBA.isEmpty())
        return trace;
    // The trace stays attached until the method returns, so the subtotal return detaches it too.
    TraceAttached attached(m_trace, trace);
    explainHeader();
    if (recValue(J::SYOKEI_FLG).toText() == words::Subtotal) {
        trace.step(QStringLiteral("小計の行：計算はありません"));
        return trace;
    }

    // Here the rounding text is used only in the heading.
    const QString siteRounding = site(ST::HASU_SYORI).toText();
    trace.heading(QStringLiteral("請求時間"));
    if (!billingHoursApply())
        trace.step(QStringLiteral("上番・下番・請求区分のいずれかがないため時間なし"));
    S_KIHON_JIKAN_CALC();
    S_ZANGYO_JIKAN_CALC();
    S_GOKEI_JIKAN_CALC();
    trace.heading(QStringLiteral("請求金額（端数処理：現場の「%1」）").arg(siteRounding));
    S_KIHON_KIN_CALC();
    S_ZANGYO_KIN_CALC();
    explainBuzai();
    // buzaiRollUp writes through put, so under the trace S_BUZAI_KIN is reported and the reset of
    // m_linesBeforeLinePost is skipped.
    buzaiRollUp();
    S_GOKEI_KIN_CALC();

    trace.heading(QStringLiteral("給与時間"));
    if (!payHoursApply())
        trace.step(QStringLiteral("上番・下番・支給区分のいずれかがないため時間なし"));
    breakTotal();
    K_KIHON_JIKAN_CALC();
    K_ZANGYO_JIKAN_CALC();
    K_SHINYA_JIKAN_CALC();
    K_KYUJITSU_JIKAN_CALC();
    K_GOKEI_JIKAN_CALC();

    trace.heading(QStringLiteral("賃金体系と単価"));
    // Uses the same payTermsFromMasters as payCategoryPullIn, so this shows what choosing the pay
    // category would write.
    const PayTerms terms = payTermsFromMasters();
    put(J::K_TANI, terms.basis.isEmpty() ? Value() : Value(terms.basis));
    put(J::K_TANKA_HI, Value(terms.rates.daily));
    put(J::K_TANKA_JIKAN, Value(terms.rates.hourly));
    trace.heading(QStringLiteral("手当"));
    teateRollUp();

    const calc::PayRounding rounding{company(CO::K_HASU_KIRIAGE_FLG).toText(), company(CO::K_HASU_TANKA).toText()};
    trace.heading(QStringLiteral("給与金額（端数処理：会社の「%1」）").arg(calc::payRoundingWords(rounding)));
    K_KIHON_KIN_CALC();
    K_ZANGYO_KIN_CALC();
    K_SHINYA_KIN_CALC();
    K_KYUJITSU_KIN_CALC();
    K_GOKEI_KIN_CALC();
    // Because put wrote nothing, these totals are the record's stored values, not the recomputed
    // ones.
    trace.conclude(QStringLiteral("請求 %1 円、給与 %2 円")
                       .arg(CalcTrace::number(recValue(J::S_GOKEI_KIN).toDecimal()), CalcTrace::number(recValue(J::K_GOKEI_KIN).toDecimal())));
    return trace;
}

} // namespace tamarack::work_records
