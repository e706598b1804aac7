#pragma once

#include "core/Decimal4.h"
#include "core/Rounding.h"
#include "core/Value.h"

#include <QString>
#include <QStringList>
#include <vector>

// The working of a calculation, written by the calculation itself as it runs, for a
// clerk to read ("why this amount?"). The engine's functions take an optional trace:
// without one they do exactly what they always did and write nothing here.
namespace tamarack::work_records {

class CalcTrace {
public:
    // A column's value as the calculation gave it, beside the value stored in the record.
    struct Result {
        QString column;   // the stored column's name, e.g. K_ZANGYO_KIN
        QString label;    // what the clerk calls it, e.g. 残業手当
        Value computed;
        Value stored;
        bool hours = false;
    };

    void heading(const QString &title);
    void step(const QString &text);
    // A step that several results share (the worked hours feed every band): told once
    // under each heading.
    void stepOnce(const QString &text);
    void result(const QString &column, const QString &label, const Value &computed, const Value &stored,
                bool hours = false);

    // The closing lines: what came out, and whether anything differs from what is stored.
    void conclude(const QString &summary);

    const std::vector<Result> &results() const { return m_results; }
    const Result *find(const QString &column) const;
    // True when every computed column equals its stored value (null and 0 are the same amount).
    bool matchesStored() const;
    QString text() const;

    // Number words used throughout the working.
    static QString number(Decimal4 v);            // 1,234.5
    static QString number(const Value &v);        // empty for null → "なし"
    static QString hours(Decimal4 h);             // 7.5時間 (450分)
    static int minutes(Decimal4 h);               // hours × 60 to the whole minute
    static QString roundingWord(RoundingMode mode); // 切上げ, 切捨て, 四捨五入

private:
    QStringList m_lines;
    int m_headingLine = 0;
    std::vector<Result> m_results;
};

} // namespace tamarack::work_records
