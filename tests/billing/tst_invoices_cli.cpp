/*
 * Drives the invoices batch command end to end and checks what it prints and what it leaves in
 * T_SEIKYU. Each test builds a fresh TempDatabase, either seeded by prepare with one customer or
 * filled by the sample initialiser. It then runs the command line through batch, which puts the
 * database path and the invoices batch subcommand in front of the test's arguments. CliRun results
 * are judged by exit code (0 for success, 1 for a customer failure, 2 for bad arguments) and by
 * text on stdout and stderr. The stored invoice period is read back through period.
 */
#include "BillingFixture.h"

#include "support/CliRunner.h"

using namespace tamarack;
using namespace tamarack::test;

class TestInvoicesCli : public QObject {
    Q_OBJECT

    // A database with one customer of the given closing day and a June 2024 record inside
    // every period the table asks about, closed for the command line.
    static void prepare(TempDatabase &tmp, const QString &closingDay)
    {
        // createBusinessDatabase builds the business schema on this connection before any row can
        // be inserted.
        db::Connection c;
        createBusinessDatabase(c, tmp.params());
        // Order matters: the company tax settings come first, then the customer, then the site
        // that points at the customer, then the work kind that points at the site, then the work
        // records that point at all three. The closing day is substituted into SHIMEBI through
        // arg. The February record serves the leap-February row, whose period is
        // 2024/01/31-2024/02/29; the June record serves every June period.
        for (const QString &s : {
                 u"UPDATE T_KAISYA SET TAX_KUBUN = '税抜き', TAX_RITSU = 10"_qs,
                 u"INSERT INTO T_CUSTMOR (CUST_ID, CUST_CD, CUST_NAME, SHIMEBI, HASU_SYORI, TAX_OUT) VALUES ('0000000001', '001', '東和不動産', '%1', '四捨五入', '税込み合計')"_qs.arg(closingDay),
                 u"INSERT INTO T_GENBA (GENBA_ID, GENBA_CD, GENBA_NAME, CUST_ID) VALUES ('0000000001', '001', '東和ビル', '0000000001')"_qs,
                 u"INSERT INTO T_G_S_KUBUN (G_S_KUBUN_ID, GENBA_ID, G_S_KUBUN_CD, G_S_KUBUN_NAME, TANKA, TANI) VALUES ('0000000001', '0000000001', '01', '日勤', 10000, '円/日')"_qs,
                 u"INSERT INTO T_JISSEKI (JISSEKI_ID, JISSEKI_DATE, CUST_ID, GENBA_ID, G_S_KUBUN_ID, S_JOBAN, S_GEBAN, S_TANI, S_KIHON_KIN) VALUES ('0000000001', '2024-02-10', '0000000001', '0000000001', '0000000001', '2024-02-10 08:00', '2024-02-10 17:00', '円/日', 10000)"_qs,
                 u"INSERT INTO T_JISSEKI (JISSEKI_ID, JISSEKI_DATE, CUST_ID, GENBA_ID, G_S_KUBUN_ID, S_JOBAN, S_GEBAN, S_TANI, S_KIHON_KIN) VALUES ('0000000002', '2024-06-10', '0000000001', '0000000001', '0000000001', '2024-06-10 08:00', '2024-06-10 17:00', '円/日', 10000)"_qs,
             })
            db::exec(c, s);
    }

    // Caller arguments go after the fixed prefix, so a test supplies only year, month, closing
    // day, data kinds and dates.
    static CliRun batch(TempDatabase &tmp, const QStringList &args)
    {
        return runCli(QStringList{u"--db"_qs, tmp.path(), u"invoices"_qs, u"batch"_qs} + args);
    }

