/*
 * Opens desktop links for a master row. openMap joins the row's address fields into a Google Maps
 * place path and opens it in the browser. openMail opens a trimmed address as a mailto link.
 */
#include "masters/ui/AddressLinks.h"

#include "data/dataset/DataSet.h"

#include <QDesktopServices>
#include <QUrl>

namespace tamarack::masters {

void openMap(data::DataSet &row)
{
    QString address;
    // The four parts are concatenated as they stand, with no separator between them.
    for (int i = 1; i <= 4; ++i)
        address += row.field(QStringLiteral("ADDRESS") + QString::number(i)).asText();
    QUrl url(QStringLiteral("https://www.google.com/maps/place/"));
    url.setPath(url.path() + address); // encoded by QUrl, never a second scheme or host
    QDesktopServices::openUrl(url);
}

void openMail(const QString &address)
{
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(address.trimmed());
    QDesktopServices::openUrl(url);
}

} // namespace tamarack::masters
