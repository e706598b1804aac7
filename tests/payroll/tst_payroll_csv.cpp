#include "PayrollFixture.h"

#include "core/ShiftJis.h"
#include "payroll/PayrollCsv.h"
#include "support/CliRunner.h"

#include <QDir>
#include <QFile>

using namespace tamarack;
using namespace tamarack::test;
using payroll::CsvItem;

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QByteArray cp932(const QString &text)
{
    return encodeCp932(text).value_or(QByteArray("<not cp932>"));
}

} // namespace

class TestPayrollCsv : public QObject {
    Q_OBJECT

    // The July statements, a memo with a quote and a line break, and a remembered choice
    // of items in an order of the user's own; the database is closed for the command line.
    static void prepare(PayrollFixture &f)
    {
        f.batch();
        f.sql(u"UPDATE T_KYUYO SET BIKOU = 'a\"b' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'c' WHERE SYAIN_ID = '0000000001'"_qs);
        std::vector<CsvItem> chosen;
        const auto list = payroll::loadCsvItemList(f.connection);
        auto pick = [&](const QString &kubun, const QString &nameOrField) {
            for (const CsvItem &i : list) {
                if (i.kubun == kubun && (i.fieldName == nameOrField || i.nameId == nameOrField))
                    chosen.push_back(i);
            }
        };
        for (const char *field : {"SYAIN_CD", "KYUYO_CODE", "SYAIN_NAME", "SYAIN_NAME_KANA", "SHIKYU_KUBUN",
                                  "KYUYO_DATE", "SYUKKIN_DAY", "KEKKIN_DAY", "BIKOU", "SHIKYU_KEI"})
            pick(payroll::csvgroup::Statement, QString::fromLatin1(field));
        pick(payroll::csvgroup::Deduction, key(1));
        pick(payroll::csvgroup::DayAllowance, key(1));
        pick(payroll::csvgroup::MonthlyAllowance, key(3));
        QCOMPARE(int(chosen.size()), 13);
        QVERIFY(payroll::saveChosenCsvItems(f.connection, chosen));
        QCOMPARE(payroll::loadChosenCsvItems(f.connection).size(), chosen.size());
        f.dm.reset();
        f.lookup.reset();
        f.connection.close();
    }

private slots:
    void csvByteForByte()
    {
        PayrollFixture f;
        prepare(f);
        const QString db = f.tmp.path();
        const QString out = f.tmp.dir() + u"/給与.csv"_qs;
        const QString header =
            u"\"隊員コード\",\"給与コード\",\"隊員名\",\"ふりがな\",\"支給区分\",\"支給日\",\"出勤日数\",\"欠勤日数\",\"備考\",\"総支給額\",\"寮費\",\"現場手当\",\"役職手当\"\r\n"_qs;
        const QString body =
            u"\"101\",\"E101\",\"青木 一郎\",\"あおき いちろう\",\"月払い\",\"2013/08/25\",\"2\",\"0\",\"a\"\"bc\",\"60477\",\"5000\",\"1500\",\"16000\"\r\n"
            "\"102\",\"\",\"石井 次郎\",\"\",\"月払い\",\"2013/08/25\",\"1\",\"0\",\"お疲れ様でした。\",\"244875\",\"0\",\"0\",\"0\"\r\n"
            "\"103\",\"\",\"上田 三郎\",\"\",\"月払い\",\"2013/08/25\",\"1\",\"0\",\"お疲れ様でした。\",\"10782\",\"0\",\"0\",\"0\"\r\n"_qs;

        CliRun r = runCli({u"--db"_qs, db, u"payroll"_qs, u"csv"_qs, u"--year"_qs, u"2013"_qs, u"--month"_qs, u"7"_qs,
                           u"--out"_qs, out, u"--header"_qs});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QByteArray withHeader = cp932(header + body);
        QCOMPARE(readAll(out), withHeader);
        // Names and net pay: the owner's alone.
        QCOMPARE(QFile::permissions(out) & QFileDevice::Permissions(0x0077), QFileDevice::Permissions());

        // An existing file is replaced only with --force (--yes, the older word, still counts).
        const QStringList again{u"--db"_qs, db, u"payroll"_qs, u"csv"_qs, u"--year"_qs, u"2013"_qs, u"--month"_qs,
                                u"7"_qs, u"--out"_qs, out};
        r = runCli(again);
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(readAll(out), withHeader);
        r = runCli(QStringList{u"--yes"_qs} + again);
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QCOMPARE(readAll(out), cp932(body));
        QCOMPARE(QDir(f.tmp.dir()).entryList({u"*.csv.*"_qs}), QStringList()); // no temporary file left

        // A month without statements writes nothing.
        r = runCli({u"--db"_qs, db, u"payroll"_qs, u"csv"_qs, u"--year"_qs, u"2013"_qs, u"--month"_qs, u"8"_qs,
                    u"--out"_qs, f.tmp.dir() + u"/none.csv"_qs});
        QCOMPARE(r.exitCode, 1);
        QVERIFY(!QFile::exists(f.tmp.dir() + u"/none.csv"_qs));
    }

