#pragma once

#include "core/Value.h"
#include "data/dataset/DataSet.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace tamarack::work_records {

// The lines of one kind (allowances or materials) of the open site and period, reached
// by their record: a second cursor on them ordered by the record's key, so that a
// record's lines are one run found by a binary search, whatever the grids show and
// without moving the grids' cursor. Writes through it fire none of the lines' events.
class RecordLines {
public:
    // `visits` counts the lines read (the work a recalculation does per line).
    RecordLines(data::DataSet &lines, int recordKeyColumn, std::uint64_t &visits);

    data::DataSet &cursor() { return *m_cursor; }

    // Runs f on each of the record's lines, in the order they were entered.
    void forEach(const QString &recordKey, const std::function<void(const data::RowRef &)> &f);
    bool has(const QString &recordKey, int column, const QString &value);

    // A line as it stands: its row and its stored values.
    struct Line {
        data::RowId id = 0;
        std::vector<Value> values;
    };
    std::vector<Line> linesOf(const QString &recordKey);

    // Deletes the record's lines; returns how many there were.
    int removeAll(const QString &recordKey);
    // Writes `value` into `column` of each of the record's lines where it differs.
    void setEach(const QString &recordKey, int column, const Value &value);
    // The record's lines back to `lines`: lines added since go, lines deleted since
    // return (as loaded when they came from the database), values are written back.
    void restore(const QString &recordKey, const std::vector<Line> &lines);

private:
    std::pair<int, int> positionsOf(const QString &recordKey);
    int positionOf(const QString &recordKey, data::RowId id);
    void write(const std::vector<Value> &values);

    std::unique_ptr<data::DataSet> m_cursor;
    int m_key;
    std::uint64_t &m_visits;
};

} // namespace tamarack::work_records
