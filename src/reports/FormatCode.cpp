/*
 * Turns a spreadsheet number-format code into sections of tokens that the formatting code walks.
 * parsedFormat cuts the code at semicolons that are outside quotes and brackets and not escaped.
 * parseSection then scans each piece from left to right into tokens and section flags (colour,
 * condition, date, text placeholder, AM/PM). Finally it renames minute codes. Results are kept per
 * thread in a cache keyed by the exact code string, so each distinct code is parsed once per
 * thread.
 */
#include "FormatCode.h"

#include <QHash>
#include <QStringList>

namespace tamarack::reports::format {

namespace {

// Looks up a bracketed colour word case-insensitively, so "[Red]" and "[RED]" match the same
// entry. Any other word yields nullopt, and the bracket then adds nothing to the section.
std::optional<QRgb> colorByName(const QString &name)
{
    static const QHash<QString, QRgb> colors{
        {QStringLiteral("black"), 0xFF000000}, {QStringLiteral("white"), 0xFFFFFFFF},
        {QStringLiteral("red"), 0xFFFF0000},   {QStringLiteral("green"), 0xFF00FF00},
        {QStringLiteral("blue"), 0xFF0000FF},  {QStringLiteral("yellow"), 0xFFFFFF00},
        {QStringLiteral("magenta"), 0xFFFF00FF}, {QStringLiteral("cyan"), 0xFF00FFFF},
    };
    const auto it = colors.constFind(name.toLower());
    if (it == colors.constEnd())
        return std::nullopt;
    return it.value();
}

// Quotes and backslash escapes are copied through unchanged, so a ";" inside "..." or written as
// \; stays in its section for parseSection to read as text. The last piece is always appended. A
// code without separators therefore gives one section, and a trailing ";" gives an empty last
// section: "0;(0);" yields "0", "(0)" and "".
QStringList splitSections(const QString &code)
{
    QStringList parts;
    QString current;
    bool quoted = false;
    bool bracket = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (quoted) {
            current += c;
            if (c == u'"')
                quoted = false;
        } else if (c == u'\\' && i + 1 < code.size()) {
            current += c;
            current += code[++i];
        } else if (c == u'"') {
            quoted = true;
            current += c;
        } else if (c == u'[') {
            bracket = true;
            current += c;
        } else if (c == u']') {
            bracket = false;
            current += c;
        } else if (c == u';' && !bracket) {
            parts << current;
            current.clear();
        } else {
            current += c;
        }
    }
    parts << current;
    return parts;
}

// Appends to the previous token when it is also a literal, so a run such as "kg" becomes one
// Literal token rather than one token per character.
void addLiteral(Section &s, const QString &text)
{
    if (!s.tokens.isEmpty() && s.tokens.last().kind == Tok::Literal)
        s.tokens.last().text += text;
    else
        s.tokens.append({Tok::Literal, text});
}

// Each branch consumes one construct and moves i past it; anything not recognised falls to the
// last branch as literal text.
Section parseSection(const QString &src)
{
    Section s;
    const qsizetype n = src.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = src[i];
        const QChar lower = c.toLower();
        if (c == u'"') {
            const qsizetype end = src.indexOf(u'"', i + 1);
            // An unclosed quote takes the rest of the section as text.
            addLiteral(s, src.mid(i + 1, (end < 0 ? n : end) - i - 1));
            i = end < 0 ? n : end + 1;
        } else if (c == u'\\') {
            if (i + 1 < n)
                addLiteral(s, QString(src[i + 1]));
            i += 2;
        } else if (c == u'_') {
            addLiteral(s, QStringLiteral(" "));
            i += 2;
        } else if (c == u'*') {
            i += 2;
        } else if (c == u'[') {
            const qsizetype end = src.indexOf(u']', i + 1);
            const QString inner = src.mid(i + 1, (end < 0 ? n : end) - i - 1);
            i = end < 0 ? n : end + 1;
            const QString li = inner.toLower();
            // "[$kg]" or "[$kg-...]" adds the text between $ and the dash (or the bracket's end)
            // as a literal; with nothing between them nothing is added.
            if (inner.startsWith(u'$')) {
                const qsizetype dash = inner.indexOf(u'-');
                const QString symbol = inner.mid(1, (dash < 0 ? inner.size() : dash) - 1);
                if (!symbol.isEmpty())
                    addLiteral(s, symbol);
            } else if (li == u"h" || li == u"hh" || li == u"m" || li == u"mm" || li == u"s" || li == u"ss") {
                // Bracketed hour, minute or second codes keep only their letter, so "[HH]" becomes
                // the Date token "[h]" and "[ss]" becomes "[s]".
                s.tokens.append({Tok::Date, u'[' + li.left(1) + u']'});
                s.isDate = true;
            } else if (!inner.isEmpty() && (inner[0] == u'<' || inner[0] == u'>' || inner[0] == u'=')) {
                // The operator is the leading run of <, > and =, and the rest is read as the
                // number: "[<=100]" gives op "<=" and value 100.
                qsizetype k = 0;
                while (k < inner.size() && (inner[k] == u'<' || inner[k] == u'>' || inner[k] == u'='))
                    ++k;
                s.condition = Condition{inner.left(k), inner.mid(k).toDouble()};
            } else if (const auto col = colorByName(inner)) {
                s.color = col;
            }
            // [DBNum1], [Color10] and the like: ignored.
        } else if (src.mid(i, 7).compare(u"General", Qt::CaseInsensitive) == 0) {
            s.tokens.append({Tok::General, {}});
            i += 7;
        } else if (src.mid(i, 4) == u"G/標準") {
            s.tokens.append({Tok::General, {}});
            i += 4;
        } else if (c == u'0' || c == u'#' || c == u'?') {
            s.tokens.append({c == u'0' ? Tok::Zero : c == u'#' ? Tok::Hash : Tok::Question, {}});
            ++i;
        } else if (c == u'.') {
            // Only after a date code has been seen does a point followed by zeros become a
            // fraction of a second: "ss.00" gives the Date token ".00". Before any date code, or
            // with no zero after it, the point is a decimal point.
            if (s.isDate && i + 1 < n && src[i + 1] == u'0') {
                qsizetype k = i + 1;
                while (k < n && src[k] == u'0')
                    ++k;
                s.tokens.append({Tok::Date, src.mid(i, k - i)});
                i = k;
            } else {
                s.tokens.append({Tok::Point, {}});
                ++i;
            }
        } else if (c == u',') {
            s.tokens.append({Tok::Comma, {}});
            ++i;
        } else if (c == u'%') {
            s.tokens.append({Tok::Percent, {}});
            ++i;
        } else if (c == u'@') {
            s.tokens.append({Tok::At, {}});
            s.hasAt = true;
            ++i;
        } else if (src.mid(i, 5).compare(u"AM/PM", Qt::CaseInsensitive) == 0) {
            s.tokens.append({Tok::Date, QStringLiteral("ampm")});
            s.hasAmPm = true;
            s.isDate = true;
            i += 5;
        } else if (src.mid(i, 3).compare(u"A/P", Qt::CaseInsensitive) == 0) {
            s.tokens.append({Tok::Date, QStringLiteral("ap")});
            s.hasAmPm = true;
            s.isDate = true;
            i += 3;
        } else if (lower == u'y' || lower == u'm' || lower == u'd' || lower == u'h' || lower == u's' || lower == u'g'
                   || lower == u'e' || (lower == u'a' && src.mid(i, 3).toLower() == u"aaa")) {
            // Each run of one date letter, in either case, becomes one lowercase token: "YYYY"
            // gives "yyyy". "a" counts only when "aaa" starts here.
            qsizetype k = i;
            while (k < n && src[k].toLower() == lower)
                ++k;
            s.tokens.append({Tok::Date, QString(k - i, lower)});
            s.isDate = true;
            i = k;
        } else {
            addLiteral(s, QString(c));
            ++i;
        }
    }
    // "m" right after an hour or right before a second is a minute.
    if (s.isDate) {
        // previous holds the index of the last Date token seen, and only the first Date token
        // after an "m" is checked for seconds. "h:mm" turns "mm" into "nn" because previous is
        // "h", and "mm:ss" does so because the next token is "ss". "yyyy/mm/dd" keeps "mm" as a
        // month.
        int previous = -1;
        for (int t = 0; t < s.tokens.size(); ++t) {
            Token &tok = s.tokens[t];
            if (tok.kind != Tok::Date)
                continue;
            // Only "m" and "mm" can be minutes; three or more m's name a month.
            if (tok.text.startsWith(u'm') && tok.text.size() <= 2) {
                bool minute = previous >= 0
                    && (s.tokens[previous].text.startsWith(u'h') || s.tokens[previous].text == u"[h]");
                for (int u = t + 1; !minute && u < s.tokens.size(); ++u) {
                    if (s.tokens[u].kind != Tok::Date)
                        continue;
                    minute = s.tokens[u].text.startsWith(u's');
                    break;
                }
                if (minute)
                    tok.text = tok.text.size() == 1 ? QStringLiteral("n") : QStringLiteral("nn");
            }
            previous = t;
        }
    }
    return s;
}

} // namespace

const Format &parsedFormat(const QString &code)
{
    // thread_local gives each thread its own cache, so the reference returned points into the
    // calling thread's cache.
    thread_local QHash<QString, Format> cache;
    const auto it = cache.constFind(code);
    if (it != cache.constEnd())
        return it.value();
    Format f;
    for (const QString &part : splitSections(code))
        f.sections.append(parseSection(part));
    // The cache is emptied once it holds more than 2000 codes, so it never exceeds 2001 entries.
    if (cache.size() > 2000)
        cache.clear();
    return cache.insert(code, f).value();
}


} // namespace tamarack::reports::format
