#include "NumberFormat.h"

#include "FormatCode.h"

#include "core/EraDate.h"

#include <QHash>
#include <QVector>

#include <cmath>

namespace tamarack::reports {

namespace {

using namespace format;

// |x| with 15 significant digits rounded half-up to `decimals` places: {integer digits, fraction digits}.
std::pair<QString, QString> roundedDigits(double x, int decimals)
{
    x = std::fabs(x);
    if (x == 0 || !std::isfinite(x))
        return {QStringLiteral("0"), QString(decimals, u'0')};
    const QString e = QString::number(x, 'e', 14); // d.dddddddddddddde±XX
    const qsizetype ePos = e.indexOf(u'e');
    QString digits = e.left(ePos);
    digits.remove(u'.');
    const int exponent = e.mid(ePos + 1).toInt();
    const int pointPos = exponent + 1;
    QString intPart;
    QString frac;
    if (pointPos <= 0) {
        intPart = QStringLiteral("0");
        frac = QString(-pointPos, u'0') + digits;
    } else if (pointPos >= digits.size()) {
        intPart = digits + QString(pointPos - digits.size(), u'0');
    } else {
        intPart = digits.left(pointPos);
        frac = digits.mid(pointPos);
    }
    bool carry = false;
    if (frac.size() > decimals) {
        carry = frac[decimals] >= u'5';
        frac.truncate(decimals);
    }
    frac = frac.leftJustified(decimals, u'0');
    if (carry) {
        QString all = intPart + frac;
        qsizetype k = all.size() - 1;
        for (; k >= 0; --k) {
            if (all[k] == u'9') {
                all[k] = u'0';
            } else {
                all[k] = QChar(all[k].unicode() + 1);
                break;
            }
        }
        if (k < 0)
            all.prepend(u'1');
        intPart = all.left(all.size() - decimals);
        frac = all.right(decimals);
    }
    while (intPart.size() > 1 && intPart[0] == u'0')
        intPart.remove(0, 1);
    return {intPart, frac};
}

QString generalNumber(double v)
{
    if (v == 0)
        return QStringLiteral("0");
    const double a = std::fabs(v);
    if (a >= 1e11 || a < 1e-9) {
        QString s = QString::number(v, 'E', 5);
        const qsizetype e = s.indexOf(u'E');
        QString mant = s.left(e);
        while (mant.endsWith(u'0'))
            mant.chop(1);
        if (mant.endsWith(u'.'))
            mant.chop(1);
        return mant + s.mid(e);
    }
    const int intDigits = a >= 1 ? int(std::floor(std::log10(a))) + 1 : 1;
    auto [ip, fp] = roundedDigits(a, std::max(0, 10 - intDigits));
    while (fp.endsWith(u'0'))
        fp.chop(1);
    QString s = fp.isEmpty() ? ip : ip + u'.' + fp;
    return v < 0 && s != u"0" ? u'-' + s : s;
}

QString groupThousands(const QString &digits)
{
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += u',';
        out += digits[i];
    }
    return out;
}

QString formatNumberSection(const Section &s, double v, bool withMinus)
{
    const QVector<Token> &t = s.tokens;
    int point = -1;
    int firstInt = -1;
    int lastInt = -1;
    for (int i = 0; i < t.size(); ++i) {
        if (t[i].kind == Tok::Point && point < 0) {
            point = i;
        } else if (isDigitToken(t[i].kind) && point < 0) {
            if (firstInt < 0)
                firstInt = i;
            lastInt = i;
        }
    }
    bool thousands = false;
    int scale = 0;
    int percents = 0;
    bool interleaved = false;
    int zeros = 0;
    int questions = 0;
    int fracCount = 0;
    for (int i = 0; i < t.size(); ++i) {
        const Tok k = t[i].kind;
        if (k == Tok::Percent)
            ++percents;
        if (point >= 0 && i > point && isDigitToken(k))
            ++fracCount;
        if (firstInt < 0 || i < firstInt || (point >= 0 && i > point))
            continue;
        if (k == Tok::Comma) {
            if (i < lastInt)
                thousands = true;
            else
                ++scale;
        } else if (k == Tok::Literal && i < lastInt) {
            interleaved = true;
        } else if (k == Tok::Zero) {
            ++zeros;
        } else if (k == Tok::Question) {
            ++questions;
        }
    }
    double x = std::fabs(v) * std::pow(100.0, percents) / std::pow(1000.0, scale);
    auto [intDigits, fracDigits] = roundedDigits(x, fracCount);
    if (intDigits == u"0")
        intDigits.clear();

    QVector<QString> out(t.size());
    if (firstInt >= 0) {
        if (!interleaved) {
            QString text = intDigits;
            if (text.size() < zeros)
                text = QString(zeros - text.size(), u'0') + text;
            if (thousands)
                text = groupThousands(text);
            if (text.size() < zeros + questions)
                text = QString(zeros + questions - text.size(), u' ') + text;
            out[firstInt] = text;
        } else {
            qsizetype pos = intDigits.size();
            for (int i = lastInt; i >= firstInt; --i) {
                if (t[i].kind == Tok::Literal) {
                    out[i] = t[i].text;
                    continue;
                }
                if (!isDigitToken(t[i].kind))
                    continue;
                QString piece;
                if (pos > 0)
                    piece = intDigits[--pos];
                else if (t[i].kind == Tok::Zero)
                    piece = QStringLiteral("0");
                else if (t[i].kind == Tok::Question)
                    piece = QStringLiteral(" ");
                if (i == firstInt && pos > 0) {
                    piece.prepend(intDigits.left(pos));
                    pos = 0;
                }
                out[i] = piece;
            }
        }
    } else if (!intDigits.isEmpty() && point < 0) {
        // A format without digits ("\"-\"") shows no number at all.
    }
    qsizetype lastSignificant = fracDigits.size() - 1;
    while (lastSignificant >= 0 && fracDigits[lastSignificant] == u'0')
        --lastSignificant;
    int f = 0;
    for (int i = 0; i < t.size(); ++i) {
        if (firstInt >= 0 && i >= firstInt && i <= lastInt && (point < 0 || i < point))
            continue; // done above
        switch (t[i].kind) {
        case Tok::Literal: out[i] = t[i].text; break;
        case Tok::Point: out[i] = QStringLiteral("."); break;
        case Tok::Percent: out[i] = QStringLiteral("%"); break;
        case Tok::General: out[i] = generalNumber(std::fabs(v)); break;
        case Tok::Zero:
        case Tok::Hash:
        case Tok::Question:
            if (f <= lastSignificant || t[i].kind == Tok::Zero)
                out[i] = fracDigits[f];
            else if (t[i].kind == Tok::Question)
                out[i] = QStringLiteral(" ");
            ++f;
            break;
        default: break;
        }
    }
    QString text = out.join(QString());
    if (withMinus && v < 0)
        text.prepend(u'-');
    return text;
}

QString eraInitial(const QString &era)
{
    if (era == u"明治") return QStringLiteral("M");
    if (era == u"大正") return QStringLiteral("T");
    if (era == u"昭和") return QStringLiteral("S");
    if (era == u"平成") return QStringLiteral("H");
    if (era == u"令和") return QStringLiteral("R");
    return era.left(1);
}

QString formatDateSection(const Section &s, double serial)
{
    if (serial < 0)
        return QStringLiteral("########");
    bool showsFraction = false;
    for (const Token &tok : s.tokens)
        showsFraction = showsFraction || (tok.kind == Tok::Date && tok.text.startsWith(u'.'));
    QDateTime dt = fromSerial(serial);
    if (!showsFraction)
        dt = dt.addMSecs(dt.time().msec() >= 500 ? 1000 - dt.time().msec() : -dt.time().msec());
    const QDate d = dt.date();
    const QTime tm = dt.time();
    const std::optional<EraDate> era = toEraDate(d);
    static const QStringList weekdaysJa{QStringLiteral("月"), QStringLiteral("火"), QStringLiteral("水"), QStringLiteral("木"),
                                        QStringLiteral("金"), QStringLiteral("土"), QStringLiteral("日")};
    static const QStringList monthsEn{QStringLiteral("January"), QStringLiteral("February"), QStringLiteral("March"),
                                      QStringLiteral("April"), QStringLiteral("May"), QStringLiteral("June"),
                                      QStringLiteral("July"), QStringLiteral("August"), QStringLiteral("September"),
                                      QStringLiteral("October"), QStringLiteral("November"), QStringLiteral("December")};
    static const QStringList daysEn{QStringLiteral("Monday"), QStringLiteral("Tuesday"), QStringLiteral("Wednesday"),
                                    QStringLiteral("Thursday"), QStringLiteral("Friday"), QStringLiteral("Saturday"),
                                    QStringLiteral("Sunday")};
    const auto two = [](int v) { return QString::number(v).rightJustified(2, u'0'); };
    QString out;
    for (const Token &tok : s.tokens) {
        if (tok.kind == Tok::Literal) {
            out += tok.text;
            continue;
        }
        if (tok.kind != Tok::Date) {
            if (tok.kind == Tok::Point)
                out += u'.';
            else if (tok.kind == Tok::Comma)
                out += u',';
            continue;
        }
        const QString &c = tok.text;
        const int len = int(c.size());
        if (c[0] == u'y') {
            out += len <= 2 ? two(d.year() % 100) : QString::number(d.year());
        } else if (c[0] == u'm') {
            if (len == 1) out += QString::number(d.month());
            else if (len == 2) out += two(d.month());
            else if (len == 3) out += monthsEn[d.month() - 1].left(3);
            else if (len == 4) out += monthsEn[d.month() - 1];
            else out += monthsEn[d.month() - 1].left(1);
        } else if (c[0] == u'n') {
            out += len == 1 ? QString::number(tm.minute()) : two(tm.minute());
        } else if (c[0] == u'd') {
            if (len == 1) out += QString::number(d.day());
            else if (len == 2) out += two(d.day());
            else if (len == 3) out += daysEn[d.dayOfWeek() - 1].left(3);
            else out += daysEn[d.dayOfWeek() - 1];
        } else if (c[0] == u'h') {
            int h = tm.hour();
            if (s.hasAmPm) {
                h %= 12;
                if (h == 0)
                    h = 12;
            }
            out += len == 1 ? QString::number(h) : two(h);
        } else if (c[0] == u's') {
            out += len == 1 ? QString::number(tm.second()) : two(tm.second());
        } else if (c[0] == u'.') {
            out += u'.' + QString::number(tm.msec()).rightJustified(3, u'0').left(len - 1);
        } else if (c == u"ampm") {
            out += tm.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
        } else if (c == u"ap") {
            out += tm.hour() < 12 ? QStringLiteral("A") : QStringLiteral("P");
        } else if (c == u"[h]") {
            out += QString::number(qint64(std::floor(serial * 24 + 1e-9)));
        } else if (c == u"[m]") {
            out += QString::number(qint64(std::floor(serial * 1440 + 1e-9)));
        } else if (c == u"[s]") {
            out += QString::number(qint64(std::llround(serial * 86400)));
        } else if (c[0] == u'g') {
            if (era)
                out += len == 1 ? eraInitial(era->era) : len == 2 ? era->era.left(1) : era->era;
        } else if (c[0] == u'e') {
            if (era)
                out += len == 1 ? QString::number(era->year) : two(era->year);
            else
                out += QString::number(d.year());
        } else if (c[0] == u'a') {
            out += weekdaysJa[d.dayOfWeek() - 1] + (len >= 4 ? QStringLiteral("曜日") : QString());
        }
    }
    return out;
}

const Section *sectionFor(const Format &f, double v, bool *withMinus)
{
    const auto &secs = f.sections;
    *withMinus = false;
    const bool conditional = std::any_of(secs.begin(), secs.end(), [](const Section &s) { return s.condition.has_value(); });
    if (conditional) {
        for (int i = 0; i < secs.size() && i < 3; ++i) {
            if (secs[i].hasAt)
                continue;
            if (!secs[i].condition || secs[i].condition->test(v)) {
                *withMinus = v < 0 && !secs[i].condition;
                return &secs[i];
            }
        }
        return &secs[0];
    }
    int numeric = 0;
    for (const Section &s : secs)
        numeric += s.hasAt && secs.size() > 1 ? 0 : 1;
    if (v < 0 && numeric >= 2)
        return &secs[1];
    if (v == 0 && numeric >= 3)
        return &secs[2];
    *withMinus = v < 0;
    return &secs[0];
}

} // namespace

