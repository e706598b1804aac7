/*
 * Fills a row's three address fields from the postal-code table when its YUBIN field changes.
 * attachPostalLookup registers the handler, and YUBIN_CHANGE runs one parameterised query. Fields
 * are written only after all three columns have been read, so a failed read leaves every field as
 * it was. The handler captures the connection by reference, so the connection must outlive the
 * row.
 */
#include "masters/PostalLookup.h"

#include "data/dataset/DataSet.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Statement.h"

namespace tamarack::masters {

void YUBIN_CHANGE(db::Connection &zip, const data::Field &yubin)
{
    const QString code = yubin.asText();
    // An empty code or a closed connection skips the query, so the address is left untouched.
    if (code.isEmpty() || !zip.isOpen())
        return;
    QString ken, city, town;
    try {
        db::Statement query(zip, QStringLiteral("SELECT  * FROM  T_ZIP WHERE  ZIPCODE = :ZIPCODE"));
        query.bind(QStringLiteral("ZIPCODE"), Value(code));
        query.open();
        if (!query.fetch())
            return;
        ken = query.value(QStringLiteral("TODOUHUKEN")).toText();
        city = query.value(QStringLiteral("SIKUTYOUSON")).toText();
        town = query.value(QStringLiteral("TYOUIKI")).toText();
    } catch (const db::DbError &) {
        return; // a convenience: the address stays as typed
    }
    data::DataSet &row = yubin.dataSet();
    // Empty column text is stored as a null value, not as an empty string.
    row.field(u"ADDRESS1").setValue(ken.isEmpty() ? Value() : Value(ken));
    row.field(u"ADDRESS2").setValue(city.isEmpty() ? Value() : Value(city));
    row.field(u"ADDRESS3").setValue(town.isEmpty() ? Value() : Value(town));
}

void attachPostalLookup(data::DataSet &row, db::Connection &zip)
{
    row.field(u"YUBIN").onChange([&zip](const data::Field &yubin) { YUBIN_CHANGE(zip, yubin); });
}

} // namespace tamarack::masters
