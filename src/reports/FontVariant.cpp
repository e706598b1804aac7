/*
 * Rewrites an sfnt font so that a PDF text layer stops turning ordinary characters into variant
 * forms. readTables splits the file into tagged tables, and readCharMap reads its Unicode map.
 * textLayerSafeFont erases variant-form code points that share a glyph with an ordinary character.
 * buildCmap and buildName then replace the cmap and name tables, and writeFont reassembles the
 * file with a new directory and checksums. The other tables keep their bytes, apart from the
 * checksum field in head.
 */
#include "FontVariant.h"

#include <QHash>
#include <QVector>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <map>

namespace tamarack::reports {

namespace {

using CharMap = std::map<char32_t, quint32>; // code point → glyph

struct Table {
    QByteArray tag;
    QByteArray data;
};

// These reads are bounds-checked: an offset outside the data yields 0 instead of reading past the
// end. A count read from a truncated table therefore comes out as 0.
quint16 u16(const QByteArray &d, qsizetype at)
{
    return at >= 0 && at + 2 <= d.size() ? qFromBigEndian<quint16>(d.constData() + at) : 0;
}

quint32 u32(const QByteArray &d, qsizetype at)
{
    return at >= 0 && at + 4 <= d.size() ? qFromBigEndian<quint32>(d.constData() + at) : 0;
}

void put16(QByteArray &d, quint32 v)
{
    char b[2];
    qToBigEndian<quint16>(quint16(v), b);
    d.append(b, 2);
}

void put32(QByteArray &d, quint32 v)
{
    char b[4];
    qToBigEndian<quint32>(v, b);
    d.append(b, 4);
}

QVector<Table> readTables(const QByteArray &font)
{
    QVector<Table> tables;
    const quint32 version = u32(font, 0);
    if (version != 0x00010000 && version != 0x4F54544F) // TrueType or CFF outlines; no collections
        return tables;
    const int count = u16(font, 4);
    for (int i = 0; i < count; ++i) {
        const qsizetype rec = 12 + 16 * i;
        const quint32 offset = u32(font, rec + 8);
        const quint32 length = u32(font, rec + 12);
        // Any record or table that reaches past the end of the file rejects the whole font with an
        // empty list.
        if (rec + 16 > font.size() || qsizetype(offset) + length > font.size())
            return {};
        tables.append({font.mid(rec, 4), font.mid(offset, length)});
    }
    return tables;
}

QByteArray *findTable(QVector<Table> &tables, const char *tag)
{
    for (Table &t : tables)
        if (t.tag == tag)
            return &t.data;
    return nullptr;
}

CharMap readFormat12(const QByteArray &cmap, qsizetype at)
{
    CharMap map;
    const quint32 groups = u32(cmap, at + 12);
    // A group counts only when all 12 of its bytes, which start 16 bytes into the subtable, lie
    // inside the data.
    for (quint32 i = 0; i < groups && at + 28 + 12 * qsizetype(i) <= cmap.size(); ++i) {
        const qsizetype g = at + 16 + 12 * qsizetype(i);
        const quint32 first = u32(cmap, g), last = std::min<quint32>(u32(cmap, g + 4), 0x10FFFF);
        const quint32 glyph = u32(cmap, g + 8);
        // Each code point maps to the group's start glyph plus its offset. For example, group
        // 0x41..0x43 at glyph 36 maps 0x41→36, 0x42→37 and 0x43→38. A result of glyph 0 is not
        // stored.
        for (quint32 c = first; c <= last && c >= first; ++c)
            if (glyph + (c - first) != 0)
                map[c] = glyph + (c - first);
    }
    return map;
}

CharMap readFormat4(const QByteArray &cmap, qsizetype at)
{
    CharMap map;
    // The subtable stores twice the segment count. The end codes follow the 14-byte header, then a
    // reserved word, then the start codes, deltas and range offsets.
    const int segments = u16(cmap, at + 6) / 2;
    const qsizetype ends = at + 14, starts = ends + 2 * segments + 2, deltas = starts + 2 * segments,
                    ranges = deltas + 2 * segments;
    for (int s = 0; s < segments; ++s) {
        const quint16 first = u16(cmap, starts + 2 * s), last = u16(cmap, ends + 2 * s);
        const quint16 delta = u16(cmap, deltas + 2 * s), range = u16(cmap, ranges + 2 * s);
        for (quint32 c = first; c <= last && c != 0xFFFF; ++c) {
            quint16 glyph;
            // With no range offset, the glyph is the code plus delta modulo 65536. Otherwise the
            // range offset is measured from this segment's own range-offset entry, which is why
            // ranges + 2*s is added before indexing.
            if (range == 0) {
                glyph = quint16(c + delta);
            } else {
                glyph = u16(cmap, ranges + 2 * s + range + 2 * (c - first));
                if (glyph != 0)
                    glyph = quint16(glyph + delta);
            }
            if (glyph != 0)
                map[c] = glyph;
        }
    }
    return map;
}

// The Unicode map of a cmap table (the full one when there is one), and its
// variation-sequence subtable as it stands.
CharMap readCharMap(const QByteArray &cmap, QByteArray *variations)
{
    const int count = u16(cmap, 2);
    qsizetype full = -1, bmp = -1;
    for (int i = 0; i < count; ++i) {
        const qsizetype rec = 4 + 8 * i;
        const quint16 platform = u16(cmap, rec), encoding = u16(cmap, rec + 2);
        const qsizetype at = u32(cmap, rec + 4);
        const quint16 format = u16(cmap, at);
        // A format 12 subtable wins over format 4 whatever order the records come in. The format
        // 14 variation subtable is kept as raw bytes, with its length read from its own header.
        if (format == 12 && (platform == 3 || platform == 0))
            full = at;
        else if (format == 4 && ((platform == 3 && encoding == 1) || platform == 0))
            bmp = at;
        else if (format == 14 && platform == 0 && encoding == 5)
            *variations = cmap.mid(at, u32(cmap, at + 2));
    }
    if (full >= 0)
        return readFormat12(cmap, full);
    if (bmp >= 0)
        return readFormat4(cmap, bmp);
    return {};
}

QByteArray format4(const CharMap &map)
{
    struct Segment {
        quint32 first, last;
        QVector<quint16> glyphs;
    };
    QVector<Segment> segments;
    for (const auto &[c, glyph] : map) {
        // Code points from 0xFFFF up, and glyphs above 16 bits, stay out of format 4; format 12
        // carries them.
        if (c >= 0xFFFF || glyph > 0xFFFF)
            continue;
        // Consecutive code points share a segment: codes 0x41, 0x42 and 0x44 give the segments
        // 0x41..0x42 and 0x44..0x44.
        if (segments.isEmpty() || segments.last().last + 1 != c)
            segments.append({c, c, {}});
        segments.last().last = c;
        segments.last().glyphs.append(quint16(glyph));
    }
    segments.append({0xFFFF, 0xFFFF, {}});
    const int count = int(segments.size());
    QByteArray ends, starts, deltas, ranges, glyphArray;
    for (int s = 0; s < count; ++s) {
        const Segment &seg = segments[s];
        put16(ends, seg.last);
        put16(starts, seg.first);
        bool consecutive = true;
        for (int i = 1; i < seg.glyphs.size() && consecutive; ++i)
            consecutive = seg.glyphs[i] == seg.glyphs[0] + i;
        if (seg.glyphs.isEmpty()) { // the closing segment maps 0xFFFF to the missing glyph
            put16(deltas, 1);
            put16(ranges, 0);
        } else if (consecutive) {
            // A run of consecutive glyphs needs only a delta. Codes 0x41..0x43 on glyphs 36..38
            // store (36 - 0x41) & 0xFFFF = 0xFFE3.
            put16(deltas, (seg.glyphs[0] - seg.first) & 0xFFFF);
            put16(ranges, 0);
        } else {
            put16(deltas, 0);
            // Otherwise the glyphs go into the shared array, and the range offset is the byte
            // distance from this entry to them. 2*(count - s) reaches the end of the range-offset
            // array, and the glyphs already written are added on top.
            put16(ranges, 2 * (count - s) + glyphArray.size());
            for (quint16 g : seg.glyphs)
                put16(glyphArray, g);
        }
    }
    // power is the largest power of two not above count, and log is its exponent. For example, 5
    // segments give power 4 and log 2, so searchRange is 8 and rangeShift is 2.
    int power = 1, log = 0;
    while (power * 2 <= count) {
        power *= 2;
        ++log;
    }
    QByteArray t;
    put16(t, 4);
    put16(t, 0); // length, below
    put16(t, 0);
    put16(t, 2 * count);
    put16(t, 2 * power);
    put16(t, log);
    put16(t, 2 * count - 2 * power);
    t += ends;
    put16(t, 0);
    t += starts + deltas + ranges + glyphArray;
    if (t.size() > 0xFFFF)
        return {}; // too large for the format: the full map alone serves
    qToBigEndian<quint16>(quint16(t.size()), t.data() + 2);
    return t;
}

QByteArray format12(const CharMap &map)
{
    QVector<std::array<quint32, 3>> groups;
    for (const auto &[c, glyph] : map) {
        if (!groups.isEmpty()) {
            auto &g = groups.last();
            // A code point extends the last group when both it and its glyph follow on by one, as
            // with 0x41→36 followed by 0x42→37.
            if (g[1] + 1 == c && g[2] + (c - g[0]) == glyph) {
                g[1] = c;
                continue;
            }
        }
        groups.append({c, c, glyph});
    }
    QByteArray t;
    put16(t, 12);
    put16(t, 0);
    put32(t, 16 + 12 * quint32(groups.size()));
    put32(t, 0);
    put32(t, quint32(groups.size()));
    for (const auto &g : groups) {
        put32(t, g[0]);
        put32(t, g[1]);
        put32(t, g[2]);
    }
    return t;
}

QByteArray buildCmap(const CharMap &map, const QByteArray &variations)
{
    const QByteArray bmp = format4(map);
    const QByteArray full = format12(map);
    struct Record {
        quint16 platform, encoding;
        const QByteArray *data;
    };
    QVector<Record> records;
    // The records stay sorted by platform and then encoding. The format 4 and format 12 subtables
    // are each referenced twice but stored once.
    if (!bmp.isEmpty())
        records.append({0, 3, &bmp});
    records.append({0, 4, &full});
    if (!variations.isEmpty())
        records.append({0, 5, &variations});
    if (!bmp.isEmpty())
        records.append({3, 1, &bmp});
    records.append({3, 10, &full});

    QByteArray t;
    put16(t, 0);
    put16(t, quint16(records.size()));
    // Offsets are keyed by subtable address, so a subtable shared by two records gets one offset.
    // Offsets are handed out in the order bmp, full, variations, which matches the order in which
    // the data is appended below.
    QHash<const QByteArray *, quint32> offsets;
    quint32 next = 4 + 8 * quint32(records.size());
    for (const Record &r : records) {
        if (!offsets.contains(r.data)) {
            offsets.insert(r.data, next);
            next += quint32(r.data->size());
        }
        put16(t, r.platform);
        put16(t, r.encoding);
        put32(t, offsets.value(r.data));
    }
    for (const QByteArray *d : {&bmp, &full, &variations})
        if (offsets.contains(d))
            t += *d;
    return t;
}

// A name table naming the font `family`, keeping the original's copyright, version,
// trademark and licence entries.
QByteArray buildName(const QByteArray &original, const QString &family)
{
    std::map<quint16, QString> names;
    const int count = u16(original, 2);
    const qsizetype storage = u16(original, 4);
    for (int i = 0; i < count; ++i) {
        const qsizetype rec = 6 + 12 * i;
        const quint16 platform = u16(original, rec), encoding = u16(original, rec + 2), language = u16(original, rec + 4);
        const quint16 id = u16(original, rec + 6), length = u16(original, rec + 8), offset = u16(original, rec + 10);
        // Only Windows Unicode US-English entries with IDs 0, 5, 7, 13 and 14 carry over; every
        // other entry is dropped.
        if (platform != 3 || encoding != 1 || language != 0x0409 || !(id == 0 || id == 5 || id == 7 || id == 13 || id == 14))
            continue;
        const QByteArray raw = original.mid(storage + offset, length);
        QString text;
        for (qsizetype k = 0; k + 1 < raw.size(); k += 2)
            text += QChar(u16(raw, k));
        names[id] = text;
    }
    QString postscript = family;
    postscript.remove(u' ');
    // IDs 1, 2, 3, 4 and 6 become the new family, the Regular style and a PostScript name without
    // spaces, so the font registers under the new family instead of the original's.
    names[1] = family;
    names[2] = QStringLiteral("Regular");
    names[3] = family;
    names[4] = family;
    names[6] = postscript;

    QByteArray records, strings;
    for (const auto &[id, text] : names) {
        QByteArray utf16;
        for (QChar c : text)
            put16(utf16, c.unicode());
        put16(records, 3);
        put16(records, 1);
        put16(records, 0x0409);
        put16(records, id);
        put16(records, quint16(utf16.size()));
        put16(records, quint16(strings.size()));
        strings += utf16;
    }
    QByteArray t;
    put16(t, 0);
    put16(t, quint16(names.size()));
    put16(t, quint16(6 + 12 * names.size()));
    return t + records + strings;
}

quint32 checksum(const QByteArray &data)
{
    quint32 sum = 0;
    for (qsizetype i = 0; i < data.size(); i += 4) {
        char word[4] = {0, 0, 0, 0};
        std::copy_n(data.constData() + i, std::min<qsizetype>(4, data.size() - i), word);
        sum += qFromBigEndian<quint32>(word);
    }
    return sum;
}

QByteArray writeFont(quint32 version, QVector<Table> tables)
{
    // Tables are written in ascending tag order, the order the sfnt table directory uses.
    std::sort(tables.begin(), tables.end(), [](const Table &a, const Table &b) { return a.tag < b.tag; });
    const int count = int(tables.size());
    int power = 1, log = 0;
    while (power * 2 <= count) {
        power *= 2;
        ++log;
    }
    QByteArray font;
    put32(font, version);
    put16(font, count);
    put16(font, 16 * power);
    put16(font, log);
    put16(font, 16 * count - 16 * power);
    quint32 offset = 12 + 16 * quint32(count);
    QByteArray body;
    qsizetype headAt = -1;
    for (Table &t : tables) {
        // The checksum adjustment in head (bytes 8 to 11) is zeroed before the table checksum and
        // the file checksum are taken.
        if (t.tag == "head" && t.data.size() >= 12) {
            qToBigEndian<quint32>(0, t.data.data() + 8);
            headAt = offset + body.size();
        }
        font += t.tag;
        put32(font, checksum(t.data));
        put32(font, offset + quint32(body.size()));
        put32(font, quint32(t.data.size()));
        body += t.data;
        // Each table starts on a 4-byte boundary. The padding is not counted in the recorded
        // length.
        body.append((4 - body.size() % 4) % 4, '\0');
    }
    font += body;
    if (headAt >= 0)
        qToBigEndian<quint32>(0xB1B0AFBA - checksum(font), font.data() + headAt + 8);
    return font;
}

bool isVariantForm(char32_t c)
{
    return (c >= 0x2E80 && c <= 0x2FDF)    // CJK radicals supplement, Kangxi radicals
        || (c >= 0x0300 && c <= 0x036F)    // combining diacritical marks
        || (c >= 0x02B0 && c <= 0x02FF)    // spacing modifier letters
        || (c >= 0x2000 && c <= 0x200A)    // typographic spaces
        || c == 0x00AD                     // soft hyphen
        || c == 0x301C;                    // the JIS wave dash; Windows text has ～ U+FF5E
}

} // namespace

QByteArray textLayerSafeFont(const QByteArray &sfnt, const QString &family)
{
    QVector<Table> tables = readTables(sfnt);
    QByteArray *cmap = findTable(tables, "cmap");
    QByteArray *name = findTable(tables, "name");
    if (!cmap || !name)
        return {};
    QByteArray variations;
    CharMap map = readCharMap(*cmap, &variations);
    if (map.empty())
        return {};

    QHash<quint32, QVector<char32_t>> byGlyph;
    for (const auto &[c, glyph] : map)
        byGlyph[glyph].append(c);
    for (const QVector<char32_t> &chars : std::as_const(byGlyph)) {
        // A glyph reached from a single code point, or only from variant forms, keeps all of its
        // entries. If U+4E00 and U+2F00 share a glyph, only U+2F00 is erased.
        if (chars.size() < 2 || std::all_of(chars.begin(), chars.end(), isVariantForm))
            continue;
        for (char32_t c : chars)
            if (isVariantForm(c))
                map.erase(c);
    }
    *cmap = buildCmap(map, variations);
    *name = buildName(*name, family);
    // The original file's version word is kept, so TrueType and CFF fonts keep their kind.
    return writeFont(u32(sfnt, 0), tables);
}

} // namespace tamarack::reports
