#pragma once

#include <QString>
#include <cstdint>
#include <stdexcept>

namespace tamarack::data {

enum class DataSetState { Inactive, Browse, Edit, Insert };

// Change-log state of a row. Deleted rows stay in memory (hidden) until the
// log is merged, so that cancelUpdates() can bring them back in place.
enum class RowState { Unchanged, Inserted, Modified, Deleted };

// Stable identity of a row for the life of the data (survives sorting,
// filtering and other rows' inserts and deletes).
using RowId = std::uint64_t;

enum class DataSetEvent {
    AfterOpen,
    AfterClose,
    BeforeInsert,
    NewRecord, // defaults of a new row; writes here fire field change handlers
    AfterInsert,
    BeforeEdit,
    AfterEdit,
    AfterPost,
    BeforeCancel,
    AfterCancel,
    AfterDelete,
    BeforeScroll,
    AfterScroll, // the current row is a different row (or the data was reloaded)
};

// Misuse of a dataset: unknown field, no current row, writing an aggregate, ...
class DataSetError : public std::runtime_error {
public:
    explicit DataSetError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// A before-post or before-delete handler (or a required field) refused the
// operation. The dataset stays as it was: still in edit/insert state for a
// refused post, the row still there for a refused delete.
class OperationRefused : public DataSetError {
public:
    using DataSetError::DataSetError;
};

} // namespace tamarack::data
