#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

namespace tamarack {

// Files the program reads and writes (CSV, postal data, scripts) and the text
// the database holds are CP932 bytes, the Windows code page. The database's
// character set is declared SJIS_0208 but is only asked to check that bytes are
// well-formed: the program converts, so the engine's own table (which reads
// 0x8160 as U+301C "〜" and has no NEC characters) never applies.

// CP932 bytes to text; a byte sequence CP932 does not define becomes U+FFFD
// (which has no CP932 form, so it is never written back silently).
QString decodeCp932(QByteArrayView bytes);

// Text to CP932 bytes. JIS X 0208 forms are written as the CP932 bytes of the
// same cell ("〜" as 0x81 0x60, as other systems type it), ¥ as 0x5C and ‾ as 0x7E. nullopt when some character has no CP932
// form (emoji, €, é); firstCharNotInCp932 tells which.
std::optional<QByteArray> encodeCp932(const QString &text);
std::optional<qsizetype> firstCharNotInCp932(const QString &text);

// Text to the bytes the database keeps. The connection speaks SJIS_0208 and the
// engine stores the bytes it is given as long as they are well-formed Shift-JIS,
// so CP932 text (NEC row 13 such as ①, half-width kana, 0x8160 for ～) is kept
// byte for byte. The engine refuses lead bytes 0xF0 and above: user-defined
// characters, and the IBM extensions (0xFA40-0xFC4B), which are written as their
// NEC-selected codes (rows 89-92, 0xED40-0xEEFC) or row 13 where one exists.
// nullopt when some character has no storable form; firstCharNotStorable tells which.
std::optional<QByteArray> encodeForDatabase(const QString &text);
std::optional<qsizetype> firstCharNotStorable(const QString &text);

// The whole character at index (both halves of a surrogate pair), for messages.
QString characterAt(const QString &text, qsizetype index);

} // namespace tamarack
