#pragma once

#include <QStringList>

namespace tamarack::settings { class Config; }

namespace tamarack::data {

// A fresh installation has no database files yet: create the business and postal-code
// databases the configuration points at, when they are local files that do not exist.
// Returns the files created; throws SchemaError when one cannot be made.
QStringList createMissingDatabases(const settings::Config &config);

} // namespace tamarack::data
