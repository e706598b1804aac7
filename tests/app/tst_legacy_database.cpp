#include "data/Provider.h"
#include "data/Keys.h"
#include "data/dataset/DataSet.h"
#include "data/settings/SettingsSandbox.h"
#include "db/Connection.h"
#include "db/Statement.h"
#include "masters/MasterDef.h"
#include "masters/MasterOps.h"
#include "reports/Workbook.h"
#include "support/CliRunner.h"
#include "support/LegacyDatabase.h"
#include "support/RecordingMessages.h"
#include "support/TempDatabase.h"
#include "work_records/sample/SampleData.h"

#include <QFile>
#include <QtTest>

using namespace tamarack;
using namespace Qt::StringLiterals;

namespace {

// Written by the system's earlier versions: NEC ①, "～" as 0x8160, half-width kana, and
// codes and keys of up to ten bytes in VARCHAR(5) columns.
const QByteArray kNameBytes = QByteArray::fromHex("87408C7894F58160B6C5"); // ①警備～ｶﾅ
const QString kName = u"①警備～ｶﾅ"_s;
const QByteArray kKanaBytes = QByteArray::fromHex("B6CCDEBCB7B6DEB2BCACC0CFD7AFB8B9B2CBDE"); // 19 half-width
const QString kSevenDigitCode = u"1234567"_s;

} // namespace

// A database in the layout the system has always shipped opens, upgrades, lists, recalculates
// and saves, and its text comes back byte for byte.
class TestLegacyDatabase : public QObject {
    Q_OBJECT
    SettingsSandbox m_sandbox;
    test::TempDatabase m_tmp;
    QString m_db;
    QString m_custId;
    QString m_siteCode;

