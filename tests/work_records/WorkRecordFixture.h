/*
 * Builds a temporary business database holding a fixed set of work-record masters, then opens the
 * lookup copies and the work-record module on site key(1), ready for tests that type into and read
 * its record fields. The constructor orders the steps: the schema is created, the fixture SQL runs
 * statement by statement, the lookup copies open, and the module opens with the lookup, the
 * recording messages and the scripted chooser. ScriptedChooser answers the module's pick-list
 * questions from a queue and keeps each question it was asked. toString lets QCOMPARE print field
 * values, and dec and at build decimal and date-time values for comparisons.
 */
#pragma once

#include "data/DMdb_lookup.h"
#include "data/Schema.h"
#include "db/Statement.h"
#include "support/RecordingMessages.h"
#include "support/TempDatabase.h"
#include "work_records/DMdb_jisseki.h"

#include <QtTest>
#include <deque>
#include <memory>

namespace tamarack {
// What QCOMPARE prints for a field value.
inline char *toString(const Value &v)
{
    // Null is printed as "null" so that it differs from an empty text in failure output.
    if (v.isNull())
        return qstrdup("null");
    // Date-times print to the second in one fixed form; every other value prints through toText.
    if (const auto *t = std::get_if<QDateTime>(&v.storage()))
        return QTest::toString(t->toString(u"yyyy/MM/dd HH:mm:ss"_qs));
    return QTest::toString(v.toText());
}
} // namespace tamarack

namespace tamarack::test {

// A chooser that answers from a script and records what it was asked.
class ScriptedChooser : public work_records::Chooser {
public:
    // Answers are used front first, and an answer may itself be nullopt. When the queue runs out,
    // every later question is answered as closed without a choice.
    std::deque<std::optional<QString>> answers; // nothing left: closed without a choice
    QStringList asked;

