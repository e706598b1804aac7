#pragma once

#include "DataSetTypes.h"
#include "FieldDef.h"
#include "core/Value.h"

#include <QAnyStringView>
#include <QVector>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tamarack::data {

// One row of the change log. Values are those of the stored fields, in the
// order of ChangeLog::fields. Inserted rows have no originals; deleted rows have
// no current values: a row modified and then deleted is deleted with the values
// it was loaded with, which is what a DELETE must match.
struct RowChange {
    RowState state = RowState::Unchanged;
    RowId row = 0;
    std::vector<Value> original;
    std::vector<Value> current;
    std::optional<std::int64_t> version; // the row's record version as read, when it was read
};

// A pending change as DataSet::forEachChange hands it over: the stored fields' values in the
// order of ChangeLog::fields, seen where the dataset keeps them (valid during the call only).
struct RowChangeView {
    RowState state = RowState::Unchanged;
    RowId row = 0;
    std::span<const Value> original; // empty for an inserted row
    std::span<const Value> current;  // empty for a deleted row
    std::optional<std::int64_t> version;

    RowChange copy() const
    {
        return {state, row, {original.begin(), original.end()}, {current.begin(), current.end()}, version};
    }
};

// The column a query selects to give its rows their record version; it is no field.
inline constexpr QStringView RowVersionColumn = u"RDB$RECORD_VERSION";

// A snapshot of the pending changes of a dataset, for writing them back. Taking
// it changes nothing: the log stays as it is until mergeChangeLog() (after the
// commit) or cancelUpdates().
struct ChangeLog {
    QVector<FieldDef> fields;        // stored fields only
    std::vector<RowChange> changes;  // in the order the rows were first changed

    bool isEmpty() const { return changes.empty(); }
    int fieldIndex(QAnyStringView name) const
    {
        for (int i = 0; i < fields.size(); ++i) {
            if (QAnyStringView(fields[i].name) == name)
                return i;
        }
        return -1;
    }
};

} // namespace tamarack::data
