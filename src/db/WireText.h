#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace tamarack::db {

// The connection's character set: SJIS_0208, with the program doing the conversion
// (CP932 forms, NEC codes for the IBM extensions), so text written by the system's
// earlier versions reads back byte for byte.
inline constexpr const char *ConnectionCharset = "SJIS_0208";
inline constexpr unsigned ConnectionCharsetId = 5;

// Text to the connection's bytes; throws a transliteration DbError naming the
// character when the database cannot hold it.
QByteArray toConnectionBytes(const QString &text);
QString fromConnectionBytes(QByteArrayView bytes);

// Text the engine writes itself (messages, which may quote data in the connection's
// character set): UTF-8 when it is valid UTF-8, else CP932.
QString fromEngineText(QByteArrayView bytes);

} // namespace tamarack::db
