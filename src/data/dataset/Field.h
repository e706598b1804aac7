#pragma once

#include "DataSetTypes.h"
#include "FieldDef.h"
#include "core/Value.h"

#include <QAnyStringView>
#include <QDateTime>
#include <functional>

namespace tamarack::data {

class DataSet;
namespace detail { struct Row; }

// What a set-text handler makes of typed text.
class SetTextResult {
public:
    enum class Kind { Accept, Refuse, Handled };
    static SetTextResult accept(Value v) { return {Kind::Accept, std::move(v), {}}; }
    static SetTextResult refuse(QString message) { return {Kind::Refuse, {}, std::move(message)}; }
    // The handler wrote the field (or chose to write nothing) itself.
    static SetTextResult handled() { return {Kind::Handled, {}, {}}; }

    Kind kind;
    Value value;
    QString message;
};

// A handle on one field of a dataset, either on the dataset's current row or,
// when obtained from rowAt()/fieldAt()/sibling() of such a handle, on one fixed
// row (read-only). Handles are cheap; take them by value.
class Field {
public:
    using ChangeHandler = std::function<void(const Field &)>;
    using GetTextHandler = std::function<QString(const Field &, bool forDisplay)>;
    using SetTextHandler = std::function<SetTextResult(const Field &, const QString &text)>;
    using CalcFunction = std::function<Value(const Field &)>;

    DataSet &dataSet() const { return *m_ds; }
    int index() const { return m_index; }
    const FieldDef &def() const;
    const QString &name() const { return def().name; }
    bool isBoundToRow() const { return m_row != nullptr; }

    // Reading. Null reads as 0 / empty text / invalid timestamp.
    Value value() const;
    bool isNull() const { return value().isNull(); }
    Decimal4 asDecimal() const { return value().toDecimal(); }
    QString asText() const { return value().toText(); }
    std::int64_t asInt() const { return value().toInt(); }
    QDateTime asDateTime() const { return value().toDateTime(); }
    QTime asTime() const { return value().toTime(); }
    QByteArray asBytes() const { return value().toBytes(); }

    // The same row's other field (the way get-text and calc functions read their row).
    Field sibling(QAnyStringView name) const;

    // Writing (current row only). Every write fires the change handlers, even when
    // the value is unchanged; a browsing dataset goes into edit state first.
    void setValue(const Value &v) const;
    void clear() const { setValue(Value()); }
    // Writes only when the value differs (null differs from every number, 0 included).
    // Returns whether it wrote.
    bool setIfChanged(const Value &v) const;

    // Typed text through the set-text handler (or the default conversion).
    // On refusal returns false, sets *error and leaves the value as it was.
    bool setText(const QString &text, QString *error = nullptr) const;
    // Display text through the get-text handler (or the display format).
    QString text() const;
    // Text for an editor (no grouping), also through the get-text handler.
    QString editText() const;

    // Handlers belong to this dataset object (a clone copies get-text, set-text
    // and calc functions, not change handlers). Change handlers run in the order
    // they were added; the returned id removes one again.
    int onChange(ChangeHandler handler) const;
    void removeChangeHandler(int id) const;
    void setGetText(GetTextHandler handler) const;
    void setSetText(SetTextHandler handler) const;
    // Calculated and looked-up fields only: the value is computed on every read.
    void setCalc(CalcFunction calc) const;

private:
    friend class DataSet;
    friend class RowRef;
    Field(DataSet *ds, int index, const detail::Row *row) : m_ds(ds), m_index(index), m_row(row) {}

    DataSet *m_ds;
    int m_index;
    const detail::Row *m_row; // null: the dataset's current row
};

// Read-only view of one row, given to filter predicates and returned by rowAt().
class RowRef {
public:
    Value value(QAnyStringView field) const { return this->field(field).value(); }
    Field field(QAnyStringView name) const;
    Field field(int index) const { return Field(m_ds, index, m_row); }
    RowId id() const;
    RowState state() const;

private:
    friend class DataSet;
    RowRef(DataSet *ds, const detail::Row *row) : m_ds(ds), m_row(row) {}
    DataSet *m_ds;
    const detail::Row *m_row;
};

} // namespace tamarack::data
