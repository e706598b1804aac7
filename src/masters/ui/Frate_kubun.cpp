/*
 * Builds the pay and billing rate-category editor and browse windows from one code path, choosing
 * the master by side: KKubun for pay, SKubun for billing. The editor's form comes from
 * rateCategoryForm, using that master's own code and name fields. Only the pay side attaches
 * pay-rate rules and late-night times to the editor's dataset. Copy-insert copies the side's rate
 * columns from the selected row.
 */
#include "masters/ui/Frate_kubun.h"

#include "masters/ui/RateCategoryForm.h"
#include "ui/DataGrid.h"

namespace tamarack::masters {

SimpleMaster masterOf(RateSide side)
{
    return side == RateSide::Pay ? SimpleMaster::KKubun : SimpleMaster::SKubun;
}

RateCategoryEditor::RateCategoryEditor(RateSide side, QWidget *parent)
    : SimpleMasterEditor(masterOf(side),
                         rateCategoryForm(side, {.codeField = masterDef(masterOf(side)).codeField,
                                                 .nameField = masterDef(masterOf(side)).nameField}),
                         parent),
      m_side(side)
{
    if (side == RateSide::Pay) {
        attachPayRateRules(CDS());
        attachLateNightTimes(CDS());
    }
}

void RateCategoryEditor::copyColumns(data::DataSet &source)
{
    copyRateColumns(source, CDS(), m_side);
}

RateCategoryBrowse::RateCategoryBrowse(RateSide side, QWidget *parent)
    : SimpleMasterBrowse(masterOf(side), {.nameWidth = 160, .more = rateListColumns(side)}, parent),
      m_side(side)
{
    // The copy-insert hint differs only in the side's noun.
    offerCopyInsert(side == RateSide::Pay ? QStringLiteral("選択している給与区分をコピーして新規作成します。")
                                          : QStringLiteral("選択している請求区分をコピーして新規作成します。"));
    showRateList(CDS_Q(), side);
    // Only the pay list freezes its first two columns; the billing list scrolls as a whole.
    if (side == RateSide::Pay)
        grid()->setFrozenColumns(2);
}

// Each side opens its own editor subclass, so the pay browse window never opens the billing
// editor.
std::unique_ptr<SimpleMasterEditor> RateCategoryBrowse::createEditor()
{
    if (m_side == RateSide::Pay)
        return std::make_unique<TF_k_kubun_sub>(this);
    return std::make_unique<TF_s_kubun_sub>(this);
}

} // namespace tamarack::masters
