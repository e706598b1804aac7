#include "masters/CompanyOps.h"

#include "core/Value.h"
#include "data/Provider.h"
#include "data/dataset/DataSet.h"
#include "db/Statement.h"

namespace tamarack::masters {

void attachTaxOutRule(data::DataSet &row)
{
    const QString included = QStringLiteral("税込み");
    const QString totalIncluded = QStringLiteral("税込み合計");
    row.field(u"TAX_KUBUN").onChange([=](const data::Field &f) {
        if (f.asText() == included)
            f.sibling(u"TAX_OUT").setIfChanged(Value(totalIncluded));
    });
    row.field(u"TAX_OUT").onChange([=](const data::Field &f) {
        if (f.sibling(u"TAX_KUBUN").asText() == included && f.asText() != totalIncluded)
            f.setValue(Value(totalIncluded));
    });
}

bool applyPrescribedHours(db::Connection &connection, const Value &perDay, const Value &perMonth)
{
    return !data::runInOneTransaction(connection, [&] {
        db::exec(connection,
                 QStringLiteral("UPDATE T_SYAIN SET SYOTEI_JIKAN_HI = :HI, SYOTEI_JIKAN_TSUKI = :TSUKI "
                                "WHERE TAISYA IS NULL"),
                 {{QStringLiteral("HI"), perDay}, {QStringLiteral("TSUKI"), perMonth}});
    });
}

bool applyInvoiceRemark(db::Connection &connection, const QString &remark)
{
    return !data::runInOneTransaction(connection, [&] {
        db::exec(connection, QStringLiteral("UPDATE T_CUSTMOR SET SEIKYU_BIKOU = :BIKOU"),
                 {{QStringLiteral("BIKOU"), remark.isEmpty() ? Value() : Value(remark)}});
    });
}

} // namespace tamarack::masters