    test::CliRun cli(const QStringList &args) { return test::runCli(QStringList{u"--db"_s, m_db} + args); }

private slots:
    void initTestCase()
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_sandbox.iniFile().section(u'/', 0, -3)));
        m_db = m_tmp.path(u"DATA.FDB"_s);
        db::Connection c;
        test::createLegacyBusinessDatabase(c, test::embeddedParams(m_db), [](db::Connection &building) {
            test::RecordingMessages messages;
            work_records::fillSampleData(building, messages);
        });
        m_custId = db::scalar(c, u"SELECT MIN(CUST_ID) FROM T_CUSTMOR"_s).toText();
        m_siteCode = db::scalar(c, u"SELECT MIN(GENBA_CD) FROM T_GENBA"_s).toText();
        QCOMPARE(m_custId.size(), 10);
        // Raw bytes, as the earlier program's connection wrote them.
        db::exec(c, u"UPDATE T_CUSTMOR SET CUST_CD = '%1', CUST_NAME = x'%2', CUST_NAME_KANA = x'%3' WHERE CUST_ID = :K"_s
                        .arg(kSevenDigitCode, QString::fromLatin1(kNameBytes.toHex()), QString::fromLatin1(kKanaBytes.toHex())),
                 {{u"K"_s, Value(m_custId)}});
        QCOMPARE(test::storedBytes(c, u"T_CUSTMOR"_s, u"CUST_NAME"_s, u"CUST_ID"_s, m_custId), kNameBytes);
    }

    void upgradeBringsItUpToDate()
    {
        const test::CliRun first = cli({u"upgrade"_s});
        QVERIFY2(first.exitCode == 0, qPrintable(first.err));
        const QString summary = first.out.trimmed().section(u'\n', -1);
        QVERIFY2(summary.endsWith(u" 件の更新を実行しました。"_s) && !summary.startsWith(u"0 "_s), qPrintable(first.out));
        const test::CliRun second = cli({u"upgrade"_s});
        QVERIFY2(second.exitCode == 0, qPrintable(second.err));
        QCOMPARE(second.out.trimmed().section(u'\n', -1), u"0 件の更新を実行しました。"_s);
    }

    // After the upgrade no site has a placement rule; one given to a site of the old layout is
    // checked over its stored month.
    void placementCheckAfterTheUpgrade()
    {
        test::CliRun r = cli({u"check"_s, u"placement"_s, u"--year"_s, u"2013"_s, u"--month"_s, u"7"_s});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QCOMPARE(r.out, QString());
        {
            db::Connection c;
            c.open(test::embeddedParams(m_db));
            db::exec(c, u"UPDATE T_GENBA SET HAICHI_SYU = :K, HAICHI_RIYU = :R WHERE GENBA_CD = :CD"_s,
                     {{u"K"_s, Value(u"交通誘導"_s)}, {u"R"_s, Value(u"高速自動車国道"_s)}, {u"CD"_s, Value(m_siteCode)}});
        }
        r = cli({u"check"_s, u"placement"_s, u"--year"_s, u"2013"_s, u"--month"_s, u"7"_s});
        QVERIFY2(r.exitCode == 3, qPrintable(r.err));
        const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
        QVERIFY(!lines.isEmpty());
        for (const QString &line : lines)
            QVERIFY2(line.section(u'\t', 1, 1) == m_siteCode && line.endsWith(u"交通誘導検定 1級または2級が1名不足"_s), qPrintable(line));
    }

    void customerListShowsTheStoredText()
    {
        const QString out = m_tmp.path(u"customers.xlsx"_s);
        const test::CliRun r = cli({u"report"_s, u"customers"_s, u"--out"_s, out});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const reports::Workbook book = reports::readXlsx(out);
        QStringList texts;
        for (const auto &sheet : book.sheets)
            for (const auto &[ref, cell] : sheet->cells)
                texts << cell.value.text();
        QVERIFY2(texts.contains(kName), qPrintable(texts.join(u'|')));
        QVERIFY(texts.contains(kSevenDigitCode));
    }

    void recalcRunsOverASite()
    {
        const test::CliRun r = cli({u"recalc"_s, u"--site"_s, m_siteCode, u"--from"_s, u"2013/07/01"_s, u"--to"_s,
                                    u"2013/07/31"_s});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    }

    void textComesBackAndSavesByteForByte()
    {
        db::Connection c;
        c.open(test::embeddedParams(m_db));
        data::DataSet customer(u"CDS_CUSTMOR"_s);
        data::fillDataSet(c, customer, u"SELECT * FROM T_CUSTMOR WHERE CUST_ID = :K"_s, {{u"K"_s, Value(m_custId)}});
        QCOMPARE(customer.field(u"CUST_NAME").asText(), kName);
        QCOMPARE(customer.field(u"CUST_CD").asText(), kSevenDigitCode);
        QCOMPARE(customer.field(u"CUST_NAME_KANA").asText().size(), 19);
        // Saving another column matches the row on every original value and rewrites the text.
        customer.field(u"TEL").setValue(Value(u"03-1234-5678"_s));
        customer.post();
        QString error;
        QVERIFY2(data::commitDataSets(c, {{&customer, u"T_CUSTMOR"_s}}, &error), qPrintable(error));
        QCOMPARE(test::storedBytes(c, u"T_CUSTMOR"_s, u"CUST_NAME"_s, u"CUST_ID"_s, m_custId), kNameBytes);
        QCOMPARE(test::storedBytes(c, u"T_CUSTMOR"_s, u"CUST_NAME_KANA"_s, u"CUST_ID"_s, m_custId), kKanaBytes);
    }

    // A master saved into the old layout: a ten-digit key, a seven-digit code, everyday
    // surnames with IBM-extension kanji (stored on their NEC-selected codes).
    void masterSaveIntoTheOldLayout()
    {
        db::Connection c;
        c.open(test::embeddedParams(m_db));
        const masters::MasterDef &def = masters::masterDef(masters::SimpleMaster::Buzai);
        data::DataSet row(def.listName);
        masters::openRow(c, def, row, QString());
        row.append();
        const QString key = drawKey(c, def.keyProcedure);
        row.field(def.keyField).setValue(Value(key));
        row.field(def.codeField).setValue(Value(u"7654321"_s));
        row.field(def.nameField).setValue(Value(u"髙橋①～ｶﾅ"_s));
        QString error;
        QVERIFY2(masters::saveRow(c, def, row, &error), qPrintable(error));
        QCOMPARE(test::storedBytes(c, def.table, def.nameField, def.keyField, key),
                 QByteArray::fromHex("EEE08BB487408160B6C5"));
        QCOMPARE(db::scalar(c, u"SELECT BUZAI_NAME FROM T_BUZAI WHERE BUZAI_CD = '7654321'"_s).toText(),
                 u"髙橋①～ｶﾅ"_s);
    }

    // Its backup restores (it is a whole business database of an earlier layout) and reads back.
    void backupOfTheOldLayoutRestores()
    {
        const QString gbk = m_tmp.path(u"LEGACY.GBK"_s);
        QVERIFY2(cli({u"backup"_s, gbk}).exitCode == 0, "backup");
        const test::CliRun r = cli({u"restore"_s, gbk});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        db::Connection c;
        c.open(test::embeddedParams(m_db));
        QCOMPARE(test::storedBytes(c, u"T_CUSTMOR"_s, u"CUST_NAME"_s, u"CUST_ID"_s, m_custId), kNameBytes);
    }

    // TAMARACK_KEEP_DATABASE=FILE keeps the database for a look in the desktop program.
    void cleanupTestCase()
    {
        const QString keep = qEnvironmentVariable("TAMARACK_KEEP_DATABASE");
        if (!keep.isEmpty()) {
            QFile::remove(keep);
            QVERIFY(QFile::copy(m_db, keep));
        }
    }
};

QTEST_GUILESS_MAIN(TestLegacyDatabase)
#include "tst_legacy_database.moc"