    // Records the question before answering, so asked also lists questions that got no answer.
    std::optional<QString> next(const QString &what)
    {
        asked << what;
        if (answers.empty())
            return std::nullopt;
        auto a = answers.front();
        answers.pop_front();
        return a;
    }
    // Each question is prefixed with its kind, so asked shows which list opened and with what
    // text. The first argument of the two category choosers is ignored.
    std::optional<QString> chooseSyain(const QString &text) override { return next(u"隊員:"_qs + text); }
    std::optional<QString> chooseGSKubun(const QString &, const QString &text) override { return next(u"請求区分:"_qs + text); }
    std::optional<QString> chooseGKKubun(const QString &, const QString &text) override { return next(u"給与区分:"_qs + text); }
    std::optional<QString> chooseTeate(const QString &text) override { return next(u"手当:"_qs + text); }
    std::optional<QString> chooseBuzai(const QString &text) override { return next(u"資機材:"_qs + text); }
};

// Pads to ten digits with zeros, so key(1) gives "0000000001", the form of every ID in fixtureSql.
inline QString key(int n)
{
    return QStringLiteral("%1").arg(n, 10, 10, QLatin1Char('0'));
}

// One site with rate categories of every kind, guards paid every way, allowances and
// materials; keys are fixed so that tests can name them.
//   pay categories:     1 日勤 (8 h, day break 1, window 22:00-5:00), 2 夜勤 (night break 1),
//                       3 breaks paid, 4 fixed daily wage, 5 no window
//   billing categories: 1 円/時間, 2 円/日, 3 円/月, 4 円/回
//   guards:             1 hourly 1,200, 2 monthly (hourly 1,500), 3 daily 10,000 / 1,250,
//                       4 no pay method, 5 trainee, 6 with its own allowance 2 (300 yen)
//   allowances:         1 "対象" paid to all (500), 2 "対象" for guards who have it,
//                       3 "対象外" paid to all but 0, 4 "対象外" (monthly)
//   materials:          1 cones 333.5 (site: 2 a day), 2 radios
inline const char *fixtureSql()
{
    // Callers split this text on ";" followed by a newline, so each statement must end that way.
    // The company row is updated, not inserted, so it only takes effect on a company row the
    // created database already holds.
    return R"SQL(
UPDATE T_KAISYA SET K_HASU_TANKA = '四捨五入', K_HASU_KIRIAGE_FLG = NULL, HI_TEATE_BUNBO = '所定労働時間', SYOTEI_JIKAN_HI = 8;
INSERT INTO T_CUSTMOR (CUST_ID, CUST_CD, CUST_NAME, HASU_SYORI) VALUES ('0000000001', '001', '東和不動産', '四捨五入');
INSERT INTO T_GENBA (GENBA_ID, GENBA_CD, GENBA_NAME, CUST_ID, G_KUBUN_ID, HASU_SYORI) VALUES ('0000000001', '001', '東和ビル', '0000000001', '0000000001', '四捨五入');
INSERT INTO T_GENBA (GENBA_ID, GENBA_CD, GENBA_NAME, CUST_ID, G_KUBUN_ID, HASU_SYORI) VALUES ('0000000002', '002', '別現場', '0000000001', '0000000003', '切捨て');
INSERT INTO T_G_K_KUBUN (G_K_KUBUN_ID, GENBA_ID, G_K_KUBUN_CD, G_K_KUBUN_NAME, KIHON_JIKAN, KYUKEI_JIKAN_D, KYUKEI_JIKAN_N, KYUKEI_JIKAN, TANI_GEKKYU, TANI_NIKKYU, TANI_JIKYU, HI_TANKA1, JIKAN_TANKA1, K_KIHON_RITSU, K_ZANGYO_RITSU, K_SHINYA_RITSU, K_KYUJITSU_RITSU, SHINYA_S_TIME, SHINYA_E_TIME)
    VALUES ('0000000001', '0000000001', '01', '日勤', 8, 1, NULL, 1, '隊員の月給', '隊員の日給', '隊員の時給', 9000, 1125, 1, 1.25, 0.25, 1.35, '22:00:00', '05:00:00');
INSERT INTO T_G_K_KUBUN (G_K_KUBUN_ID, GENBA_ID, G_K_KUBUN_CD, G_K_KUBUN_NAME, KIHON_JIKAN, KYUKEI_JIKAN_D, KYUKEI_JIKAN_N, KYUKEI_JIKAN, TANI_GEKKYU, TANI_NIKKYU, TANI_JIKYU, HI_TANKA1, JIKAN_TANKA1, K_KIHON_RITSU, K_ZANGYO_RITSU, K_SHINYA_RITSU, K_KYUJITSU_RITSU, SHINYA_S_TIME, SHINYA_E_TIME)
    VALUES ('0000000002', '0000000001', '02', '夜勤', 8, NULL, 1, 1, '隊員の月給', '隊員の日給', '隊員の時給', 11000, 1375, 1, 1.25, 0.25, 1.35, '22:00:00', '05:00:00');
INSERT INTO T_G_K_KUBUN (G_K_KUBUN_ID, GENBA_ID, G_K_KUBUN_CD, G_K_KUBUN_NAME, KIHON_JIKAN, KYUKEI_JIKAN_D, KYUKEI_JIKAN_N, KYUKEI_JIKAN, K_KYUKEI_CAL_FLG, TANI_GEKKYU, TANI_NIKKYU, TANI_JIKYU, K_KIHON_RITSU, K_ZANGYO_RITSU, K_SHINYA_RITSU, K_KYUJITSU_RITSU, SHINYA_S_TIME, SHINYA_E_TIME)
    VALUES ('0000000003', '0000000001', '03', '休憩有給', 8, 1, NULL, 1, '●', '隊員の月給', '隊員の日給', '隊員の時給', 1, 1.25, 0.25, 1.35, '22:00:00', '05:00:00');
INSERT INTO T_G_K_KUBUN (G_K_KUBUN_ID, GENBA_ID, G_K_KUBUN_CD, G_K_KUBUN_NAME, KIHON_JIKAN, KYUKEI_JIKAN_D, KYUKEI_JIKAN, TANI_GEKKYU, TANI_NIKKYU, TANI_JIKYU, HI_TANKA1, JIKAN_TANKA1, K_KIHON_RITSU, K_ZANGYO_RITSU, K_SHINYA_RITSU, K_KYUJITSU_RITSU, SHINYA_S_TIME, SHINYA_E_TIME)
    VALUES ('0000000004', '0000000001', '04', '固定日給', 8, 1, 1, '固定日給', '固定日給', '固定時給', 9600, 1200, 1, 1.25, 0.25, 1.35, '22:00:00', '05:00:00');
INSERT INTO T_G_K_KUBUN (G_K_KUBUN_ID, GENBA_ID, G_K_KUBUN_CD, G_K_KUBUN_NAME, KIHON_JIKAN, TANI_GEKKYU, TANI_NIKKYU, TANI_JIKYU, K_KIHON_RITSU, K_ZANGYO_RITSU, K_SHINYA_RITSU, K_KYUJITSU_RITSU)
    VALUES ('0000000005', '0000000001', '05', '終日', 8, '隊員の月給', '隊員の日給', '隊員の時給', 1, 1.25, 0.25, 1.35);
INSERT INTO T_G_K_KUBUN (G_K_KUBUN_ID, GENBA_ID, G_K_KUBUN_CD, G_K_KUBUN_NAME, KIHON_JIKAN) VALUES ('0000000009', '0000000002', '01', '他現場', 8);
INSERT INTO T_G_S_KUBUN (G_S_KUBUN_ID, GENBA_ID, G_S_KUBUN_CD, G_S_KUBUN_NAME, TANKA, TANI, ZANGYO_TANKA, KIHON_JIKAN, KYUKEI_JIKAN)
    VALUES ('0000000001', '0000000001', '01', '時間単価', 1850, '円/時間', 2300, 8, 1);
INSERT INTO T_G_S_KUBUN (G_S_KUBUN_ID, GENBA_ID, G_S_KUBUN_CD, G_S_KUBUN_NAME, TANKA, TANI, ZANGYO_TANKA, KIHON_JIKAN, KYUKEI_JIKAN)
    VALUES ('0000000002', '0000000001', '02', '日額', 18000, '円/日', 2500, 8, 1);
INSERT INTO T_G_S_KUBUN (G_S_KUBUN_ID, GENBA_ID, G_S_KUBUN_CD, G_S_KUBUN_NAME, TANKA, TANI, KIHON_JIKAN, KYUKEI_JIKAN)
    VALUES ('0000000003', '0000000001', '03', '月極', 450000, '円/月', 8, 1);
INSERT INTO T_G_S_KUBUN (G_S_KUBUN_ID, GENBA_ID, G_S_KUBUN_CD, G_S_KUBUN_NAME, TANKA, TANI, KIHON_JIKAN, KYUKEI_JIKAN, S_KYUKEI_CAL_FLG)
    VALUES ('0000000004', '0000000001', '04', '巡回', 6500, '円/回', 1, 0, '●');
INSERT INTO T_SYAIN (SYAIN_ID, SYAIN_CD, SYAIN_NAME, KIHON_HOU, JIKYU) VALUES ('0000000001', '101', '青木 一郎', '時給', 1200);
INSERT INTO T_SYAIN (SYAIN_ID, SYAIN_CD, SYAIN_NAME, KIHON_HOU, GEKKYU, JIKYU, SYOTEI_JIKAN_HI) VALUES ('0000000002', '102', '石井 次郎', '月給', 240000, 1500, 7.5);
INSERT INTO T_SYAIN (SYAIN_ID, SYAIN_CD, SYAIN_NAME, KIHON_HOU, NIKKYU, JIKYU) VALUES ('0000000003', '103', '上田 三郎', '日給', 10000, 1250);
INSERT INTO T_SYAIN (SYAIN_ID, SYAIN_CD, SYAIN_NAME, JIKYU) VALUES ('0000000004', '104', '江藤 四郎', 1100);
INSERT INTO T_SYAIN (SYAIN_ID, SYAIN_CD, SYAIN_NAME, KIHON_HOU, JIKYU, MINARAI_FLG) VALUES ('0000000005', '105', '太田 五郎', '時給', 1000, '見習');
INSERT INTO T_SYAIN (SYAIN_ID, SYAIN_CD, SYAIN_NAME, KIHON_HOU, JIKYU) VALUES ('0000000006', '106', '加藤 六郎', '時給', 1300);
INSERT INTO T_SYAIN (SYAIN_ID, SYAIN_CD, SYAIN_NAME, KIHON_HOU, JIKYU, TAISYA) VALUES ('0000000007', '107', '木村 七郎', '時給', 1300, '2000-03-31');
INSERT INTO T_TEATE (TEATE_ID, TEATE_CD, TEATE_NAME, KIKAN_KUBUN, CHINGIN_KUBUN, KINGAKU) VALUES ('0000000001', '01', '現場手当', '日別', '対象', 500);
INSERT INTO T_TEATE (TEATE_ID, TEATE_CD, TEATE_NAME, KIKAN_KUBUN, CHINGIN_KUBUN, KINGAKU) VALUES ('0000000002', '02', '資格手当', '日別', '対象', 300);
INSERT INTO T_TEATE (TEATE_ID, TEATE_CD, TEATE_NAME, KIKAN_KUBUN, CHINGIN_KUBUN, KINGAKU) VALUES ('0000000003', '03', '交通費', '日別', '対象外', 0);
INSERT INTO T_TEATE (TEATE_ID, TEATE_CD, TEATE_NAME, KIKAN_KUBUN, CHINGIN_KUBUN, KINGAKU) VALUES ('0000000004', '04', '住宅手当', '月別', '対象外', 10000);
INSERT INTO T_SYAIN_TEATE (S_TEATE_ID, SYAIN_ID, TEATE_ID, KIN) VALUES ('0000000001', '0000000006', '0000000002', 300);
INSERT INTO T_G_TEATE (G_TEATE_ID, GENBA_ID, TEATE_ID, OUT_KUBUN, KINGAKU) VALUES ('0000000001', '0000000001', '0000000001', '全員', 500);
INSERT INTO T_G_TEATE (G_TEATE_ID, GENBA_ID, TEATE_ID, OUT_KUBUN, KINGAKU) VALUES ('0000000002', '0000000001', '0000000002', '該当する隊員', 999);
INSERT INTO T_G_TEATE (G_TEATE_ID, GENBA_ID, TEATE_ID, OUT_KUBUN, KINGAKU) VALUES ('0000000003', '0000000001', '0000000003', '全員', 0);
INSERT INTO T_BUZAI (BUZAI_ID, BUZAI_CD, BUZAI_NAME, TANKA, G_TANKA, TANI) VALUES ('0000000001', '01', 'カラーコーン', 300, 120, '本');
INSERT INTO T_BUZAI (BUZAI_ID, BUZAI_CD, BUZAI_NAME, TANKA, G_TANKA, TANI) VALUES ('0000000002', '02', '無線機', 1000, 400, '台');
INSERT INTO T_G_BUZAI (G_BUZAI_ID, GENBA_ID, BUZAI_ID, SU, TANKA, G_TANKA, TANI) VALUES ('0000000001', '0000000001', '0000000001', 2, 333.5, 150, '本');
)SQL";
}

