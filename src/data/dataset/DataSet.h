#pragma once

#include "ChangeLog.h"
#include "DataSetTypes.h"
#include "DataStore.h"
#include "Field.h"
#include "FieldDef.h"

#include <QObject>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace tamarack::data {

// An in-memory row set with a cursor and a change log.
//
// Editing works on a buffer: edit()/insert()/append() copy the current row (or a
// new empty one) into the buffer, field writes go there, post() commits it to the
// shared rows and cancel() drops it. Other cursors (clones), aggregates and
// lookups see committed values only. Moving the cursor while editing posts first
// (a refused post throws OperationRefused and the cursor stays).
//
// Before-post and before-delete handlers refuse by returning a non-empty message;
// post()/remove() then throw OperationRefused with that message.
//
// A row's change-log state follows its stored fields only: a post that leaves
// every stored field equal to its original keeps (or makes) the row unchanged,
// so calculated and in-memory fields never make a row "modified".
//
// Writing a field while browsing puts the dataset into edit state (or appends
// a row when it is empty). Handlers and events belong to the dataset object
// they were added on and run only for operations made through it; a clone
// shares the rows and the change log, and copies get-text, set-text and calc
// functions, not change handlers or events.
class DataSet : public QObject {
    Q_OBJECT
public:
    using EventHandler = std::function<void(DataSet &)>;
    using GuardHandler = std::function<QString(DataSet &)>; // non-empty text refuses
    using RowReader = std::function<bool(std::vector<Value> &row)>; // false at the end
    using FilterPredicate = std::function<bool(const RowRef &)>;

    explicit DataSet(const QString &name, QObject *parent = nullptr);
    DataSet(const QString &name, QVector<FieldDef> fields, QObject *parent = nullptr);
    ~DataSet() override;

    QString name() const { return objectName(); }

    // ---- fields (shared with clones; change them only while closed)
    void setFieldDefs(QVector<FieldDef> fields);
    void addFieldDef(FieldDef field);
    const QVector<FieldDef> &fieldDefs() const { return m_store->fields; }
    int fieldCount() const { return m_store->fieldCount(); }
    int fieldIndex(QAnyStringView name) const; // -1 when absent
    Field field(QAnyStringView name);           // throws DataSetError when absent
    Field field(int index);
    Value value(QAnyStringView name) { return field(name).value(); }
    // True for a field whose value is derived from others (an aggregate, a calc function
    // or a lookup): it may change on any write to the row, and it cannot be written.
    bool isComputed(int field) const;

    // ---- opening and loading
    void open();  // empty, ready for appends
    void close(); // drops rows and change log, for every cursor on the data
    bool isOpen() const { return m_store->open; }
    // Replaces all rows (closing first when open; then after-open and after-scroll
    // fire). Columns are matched to fields by name; unknown columns are ignored,
    // fields without a column stay null. Every row starts unchanged. A column named
    // RowVersionColumn gives each row its record version.
    void loadRows(const QStringList &columns, const RowReader &next);
    void loadRows(const QStringList &columns, const std::vector<std::vector<Value>> &rows);
    void setReadOnly(bool on) { m_readOnly = on; }
    bool isReadOnly() const { return m_readOnly; }

    // ---- cursor over the visible rows
    DataSetState state() const { return m_store->open ? m_state : DataSetState::Inactive; }
    bool isEditing() const { return m_state == DataSetState::Edit || m_state == DataSetState::Insert; }
    int recordCount() const { return int(m_view.size()) + (m_insertAt >= 0 ? 1 : 0); }
    bool isEmpty() const { return recordCount() == 0; }
    int currentIndex() const { return m_cur; } // 0-based, -1 when empty
    int recNo() const { return m_cur + 1; }     // 1-based, 0 when empty
    void setRecNo(int recNo) { moveTo(recNo - 1); }
    bool bof() const { return m_bof; }
    bool eof() const { return m_eof; }
    void first();
    void last();
    void next();  // at the last row: stays and sets eof()
    void prior(); // at the first row: stays and sets bof()
    void moveTo(int index); // throws DataSetError when out of range
    bool moveToRow(RowId id);
    bool locate(QAnyStringView field, const Value &value);
    bool locate(const QStringList &fields, const QVector<Value> &values);
    RowId currentRowId() const;       // 0 for a row being inserted or none
    RowState currentRowState() const; // Inserted for a row being inserted