    // A character the file's code page cannot hold fails the export naming the guard and
    // the item; the file already there stays as it was.
    void unwritableCharacter()
    {
        PayrollFixture f;
        f.batch();
        const QString out = f.tmp.dir() + u"/out.csv"_qs;
        QFile old(out);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        const auto items = payroll::loadCsvItemList(f.connection);
        std::vector<CsvItem> chosen;
        for (const CsvItem &i : items) {
            if (i.fieldName == u"SYAIN_NAME" || i.fieldName == u"BIKOU")
                chosen.push_back(i);
        }
        // Bytes the engine keeps but CP932 does not define (row 9 is unassigned).
        db::exec(f.connection, u"UPDATE T_KYUYO SET BIKOU = CAST(x'8540' AS VARCHAR(2) CHARACTER SET SJIS_0208) "
                               "WHERE SYAIN_ID = '0000000002'"_qs);
        QString error;
        QVERIFY(!payroll::writePayrollCsv(f.connection, payroll::statementsOfMonth(f.connection, 2013, 7, {}), chosen,
                                          true, out, &error));
        QVERIFY2(error.contains(u"石井 次郎"_qs) && error.contains(u"備考"_qs), qPrintable(error));
        QCOMPARE(readAll(out), QByteArray("old"));
    }

    // The command line's batch: one line per guard, the failures on stderr with the
    // guard's code and reason, exit 1; the others are created.
    void cliBatch()
    {
        PayrollFixture f;
        f.sql(u"CREATE EXCEPTION E_REFUSED 'line refused'"_qs);
        f.sql(u"CREATE TRIGGER T_KYUYO_MEISAI_REFUSE FOR T_KYUYO_MEISAI BEFORE INSERT AS BEGIN "
              "IF (NEW.JISSEKI_ID = '0000000031') THEN EXCEPTION E_REFUSED; END"_qs);
        f.dm.reset();
        f.lookup.reset();
        f.connection.close();
        const QStringList args{u"--db"_qs, f.tmp.path(), u"payroll"_qs, u"batch"_qs, u"--year"_qs, u"2013"_qs,
                               u"--month"_qs, u"7"_qs};
        CliRun r = runCli(args);
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.out.contains(u"2013/06/21～2013/07/20 給与支給日 2013/08/25"_qs), qPrintable(r.out));
        QVERIFY2(r.out.contains(u"作成\t101\t青木 一郎"_qs) && r.out.contains(u"作成\t102\t石井 次郎"_qs), qPrintable(r.out));
        QVERIFY2(r.out.contains(u"2 件 集計しました。"_qs), qPrintable(r.out));
        QVERIFY2(r.err.contains(u"失敗\t103\t上田 三郎"_qs) && r.err.contains(u"line refused"_qs), qPrintable(r.err));

        r = runCli(args + QStringList{u"--from"_qs, u"2013/07/21"_qs, u"--to"_qs, u"2013/07/20"_qs});
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.contains(u"期間として正しくありません。"_qs), qPrintable(r.err));
    }
};

QTEST_GUILESS_MAIN(TestPayrollCsv)
#include "tst_payroll_csv.moc"
