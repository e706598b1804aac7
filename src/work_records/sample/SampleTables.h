#pragma once

#include "core/Value.h"
#include "data/dataset/DataSet.h"

#include <QString>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace tamarack::db { class Connection; }

namespace tamarack::work_records::sample {

using Columns = std::initializer_list<std::pair<const char *, Value>>;

// New rows of one table, collected in a dataset with the table's columns and
// written by the standard save; keys come from the table's key procedure.
class NewRows {
public:
    NewRows(db::Connection &connection, const QString &table);

    // Appends a row; returns its key (drawn from `keyProcedure` into `keyColumn`), or
    // an empty text for tables without a key of their own.
    QString add(const char *keyColumn, const char *keyProcedure, Columns values);
    void add(Columns values) { add(nullptr, nullptr, values); }

    data::DataSet &dataSet() { return *m_rows; }
    const QString &table() const { return m_table; }

private:
    db::Connection &m_connection;
    QString m_table;
    std::unique_ptr<data::DataSet> m_rows;
};

// Writes the tables' rows in one transaction; throws SampleError with the system's message.
void save(db::Connection &connection, const std::vector<NewRows *> &tables);

inline Value text(const char *s) { return Value(QString::fromUtf8(s)); }
// Readings are kept in hiragana, as the reading fields are typed and the kana index groups them.
inline Value reading(const char *katakana)
{
    QString r = QString::fromUtf8(katakana);
    for (QChar &c : r)
        if (c.unicode() >= 0x30A1 && c.unicode() <= 0x30F6)
            c = QChar(char16_t(c.unicode() - 0x60));
    return Value(r);
}
inline Value yen(std::int64_t v) { return Value(Decimal4::fromInt(v)); }
Value number(const char *decimal);
Value day(int y, int m, int d);
Value clock(int h, int m = 0); // a time of day, stored on 1899-12-31

} // namespace tamarack::work_records::sample