    // ---- editing
    void append();
    void insert(); // before the current row
    void edit();   // on an empty dataset: append()
    void post();   // no-op when browsing
    bool tryPost(QString *why = nullptr);
    void cancel();
    void remove(); // deletes the current row; cancels a row being inserted

    // ---- events (run synchronously, in the order added)
    void on(DataSetEvent event, EventHandler handler);
    void onBeforePost(GuardHandler handler);
    void onBeforeDelete(GuardHandler handler);

    // ---- filter and order
    void setFilter(FilterPredicate predicate); // takes effect while filtered
    void setFiltered(bool on);
    bool isFiltered() const { return m_filtered; }
    void setSortFields(const QStringList &fields); // ascending, nulls first; empty: natural order
    QStringList sortFields() const;

    // A second cursor on the same rows with this cursor's filter and order, on its
    // first row. It sees every committed change and its own commits are seen here.
    std::unique_ptr<DataSet> clone(const QString &name = {});

    // ---- aggregates and lookups over the visible, committed rows
    // Sum/Min/Max are null when there is no non-null value; Count counts non-null values.
    Value aggregate(QAnyStringView field, AggregateOp op) const;
    Decimal4 sum(QAnyStringView field) const { return aggregate(field, AggregateOp::Sum).toDecimal(); }
    // resultField of the first visible row whose keyField equals key; null when none.
    Value lookup(QAnyStringView keyField, const Value &key, QAnyStringView resultField) const;
    // Makes a calculated/looked-up field read its value from another dataset.
    void setLookup(QAnyStringView field, QAnyStringView keyField, const DataSet *source,
                   QAnyStringView sourceKeyField, QAnyStringView sourceResultField);

    // ---- display freeze (nestable); the models see one reset at the end
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return m_freeze > 0; }

    // ---- change log (shared with clones)
    ChangeLog changeLog() const;
    // The same one change at a time (ChangeLog::changes' order), with the fields of storedFields().
    void forEachChange(const std::function<void(const RowChangeView &)> &each) const;
    QVector<FieldDef> storedFields() const;
    int changeCount() const;
    bool hasPendingChanges() const { return changeCount() > 0; } // committed changes only
    void cancelUpdates();   // back to the originals; inserted rows go, deleted rows return
    // The same for one row (any cursor's edit of it is dropped); false when there is no such row.
    bool revertRow(RowId id);
    // Current becomes original; deleted rows are dropped. `writtenBy`: the transaction that wrote
    // the changes (CURRENT_TRANSACTION), the new record version of every row written.
    void mergeChangeLog(std::optional<std::int64_t> writtenBy = std::nullopt);

    // ---- rows by position (models, reports)
    RowRef rowAt(int index);   // the edit buffer for the row being edited
    Field fieldAt(int index, int field) { return rowAt(index).field(field); }
    RowId rowIdAt(int index) const;

signals:
    void rowsAboutToBeInserted(int first, int last);
    void rowsInserted(int first, int last);
    void rowsAboutToBeRemoved(int first, int last);
    void rowsRemoved(int first, int last);
    void rowChanged(int index);
    void rowsAboutToBeReset();
    void rowsReset();
    void currentRowChanged(int index);
    void stateChanged();
    void fieldChanged(int fieldIndex); // a write on the current row

