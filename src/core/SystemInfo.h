#pragma once

#include <QString>

namespace tamarack {

// This machine's official host name: the canonical name a lookup of the local
// host name gives, or the local name itself when the lookup fails.
QString GET_MY_HOST_NAME();

// The user's personal documents folder.
QString GetMyDocFolderPath();

// The product version, e.g. "0.1.0".
QString GetProductVersion();

} // namespace tamarack
