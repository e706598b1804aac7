/*
 * Converts text to and from the connection's bytes and decodes the engine's own messages. Encoding
 * reports the first character the database cannot store, and decoding falls back to CP932.
 */
#include "db/WireText.h"

#include "core/ShiftJis.h"
#include "db/DbError.h"

#include <QStringDecoder>

namespace tamarack::db {

QByteArray toConnectionBytes(const QString &text)
{
    if (auto bytes = encodeForDatabase(text))
        return std::move(*bytes);
    // When no position is reported, the message names the character at position 0.
    const qsizetype at = firstCharNotStorable(text).value_or(0);
    throw DbError(ErrorCategory::Transliteration,
                  QStringLiteral("登録できない文字「%1」が含まれています。").arg(characterAt(text, at)));
}

QString fromConnectionBytes(QByteArrayView bytes)
{
    return decodeCp932(bytes);
}

QString fromEngineText(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return decodeCp932(bytes);
}

} // namespace tamarack::db
