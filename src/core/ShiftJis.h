#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

namespace tamarack {

// Two Shift-JIS worlds meet here. Files the program reads and writes (CSV,
// postal data, scripts) are CP932, the Windows code page. The database's
// character set is SJIS_0208: JIS X 0201 (ASCII with 0x5C = ¥ and 0x7E = ‾,
// half-width katakana) and JIS X 0208, nothing else — no NEC or IBM extension
// characters (①, Ⅰ, ㈱, 髙, 﨑), no emoji. The same bytes decode differently:
// CP932's 0x8160 is U+FF5E "～", SJIS_0208's is U+301C "〜".

// CP932 bytes to text; a byte sequence CP932 does not define becomes U+FFFD
// (which the SJIS_0208 check then rejects, instead of a silent control code).
QString decodeCp932(QByteArrayView bytes);

// Text to CP932 bytes. JIS X 0208 forms are written as the CP932 bytes of the
// same cell ("〜" as 0x81 0x60), ¥ as 0x5C and ‾ as 0x7E, so everything the
// database can hold can be written. nullopt when some character has no CP932
// form (emoji, €, é); firstCharNotInCp932 tells which.
std::optional<QByteArray> encodeCp932(const QString &text);
std::optional<qsizetype> firstCharNotInCp932(const QString &text);

// Windows and input-method code points to their JIS X 0208 forms, on the way
// into the database: ～ U+FF5E→U+301C, － U+FF0D→U+2212, ∥ U+2225→U+2016,
// ￠ U+FFE0→U+00A2, ￡ U+FFE1→U+00A3, ￢ U+FFE2→U+00AC, ＼ U+FF3C→U+005C,
// — U+2014→U+2015. Everything else is left alone.
QString toJisForms(QString text);

// The reverse for the first six (JIS X 0208 forms to the Windows forms), for
// text shown or handed to Windows programs.
QString toWindowsForms(QString text);

// Index (in UTF-16 units) of the first character that the SJIS_0208 character
// set cannot hold once toJisForms has been applied; nullopt when all fit.
std::optional<qsizetype> firstCharNotInSjis0208(const QString &text);

// Whether one code point fits SJIS_0208 as it is (no mapping applied).
bool isInSjis0208(char32_t codePoint);

// The whole character at index (both halves of a surrogate pair), for messages.
QString characterAt(const QString &text, qsizetype index);

} // namespace tamarack
