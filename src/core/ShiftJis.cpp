#include "ShiftJis.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>

#include <bitset>
#include <memory>
#include <stdexcept>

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

// One way only: mapping back would turn every ASCII backslash full-width and
// every horizontal bar into an em dash.
constexpr FormPair kIntoJisOnly[] = {
    {0xFF3C, 0x005C}, // ＼: SJIS_0208 holds U+005C in the full-width cell 0x815F
    {0x2014, 0x2015}, // — (typed on other systems) / ―
};

char16_t jisFormOf(char16_t c)
{
    for (const auto &p : kWindowsJisPairs)
        if (p.windows == c)
            return p.jis;
    for (const auto &p : kIntoJisOnly)
        if (p.windows == c)
            return p.jis;
    return c;
}

char16_t windowsFormOf(char16_t c)
{
    for (const auto &p : kWindowsJisPairs)
        if (p.jis == c)
            return p.windows;
    return c;
}

// What CP932 needs: the Windows forms, and the JIS X 0201 ¥ and ‾ on the
// single bytes the database keeps them in.
char16_t cp932FormOf(char16_t c)
{
    switch (c) {
    case 0x00A5: return u'\\';
    case 0x203E: return u'~';
    default: return windowsFormOf(c);
    }
}

template<class F>
QString mapUnits(QString text, F f)
{
    for (QChar &c : text)
        c = QChar(f(c.unicode()));
    return text;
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

// Every BMP code point SJIS_0208 accepts. Firebird's table is JIS X 0201
// (ASCII and control codes, ¥ on 0x5C, ‾ on 0x7E, half-width katakana) plus
// JIS X 0208 in the Unicode forms of the JIS X 0208 mapping. The JIS X 0208
// part is read from CP932 decoding rows 1-8 and 16-84 (rows 9-15 and 85 on
// are the NEC and IBM extensions), with the differing cells mapped.
std::bitset<0x10000> buildSjis0208Set()
{
    std::bitset<0x10000> set;
    for (char16_t c = 0; c < 0x80; ++c)
        set.set(c);
    set.set(0x00A5);
    set.set(0x203E);
    for (char16_t c = 0xFF61; c <= 0xFF9F; ++c)
        set.set(c);

    UErrorCode status = U_ZERO_ERROR;
    ConverterPtr conv(ucnv_open("windows-932", &status));
    if (U_FAILURE(status))
        throw std::runtime_error("ICU has no windows-932 converter");
    ucnv_setToUCallBack(conv.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    for (int row = 1; row <= 84; ++row) {
        if (row >= 9 && row <= 15)
            continue;
        for (int cell = 1; cell <= 94; ++cell) {
            char bytes[2];
            bytes[0] = char((row + 1) / 2 + (row <= 62 ? 0x80 : 0xC0));
            bytes[1] = char((row % 2) ? cell + (cell <= 63 ? 0x3F : 0x40) : cell + 0x9E);
            UChar out[4];
            status = U_ZERO_ERROR;
            ucnv_reset(conv.get());
            const int32_t n = ucnv_toUChars(conv.get(), out, 4, bytes, 2, &status);
            if (U_SUCCESS(status) && n == 1) // unassigned cells stop the conversion
                set.set(jisFormOf(out[0]));
        }
    }
    return set;
}

const std::bitset<0x10000> &sjis0208Set()
{
    static const std::bitset<0x10000> set = buildSjis0208Set();
    return set;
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

QString toJisForms(QString text)
{
    return mapUnits(std::move(text), jisFormOf);
}

QString toWindowsForms(QString text)
{
    return mapUnits(std::move(text), windowsFormOf);
}

bool isInSjis0208(char32_t codePoint)
{
    return codePoint < 0x10000 && sjis0208Set().test(codePoint);
}

std::optional<qsizetype> firstCharNotInSjis0208(const QString &text)
{
    const auto &set = sjis0208Set();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // Surrogates (emoji, rare kanji outside the BMP) never fit.
        if (QChar::isSurrogate(c) || !set.test(jisFormOf(c)))
            return i;
    }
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
