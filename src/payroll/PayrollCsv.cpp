/*
 * Builds the payroll CSV export. It lists the exportable items, which are statement columns plus
 * allowance and deduction masters, from one union query. It keeps the user's chosen items in
 * T_KYUYO_CSV_LIST, finds the statements of a pay month, and writes one CSV row per statement.
 * Items are matched by the key that itemKey builds from group and id, and that key links the saved
 * choice, the item list and the columns of both the statement query and the sum queries. The whole
 * content is encoded to CP932 in memory first, so an unencodable character or a database error
 * ends the export before the target file is opened.
 */
#include "PayrollCsv.h"

#include "PayWords.h"
#include "core/FileReplace.h"
#include "core/ShiftJis.h"
#include "data/Keys.h"
#include "data/Provider.h"
#include "db/DbError.h"
#include "db/ErrorMessages.h"
#include "db/Statement.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace tamarack::payroll {

namespace {

// Column order is what loadCsvItemList reads by index: 0 is the group sort number, 1 the id, 2 the
// statement column name (NULL for master rows), 3 the display name, 4 the group label. The CASTs
// give every UNION branch the same column types. Allowances are split into day and monthly groups
// by KIKAN_KUBUN.
const QString ItemListSql = QStringLiteral(
    "SELECT CAST(0 AS INTEGER) AS SORT_ID, NAME_ID, FIELD_NAME, DISP_NAME, CAST('給与データ' AS VARCHAR(20)) AS KUBUN "
    "FROM T_KYUYO_NAME_LIST "
    "UNION ALL SELECT CAST(1 AS INTEGER), TEATE_ID, CAST(NULL AS VARCHAR(100)), CAST(TEATE_NAME AS VARCHAR(100)), "
    "CAST('日別手当データ' AS VARCHAR(20)) FROM T_TEATE WHERE KIKAN_KUBUN <> '月別' "
    "UNION ALL SELECT CAST(2 AS INTEGER), TEATE_ID, CAST(NULL AS VARCHAR(100)), CAST(TEATE_NAME AS VARCHAR(100)), "
    "CAST('月別手当データ' AS VARCHAR(20)) FROM T_TEATE WHERE KIKAN_KUBUN = '月別' "
    "UNION ALL SELECT CAST(3 AS INTEGER), KOJO_ID, CAST(NULL AS VARCHAR(100)), CAST(KOJO_NAME AS VARCHAR(100)), "
    "CAST('控除データ' AS VARCHAR(20)) FROM T_KOJO ORDER BY 1, 2");

// The statement with the guard's columns the items may name.
const QString PrintSql = QStringLiteral(
    "SELECT K.*, S.SYAIN_CD, S.SYAIN_NAME, S.SYAIN_NAME_KANA, S.KYUYO_CODE, S.SHIKYU_KUBUN, S.YUBIN, "
    "S.ADDRESS1, S.ADDRESS2, S.ADDRESS3, S.ADDRESS4, S.ADDRESS5 "
    "FROM T_KYUYO K LEFT OUTER JOIN T_SYAIN S ON K.SYAIN_ID = S.SYAIN_ID WHERE K.KYUYO_ID = :KYUYO_ID");

// Sums per allowance or deduction of one statement, by group.
const std::pair<QString, QString> SumQueries[] = {
    {csvgroup::DayAllowance, QStringLiteral("SELECT TEATE_ID, SUM(KINGAKU) FROM T_KYUYO_TEATE_HI "
                                            "WHERE KYUYO_ID = :KYUYO_ID GROUP BY TEATE_ID ORDER BY 1")},
    {csvgroup::MonthlyAllowance, QStringLiteral("SELECT TEATE_ID, SUM(KINGAKU) FROM T_KYUYO_TEATE_TSUKI "
                                                "WHERE KYUYO_ID = :KYUYO_ID GROUP BY TEATE_ID ORDER BY 1")},
    {csvgroup::Deduction, QStringLiteral("SELECT KOJO_ID, SUM(KINGAKU) FROM T_KYUYO_KOJO_TSUKI "
                                         "WHERE KYUYO_ID = :KYUYO_ID GROUP BY KOJO_ID ORDER BY 1")},
};

// The default cell, already quoted: an item that no column or sum fills, or whose non-text value
// is NULL, is written as "0".
const QString Zero = QStringLiteral("\"0\"");

// Turns one column value into CSV text before quoting. NULL gives an empty string, dates and
// timestamps drop the time as yyyy/MM/dd, and decimals use their own text form.
QString plainText(const Value &v, db::ColumnType type)
{
    if (v.isNull())
        return {};
    switch (type) {
    case db::ColumnType::Timestamp:
    case db::ColumnType::Date:
        return v.toDateTime().toString(QStringLiteral("yyyy/MM/dd"));
    case db::ColumnType::Decimal:
        return v.toDecimal().toString();
    default:
        return v.toText();
    }
}

// A value on one line: line breaks dropped (a break would end the record), quotes
// doubled (a lone quote would end the value early).
QString quoted(QString text)
{
    // Example: a value of ab"c with a line break in it becomes "ab""c".
    text.remove(u'\r');
    text.remove(u'\n');
    text.replace(u'"', QStringLiteral("\"\""));
    return u'"' + text + u'"';
}

// The 0x1f separator keeps group and id apart, so the group "A" with id "BC" never collides with
// the group "AB" with id "C".
QString itemKey(const QString &kubun, const QString &id)
{
    return kubun + u'\x1f' + id;
}

// Carries the user-facing message out of encodeLine. writePayrollCsv catches it and returns it as
// the error.
struct Unwritable {
    QString message;
};

// Encodes one record with comma separators and a CR LF ending. It needs cells.size() equal to
// items.size(), because a failing cell is named by items[i].
QByteArray encodeLine(const QStringList &cells, const std::vector<CsvItem> &items, const QString &guard)
{
    QByteArray line;
    for (int i = 0; i < cells.size(); ++i) {
        const auto bytes = encodeCp932(cells[i]);
        if (!bytes) {
            const QString ch = characterAt(cells[i], *firstCharNotInCp932(cells[i]));
            // An empty guard means the header row, so only the item is named. A statement whose
            // code and name trim to empty gets the same wording.
            const QString where = guard.isEmpty() ? QStringLiteral("項目名「%1」").arg(items[i].dispName)
                                                  : QStringLiteral("隊員「%1」の「%2」").arg(guard, items[i].dispName);
            throw Unwritable{where + QStringLiteral("に Shift-JIS で出力できない文字「%1」があります。").arg(ch)};
        }
        if (i > 0)
            line += ',';
        line += *bytes;
    }
    return line + "\r\n";
}

} // namespace

