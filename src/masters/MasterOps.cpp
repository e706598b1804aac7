/*
 * Runs the browse, edit, numbering, validation, save and delete steps shared by the simple-master
 * windows. Every step is driven by a MasterDef, so one code path serves all masters. Lists come
 * from openBrowseList and single rows from openRow. A save runs Error_Chk or remarkCheck and then
 * saveRow, while A_MAX_CODENO proposes a code. Failures reach the user either through a
 * MessageSink or as message text returned to the caller.
 */
#include "masters/MasterOps.h"

#include "data/Keys.h"
#include "data/ListRefill.h"
#include "data/MessageSink.h"
#include "data/Messages.h"
#include "data/Provider.h"
#include "data/dataset/DataSet.h"
#include "db/DbError.h"
#include "db/Statement.h"

namespace tamarack::masters {

namespace {

// Reads the first column of the first row as an integer; every COUNT query below goes through
// here.
std::int64_t count(db::Connection &c, const QString &sql, const data::Params &params)
{
    return db::scalar(c, sql, params).toInt();
}

} // namespace

QVector<data::FieldDef> tableFields(db::Connection &connection, const MasterDef &def, bool withSortColumn)
{
    db::Statement query(connection, QStringLiteral("SELECT * FROM ") + def.table);
    QVector<data::FieldDef> fields = data::fieldDefsOf(query);
    // Each column takes the format of the displayFormats entry with the same name; columns without
    // one keep their default.
    for (data::FieldDef &f : fields) {
        for (const auto &[name, format] : def.displayFormats)
            if (f.name == name)
                f.displayFormat = format;
    }
    if (withSortColumn)
        fields.append(data::FieldDef::integer(QStringLiteral("SORT_COLUMN")).inMemory());
    return fields;
}

QString browseListSql(const MasterDef &def, const QString &sortOrder)
{
    // Without a code column, key order is the only order, whatever order was asked for.
    const QString order = sortOrder == u"登録順" || !def.hasCode() ? def.keyField : def.codeField;
    return QStringLiteral("SELECT * FROM %1 ORDER BY %2 ").arg(def.table, order);
}

void openBrowseList(db::Connection &connection, const MasterDef &def, data::DataSet &list, const QString &sortOrder)
{
    // The freeze object lives until return, so both the refill and the move to the last row happen
    // under it.
    data::ControlsFreeze freeze(list);
    data::refillDataSet(connection, list, browseListSql(def, sortOrder));
    list.last();
}

void openRow(db::Connection &connection, const MasterDef &def, data::DataSet &row, const QString &key)
{
    // An unknown or empty key fills the dataset with no rows.
    data::fillDataSet(connection, row, QStringLiteral("SELECT * FROM %1 WHERE %2 = :KEY").arg(def.table, def.keyField),
                      {{QStringLiteral("KEY"), Value(key)}});
}

std::optional<QString> A_MAX_CODENO(db::Connection &connection, const MasterDef &def, const QString &key,
                                    MessageSink &messages)
{
    return A_MAX_CODENO(connection, def.table, def.keyField, def.codeField, key, messages);
}

std::optional<QString> A_MAX_CODENO(db::Connection &connection, const QString &table, const QString &keyField,
                                    const QString &codeField, const QString &key, MessageSink &messages)
{
    const data::Params params{{QStringLiteral("KEY"), Value(key)}};
    std::int64_t highest = 0;
    try {
        // The CAST fails in the database when any other code is not all digits, and that error
        // becomes the warning below.
        highest = db::scalar(connection,
                             QStringLiteral("SELECT  MAX(CAST(%1 AS INTEGER)) AS MAX_CD FROM  %2 WHERE  %3 <> :KEY ")
                                 .arg(codeField, table, keyField),
                             params)
                      .toInt();
    } catch (const db::DbError &) {
        messages.warning(QStringLiteral("コードNoが数字のみでないため、自動採番することができません。"));
        return std::nullopt;
    }
    // The user is asked only after the numeric maximum has succeeded.
    if (!messages.confirm(QStringLiteral("コードNoを採番します。よろしいですか？")))
        return std::nullopt;
    // The text maximum sets the padding width. Example: with other codes "0041" and "0007",
    // highest is 41 and widest is "0041", so the result is "0042".
    const QString widest = db::scalar(connection,
                                      QStringLiteral("SELECT  MAX(%1) AS MAX_CD FROM  %2 WHERE  %3 <> :KEY ")
                                          .arg(codeField, table, keyField),
                                      params)
                               .toText();
    // rightJustified never cuts, so a number wider than the padding keeps all its digits.
    return QString::number(highest + 1).rightJustified(widest.size(), u'0');
}

std::optional<Refusal> Error_Chk(db::Connection &connection, const MasterDef &def, const QString &code,
                                 const QString &name, const QString &openingCode)
{
    // Empty code and empty name are refused before any query runs.
    if (code.isEmpty())
        return Refusal{QStringLiteral("コードNoを入力して下さい。"), def.codeField};
    if (name.isEmpty())
        return Refusal{def.nameLabel + QStringLiteral("を入力してください。"), def.nameField};
    const Value opening(openingCode);
    // Rows whose code equals openingCode are left out, so an edited row does not clash with
    // itself. The name test below also leaves rows out by that code, not by key.
    if (count(connection,
              QStringLiteral("SELECT COUNT(*) AS SU FROM %1 WHERE %2 = :CD AND %2 <> :OPENING_CD").arg(def.table, def.codeField),
              {{QStringLiteral("CD"), Value(code)}, {QStringLiteral("OPENING_CD"), opening}})
        > 0)
        return Refusal{QStringLiteral("No： %1 はすでに登録されています。").arg(code), def.codeField};
    if (count(connection,
              QStringLiteral("SELECT COUNT(*) AS SU FROM %1 WHERE %2 = :NAME AND %3 <> :OPENING_CD")
                  .arg(def.table, def.nameField, def.codeField),
              {{QStringLiteral("NAME"), Value(name)}, {QStringLiteral("OPENING_CD"), opening}})
        > 0)
        return Refusal{name + QStringLiteral(" はすでに登録されています。"), def.nameField};
    return std::nullopt;
}

std::optional<Refusal> remarkCheck(db::Connection &connection, const QString &text, const QString &key)
{
    const QString field = QStringLiteral("J_BIKOU");
    if (text.isEmpty())
        return Refusal{QStringLiteral("備考を入力してください。"), field};
    // Remarks have no code, so the row being edited is left out by its J_BIKOU_ID.
    if (count(connection, QStringLiteral("SELECT COUNT(*) AS SU FROM T_J_BIKOU WHERE J_BIKOU = :TEXT AND J_BIKOU_ID <> :KEY"),
              {{QStringLiteral("TEXT"), Value(text)}, {QStringLiteral("KEY"), Value(key)}})
        > 0)
        return Refusal{text + QStringLiteral(" はすでに登録されています。"), field};
    return std::nullopt;
}

bool saveRow(db::Connection &connection, const MasterDef &def, data::DataSet &row, QString *error)
{
    try {
        // A before-post check can refuse through OperationRefused; the commit is then never
        // reached.
        row.post();
    } catch (const data::OperationRefused &e) {
        if (error)
            *error = e.message();
        return false;
    }
    QString why;
    // Writes the row to def.table; on failure, why receives the failure text that is mapped below.
    if (data::commitDataSets(connection, {{&row, def.table}}, &why))
        return true;
    // Text the database cannot hold keeps its message naming the field; any other refusal
    // is the masters' one save error.
    if (error)
        *error = why == messages::conflict() || why.startsWith(messages::saveError()) ? messages::saveError() : why;
    return false;
}

bool deleteCurrentRow(db::Connection &connection, const MasterDef &def, data::DataSet &list, QString *error)
{
    // The removal stays local until the commit; on failure cancelUpdates puts the row back in the
    // list.
    list.remove();
    if (data::commitDataSets(connection, {{&list, def.table}}))
        return true;
    list.cancelUpdates();
    if (error)
        *error = messages::deleteError();
    return false;
}

QStringList usedUnits(db::Connection &connection)
{
    QStringList units;
    // Null and blank units are skipped, and DISTINCT returns each unit once.
    db::Statement query(connection, QStringLiteral("SELECT DISTINCT TANI FROM T_BUZAI WHERE TANI IS NOT NULL AND TANI <> ''"));
    query.open();
    while (query.fetch())
        units << query.value(0).toText();
    return units;
}

} // namespace tamarack::masters
