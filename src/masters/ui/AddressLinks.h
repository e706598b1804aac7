#pragma once

#include <QString>
#include <QUrl>

namespace tamarack::data { class DataSet; }

namespace tamarack::masters {

// The desktop's browser on a map of the row's address (ADDRESS1 to ADDRESS4 joined).
QUrl mapUrl(data::DataSet &row);
void openMap(data::DataSet &row);
// The desktop's mail program on a new message to the address, with the query given
// ("subject=…&body="). The address is the URI's path: a "?" or "&" typed in it stays there.
QUrl mailUrl(const QString &address, const QString &query = {});
void openMail(const QString &address, const QString &query = {});

} // namespace tamarack::masters
