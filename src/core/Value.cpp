/*
 * Turns the stored variant into each reader's type by visiting whichever alternative is held.
 * Every reader falls back to empty text, zero or an invalid value for null and for kinds it does
 * not accept, so a mismatch never throws. The text formats are fixed strings and do not depend on
 * the locale.
 */
#include "Value.h"

namespace tamarack {

namespace {
// Overloaded merges the lambdas into one visitor, so std::visit calls the lambda matching the held
// type. The generic `const auto &` lambdas below catch every remaining alternative.
template<class... Ts> struct Overloaded : Ts... { using Ts::operator()...; };
template<class... Ts> Overloaded(Ts...) -> Overloaded<Ts...>;
}

QString Value::toText() const
{
    return std::visit(Overloaded{
        [](std::monostate) { return QString(); },
        [](const QString &s) { return s; },
        [](std::int64_t i) { return QString::number(i); },
        [](Decimal4 d) { return d.toString(); },
        [](const QDateTime &t) {
            // A timestamp exactly at 00:00:00 prints as the date alone (yyyy/MM/dd), so a value
            // built from a QDate reads back as plain date text.
            return t.time() == QTime(0, 0) ? t.toString(QStringLiteral("yyyy/MM/dd"))
                                           : t.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
        },
        [](QTime t) { return t.toString(QStringLiteral("HH:mm:ss")); },
        [](const QByteArray &b) { return QString::fromLatin1(b.toHex()); },
    }, m_v);
}

Decimal4 Value::toDecimal() const
{
    return std::visit(Overloaded{
        [](Decimal4 d) { return d; },
        [](std::int64_t i) { return Decimal4::fromInt(i); },
        [](const QString &s) { return Decimal4::parse(s).value_or(Decimal4()); },
        [](const auto &) { return Decimal4(); },
    }, m_v);
}

std::int64_t Value::toInt() const
{
    return std::visit(Overloaded{
        [](std::int64_t i) { return i; },
        [](Decimal4 d) { return d.truncate(); },
        [](const QString &s) { return std::int64_t(s.trimmed().toLongLong()); },
        [](const auto &) { return std::int64_t(0); },
    }, m_v);
}

QDateTime Value::toDateTime() const
{
    if (const auto *t = std::get_if<QDateTime>(&m_v))
        return *t;
    if (const auto *t = std::get_if<QTime>(&m_v))
        return QDateTime(QDate(1899, 12, 31), *t, Qt::UTC);
    return {};
}

QTime Value::toTime() const
{
    if (const auto *t = std::get_if<QTime>(&m_v))
        return *t;
    if (const auto *t = std::get_if<QDateTime>(&m_v))
        return t->time();
    return {};
}

QByteArray Value::toBytes() const
{
    if (const auto *b = std::get_if<QByteArray>(&m_v))
        return *b;
    if (const auto *s = std::get_if<QString>(&m_v))
        return s->toUtf8();
    return {};
}

} // namespace tamarack
