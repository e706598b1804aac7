#pragma once

#include "data/Schema.h"
#include "db/Connection.h"
#include "db/SqlScript.h"
#include "db/Statement.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QString>

namespace tamarack::test {

// A business database in the layout the system has always shipped: every key column
// VARCHAR(5) (ten bytes of Shift-JIS, holding ten digits), codes VARCHAR(5), and none of
// the columns and tables the schema upgrade adds. `fill` writes rows while the upgrade's
// columns still exist (the example company, say); they are dropped afterwards.
template<class Fill>
void createLegacyBusinessDatabase(db::Connection &c, const db::ConnectParams &params, Fill fill)
{
    c.create(params);
    QString schema = businessSchemaSql();
    static const QRegularExpression keyColumn(QStringLiteral(R"(^(\s+\w+_ID\s+)VARCHAR\(10\))"),
                                              QRegularExpression::MultilineOption);
    schema.replace(keyColumn, QStringLiteral("\\1VARCHAR(5)"));
    // The man-day line's category name was narrower; invoices and pay statements had no index by site, customer or guard,
    // and a statement's allowance and deduction lines none by statement.
    schema.replace(QStringLiteral("GEBAN                   TIMESTAMP,\n    S_KUBUN_NAME            VARCHAR(20),"),
                   QStringLiteral("GEBAN                   TIMESTAMP,\n    S_KUBUN_NAME            VARCHAR(10),"));
    static const QRegularExpression invoiceIndexes(
        QStringLiteral(R"(^CREATE INDEX (T_J_BUZAI_GENBA_ID|T_G_BUZAI_TSUKI_GENBA_ID|T_SEIKYU_CUST_ID|T_KYUYO_SYAIN_ID|T_J_TEATE_SYAIN_ID|T_KYUYO_TEATE_HI_KYUYO_ID|T_KYUYO_TEATE_TSUKI_KYUYO_ID|T_KYUYO_KOJO_TSUKI_KYUYO_ID)\b[^;]*;\n)"),
        QRegularExpression::MultilineOption);
    schema.remove(invoiceIndexes);
    schema.remove(archiveSchemaSql()); // issued documents were not kept
    db::runSqlScript(c, schema);
    db::runSqlScript(c, businessReferenceSql());
    fill(c);
    db::runSqlScript(c, QStringLiteral(
        "ALTER TABLE T_KAISYA DROP K_HASU_KIRIAGE_FLG, DROP S_JIGYOSYA_NO, DROP S_TAX_RITSU, DROP K_HASU_PRINT_FLG;\n"
        "ALTER TABLE T_SEIKYU DROP S_SYOKEI_HIKAZEI, DROP TAX_MANUAL_FLG, DROP S_TAX_RITSU;\n"
        "ALTER TABLE T_S_MIDASHI DROP BUZAI_KIN_HIKAZEI;\n"
        "ALTER TABLE T_S_BUZAI DROP KAZEI_KUBUN;\n"
        "ALTER TABLE T_K_KUBUN DROP KYUKEI_JIKAN_D, DROP KYUKEI_JIKAN_N;\n"
        "ALTER TABLE T_G_K_KUBUN DROP KYUKEI_JIKAN_D, DROP KYUKEI_JIKAN_N;\n"
        "ALTER TABLE T_JISSEKI DROP K_KYUKEI_JIKAN_D, DROP K_KYUKEI_JIKAN_N;\n"
        "ALTER TABLE T_KYUYO_MEISAI DROP KYUKEI_JIKAN_D, DROP KYUKEI_JIKAN_N;\n"
        "ALTER TABLE T_SHIKAKU DROP KENTEI_SYU, DROP KENTEI_KYU;\n"
        "ALTER TABLE T_GENBA DROP HAICHI_SYU, DROP HAICHI_RIYU, DROP HAICHI_KEN, DROP HAICHI_SU;\n"
        "DROP PROCEDURE STR_GET_G_BUZAI_TSUKI_ID;\n"
        "DROP TABLE T_G_BUZAI_TSUKI;\n"
        "DROP GENERATOR GEN_G_BUZAI_TSUKI_ID;\n"));
}

// The bytes a text column holds, untouched by any conversion.
inline QByteArray storedBytes(db::Connection &c, const QString &table, const QString &column,
                              const QString &keyColumn, const QString &key)
{
    db::Statement st(c, QStringLiteral("SELECT CAST(%1 AS VARCHAR(400) CHARACTER SET OCTETS) FROM %2 WHERE %3 = :K")
                            .arg(column, table, keyColumn));
    st.bind(QStringLiteral("K"), Value(key));
    st.open();
    const QByteArray bytes = st.fetch() ? st.value(0).toBytes() : QByteArray();
    st.closeCursor();
    return bytes;
}

} // namespace tamarack::test
