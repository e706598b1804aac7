/*
 * Builds the readable working of a calculation as a list of text lines, and keeps each computed
 * column's value beside the value stored in the record. heading opens a section, preceded by a
 * blank line unless it is the first. step and stepOnce add indented lines to that section. result
 * records a pair and prints it, with a note when the two differ. conclude closes the trace with a
 * section that depends on every result recorded so far. Values compare by amount: null equals a
 * numeric 0, and integer and decimal storage compare by their decimal value.
 */
#include "CalcTrace.h"

#include "data/dataset/ValueConvert.h"

namespace tamarack::work_records {

namespace {

// Null reads as 0 in arithmetic: a sum over nothing the engine never wrote (null) and
// the 0 its step gives are the same amount.
bool isNumber(const Value &v)
{
    // Only the two numeric storages count as numbers, so a text value never reads as zero or
    // agrees by amount.
    return std::holds_alternative<Decimal4>(v.storage()) || std::holds_alternative<std::int64_t>(v.storage());
}

bool readsAsZero(const Value &v)
{
    return v.isNull() || (isNumber(v) && v.toDecimal().isZero());
}

// Numbers agree by value whatever their column's type (a count is an integer column).
bool agree(const Value &computed, const Value &stored)
{
    // Example: a computed Decimal4 0 against a stored null agrees here; a stored integer 3 against
    // a computed 3.0000 agrees by the decimal comparison below.
    if (computed == stored || (readsAsZero(computed) && readsAsZero(stored)))
        return true;
    return isNumber(computed) && isNumber(stored) && computed.toDecimal() == stored.toDecimal();
}

} // namespace

void CalcTrace::heading(const QString &title)
{
    if (!m_lines.isEmpty())
        m_lines << QString();
    m_lines << QStringLiteral("■ ") + title;
    // Points at the first line after the heading, so stepOnce searches only the current section.
    m_headingLine = int(m_lines.size());
}

void CalcTrace::step(const QString &text)
{
    m_lines << QStringLiteral("  ") + text;
}

void CalcTrace::stepOnce(const QString &text)
{
    const QString line = QStringLiteral("  ") + text;
    // A matching line under an earlier heading does not suppress this one. The comparison includes
    // the two-space indent, so the line must equal what step would have written.
    for (int i = m_headingLine; i < m_lines.size(); ++i) {
        if (m_lines[i] == line)
            return;
    }
    m_lines << line;
}

void CalcTrace::result(const QString &column, const QString &label, const Value &computed, const Value &stored,
                       bool hours)
{
    // Every result is kept, agreeing or not, because find and matchesStored read this list rather
    // than the lines.
    m_results.push_back({column, label, computed, stored, hours});
    // Null shows as なし and text in 「」. Numbers show as hours with minutes when `hours` is set,
    // plain otherwise.
    const auto shown = [hours](const Value &v) {
        if (v.isNull())
            return QStringLiteral("なし");
        if (const auto *text = std::get_if<QString>(&v.storage()))
            return QStringLiteral("「%1」").arg(*text);
        return hours ? CalcTrace::hours(v.toDecimal()) : number(v.toDecimal());
    };
    QString line = QStringLiteral("  → ") + label + QStringLiteral(" ") + shown(computed);
    if (!agree(computed, stored))
        line += QStringLiteral("（保存値は ") + shown(stored) + QStringLiteral("：手で変えたか、計算の後で元の値が変わっています）");
    m_lines << line;
}

void CalcTrace::conclude(const QString &summary)
{
    // Must come after the last result, since the verdict reads every recorded pair.
    heading(QStringLiteral("結果"));
    step(summary);
    step(matchesStored() ? QStringLiteral("計算の結果は保存されている値とすべて一致しています。")
                         : QStringLiteral("保存されている値と異なる項目があります（「保存値は」の行）。"));
}

const CalcTrace::Result *CalcTrace::find(const QString &column) const
{
    // Returns the first result recorded for the column. The pointer refers into the vector, so a
    // later result() call can move it.
    for (const Result &r : m_results) {
        if (r.column == column)
            return &r;
    }
    return nullptr;
}

bool CalcTrace::matchesStored() const
{
    for (const Result &r : m_results) {
        if (!agree(r.computed, r.stored))
            return false;
    }
    return true;
}

QString CalcTrace::text() const
{
    // Ends with a newline, so an empty trace gives a single newline.
    return m_lines.join(u'\n') + u'\n';
}

QString CalcTrace::number(Decimal4 v)
{
    // Groups thousands and shows up to four decimals, dropping trailing zeros.
    return data::formatNumber(v, QStringLiteral("#,##0.####"));
}

QString CalcTrace::number(const Value &v)
{
    return v.isNull() ? QStringLiteral("なし") : number(v.toDecimal());
}

QString CalcTrace::roundingWord(RoundingMode mode)
{
    switch (mode) {
    case RoundingMode::Ceiling: return QStringLiteral("切上げ");
    case RoundingMode::Truncate: return QStringLiteral("切捨て");
    // HalfAway, and any mode not listed, reads as 四捨五入.
    case RoundingMode::HalfAway: break;
    }
    return QStringLiteral("四捨五入");
}

int CalcTrace::minutes(Decimal4 h)
{
    // Example: 7.5 hours × 60 = 450 minutes; 0.0083 hours × 60 = 0.498, which rounds to 0.
    return int((h * Decimal4::fromInt(60)).roundHalfAway());
}

QString CalcTrace::hours(Decimal4 h)
{
    return number(h) + QStringLiteral("時間（") + QString::number(minutes(h)) + QStringLiteral("分）");
}

} // namespace tamarack::work_records
