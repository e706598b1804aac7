// The example company's forty guards: paid monthly, daily and hourly, with their
// qualifications, duty categories, standing allowances and deductions.
#include "SamplePlan.h"
#include "SampleTables.h"

namespace tamarack::work_records::sample {

namespace {

// One guard's sample row: identity, pay terms, employment status and the master codes for its
// child rows. writeGuards turns each row into one T_SYAIN row plus rows in the qualification,
// duty-category, allowance and deduction tables.
struct Guard {
    const char *cd, *name, *kana, *sex;
    // Only the birth year is stored here; writeGuards derives the month and day from the guard's
    // position in the list.
    int born;
    // Also copied into MasterKeys::joined. The schedule compares against it so that a guard is
    // never booked before this date.
    QDate joined;
    const char *method; // 月給 / 日給 / 時給
    int wage;           // the monthly, daily or hourly wage of the method
    // In these rows it is the wage divided by the prescribed hours that writeGuards stores,
    // rounded half up. A monthly 260000 over 173 hours gives 1502.9, so 1503; a daily 9500 over 8
    // hours gives 1187.5, so 1188. Hourly-paid guards repeat their wage.
    int hourly;         // hourly wage used for premiums
    // Stored as text in SHIKYU_KUBUN and KOYO_KUBUN.
    const char *cycle, *employment;
    // True writes "見習" into MINARAI_FLG; false leaves the column empty.
    bool trainee;
    // Left default-constructed, and so invalid, for guards still employed, which writes TAISYA as
    // empty. Guard 139 is the only row with a date here.
    QDate left;
    // Codes of T_SHIKAKU rows, turned into ids through MasterKeys::shikaku.
    std::vector<const char *> qualifications;
    // Codes of T_G_KUBUN rows, turned into ids through MasterKeys::dutyCategory, which
    // writeMasters reads from the existing table.
    std::vector<const char *> dutyCategories;
    // Each amount is the guard's own and can differ from the master's default. Guard 101 has code
    // "02" at 500, while the master lists it at 300.
    std::vector<std::pair<const char *, int>> allowances; // code, amount
    // Pairs of a T_KOJO code and the guard's own amount, resolved through MasterKeys::kojo.
    std::vector<std::pair<const char *, int>> deductions;
};

// Returns forty guards, codes 101 to 140 in that order. writeGuards depends on this order: its
// counter n equals the code minus 100.
QVector<Guard> guards()
{
    // Employment kinds shared by many rows, written as they are into KOYO_KUBUN.
    const char *regular = "正社員";
    const char *contract = "契約社員";
    const char *part = "パート";
    const char *casual = "アルバイト";
    // Most guards use this payment cycle; the few daily and weekly cycles are written inline in
    // their rows.
    const char *monthly = "月払い";
    using Codes = std::vector<const char *>;
    // Duty-category code sets shared by several guards; less common sets are written inline.
    const Codes facility{"01"};
    const Codes traffic{"03"};
    const Codes crowd{"03", "04"};
    using A = std::vector<std::pair<const char *, int>>;
    // Each row follows Guard's member order. The first {} after the trainee flag is the leaving
    // date, and the next two lists are qualifications, then duty categories.
    return {
        {"101", "佐藤 健一", "サトウ ケンイチ", "男", 1958, {1998, 4, 1}, "月給", 260000, 1503, monthly, regular, false, {}, {"01", "05"}, facility, A{{"02", 500}, {"05", 1000}, {"06", 10000}}, A{{"03", 1000}}},
        {"102", "鈴木 誠", "スズキ マコト", "男", 1965, {2003, 10, 1}, "月給", 245000, 1416, monthly, regular, false, {}, {"01"}, facility, A{{"02", 300}, {"06", 10000}}, A{{"03", 1000}}},
        {"103", "高橋 正樹", "タカハシ マサキ", "男", 1971, {2008, 4, 1}, "月給", 238000, 1376, monthly, regular, false, {}, {"01"}, facility, A{{"02", 300}}, A{{"03", 1000}}},
        {"104", "田中 裕子", "タナカ ユウコ", "女", 1975, {2010, 6, 1}, "月給", 225000, 1301, monthly, regular, false, {}, {}, facility, A{}, A{{"03", 1000}}},
        {"105", "伊藤 隆", "イトウ タカシ", "男", 1950, {2005, 9, 1}, "月給", 230000, 1329, monthly, regular, false, {}, {"06"}, {"01", "05"}, A{{"07", 5000}}, A{{"03", 1000}}},
        {"106", "渡辺 博", "ワタナベ ヒロシ", "男", 1962, {2001, 4, 1}, "月給", 250000, 1445, monthly, regular, false, {}, {"01"}, facility, A{{"02", 300}}, A{{"03", 1000}}},
        {"107", "山本 和夫", "ヤマモト カズオ", "男", 1948, {2009, 5, 1}, "日給", 9500, 1188, monthly, contract, false, {}, {}, facility, A{}, A{}},
        {"108", "中村 勝", "ナカムラ マサル", "男", 1955, {2007, 2, 1}, "日給", 9500, 1188, monthly, contract, false, {}, {}, facility, A{}, A{}},
        {"109", "小林 明美", "コバヤシ アケミ", "女", 1968, {2011, 8, 1}, "日給", 9000, 1125, monthly, contract, false, {}, {}, facility, A{}, A{}},
        {"110", "加藤 茂", "カトウ シゲル", "男", 1952, {2004, 7, 1}, "日給", 10000, 1250, monthly, contract, false, {}, {"02"}, traffic, A{{"02", 300}}, A{}},
        {"111", "吉田 浩二", "ヨシダ コウジ", "男", 1960, {2006, 3, 1}, "日給", 10000, 1250, monthly, contract, false, {}, {}, {"01", "03"}, A{}, A{}},
        {"112", "山田 実", "ヤマダ ミノル", "男", 1949, {2010, 1, 10}, "日給", 9000, 1125, monthly, contract, false, {}, {}, traffic, A{}, A{{"02", 30000}}},
        {"113", "佐々木 修", "ササキ オサム", "男", 1957, {2008, 11, 1}, "日給", 9500, 1188, monthly, contract, false, {}, {}, {"01", "03"}, A{}, A{}},
        {"114", "山口 聡", "ヤマグチ サトシ", "男", 1979, {2009, 4, 1}, "日給", 10500, 1313, monthly, contract, false, {}, {"02"}, crowd, A{{"02", 300}}, A{}},
        {"115", "松本 進", "マツモト ススム", "男", 1951, {2012, 4, 1}, "日給", 9000, 1125, monthly, contract, false, {}, {}, traffic, A{}, A{}},
        {"116", "井上 清", "イノウエ キヨシ", "男", 1946, {2011, 10, 1}, "日給", 8500, 1063, monthly, contract, false, {}, {}, {"01", "03"}, A{}, A{}},
        {"117", "木村 大輔", "キムラ ダイスケ", "男", 1984, {2012, 9, 1}, "日給", 10000, 1250, monthly, contract, false, {}, {"02"}, crowd, A{{"02", 300}}, A{}},
        {"118", "林 直美", "ハヤシ ナオミ", "女", 1972, {2007, 6, 1}, "日給", 9000, 1125, monthly, contract, false, {}, {"01"}, facility, A{}, A{}},
        {"119", "斎藤 昭", "サイトウ アキラ", "男", 1953, {2005, 5, 1}, "日給", 9500, 1188, monthly, contract, false, {}, {}, {"01", "03"}, A{}, A{}},
        {"120", "清水 豊", "シミズ ユタカ", "男", 1956, {2006, 12, 1}, "日給", 9500, 1188, monthly, contract, false, {}, {}, {"01", "03"}, A{}, A{}},
        {"121", "山崎 一郎", "ヤマザキ イチロウ", "男", 1963, {2000, 4, 1}, "日給", 11000, 1375, monthly, contract, false, {}, {"03", "04"}, crowd, A{{"02", 500}, {"05", 1000}}, A{}},
        {"122", "森 達也", "モリ タツヤ", "男", 1981, {2011, 4, 1}, "日給", 10000, 1250, monthly, contract, false, {}, {"04"}, crowd, A{}, A{}},
        {"123", "池田 貴之", "イケダ タカユキ", "男", 1977, {2012, 3, 1}, "日給", 10000, 1250, monthly, contract, false, {}, {"04"}, crowd, A{}, A{}},
        {"124", "橋本 洋子", "ハシモト ヨウコ", "女", 1966, {2009, 9, 1}, "日給", 9000, 1125, monthly, contract, false, {}, {}, facility, A{}, A{}},
        {"125", "阿部 剛", "アベ ツヨシ", "男", 1974, {2008, 1, 15}, "日給", 10500, 1313, monthly, contract, false, {}, {"02"}, traffic, A{{"02", 300}}, A{}},
        {"126", "石川 稔", "イシカワ ミノル", "男", 1950, {2012, 5, 1}, "時給", 950, 950, monthly, part, false, {}, {}, traffic, A{}, A{}},
        {"127", "山下 翔太", "ヤマシタ ショウタ", "男", 1990, {2013, 4, 1}, "時給", 1000, 1000, "日払い", casual, false, {}, {}, crowd, A{}, A{{"01", 2000}, {"02", 30000}}},
        {"128", "中島 光男", "ナカジマ ミツオ", "男", 1947, {2010, 11, 1}, "時給", 950, 950, monthly, part, false, {}, {}, facility, A{}, A{}},
        {"129", "石井 良子", "イシイ ヨシコ", "女", 1964, {2011, 2, 1}, "時給", 950, 950, monthly, part, false, {}, {}, facility, A{}, A{}},
        {"130", "小川 拓也", "オガワ タクヤ", "男", 1992, {2013, 3, 1}, "時給", 1000, 1000, "日払い", casual, false, {}, {}, crowd, A{}, A{{"01", 2000}, {"02", 30000}}},
        {"131", "前田 健太", "マエダ ケンタ", "男", 1988, {2012, 7, 1}, "時給", 1050, 1050, monthly, part, false, {}, {}, facility, A{}, A{}},
        {"132", "岡田 文雄", "オカダ フミオ", "男", 1949, {2008, 8, 1}, "時給", 950, 950, monthly, part, false, {}, {"06"}, {"02"}, A{}, A{}},
        {"133", "長谷川 亮", "ハセガワ リョウ", "男", 1986, {2011, 12, 1}, "時給", 1100, 1100, monthly, part, false, {}, {"06"}, {"02", "04"}, A{}, A{}},
        {"134", "藤田 恵子", "フジタ ケイコ", "女", 1970, {2010, 4, 1}, "時給", 950, 950, monthly, part, false, {}, {}, facility, A{}, A{}},
        {"135", "後藤 雄一", "ゴトウ ユウイチ", "男", 1983, {2012, 1, 10}, "時給", 1100, 1100, monthly, part, false, {}, {}, {"01", "04"}, A{}, A{}},
        {"136", "近藤 優", "コンドウ ユウ", "男", 1993, {2013, 7, 1}, "時給", 900, 900, monthly, casual, true, {}, {}, traffic, A{}, A{{"01", 2000}}},
        {"137", "村上 大樹", "ムラカミ ダイキ", "男", 1994, {2013, 6, 20}, "時給", 900, 900, monthly, casual, true, {}, {}, traffic, A{}, A{{"01", 2000}}},
        {"138", "遠藤 真由美", "エンドウ マユミ", "女", 1989, {2013, 7, 8}, "日給", 8000, 1000, monthly, contract, true, {}, {}, facility, A{}, A{{"01", 2000}}},
        {"139", "青木 敏夫", "アオキ トシオ", "男", 1945, {2004, 4, 1}, "時給", 950, 950, monthly, part, false, {2013, 6, 30}, {}, facility, A{}, A{}},
        {"140", "坂本 隼人", "サカモト ハヤト", "男", 1991, {2012, 10, 1}, "時給", 1000, 1000, "週払い", casual, false, {}, {}, traffic, A{}, A{}},
    };
}

} // namespace

// Inserts every guard with its child rows and records each guard's id and joining date in keys,
// then saves all five tables together. keys.shikaku, dutyCategory, teate and kojo must already be
// filled; writeMasters ensures this by calling this function last.
void writeGuards(db::Connection &c, MasterKeys &keys)
{
    // One NewRows per table: the guard table and its four child tables, which refer back to it
    // through SYAIN_ID.
    NewRows syain(c, QStringLiteral("T_SYAIN"));
    NewRows qualifications(c, QStringLiteral("T_SYAIN_SHIKAKU"));
    NewRows duties(c, QStringLiteral("T_SYAIN_G_KUBUN"));
    NewRows allowances(c, QStringLiteral("T_SYAIN_TEATE"));
    NewRows deductions(c, QStringLiteral("T_SYAIN_KOJO"));
    // The guard's 1-based position, used to vary the made-up birthday, address, phone numbers and
    // workdays from row to row.
    int n = 0;
    for (const Guard &g : guards()) {
        // Incremented before use, so the first guard gets n = 1.
        ++n;
        const QString method = QString::fromUtf8(g.method);
        // Hourly-paid guards match neither flag, so they get no GEKKYU, and they get no NIKKYU
        // either.
        const bool monthly = method == u"月給";
        const bool daily = method == u"日給";
        // The returned id becomes the SYAIN_ID of every child row below. The birth month (n % 12)
        // + 1 and day (n * 7) % 27 + 1 stay within 1–12 and 1–27, so the date is valid in every
        // month; for n = 12 this gives January 4. For n = 1 the first phone number is
        // 042-511-1037. Saturday stays empty for every fourth guard and Sunday is marked for every
        // third.
        const QString id = syain.add(
            "SYAIN_ID", "STR_GET_SYAIN_ID",
            {{"SYAIN_CD", text(g.cd)}, {"SYAIN_NAME", text(g.name)}, {"SYAIN_NAME_KANA", reading(g.kana)},
             {"SEX", text(g.sex)}, {"BIRTH", day(g.born, (n % 12) + 1, (n * 7) % 27 + 1)}, {"NYUSYA", Value(g.joined)},
             {"TAISYA", g.left.isValid() ? Value(g.left) : Value()}, {"YUBIN", text("190-0022")},
             {"ADDRESS1", text("東京都")}, {"ADDRESS2", text(n % 3 == 0 ? "昭島市" : (n % 3 == 1 ? "立川市" : "日野市"))},
             {"ADDRESS3", text(n % 2 ? "錦町" : "栄町")}, {"ADDRESS4", Value(QStringLiteral("%1丁目%2番%3号").arg(n % 5 + 1).arg(n % 20 + 1).arg(n % 9 + 1))},
             {"TEL1", Value(QStringLiteral("042-5%1-%2").arg(n % 10 + 10).arg(1000 + n * 37))},
             {"TEL2", Value(QStringLiteral("090-%1-%2").arg(1000 + n * 113).arg(2000 + n * 71))},
             {"KIHON_HOU", Value(method)}, {"GEKKYU", monthly ? yen(g.wage) : Value()},
             // Every guard has the terms the guard editor asks for: a daily wage for the monthly
             // paid too (eight hours at the hourly wage), the company's prescribed hours.
             {"NIKKYU", daily ? yen(g.wage) : (monthly ? yen(g.hourly * 8) : Value())}, {"JIKYU", yen(g.hourly)},
             {"SYOTEI_JIKAN_HI", yen(8)}, {"SYOTEI_JIKAN_TSUKI", number("173")},
             {"HASU_SYORI", text("四捨五入")}, {"SHIKYU_KUBUN", text(g.cycle)}, {"KOYO_KUBUN", text(g.employment)},
             {"MINARAI_FLG", g.trainee ? text("見習") : Value()}, {"KYUYO_CODE", Value(QStringLiteral("E%1").arg(QString::fromLatin1(g.cd)))},
             {"MON", text("●")}, {"TUE", text("●")}, {"WED", text("●")}, {"THU", text("●")}, {"FRI", text("●")},
             {"SAT", n % 4 ? text("●") : Value()}, {"SUN", n % 3 ? Value() : text("●")}});
        // Maps each guard code to its new id, so later writers can find the guard by code.
        keys.guard.insert(QString::fromLatin1(g.cd), id);
        // The schedule's free() check reads this date so a guard is only booked on days from
        // joining onward.
        keys.joined.insert(QString::fromLatin1(g.cd), g.joined);
        // Each licence is dated October 1 of the year after joining, and numbered 20000 + 17n. For
        // guard 101, who joined in 1998, that gives 1999-10-01 and 第20017号.
        for (const char *q : g.qualifications) {
            qualifications.add("S_SHIKAKU_ID", "STR_GET_S_SHIKAKU_ID",
                               {{"SYAIN_ID", Value(id)}, {"SHIKAKU_ID", Value(keys.shikaku.value(QString::fromLatin1(q)))},
                                {"IINKAI", text("東京都公安委員会")}, {"KOFU_DATE", day(g.joined.year() + 1, 10, 1)},
                                {"KOFU_NO", Value(QStringLiteral("第%1号").arg(20000 + n * 17))}});
        }
        // Duty-category rows have no id column of their own, so add is called without an id column
        // or its companion name.
        for (const char *d : g.dutyCategories)
            duties.add({{"SYAIN_ID", Value(id)}, {"G_KUBUN_ID", Value(keys.dutyCategory.value(QString::fromLatin1(d)))}});
        // The amount comes from the guard's row, not from the T_TEATE master.
        for (const auto &[code, amount] : g.allowances)
            allowances.add("S_TEATE_ID", "STR_GET_S_TEATE_ID",
                           {{"SYAIN_ID", Value(id)}, {"TEATE_ID", Value(keys.teate.value(QString::fromLatin1(code)))},
                            {"KIN", yen(amount)}});
        // Deduction amounts also come from the guard's row; 112 and 127 each list code "02" at
        // 30000.
        for (const auto &[code, amount] : g.deductions)
            deductions.add("S_KOJO_ID", "STR_GET_S_KOJO_ID",
                           {{"SYAIN_ID", Value(id)}, {"KOJO_ID", Value(keys.kojo.value(QString::fromLatin1(code)))},
                            {"KIN", yen(amount)}});
    }
    // The guard rows are listed before the four tables that refer to them.
    save(c, {&syain, &qualifications, &duties, &allowances, &deductions});
}

} // namespace tamarack::work_records::sample
