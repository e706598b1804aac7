#pragma once

#include "core/Value.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <vector>

namespace tamarack::data { class DataSet; }

namespace tamarack::work_records {

// A master copy as the calculations read it: many columns of one row per record.
// Column positions are resolved once (a copy's fields are fixed by its first load),
// a key's row is found through an index built once per load, and the row found last
// is kept while the record asks for the same key.
class MasterRows {
public:
    // `columns` in the order of the caller's column enum; keyColumn empty: the first row.
    MasterRows(data::DataSet &ds, QString keyColumn, QStringList columns);
    MasterRows(const MasterRows &) = delete;
    MasterRows &operator=(const MasterRows &) = delete;

    // `column` of the row whose key is `key`; null when there is none.
    Value value(const Value &key, int column);
    bool has(const Value &key) { return rowOf(key) >= 0; }
    // `column` of the first row (a company or site copy of one row).
    Value first(int column) { return at(0, column); }
    // `column` of the row-th visible row (a site's standing lines, in their order).
    int rowCount();
    Value at(int row, int column);

private:
    bool resolve();
    int rowOf(const Value &key);
    bool keyAt(int row, const QString &key);
    void rebuild();
    Value read(int row, int column);

    data::DataSet &m_ds;
    QString m_keyName;
    QStringList m_names;
    int m_fieldCount = -1; // the field count the positions were resolved for
    int m_key = -1;
    std::vector<int> m_columns;
    QHash<QString, int> m_rows; // key -> first visible row with it
    bool m_stale = true;
    QString m_lastKey;
    int m_lastRow = -1;
    QObject m_watch; // disconnects the change signals with this object
};

} // namespace tamarack::work_records
