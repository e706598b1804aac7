/*
 * Hashes cell styles and keeps a StyleTable free of duplicates. add looks a style up in m_index
 * and appends it only when it is unseen, so equal styles share one index. The with* helpers copy a
 * base style, change one attribute and pass the result through add.
 */
#include "CellStyle.h"

namespace tamarack::reports {

size_t qHash(const CellStyle &s, size_t seed)
{
    QtPrivate::QHashCombine combine;
    seed = combine(seed, s.font.name);
    seed = combine(seed, s.font.size);
    seed = combine(seed, int(s.font.bold) | int(s.font.italic) << 1 | int(s.font.underline) << 2 | int(s.font.strike) << 3);
    seed = combine(seed, s.font.color);
    seed = combine(seed, s.fill);
    for (const BorderSide *b : {&s.left, &s.right, &s.top, &s.bottom}) {
        seed = combine(seed, int(b->line));
        seed = combine(seed, b->color);
    }
    // hAlign and vAlign take four bits each, wrap and shrink one bit each, and indent the bits
    // from 10 up. The hash only has to agree for styles that operator== calls equal.
    seed = combine(seed, int(s.hAlign) | int(s.vAlign) << 4 | int(s.wrap) << 8 | int(s.shrink) << 9 | s.indent << 10);
    seed = combine(seed, s.numberFormat);
    return seed;
}

int StyleTable::add(const CellStyle &style)
{
    const auto it = m_index.constFind(style);
    if (it != m_index.constEnd())
        return it.value();
    m_styles.append(style);
    m_index.insert(style, int(m_styles.size()) - 1);
    return int(m_styles.size()) - 1;
}

int StyleTable::withHAlign(int base, HAlign align)
{
    if (at(base).hAlign == align)
        return base;
    CellStyle s = at(base);
    s.hAlign = align;
    return add(s);
}

int StyleTable::withNumberFormat(int base, const QString &format)
{
    if (at(base).numberFormat == format)
        return base;
    CellStyle s = at(base);
    s.numberFormat = format;
    return add(s);
}

} // namespace tamarack::reports
