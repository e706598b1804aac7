// Choices that pull master values into the current record: the pay and billing
// categories, the guard and the work date.
#include "DMdb_jisseki.h"

#include "AmountCalc.h"
#include "TimeCalc.h"

namespace tamarack::work_records {

DM_db_jisseki::PayTerms DM_db_jisseki::payTermsFromMasters()
{
    const QString payMethod = guard(GD::KIHON_HOU).toText();
    PayTerms terms;
    if (!recEmpty(J::G_K_KUBUN_ID)) {
        terms.basis = calc::wageBasis(payMethod, payCategory(PK::TANI_GEKKYU).toText(), payCategory(PK::TANI_NIKKYU).toText(),
                                      payCategory(PK::TANI_JIKYU).toText(), m_trace);
    }
    terms.rates = calc::payRates(terms.basis, guard(GD::NIKKYU).toDecimal(), guard(GD::JIKYU).toDecimal(),
                                 payCategory(PK::HI_TANKA1).toDecimal(), payCategory(PK::JIKAN_TANKA1).toDecimal(), m_trace);
    return terms;
}

void DM_db_jisseki::payCategoryPullIn()
{
    const bool noCategory = recEmpty(J::G_K_KUBUN_ID);
    const PayTerms terms = payTermsFromMasters();
    rec(J::K_TANKA_HI).setValue(Value(terms.rates.daily));
    rec(J::K_TANKA_JIKAN).setValue(Value(terms.rates.hourly));
    rec(J::K_TANI).setValue(terms.basis.isEmpty() ? Value() : Value(terms.basis));

    // Each write re-runs the pay-side hours; the last one replaces the break total
    // with the category's own.
    rec(J::K_KYUKEI_JIKAN_D).setValue(payCategory(PK::KYUKEI_JIKAN_D));
    rec(J::K_KYUKEI_JIKAN_N).setValue(payCategory(PK::KYUKEI_JIKAN_N));
    rec(J::K_KYUKEI_JIKAN).setValue(payCategory(PK::KYUKEI_JIKAN));

    if (noCategory)
        JISSEKI_TEATE_CLEAR();
    if (!recEmpty(J::SYAIN_ID))
        JISSEKI_TEATE_READ();

    // The amounts follow the new rates even where no hour changed.
    K_KIHON_KIN_CALC();
    K_ZANGYO_KIN_CALC();
    K_SHINYA_KIN_CALC();
    K_KYUJITSU_KIN_CALC();
}

void DM_db_jisseki::billingCategoryPullIn()
{
    rec(J::S_TANKA).setValue(billingCategory(SK::TANKA));
    rec(J::S_TANKA_GAI).setValue(billingCategory(SK::ZANGYO_TANKA));
    rec(J::S_TANI).setValue(billingCategory(SK::TANI));
    rec(J::S_KYUKEI_JIKAN).setValue(billingCategory(SK::KYUKEI_JIKAN));
    S_KIHON_KIN_CALC();
    S_ZANGYO_KIN_CALC();
    if (!recEmpty(J::G_S_KUBUN_ID))
        JISSEKI_BUZAI_READ();
    else
        JISSEKI_BUZAI_CLEAR();
}

void DM_db_jisseki::guardChange()
{
    // The allowances depend on the guard.
    JISSEKI_TEATE_CLEAR();
    if (!rec(J::G_K_KUBUN_ID).isNull())
        payCategoryPullIn();
    rec(J::MINARAI_FLG).setIfChanged(guard(GD::MINARAI_FLG));
}

void DM_db_jisseki::dateChange()
{
    const Value date = recValue(J::JISSEKI_DATE);
    // Without a date there is no day to move the times to; they move when one is entered.
    if (!date.isNull()) {
        const QDate day = date.toDate();
        for (int c : {J::S_JOBAN, J::S_GEBAN, J::K_JOBAN, J::K_GEBAN}) {
            const Value t = recValue(c);
            if (!t.isNull())
                rec(c).setValue(Value(calc::onDay(day, t.toDateTime())));
        }
    }
    setLinesDate(date);
}

} // namespace tamarack::work_records