    // Both queries read T_SEIKYU without a filter. The result is therefore only meaningful while
    // the table holds the single customer's invoice that prepare makes possible. The two dates are
    // joined with a dash, for example 2024/05/21-2024/06/20.
    static QString period(TempDatabase &tmp)
    {
        db::Connection c;
        c.open(tmp.params());
        return BillingFixture::text(db::scalar(c, u"SELECT S_DATE FROM T_SEIKYU"_qs)) + u'-' +
               BillingFixture::text(db::scalar(c, u"SELECT E_DATE FROM T_SEIKYU"_qs));
    }

private slots:
    // The period follows the closing day when no dates are given.
    void closingDays_data()
    {
        QTest::addColumn<QString>("closingDay");
        QTest::addColumn<int>("month");
        QTest::addColumn<QString>("expected");
        // A closing day of 末日 and a closing day of 31 in a 30-day month both give the whole
        // calendar month.
        QTest::newRow("末日") << u"末日"_qs << 6 << u"2024/06/01-2024/06/30"_qs;
        QTest::newRow("31 in a 30-day month") << u"31"_qs << 6 << u"2024/06/01-2024/06/30"_qs;
        // A numeric closing day starts the period on the day after the previous month's closing
        // day: closing day 15 in June gives 05/16 to 06/15.
        QTest::newRow("15") << u"15"_qs << 6 << u"2024/05/16-2024/06/15"_qs;
        QTest::newRow("20") << u"20"_qs << 6 << u"2024/05/21-2024/06/20"_qs;
        // A closing day of 30 in a leap February ends the period on February 29, the last day that
        // exists. The period starts on January 31, the day after January's closing day of 30.
        QTest::newRow("30 in a leap February") << u"30"_qs << 2 << u"2024/01/31-2024/02/29"_qs;
    }
    void closingDays()
    {
        QFETCH(QString, closingDay);
        QFETCH(int, month);
        TempDatabase tmp;
        prepare(tmp, closingDay);
        // The same closing day is passed on the command line, so the customer whose SHIMEBI
        // matches is picked. --man-days selects a kind of data to aggregate; without a kind, the
        // usage test expects a refusal.
        const CliRun r = batch(tmp, {u"--year"_qs, u"2024"_qs, u"--month"_qs, QString::number(month),
                                     u"--closing-day"_qs, closingDay, u"--man-days"_qs});
        QCOMPARE(r.exitCode, 0);
        // Each stdout line is tab-separated: status word, customer code, customer name. stderr is
        // added to the failure message so a refusal shows up in the report.
        QVERIFY2(r.out.contains(u"作成\t001\t東和不動産\t"_qs), qPrintable(r.out + r.err));
        QVERIFY2(r.out.contains(u"1 件 集計しました。"_qs), qPrintable(r.out));
        QTEST(period(tmp), "expected");
    }

