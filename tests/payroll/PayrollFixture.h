/*
 * Builds a temporary business database for payroll tests, filled with one company, site and pay
 * category, seven guards, allowances, a deduction and work records, and opens the lookup copies
 * and payroll module over it. The constructor runs the fixture SQL statement by statement and then
 * calls reload, which creates the lookup and then the module; tests that change master rows call
 * reload again so the module sees the change. july gives the July 2013 monthly batch conditions,
 * and batch runs the payroll batch over the fixture's connection and module. key and dec turn
 * numbers and decimal text into the key and Decimal4 forms the rows use.
 */
#pragma once

#include "data/DMdb_lookup.h"
#include "data/Schema.h"
#include "db/Statement.h"
#include "payroll/DMdb_kyuyo.h"
#include "payroll/PayrollBatch.h"
#include "support/RecordingMessages.h"
#include "support/TempDatabase.h"

#include <QtTest>
#include <memory>

namespace tamarack::test {

// Formats n as a ten-digit, zero-padded decimal string, the key form used throughout the SQL:
// key(7) gives "0000000007".
inline QString key(int n)
{
    return QStringLiteral("%1").arg(n, 10, 10, QLatin1Char('0'));
}

// A company closing on the 20th (July 2013 runs 2013/06/21-2013/07/20, paid 2013/08/25),
// one site with one pay category, and guards paid every way, with their work records
// written directly (pay side already calculated):
//   101 hourly 1,000, monthly allowances 16,000 "対象" and 10,000, deduction 5,000:
//       06/21 8 h + 1.5 h overtime with day allowances 1,000 "対象" and 800 "非課税";
//       07/01 cancelled; 07/02 no category and no pay (its allowance 500 still counts);
//       07/20 holiday 8 h + 8 holiday hours and a second shift of 2 h; 07/21 outside
//   102 monthly 240,000 (hourly 1,500): 07/05 8 h, 2 h overtime, 3 late-night hours
//   103 daily 10,000 (hourly 1,250): 07/10 8 h, 0.5 h overtime
//   104 weekly; 105 no records; 106 no records, left 07/19; 107 only a record without category
inline const char *payrollFixtureSql()
{
    // The constructor splits this text at each semicolon followed by a newline, so every statement
    // must end that way and no value may hold a semicolon at a line end; a statement may span
    // lines, as the INSERTs with a separate VALUES line do.
    return R"SQL(
UPDATE T_KAISYA SET K_SHIMEBI = '20', SHIKYUBI = '25', SHIKYU_TSUKI = '翌月', K_HASU_TANKA = '四捨五入', K_HASU_KIN_TOTAL = '四捨五入', K_HASU_KIRIAGE_FLG = NULL, KYUYO_BIKOU = 'お疲れ様でした。', GENBA_NAME = '業務';
INSERT INTO T_CUSTMOR (CUST_ID, CUST_CD, CUST_NAME) VALUES ('0000000001', '001', '東和不動産');
INSERT INTO T_GENBA (GENBA_ID, GENBA_CD, GENBA_NAME, CUST_ID) VALUES ('0000000001', '001', '東和ビル', '0000000001');
INSERT INTO T_G_K_KUBUN (G_K_KUBUN_ID, GENBA_ID, G_K_KUBUN_CD, G_K_KUBUN_NAME, KIHON_JIKAN, K_KIHON_RITSU, K_ZANGYO_RITSU, K_SHINYA_RITSU, K_KYUJITSU_RITSU, NISSU_KUBUN, NISSU, NISSU_TANI)
    VALUES ('0000000001', '0000000001', '01', '日勤', 8, 1, 1.25, 0.25, 1.35, '日勤', 1, '日');
INSERT INTO T_SYAIN (SYAIN_ID, SYAIN_CD, SYAIN_NAME, SYAIN_NAME_KANA, KIHON_HOU, JIKYU, SYOTEI_JIKAN_HI, SYOTEI_JIKAN_TSUKI, SHIKYU_KUBUN, KYUYO_CODE) VALUES ('0000000001', '101', '青木 一郎', 'あおき いちろう', '時給', 1000, 8, 160, '月払い', 'E101');
INSERT INTO T_SYAIN (SYAIN_ID, SYAIN_CD, SYAIN_NAME, KIHON_HOU, GEKKYU, JIKYU, SYOTEI_JIKAN_HI, SYOTEI_JIKAN_TSUKI, SHIKYU_KUBUN) VALUES ('0000000002', '102', '石井 次郎', '月給', 240000, 1500, 8, 160, '月払い');
INSERT INTO T_SYAIN (SYAIN_ID, SYAIN_CD, SYAIN_NAME, KIHON_HOU, NIKKYU, JIKYU, SHIKYU_KUBUN) VALUES ('0000000003', '103', '上田 三郎', '日給', 10000, 1250, '月払い');
INSERT INTO T_SYAIN (SYAIN_ID, SYAIN_CD, SYAIN_NAME, KIHON_HOU, JIKYU, SHIKYU_KUBUN) VALUES ('0000000004', '104', '江藤 四郎', '時給', 1100, '週払い');
INSERT INTO T_SYAIN (SYAIN_ID, SYAIN_CD, SYAIN_NAME, KIHON_HOU, JIKYU, SHIKYU_KUBUN) VALUES ('0000000005', '105', '太田 五郎', '時給', 1000, '月払い');
INSERT INTO T_SYAIN (SYAIN_ID, SYAIN_CD, SYAIN_NAME, KIHON_HOU, JIKYU, SHIKYU_KUBUN, TAISYA) VALUES ('0000000006', '106', '加藤 六郎', '時給', 1000, '月払い', '2013-07-19');
INSERT INTO T_SYAIN (SYAIN_ID, SYAIN_CD, SYAIN_NAME, KIHON_HOU, JIKYU, SHIKYU_KUBUN, TAISYA) VALUES ('0000000007', '107', '木村 七郎', '時給', 1000, '月払い', '2013-07-20');
INSERT INTO T_TEATE (TEATE_ID, TEATE_CD, TEATE_NAME, KIKAN_KUBUN, CHINGIN_KUBUN, KAZEI_KUBUN) VALUES ('0000000001', '01', '現場手当', '日別', '対象', '課税');
INSERT INTO T_TEATE (TEATE_ID, TEATE_CD, TEATE_NAME, KIKAN_KUBUN, CHINGIN_KUBUN, KAZEI_KUBUN) VALUES ('0000000002', '02', '交通費', '日別', '対象外', '非課税');
INSERT INTO T_TEATE (TEATE_ID, TEATE_CD, TEATE_NAME, KIKAN_KUBUN, CHINGIN_KUBUN, KAZEI_KUBUN) VALUES ('0000000003', '03', '役職手当', '月別', '対象', '課税');
INSERT INTO T_TEATE (TEATE_ID, TEATE_CD, TEATE_NAME, KIKAN_KUBUN, CHINGIN_KUBUN, KAZEI_KUBUN) VALUES ('0000000004', '04', '住宅手当', '月別', '対象外', '課税');
INSERT INTO T_SYAIN_TEATE (S_TEATE_ID, SYAIN_ID, TEATE_ID, KIN) VALUES ('0000000001', '0000000001', '0000000003', 16000);
INSERT INTO T_SYAIN_TEATE (S_TEATE_ID, SYAIN_ID, TEATE_ID, KIN) VALUES ('0000000002', '0000000001', '0000000004', 10000);
INSERT INTO T_SYAIN_TEATE (S_TEATE_ID, SYAIN_ID, TEATE_ID, KIN) VALUES ('0000000003', '0000000001', '0000000001', 700);
INSERT INTO T_KOJO (KOJO_ID, KOJO_CD, KOJO_NAME) VALUES ('0000000001', '01', '寮費');
INSERT INTO T_SYAIN_KOJO (S_KOJO_ID, SYAIN_ID, KOJO_ID, KIN) VALUES ('0000000001', '0000000001', '0000000001', 5000);
INSERT INTO T_JISSEKI (JISSEKI_ID, JISSEKI_DATE, SYAIN_ID, CUST_ID, GENBA_ID, G_K_KUBUN_ID, K_JOBAN, K_GEBAN, K_TANI, K_TANKA_JIKAN, K_KYUJITSU_KUBUN, K_KIHON_JIKAN, K_ZANGYO_JIKAN, K_TEATE_IN_KIN, K_TEATE_OUT_KIN, K_GOKEI_KIN)
    VALUES ('0000000011', '2013-06-21', '0000000001', '0000000001', '0000000001', '0000000001', '2013-06-21 08:00', '2013-06-21 18:30', '隊員の時給', 1000, '平日', 8, 1.5, 1000, 800, 12096.5);
INSERT INTO T_JISSEKI (JISSEKI_ID, JISSEKI_DATE, SYAIN_ID, CUST_ID, GENBA_ID, G_K_KUBUN_ID, TYUSHI_FLG, K_JOBAN, K_GEBAN, K_TANI, K_TANKA_JIKAN, K_KYUJITSU_KUBUN)
    VALUES ('0000000012', '2013-07-01', '0000000001', '0000000001', '0000000001', '0000000001', '中止', '2013-07-01 08:00', '2013-07-01 17:00', '隊員の時給', 1000, '平日');
INSERT INTO T_JISSEKI (JISSEKI_ID, JISSEKI_DATE, SYAIN_ID, CUST_ID, GENBA_ID) VALUES ('0000000013', '2013-07-02', '0000000001', '0000000001', '0000000001');
INSERT INTO T_JISSEKI (JISSEKI_ID, JISSEKI_DATE, SYAIN_ID, CUST_ID, GENBA_ID, G_K_KUBUN_ID, K_JOBAN, K_GEBAN, K_TANI, K_TANKA_JIKAN, K_KYUJITSU_KUBUN, K_KIHON_JIKAN, K_KYUJITSU_JIKAN)
    VALUES ('0000000014', '2013-07-20', '0000000001', '0000000001', '0000000001', '0000000001', '2013-07-20 08:00', '2013-07-20 17:00', '隊員の時給', 1000, '休日', 8, 8);
INSERT INTO T_JISSEKI (JISSEKI_ID, JISSEKI_DATE, SYAIN_ID, CUST_ID, GENBA_ID, G_K_KUBUN_ID, K_JOBAN, K_GEBAN, K_TANI, K_TANKA_JIKAN, K_KYUJITSU_KUBUN, K_KIHON_JIKAN)
    VALUES ('0000000015', '2013-07-20', '0000000001', '0000000001', '0000000001', '0000000001', '2013-07-20 18:00', '2013-07-20 20:00', '隊員の時給', 1000, '平日', 2);
INSERT INTO T_JISSEKI (JISSEKI_ID, JISSEKI_DATE, SYAIN_ID, CUST_ID, GENBA_ID, G_K_KUBUN_ID, K_JOBAN, K_GEBAN, K_TANI, K_TANKA_JIKAN, K_KIHON_JIKAN)
    VALUES ('0000000016', '2013-07-21', '0000000001', '0000000001', '0000000001', '0000000001', '2013-07-21 08:00', '2013-07-21 17:00', '隊員の時給', 1000, 8);
INSERT INTO T_J_TEATE (J_TEATE_ID, JISSEKI_ID, JISSEKI_DATE, SYAIN_ID, TEATE_ID, KINGAKU) VALUES ('0000000001', '0000000011', '2013-06-21', '0000000001', '0000000001', 1000);
INSERT INTO T_J_TEATE (J_TEATE_ID, JISSEKI_ID, JISSEKI_DATE, SYAIN_ID, TEATE_ID, KINGAKU) VALUES ('0000000002', '0000000011', '2013-06-21', '0000000001', '0000000002', 800);
INSERT INTO T_J_TEATE (J_TEATE_ID, JISSEKI_ID, JISSEKI_DATE, SYAIN_ID, TEATE_ID, KINGAKU) VALUES ('0000000003', '0000000013', '2013-07-02', '0000000001', '0000000001', 500);
INSERT INTO T_J_TEATE (J_TEATE_ID, JISSEKI_ID, JISSEKI_DATE, SYAIN_ID, TEATE_ID, KINGAKU) VALUES ('0000000004', '0000000016', '2013-07-21', '0000000001', '0000000001', 900);
INSERT INTO T_JISSEKI (JISSEKI_ID, JISSEKI_DATE, SYAIN_ID, CUST_ID, GENBA_ID, G_K_KUBUN_ID, K_JOBAN, K_GEBAN, K_TANI, K_TANKA_JIKAN, K_KYUJITSU_KUBUN, K_KIHON_JIKAN, K_ZANGYO_JIKAN, K_SHINYA_JIKAN)
    VALUES ('0000000021', '2013-07-05', '0000000002', '0000000001', '0000000001', '0000000001', '2013-07-05 13:00', '2013-07-06 00:00', '隊員の月給', 1500, '平日', 8, 2, 3);
INSERT INTO T_JISSEKI (JISSEKI_ID, JISSEKI_DATE, SYAIN_ID, CUST_ID, GENBA_ID, G_K_KUBUN_ID, K_JOBAN, K_GEBAN, K_TANI, K_TANKA_HI, K_TANKA_JIKAN, K_KYUJITSU_KUBUN, K_KIHON_JIKAN, K_ZANGYO_JIKAN)
    VALUES ('0000000031', '2013-07-10', '0000000003', '0000000001', '0000000001', '0000000001', '2013-07-10 08:00', '2013-07-10 17:30', '隊員の日給', 10000, 1250, '平日', 8, 0.5);
INSERT INTO T_JISSEKI (JISSEKI_ID, JISSEKI_DATE, SYAIN_ID, CUST_ID, GENBA_ID, G_K_KUBUN_ID, K_TANI, K_TANKA_JIKAN, K_KIHON_JIKAN)
    VALUES ('0000000041', '2013-07-10', '0000000004', '0000000001', '0000000001', '0000000001', '隊員の時給', 1100, 8);
INSERT INTO T_JISSEKI (JISSEKI_ID, JISSEKI_DATE, SYAIN_ID, CUST_ID, GENBA_ID, K_KIHON_JIKAN) VALUES ('0000000071', '2013-07-10', '0000000007', '0000000001', '0000000001', 8);
)SQL";
}

