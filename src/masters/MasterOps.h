#pragma once

#include "masters/MasterDef.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace tamarack { class MessageSink; }
namespace tamarack::db { class Connection; }
namespace tamarack::data { class DataSet; struct FieldDef; }

// The operations the simple masters' windows run on the business connection. Values
// always travel as parameters; table and column names come from MasterDef.
namespace tamarack::masters {

// The table's columns as fields, with the list display formats; lists get the in-memory
// SORT_COLUMN their title sort uses.
QVector<data::FieldDef> tableFields(db::Connection &connection, const MasterDef &def, bool withSortColumn);

// A_ALL: the whole table by key ("登録順") or by code (any other list order), last row current.
QString browseListSql(const MasterDef &def, const QString &sortOrder);
void openBrowseList(db::Connection &connection, const MasterDef &def, data::DataSet &list, const QString &sortOrder);

// The editor's row: the table's row with that key (none for an unknown or empty key).
void openRow(db::Connection &connection, const MasterDef &def, data::DataSet &row, const QString &key);

// A_MAX_CODENO: the next code, one above the highest other code, zero-padded to the width of
// the highest other code compared as text ("9" and "10" give "11"; "0041" gives "0042").
// Warns and gives nothing when a code is not a number; gives nothing when the user declines.
std::optional<QString> A_MAX_CODENO(db::Connection &connection, const MasterDef &def, const QString &key,
                                    MessageSink &messages);
// The same for any coded master (customers, sites): names from the program, never input.
std::optional<QString> A_MAX_CODENO(db::Connection &connection, const QString &table, const QString &keyField,
                                    const QString &codeField, const QString &key, MessageSink &messages);

// Error_Chk: the first failing rule's message and the field to put the focus on. The row
// being edited is left out by the code it had on opening (remark templates: by their key).
struct Refusal {
    QString message;
    QString field;
};
std::optional<Refusal> Error_Chk(db::Connection &connection, const MasterDef &def, const QString &code,
                                 const QString &name, const QString &openingCode);
std::optional<Refusal> remarkCheck(db::Connection &connection, const QString &text, const QString &key);

// Posts the row and writes it in one transaction; false with "登録エラーが発生しました。", or
// for text the database cannot hold, the message naming the field.
bool saveRow(db::Connection &connection, const MasterDef &def, data::DataSet &row, QString *error);

// Deletes the list's current row from the table; on failure the row stays in the list and
// *error is "削除エラーが発生しました。".
bool deleteCurrentRow(db::Connection &connection, const MasterDef &def, data::DataSet &list, QString *error);

// A_CB_READ: every unit the materials already use.
QStringList usedUnits(db::Connection &connection);

} // namespace tamarack::masters
