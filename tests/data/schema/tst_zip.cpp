/*
 * Tests importNationalZipCsv, which loads the national postal code list into the T_ZIP table of a
 * ZIP database; the list is 15-field CSV lines in Shift-JIS. One ZIP database is created in
 * initTestCase and shared by every slot in declaration order. Later tests therefore rely on the
 * rows the first import left, and check that cancelled, failed or refused imports keep them and
 * leave no transaction open. writeCsv builds files from nationalLines through encodeCp932, and
 * zipRows reads T_ZIP back in a fixed order for comparison.
 */
#include "core/ShiftJis.h"
#include "data/Schema.h"
#include "data/ZipImport.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "support/RecordingMessages.h"
#include "support/TempDatabase.h"

#include <QFile>
#include <QtTest>

using namespace tamarack;

namespace {

// Lines in the national layout (15 fields); the file is written in Shift-JIS.
const QStringList nationalLines = {
    u"01101,\"060  \",\"0600000\",\"ﾎｯｶｲﾄﾞｳ\",\"ｻｯﾎﾟﾛｼﾁｭｳｵｳｸ\",\"ｲｶﾆｹｲｻｲｶﾞﾅｲﾊﾞｱｲ\",\"北海道\",\"札幌市中央区\",\"以下に掲載がない場合\",0,0,0,0,0,0"_qs,
    u"01101,\"064  \",\"0640941\",\"ﾎｯｶｲﾄﾞｳ\",\"ｻｯﾎﾟﾛｼﾁｭｳｵｳｸ\",\"ｱｻﾋｶﾞｵｶ\",\"北海道\",\"札幌市中央区\",\"旭ケ丘\",0,0,1,0,0,0"_qs,
    u"01224,\"06605\",\"0660005\",\"ﾎｯｶｲﾄﾞｳ\",\"ﾁﾄｾｼ\",\"ｷｮｳﾜ\",\"北海道\",\"千歳市\",\"協和（８８－２、２７１－１０、３４３－２）\",1,0,0,0,0,0"_qs,
    u"13104,\"160  \",\"1600023\",\"ﾄｳｷｮｳﾄ\",\"ｼﾝｼﾞｭｸｸ\",\"ﾆｼｼﾝｼﾞｭｸ(ﾂｷﾞﾉﾋﾞﾙｦﾉｿﾞｸ)\",\"東京都\",\"新宿区\",\"西新宿（次のビルを除く）\",0,0,1,0,0,0"_qs,
    u"02205,\"03705\",\"0370051\",\"ｱｵﾓﾘｹﾝ\",\"ｺﾞｼｮｶﾞﾜﾗｼ\",\"ｼｮｳﾜ\",\"青森県\",\"五所川原市\",\"一ツ谷、鎌谷町１～１９丁目\",0,0,0,0,0,0"_qs,
};

// Always writes the same file name in dir; WriteOnly truncates any earlier file. Lines are joined
// with CR LF, and one more CR LF follows the last line only when trailingNewline is set.
QString writeCsv(const QString &dir, const QStringList &lines, bool trailingNewline)
{
    const QString path = dir + u"/KEN_TEST.CSV"_qs;
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    QString text = lines.join(u"\r\n"_qs);
    if (trailingNewline)
        text += u"\r\n"_qs;
    f.write(*encodeCp932(text));
    return path;
}

// Each row becomes "code|prefecture|city|town area" text. Ordering by ZIPCODE and then TYOUIKI
// lets two reads of the table compare equal as lists even when several rows share a code.
QStringList zipRows(db::Connection &c)
{
    QStringList out;
    db::Statement st(c, u"SELECT ZIPCODE, TODOUHUKEN, SIKUTYOUSON, TYOUIKI FROM T_ZIP ORDER BY ZIPCODE, TYOUIKI"_qs);
    st.open();
    while (st.fetch())
        out << st.value(0).toText() + u'|' + st.value(1).toText() + u'|' + st.value(2).toText() + u'|' + st.value(3).toText();
    return out;
}

} // namespace

class TestZip : public QObject {
    Q_OBJECT

    test::TempDatabase m_tmp;
    db::Connection m_zip;

private slots:
    // Runs once before the first slot; every slot then works on this same database and its
    // accumulated rows.
    void initTestCase() { createZipDatabase(m_zip, m_tmp.params(u"ZIP.FDB"_qs)); }