FormattedValue formatValue(const CellValue &value, const QString &formatCode)
{
    return formatValue(value, parsedFormat(formatCode.isEmpty() ? QStringLiteral("General") : formatCode));
}

FormattedValue formatValue(const CellValue &value, const Format &f)
{
    FormattedValue r;
    switch (value.kind()) {
    case CellValue::Kind::Empty:
        return r;
    case CellValue::Kind::Boolean:
        r.text = value.number() != 0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        return r;
    case CellValue::Kind::Text: {
        r.text = value.text();
        const Section *textSection = nullptr;
        if (f.sections.size() >= 4)
            textSection = &f.sections[3];
        else
            for (const Section &s : f.sections)
                if (s.hasAt)
                    textSection = &s;
        if (textSection) {
            QString out;
            for (const Token &tok : textSection->tokens) {
                if (tok.kind == Tok::At)
                    out += value.text();
                else if (tok.kind == Tok::Literal)
                    out += tok.text;
            }
            r.text = out;
            r.color = textSection->color;
        }
        return r;
    }
    case CellValue::Kind::Number:
        break;
    }
    const double v = value.number();
    r.numeric = true;
    bool withMinus = false;
    const Section *s = sectionFor(f, v, &withMinus);
    r.color = s->color;
    const bool onlyGeneral = s->tokens.size() == 1 && s->tokens[0].kind == Tok::General;
    if (onlyGeneral)
        r.text = generalNumber(withMinus ? v : std::fabs(v));
    else if (s->isDate)
        r.text = formatDateSection(*s, v);
    else if (s->tokens.isEmpty())
        r.text.clear();
    else
        r.text = formatNumberSection(*s, v, withMinus);
    return r;
}