// Reads the union query row by row, mapping columns 1, 4, 2 and 3 to nameId, kubun, fieldName and
// dispName. The query's ORDER BY 1, 2 gives the group, then id, order.
std::vector<CsvItem> loadCsvItemList(db::Connection &connection)
{
    db::Statement q(connection, ItemListSql);
    q.open();
    std::vector<CsvItem> items;
    while (q.fetch())
        items.push_back({q.value(1).toText(), q.value(4).toText(), q.value(2).toText(), q.value(3).toText()});
    return items;
}

// Resolves each saved (NAME_ID, KUBUN) row against the full item list. A saved row whose master
// item no longer exists finds no key and is dropped, and the order of the rest follows CSV_ID.
std::vector<CsvItem> loadChosenCsvItems(db::Connection &connection)
{
    QHash<QString, CsvItem> byKey;
    for (const CsvItem &item : loadCsvItemList(connection))
        byKey.insert(itemKey(item.kubun, item.nameId), item);
    db::Statement q(connection, QStringLiteral("SELECT NAME_ID, KUBUN FROM T_KYUYO_CSV_LIST ORDER BY CSV_ID"));
    q.open();
    std::vector<CsvItem> chosen;
    while (q.fetch()) {
        const auto it = byKey.constFind(itemKey(q.value(1).toText(), q.value(0).toText()));
        if (it != byKey.constEnd())
            chosen.push_back(*it);
    }
    return chosen;
}

// Deletes every saved row, then inserts one row per item, all inside one transaction, so a failure
// leaves the previous choice in place. An empty list simply clears the choice.
bool saveChosenCsvItems(db::Connection &connection, const std::vector<CsvItem> &items, QString *error)
{
    const auto failure = data::runInOneTransaction(connection, [&] {
        db::exec(connection, QStringLiteral("DELETE FROM T_KYUYO_CSV_LIST"));
        db::Statement insert(connection, QStringLiteral("INSERT INTO T_KYUYO_CSV_LIST (CSV_ID, NAME_ID, KUBUN) "
                                                        "VALUES (:CSV_ID, :NAME_ID, :KUBUN)"));
        for (const CsvItem &item : items) {
            // Each row gets its own key from the STR_GET_CSV_ID generator. loadChosenCsvItems
            // later orders by this key.
            insert.bind(QStringLiteral("CSV_ID"), Value(drawKey(connection, QStringLiteral("STR_GET_CSV_ID"))));
            insert.bind(QStringLiteral("NAME_ID"), Value(item.nameId));
            insert.bind(QStringLiteral("KUBUN"), Value(item.kubun));
            insert.execute();
        }
    });
    // On failure, *error is written only when a pointer was given; the return value alone reports
    // the result.
    if (failure && error)
        *error = failure->text();
    return !failure;
}

