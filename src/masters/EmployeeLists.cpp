/*
 * Builds the column list and the SQL for the employee browse list and for the employee picker. The
 * browse list's field definitions and its statement share one fixed select, so both see the same
 * columns. The picker adds prefix filters, the kana tab and a leaving-date cut-off bound as a
 * parameter.
 */
#include "masters/EmployeeLists.h"

#include "db/Statement.h"
#include "masters/KanaIndex.h"

namespace tamarack::masters {

using namespace Qt::StringLiterals;

namespace {

// This text feeds both employeeListFields and employeeBrowseSql, so a column added here shows up
// in both; the trailing space lets appended clauses join directly.
const QString BrowseSelect =
    u"SELECT  S. SYAIN_ID,  S. SYAIN_CD,  S. SYAIN_NAME,  S. SYAIN_NAME_KANA,  S. YUBIN,  S. ADDRESS1,  S. ADDRESS2,  "
    "S. ADDRESS3,  S. ADDRESS4,  S. ADDRESS5,  S. TEL1,  S. TEL2,  S. BIRTH,  S. NYUSYA,  S. TAISYA,  S. BLOOD,  "
    "S. KIHON_HOU,  S. BIKOU,  S. SEX,  S. EMAIL,  S. SHIKYU_KUBUN,  S. KOYO_KUBUN,  S. GEKKYU,  S. NIKKYU,  S. JIKYU,  "
    "S. MINARAI_FLG FROM  T_SYAIN S WHERE  S. SYAIN_ID IS NOT NULL "_s;

} // namespace

QVector<data::FieldDef> employeeListFields(db::Connection &connection)
{
    QVector<data::FieldDef> fields = data::fieldDefsOf(db::Statement(connection, BrowseSelect));
    for (data::FieldDef &f : fields)
        if (f.name == u"GEKKYU" || f.name == u"NIKKYU" || f.name == u"JIKYU")
            f.setFormat(u",0.####"_s);
    // These columns come after the selected ones and are not read from the database.
    fields.append(data::FieldDef::integer(u"SORT_COLUMN"_s).inMemory());
    fields.append(data::FieldDef::integer(u"AGE"_s).calculated());
    fields.append(data::FieldDef::integer(u"KINZOKU_Y"_s).calculated());
    fields.append(data::FieldDef::integer(u"KINZOKU_M"_s).calculated());
    fields.append(data::FieldDef::text(u"KINZOKU"_s, 20).calculated());
    return fields;
}

QString employeeBrowseSql(const QString &conditions, EmployeeFilter filter, int kanaTab, const QString &sortOrder)
{
    QString sql = BrowseSelect + conditions;
    // EmployeeFilter::All adds no clause, so employees who have left and those still employed are
    // both listed.
    if (filter == EmployeeFilter::Employed)
        sql += u"AND  S. TAISYA IS NULL "_s;
    else if (filter == EmployeeFilter::Left)
        sql += u"AND  S. TAISYA IS NOT NULL "_s;
    if (const QString kana = kanaIndexClause(u"S. SYAIN_NAME_KANA"_s, kanaTab); !kana.isEmpty())
        sql += u"AND "_s + kana;
    return sql + u"ORDER BY "_s + (sortOrder == u"登録順" ? u"S. SYAIN_ID "_s : u"S. SYAIN_CD "_s);
}

QString employeePickerSql(const QString &filter, EmployeeColumn column, int kanaTab, QDate today,
                          const QString &sortOrder, data::Params &params)
{
    QString sql = u"SELECT  S. SYAIN_ID,  S. SYAIN_CD,  S. SYAIN_NAME,  S. SYAIN_NAME_KANA,  S. MINARAI_FLG,  S. KOYO_KUBUN "
                  "FROM  T_SYAIN S WHERE  S. SYAIN_ID IS NOT NULL "_s;
    if (!filter.isEmpty()) {
        // These columns lack the "S." prefix used in the browse statement; the picker reads only
        // T_SYAIN S, so both forms name the same columns.
        const QString field = column == EmployeeColumn::Code ? u"SYAIN_CD"_s
                              : column == EmployeeColumn::Name ? u"SYAIN_NAME"_s
                                                               : u"SYAIN_NAME_KANA"_s;
        sql += u"AND  %1 LIKE :FILTER "_s.arg(field);
        params.emplace_back(u"FILTER"_s, Value(filter + u'%'));
    }
    if (const QString kana = kanaIndexClause(u"SYAIN_NAME_KANA"_s, kanaTab); !kana.isEmpty())
        sql += u" AND "_s + kana;
    // Offered up to the day before the leaving date.
    sql += u" AND  (TAISYA > :TODAY OR TAISYA IS NULL) "_s;
    // today is bound as a date value; an employee whose TAISYA equals today is already left out,
    // because the test is strictly greater.
    params.emplace_back(u"TODAY"_s, Value(today));
    return sql + (sortOrder == u"登録順" ? u"ORDER BY SYAIN_ID"_s : u"ORDER BY SYAIN_CD"_s);
}

} // namespace tamarack::masters
