#pragma once

#include <QByteArray>
#include <QString>

namespace tamarack::reports {

// A PDF's text layer maps each embedded glyph back to one character: the lowest code
// point the font maps to that glyph. The Japanese fonts map many glyphs from two code
// points (一 U+4E00 and the Kangxi radical ⼀ U+2F00, the wave dash 〜 and ～, a minus and
// the soft hyphen), so copied text came back as radicals and marks nobody typed.
//
// Returns the TrueType/OpenType file `sfnt` renamed to `family`, whose character map
// leaves out the variant forms (radicals, combining and modifier marks, typographic
// spaces, the soft hyphen, the JIS wave dash) where they share a glyph with an ordinary
// character. Glyphs and metrics are untouched, so text prints exactly as before; painted
// with the original font as the fallback, a variant form still prints from the original
// and copies as itself. Empty when the data is no font we can read.
QByteArray textLayerSafeFont(const QByteArray &sfnt, const QString &family);

} // namespace tamarack::reports
