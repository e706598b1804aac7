/*
 * Returns the session lookup's site word, or 業務 when no session exists yet.
 */
#include "work_records/ui/SiteWord.h"

#include "ui/Session.h"
#include "work_records/SiteWordOf.h"

namespace tamarack::work_records {

QString siteWord()
{
    if (!ui::Session::exists())
        return QStringLiteral("業務");
    return siteWordOf(ui::Session::current().lookup);
}

} // namespace tamarack::work_records