    void importsNationalLayout()
    {
        const QString csv = writeCsv(m_tmp.dir(), nationalLines, true);
        // The piece after the final CR LF also counts as a line: five lines plus the empty one
        // give 6, while rows counts only the 5 imported.
        QCOMPARE(countLinesForProgress(csv), qint64(nationalLines.size() + 1));
        test::RecordingMessages messages;
        const ZipImportResult r = importNationalZipCsv(m_zip, csv, messages);
        QVERIFY2(r.ok, qPrintable(messages.texts().join(u'\n')));
        QCOMPARE(r.rows, qint64(nationalLines.size()));
        // A successful import reports exactly one information message and nothing else at that
        // level.
        QCOMPARE(messages.texts(u"information"_qs), QStringList{u"データ読み込みが完了しました。"_qs});
        const QStringList rows = zipRows(m_zip);
        QCOMPARE(rows.size(), nationalLines.size());
        // Codes are stored as three digits, a hyphen and four digits: 0600000 becomes 060-0000.
        QVERIFY(rows.contains(u"060-0000|北海道|札幌市中央区|以下に掲載がない場合"_qs));
        // The file's "～" and "－" come back as the characters they are in the file.
        QVERIFY(rows.contains(u"037-0051|青森県|五所川原市|一ツ谷、鎌谷町１～１９丁目"_qs));
        // Commas inside quotes stay in the town area.
        QVERIFY(std::any_of(rows.begin(), rows.end(), [](const QString &r) {
            return r.startsWith(u"066-0005|"_qs) && r.endsWith(u"協和（８８－２、２７１－１０、３４３－２）"_qs);
        }));
    }

    void cancelAndFailureKeepThePreviousCodes()
    {
        const QStringList before = zipRows(m_zip);
        QVERIFY(!before.isEmpty());
        QStringList many;
        for (int i = 0; i < 50; ++i)
            many << nationalLines[i % nationalLines.size()];
        const QString csv = writeCsv(m_tmp.dir(), many, false);
        test::RecordingMessages messages;
        // The callback returns false once 25 lines are reported done, so this 50-line import is
        // cancelled partway. It must report cancelled and not ok, leave the previous rows and
        // close its transaction.
        const ZipImportResult r = importNationalZipCsv(m_zip, csv, messages, [](qint64 done) { return done < 25; });
        QVERIFY(r.cancelled);
        QVERIFY(!r.ok);
        QCOMPARE(zipRows(m_zip), before);
        QVERIFY(!m_zip.inTransaction());

        // A town area too long for its column fails the whole file.
        QStringList bad = nationalLines;
        // Forty-one copies of one character make a town area longer than its column takes. The
        // line otherwise has the right shape, so the failure comes while storing rows and must
        // undo the whole file.
        bad << u"01101,\"060  \",\"0609999\",\"x\",\"x\",\"x\",\"北海道\",\"札幌市\",\"%1\",0,0,0,0,0,0"_qs.arg(QString(41, u'町'));
        const ZipImportResult failed = importNationalZipCsv(m_zip, writeCsv(m_tmp.dir(), bad, true), messages);
        QVERIFY(!failed.ok);
        QCOMPARE(messages.texts(u"error"_qs).last(), u"エラーが発生しました。"_qs);
        QCOMPARE(zipRows(m_zip), before);
    }

    // Three refusals, each adding exactly one message, checked in order at the end: an empty path,
    // a file that does not exist, and a connection already in a transaction.
    void refusals()
    {
        test::RecordingMessages messages;
        QVERIFY(!importNationalZipCsv(m_zip, QString(), messages).ok);
        QVERIFY(!importNationalZipCsv(m_zip, m_tmp.dir() + u"/none.csv"_qs, messages).ok);
        {
            // The transaction is rolled back when this scope ends, so later slots start with no
            // transaction open.
            db::Transaction open(m_zip);
            QVERIFY(!importNationalZipCsv(m_zip, writeCsv(m_tmp.dir(), nationalLines, true), messages).ok);
        }
        QCOMPARE(messages.texts(), (QStringList{u"読込むCSVファイルを指定してください。"_qs,
                                                u"CSVファイルを読込むことができません。"_qs,
                                                u"トランザクションエラーが発生しました。"_qs}));
    }

