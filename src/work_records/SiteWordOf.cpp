/*
 * Returns the word the company settings give for a site, taken from the first company row's
 * GENBA_NAME, or 業務 when that table is closed, empty or the value is blank.
 */
#include "SiteWordOf.h"

#include "data/DMdb_lookup.h"
#include "data/dataset/DataSet.h"

namespace tamarack::work_records {

QString siteWordOf(data::DM_db_lookup &lookup)
{
    data::DataSet &kaisya = lookup.CDS_T_KAISYA();
    if (kaisya.isOpen() && !kaisya.isEmpty()) {
        const QString word = kaisya.rowAt(0).value(u"GENBA_NAME").toText();
        if (!word.isEmpty())
            return word;
    }
    return QStringLiteral("業務");
}

} // namespace tamarack::work_records
