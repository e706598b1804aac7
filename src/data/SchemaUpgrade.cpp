/*
 * Upgrades an existing database in place by running, for each missing change, the SQL that adds
 * it. The business upgrade walks a fixed, ordered list of steps; each step has a probe query and
 * one or more scripts, and the scripts run only when the probe fails. Probes report a lost or
 * missing connection by throwing, and treat any other database error as "change absent". Results
 * collect every statement that completed, and failures go to the MessageSink before the function
 * returns. The postal-code upgrade is a single index check done the same way.
 */
#include "data/SchemaUpgrade.h"

#include "data/DatabaseKind.h"

#include "data/MessageSink.h"
#include "data/Schema.h"
#include "db/DbError.h"
#include "db/Connection.h"
#include "db/ErrorMessages.h"
#include "db/SqlScript.h"
#include "db/Statement.h"

namespace tamarack {

namespace {

// One script of a step, with the message reported right after the engine's failure message when
// the script fails.
struct Script {
    QString sql;
    QString errorMessage;
};

// A step runs its scripts in list order, and only when the probe fails. The probe is usually a
// SELECT of the new columns, so a missing column fails the prepare.
struct Step {
    QString probe;
    QList<Script> scripts;
    bool probeNeedsRow = false; // the probe must also return a row (a column's width, say)
};

// Key columns are ten characters wide, as in a freshly created database.
const QString createBuzaiTsuki = QStringLiteral(
    "CREATE TABLE \"T_G_BUZAI_TSUKI\"\n"
    "(\n"
    "\"G_BUZAI_TSUKI_ID\"\tVARCHAR(10) CHARACTER SET SJIS_0208 NOT NULL,\n"
    "\"GENBA_ID\"\tVARCHAR(10) CHARACTER SET SJIS_0208,\n"
    "\"BUZAI_ID\"\tVARCHAR(10) CHARACTER SET SJIS_0208,\n"
    "\"SU\"\tDOUBLE PRECISION,\n"
    "\"TANKA\"\tDOUBLE PRECISION,\n"
    "\"G_TANKA\"\tDOUBLE PRECISION,\n"
    "\"KINGAKU\"\tDOUBLE PRECISION,\n"
    "\"G_KINGAKU\"\tDOUBLE PRECISION,\n"
    "\"TANI\"\tVARCHAR(10) CHARACTER SET SJIS_0208,\n"
    "CONSTRAINT \"T_G_BUZAI_TSUKI\" PRIMARY KEY (\"G_BUZAI_TSUKI_ID\")\n"
    ");\n"
    "CREATE GENERATOR \"GEN_G_BUZAI_TSUKI_ID\";\n"
    "COMMIT WORK;\n"
    "SET AUTODDL OFF;\n"
    "SET TERM ^ ;\n"
    "/* Stored procedures */\n"
    "CREATE PROCEDURE \"STR_GET_G_BUZAI_TSUKI_ID\"\n"
    "RETURNS\n"
    "(\n"
    "\"NEW_ID\" INTEGER\n"
    ")\n"
    "AS\n"
    "BEGIN EXIT; END ^\n"
    "ALTER PROCEDURE \"STR_GET_G_BUZAI_TSUKI_ID\"\n"
    "RETURNS\n"
    "(\n"
    "\"NEW_ID\" INTEGER\n"
    ")\n"
    "AS\n"
    "BEGIN\n"
    "NEW_ID = GEN_ID(GEN_G_BUZAI_TSUKI_ID, 1);\n"
    "END\n"
    "^\n"
    "SET TERM ; ^\n"
    "COMMIT WORK;\n"
    "SET AUTODDL ON;\n");

// Adds the two break columns and places them. The first arg call fills every %2 with the prefix.
// For example, T_JISSEKI with prefix K_ and position 37 puts K_KYUKEI_JIKAN_D at 37 and
// K_KYUKEI_JIKAN_N at 38.
QString breakColumns(const QString &table, const QString &prefix, int position)
{
    return QStringLiteral("ALTER TABLE %1\n"
                          "ADD %2KYUKEI_JIKAN_D DOUBLE PRECISION,\n"
                          "ADD %2KYUKEI_JIKAN_N DOUBLE PRECISION,\n"
                          "ALTER %2KYUKEI_JIKAN_D POSITION %3,\n"
                          "ALTER %2KYUKEI_JIKAN_N POSITION %4;\n")
        .arg(table, prefix)
        .arg(position)
        .arg(position + 1);
}

// Copies the existing break value into the new N column. It must run after the breakColumns script
// of the same step, which creates that column.
QString copyBreak(const QString &table, const QString &prefix)
{
    return QStringLiteral("UPDATE %1 SET %2KYUKEI_JIKAN_N = %2KYUKEI_JIKAN;\n").arg(table, prefix);
}

// A catalog query prepares whether or not the index exists, so probeNeedsRow is set. The step
// counts as present only when RDB$INDICES returns a row for that name.
Step indexStep(const QString &index, const QString &table, const QString &column)
{
    return {QStringLiteral("SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = '%1'").arg(index),
            {{QStringLiteral("CREATE INDEX %1 ON %2 (%3);\n").arg(index, table, column),
              QStringLiteral("ver.1.9.0 %1 更新エラー").arg(table)}},
            true};
}

// Built once, on the first call, and run from top to bottom. Order matters: the T_G_BUZAI_TSUKI
// index step relies on the table that the first step creates. A step's later scripts run only
// together with its first one. The UPDATE that fills S_TAX_RITSU therefore runs only in the
// upgrade that adds the column, and never rewrites values in a database that already has it.
// Probes ending in "WHERE key IS NULL" return no row and need none; only the prepare and open
// count.
const QList<Step> &steps()
{
    static const QList<Step> all = {
        {QStringLiteral("SELECT BUZAI_ID FROM T_G_BUZAI_TSUKI WHERE GENBA_ID IS NULL"),
         {{createBuzaiTsuki, QStringLiteral("ver.1.1.0 T_G_BUZAI_TSUKI 更新エラー")}}},
        {QStringLiteral("SELECT K_HASU_KIRIAGE_FLG FROM T_KAISYA"),
         {{QStringLiteral("ALTER TABLE \"T_KAISYA\" ADD \"K_HASU_KIRIAGE_FLG\" VARCHAR(1) CHARACTER SET SJIS_0208;\n"),
           QStringLiteral("ver.1.2.0 T_KAISYA 更新エラー")}}},
        {QStringLiteral("SELECT S_SYOKEI_HIKAZEI FROM T_SEIKYU"),
         {{QStringLiteral("ALTER TABLE \"T_SEIKYU\" ADD \"S_SYOKEI_HIKAZEI\" DOUBLE PRECISION,\n"
                          "ADD \"TAX_MANUAL_FLG\" VARCHAR(3) CHARACTER SET SJIS_0208;\n"),
           QStringLiteral("ver.1.3.0 T_SEIKYU 更新エラー")}}},
        {QStringLiteral("SELECT BUZAI_KIN_HIKAZEI FROM T_S_MIDASHI"),
         {{QStringLiteral("ALTER TABLE \"T_S_MIDASHI\" ADD \"BUZAI_KIN_HIKAZEI\" DOUBLE PRECISION;\n"),
           QStringLiteral("ver.1.3.0 T_S_MIDASHI 更新エラー")}}},
        {QStringLiteral("SELECT KAZEI_KUBUN FROM T_S_BUZAI"),
         {{QStringLiteral("ALTER TABLE \"T_S_BUZAI\" ADD \"KAZEI_KUBUN\" VARCHAR(10) CHARACTER SET SJIS_0208;\n"),
           QStringLiteral("ver.1.3.0 T_S_BUZAI 更新エラー")}}},
        {QStringLiteral("SELECT S_JIGYOSYA_NO, S_TAX_RITSU FROM T_KAISYA"),
         {{QStringLiteral("ALTER TABLE T_KAISYA\nADD S_JIGYOSYA_NO VARCHAR(14),\nADD S_TAX_RITSU VARCHAR(10);\n"),
           QStringLiteral("ver.1.4.0 T_KAISYA 更新エラー")},
          {QStringLiteral("UPDATE T_KAISYA SET S_TAX_RITSU = 'あり';\n"), QStringLiteral("ver.1.8.0 T_KAISYA 更新エラー")}}},
        {QStringLiteral("SELECT S_TAX_RITSU FROM T_SEIKYU"),
         {{QStringLiteral("ALTER TABLE T_SEIKYU\nADD S_TAX_RITSU VARCHAR(10);\n"),
           QStringLiteral("ver.1.4.0 T_SEIKYU 更新エラー")}}},
        {QStringLiteral("SELECT KYUKEI_JIKAN_D, KYUKEI_JIKAN_N FROM T_K_KUBUN WHERE K_KUBUN_ID IS NULL"),
         {{breakColumns(QStringLiteral("T_K_KUBUN"), QString(), 6), QStringLiteral("ver.1.5.0 T_K_KUBUN 更新エラー")},
          {copyBreak(QStringLiteral("T_K_KUBUN"), QString()), QStringLiteral("ver.1.5.0 T_K_KUBUN 更新エラー")}}},
        {QStringLiteral("SELECT KYUKEI_JIKAN_D, KYUKEI_JIKAN_N FROM T_G_K_KUBUN WHERE G_K_KUBUN_ID IS NULL"),
         {{breakColumns(QStringLiteral("T_G_K_KUBUN"), QString(), 8), QStringLiteral("ver.1.5.0 T_G_K_KUBUN 更新エラー")},
          {copyBreak(QStringLiteral("T_G_K_KUBUN"), QString()), QStringLiteral("ver.1.5.0 T_G_K_KUBUN 更新エラー")}}},
        {QStringLiteral("SELECT K_KYUKEI_JIKAN_D, K_KYUKEI_JIKAN_N FROM T_JISSEKI WHERE JISSEKI_ID IS NULL"),
         {{breakColumns(QStringLiteral("T_JISSEKI"), QStringLiteral("K_"), 37), QStringLiteral("ver.1.5.0 T_JISSEKI 更新エラー")},
          {copyBreak(QStringLiteral("T_JISSEKI"), QStringLiteral("K_")), QStringLiteral("ver.1.5.0 T_JISSEKI 更新エラー")}}},
        {QStringLiteral("SELECT KYUKEI_JIKAN_D, KYUKEI_JIKAN_N FROM T_KYUYO_MEISAI WHERE KYUYO_ID IS NULL"),
         {{breakColumns(QStringLiteral("T_KYUYO_MEISAI"), QString(), 16), QStringLiteral("ver.1.5.0 T_KYUYO_MEISAI 更新エラー")},
          {copyBreak(QStringLiteral("T_KYUYO_MEISAI"), QString()), QStringLiteral("ver.1.5.0 T_KYUYO_MEISAI 更新エラー")}}},
        {QStringLiteral("SELECT K_HASU_PRINT_FLG FROM T_KAISYA"),
         {{QStringLiteral("ALTER TABLE T_KAISYA\nADD K_HASU_PRINT_FLG VARCHAR(2);\n"),
           QStringLiteral("ver.1.5.0 T_KAISYA 更新エラー")}}},
        // A man-day line copies the site category's name, which holds up to 20 characters.
        {QStringLiteral("SELECT 1 FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                        "WHERE RF.RDB$RELATION_NAME = 'T_S_NINKU' AND RF.RDB$FIELD_NAME = 'S_KUBUN_NAME' "
                        "AND F.RDB$CHARACTER_LENGTH >= 20"),
         {{QStringLiteral("ALTER TABLE T_S_NINKU ALTER S_KUBUN_NAME TYPE VARCHAR(20) CHARACTER SET SJIS_0208;\n"),
           QStringLiteral("ver.1.9.0 T_S_NINKU 更新エラー")}},
         true},
        // Invoices look up a site's materials and a customer's invoices once per site and customer.
        indexStep(QStringLiteral("T_J_BUZAI_GENBA_ID"), QStringLiteral("T_J_BUZAI"), QStringLiteral("GENBA_ID")),
        indexStep(QStringLiteral("T_G_BUZAI_TSUKI_GENBA_ID"), QStringLiteral("T_G_BUZAI_TSUKI"), QStringLiteral("GENBA_ID")),
        indexStep(QStringLiteral("T_SEIKYU_CUST_ID"), QStringLiteral("T_SEIKYU"), QStringLiteral("CUST_ID")),
        // The payroll batch looks up a guard's statements and day allowances once per guard.
        indexStep(QStringLiteral("T_KYUYO_SYAIN_ID"), QStringLiteral("T_KYUYO"), QStringLiteral("SYAIN_ID")),
        indexStep(QStringLiteral("T_J_TEATE_SYAIN_ID"), QStringLiteral("T_J_TEATE"), QStringLiteral("SYAIN_ID")),
        // A statement's allowance and deduction lines by statement: their keys lead with the line's own number.
        indexStep(QStringLiteral("T_KYUYO_TEATE_HI_KYUYO_ID"), QStringLiteral("T_KYUYO_TEATE_HI"), QStringLiteral("KYUYO_ID")),
        indexStep(QStringLiteral("T_KYUYO_TEATE_TSUKI_KYUYO_ID"), QStringLiteral("T_KYUYO_TEATE_TSUKI"), QStringLiteral("KYUYO_ID")),
        indexStep(QStringLiteral("T_KYUYO_KOJO_TSUKI_KYUYO_ID"), QStringLiteral("T_KYUYO_KOJO_TSUKI"), QStringLiteral("KYUYO_ID")),
        // Placement rules: a qualification's examination kind and grade, a site's regulated duty.
        {QStringLiteral("SELECT KENTEI_SYU, KENTEI_KYU FROM T_SHIKAKU"),
         {{QStringLiteral("ALTER TABLE T_SHIKAKU\nADD KENTEI_SYU VARCHAR(10),\nADD KENTEI_KYU VARCHAR(2);\n"),
           QStringLiteral("ver.1.10.0 T_SHIKAKU 更新エラー")}}},
        {QStringLiteral("SELECT HAICHI_SYU, HAICHI_RIYU, HAICHI_KEN, HAICHI_SU FROM T_GENBA"),
         {{QStringLiteral("ALTER TABLE T_GENBA\nADD HAICHI_SYU VARCHAR(10),\nADD HAICHI_RIYU VARCHAR(20),\n"
                          "ADD HAICHI_KEN VARCHAR(4),\nADD HAICHI_SU SMALLINT;\n"),
           QStringLiteral("ver.1.10.0 T_GENBA 更新エラー")}}},
        // Issued documents kept as sent, with the history of their changes.
        {QStringLiteral("SELECT 1 FROM T_ARCHIVE_RIREKI WHERE RIREKI_ID IS NULL"),
         {{archiveSchemaSql(), QStringLiteral("ver.2.0.0 T_ARCHIVE 更新エラー")}}},
    };
    return all;
}

// Opening the query is the whole test: a missing column or table fails the prepare.
bool probe(db::Connection &connection, const QString &sql, bool needsRow)
{
    // With needsRow false, success means the statement prepared and opened. With needsRow true, it
    // must also fetch a row. For example, the S_KUBUN_NAME probe returns nothing while the column
    // is 10 characters wide, so the ALTER to 20 runs.
    try {
        db::Statement st(connection, sql);
        st.open();
        const bool passed = !needsRow || st.fetch();
        // Closes the cursor before the statement goes out of scope, whether or not a row was
        // fetched.
        st.closeCursor();
        return passed;
    } catch (const db::DbError &e) {
        // A dropped connection is not an absent change. Rethrowing it stops the upgrade, and the
        // outer catch of upgradeSchema reports it, instead of running scripts against a dead
        // connection.
        if (e.category() == db::ErrorCategory::ConnectionLost || e.category() == db::ErrorCategory::NotConnected)
            throw;
        return false;
    }
}

} // namespace

// Returns ok only when the kind check and every step succeeded. executed then lists each statement
// run, and stays empty when every probe passed.
UpgradeResult upgradeSchema(db::Connection &business, MessageSink &messages)
{
    UpgradeResult result;
    try {
        // A database of the wrong kind gets its message and no probes, so no step touches it.
        if (const auto wrong = wrongDatabaseKind(business, DatabaseKind::Business)) {
            messages.error(*wrong);
            return result;
        }
        for (const Step &step : steps()) {
            if (probe(business, step.probe, step.probeNeedsRow))
                continue;
            for (const Script &script : step.scripts) {
                try {
                    // Splitting happens before the run so that executed lists single statements.
                    // These are appended only after the whole script succeeds, so a failing script
                    // contributes none, even statements the engine already carried out.
                    const QStringList statements = db::splitSqlScript(script.sql);
                    db::runSqlScript(business, script.sql);
                    result.executed += statements;
                } catch (const db::DbError &e) {
                    // Two messages are reported, the engine's and then the step's own, and the
                    // upgrade stops. Later steps are not attempted, and ok stays false.
                    messages.error(db::failureMessage(e, {.action = db::FailedAction::Upgrade, .database = business.database()}));
                    messages.error(script.errorMessage);
                    return result;
                }
            }
        }
    } catch (const db::DbError &e) {
        messages.error(db::failureMessage(e, {.action = db::FailedAction::Upgrade, .database = business.database()}));
        return result;
    }
    result.ok = true;
    return result;
}

// Ok when the index exists or was just created. executed holds the CREATE INDEX only when it ran.
UpgradeResult upgradeZipSchema(db::Connection &zip, MessageSink &messages)
{
    UpgradeResult result;
    const QString create = QStringLiteral("CREATE INDEX T_ZIP_ZIPCODE ON T_ZIP (ZIPCODE)");
    try {
        if (const auto wrong = wrongDatabaseKind(zip, DatabaseKind::Zip)) {
            messages.error(*wrong);
            return result;
        }
        // The catalog count is 0 or 1 for a single index name, so any positive count means
        // present.
        const bool present = db::scalar(zip, QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES "
                                                            "WHERE RDB$INDEX_NAME = 'T_ZIP_ZIPCODE'"))
                                 .toInt() > 0;
        if (!present) {
            // The script runner gets the terminated form, while executed records the bare
            // statement.
            db::runSqlScript(zip, create + QStringLiteral(";\n"));
            result.executed << create;
        }
    } catch (const db::DbError &e) {
        messages.error(db::failureMessage(e, {.action = db::FailedAction::Upgrade, .database = zip.database()}));
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace tamarack
