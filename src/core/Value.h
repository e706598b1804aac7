#pragma once

#include "Decimal4.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <cstdint>
#include <variant>

namespace tamarack {

// One field value. Null is its own state (std::monostate), never zero;
// timestamps are naive and always carried as Qt::UTC so no zone rule can move them.
class Value {
public:
    using Storage = std::variant<std::monostate, QString, std::int64_t, Decimal4, QDateTime, QTime, QByteArray>;

    Value() = default;
    Value(const QString &s) : m_v(s) {}
    Value(const char *) = delete; // say QStringLiteral or u""_s
    Value(std::int64_t i) : m_v(i) {}
    Value(int i) : m_v(std::int64_t(i)) {}
    Value(Decimal4 d) : m_v(d) {}
    Value(const QDateTime &t) : m_v(asNaive(t)) {}
    Value(QDate d) : m_v(QDateTime(d, QTime(0, 0), Qt::UTC)) {}
    Value(QTime t) : m_v(t) {}
    Value(const QByteArray &b) : m_v(b) {}

    bool isNull() const { return std::holds_alternative<std::monostate>(m_v); }
    const Storage &storage() const { return m_v; }

    // Readers treat null as empty text / zero.
    QString toText() const;
    Decimal4 toDecimal() const;
    std::int64_t toInt() const;
    QDateTime toDateTime() const; // invalid when null
    QDate toDate() const { return toDateTime().date(); }
    QTime toTime() const;
    QByteArray toBytes() const;

    // Exact comparison: null equals only null; text is compared as stored.
    bool operator==(const Value &o) const { return m_v == o.m_v; }

    static QDateTime asNaive(const QDateTime &t)
    {
        if (!t.isValid() || t.timeSpec() == Qt::UTC)
            return t;
        return QDateTime(t.date(), t.time(), Qt::UTC);
    }

private:
    Storage m_v;
};

} // namespace tamarack
