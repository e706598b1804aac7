#pragma once

#include "data/Provider.h"

#include <QDate>
#include <QString>
#include <QVector>

namespace tamarack::db { class Connection; }
namespace tamarack::data { struct FieldDef; }

// The statements of the employee lists (TF_syain, TF_syain_list). Values travel as
// parameters; column names and kana come from the program.
namespace tamarack::masters {

// The browse list's columns with SORT_COLUMN and the derived AGE, KINZOKU_Y, KINZOKU_M and
// KINZOKU (calculated: attach them with attachServiceFields).
QVector<data::FieldDef> employeeListFields(db::Connection &connection);

// CB_FILTER of the browse window.
enum class EmployeeFilter { Employed, Left, All };

// A_ALL of the browse window: `conditions` are the search dialog's "AND …" clauses (columns
// prefixed "S. "), `kanaTab` the index tab (0 "全"); by key for "登録順", otherwise by code.
QString employeeBrowseSql(const QString &conditions, EmployeeFilter filter, int kanaTab, const QString &sortOrder);

// SYAIN_LIST_OPEN: codes, names and readings match from their start; only employees who
// have not left by `today`.
enum class EmployeeColumn { Code, Name, Kana };
QString employeePickerSql(const QString &filter, EmployeeColumn column, int kanaTab, QDate today,
                          const QString &sortOrder, data::Params &params);

} // namespace tamarack::masters
