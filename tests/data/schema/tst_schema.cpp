/*
 * Checks the database builders against a temporary database created fresh for each test. The two
 * layout tests read every catalog line with test::schemaCatalog and compare it, in any order, with
 * a text fixture found by QFINDTESTDATA. A column, index or object that is added, dropped or
 * changed on only one side therefore fails. The other tests read the single company row and the
 * seeded reference tables. They also check that creating over an existing file throws SchemaError
 * and leaves that file byte for byte as it was.
 */
#include "data/Schema.h"
#include "db/Statement.h"
#include "support/SchemaCatalog.h"
#include "support/TempDatabase.h"

#include <QFile>
#include <QFileInfo>
#include <QtTest>

using namespace tamarack;

namespace {
// Returns the fixture's non-empty lines, sorted, or an empty list when the file cannot be opened;
// compareLines then fails on that empty list rather than passing with nothing to check.
QStringList fixture(const QString &name)
{
    QFile f(QFINDTESTDATA(name));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    lines.sort();
    return lines;
}

// Checks both directions, so catalog and fixture must hold the same set of lines. Each failure
// names the line that is missing or unexpected. Duplicates are not counted, so a line listed twice
// on one side still passes.
void compareLines(QStringList actual, const QStringList &expected)
{
    actual.sort();
    QVERIFY(!expected.isEmpty());
    for (const QString &line : expected)
        QVERIFY2(actual.contains(line), qPrintable(u"missing: "_qs + line));
    for (const QString &line : actual)
        QVERIFY2(expected.contains(line), qPrintable(u"unexpected: "_qs + line));
}
}

class TestSchema : public QObject {
    Q_OBJECT

private slots:
    void businessDatabaseIsExactlyTheLayout()
    {
        test::TempDatabase tmp;
        db::Connection c;
        createBusinessDatabase(c, tmp.params());
        // Positions, types and objects are all part of the catalog lines, so any schema change
        // must be mirrored in expected_business_schema.txt.
        compareLines(test::schemaCatalog(c), fixture(u"expected_business_schema.txt"_qs));
        // Built fast, but every commit from now on waits for the disk.
        QCOMPARE(db::scalar(c, u"SELECT MON$FORCED_WRITES FROM MON$DATABASE"_qs).toInt(), 1);
    }

    // Only the allowed value sets are checked for the closing day, payment day and the two
    // rounding settings, so any seeded default inside those sets passes.
    void referenceRows()
    {
        test::TempDatabase tmp;
        db::Connection c;
        createBusinessDatabase(c, tmp.params());
        QCOMPARE(db::scalar(c, u"SELECT COUNT(*) FROM T_KAISYA"_qs).toInt(), 1);
        db::Statement k(c, u"SELECT * FROM T_KAISYA"_qs);
        k.open();
        QVERIFY(k.fetch());
        QCOMPARE(k.value(u"GENBA_NAME"_qs).toText(), u"業務"_qs);
        QCOMPARE(k.value(u"NINKU_NAME"_qs).toText(), u"人工"_qs);
        // Accepted day values: the one text entry plus "1" to "31" as text, so a stored "0" or
        // "32" fails.
        const QStringList closing = [] {
            QStringList l{u"末日"_qs};
            for (int d = 1; d <= 31; ++d)
                l << QString::number(d);
            return l;
        }();
        QVERIFY(closing.contains(k.value(u"K_SHIMEBI"_qs).toText()));
        QVERIFY(closing.contains(k.value(u"SHIKYUBI"_qs).toText()));
        QVERIFY((QStringList{u"四捨五入"_qs, u"切上げ"_qs, u"端数処理しない"_qs}).contains(k.value(u"K_HASU_TANKA"_qs).toText()));
        QVERIFY((QStringList{u"四捨五入"_qs, u"切上げ"_qs, u"切捨て"_qs}).contains(k.value(u"K_HASU_KIN_TOTAL"_qs).toText()));
        k.closeCursor();
        // Lower bounds, not exact counts, so seed rows can be added without changing the test.
        QVERIFY(db::scalar(c, u"SELECT COUNT(*) FROM T_G_KUBUN"_qs).toInt() >= 5);
        QVERIFY(db::scalar(c, u"SELECT COUNT(*) FROM T_LABEL"_qs).toInt() >= 3);
        // Every payroll CSV item is a distinct ten-digit key with a caption.
        QCOMPARE(db::scalar(c, u"SELECT COUNT(*) FROM T_KYUYO_NAME_LIST WHERE CHAR_LENGTH(NAME_ID) <> 10 "
                                "OR DISP_NAME IS NULL OR FIELD_NAME IS NULL"_qs).toInt(), 0);
        QVERIFY(db::scalar(c, u"SELECT COUNT(*) FROM T_KYUYO_NAME_LIST"_qs).toInt() >= 10);
    }

    void existingFileIsRefusedAndUntouched()
    {
        test::TempDatabase tmp;
        {
            db::Connection c;
            createBusinessDatabase(c, tmp.params());
            db::exec(c, u"UPDATE T_KAISYA SET KAISYA_NAME = '既存'"_qs);
        }
        // The file's bytes are taken before the second create, so the check at the end proves
        // nothing was written at all, not only that the row survived.
        const QFileInfo before(tmp.path());
        const QByteArray bytes = [&] { QFile f(tmp.path()); f.open(QIODevice::ReadOnly); return f.readAll(); }();
        db::Connection again;
        try {
            createBusinessDatabase(again, tmp.params());
            QFAIL("an existing database was overwritten");
        } catch (const SchemaError &e) {
            QVERIFY(e.text().contains(u"既に存在します"_qs));
        }
        // A refused create must also leave the connection closed.
        QVERIFY(!again.isOpen());
        QFile f(tmp.path());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), bytes);
        db::Connection check;
        check.open(tmp.params());
        QCOMPARE(db::scalar(check, u"SELECT KAISYA_NAME FROM T_KAISYA"_qs).toText(), u"既存"_qs);
    }

    void zipDatabase()
    {
        test::TempDatabase tmp;
        db::Connection c;
        createZipDatabase(c, tmp.params(u"ZIP.FDB"_qs));
        compareLines(test::schemaCatalog(c), fixture(u"expected_zip_schema.txt"_qs));
    }
};

QTEST_GUILESS_MAIN(TestSchema)
#include "tst_schema.moc"
