#pragma once

#include "masters/MasterOps.h"

#include <QDate>
#include <functional>
#include <optional>

namespace tamarack::data { class DataSet; class DM_db_m; class DM_db_lookup; }
namespace tamarack::db { class Connection; }

namespace tamarack::masters {

// The words an employee's lists offer.
QStringList employmentTypes(); // 正社員 … その他
QStringList payMethods();      // 月給, 日給, 時給
QStringList payCycles();       // 月払い, 週払い, 日払い

// AGE, KINZOKU_Y, KINZOKU_M and KINZOKU of every row, counted to `today` (calculated fields
// of those names the dataset declares; the others are left alone).
void attachServiceFields(data::DataSet &employees, std::function<QDate()> today);

// The rules of an employee being edited with its four child lists (the datasets of DM_db_m):
// layouts with the derived age and service, names of allowances and deductions beside their
// codes, keys and owner of new rows, new-employee defaults (daily wage, hired today, the
// company's prescribed hours), and the checks before a child row is posted. Resets every
// handler of the five datasets; call before opening them.
void prepareEmployeeDataSets(data::DM_db_m &m, data::DM_db_lookup &lookup, std::function<QDate()> today);

// Opens the five datasets for the employee (an empty key: a new employee, appended).
void openEmployee(data::DM_db_m &m, const QString &employeeKey);

// The row's code, name, reading, lists and wage terms, unique code and name among
// employees, and dates that cannot be (leaving before hiring, born after `today`).
std::optional<Refusal> employeeCheck(db::Connection &c, data::DataSet &employee, const QString &openingCode, QDate today);

} // namespace tamarack::masters
