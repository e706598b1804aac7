/*
 * Checks renumberCodes, which rewrites every code of a master table to a given digit count,
 * against a fresh temporary database for each test. insertMaterials gives codes the keys
 * 0000000001 upward in input order, and materialCodes reads them back ordered by key, so the
 * result compares directly with the input or expected list. A success must leave no message and no
 * open transaction. A refusal must leave every code as it was and report exactly one message of
 * the expected kind. A transaction the caller already has open makes the call fail without any
 * message.
 */
#include "data/Schema.h"
#include "data/renumber/CodeRenumber.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "support/RecordingMessages.h"
#include "support/TempDatabase.h"

#include <QtTest>

using namespace tamarack;
using namespace tamarack::data;
using namespace Qt::StringLiterals;

namespace {

// Exact texts the tests expect: for a digit count out of range, for a code that is not all digits,
// and for a write that fails.
const QString kInvalidDigits = u"桁数が不正です。"_s;
const QString kNotNumeric = u"コードNoが数字のみでないため、桁数変更することができません。"_s;
const QString kFailed = u"登録エラーが発生しました。\r\n桁数変更後のコードNoが重複している可能性があります。"_s;

// Ten-character zero-padded key; key(7) gives 0000000007.
QString key(int n)
{
    return QString::number(n).rightJustified(10, u'0');
}

void insertMaterials(db::Connection &c, const QStringList &codes)
{
    db::Statement insert(c, u"INSERT INTO T_BUZAI (BUZAI_ID, BUZAI_CD, BUZAI_NAME) VALUES (:ID, :CD, :NAME)"_s);
    for (int i = 0; i < codes.size(); ++i) {
        insert.bind(u"ID"_s, Value(key(i + 1)));
        insert.bind(u"CD"_s, Value(codes[i]));
        insert.bind(u"NAME"_s, Value(u"資機材"_s + QString::number(i + 1)));
        insert.execute();
    }
}

QStringList materialCodes(db::Connection &c)
{
    QStringList out;
    db::Statement st(c, u"SELECT BUZAI_CD FROM T_BUZAI ORDER BY BUZAI_ID"_s);
    st.open();
    while (st.fetch())
        out << st.value(0).toText();
    return out;
}

// Passes the key and code columns explicitly; a column pair that does not belong to the table
// throws, as the last test shows.
bool renumberMaterials(db::Connection &c, int digits, MessageSink &messages)
{
    return renumberCodes(c, u"T_BUZAI"_s, u"BUZAI_ID"_s, u"BUZAI_CD"_s, digits, messages);
}

} // namespace

class TestCodeRenumber : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TempDatabase> m_tmp;
    std::unique_ptr<db::Connection> m_db;
    test::RecordingMessages m_messages;

