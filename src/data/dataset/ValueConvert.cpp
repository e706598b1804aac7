/*
 * Converts between values and field types in three directions. coerceToField brings values written
 * by code to the field's type and throws when it cannot. parseFieldText turns typed text into a
 * value or a user-facing refusal message, applying the stored-column limits. fieldText and
 * formatNumber render values as display or edit text. The text parsers below serve both coercion
 * and typed input, so a change to one changes both paths.
 */
#include "ValueConvert.h"

#include "DataSetTypes.h"
#include "NumberLimits.h"

#include <QDateTime>
#include <QStringList>
#include <array>

namespace tamarack::data {

namespace {

// A time of day stored as a timestamp lies on this day.
const QDate kTimeOnlyDay(1899, 12, 31);

QString typeName(FieldType t)
{
    switch (t) {
    // Used only in mismatch messages.
    case FieldType::Text: return QStringLiteral("text");
    case FieldType::Decimal: return QStringLiteral("decimal");
    case FieldType::Integer: return QStringLiteral("integer");
    case FieldType::Timestamp: return QStringLiteral("timestamp");
    case FieldType::Time: return QStringLiteral("time");
    case FieldType::Blob: return QStringLiteral("blob");
    }
    return {};
}

[[noreturn]] void mismatch(const FieldDef &field, const Value &value)
{
    throw DataSetError(QStringLiteral("Field %1 (%2) cannot take the value '%3'")
                           .arg(field.name, typeName(field.type), value.toText()));
}

std::optional<std::int64_t> parseInteger(const QString &text)
{
    // Commas are removed wherever they appear, so "1,2,3" parses as 123.
    QString t = text.trimmed();
    t.remove(QLatin1Char(','));
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    return ok ? std::optional<std::int64_t>(n) : std::nullopt;
}

std::optional<QDateTime> parseTimestamp(const QString &text)
{
    // Tried in order; the first format that yields a valid timestamp wins.
    static const std::array formats = {
        QStringLiteral("yyyy/M/d H:mm:ss"), QStringLiteral("yyyy/M/d H:mm"), QStringLiteral("yyyy/M/d"),
        QStringLiteral("yyyy-M-d H:mm:ss"), QStringLiteral("yyyy-M-d H:mm"), QStringLiteral("yyyy-M-d"),
        QStringLiteral("yyyy-M-dTH:mm:ss"),
    };
    const QString t = text.trimmed();
    for (const QString &f : formats) {
        QDateTime dt = QDateTime::fromString(t, f);
        if (dt.isValid())
            return QDateTime(dt.date(), dt.time(), Qt::UTC);
    }
    return std::nullopt;
}

std::optional<QTime> parseTime(const QString &text)
{
    const QString t = text.trimmed();
    // Seconds are optional.
    for (const QString &f : {QStringLiteral("H:mm:ss"), QStringLiteral("H:mm")}) {
        QTime time = QTime::fromString(t, f);
        if (time.isValid())
            return time;
    }
    return std::nullopt;
}

} // namespace

Value coerceToField(const FieldDef &field, const Value &value)
{
    if (value.isNull())
        return value;
    const auto &s = value.storage();
    switch (field.type) {
    case FieldType::Text:
        // Bytes become text decoded as UTF-8.
        if (const auto *b = std::get_if<QByteArray>(&s))
            return QString::fromUtf8(*b);
        if (std::holds_alternative<QString>(s))
            return value;
        return value.toText();
    case FieldType::Decimal:
        if (std::holds_alternative<Decimal4>(s))
            return value;
        if (const auto *i = std::get_if<std::int64_t>(&s))
            return Decimal4::fromInt(*i);
        if (const auto *t = std::get_if<QString>(&s)) {
            if (auto d = Decimal4::parse(t->trimmed()))
                return *d;
        }
        mismatch(field, value);
    case FieldType::Integer:
        if (std::holds_alternative<std::int64_t>(s))
            return value;
        if (const auto *d = std::get_if<Decimal4>(&s)) {
            // Converts only when there is no fractional part: Decimal4 5 becomes 5, while 5.5
            // falls through to a mismatch.
            if (d->raw() % Decimal4::Scale == 0)
                return d->truncate();
        }
        if (const auto *t = std::get_if<QString>(&s)) {
            if (auto i = parseInteger(*t))
                return *i;
        }
        mismatch(field, value);
    case FieldType::Timestamp:
        if (std::holds_alternative<QDateTime>(s))
            return value;
        // A bare time of day becomes a timestamp on kTimeOnlyDay.
        if (const auto *t = std::get_if<QTime>(&s))
            return QDateTime(kTimeOnlyDay, *t, Qt::UTC);
        if (const auto *t = std::get_if<QString>(&s)) {
            if (auto dt = parseTimestamp(*t))
                return *dt;
        }
        mismatch(field, value);
    case FieldType::Time:
        if (std::holds_alternative<QTime>(s))
            return value;
        // A timestamp becomes a time by dropping its date.
        if (const auto *dt = std::get_if<QDateTime>(&s))
            return dt->time();
        if (const auto *t = std::get_if<QString>(&s)) {
            if (auto time = parseTime(*t))
                return *time;
        }
        mismatch(field, value);
    case FieldType::Blob:
        if (std::holds_alternative<QByteArray>(s))
            return value;
        if (const auto *t = std::get_if<QString>(&s))
            return t->toUtf8();
        mismatch(field, value);
    }
    // Reached only for a type value outside the enum.
    mismatch(field, value);
}

TextParse parseFieldText(const FieldDef &field, const QString &text)
{
    // Text keeps its spaces; only truly empty text becomes null.
    if (field.type == FieldType::Text)
        return {text.isEmpty() ? Value() : Value(text), {}};
    if (text.trimmed().isEmpty())
        return {Value(), {}};
    auto refuse = [&](const QString &what) {
        return TextParse{std::nullopt, QStringLiteral("「%1」は%2として正しくありません。").arg(text, what)};
    };
    switch (field.type) {
    case FieldType::Decimal:
        if (auto d = Decimal4::parse(text.trimmed())) {
            // Both signs are checked against the same maximum.
            if (*d > MaxStoredDecimal || -*d > MaxStoredDecimal)
                return {std::nullopt, valueTooLargeMessage()};
            return {Value(*d), {}};
        }
        return refuse(QStringLiteral("数値"));
    case FieldType::Integer:
        if (auto i = parseInteger(text)) {
            // parseInteger accepts the full 64-bit range, so the narrower range of an INTEGER
            // column is enforced here.
            if (*i > MaxStoredInteger || *i < MinStoredInteger)
                return {std::nullopt, valueTooLargeMessage()};
            return {Value(*i), {}};
        }
        return refuse(QStringLiteral("整数"));
    case FieldType::Timestamp:
        if (auto dt = parseTimestamp(text))
            return {Value(*dt), {}};
        return refuse(QStringLiteral("日付"));
    case FieldType::Time:
        if (auto t = parseTime(text))
            return {Value(*t), {}};
        return refuse(QStringLiteral("時刻"));
    // Blob fields fall through to the final refusal, since typed text is not accepted for them.
    case FieldType::Blob:
    case FieldType::Text:
        break;
    }
    return {std::nullopt, QStringLiteral("この項目には文字を入力できません。")};
}

QString fieldText(const FieldDef &field, const Value &value, bool forDisplay)
{
    if (value.isNull())
        return {};
    // The display format applies only when displaying; edit text always uses plain toText.
    const bool formatted = forDisplay && !field.displayFormat.isEmpty();
    const auto &s = value.storage();
    if (formatted) {
        if (const auto *d = std::get_if<Decimal4>(&s))
            return formatNumber(*d, field.displayFormat);
        if (const auto *i = std::get_if<std::int64_t>(&s))
            return formatNumber(Decimal4::fromInt(*i), field.displayFormat);
        if (const auto *dt = std::get_if<QDateTime>(&s))
            return dt->toString(field.displayFormat);
        if (const auto *t = std::get_if<QTime>(&s))
            return t->toString(field.displayFormat);
    }
    return value.toText();
}

QString formatNumber(Decimal4 number, const QString &format)
{
    if (format.isEmpty())
        return number.toString();
    // Any comma anywhere in the format turns on grouping.
    const bool grouping = format.contains(QLatin1Char(','));
    const qsizetype dot = format.indexOf(QLatin1Char('.'));
    int minDecimals = 0;
    int maxDecimals = 0;
    if (dot >= 0) {
        // Digits after the first '.' are counted: each '0' is a required decimal, each '#' an
        // optional one, and the first other character ends the count.
        for (qsizetype i = dot + 1; i < format.size(); ++i) {
            const QChar c = format.at(i);
            if (c == QLatin1Char('0'))
                ++minDecimals, ++maxDecimals;
            else if (c == QLatin1Char('#'))
                ++maxDecimals;
            else
                break;
        }
    }
    // Decimal4 holds four places, so more cannot be shown.
    maxDecimals = std::min(maxDecimals, 4);
    minDecimals = std::min(minDecimals, maxDecimals);

    // Round half away from zero to maxDecimals, in units of 10^-maxDecimals.
    std::int64_t unit = 1;
    // unit = 10^(4 - maxDecimals). For example, raw 123456 (12.3456) with "0.00" gives unit 100
    // and scaled = (123456 + 50) / 100 = 1235, which prints as "12.35".
    for (int i = maxDecimals; i < 4; ++i)
        unit *= 10;
    const bool negative = number.raw() < 0;
    // Negating in unsigned arithmetic keeps the most negative raw value from overflowing.
    const std::uint64_t magnitude = negative ? std::uint64_t(0) - std::uint64_t(number.raw()) : std::uint64_t(number.raw());
    const std::uint64_t scaled = (magnitude + std::uint64_t(unit / 2)) / std::uint64_t(unit);

    std::uint64_t fracScale = 1;
    for (int i = 0; i < maxDecimals; ++i)
        fracScale *= 10;
    QString whole = QString::number(scaled / fracScale);
    QString frac = maxDecimals > 0 ? QString::number(scaled % fracScale).rightJustified(maxDecimals, QLatin1Char('0'))
                                   : QString();
    // Trailing zeros are trimmed down to the required count: 12.5 with "#,##0.##" gives frac "50",
    // which becomes "5".
    while (frac.size() > minDecimals && frac.endsWith(QLatin1Char('0')))
        frac.chop(1);
    if (grouping) {
        // Commas are inserted every three digits from the right, so "1234567" becomes "1,234,567".
        for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
            whole.insert(i, QLatin1Char(','));
    }
    QString out = whole;
    if (!frac.isEmpty())
        out += QLatin1Char('.') + frac;
    // A negative that rounds to zero prints without a sign: raw -10 with "0" gives scaled (10 +
    // 5000) / 10000 = 0, which prints as "0".
    if (negative && scaled != 0)
        out.prepend(QLatin1Char('-'));
    return out;
}

} // namespace tamarack::data
