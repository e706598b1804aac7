#pragma once

#include "core/Value.h"
#include "data/dataset/FieldDef.h"

#include <QStringList>
#include <QVector>

class QWidget;

namespace tamarack::db { class Connection; }
namespace tamarack::data { class DM_db_delete; class DataSet; }

namespace tamarack::masters {

// The names a coded master's lists reach the database and the user with.
struct CodedTable {
    QString table;        // "T_CUSTMOR"
    QString keyField;     // "CUST_ID"
    QString codeField;    // "CUST_CD"
    QString nameField;    // "CUST_NAME"
    QString deleteSuffix; // " とその業務を削除してよろしいですか？"
    bool (data::DM_db_delete::*remove)(const QString &key) = nullptr; // the delete with its dependents
    QStringList dependents; // lookup copies a delete also changes: "T_GENBA"
};

// The coded masters with lists: customers (a delete takes their sites), sites, guards.
CodedTable customerNames();
CodedTable siteNames();
CodedTable employeeNames();

// The row's code and name trimmed of the spaces typed around them, and the row posted.
void postTrimmed(data::DataSet &row, const CodedTable &names);

// The end of a save of a master's row and its further datasets in one transaction: with
// `saved` false the conflict message is shown; otherwise the change logs of `dataSets` are
// merged and the master's lookup copy refreshed. Gives `saved`.
bool finishSave(bool saved, const QVector<data::DataSet *> &dataSets, const CodedTable &names);

// Runs the master's delete; on success refreshes the lookup copies of the master and of its
// dependents. False when the delete failed (its message is already shown).
bool deleteCodedRow(const CodedTable &names, const QString &key);

// The fields of a list statement, with the in-memory SORT_COLUMN of the title sort.
QVector<data::FieldDef> listFieldsOf(db::Connection &connection, const QString &sql);

// Opens a coded master's editor modally on `key` (empty: a new row); the saved row's key,
// null when nothing was saved.
template <class Editor>
Value runCodedEditor(QWidget *parent, const QString &key, const QString &code)
{
    Editor editor(parent);
    editor.setInsertMode(key.isEmpty());
    editor.setKey(key);
    editor.setOpeningCode(code);
    editor.run();
    return editor.saved() ? Value(editor.rowKey()) : Value();
}

} // namespace tamarack::masters
