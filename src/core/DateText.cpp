/*
 * Reads dates typed as "yyyy/m/d", optionally followed by a time after a space, and rewrites them
 * in the program's format. It also reads times typed through a mask. Digit counts and characters
 * are checked here, with -1 as the failure value, and value ranges are left to QDate and QTime.
 */
#include "DateText.h"

#include <QStringView>
#include <QTime>

#include <algorithm>

namespace tamarack {

namespace {

// ASCII digits only, minDigits..maxDigits of them; full-width digits do not count.
int readNumber(QStringView part, int minDigits, int maxDigits)
{
    if (part.size() < minDigits || part.size() > maxDigits)
        return -1;
    int value = 0;
    for (QChar c : part) {
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

bool isTimeOfDay(QStringView text)
{
    const auto parts = text.split(u':');
    if (parts.size() < 2 || parts.size() > 3)
        return false;
    const int h = readNumber(parts[0], 1, 2);
    const int m = readNumber(parts[1], 1, 2);
    // Seconds default to 0; QTime::isValid then rejects hours of 24 or more and minutes or seconds
    // of 60 or more.
    const int s = parts.size() == 3 ? readNumber(parts[2], 1, 2) : 0;
    return h >= 0 && m >= 0 && s >= 0 && QTime::isValid(h, m, s);
}

} // namespace

QDate parseDateText(const QString &text)
{
    QStringView rest = QStringView(text).trimmed();
    // Only the first space splits the text, and everything after it must be a whole time of day,
    // so "2024/6/5 abc" gives no date at all.
    const qsizetype space = rest.indexOf(u' ');
    if (space >= 0) {
        if (!isTimeOfDay(rest.mid(space + 1).trimmed()))
            return {};
        rest = rest.left(space);
    }
    const auto parts = rest.split(u'/');
    if (parts.size() != 3)
        return {};
    // A four-digit year: "24/6/5" is not guessed into a century.
    const int y = readNumber(parts[0], 4, 4);
    const int m = readNumber(parts[1], 1, 2);
    const int d = readNumber(parts[2], 1, 2);
    // A month or day of 0 passes here and QDate rejects it; y < 1 rejects "0000".
    if (y < 1 || m < 0 || d < 0)
        return {};
    return QDate(y, m, d); // invalid for month 13, June 31 and the like
}

QString GetDateStr(const QString &text)
{
    const QDate date = parseDateText(text);
    return date.isValid() ? date.toString(DateFormat) : text;
}

std::optional<MaskedTime> readMaskedTime(const QString &text)
{
    // Empty text also counts as cleared, since all_of holds over no characters.
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return c == u' ' || c == u':'; }))
        return MaskedTime{true, {}};
    const auto read = [](const QString &t) {
        for (const QString &format : {QStringLiteral("H:m:s"), QStringLiteral("H:m")}) {
            const QTime time = QTime::fromString(t, format);
            if (time.isValid())
                return time;
        }
        return QTime();
    };
    QTime time = read(text.trimmed());
    if (!time.isValid())
        time = read(QString(text).replace(u' ', u'0'));
    if (!time.isValid())
        return std::nullopt;
    return MaskedTime{false, time};
}

} // namespace tamarack
