#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace tamarack::db { class Connection; }

namespace tamarack::payroll {

// One item the payroll CSV can write: a statement column ("給与データ", FIELD_NAME set),
// a day or monthly allowance or a deduction of the masters (NAME_ID is its key).
struct CsvItem {
    QString nameId;
    QString kubun;
    QString fieldName;
    QString dispName;
};

namespace csvgroup {
inline const QString Statement = QStringLiteral("給与データ");
inline const QString DayAllowance = QStringLiteral("日別手当データ");
inline const QString MonthlyAllowance = QStringLiteral("月別手当データ");
inline const QString Deduction = QStringLiteral("控除データ");
} // namespace csvgroup

// Every item that can be exported, in list order (group, then key).
std::vector<CsvItem> loadCsvItemList(db::Connection &connection);
// The remembered choice (T_KYUYO_CSV_LIST) in output order; items whose master row is
// gone are left out.
std::vector<CsvItem> loadChosenCsvItems(db::Connection &connection);
// Replaces the remembered choice, keys drawn in the same transaction. False with *error.
bool saveChosenCsvItems(db::Connection &connection, const std::vector<CsvItem> &items, QString *error = nullptr);

// The statements of a pay year and month in the payroll list's order.
QStringList statementsOfMonth(db::Connection &connection, int year, int month, const QString &sortOrder);

// Writes the chosen statements' items to `path` (CP932, CR LF, every value quoted).
// The file is written under a temporary name and put in place only when complete;
// a character CP932 cannot hold fails the export naming the guard and the item.
// False with *error holding the system's message.
bool writePayrollCsv(db::Connection &connection, const QStringList &kyuyoIds, const std::vector<CsvItem> &items,
                     bool header, const QString &path, QString *error = nullptr);

} // namespace tamarack::payroll
