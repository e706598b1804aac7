#pragma once

#include <QColor>
#include <QString>
#include <QVector>
#include <optional>

// The parts of a number-format code, parsed once and cached; used by NumberFormat.cpp.
namespace tamarack::reports::format {

enum class Tok { Literal, Zero, Hash, Question, Point, Comma, Percent, At, General, Date };

struct Token {
    Tok kind;
    QString text; // literal text, or the date code ("yyyy", "m", "n" for minutes, "h", "ampm", "[h]", ".00")
};

struct Condition {
    QString op;
    double value = 0;
    bool test(double v) const
    {
        if (op == u"<") return v < value;
        if (op == u"<=") return v <= value;
        if (op == u">") return v > value;
        if (op == u">=") return v >= value;
        if (op == u"=") return v == value;
        if (op == u"<>") return v != value;
        return true;
    }
};

struct Section {
    QVector<Token> tokens;
    std::optional<QRgb> color;
    std::optional<Condition> condition;
    bool isDate = false;
    bool hasAt = false;
    bool hasAmPm = false;
};

struct Format {
    QVector<Section> sections;
};

inline bool isDigitToken(Tok k)
{
    return k == Tok::Zero || k == Tok::Hash || k == Tok::Question;
}

// The sections of a code (positive; negative; zero; text), cached per code.
const Format &parsedFormat(const QString &code);

} // namespace tamarack::reports::format
