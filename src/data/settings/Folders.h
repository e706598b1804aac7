#pragma once

#include <QString>

namespace tamarack::settings {

// The program's own files (the manual, the service-check tool, fonts) come from the folder of
// the executable; the data (databases, pictures, an installation's own templates) from the data
// folder. Both with a trailing separator.
QString programFolder();
// TAMARACK_HOME when set (installations and tests keep data/ and print/ elsewhere), else the
// program's folder.
QString dataFolder();
// A file of the program, beside the executable.
QString programFile(const QString &name);

// The user's documents folder, without a trailing separator.
QString documentsFolder();

// A relative path written with '/' in the platform's own separators ("data\DATA.FDB" on Windows).
QString nativeRelative(const QString &relative);

} // namespace tamarack::settings