// The module is built with references to the lookup and the messages, so it must be destroyed
// before either, which the destructor and reload both keep.
class PayrollFixture {
public:
    // Declared before connection, so the temporary database exists when the connection is built
    // and outlives it.
    TempDatabase tmp;
    db::Connection connection;
    // Collects the messages raised by the payroll module, for tests to check.
    RecordingMessages messages;
    // Held by pointer so reload can replace the lookup and the module after master data changes.
    std::unique_ptr<data::DM_db_lookup> lookup;
    std::unique_ptr<payroll::DM_db_kyuyo> dm;

    PayrollFixture()
    {
        // Creates the schema at the temporary location before any fixture row goes in.
        createBusinessDatabase(connection, tmp.params());
        // SkipEmptyParts drops the empty piece after the final statement's terminator, and
        // trimming keeps leading newlines and indentation out of each statement.
        for (const QString &statement : QString::fromUtf8(payrollFixtureSql()).split(u";\n"_qs, Qt::SkipEmptyParts)) {
            if (!statement.trimmed().isEmpty())
                db::exec(connection, statement.trimmed());
        }
        // The lookups open only now, after the rows are in, so the copies contain them.
        reload();
    }
    ~PayrollFixture()
    {
        // Module first, then lookup, because the module refers to the lookup.
        dm.reset();
        lookup.reset();
    }
    // Fresh lookup copies and module (after the masters changed).
    void reload()
    {
        // Drops the module before the lookup it refers to is replaced.
        dm.reset();
        lookup = std::make_unique<data::DM_db_lookup>(connection);
        // A lookup that fails to open stops the whole test run with qFatal rather than failing one
        // test.
        if (!lookup->openAll())
            qFatal("lookup copies");
        // The new module uses the same connection, the fresh lookup and the fixture's messages.
        dm = std::make_unique<payroll::DM_db_kyuyo>(connection, *lookup, messages);
    }
    void sql(const QString &statement) { db::exec(connection, statement); }
    // Returns the single value of a one-value query.
    Value scalar(const QString &statement) { return db::scalar(connection, statement); }

    // The batch of July 2013, monthly guards, with the company's default dates.
    static payroll::BatchConditions july()
    {
        // The period 06/21 to 07/20 follows closing day 20 in T_KAISYA, and pay date 08/25 follows
        // pay day 25 of 翌月; payKind 月払い leaves guard 104, paid weekly, out of the batch, and the
        // 07/21 record falls after the period.
        payroll::BatchConditions b;
        b.year = 2013;
        b.month = 7;
        b.payKind = QStringLiteral("月払い");
        b.from = QDate(2013, 6, 21);
        b.to = QDate(2013, 7, 20);
        b.payDate = QDate(2013, 8, 25);
        return b;
    }
    // Runs the batch with the July conditions unless a test passes its own, such as a changed copy
    // of july().
    payroll::BatchResult batch(const payroll::BatchConditions &b = july()) { return payroll::runPayrollBatch(connection, *dm, b); }
};

// Parses decimal text into Decimal4; the text must parse, as in dec("12096.5"), since the parse
// result is dereferenced directly.
inline Decimal4 dec(const char *text)
{
    return *Decimal4::parse(QString::fromLatin1(text));
}

} // namespace tamarack::test
