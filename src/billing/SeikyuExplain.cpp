// "Why this amount?" for an invoice line: the work records (or booked materials) it was
// aggregated from, their sums, and the line's own amount under the invoice's rounding.
#include "DMdb_seikyu.h"

#include "SeikyuCalc.h"
#include "db/Statement.h"

namespace tamarack::billing {

using work_records::CalcTrace;

namespace {

// A null date reads as the fixed no-date word; any other date reads as yyyy/MM/dd.
QString day(const Value &v)
{
    return v.isNull() ? QStringLiteral("日付なし") : v.toDate().toString(QStringLiteral("yyyy/MM/dd"));
}

// A null time gives empty text, so a heading with no start or end shows nothing in that place.
QString clock(const Value &v)
{
    return v.isNull() ? QString() : v.toDateTime().toString(QStringLiteral("HH:mm"));
}

} // namespace

// Returns an empty trace when the man-day dataset is closed or has no rows. Otherwise it lists the
// work records the current line groups and sums their amounts. Each recomputed value is set beside
// the stored one through result(), and the line total is recomputed under the invoice's rounding.
CalcTrace DM_db_seikyu::explainNinkuLine()
{
    CalcTrace trace;
    data::DataSet &n = CDS_S_NINKU;
    if (!n.isOpen() || n.isEmpty())
        return trace;
    // Reads a column of the current row.
    auto line = [&n](int column) { return n.field(column).value(); };
    trace.heading(QStringLiteral("請求明細の行 %1 %2 %3〜%4")
                      .arg(day(line(SN::MEISAI_DATE)), line(SN::S_KUBUN_NAME).toText(), clock(line(SN::JOBAN)),
                           clock(line(SN::GEBAN))));

    // The records of the line's group, as the aggregation grouped them.
    db::Statement q(
        m_db,
        QStringLiteral(
            "SELECT J.JISSEKI_ID, S.SYAIN_CD, S.SYAIN_NAME, J.S_KIHON_KIN, J.S_ZANGYO_KIN "
            "FROM T_JISSEKI J LEFT OUTER JOIN T_G_S_KUBUN GS ON J.G_S_KUBUN_ID = GS.G_S_KUBUN_ID "
            "LEFT OUTER JOIN T_SYAIN S ON S.SYAIN_ID = J.SYAIN_ID "
            "WHERE J.G_S_KUBUN_ID IS NOT NULL AND J.GENBA_ID = :GENBA_ID AND J.JISSEKI_DATE = :JISSEKI_DATE "
            "AND J.TYUSHI_FLG IS NOT DISTINCT FROM :TYUSHI_FLG AND J.S_JOBAN IS NOT DISTINCT FROM :JOBAN "
            "AND J.S_GEBAN IS NOT DISTINCT FROM :GEBAN AND GS.G_S_KUBUN_NAME IS NOT DISTINCT FROM :S_KUBUN_NAME "
            "AND J.S_KYUKEI_JIKAN IS NOT DISTINCT FROM :KYUKEI_JIKAN AND J.S_TANKA IS NOT DISTINCT FROM :TANKA "
            "AND J.S_TANI IS NOT DISTINCT FROM :TANI AND J.S_KIHON_JIKAN IS NOT DISTINCT FROM :KIHON_JIKAN "
            "AND J.S_ZANGYO_JIKAN IS NOT DISTINCT FROM :ZANGYO_JIKAN AND J.BIKOU IS NOT DISTINCT FROM :BIKOU "
            "ORDER BY J.SORT_ID"));
    // Site and date are compared with plain equality, so a line with a null site or date finds no
    // records.
    q.bind(QStringLiteral("GENBA_ID"), line(SN::GENBA_ID));
    q.bind(QStringLiteral("JISSEKI_DATE"), line(SN::MEISAI_DATE));
    // The other grouping columns are compared with IS NOT DISTINCT FROM, so a null on the line
    // matches a null in a record and each value is bound as it stands, nulls included.
    for (const auto &[name, column] : {std::pair{u"TYUSHI_FLG", SN::TYUSHI_FLG}, {u"JOBAN", SN::JOBAN}, {u"GEBAN", SN::GEBAN},
                                       {u"S_KUBUN_NAME", SN::S_KUBUN_NAME}, {u"KYUKEI_JIKAN", SN::KYUKEI_JIKAN},
                                       {u"TANKA", SN::TANKA}, {u"TANI", SN::TANI}, {u"KIHON_JIKAN", SN::KIHON_JIKAN},
                                       {u"ZANGYO_JIKAN", SN::ZANGYO_JIKAN}, {u"BIKOU", SN::BIKOU}})
        q.bind(QString::fromUtf16(name), line(column));
    q.open();
    int count = 0;
    Decimal4 kihon;
    Decimal4 zangyo;
    while (q.fetch()) {
        ++count;
        kihon += q.value(3).toDecimal();
        zangyo += q.value(4).toDecimal();
        trace.step(QStringLiteral("実績 %1 隊員 %2 %3：時間内金額 %4、時間外金額 %5")
                       .arg(q.value(0).toText(), q.value(1).toText(), q.value(2).toText(), CalcTrace::number(q.value(3)),
                            CalcTrace::number(q.value(4))));
    }
    // No record matches when the line was typed on the invoice or a grouping column changed after
    // aggregation; in that case only the line's own total is worked out below.
    if (count == 0) {
        trace.step(QStringLiteral("この行にまとまる実績はありません（請求書で入力したか、集計の後に変えた行）"));
    } else {
        trace.step(QStringLiteral("同じ日・時間・区分・単価の実績 %1 件をまとめた行").arg(count));
        // The record count is set against SU, and the two sums against KIHON_KIN and ZANGYO_KIN.
        trace.result(n.field(SN::SU).name(), QStringLiteral("人数"), Value(Decimal4::fromInt(count)), line(SN::SU));
        trace.result(n.field(SN::KIHON_KIN).name(), QStringLiteral("時間内金額の合計"), Value(kihon), line(SN::KIHON_KIN));
        trace.result(n.field(SN::ZANGYO_KIN).name(), QStringLiteral("時間外金額の合計"), Value(zangyo), line(SN::ZANGYO_KIN));
    }

    const RoundingMode mode = rounding();
    trace.heading(QStringLiteral("行の金額（端数処理：請求書の「%1」）").arg(CalcTrace::roundingWord(mode)));
    // The total is recomputed from the line's stored amounts, not from the sums, so it shows what
    // the line itself totals to.
    const Decimal4 total = calc::ninkuTotal(line(SN::KIHON_KIN).toDecimal(), line(SN::ZANGYO_KIN).toDecimal(), mode, &trace);
    // A zero total is set as null against the stored KIN_TOTAL.
    trace.result(n.field(SN::KIN_TOTAL).name(), QStringLiteral("金額"), total.isZero() ? Value() : Value(total),
                 line(SN::KIN_TOTAL));
    trace.conclude(QStringLiteral("行の金額 %1 円").arg(CalcTrace::number(total)));
    return trace;
}

// Follows the same empty-trace rule as explainNinkuLine, applied to the material dataset.
CalcTrace DM_db_seikyu::explainBuzaiLine()
{
    CalcTrace trace;
    data::DataSet &b = CDS_S_BUZAI;
    if (!b.isOpen() || b.isEmpty())
        return trace;
    auto line = [&b](int column) { return b.field(column).value(); };
    trace.heading(QStringLiteral("請求明細の資機材 %1 %2 %3")
                      .arg(day(line(SB::MEISAI_DATE)), b.field(SB::BUZAI_CD).asText(), b.field(SB::BUZAI_NAME).asText()));
    // A line without a date is not traced back to any records; only its amounts are worked out.
    if (line(SB::MEISAI_DATE).isNull()) {
        trace.step(QStringLiteral("業務の月額の資機材から集計した行"));
    } else {
        // Each booked material with the same site, date and material is listed with its own stored
        // quantity, price and amount; those amounts are neither summed nor compared.
        db::Statement q(m_db, QStringLiteral("SELECT JISSEKI_ID, SU, TANKA, KINGAKU FROM T_J_BUZAI WHERE GENBA_ID = :GENBA_ID "
                                             "AND JISSEKI_DATE = :JISSEKI_DATE AND BUZAI_ID = :BUZAI_ID ORDER BY J_BUZAI_ID"));
        q.bind(QStringLiteral("GENBA_ID"), line(SB::GENBA_ID));
        q.bind(QStringLiteral("JISSEKI_DATE"), line(SB::MEISAI_DATE));
        q.bind(QStringLiteral("BUZAI_ID"), line(SB::BUZAI_ID));
        q.open();
        bool any = false;
        while (q.fetch()) {
            any = true;
            trace.step(QStringLiteral("実績 %1 の資機材：数量 %2 × 単価 %3 = %4（実績では業務の端数処理）")
                           .arg(q.value(0).toText(), CalcTrace::number(q.value(1)), CalcTrace::number(q.value(2)),
                                CalcTrace::number(q.value(3))));
        }
        if (!any)
            trace.step(QStringLiteral("この日の実績にこの資機材はありません（請求書で入力した行）"));
    }

    const RoundingMode mode = rounding();
    trace.heading(QStringLiteral("行の金額（端数処理：請求書の「%1」）").arg(CalcTrace::roundingWord(mode)));
    const Value su = line(SB::SU);
    // A null SU becomes no quantity, so materialAmount returns no amount rather than 0.
    const std::optional<Decimal4> quantity = su.isNull() ? std::nullopt : std::optional(su.toDecimal());
    const auto amount = calc::materialAmount(quantity, line(SB::TANKA).toDecimal(), mode, &trace);
    trace.result(b.field(SB::KINGAKU).name(), QStringLiteral("金額"), amount ? Value(*amount) : Value(), line(SB::KINGAKU));
    trace.step(QStringLiteral("原価"));
    // The cost uses the same quantity and rounding, with G_TANKA as the price.
    const auto cost = calc::materialAmount(quantity, line(SB::G_TANKA).toDecimal(), mode, &trace);
    trace.result(b.field(SB::G_KINGAKU).name(), QStringLiteral("原価"), cost ? Value(*cost) : Value(), line(SB::G_KINGAKU));
    // A line without an amount concludes with 0.
    trace.conclude(QStringLiteral("行の金額 %1 円").arg(CalcTrace::number(amount.value_or(Decimal4()))));
    return trace;
}

} // namespace tamarack::billing
