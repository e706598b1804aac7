/*
 * Builds the SQL text for the two site lists and reads the duty-category names. Each builder
 * appends clauses to a fixed SELECT and pushes each bound value onto the caller's params, so the
 * returned text and params must be run together. Both builders start their WHERE with a condition
 * that every row meets or a join condition, so each later clause can begin with AND.
 */
#include "masters/SiteOps.h"

#include "masters/KanaIndex.h"
#include "db/Statement.h"

namespace tamarack::masters {

using namespace Qt::StringLiterals;

const QStringList &contractStates()
{
    static const QStringList states{u"契約期間中"_s, u"契約終了"_s};
    return states;
}

QString siteBrowseSql(const QString &state, const QString &conditions, int kanaTab, const QString &sortOrder,
                      data::Params &params)
{
    QString sql = u"SELECT  G. *,  C. CUST_CD,  C. CUST_NAME,  C. CUST_NAME_KANA,  GK. G_KUBUN_CD,  GK. G_KUBUN_NAME "
                  "FROM  T_GENBA G LEFT OUTER JOIN T_CUSTMOR C ON  G. CUST_ID = C. CUST_ID "
                  "LEFT OUTER JOIN T_G_KUBUN GK ON  G. G_KUBUN_ID = GK. G_KUBUN_ID WHERE  G. GENBA_ID IS NOT NULL "_s;
    // Any state but the all-states word filters on END_FLG; the all-states word adds neither a
    // clause nor a parameter.
    if (state != kAllStates) {
        sql += u"AND  G. END_FLG = :STATE "_s;
        params.emplace_back(u"STATE"_s, Value(state));
    }
    sql += conditions;
    // An empty clause from kanaIndexClause adds nothing to the query.
    if (const QString kana = kanaIndexClause(u"G. GENBA_NAME_KANA"_s, kanaTab); !kana.isEmpty())
        sql += u"AND "_s + kana;
    // Only the exact word 登録順 orders by key; any other sortOrder, empty included, orders by code.
    return sql + u"ORDER BY "_s + (sortOrder == u"登録順" ? u"G. GENBA_ID "_s : u"G. GENBA_CD "_s);
}

QString sitePickerSql(const QString &customerKey, const QString &state, const std::optional<QString> &dutyKey,
                      const QString &filter, SiteFilter column, int kanaTab, const QString &sortOrder,
                      data::Params &params)
{
    QString sql = u"SELECT  G. GENBA_ID,  G. GENBA_CD,  G. GENBA_NAME,  G. GENBA_NAME_KANA,  G. G_KUBUN_ID,  G. CUST_ID,  "
                  "C. CUST_CD,  C. CUST_NAME,  C. CUST_NAME_KANA,  S. G_KUBUN_CD,  S. G_KUBUN_NAME "
                  "FROM  T_GENBA G, T_CUSTMOR C, T_G_KUBUN S WHERE  G. CUST_ID = C. CUST_ID AND  G. G_KUBUN_ID = S. G_KUBUN_ID "_s;
    if (!customerKey.isEmpty()) {
        sql += u"AND  G. CUST_ID = :CUST_ID "_s;
        params.emplace_back(u"CUST_ID"_s, Value(customerKey));
    }
    sql += u" AND  G. END_FLG = :STATE "_s;
    // The picker always filters on state: 契約終了 passes through, and any other word, the all-states
    // word included, becomes 契約期間中.
    params.emplace_back(u"STATE"_s, Value(state == u"契約終了" ? state : u"契約期間中"_s));
    if (dutyKey) {
        sql += u" AND  G. G_KUBUN_ID = :G_KUBUN_ID "_s;
        params.emplace_back(u"G_KUBUN_ID"_s, Value(*dutyKey));
    }
    if (!filter.isEmpty()) {
        const QString field = column == SiteFilter::Code ? u"G. GENBA_CD"_s
                              : column == SiteFilter::Name ? u"G. GENBA_NAME"_s
                              : column == SiteFilter::Kana ? u"G. GENBA_NAME_KANA"_s
                                                           : u"C. CUST_NAME"_s;
        sql += u"AND  %1 LIKE :FILTER "_s.arg(field);
        // The filter is a prefix match on the chosen column, so "A1" becomes "A1%".
        params.emplace_back(u"FILTER"_s, Value(filter + u'%'));
    }
    if (const QString kana = kanaIndexClause(u"GENBA_NAME_KANA"_s, kanaTab); !kana.isEmpty())
        sql += u" AND "_s + kana;
    return sql + (sortOrder == u"登録順" ? u"ORDER BY G. CUST_ID, G. GENBA_ID"_s : u"ORDER BY C. CUST_CD, G. GENBA_CD"_s);
}

QStringList dutyCategoryNames(db::Connection &c)
{
    QStringList names;
    db::Statement query(c, QStringLiteral("SELECT G_KUBUN_CD, G_KUBUN_NAME FROM T_G_KUBUN ORDER BY 1"));
    query.open();
    // Takes the second column, the name; ORDER BY 1 keeps the names in code order.
    while (query.fetch())
        names << query.value(1).toText();
    return names;
}

} // namespace tamarack::masters
