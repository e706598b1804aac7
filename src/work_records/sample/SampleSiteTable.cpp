// The example company's sites: each with its own copies of the rate categories (some
// with the site's own prices), standing materials and allowances, and the plan of how
// it was worked in July.
#include "SampleSiteTable.h"

namespace tamarack::work_records::sample {

namespace {

// Plan dates are days of the constant Year and Month; d is not checked, so a day past the month's
// end gives an invalid QDate.
QDate july(int d)
{
    return QDate(Year, Month, d);
}

// Keeps the literals in the order given, duplicates included, so a roster's order stays as
// written.
QStringList codes(std::initializer_list<const char *> list)
{
    QStringList out;
    for (const char *c : list)
        out << QString::fromLatin1(c);
    return out;
}

// Fills only the columns every shift has; the optional members keep their defaults until the
// caller sets them on the returned copy.
ShiftPlan shift(QTime start, QTime end, const char *billing, const char *pay, int guards, const char *weekdays,
                QStringList roster)
{
    ShiftPlan s;
    s.start = start;
    s.end = end;
    s.billing = QString::fromLatin1(billing);
    s.pay = QString::fromLatin1(pay);
    s.guards = guards;
    s.weekdays = QString::fromLatin1(weekdays);
    s.roster = std::move(roster);
    return s;
}

ShiftPlan holidays(ShiftPlan s)
{
    s.holidays = true;
    return s;
}

} // namespace

// Each block builds one Site by aggregate initialization, so its braces follow Site's member order
// from code through allowances, and the plan is filled by the assignments after it; sites are
// appended in code order.
QVector<Site> siteTable()
{
    const QTime t0830(8, 30), t0900(9, 0), t0800(8, 0), t1700(17, 0);
    QVector<Site> list;

    {
        // TANKA and ZANGYO_TANKA replace the catalogue's prices for this site only, while an empty
        // list copies the catalogue row as it is. The monthly material, 2 at 3000 with cost 1000,
        // is stored as 6000 billed and 2000 cost, and the allowance's null amount leaves KINGAKU
        // empty.
        Site s{"001", "東和ビル本館", "トウワビルホンカン", "常駐警備（出入管理・巡回・防災センター）", "001", "01", "西新宿三丁目",
               t0900, t0900, "1111111", 2, false,
               {{"01", {{"TANKA", yen(2050)}, {"ZANGYO_TANKA", yen(2560)}}}, {"03", {{"TANKA", yen(43000)}}}},
               {{"01", {}}, {"03", {}}}, {}, {{"04", "2", "3000", "1000"}}, {{"02", "該当する隊員", nullptr}}, {}};
        // holidays wraps the shift call, so both shifts carry the flag; the first runs from 9:00
        // to 9:00.
        s.plan.shifts = {holidays(shift(t0900, t0900, "03", "03", 1, "1111111", codes({"101", "102", "103"}))),
                         holidays(shift(t0800, t1700, "01", "01", 1, "1111110", codes({"104", "106"})))};
        list << s;
    }
    {
        Site s{"002", "東和ビル別館", "トウワビルベッカン", "受付・出入管理", "001", "01", "西新宿三丁目",
               t0800, t1700, "1111100", 1, false, {{"07", {}}}, {{"01", {}}}, {}, {}, {}, {}};
        // This shift bills under "07" but pays under "01", so a shift's billing and pay codes need
        // not be equal; each names a copy this site makes.
        s.plan.shifts = {shift(t0800, t1700, "07", "01", 1, "1111100", codes({"106", "104"}))};
        list << s;
    }
    {
        // The materials come to 10 × 50 = 500 against 10 × 15 = 150 cost, and 2 × 150 = 300
        // against 2 × 40 = 80. The extra copies "09" and "08" are the ones the trainee entry below
        // uses.
        Site s{"003", "青葉台マンション新築工事", "アオバダイマンションシンチクコウジ", "工事車両の誘導・歩行者の安全確保", "002", "03",
               "青葉台二丁目", t0800, t1700, "1111110", 2, false, {{"04", {}}, {"09", {}}}, {{"04", {}}, {"08", {}}},
               {{"01", "10", "50", "15"}, {"03", "2", "150", "40"}}, {}, {}, {}};
        ShiftPlan day = shift(t0800, t1700, "04", "04", 2, "1111110", codes({"110", "111", "112", "113", "130"}));
        day.payStart = QTime(7, 45); // the morning meeting is paid, not billed
        // Paid 7:45 to 17:15 is 9.5 hours, against the 9 billed hours from 8:00 to 17:00.
        day.payEnd = QTime(17, 15);
        day.fridayEnd = QTime(19, 0);
        day.rainedOff = {july(2)};
        s.plan.shifts = {day};
        s.plan.trainees = {{QStringLiteral("136"), july(1), july(6), QStringLiteral("09"), QStringLiteral("08")}};
        // Only three sites set a style: this one, "005" and "011"; the others keep the plan's
        // default.
        s.plan.style = EntryStyle::WeeklySubtotal;
        list << s;
    }
    {
        // This is the one site with qualified set, so writeSites fills TOKUTEI_FLG, and "004" is
        // one of the two codes placementRule knows. Materials come to 6 × 200 = 1200 billed and 6
        // × 60 = 360 cost.
        Site s{"004", "国道16号線 舗装補修工事（夜間）", "コクドウジュウロクゴウセン", "片側交互通行の誘導", "002", "03",
               "八王子市大和田町", QTime(21, 0), QTime(6, 0), "1111100", 2, true, {{"05", {}}}, {{"05", {}}},
               {{"06", "6", "200", "60"}, {"05", "2", "300", "80"}}, {},
               {{"04", "全員", "1000"}, {"02", "該当する隊員", nullptr}}, {}};
        s.plan.shifts = {shift(QTime(21, 0), QTime(6, 0), "05", "05", 2, "1111100", codes({"114", "117", "121", "125"}))};
        list << s;
    }
    {
        Site s{"005", "港北ガス管入替工事", "コウホクガスカンイレカエコウジ", "工事車両の誘導", "002", "03", "港北区新横浜",
               t0830, QTime(17, 30), "1111100", 2, false, {{"04", {{"TANKA", yen(16000)}}}}, {{"04", {}}}, {}, {}, {}, {}};
        ShiftPlan day = shift(t0830, QTime(17, 30), "04", "04", 2, "1111100", codes({"115", "116", "119", "120", "130"}));
        day.rainedOff = {july(4)};
        s.plan.shifts = {day};
        s.plan.style = EntryStyle::LateEntry;
        list << s;
    }
    {
        Site s{"006", "青葉市役所 本庁舎", "アオバシヤクショホンチョウシャ", "庁舎警備（日中・夜間）", "003", "01", "本町一丁目",
               t0830, QTime(17, 15), "1111111", 2, false,
               {{"01", {{"TANKA", yen(1980)}, {"ZANGYO_TANKA", yen(2475)}}}, {"02", {{"TANKA", yen(2280)}, {"ZANGYO_TANKA", yen(2850)}}}},
               {{"01", {}}, {"02", {}}}, {}, {}, {}, {}};
        // The day shift, 8:30 to 17:15, and the night shift, 17:00 to 8:45, overlap by fifteen
        // minutes at each change.
        s.plan.shifts = {holidays(shift(t0830, QTime(17, 15), "01", "01", 1, "1111100", codes({"107", "124"}))),
                         holidays(shift(t1700, QTime(8, 45), "02", "02", 1, "1111111", codes({"108", "109", "116"})))};
        list << s;
    }
    {
        // The site's own mask is "0000011", while the shift below has every day set and is
        // narrowed by onlyOn to two dates; its billing "08" and pay "07" match the site's copies.
        Site s{"007", "青葉市民まつり", "アオバシミンマツリ", "会場内の雑踏整理", "003", "04", "青葉中央公園",
               QTime(15, 0), QTime(22, 30), "0000011", 6, false, {{"08", {}}}, {{"07", {}}}, {{"03", "1", "150", "40"}}, {},
               {{"01", "全員", "500"}}, {}};
        ShiftPlan event = shift(QTime(15, 0), QTime(22, 30), "08", "07", 6, "1111111",
                                codes({"121", "122", "123", "126", "127", "128", "130", "131", "133", "135", "140"}));
        event.onlyOn = {july(20), july(21)};
        // Three event shifts name a leader allowance; this is the only one that also names a
        // leader material.
        event.leaderAllowance = QStringLiteral("05");
        event.leaderMaterial = QStringLiteral("04");
        s.plan.shifts = {event};
        list << s;
    }
    {
        Site s{"008", "青葉市立図書館", "アオバシリツトショカン", "閉館後の巡回", "003", "02", "緑町",
               QTime(19, 0), QTime(0, 0), "1111111", 1, false, {{"06", {}}}, {{"06", {}}}, {}, {}, {}, {}};
        // Two one-hour shifts cover the site's 19:00 to 0:00, with a gap between them; the later
        // one ends at 0:00, earlier than its start.
        s.plan.shifts = {shift(QTime(19, 0), QTime(20, 0), "06", "06", 1, "1111111", codes({"132", "133"})),
                         shift(QTime(23, 0), QTime(0, 0), "06", "06", 1, "1111111", codes({"133", "132"}))};
        list << s;
    }
    {
        Site s{"009", "さくらモール 駐車場", "サクラモールチュウシャジョウ", "駐車場の車両誘導", "004", "03", "旭町",
               QTime(9, 30), QTime(18, 30), "1111111", 3, false,
               {{"04", {{"TANKA", yen(15800)}, {"ZANGYO_TANKA", yen(2400)}}}}, {{"04", {}}}, {{"02", "4", "50", "15"}}, {}, {}, {}};
        // The site needs three guards while the shift lists one and sets weekendGuards to 3; pay
        // starts at 9:15, fifteen minutes before billing. Materials come to 4 × 50 = 200 against 4
        // × 15 = 60.
        ShiftPlan day = shift(QTime(9, 30), QTime(18, 30), "04", "04", 1, "1111111", codes({"122", "123", "126", "140", "137"}));
        day.weekendGuards = 3;
        day.payStart = QTime(9, 15);
        s.plan.shifts = {day};
        list << s;
    }
    {
        Site s{"010", "さくらモール 店内巡回", "サクラモールテンナイジュンカイ", "店内巡回・開閉店立会い", "004", "01", "旭町",
               QTime(10, 0), QTime(21, 0), "1111111", 1, false,
               {{"01", {{"TANKA", yen(2100)}, {"ZANGYO_TANKA", yen(2625)}}}}, {{"01", {}}}, {}, {}, {}, {}};
        s.plan.shifts = {holidays(shift(QTime(10, 0), QTime(21, 0), "01", "01", 1, "1111111", codes({"127", "128", "129"})))};
        list << s;
    }
    {
        // Start and end are both 8:30; the "03" copy's price is overridden to 40000, where site
        // "001" uses 43000.
        Site s{"011", "北斗電機 本社工場", "ホクトデンキホンシャコウジョウ", "工場常駐警備（24時間）", "005", "01", "関戸四丁目",
               t0830, t0830, "1111111", 1, false, {{"03", {{"TANKA", yen(40000)}}}}, {{"03", {}}}, {}, {},
               {{"08", "全員", "500"}}, {}};
        s.plan.shifts = {holidays(shift(t0830, t0830, "03", "03", 1, "1111111", codes({"118", "124", "131"})))};
        s.plan.style = EntryStyle::CopyPrevious;
        list << s;
    }
    {
        Site s{"012", "北斗電機 第二工場", "ホクトデンキダイニコウジョウ", "夜間警備", "005", "01", "落合",
               QTime(18, 0), QTime(6, 0), "1111100", 1, false,
               {{"02", {{"TANKA", yen(2400)}, {"ZANGYO_TANKA", yen(3000)}}}}, {{"02", {}}}, {}, {}, {}, {}};
        s.plan.shifts = {shift(QTime(18, 0), QTime(6, 0), "02", "02", 1, "1111100", codes({"134", "135"}))};
        list << s;
    }
    {
        Site s{"013", "みどり病院", "ミドリビョウイン", "病院警備（受付・巡回・夜間救急口）", "006", "01", "花小金井六丁目",
               t0800, t0900, "1111111", 2, false,
               {{"01", {{"TANKA", yen(1900)}, {"ZANGYO_TANKA", yen(2375)}}}, {"02", {{"TANKA", yen(2200)}, {"ZANGYO_TANKA", yen(2750)}}}, {"09", {}}},
               {{"01", {}}, {"02", {}}, {"08", {}}}, {}, {}, {}, {}};
        // The day shift, 8:00 to 17:00, and the night shift, 17:00 to 9:00, cover the site's
        // hours; the trainee "138" below is also on the day roster.
        s.plan.shifts = {holidays(shift(t0800, t1700, "01", "01", 1, "1111111", codes({"129", "130", "138"}))),
                         holidays(shift(t1700, t0900, "02", "02", 1, "1111111", codes({"111", "113", "116"})))};
        s.plan.trainees = {{QStringLiteral("138"), july(8), july(12), QStringLiteral("09"), QStringLiteral("08")}};
        list << s;
    }
    {
        // Mornings only: the site's own categories without a break.
        Site s{"014", "みどり病院 駐車場", "ミドリビョウインチュウシャジョウ", "外来駐車場の誘導（午前）", "006", "03", "花小金井六丁目",
               t0830, QTime(12, 30), "1111110", 1, false,
               {{"01", {{"S_KUBUN_NAME", text("午前 誘導")}, {"TANKA", yen(1850)}, {"ZANGYO_TANKA", yen(2300)}, {"KIHON_JIKAN", yen(4)}, {"KYUKEI_JIKAN", Value()}}}},
               {{"01", {{"K_KUBUN_NAME", text("午前")}, {"KIHON_JIKAN", yen(4)}, {"KYUKEI_JIKAN_D", Value()}, {"KYUKEI_JIKAN", Value()}}}},
               {}, {}, {}, {}};
        // The overrides above rename the category and set KIHON_JIKAN to 4; each Value() override
        // writes null into a break column, and the KUBUN_NAME columns gain the G_ prefix in
        // copyCategory.
        s.plan.shifts = {shift(t0830, QTime(12, 30), "01", "01", 1, "1111110", codes({"140", "137", "126"}))};
        list << s;
    }
    {
        // placementRule gives this site a rule even though qualified is false. Both prices of the
        // "08" copy are overridden, the two allowances for everyone are 500 and 1000, and the
        // material is 1 × 150 = 150 against 40.
        Site s{"015", "たまがわ花火大会", "タマガワハナビタイカイ", "観覧会場の雑踏警備", "007", "04", "河川敷",
               QTime(16, 0), QTime(23, 0), "0000010", 8, false, {{"08", {{"TANKA", yen(2300)}, {"ZANGYO_TANKA", yen(2875)}}}},
               {{"07", {}}}, {{"03", "1", "150", "40"}}, {}, {{"01", "全員", "500"}, {"03", "全員", "1000"}}, {}};
        ShiftPlan event = shift(QTime(16, 0), QTime(23, 0), "08", "07", 8, "1111111",
                                codes({"121", "117", "122", "123", "125", "126", "127", "128", "131", "133", "135"}));
        event.onlyOn = {july(27)};
        event.leaderAllowance = QStringLiteral("05");
        s.plan.shifts = {event};
        list << s;
    }
    {
        Site s{"016", "サマーミュージックフェス会場", "サマーミュージックフェスカイジョウ", "入場口・場内の警備", "007", "04", "昭和記念公園",
               QTime(10, 0), QTime(21, 0), "0000011", 5, false, {{"08", {}}}, {{"07", {}}}, {{"04", "1", "500", "120"}}, {}, {}, {}};
        ShiftPlan event = shift(QTime(10, 0), QTime(21, 0), "08", "07", 5, "1111111",
                                codes({"114", "117", "124", "127", "130", "135", "140"}));
        event.onlyOn = {july(13), july(14)};
        event.leaderAllowance = QStringLiteral("05");
        s.plan.shifts = {event};
        list << s;
    }
    {
        Site s{"017", "大和倉庫 川崎倉庫", "ヤマトソウコカワサキソウコ", "夜間の倉庫警備", "008", "01", "東扇島",
               QTime(20, 0), QTime(5, 0), "1111110", 1, false,
               {{"02", {{"TANKA", yen(2250)}, {"ZANGYO_TANKA", yen(2810)}}}}, {{"02", {}}}, {}, {}, {}, {}};
        s.plan.shifts = {holidays(shift(QTime(20, 0), QTime(5, 0), "02", "02", 1, "1111110", codes({"112", "115", "119", "120"})))};
        list << s;
    }
    {
        Site s{"018", "大和倉庫 輸送車両警乗", "ヤマトソウコユソウシャリョウケイジョウ", "輸送車両への警乗", "008", "05", "東田町",
               t0900, QTime(13, 0), "1111100", 1, false, {{"10", {}}}, {{"09", {}}}, {}, {}, {}, {}};
        s.plan.shifts = {shift(t0900, QTime(13, 0), "10", "09", 1, "1111100", codes({"105"}))};
        list << s;
    }
    {
        Site s{"019", "大和倉庫 物流センター", "ヤマトソウコブツリュウセンター", "出入管理・構内誘導", "008", "01", "浮島町",
               QTime(7, 0), QTime(16, 0), "1111110", 1, false, {{"11", {}}}, {{"01", {}}}, {}, {}, {}, {}};
        // Pay starts at 6:45, fifteen minutes before the 7:00 billed start.
        ShiftPlan day = shift(QTime(7, 0), QTime(16, 0), "11", "01", 1, "1111110", codes({"124", "118", "106"}));
        day.payStart = QTime(6, 45);
        s.plan.shifts = {day};
        list << s;
    }
    {
        // Copies "04" and "05" serve the day and night shifts, and "09" and "08" the trainee;
        // materials come to 6 × 50 = 300 against 6 × 15 = 90.
        Site s{"020", "駅前再開発 第一工区", "エキマエサイカイハツダイイチコウク", "工事車両・歩行者の誘導（昼・夜）", "002", "03",
               "曙町一丁目", t0800, t1700, "1111110", 3, false, {{"04", {}}, {"05", {}}, {"09", {}}},
               {{"04", {}}, {"05", {}}, {"08", {}}}, {{"01", "6", "50", "15"}}, {}, {}, {}};
        ShiftPlan day = shift(t0800, t1700, "04", "04", 2, "1111110",
                              codes({"110", "111", "112", "113", "115", "116", "119", "120"}));
        day.rainedOff = {july(2)};
        s.plan.shifts = {day, shift(QTime(22, 0), QTime(5, 0), "05", "05", 1, "0101000", codes({"114", "125"}))};
        s.plan.trainees = {{QStringLiteral("137"), july(8), july(13), QStringLiteral("09"), QStringLiteral("08")}};
        list << s;
    }
    return list;
}

} // namespace tamarack::work_records::sample
