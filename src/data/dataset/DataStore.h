#pragma once

#include "DataSetTypes.h"
#include "FieldDef.h"
#include "core/Value.h"

#include <QHash>
#include <QList>
#include <QVector>
#include <memory>
#include <optional>
#include <vector>

namespace tamarack::data {

class DataSet;

namespace detail {

struct Row {
    RowId id = 0;
    RowState state = RowState::Unchanged;
    std::uint64_t changeSeq = 0;   // order in which rows entered the change log
    qsizetype pos = 0;             // natural order, kept by DataStore
    std::vector<Value> original;   // as loaded or last merged; empty for inserted rows
    std::vector<Value> current;    // one slot per field (aggregate slots unused)
    // The engine's record version as read with the row (RDB$RECORD_VERSION), when the query
    // read it: a write can then find the row by key and version instead of every column.
    std::optional<std::int64_t> version;
};

// The rows and field definitions shared by a dataset and its clones.
class DataStore {
public:
    QVector<FieldDef> fields;
    QHash<QString, int> byName;
    bool open = false;
    bool versioned = false; // the rows were read with their record version
    std::vector<std::unique_ptr<Row>> rows; // natural order; deleted rows stay until merged
    RowId nextId = 1;
    std::uint64_t nextSeq = 1;
    std::uint64_t generation = 0;           // bumps on every committed change
    QList<DataSet *> cursors;

    void setFields(QVector<FieldDef> defs);
    int fieldIndex(const QString &name) const { return byName.value(name, -1); }
    int fieldCount() const { return int(fields.size()); }

    Row *add(std::unique_ptr<Row> row, qsizetype at);
    void erase(const Row *row);
    void clear();
    void renumber(qsizetype from = 0);
};

} // namespace detail
} // namespace tamarack::data
