#pragma once

#include <QString>

namespace tamarack::settings {

class Config;

// Database string for a file path as the configuration reaches it:
//   embedded              path
//   TCP, "IP"             ip1.ip2.ip3.ip4:path
//   TCP, other            name:path
//   named pipe, "IP"      \\ip1.ip2.ip3.ip4\path
//   named pipe, other     \\name\path
// The same rule serves the business, postal-code and sample databases.
QString connectionString(const Config &config, const QString &path);

// The server is this machine: "IP" with the octets 127.0.0.x, or "NAME" with localhost.
bool isLocalServer(const Config &config);

} // namespace tamarack::settings
