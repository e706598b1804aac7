#pragma once

#include <QString>

namespace tamarack::data { class DataSet; }

namespace tamarack::masters {

// The desktop's browser on a map of the row's address (ADDRESS1 to ADDRESS4 joined).
void openMap(data::DataSet &row);
// The desktop's mail program on a new message to the address.
void openMail(const QString &address);

} // namespace tamarack::masters
