#include "ShiftJis.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>

#include <memory>
#include <stdexcept>
#include <unordered_map>

namespace tamarack {

namespace {

struct FormPair {
    char16_t windows;
    char16_t jis;
};

// The cells where CP932 and JIS X 0208 name a different code point.
constexpr FormPair kWindowsJisPairs[] = {
    {0xFF5E, 0x301C}, // ～ / 〜
    {0xFF0D, 0x2212}, // － / −
    {0x2225, 0x2016}, // ∥ / ‖
    {0xFFE0, 0x00A2}, // ￠ / ¢
    {0xFFE1, 0x00A3}, // ￡ / £
    {0xFFE2, 0x00AC}, // ￢ / ¬
};

// Typed on other systems; CP932 has only the second form.
constexpr FormPair kOtherSystemForms[] = {
    {0x2014, 0x2015}, // — / ―
};

// What CP932 needs: the Windows forms, and the JIS X 0201 ¥ and ‾ on the
// single bytes the database keeps them in.
char16_t cp932FormOf(char16_t c)
{
    switch (c) {
    case 0x00A5: return u'\\';
    case 0x203E: return u'~';
    default: break;
    }
    for (const auto &p : kWindowsJisPairs)
        if (p.jis == c)
            return p.windows;
    for (const auto &p : kOtherSystemForms)
        if (p.windows == c)
            return p.jis;
    return c;
}

// The text with each unit mapped; shared, not copied, when no unit changes (the usual case).
template<class F>
QString mapUnits(const QString &text, F f)
{
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (f(text[i].unicode()) == text[i].unicode())
            continue;
        QString out = text;
        for (QChar *c = out.data() + i, *end = out.data() + n; c != end; ++c)
            *c = QChar(f(c->unicode()));
        return out;
    }
    return text;
}

// Printable ASCII is the same bytes in CP932 and all of it is storable: keys, codes and
// numbers, most of what is written, skip the converter (which moves some control codes).
std::optional<QByteArray> asciiBytes(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return std::nullopt;
    }
    return text.toLatin1();
}

struct ConverterCloser { void operator()(UConverter *c) const { ucnv_close(c); } };
using ConverterPtr = std::unique_ptr<UConverter, ConverterCloser>;

void toUnicodeReplacement(const void *, UConverterToUnicodeArgs *args, const char *, int32_t,
                          UConverterCallbackReason reason, UErrorCode *err)
{
    if (reason > UCNV_IRREGULAR) // reset, close, clone: nothing to write
        return;
    static const UChar replacement = 0xFFFD;
    *err = U_ZERO_ERROR;
    ucnv_cbToUWriteUChars(args, &replacement, 1, 0, err);
}