    // CR LF, LF and CR each end a line; every line is one row, whatever the file's line ends.
    void acceptsEveryLineEnd_data()
    {
        QTest::addColumn<QByteArray>("end");
        QTest::newRow("CR LF") << QByteArray("\r\n");
        QTest::newRow("LF") << QByteArray("\n");
        QTest::newRow("CR") << QByteArray("\r");
    }
    void acceptsEveryLineEnd()
    {
        QFETCH(QByteArray, end);
        const QString path = m_tmp.dir() + u"/ENDS.CSV"_qs;
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        for (const QString &line : nationalLines)
            f.write(*encodeCp932(line) + end);
        f.write(end); // a blank last line
        f.close();
        // Five lines each ending in the end bytes, plus one more end, give seven counted lines;
        // the blank last line adds no row. The same count for CR LF shows the pair ends one line,
        // not two.
        QCOMPARE(countLinesForProgress(path), qint64(nationalLines.size() + 2));
        test::RecordingMessages messages;
        const ZipImportResult r = importNationalZipCsv(m_zip, path, messages);
        QVERIFY2(r.ok, qPrintable(messages.texts().join(u'\n')));
        QCOMPARE(r.rows, qint64(nationalLines.size()));
        const QStringList rows = zipRows(m_zip);
        QCOMPARE(rows.size(), nationalLines.size());
        QVERIFY(rows.contains(u"160-0023|東京都|新宿区|西新宿（次のビルを除く）"_qs));
    }

