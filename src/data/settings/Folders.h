#pragma once

#include <QString>

namespace tamarack::settings {

// Folder of the executable with a trailing separator. TAMARACK_HOME overrides it so that
// tests and installations can keep data/ and print/ somewhere else.
QString programFolder();

// The user's documents folder, without a trailing separator.
QString documentsFolder();

// A relative path written with '/' in the platform's own separators ("data\DATA.FDB" on Windows).
QString nativeRelative(const QString &relative);

} // namespace tamarack::settings