// Any sortOrder other than words::RegistrationOrder sorts by employee code. Both orders then sort
// by pay date within an employee. The LEFT JOIN keeps statements whose employee row is missing.
QStringList statementsOfMonth(db::Connection &connection, int year, int month, const QString &sortOrder)
{
    db::Statement q(connection, QStringLiteral("SELECT K.KYUYO_ID FROM T_KYUYO K LEFT OUTER JOIN T_SYAIN S "
                                               "ON K.SYAIN_ID = S.SYAIN_ID WHERE K.KYUYO_Y = :Y AND K.KYUYO_M = :M ") +
                                    (sortOrder == words::RegistrationOrder ? QStringLiteral("ORDER BY K.SYAIN_ID, K.KYUYO_DATE")
                                                                           : QStringLiteral("ORDER BY S.SYAIN_CD, K.KYUYO_DATE")));
    q.bind(QStringLiteral("Y"), Value(year));
    q.bind(QStringLiteral("M"), Value(month));
    q.open();
    QStringList ids;
    while (q.fetch())
        ids << q.value(0).toText();
    return ids;
}

bool writePayrollCsv(db::Connection &connection, const QStringList &kyuyoIds, const std::vector<CsvItem> &items,
                     bool header, const QString &path, QString *error)
{
    // Stores the message when an error pointer was given and yields false, so each failure path
    // can use a single return.
    auto fail = [error](const QString &message) {
        if (error)
            *error = message;
        return false;
    };
    QByteArray content;
    try {
        // The header row holds the display names and goes through the same CP932 check as the data
        // rows.
        if (header) {
            QStringList cells;
            for (const CsvItem &item : items)
                cells << quoted(item.dispName);
            content += encodeLine(cells, items, {});
        }
        // Statement items are keyed by their column name so they can be matched against PrintSql's
        // result columns. Allowance and deduction items are keyed by their master id, which the
        // sum queries return in column 0.
        QHash<QString, int> columnOf; // item key → position
        for (int i = 0; i < int(items.size()); ++i)
            columnOf.insert(itemKey(items[i].kubun, items[i].kubun == csvgroup::Statement ? items[i].fieldName
                                                                                            : items[i].nameId), i);
        // Each query is prepared once and re-bound for every statement. closeCursor after each use
        // lets the next bind and open reuse it.
        db::Statement statement(connection, PrintSql);
        std::vector<std::unique_ptr<db::Statement>> sums;
        for (const auto &[kubun, sql] : SumQueries)
            sums.push_back(std::make_unique<db::Statement>(connection, sql));

        for (const QString &id : kyuyoIds) {
            // Every cell starts as "0"; only matched columns and sums overwrite it.
            QStringList cells(int(items.size()), Zero);
            statement.bind(QStringLiteral("KYUYO_ID"), Value(id));
            statement.open();
            // An id that no longer has a row writes no record, and the export goes on with the
            // next id.
            if (!statement.fetch()) {
                statement.closeCursor();
                continue; // deleted meanwhile
            }
            // Names the employee in an unencodable-character message, as code and name.
            const QString guard = (statement.value(QStringLiteral("SYAIN_CD")).toText() + u' ' +
                                   statement.value(QStringLiteral("SYAIN_NAME")).toText()).trimmed();
            for (int c = 0; c < statement.columnCount(); ++c) {
                const auto it = columnOf.constFind(itemKey(csvgroup::Statement, statement.columnName(c)));
                if (it == columnOf.constEnd())
                    continue;
                const db::ColumnType type = statement.columnInfo(c).type;
                const Value &v = statement.value(c);
                // A NULL text column is still written, as an empty quoted value, while a NULL
                // number or date leaves the default "0".
                if (type != db::ColumnType::Text && v.isNull())
                    continue; // an empty number keeps "0"
                cells[*it] = quoted(plainText(v, type));
            }
            statement.closeCursor();
            // sums[s] is built from SumQueries[s] in the same order, so the group label for the
            // key comes from the same index.
            for (std::size_t s = 0; s < sums.size(); ++s) {
                db::Statement &q = *sums[s];
                q.bind(QStringLiteral("KYUYO_ID"), Value(id));
                q.open();
                while (q.fetch()) {
                    const auto it = columnOf.constFind(itemKey(SumQueries[s].first, q.value(0).toText()));
                    // Ids with no chosen item are ignored. A NULL sum keeps "0".
                    if (it != columnOf.constEnd() && !q.value(1).isNull())
                        cells[*it] = quoted(q.value(1).toDecimal().toString());
                }
                q.closeCursor();
            }
            content += encodeLine(cells, items, guard);
        }
    } catch (const Unwritable &u) {
        return fail(u.message);
    } catch (const db::DbError &e) {
        return fail(db::failureMessage(e, {}));
    }

    // Never a partial file under the final name; names and net pay: readable by the owner only.
    ReplacingFile target(QFileInfo(path).absoluteFilePath());
    // Any step that fails, whether opening, a short write or the final commit, reports the same
    // path-based message.
    if (!target.open() || target.file().write(content) != content.size() || !target.commit())
        return fail(QStringLiteral("ファイルに書き込めません: ") + path);
    return true;
}

} // namespace tamarack::payroll
