#pragma once

#include <QString>

namespace tamarack::core {

// The start-up password is kept as a salted, stretched hash that fits the company row's
// 20-character column: "$" + 6 characters of salt + 13 of hash (base64url).
QString hashStartupPassword(const QString &password);
bool isHashedPassword(const QString &stored);

// Accepts the typed text when it matches the stored password (hashed, or the clear text an
// older database holds) or the database administrator password.
bool checkStartupPassword(const QString &stored, const QString &typed, const QString &adminPassword);

} // namespace tamarack::core
