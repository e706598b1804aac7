/*
 * Supplies the SQL and row defaults behind the customer windows: field lists with list-only
 * columns, a calculated joined address, browse and picker statements with kana-tab and sort
 * choices, new-row defaults taken from the company row, the pre-save checks and the addressee
 * fill-in. User values reach the picker and the check as parameters; the browse conditions arrive
 * as finished clauses.
 */
#include "masters/CustomerOps.h"

#include "data/Keys.h"
#include "data/dataset/DataSet.h"
#include "db/Statement.h"
#include "masters/KanaIndex.h"

namespace tamarack::masters {

using namespace Qt::StringLiterals;

QStringList closingDays()
{
    // Gives 32 entries, "1" to "31" followed by "末日", in that order.
    QStringList days;
    for (int i = 1; i <= 31; ++i)
        days << QString::number(i);
    return days << u"末日"_s;
}

QVector<data::FieldDef> customerFields(db::Connection &connection, bool forList)
{
    // The definitions come from the statement itself, so columns added to the table appear without
    // a change here; the list-only columns follow them.
    QVector<data::FieldDef> fields = data::fieldDefsOf(db::Statement(connection, u"SELECT * FROM T_CUSTMOR"_s));
    if (forList) {
        fields.append(data::FieldDef::integer(u"SORT_COLUMN"_s).inMemory());
        fields.append(data::FieldDef::text(u"ADDRESS"_s, 400).calculated());
    }
    return fields;
}

void attachJoinedAddress(data::DataSet &list)
{
    // The five parts are joined with no separator, and when all of them give empty text the result
    // is NULL rather than an empty string.
    list.field(u"ADDRESS").setCalc([](const data::Field &f) -> Value {
        QString joined;
        for (int i = 1; i <= 5; ++i)
            joined += f.sibling(u"ADDRESS"_s + QString::number(i)).asText();
        return joined.isEmpty() ? Value() : Value(joined);
    });
}

QString customerBrowseSql(const QString &conditions, int kanaTab, const QString &sortOrder)
{
    // conditions are appended right after "IS NOT NULL ", so each clause must begin with AND and
    // end with a space before the kana clause or ORDER BY follows.
    QString sql = u"SELECT * FROM T_CUSTMOR C WHERE CUST_ID IS NOT NULL "_s + conditions;
    if (const QString kana = kanaIndexClause(u"CUST_NAME_KANA"_s, kanaTab); !kana.isEmpty())
        sql += u"AND "_s + kana;
    return sql + u"ORDER BY "_s + (sortOrder == u"登録順" ? u"CUST_ID "_s : u"CUST_CD "_s);
}

QString customerPickerSql(const QString &filter, CustomerFilter column, int kanaTab, const QString &sortOrder,
                          data::Params &params)
{
    QString sql = u"SELECT  CUST_ID,  CUST_CD,  CUST_NAME,  CUST_NAME_KANA FROM  T_CUSTMOR WHERE  CUST_ID IS NOT NULL "_s;
    if (!filter.isEmpty()) {
        const QString field = column == CustomerFilter::Code ? u"CUST_CD"_s
                              : column == CustomerFilter::Name ? u"CUST_NAME"_s
                                                               : u"CUST_NAME_KANA"_s;
        sql += u"AND  %1 LIKE :FILTER "_s.arg(field);
        // The trailing % makes a prefix match: "12" becomes "12%", which finds "120" but not
        // "312".
        params.emplace_back(u"FILTER"_s, Value(filter + u'%'));
    }
    if (const QString kana = kanaIndexClause(u"CUST_NAME_KANA"_s, kanaTab); !kana.isEmpty())
        sql += u" AND "_s + kana;
    return sql + (sortOrder == u"登録順" ? u"ORDER BY CUST_ID"_s : u"ORDER BY CUST_CD"_s);
}

void CDS_CUSTMORNewRecord(db::Connection &connection, data::DataSet &row, data::DataSet &company)
{
    row.field(u"CUST_ID").setValue(Value(drawKey(connection, u"STR_GET_CUST_ID"_s)));
    row.field(u"KEISYO").setValue(Value(u"御中"_s));
    row.field(u"HASU_SYORI").setValue(Value(u"四捨五入"_s));
    row.field(u"SHIMEBI").setValue(Value(u"末日"_s));
    // Without an open, non-empty company row, only the four fixed defaults above are set.
    if (!company.isOpen() || company.isEmpty())
        return;
    // Eighteen names in all, the eight listed plus S_HINMEI1 to 5 and S_BIKOU1 to 5; any name the
    // company row lacks is skipped by the fieldIndex check.
    QStringList copied{u"SEIKYU_FORMAT"_s, u"SEIKYU_MEISAI_FORMAT"_s, u"S_PRINT_PAGE"_s, u"S_KAI_PAGE"_s,
                       u"S_ADDRESS"_s,     u"TAX_KUBUN"_s,            u"TAX_OUT"_s,      u"SEIKYU_BIKOU"_s};
    for (int i = 1; i <= 5; ++i)
        copied << u"S_HINMEI"_s + QString::number(i) << u"S_BIKOU"_s + QString::number(i);
    for (const QString &name : std::as_const(copied))
        if (company.fieldIndex(name) >= 0)
            row.field(name).setValue(company.field(name).value());
}

std::optional<Refusal> customerRefusal(db::Connection &connection, const QString &code, const QString &name,
                                       const QString &openingCode)
{
    if (code.isEmpty())
        return Refusal{u"コードNoを入力して下さい。"_s, u"CUST_CD"_s};
    if (name.isEmpty())
        return Refusal{u"契約先名を入力してください。"_s, u"CUST_NAME"_s};
    // The opening code leaves the row being edited out of the count: saving code "A1" unchanged
    // while editing "A1" counts zero others.
    const Value others = db::scalar(connection,
                                    u"SELECT COUNT(*) AS SU FROM T_CUSTMOR WHERE CUST_CD = :CD AND CUST_CD <> :OPENING_CD"_s,
                                    {{u"CD"_s, Value(code)}, {u"OPENING_CD"_s, Value(openingCode)}});
    if (others.toInt() > 0)
        return Refusal{u"No： %1 はすでに登録されています。"_s.arg(code), u"CUST_CD"_s};
    return std::nullopt;
}

void fillAddressee(data::DataSet &row)
{
    if (!row.field(u"SEIKYUSAKI").isNull())
        return;
    row.field(u"SEIKYUSAKI").setValue(
        Value(row.field(u"CUST_NAME").asText() + u"　"_s + row.field(u"KEISYO").asText()));
}

} // namespace tamarack::masters
