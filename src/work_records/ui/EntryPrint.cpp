// The entry window's print: the current tab's sheet through the preview.
#include "work_records/ui/Fjisseki_genba_sub.h"

#include "data/dataset/DataSet.h"
#include "reports/ui/Fpreview_vb.h"
#include "ui/Session.h"
#include "work_records/DMdb_jisseki.h"
#include "work_records/report/Fap_jisseki.h"

#include <QTabWidget>

namespace tamarack::work_records {

// Prints the sheet for the current tab. It first posts any pending edit of the record and returns
// if the post fails or the window is not open. It remembers the current record's JISSEKI_ID (none
// when the records are empty), then runs the report inside a block that keeps the dataset's
// controls frozen.
void TF_jisseki_genba_sub::printSheet()
{
    if (!m_opened || !postRecord())
        return;
    data::DataSet &records = m_dm->CDS_JISSEKI_GENBA;
    const Value current = records.isEmpty() ? Value() : records.field(u"JISSEKI_ID").value();
    {
        data::ControlsFreeze freeze(records);
        TF_ap_jisseki ap;
        std::function<void()> action;
        // The tab chooses both the sheet kind and the report method. The lambda captures ap and
        // records by reference, so it must run inside this block while ap still exists.
        switch (entry::Tab(PC_JISSEKI->currentIndex())) {
        case entry::Tab::Both:
            ap.setKind(sheet_kinds::Entry);
            action = [&] { ap.A_JISSEKI_GENBA_MEISAI(records, m_dm->CDS_M_GENBA); };
            break;
        case entry::Tab::Billing:
            ap.setKind(sheet_kinds::EntryBilling);
            action = [&] { ap.A_JISSEKI_GENBA_MEISAI_SEIKYU(records, m_dm->CDS_M_GENBA); };
            break;
        case entry::Tab::Pay:
            ap.setKind(sheet_kinds::EntryPay);
            action = [&] { ap.A_JISSEKI_GENBA_MEISAI_KYUYO(records, m_dm->CDS_M_GENBA); };
            break;
        }
        reports::runReport(
            [&] {
                action();
                return ap.A_AFTER_SYORI();
            },
            ap.kind().caption, ui::messages(), this);
    }
    // Runs once the freeze has ended at the close of the block, to make the remembered record
    // current again.
    if (!current.isNull())
        records.locate(u"JISSEKI_ID", current);
}

} // namespace tamarack::work_records