    // A file that is not the national list never replaces the codes: the message says why (and
    // where), and T_ZIP keeps every row it had.
    void refusesWhatIsNotTheNationalList_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        const QByteArray good = *encodeCp932(nationalLines[0]) + "\r\n" + *encodeCp932(nationalLines[1]) + "\r\n";
        const QString noRows = u"CSVファイルに郵便番号データがありません。"_qs;
        QTest::newRow("empty file") << QByteArray() << noRows;
        // Lines holding nothing or only spaces count as no data, just like an empty file.
        QTest::newRow("blank lines") << QByteArray("\r\n\r\n  \n\r") << noRows;
        QTest::newRow("five fields") << good + "01101,\"060  \",\"0600001\",\"x\",\"x\"\r\n" + good
                                     << u"CSVファイルの3行目は郵便番号データの形式ではありません。"_qs;
        QTest::newRow("quote not closed") << QByteArray("01101,\"060  \",\"0600001\",\"x\",\"x\",\"x\",\"a\",\"b\",\"c,0,0\r\n")
                                          << u"CSVファイルの1行目は郵便番号データの形式ではありません。"_qs;
        // The field count is right and only the code is wrong, so the message quotes the bad
        // value; this row has no line end at all.
        QTest::newRow("letters for a code")
            << good + *encodeCp932(QString(nationalLines[0]).replace(u"0600000"_qs, u"ABCDEFG"_qs))
            << u"CSVファイルの3行目の郵便番号「ABCDEFG」は7桁の数字ではありません。"_qs;
        QTest::newRow("six digits") << "\n\n" + *encodeCp932(QString(nationalLines[0]).replace(u"0600000"_qs, u"060000"_qs))
                                    << u"CSVファイルの3行目の郵便番号「060000」は7桁の数字ではありません。"_qs;
        // A file cut short: after the town area, inside the flags, inside a double-byte character.
        const QByteArray last = *encodeCp932(nationalLines[2]);
        const QString cut = u"CSVファイルの3行目で途切れています。"_qs;
        // indexOf + 1 keeps the closing quote of the town area and cuts just before the comma that
        // starts the flags.
        QTest::newRow("cut after the town area") << good + last.left(last.indexOf("\",1,0") + 1) << cut;
        // Dropping the last three bytes ends the line partway through the flags.
        QTest::newRow("cut inside the flags") << good + last.left(last.size() - 3) << cut;
        // Keeps the four bytes of the two characters searched for and one byte of the full-width
        // character after them, so the file ends halfway through a double-byte character.
        QTest::newRow("cut inside a character") << good + last.left(last.indexOf(*encodeCp932(u"協和"_qs)) + 5) << cut;
        QByteArray noise;
        // A fixed seed and the 13/17/5 shifts give the same 4096 bytes each run. Their expected
        // message is empty, so only the refusal itself is checked.
        quint32 x = 2463534242u; // xorshift: the same "random" bytes every run
        for (int i = 0; i < 4096; ++i) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            noise += char(x & 0xff);
        }
        QTest::newRow("random bytes") << noise << QString();
    }
    void refusesWhatIsNotTheNationalList()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        const QStringList before = zipRows(m_zip);
        QVERIFY(!before.isEmpty());
        const QString path = m_tmp.dir() + u"/BAD.CSV"_qs;
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
        f.close();
        test::RecordingMessages messages;
        const ZipImportResult r = importNationalZipCsv(m_zip, path, messages);
        QVERIFY(!r.ok);
        // A refusal must be total: no rows counted, exactly one error, no completion message,
        // T_ZIP unchanged and no transaction left open.
        QCOMPARE(r.rows, qint64(0));
        QCOMPARE(messages.texts(u"error"_qs).size(), 1);
        // An empty expected message skips the text check, as for the random bytes; otherwise the
        // error must begin with it.
        if (!message.isEmpty())
            QVERIFY2(messages.texts(u"error"_qs).first().startsWith(message), qPrintable(messages.texts(u"error"_qs).first()));
        QVERIFY(messages.texts(u"information"_qs).isEmpty());
        QCOMPARE(zipRows(m_zip), before);
        QVERIFY(!m_zip.inTransaction());
    }

    void nullDeviceIsRefused()
    {
        const QStringList before = zipRows(m_zip);
        test::RecordingMessages messages;
        // /dev/null opens and reads as empty, so it is refused as a file with no postal data
        // rather than as unreadable.
        QVERIFY(!importNationalZipCsv(m_zip, u"/dev/null"_qs, messages).ok);
        QCOMPARE(messages.texts(u"error"_qs), QStringList{u"CSVファイルに郵便番号データがありません。"_qs});
        QCOMPARE(zipRows(m_zip), before);
    }

    // Many blocks and a short last one; progress comes a few times, not once per row.
    void largeFileGoesInWhole()
    {
        QStringList many;
        for (int i = 0; i < 1234; ++i)
            many << QString(nationalLines[i % nationalLines.size()])
                        .replace(QRegularExpression(u",\"[0-9]{7}\","_qs), u",\"%1\","_qs.arg(1000000 + i));
        const QString csv = writeCsv(m_tmp.dir(), many, true);
        test::RecordingMessages messages;
        int calls = 0;
        qint64 last = 0;
        // Counts calls and keeps the last done value. The final call must report all 1234 lines,
        // and fewer than 50 calls shows progress comes per block, not per row.
        const ZipImportResult r = importNationalZipCsv(m_zip, csv, messages, [&](qint64 done) {
            ++calls;
            last = done;
            return true;
        });
        QVERIFY2(r.ok, qPrintable(messages.texts().join(u'\n')));
        QCOMPARE(r.rows, qint64(many.size()));
        QCOMPARE(last, qint64(many.size()));
        QVERIFY(calls < 50);
        // The count equals the file's rows exactly, so rows from earlier imports are replaced
        // rather than added to.
        QCOMPARE(db::scalar(m_zip, u"SELECT COUNT(*) FROM T_ZIP"_qs).toInt(), qint64(many.size()));
        QCOMPARE(db::scalar(m_zip, u"SELECT COUNT(*) FROM T_ZIP WHERE ZIPCODE = '100-1233'"_qs).toInt(), qint64(1));
    }

    void sharedSampleFileImports()
    {
        const QString sample = qEnvironmentVariable("TAMARACK_SHARED_DATA") + u"/postal/KEN_ALL_SAMPLE.CSV"_qs;
        // The sample sits under the directory named by TAMARACK_SHARED_DATA; when the file is
        // absent the test is skipped, not failed.
        if (!QFile::exists(sample))
            QSKIP("shared postal sample not present");
        test::RecordingMessages messages;
        const ZipImportResult r = importNationalZipCsv(m_zip, sample, messages);
        QVERIFY2(r.ok, qPrintable(messages.texts().join(u'\n')));
        // Every row the import reports must be in T_ZIP, and the sample must yield more than 1000
        // of them.
        QCOMPARE(db::scalar(m_zip, u"SELECT COUNT(*) FROM T_ZIP"_qs).toInt(), r.rows);
        QVERIFY(r.rows > 1000);
    }
};

QTEST_GUILESS_MAIN(TestZip)
#include "tst_zip.moc"
