/*
 * Copies what the payroll documents print from the payroll module's open statement, and reads the
 * company settings and allowance master from the lookup module. payslipOf posts the header and
 * line datasets, reads the header's current row, copies every line in dataset order, then takes
 * the day allowances, monthly allowances and monthly deductions from their datasets.
 * payslipSettings reads the first company row and every allowance master row. Both return plain
 * values, so later filling never reads the datasets again.
 */
#include "Payslip.h"

#include "data/DMdb_lookup.h"
#include "payroll/DMdb_kyuyo.h"

namespace tamarack::payroll {

namespace {

QTime timeOf(const Value &v)
{
    // A null value gives a default-constructed, invalid QTime; otherwise only the time part of the
    // stored date-time is kept, so a start stored as 08:30 on any day yields 08:30.
    return v.isNull() ? QTime() : v.toDateTime().time();
}

// The two allowance datasets name their own id column differently, so that column is found by name
// through keyField, while the shared columns use the KT indexes.
QVector<PayslipAllowance> allowancesOf(data::DataSet &ds, const char16_t *keyField)
{
    QVector<PayslipAllowance> out;
    // A closed dataset gives an empty list rather than an error, so a statement without that
    // allowance set loaded prints none.
    if (!ds.isOpen())
        return out;
    const int key = ds.fieldIndex(QStringView(keyField));
    out.reserve(ds.recordCount());
    for (int i = 0; i < ds.recordCount(); ++i) {
        const data::RowRef r = ds.rowAt(i);
        out.append({r.field(key).value().toText(), r.field(KT::JISSEKI_ID).value().toText(),
                    r.field(KT::TEATE_ID).value().toText(), r.field(KT::KINGAKU).value().toDecimal()});
    }
    return out;
}

} // namespace

Payslip payslipOf(DM_db_kyuyo &dm)
{
    Payslip p;
    data::DataSet &h = dm.CDS_KYUYO;
    // Posting first writes any edit still pending on the header into its row, so the copy matches
    // what the editor shows.
    h.post();
    // With no current row (index below 0), the first row is read.
    const data::RowRef k = h.rowAt(h.currentIndex() < 0 ? 0 : h.currentIndex());
    auto dec = [&k](int f) { return k.field(f).value().toDecimal(); };
    p.kyuyoId = k.field(KY::KYUYO_ID).value().toText();
    p.kyuyoNo = k.field(KY::KYUYO_NO).value().toText();
    p.syainId = k.field(KY::SYAIN_ID).value().toText();
    p.syainCd = k.field(KY::SYAIN_CD).value().toText();
    p.syainName = k.field(KY::SYAIN_NAME).value().toText();
    p.bikou = k.field(KY::BIKOU).value().toText();
    p.kyuyoDate = k.field(KY::KYUYO_DATE).value().toDate();
    p.year = int(k.field(KY::KYUYO_Y).value().toInt());
    p.month = int(k.field(KY::KYUYO_M).value().toInt());
    p.kihonJikan = dec(KY::KIHON_JIKAN);
    p.zangyoJikan = dec(KY::ZANGYO_JIKAN);
    p.shinyaJikan = dec(KY::SHINYA_JIKAN);
    p.kyujitsuJikan = dec(KY::KYUJITSU_JIKAN);
    p.jitsudoJikan = dec(KY::JITSUDO_JIKAN);
    p.kihonKin = dec(KY::KIHON_KIN);
    p.zangyoKin = dec(KY::ZANGYO_KIN);
    p.shinyaKin = dec(KY::SHINYA_KIN);
    p.kyujitsuKin = dec(KY::KYUJITSU_KIN);
    p.hiTeateTotal = dec(KY::HI_TEATE_TOTAL);
    p.hiTeateInKin = dec(KY::HI_TEATE_IN_KIN);
    p.hiTeateOutKin = dec(KY::HI_TEATE_OUT_KIN);
    p.kazeiKei = dec(KY::KAZEI_KEI);
    p.hikazeiKei = dec(KY::HIKAZEI_KEI);
    p.shikyuKei = dec(KY::SHIKYU_KEI);
    p.kojoKei = dec(KY::KOJO_KEI);
    p.kariKei = dec(KY::KARI_KEI);
    p.sashihikiKei = dec(KY::SASHIHIKI_KEI);

    data::DataSet &m = dm.CDS_KYUYO_MEISAI;
    // The lines are posted for the same reason as the header, and all of them are copied in the
    // dataset's current order.
    m.post();
    p.lines.reserve(m.recordCount());
    for (int i = 0; i < m.recordCount(); ++i) {
        const data::RowRef r = m.rowAt(i);
        auto d = [&r](int f) { return r.field(f).value().toDecimal(); };
        auto t = [&r](int f) { return r.field(f).value().toText(); };
        PayslipLine l;
        l.jissekiId = t(KM::JISSEKI_ID);
        l.date = r.field(KM::MEISAI_DATE).value().toDate();
        l.custName = t(KM::CUST_NAME);
        l.genbaName = t(KM::GENBA_NAME);
        l.genbaWork = t(KM::GENBA_WORK);
        l.nissuKubun = t(KM::NISSU_KUBUN);
        l.nissuTani = t(KM::NISSU_TANI);
        l.nissu = d(KM::NISSU);
        l.joban = timeOf(r.field(KM::JOBAN).value());
        l.geban = timeOf(r.field(KM::GEBAN).value());
        l.kyukeiJikan = d(KM::KYUKEI_JIKAN);
        l.kihonJikan = d(KM::KIHON_JIKAN);
        l.zangyoJikan = d(KM::ZANGYO_JIKAN);
        l.shinyaJikan = d(KM::SHINYA_JIKAN);
        l.kyujitsuJikan = d(KM::KYUJITSU_JIKAN);
        l.jitsudoJikan = d(KM::JITSUDO_JIKAN);
        l.kihonKin = d(KM::KIHON_KIN);
        l.zangyoKin = d(KM::ZANGYO_KIN);
        l.shinyaKin = d(KM::SHINYA_KIN);
        l.kyujitsuKin = d(KM::KYUJITSU_KIN);
        l.kinTotal = d(KM::KIN_TOTAL);
        p.lines.append(l);
    }
    // The day and monthly sets differ only in their own id column; the monthly ones also carry a
    // JISSEKI_ID here.
    p.dayAllowances = allowancesOf(dm.CDS_KYUYO_TEATE_HI, u"K_TEATE_HI_ID");
    p.monthlyAllowances = allowancesOf(dm.CDS_KYUYO_TEATE_TSUKI, u"K_TEATE_TSUKI_ID");
    data::DataSet &kojo = dm.CDS_KYUYO_KOJO_TSUKI;
    // The deduction set is read only while it is open; a closed set leaves deductions empty.
    if (kojo.isOpen()) {
        for (int i = 0; i < kojo.recordCount(); ++i) {
            const data::RowRef r = kojo.rowAt(i);
            p.deductions.append({r.field(KK::KOJO_NAME).value().toText(), r.field(KK::KINGAKU).value().toDecimal()});
        }
    }
    return p;
}

PayslipSettings payslipSettings(data::DM_db_lookup &lookup, bool oldAllowanceStyle)
{
    PayslipSettings s;
    data::DataSet &k = lookup.CDS_T_KAISYA();
    // An empty company table keeps the defaults: an empty format, an empty print option, rounded
    // amounts and no company name.
    if (!k.isEmpty()) {
        const data::RowRef r = k.rowAt(0);
        s.kyuyoFormat = r.value(u"KYUYO_FORMAT").toText();
        s.printOption = r.value(u"KYUYO_P_OPTION1").toText();
        // Only the exact text "1" turns on printed fractions; any other value, including null,
        // means rounded amounts.
        s.keepFraction = r.value(u"K_HASU_PRINT_FLG").toText() == u"1";
        s.kaisyaName = r.value(u"KAISYA_NAME").toText();
    }
    // The allowance style is the caller's choice and does not come from the company row.
    s.oldAllowanceStyle = oldAllowanceStyle;
    data::DataSet &t = lookup.CDS_T_TEATE();
    // The allowance master is copied in its dataset order, with no filtering.
    for (int i = 0; i < t.recordCount(); ++i) {
        const data::RowRef r = t.rowAt(i);
        s.allowances.append({r.value(u"TEATE_ID").toText(), r.value(u"TEATE_NAME").toText(),
                             r.value(u"KAZEI_KUBUN").toText(), r.value(u"CHINGIN_KUBUN").toText()});
    }
    return s;
}

} // namespace tamarack::payroll