// A business database with the masters above, the lookup copies and the module on
// site 1 for July 2013 (empty).
class WorkRecordFixture {
public:
    // Declared first, so the temporary database outlives the connection and everything built on
    // it.
    TempDatabase tmp;
    db::Connection connection;
    RecordingMessages messages;
    ScriptedChooser chooser;
    // These are created in the constructor body because they need the database filled first. The
    // module is given the lookup, messages and chooser, all of which are declared before it.
    std::unique_ptr<data::DM_db_lookup> lookup;
    std::unique_ptr<work_records::DM_db_jisseki> dm;

    WorkRecordFixture()
    {
        // The schema comes first, and then each non-blank fixture statement is run trimmed.
        createBusinessDatabase(connection, tmp.params());
        for (const QString &statement : QString::fromUtf8(fixtureSql()).split(u";\n"_qs, Qt::SkipEmptyParts)) {
            if (!statement.trimmed().isEmpty())
                db::exec(connection, statement.trimmed());
        }
        lookup = std::make_unique<data::DM_db_lookup>(connection);
        // qFatal ends the whole run, since a fixture that fails to build leaves no test able to
        // run.
        if (!lookup->openAll())
            qFatal("lookup copies");
        dm = std::make_unique<work_records::DM_db_jisseki>(connection, *lookup, messages, &chooser);
        // The module opens on site 1 for the month the fixtures use, with no records yet.
        dm->open(key(1), QDate(2013, 7, 1), QDate(2013, 7, 31));
    }
    // Resets the module before the lookup copies it was built on.
    ~WorkRecordFixture()
    {
        dm.reset();
        lookup.reset();
    }