    // Typed dates win over the closing day; a second run skips the customer, and with
    // re-aggregation aggregates it again; nothing to do is no failure.
    void datesAndReruns()
    {
        TempDatabase tmp;
        prepare(tmp, u"20"_qs);
        const QStringList june{u"--year"_qs, u"2024"_qs, u"--month"_qs, u"6"_qs, u"--closing-day"_qs, u"20"_qs,
                               u"--materials"_qs, u"--man-days"_qs};
        // --from and --to override the closing-day period. Closing day 20 alone would give
        // 05/21-06/20, but the stored period is 06/01-06/30.
        CliRun r = batch(tmp, june + QStringList{u"--from"_qs, u"2024/06/01"_qs, u"--to"_qs, u"2024/06/30"_qs});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(period(tmp), u"2024/06/01-2024/06/30"_qs);
        // Same arguments without dates: the existing invoice makes the customer a skip, zero are
        // aggregated, and the exit code still stays 0.
        r = batch(tmp, june);
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.out.contains(u"スキップ（作成済み）\t001"_qs) && r.out.contains(u"0 件 集計しました。"_qs), qPrintable(r.out));
        // --reaggregate-unissued turns the skip into a re-aggregation that counts as one.
        r = batch(tmp, june + QStringList{u"--reaggregate-unissued"_qs});
        QVERIFY2(r.out.contains(u"再集計\t001"_qs) && r.out.contains(u"1 件 集計しました。"_qs), qPrintable(r.out));
        QCOMPARE(period(tmp), u"2024/06/01-2024/06/30"_qs); // the invoice keeps its own period
        // No customer has closing day 25, so nothing is aggregated. The command says so and still
        // exits 0.
        r = batch(tmp, {u"--year"_qs, u"2024"_qs, u"--month"_qs, u"6"_qs, u"--closing-day"_qs, u"25"_qs, u"--man-days"_qs});
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.out.contains(u"集計対象となる契約先はありませんでした。"_qs), qPrintable(r.out));
    }

    // A customer that fails is reported on stderr by code and reason; the run exits 1.
    void failureExitsOne()
    {
        TempDatabase tmp;
        prepare(tmp, u"20"_qs);
        {
            db::Connection c;
            c.open(tmp.params());
            // Every insert into T_S_MIDASHI now raises this exception. The customer's aggregation
            // therefore fails while writing its heading, and the exception text is expected on
            // stderr.
            db::exec(c, u"CREATE EXCEPTION E_REFUSED 'heading refused'"_qs);
            db::exec(c, u"CREATE TRIGGER T_S_MIDASHI_REFUSE FOR T_S_MIDASHI BEFORE INSERT AS BEGIN EXCEPTION E_REFUSED; END"_qs);
        }
        const CliRun r = batch(tmp, {u"--year"_qs, u"2024"_qs, u"--month"_qs, u"6"_qs, u"--closing-day"_qs, u"20"_qs, u"--man-days"_qs});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(u"失敗\t001\t東和不動産"_qs) && r.err.contains(u"heading refused"_qs), qPrintable(r.err));
        // The failed customer is not counted among the aggregated ones.
        QVERIFY2(r.out.contains(u"0 件 集計しました。"_qs), qPrintable(r.out));
    }

    // The sample company's July 2013, closing day by closing day; two customers' invoices
    // checked against their work records by hand (tax 5 % on top, from the company):
    //   003 青葉市役所 (末日, 切捨て): 日勤 23 x 7.75 h x 1,980 = 352,935; 夜勤 31 x 8 h x 2,280 =
    //     565,440 and 31 x 19,237 overtime (6.75 h x 2,850 = 19,237.5, rounded down on the
    //     record) = 596,347; イベント 2 lines of 6 guards x 7.5 h x 2,200 = 198,000 and materials
    //     12 x 150 + 2 x 500 = 2,800; 巡回 46 x 4,500 = 207,000. Subtotal 1,922,522, tax
    //     96,126.1 → 96,126, billed 2,018,648.
    //   004 さくらモール (15, 四捨五入, 2013/06/16 to 07/15): 交通誘導 23 x 15,800 = 363,400 and
    //     materials 23 x 4 x 50 = 4,600; 日勤 15 x 8 h x 2,100 = 252,000 and 30 h overtime x
    //     2,625 = 78,750. Subtotal 698,750, tax 34,937.5 → 34,938, billed 733,688.
    void sampleJuly2013()
    {
        TempDatabase tmp;
        // init --sample fills the database with the sample company that the figures in the comment
        // above come from.
        QCOMPARE(runCli({u"--db"_qs, tmp.path(), u"init"_qs, u"--sample"_qs}).exitCode, 0);
        QStringList created;
        // Each closing day gets its own run, so every customer whose closing day is in the list is
        // aggregated once for July 2013.
        for (const char *day : {"末日", "20", "15", "25", "10"}) {
            const CliRun r = batch(tmp, {u"--year"_qs, u"2013"_qs, u"--month"_qs, u"7"_qs, u"--closing-day"_qs,
                                         QString::fromUtf8(day), u"--man-days"_qs, u"--materials"_qs});
            QCOMPARE(r.exitCode, 0);
            for (const QString &line : r.out.split(u'\n')) {
                // Only lines with the 作成 status count; the code is the second tab-separated field.
                if (line.startsWith(u"作成\t"_qs))
                    created << line.section(u'\t', 1, 1);
            }
        }
        // Runs go in closing-day order, so codes are sorted before being compared with the
        // expected list.
        created.sort();
        QCOMPARE(created, (QStringList{u"001"_qs, u"002"_qs, u"003"_qs, u"004"_qs, u"005"_qs, u"006"_qs, u"008"_qs}));
        db::Connection c;
        c.open(tmp.params());
        // The lambda returns subtotal, tax, total, start and end of one customer's invoice, joined
        // by spaces. If no invoice exists for the code, it returns an empty string.
        auto totals = [&c](const char *cd) {
            db::Statement q(c, u"SELECT S.S_SYOKEI, S.S_TAX, S.S_GOKEI, S.S_DATE, S.E_DATE FROM T_SEIKYU S "
                               "JOIN T_CUSTMOR C ON C.CUST_ID = S.CUST_ID WHERE C.CUST_CD = :CD"_qs);
            q.bind(u"CD"_qs, Value(QString::fromLatin1(cd)));
            q.open();
            QStringList cells;
            if (q.fetch()) {
                for (int i = 0; i < q.columnCount(); ++i)
                    cells << BillingFixture::text(q.value(i));
            }
            return cells.join(u' ');
        };
        QCOMPARE(totals("003"), u"1922522 96126 2018648 2013/07/01 2013/07/31"_qs);
        QCOMPARE(totals("004"), u"698750 34938 733688 2013/06/16 2013/07/15"_qs);
    }

    void usage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        const QStringList base{u"--year"_qs, u"2024"_qs, u"--month"_qs, u"6"_qs};
        // Neither --man-days nor --materials is given, so there is no kind of data to aggregate.
        QTest::newRow("no kind of data") << base + QStringList{u"--closing-day"_qs, u"20"_qs}
                                         << u"集計する実績データを選択してください。"_qs;
        // 32 lies outside 1 to 31; the message repeats the rejected value.
        QTest::newRow("bad closing day") << base + QStringList{u"--closing-day"_qs, u"32"_qs, u"--man-days"_qs}
                                         << u"--closing-day は 1～31 または 末日 です: 32"_qs;
        // Month 13 makes --from unreadable as a date.
        QTest::newRow("bad date") << base + QStringList{u"--closing-day"_qs, u"20"_qs, u"--man-days"_qs, u"--from"_qs, u"2024/13/01"_qs}
                                  << u"日付として認識できません。"_qs;
        // --to before --from is refused as a period.
        QTest::newRow("end before start") << base + QStringList{u"--closing-day"_qs, u"20"_qs, u"--materials"_qs, u"--from"_qs,
                                                                u"2024/06/20"_qs, u"--to"_qs, u"2024/06/01"_qs}
                                          << u"期間として正しくありません。"_qs;
        QTest::newRow("unknown option") << base + QStringList{u"--closing-day"_qs, u"20"_qs, u"--man-days"_qs, u"--all"_qs}
                                        << u"不明な引数です: --all"_qs;
    }
    void usage()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        TempDatabase tmp;
        // The database is fresh and not prepared; only the exit code 2 and the stderr message are
        // checked.
        const CliRun r = batch(tmp, args);
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
    }
};

QTEST_GUILESS_MAIN(TestInvoicesCli)
#include "tst_invoices_cli.moc"
