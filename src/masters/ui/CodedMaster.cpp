#include "masters/ui/CodedMaster.h"

#include "data/DMdb_delete.h"
#include "data/DMdb_lookup.h"
#include "data/DMdb_m.h"
#include "data/Provider.h"
#include "db/Statement.h"
#include "ui/Session.h"

namespace tamarack::masters {

using namespace Qt::StringLiterals;

CodedTable customerNames()
{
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

bool deleteCodedRow(const CodedTable &names, const QString &key)
{
    ui::Session &s = ui::Session::current();
    data::DM_db_delete remover(s.dm, s.messages());
    if (!(remover.*names.remove)(key))
        return false;
    for (const QString &table : QStringList{names.table} + names.dependents)
        s.lookup.refresh(table);
    return true;
}

QVector<data::FieldDef> listFieldsOf(db::Connection &connection, const QString &sql)
{
    QVector<data::FieldDef> fields = data::fieldDefsOf(db::Statement(connection, sql));
    fields.append(data::FieldDef::integer(QStringLiteral("SORT_COLUMN")).inMemory());
    return fields;
}

} // namespace tamarack::masters