private:
    friend class Field;
    friend class RowRef;

    struct FieldHandlers {
        std::vector<std::pair<int, Field::ChangeHandler>> change;
        Field::GetTextHandler getText;
        Field::SetTextHandler setText;
        Field::CalcFunction calc;
    };

    DataSet(std::shared_ptr<detail::DataStore> store, const QString &name);

    // values (DataSetValues.cpp)
    int requireField(QAnyStringView name) const;
    FieldHandlers &handlers(int field);
    const FieldHandlers *handlersIf(int field) const;
    const detail::Row *currentRow() const;
    Value readValue(int field, const detail::Row *row) const;
    QString readText(int field, const detail::Row *row, bool forDisplay) const;
    void writeValue(int field, const Value &value);
    bool writeIfChanged(int field, const Value &value);
    bool writeText(int field, const QString &text, QString *error);
    Value aggregateValue(int sourceField, AggregateOp op) const;

    // cursor (DataSetCursor.cpp, DataSetEdit.cpp)
    void checkOpen() const;
    void checkWritable() const;
    void checkBrowseMode();
    void startInsert(bool atEnd);
    bool commitInsert(); // true when the posted row left the view
    bool commitEdit();
    void placeAfterRemoval(detail::Row *row, bool visible, int position, int removedAt);
    void scrollTo(int index, bool toBof, bool toEof);
    void fire(DataSetEvent event);
    static QString firstRefusal(const std::vector<GuardHandler> &guards, DataSet &ds);
    void setState(DataSetState state);
    void afterScrollIfMoved(const detail::Row *before);
    const detail::Row *committedCurrent() const;

    // view (DataSetView.cpp)
    bool passes(const detail::Row *row) const;
    bool before(const detail::Row *a, const detail::Row *b) const;
    int positionFor(const detail::Row *row, int excluding) const;
    int viewIndexOf(const detail::Row *row) const;
    int combinedIndex(int viewIndex) const;
    const detail::Row *rowAtCombined(int index) const;
    void rebuildView(const detail::Row *keep);
    void dropEditSilently();
    void foreignAdded(detail::Row *row);
    void foreignChanged(detail::Row *row);
    void foreignRemoved(const detail::Row *row);
    void storeReset(bool keepCurrent);
    template<class F> void forOtherCursors(F f);
    template<class F> void forAllCursors(F f);

    // signals honouring the freeze
    void sigBeginInsert(int first, int last);
    void sigEndInsert(int first, int last);
    void sigBeginRemove(int first, int last);
    void sigEndRemove(int first, int last);
    void sigRowChanged(int index);
    void sigBeginReset();
    void sigEndReset();
    void sigCurrent();

    std::shared_ptr<detail::DataStore> m_store;
    std::vector<detail::Row *> m_view; // visible committed rows in cursor order
    int m_cur = -1;                    // index among recordCount() rows
    bool m_bof = true;
    bool m_eof = true;
    DataSetState m_state = DataSetState::Browse;
    detail::Row m_buffer;                    // edit/insert buffer
    detail::Row *m_editTarget = nullptr;     // row being edited
    int m_insertAt = -1;                     // position of the row being inserted
    const detail::Row *m_returnRow = nullptr; // current row before an insert
    bool m_readOnly = false;

    FilterPredicate m_filter;
    bool m_filtered = false;
    std::vector<int> m_sort;

    std::vector<FieldHandlers> m_handlers;
    int m_nextHandlerId = 1;
    int m_changeDepth = 0;
    std::map<DataSetEvent, std::vector<EventHandler>> m_events;
    std::vector<GuardHandler> m_beforePost;
    std::vector<GuardHandler> m_beforeDelete;

    int m_freeze = 0;
    bool m_frozenDirty = false;

    struct LookupIndex {
        std::uint64_t generation = 0;
        std::uint64_t viewVersion = 0;
        QHash<QString, const detail::Row *> rows;
    };
    mutable std::map<int, LookupIndex> m_lookupIndex;
    std::uint64_t m_viewVersion = 0;
};

template<class F> void DataSet::forOtherCursors(F f)
{
    const auto cursors = m_store->cursors;
    for (DataSet *c : cursors) {
        if (c != this)
            f(c);
    }
}

template<class F> void DataSet::forAllCursors(F f)
{
    const auto cursors = m_store->cursors;
    for (DataSet *c : cursors)
        f(c);
}

// Freezes a dataset's display for a scope.
class ControlsFreeze {
public:
    explicit ControlsFreeze(DataSet &ds) : m_ds(ds) { m_ds.disableControls(); }
    ~ControlsFreeze() { m_ds.enableControls(); }
    ControlsFreeze(const ControlsFreeze &) = delete;
    ControlsFreeze &operator=(const ControlsFreeze &) = delete;

private:
    DataSet &m_ds;
};

} // namespace tamarack::data
