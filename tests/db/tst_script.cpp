/*
 * Tests splitting and running SQL scripts. splits() checks where splitSqlScript breaks a script
 * into statements. runsDdlThenUsesIt() runs a script through runSqlScript on a fresh temporary
 * database, then reads back the table row and calls the procedure the script created.
 */
#include "db/Connection.h"
#include "db/SqlScript.h"
#include "db/Statement.h"
#include "support/TempDatabase.h"

#include <QtTest>

using namespace tamarack;
using namespace tamarack::db;

class TestScript : public QObject {
    Q_OBJECT

private slots:
    void splits()
    {
        const QString script = uR"(/* header */
CREATE TABLE A (X VARCHAR(10)); -- trailing
INSERT INTO A VALUES ('a;b');
COMMIT WORK;
SET TERM ^ ;
CREATE PROCEDURE P RETURNS (NEW_ID INTEGER) AS
BEGIN
  NEW_ID = 1; /* inside */
END ^
SET TERM ; ^
INSERT INTO A VALUES ('x')
)"_qs;
        const QStringList parts = splitSqlScript(script);
        // There are exactly four parts. The comments, COMMIT WORK and both SET TERM lines yield
        // none. The ';' inside 'a;b' and inside the procedure body do not split. The last INSERT
        // counts without a terminator.
        QCOMPARE(parts.size(), 4);
        QCOMPARE(parts[0], u"CREATE TABLE A (X VARCHAR(10))"_qs);
        QCOMPARE(parts[1], u"INSERT INTO A VALUES ('a;b')"_qs);
        QVERIFY(parts[2].startsWith(u"CREATE PROCEDURE P"_qs));
        QVERIFY(parts[2].contains(u"NEW_ID = 1;"_qs));
        QVERIFY(parts[2].endsWith(u"END"_qs));
        QCOMPARE(parts[3], u"INSERT INTO A VALUES ('x')"_qs);
    }

    void runsDdlThenUsesIt()
    {
        test::TempDatabase tmp;
        Connection c;
        c.create(tmp.params());
        runSqlScript(c, u"CREATE TABLE A (X VARCHAR(10));\nINSERT INTO A VALUES ('漢字');\n"
                        "CREATE GENERATOR GEN_A;\nSET TERM ^ ;\nCREATE PROCEDURE P RETURNS (NEW_ID INTEGER) AS\n"
                        "BEGIN NEW_ID = GEN_ID(GEN_A, 1); END ^\nSET TERM ; ^\n"_qs);
        QCOMPARE(scalar(c, u"SELECT X FROM A"_qs).toText(), u"漢字"_qs);
        Statement p(c, u"EXECUTE PROCEDURE P"_qs);
        p.execute();
        QCOMPARE(p.value(u"NEW_ID"_qs).toInt(), 1);
        // Each execution takes the next GEN_A value, so the second call returns 2.
        p.execute();
        QCOMPARE(p.value(u"NEW_ID"_qs).toInt(), 2);
    }
};

QTEST_GUILESS_MAIN(TestScript)
#include "tst_script.moc"
