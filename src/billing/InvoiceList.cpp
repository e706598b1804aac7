/*
 * Builds the field lists and SELECT statements of the invoice list and of the batch print
 * selection, and sets or counts the selection's CHOICE marks. Both field lists start from the
 * invoice's stored fields and append the customer columns that listSql's join returns. The month
 * functions append their year and month to the caller's params and return text using the matching
 * placeholders.
 */
#include "InvoiceList.h"

#include "SeikyuColumns.h"
#include "data/dataset/DataSet.h"

namespace tamarack::billing {

using data::FieldDef;
using namespace Qt::StringLiterals;

QVector<FieldDef> invoiceListFieldDefs()
{
    QVector<FieldDef> fields;
    for (FieldDef f : seikyuFieldDefs()) {
        // Fields whose isStored() is false are skipped; the customer columns the join returns are
        // appended below as plain text.
        if (!f.isStored())
            continue;
        // Decimal columns whose names start with S_, such as S_GOKEI or S_TAX, get thousands
        // grouping; TAX_RITSU does not start with S_ and keeps its format.
        if (f.name == u"S_DATE" || f.name == u"E_DATE")
            f.setFormat(u"M/d"_s);
        else if (f.type == data::FieldType::Decimal && f.name.startsWith(u"S_"))
            f.setFormat(u",0"_s);
        fields << f;
    }
    fields << FieldDef::text(u"CUST_CD"_s, 20) << FieldDef::text(u"CUST_NAME"_s, 200)
           << FieldDef::text(u"CUST_NAME_KANA"_s, 200) << FieldDef::integer(u"SORT_COLUMN"_s).inMemory()
           << FieldDef::aggregate(u"SUM_S_GOKEI"_s, data::AggregateOp::Sum, u"S_GOKEI"_s).setFormat(u",0"_s);
    return fields;
}

namespace {

// The conditions go straight between WHERE and ORDER BY, so they must end in whitespace. The outer
// join keeps an invoice whose customer row is missing, with null customer columns.
QString listSql(const QString &customerColumns, const QString &conditions, bool registrationOrder)
{
    return u"SELECT  S. *,  C. CUST_CD,  C. CUST_NAME,  C. CUST_NAME_KANA"_s + customerColumns
           + u" FROM  T_SEIKYU S LEFT OUTER JOIN  T_CUSTMOR C ON S. CUST_ID = C. CUST_ID WHERE "_s
           + conditions + u"ORDER BY "_s
           + (registrationOrder ? u" S. SEIKYU_DATE, S. CUST_ID "_s : u" S. SEIKYU_DATE, C. CUST_CD "_s);
}

} // namespace

QString invoiceListSql(const QString &conditions, bool registrationOrder)
{
    return listSql(QString(), conditions, registrationOrder);
}

QVector<FieldDef> printSelectionFieldDefs()
{
    QVector<FieldDef> fields = invoiceListFieldDefs();
    fields << FieldDef::text(u"YUBIN"_s, 16) << FieldDef::text(u"ADDRESS1"_s, 16) << FieldDef::text(u"ADDRESS2"_s, 60)
           << FieldDef::text(u"ADDRESS3"_s, 80) << FieldDef::text(u"ADDRESS4"_s, 120) << FieldDef::text(u"ADDRESS5"_s, 120)
           << FieldDef::text(u"CHOICE"_s, 4).inMemory();
    return fields;
}

QString printSelectionSql(int year, int month, bool registrationOrder, data::Params &params)
{
    // The parameters are appended, not replaced, so the caller's params keep whatever they already
    // held.
    params.emplace_back(u"SEIKYU_Y"_s, Value(year));
    params.emplace_back(u"SEIKYU_M"_s, Value(month));
    return listSql(u",  C. YUBIN,  C. ADDRESS1,  C. ADDRESS2,  C. ADDRESS3,  C. ADDRESS4,  C. ADDRESS5"_s,
                   u" S. SEIKYU_Y = :SEIKYU_Y AND  S. SEIKYU_M = :SEIKYU_M "_s, registrationOrder);
}

QString monthListSql(int year, int month, bool registrationOrder, data::Params &params)
{
    params.emplace_back(u"SEIKYU_Y"_s, Value(year));
    params.emplace_back(u"SEIKYU_M"_s, Value(month));
    return invoiceListSql(u" S. SEIKYU_Y = :SEIKYU_Y AND  S. SEIKYU_M = :SEIKYU_M "_s, registrationOrder);
}

QString searchListSql(const QString &clauses, bool registrationOrder)
{
    // The base condition gives the clauses, each starting with AND, something to follow; an empty
    // string leaves the base condition alone.
    return invoiceListSql(u" SEIKYU_ID IS NOT NULL "_s + clauses, registrationOrder);
}

void setChoiceAll(data::DataSet &selection, bool chosen)
{
    // The cursor's row is remembered and restored only if it is still in range; on an empty
    // dataset the loop does not run.
    const int current = selection.currentIndex();
    for (int i = 0; i < selection.recordCount(); ++i) {
        selection.moveTo(i);
        selection.edit();
        // A chosen row holds the mark and a cleared row holds a null value.
        selection.field(u"CHOICE").setValue(chosen ? Value(u"●"_s) : Value());
        selection.post();
    }
    if (current >= 0 && current < selection.recordCount())
        selection.moveTo(current);
}

int chosenCount(data::DataSet &selection)
{
    int n = 0;
    for (int i = 0; i < selection.recordCount(); ++i)
        n += selection.rowAt(i).value(u"CHOICE").toText() == u"●" ? 1 : 0;
    return n;
}

} // namespace tamarack::billing