    data::DataSet &rec() { return dm->CDS_JISSEKI_GENBA; }
    // Columns are addressed by index, as the J constants name them.
    data::Field f(int column) { return dm->CDS_JISSEKI_GENBA.field(column); }
    Value v(int column) { return f(column).value(); }
    // Types text into a field as a grid cell does; fails the test on a refusal.
    void type(int column, const QString &text)
    {
        // setText fills why when it refuses. qFail records the failure with that reason, and the
        // calling test carries on after it.
        QString why;
        if (!f(column).setText(text, &why))
            QTest::qFail(qPrintable(u"refused: "_qs + why), __FILE__, __LINE__);
    }
    // Changes masters behind the module's back and reloads the copies.
    void sql(const QString &statement)
    {
        // The lookup copies reload before refreshSite, so the module picks up the changed masters.
        db::exec(connection, statement);
        lookup->openAll();
        dm->refreshSite();
    }
    // A new record on 1 July 2013 (or `day`).
    void newRecord(const QString &day = u"2013/07/01"_qs)
    {
        // The date goes in through type, so a refused date fails the test.
        rec().append();
        type(work_records::J::JISSEKI_DATE, day);
    }
};

inline Value dec(const char *text)
{
    // The text is dereferenced straight from parse, so it must be a valid decimal, such as
    // "333.5".
    return Value(*Decimal4::parse(QString::fromLatin1(text)));
}

inline Value at(int y, int mo, int d, int h, int mi)
{
    // Builds a UTC date-time to the minute, for comparing with date-time fields.
    return Value(QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::UTC));
}

} // namespace tamarack::test
