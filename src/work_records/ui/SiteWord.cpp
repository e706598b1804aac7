#include "work_records/ui/SiteWord.h"

#include "data/DMdb_lookup.h"
#include "data/dataset/DataSet.h"
#include "ui/Session.h"

namespace tamarack::work_records {

QString siteWord()
{
    if (!ui::Session::exists())
        return QStringLiteral("業務");
    data::DataSet &kaisya = ui::Session::current().lookup.CDS_T_KAISYA();
    if (kaisya.isOpen() && !kaisya.isEmpty()) {
        const QString word = kaisya.rowAt(0).value(u"GENBA_NAME").toText();
        if (!word.isEmpty())
            return word;
    }
    return QStringLiteral("業務");
}

} // namespace tamarack::work_records