private slots:
    void init()
    {
        m_tmp = std::make_unique<test::TempDatabase>();
        m_db = std::make_unique<db::Connection>();
        createBusinessDatabase(*m_db, m_tmp->params());
        m_messages.entries.clear();
    }

    void cleanup()
    {
        m_db.reset();
        m_tmp.reset();
    }

    void padsEveryCode_data()
    {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<int>("digits");
        QTest::addColumn<QStringList>("expected");
        // Codes shorter than the width get leading zeros: 1 becomes 001.
        QTest::newRow("three digits") << QStringList{u"1"_s, u"25"_s, u"300"_s} << 3
                                      << QStringList{u"001"_s, u"025"_s, u"300"_s};
        // Padding never cuts: 300 keeps three digits at width 2.
        QTest::newRow("longer numbers keep their digits") << QStringList{u"1"_s, u"25"_s, u"300"_s} << 2
                                                          << QStringList{u"01"_s, u"25"_s, u"300"_s};
        // Width 1 strips the existing zeros: 0025 becomes 25.
        QTest::newRow("back to plain numbers") << QStringList{u"0001"_s, u"0025"_s, u"0300"_s} << 1
                                               << QStringList{u"1"_s, u"25"_s, u"300"_s};
        // Zero is padded like any number, and 00010, already five digits, stays as it is.
        QTest::newRow("zero and the full width") << QStringList{u"0"_s, u"00010"_s, u"7"_s} << 5
                                                 << QStringList{u"00000"_s, u"00010"_s, u"00007"_s};
        // A code column of five characters holds ten bytes, as files of earlier versions do.
        QTest::newRow("ten digits in a five-character column") << QStringList{u"1"_s, u"25"_s} << 10
                                                               << QStringList{u"0000000001"_s, u"0000000025"_s};
    }

    void padsEveryCode()
    {
        QFETCH(QStringList, codes);
        QFETCH(int, digits);
        QFETCH(QStringList, expected);
        insertMaterials(*m_db, codes);
        QVERIFY(renumberMaterials(*m_db, digits, m_messages));
        QCOMPARE(materialCodes(*m_db), expected);
        QVERIFY(m_messages.entries.isEmpty());
        QVERIFY(!m_db->inTransaction());
    }

    // Every refusal leaves every code as it was, including the ones the run
    // had already rewritten before it failed.
    void refusalsChangeNothing_data()
    {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<int>("digits");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        const QStringList plain{u"1"_s, u"25"_s, u"300"_s};
        // 0 and 15 are refused as warnings before any write; 14 passes this check and fails later
        // as an error.
        QTest::newRow("no digits") << plain << 0 << u"warning"_s << kInvalidDigits;
        QTest::newRow("too many digits") << plain << 15 << u"warning"_s << kInvalidDigits;
        QTest::newRow("a code with a letter") << QStringList{u"1"_s, u"A-1"_s, u"3"_s} << 3 << u"warning"_s << kNotNumeric;
        QTest::newRow("a code with a decimal point") << QStringList{u"1"_s, u"1.5"_s} << 3 << u"warning"_s << kNotNumeric;
        // Both 7 and 007 become 007, so the write fails and the run is undone.
        QTest::newRow("two codes become one") << QStringList{u"1"_s, u"7"_s, u"007"_s} << 3 << u"error"_s << kFailed;
        // 0000000300 at width 11 does not fit the column; the code 1 written earlier in the run is
        // restored as well.
        QTest::newRow("wider than the column") << QStringList{u"300"_s, u"1"_s} << 11 << u"error"_s << kFailed;
        QTest::newRow("widest digit count") << plain << 14 << u"error"_s << kFailed;
    }

    void refusalsChangeNothing()
    {
        QFETCH(QStringList, codes);
        QFETCH(int, digits);
        QFETCH(QString, kind);
        QFETCH(QString, message);
        insertMaterials(*m_db, codes);
        QVERIFY(!renumberMaterials(*m_db, digits, m_messages));
        // Compared with the input list itself: no code may keep a value the run wrote before it
        // failed.
        QCOMPARE(materialCodes(*m_db), codes);
        QCOMPARE(m_messages.entries.size(), 1);
        QCOMPARE(m_messages.entries.first().kind, kind);
        QCOMPARE(m_messages.entries.first().text, message);
        QVERIFY(!m_db->inTransaction());
    }

    void openTransactionRefusesQuietly()
    {
        insertMaterials(*m_db, {u"1"_s, u"2"_s});
        {
            db::Transaction other(*m_db);
            QVERIFY(!renumberMaterials(*m_db, 3, m_messages));
            QVERIFY(m_messages.entries.isEmpty());
            // The refusal leaves the caller's transaction open; it is rolled back when the scope
            // ends.
            QVERIFY(m_db->inTransaction()); // the caller's transaction is left alone
        }
        QCOMPARE(materialCodes(*m_db), (QStringList{u"1"_s, u"2"_s}));
    }

    // Each master's own code column changes; a site's copy of a rate category
    // keeps its code (it is a row of its own, not a reference).
    void everyMasterRenumbersItsOwnCodes()
    {
        for (const CodeMaster &m : codeMasters())
            db::exec(*m_db, u"INSERT INTO %1 (%2, %3) VALUES ('0000000001', '7')"_s.arg(m.table, m.keyColumn, m.codeColumn));
        // The site's own copy of a rate category also gets code 7, to show that it is not
        // rewritten.
        db::exec(*m_db, u"INSERT INTO T_G_K_KUBUN (G_K_KUBUN_ID, G_K_KUBUN_CD) VALUES ('0000000001', '7')"_s);

        for (const CodeMaster &m : codeMasters()) {
            // The overload without column names takes the key and code columns from the listed
            // master.
            QVERIFY2(renumberCodes(*m_db, m.table, 3, m_messages), qPrintable(m.table));
            QCOMPARE(db::scalar(*m_db, u"SELECT %1 FROM %2"_s.arg(m.codeColumn, m.table)).toText(), u"007"_s);
        }
        QCOMPARE(db::scalar(*m_db, u"SELECT G_K_KUBUN_CD FROM T_G_K_KUBUN"_s).toText(), u"7"_s);
        QVERIFY(m_messages.entries.isEmpty());

        // Only the listed masters, with their own columns.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, renumberCodes(*m_db, u"T_G_KUBUN"_s, 3, m_messages));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 renumberCodes(*m_db, u"T_BUZAI"_s, u"BUZAI_ID"_s, u"BUZAI_NAME"_s, 3, m_messages));
    }
};

QTEST_GUILESS_MAIN(TestCodeRenumber)
#include "tst_code_renumber.moc"