// A converter per thread (ICU converters keep state and must not be shared).
UConverter *cp932()
{
    thread_local ConverterPtr converter = [] {
        UErrorCode status = U_ZERO_ERROR;
        ConverterPtr c(ucnv_open("windows-932", &status));
        if (U_FAILURE(status))
            throw std::runtime_error("ICU has no windows-932 converter");
        ucnv_setToUCallBack(c.get(), toUnicodeReplacement, nullptr, nullptr, nullptr, &status);
        ucnv_setFromUCallBack(c.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
        return c;
    }();
    ucnv_reset(converter.get());
    return converter.get();
}

// Strict encoding of text already in CP932 forms; the bytes, or the index of
// the first character without a CP932 form.
struct Encoded {
    QByteArray bytes;
    qsizetype badIndex = -1;
};

Encoded encodePrepared(const QString &text)
{
    UConverter *conv = cp932();
    Encoded out;
    out.bytes.resize(text.size() * 2); // CP932: at most two bytes per UTF-16 unit
    char *target = out.bytes.data();
    const UChar *const begin = reinterpret_cast<const UChar *>(text.utf16());
    const UChar *source = begin;
    UErrorCode status = U_ZERO_ERROR;
    ucnv_fromUnicode(conv, &target, out.bytes.data() + out.bytes.size(), &source, begin + text.size(),
                     nullptr, true, &status);
    if (U_FAILURE(status)) {
        UChar invalid[4];
        int8_t invalidLength = 4;
        UErrorCode ignored = U_ZERO_ERROR;
        ucnv_getInvalidUChars(conv, invalid, &invalidLength, &ignored);
        out.badIndex = (source - begin) - invalidLength;
        if (out.badIndex < 0)
            out.badIndex = 0;
        out.bytes.clear();
        return out;
    }
    out.bytes.truncate(target - out.bytes.data());
    return out;
}

bool isLeadByte(unsigned char b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// The engine takes lead bytes 0x81-0x9F and 0xE0-0xEF only.
bool storableLead(unsigned char b)
{
    return b < 0xF0;
}

// Characters of the IBM extensions that CP932 also has in JIS row 2, NEC row 13 or in the
// NEC-selected rows 89-92, with those codes: read once from the converter.
const std::unordered_map<char16_t, QByteArray> &necCodes()
{
    static const std::unordered_map<char16_t, QByteArray> codes = [] {
        std::unordered_map<char16_t, QByteArray> map;
        UErrorCode status = U_ZERO_ERROR;
        ConverterPtr conv(ucnv_open("windows-932", &status));
        if (U_FAILURE(status))
            throw std::runtime_error("ICU has no windows-932 converter");
        ucnv_setToUCallBack(conv.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
        const auto add = [&](unsigned char lead, unsigned char trail) {
            const char bytes[2] = {char(lead), char(trail)};
            UChar out[4];
            status = U_ZERO_ERROR;
            ucnv_reset(conv.get());
            const int32_t n = ucnv_toUChars(conv.get(), out, 4, bytes, 2, &status);
            if (U_SUCCESS(status) && n == 1)
                map.emplace(out[0], QByteArray(bytes, 2)); // the first (JIS, then row 13) wins
        };
        for (int lead : {0x81, 0x87, 0xED, 0xEE})
            for (int trail = 0x40; trail <= 0xFC; ++trail)
                if (trail != 0x7F)
                    add(static_cast<unsigned char>(lead), static_cast<unsigned char>(trail));
        return map;
    }();
    return codes;
}

// CP932 bytes with every character the engine refuses replaced by its NEC code;
// badIndex is the first character without one.
Encoded encodeStorable(const QString &text)
{
    if (auto ascii = asciiBytes(text))
        return {std::move(*ascii), -1};
    const QString prepared = mapUnits(text, cp932FormOf);
    Encoded e = encodePrepared(prepared);
    if (e.badIndex >= 0)
        return e;
    bool refused = false;
    for (qsizetype i = 0; i < e.bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(e.bytes[i]);
        if (isLeadByte(b)) {
            refused |= !storableLead(b);
            ++i;
        }
    }
    if (!refused)
        return e;

    // Rare: go character by character.
    Encoded out;
    for (qsizetype i = 0; i < prepared.size(); ++i) {
        const qsizetype width = prepared[i].isHighSurrogate() && i + 1 < prepared.size() ? 2 : 1;
        const QString one = prepared.mid(i, width);
        Encoded c = encodePrepared(one);
        if (!c.bytes.isEmpty() && !storableLead(static_cast<unsigned char>(c.bytes[0]))) {
            const auto nec = width == 1 ? necCodes().find(one[0].unicode()) : necCodes().end();
            if (nec == necCodes().end()) {
                out.bytes.clear();
                out.badIndex = i;
                return out;
            }
            c.bytes = nec->second;
        }
        out.bytes += c.bytes;
        i += width - 1;
    }
    return out;
}

} // namespace

QString decodeCp932(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return {};
    UConverter *conv = cp932();
    QString out(bytes.size(), Qt::Uninitialized); // one byte gives at most one UTF-16 unit
    UErrorCode status = U_ZERO_ERROR;
    const int32_t n = ucnv_toUChars(conv, reinterpret_cast<UChar *>(out.data()), int32_t(out.size()),
                                    bytes.data(), int32_t(bytes.size()), &status);
    if (U_FAILURE(status) && status != U_STRING_NOT_TERMINATED_WARNING)
        throw std::runtime_error("CP932 decoding failed");
    out.truncate(n);
    return out;
}

std::optional<QByteArray> encodeCp932(const QString &text)
{
    Encoded e = encodePrepared(mapUnits(text, cp932FormOf));
    if (e.badIndex >= 0)
        return std::nullopt;
    return std::move(e.bytes);
}

std::optional<qsizetype> firstCharNotInCp932(const QString &text)
{
    const Encoded e = encodePrepared(mapUnits(text, cp932FormOf));
    if (e.badIndex >= 0)
        return e.badIndex;
    return std::nullopt;
}

std::optional<QByteArray> encodeForDatabase(const QString &text)
{
    Encoded e = encodeStorable(text);
    if (e.badIndex >= 0)
        return std::nullopt;
    return std::move(e.bytes);
}

std::optional<qsizetype> firstCharNotStorable(const QString &text)
{
    const Encoded e = encodeStorable(text);
    if (e.badIndex >= 0)
        return e.badIndex;
    return std::nullopt;
}

QString characterAt(const QString &text, qsizetype index)
{
    if (index < 0 || index >= text.size())
        return {};
    if (text[index].isHighSurrogate() && index + 1 < text.size() && text[index + 1].isLowSurrogate())
        return text.mid(index, 2);
    return text.mid(index, 1);
}

} // namespace tamarack
