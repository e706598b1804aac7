// 計算の内訳 of the entry window's current record.
#include "work_records/ui/Fjisseki_genba_sub.h"

#include "ui/CalcTraceDialog.h"
#include "work_records/DMdb_jisseki.h"

namespace tamarack::work_records {

void TF_jisseki_genba_sub::explainRecord()
{
    data::DataSet &records = m_dm->CDS_JISSEKI_GENBA;
    if (records.isEmpty())
        return;
    // The record as shown, typed values included: nothing is posted or written.
    const CalcTrace trace = m_dm->explainCurrentRecord();
    const QString subject = QStringLiteral("%1 %2 %3").arg(records.field(u"JISSEKI_DATE").text(),
                                                            records.field(u"SYAIN_ID").text(),
                                                            records.field(u"SYAIN_NAME").asText());
    ui::CalcTraceDialog::showModal(this, subject, trace.text());
}

} // namespace tamarack::work_records
