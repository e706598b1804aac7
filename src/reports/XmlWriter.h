#pragma once

#include <QByteArray>
#include <QString>

namespace tamarack::reports::xlsx {

// Minimal escaping for hand-built XML; faster than a stream writer for tens of
// thousands of cells and keeps the output byte-exact between runs.
inline void appendEscaped(QByteArray &out, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    for (char ch : utf8) {
        switch (ch) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\r': out += "&#13;"; break;
        default:
            // Other control characters are not allowed in XML at all.
            if (static_cast<unsigned char>(ch) >= 0x20 || ch == '\t' || ch == '\n')
                out += ch;
        }
    }
}

inline QByteArray escaped(const QString &text)
{
    QByteArray out;
    appendEscaped(out, text);
    return out;
}

inline QByteArray num(double v)
{
    return QByteArray::number(v, 'g', 15);
}

inline QByteArray rgbHex(unsigned int argb)
{
    return QByteArray::number(argb | 0xFF000000u, 16).toUpper().rightJustified(8, '0');
}

} // namespace tamarack::reports::xlsx
