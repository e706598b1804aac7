/*
 * Holds the rules and bulk updates behind the company master: change handlers that tie the tax
 * total to tax-inclusive prices, two mass updates each run in one transaction, and the normalising
 * and checking of the invoice registration number. registrationNumberProblem expects the form
 * produced by normalizedRegistrationNumber, so typed input goes through that first.
 */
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
    // Two handlers cover both directions: choosing the inclusive kind forces the total, and the
    // second handler undoes any other total set while that kind is selected.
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
    // The transaction helper's result is negated, so a truthy result there means failure here,
    // matching the header's false on any failure.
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
        // There is no WHERE, so every customer row gets the remark; an empty remark is stored as
        // NULL rather than as an empty string.
        db::exec(connection, QStringLiteral("UPDATE T_CUSTMOR SET SEIKYU_BIKOU = :BIKOU"),
                 {{QStringLiteral("BIKOU"), remark.isEmpty() ? Value() : Value(remark)}});
    });
}

QString normalizedRegistrationNumber(const QString &typed)
{
    // NFKC folds full-width letters, digits, hyphens and spaces to their ASCII forms before
    // upper-casing, so "ｔ１２３－４" becomes "T1234".
    QString n = typed.normalized(QString::NormalizationForm_KC).toUpper();
    n.remove(u' ');
    n.remove(u'-');
    return n;
}

std::optional<QString> registrationNumberProblem(const QString &number)
{
    if (number.isEmpty())
        return std::nullopt;
    bool digits = number.size() == 14 && number.front() == u'T';
    for (qsizetype i = 1; digits && i < number.size(); ++i)
        digits = number[i] >= u'0' && number[i] <= u'9';
    if (!digits)
        return QStringLiteral("登録番号は「T」と13桁の数字で入力して下さい。");
    // Worked case: twelve base digits all 1 weigh six 1s and six 2s, giving a sum of 18; 18 mod 9
    // is 0, so the check digit must be 9, and "T9111111111111" is accepted.
    int sum = 0;
    for (int n = 1; n <= 12; ++n) // the n-th of the twelve base digits from the right
        sum += (number[14 - n].unicode() - u'0') * (n % 2 == 1 ? 1 : 2);
    if (number[1].unicode() - u'0' != 9 - sum % 9)
        return QStringLiteral("登録番号が正しくありません（チェックデジットが合いません）。番号を確認して下さい。");
    return std::nullopt;
}

} // namespace tamarack::masters
