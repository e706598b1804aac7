/*
 * Reads named columns of a DataSet by key or by row position. The constructor marks the key index
 * stale on any row signal. resolve() maps column names to field positions again whenever the field
 * count differs from the one last seen. rowOf() rebuilds the key-to-row hash when it is stale and
 * checks a hit against the row's actual key, rebuilding once more if they disagree. The last key
 * asked for and its row are remembered until the index goes stale.
 */
#include "MasterRows.h"

#include "data/dataset/DataSet.h"

namespace tamarack::work_records {

MasterRows::MasterRows(data::DataSet &ds, QString keyColumn, QStringList columns)
    : m_ds(ds), m_keyName(std::move(keyColumn)), m_names(std::move(columns))
{
    // Any change of the visible rows (a reload, a filter) makes the index stale.
    const auto stale = [this] { m_stale = true; };
    // The connections belong to m_watch, so they end when this object is destroyed.
    QObject::connect(&ds, &data::DataSet::rowsReset, &m_watch, stale);
    QObject::connect(&ds, &data::DataSet::rowsInserted, &m_watch, stale);
    QObject::connect(&ds, &data::DataSet::rowsRemoved, &m_watch, stale);
    QObject::connect(&ds, &data::DataSet::rowChanged, &m_watch, stale);
}

bool MasterRows::resolve()
{
    if (!m_ds.isOpen() || m_ds.fieldCount() == 0)
        return false;
    if (m_fieldCount != m_ds.fieldCount()) {
        m_fieldCount = m_ds.fieldCount();
        // With an empty key name the key position is -1, so rowOf never finds a row and only at()
        // and first() are of use.
        m_key = m_keyName.isEmpty() ? -1 : m_ds.fieldIndex(m_keyName);
        m_columns.clear();
        for (const QString &name : std::as_const(m_names))
            m_columns.push_back(m_ds.fieldIndex(name));
        m_stale = true;
    }
    return true;
}

Value MasterRows::read(int row, int column)
{
    // A column missing from the copy resolved to -1 and reads as null.
    const int field = m_columns[size_t(column)];
    return field < 0 ? Value() : m_ds.rowAt(row).field(field).value();
}

bool MasterRows::keyAt(int row, const QString &key)
{
    return row >= 0 && row < m_ds.recordCount() && m_ds.rowAt(row).field(m_key).asText() == key;
}

void MasterRows::rebuild()
{
    m_rows.clear();
    for (int i = 0; i < m_ds.recordCount(); ++i) {
        const QString key = m_ds.rowAt(i).field(m_key).asText();
        // When keys repeat, the first visible row wins.
        if (!m_rows.contains(key))
            m_rows.insert(key, i);
    }
    m_stale = false;
}

int MasterRows::rowOf(const Value &key)
{
    if (key.isNull() || !resolve() || m_key < 0)
        return -1;
    const QString text = key.toText();
    // The remembered row is trusted only while the index is not stale.
    if (!m_stale && text == m_lastKey)
        return m_lastRow; // the record asks for the same row again
    if (m_stale)
        rebuild();
    int row = m_rows.value(text, -1);
    // A hash hit whose row no longer carries that key forces one rebuild and a second lookup.
    if (row >= 0 && !keyAt(row, text)) { // changed without a signal (display frozen)
        rebuild();
        row = m_rows.value(text, -1);
    }
    m_lastKey = text;
    m_lastRow = row;
    return row;
}

Value MasterRows::value(const Value &key, int column)
{
    const int row = rowOf(key);
    return row < 0 ? Value() : read(row, column);
}

int MasterRows::rowCount()
{
    return resolve() ? m_ds.recordCount() : 0;
}

Value MasterRows::at(int row, int column)
{
    if (!resolve() || row < 0 || row >= m_ds.recordCount())
        return {};
    return read(row, column);
}

} // namespace tamarack::work_records
