#pragma once

#include <QString>

namespace tamarack {

// Puts `from` in the place of `to` in one step (replacing what is there): at every instant
// `to` names either the old file or the new one, never nothing. False when it could not.
bool replaceFile(const QString &from, const QString &to);

} // namespace tamarack