bool isDateFormat(const QString &formatCode)
{
    const Format &f = parsedFormat(formatCode.isEmpty() ? QStringLiteral("General") : formatCode);
    return !f.sections.isEmpty() && f.sections[0].isDate;
}

QString builtinFormatCode(int id)
{
    switch (id) {
    case 1: return QStringLiteral("0");
    case 2: return QStringLiteral("0.00");
    case 3: return QStringLiteral("#,##0");
    case 4: return QStringLiteral("#,##0.00");
    case 9: return QStringLiteral("0%");
    case 10: return QStringLiteral("0.00%");
    case 11: return QStringLiteral("0.00E+00");
    case 12: return QStringLiteral("# ?/?");
    case 13: return QStringLiteral("# ??/??");
    case 14: return QStringLiteral("yyyy/m/d");
    case 15: return QStringLiteral("d-mmm-yy");
    case 16: return QStringLiteral("d-mmm");
    case 17: return QStringLiteral("mmm-yy");
    case 18: return QStringLiteral("h:mm AM/PM");
    case 19: return QStringLiteral("h:mm:ss AM/PM");
    case 20: return QStringLiteral("h:mm");
    case 21: return QStringLiteral("h:mm:ss");
    case 22: return QStringLiteral("yyyy/m/d h:mm");
    case 27: case 57: return QStringLiteral("[$-411]ge.m.d");
    case 28: case 58: return QStringLiteral("[$-411]ggge\"年\"m\"月\"d\"日\"");
    case 30: return QStringLiteral("m/d/yy");
    case 31: return QStringLiteral("yyyy\"年\"m\"月\"d\"日\"");
    case 32: return QStringLiteral("h\"時\"mm\"分\"");
    case 33: return QStringLiteral("h\"時\"mm\"分\"ss\"秒\"");
    case 34: case 55: return QStringLiteral("yyyy\"年\"m\"月\"");
    case 35: case 56: return QStringLiteral("m\"月\"d\"日\"");
    case 37: return QStringLiteral("#,##0 ;(#,##0)");
    case 38: return QStringLiteral("#,##0 ;[Red](#,##0)");
    case 39: return QStringLiteral("#,##0.00;(#,##0.00)");
    case 40: return QStringLiteral("#,##0.00;[Red](#,##0.00)");
    case 45: return QStringLiteral("mm:ss");
    case 46: return QStringLiteral("[h]:mm:ss");
    case 47: return QStringLiteral("mmss.0");
    case 48: return QStringLiteral("##0.0E+0");
    case 49: return QStringLiteral("@");
    default: return QStringLiteral("General");
    }
}

} // namespace tamarack::reports
