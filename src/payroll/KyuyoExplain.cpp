// "Why this amount?" for a pay-statement line: the work record it was taken from, then
// the line's own calculation run with a trace, beside the stored amounts.
#include "DMdb_kyuyo.h"

#include "db/Statement.h"
#include "work_records/AmountCalc.h"

namespace tamarack::payroll {

using work_records::CalcTrace;

namespace {

// Uses the same zero-to-null rule as the line calculation, so computed and stored values compare
// in the same form.
Value nullIfZero(Decimal4 d)
{
    return d.isZero() ? Value() : Value(d);
}

} // namespace

// Builds a readable trace only and writes nothing. A closed or empty line dataset gives an empty
// trace.
work_records::CalcTrace DM_db_kyuyo::explainCurrentLine()
{
    CalcTrace trace;
    data::DataSet &l = CDS_KYUYO_MEISAI;
    if (!l.isOpen() || l.isEmpty())
        return trace;
    trace.heading(QStringLiteral("給与明細の行 %1").arg(l.field(KM::MEISAI_DATE).value().toDate().toString(QStringLiteral("yyyy/MM/dd"))));
    trace.step(QStringLiteral("%1 %2（%3）").arg(l.field(KM::GENBA_CD).asText(), l.field(KM::GENBA_NAME).asText(),
                                                l.field(KM::WORK_KUBUN).asText()));
    const QString jissekiId = l.field(KM::JISSEKI_ID).asText();
    // The line's JISSEKI_ID finds the work record it was aggregated from. When no row is found,
    // the line was entered by hand.
    db::Statement q(m_db, QStringLiteral("SELECT K_GOKEI_JIKAN, K_GOKEI_KIN, K_TEATE_KIN FROM T_JISSEKI WHERE JISSEKI_ID = :ID"));
    q.bind(QStringLiteral("ID"), Value(jissekiId));
    q.open();
    if (q.fetch()) {
        // The select's columns are hours, pay and allowance, while the text shows hours, allowance
        // and pay, hence the indices 0, 2, 1.
        trace.step(QStringLiteral("元の実績 %1：給与時間 %2、手当 %3、実績の給与 %4 円")
                       .arg(jissekiId, CalcTrace::hours(q.value(0).toDecimal()), CalcTrace::number(q.value(2)),
                            CalcTrace::number(q.value(1).toDecimal())));
        trace.step(QStringLiteral("時間・単価・率・手当は集計のときに実績から写したもの"));
    } else {
        trace.step(QStringLiteral("元の実績はありません（明細で入力した行）"));
    }

    trace.heading(QStringLiteral("手当加算"));
    // Computed afresh with the trace, not taken from the cached m_teateTankaTsuki.
    const Decimal4 monthly = monthlyAddOn(&trace);
    const calc::CompanyRounding rounding = companyRounding();
    trace.heading(QStringLiteral("金額（計算方法「%1」、端数処理：会社の「%2」）")
                      .arg(l.field(KM::TANKA_KUBUN).asText(),
                           work_records::calc::payRoundingWords({rounding.ceilEveryDay, rounding.hourlyRate})));
    const calc::LineAmounts r = calc::calcLine(currentLineInput(), prescribedHoursOfDay(), monthly, rounding, &trace);

    // Each result sets the computed value beside the one stored in the same field.
    const auto result = [&](int column, const QString &label, const Value &computed, bool hours = false) {
        trace.result(l.field(column).name(), label, computed, l.field(column).value(), hours);
    };
    result(KM::TEATE_TANKA_HI, QStringLiteral("日別手当単価"), Value(r.teateTankaHi));
    result(KM::TEATE_TANKA_TSUKI, QStringLiteral("月別手当単価"), Value(r.teateTankaTsuki));
    result(KM::KIHON_KIN, QStringLiteral("基本給"), nullIfZero(r.kihonKin));
    result(KM::ZANGYO_KIN, QStringLiteral("残業"), nullIfZero(r.zangyoKin));
    result(KM::SHINYA_KIN, QStringLiteral("深夜"), nullIfZero(r.shinyaKin));
    result(KM::KYUJITSU_KIN, QStringLiteral("休日"), nullIfZero(r.kyujitsuKin));
    result(KM::JITSUDO_JIKAN, QStringLiteral("実働時間"), Value(r.jitsudoJikan), true);
    result(KM::KIN_TOTAL, QStringLiteral("合計"), Value(r.kinTotal));
    trace.conclude(QStringLiteral("明細の行の合計 %1 円").arg(CalcTrace::number(r.kinTotal)));
    return trace;
}

} // namespace tamarack::payroll
