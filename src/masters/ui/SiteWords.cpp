/*
 * Reads the company's site word from the first row of the company lookup copy, trimmed, and falls
 * back to "業務" when there is no row or the word is blank.
 */
#include "masters/ui/SiteWords.h"

#include "data/DMdb_lookup.h"
#include "ui/Session.h"

namespace tamarack::masters {

QString siteWord()
{
    data::DataSet &company = ui::Session::current().lookup.CDS_T_KAISYA();
    QString word;
    if (company.isOpen() && !company.isEmpty()) {
        company.first();
        word = company.field(u"GENBA_NAME").asText().trimmed();
    }
    return word.isEmpty() ? QStringLiteral("業務") : word;
}

} // namespace tamarack::masters
