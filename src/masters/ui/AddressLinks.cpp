#include "masters/ui/AddressLinks.h"

#include "data/dataset/DataSet.h"

#include <QDesktopServices>
#include <QUrl>

namespace tamarack::masters {

QUrl mapUrl(data::DataSet &row)
{
    QString address;
    for (int i = 1; i <= 4; ++i)
        address += row.field(QStringLiteral("ADDRESS") + QString::number(i)).asText();
    QUrl url(QStringLiteral("https://www.google.com/maps/place/"));
    url.setPath(url.path() + address); // encoded by QUrl, never a second scheme or host
    return url;
}

void openMap(data::DataSet &row)
{
    QDesktopServices::openUrl(mapUrl(row));
}

QUrl mailUrl(const QString &address, const QString &query)
{
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(address.trimmed());
    if (!query.isEmpty())
        url.setQuery(query);
    return url;
}

void openMail(const QString &address, const QString &query)
{
    QDesktopServices::openUrl(mailUrl(address, query));
}

} // namespace tamarack::masters
