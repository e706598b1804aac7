/*
 * Shared pieces of the customer, site and guard masters. Factories return a CodedTable naming each
 * master's table, columns, delete prompt and delete method. The helpers below use those names to
 * trim a row, end a save, delete a row and build list fields. After a successful save or delete,
 * the session's lookup copies named by the CodedTable are refreshed, so code fields in other
 * windows show current data.
 */
#include "masters/ui/CodedMaster.h"

#include "data/DMdb_delete.h"
#include "data/DMdb_lookup.h"
#include "data/DMdb_m.h"
#include "data/Messages.h"
#include "data/dataset/DataSet.h"
#include "data/Provider.h"
#include "db/Statement.h"
#include "ui/Session.h"

namespace tamarack::masters {

using namespace Qt::StringLiterals;

CodedTable customerNames()
{
    // Listing T_GENBA as a dependent makes a customer delete also refresh the site lookup copy.
    return {.table = u"T_CUSTMOR"_s, .keyField = u"CUST_ID"_s, .codeField = u"CUST_CD"_s, .nameField = u"CUST_NAME"_s,
            .deleteSuffix = u" とその業務を削除してよろしいですか？"_s, .remove = &data::DM_db_delete::CUST_DELETE,
            .dependents = {u"T_GENBA"_s}};
}

CodedTable siteNames()
{
    return {.table = u"T_GENBA"_s, .keyField = u"GENBA_ID"_s, .codeField = u"GENBA_CD"_s, .nameField = u"GENBA_NAME"_s,
            .deleteSuffix = u" を削除してよろしいですか？"_s, .remove = &data::DM_db_delete::GENBA_DELETE};
}

CodedTable employeeNames()
{
    return {.table = u"T_SYAIN"_s, .keyField = u"SYAIN_ID"_s, .codeField = u"SYAIN_CD"_s, .nameField = u"SYAIN_NAME"_s,
            .deleteSuffix = u" を削除してよろしいですか？"_s, .remove = &data::DM_db_delete::SYAIN_DELETE};
}

void postTrimmed(data::DataSet &row, const CodedTable &names)
{
    // The row goes into edit first; setIfChanged leaves an already trimmed field unmodified, so
    // "A1" stays untouched while " A1 " becomes "A1".
    row.edit();
    for (const QString &field : {names.codeField, names.nameField})
        row.field(field).setIfChanged(Value(row.field(field).asText().trimmed()));
    row.post();
}

bool finishSave(bool saved, const QVector<data::DataSet *> &dataSets, const CodedTable &names)
{
    ui::Session &s = ui::Session::current();
    if (!saved) {
        s.messages().error(messages::conflict());
        return false;
    }
    for (data::DataSet *ds : dataSets)
        ds->mergeChangeLog();
    s.lookup.refresh(names.table);
    return true;
}

bool deleteCodedRow(const CodedTable &names, const QString &key)
{
    ui::Session &s = ui::Session::current();
    data::DM_db_delete remover(s.dm, s.messages());
    // The delete is called through the member pointer on a remover built on the session's
    // connection and messages; on failure no lookup copy is refreshed.
    if (!(remover.*names.remove)(key))
        return false;
    for (const QString &table : QStringList{names.table} + names.dependents)
        s.lookup.refresh(table);
    return true;
}

QVector<data::FieldDef> listFieldsOf(db::Connection &connection, const QString &sql)
{
    QVector<data::FieldDef> fields = data::fieldDefsOf(db::Statement(connection, sql));
    // SORT_COLUMN is marked in-memory, so it is added to the statement's own fields but is not a
    // column of the statement.
    fields.append(data::FieldDef::integer(QStringLiteral("SORT_COLUMN")).inMemory());
    return fields;
}

} // namespace tamarack::masters
