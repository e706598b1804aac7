// The example company's settings, simple masters, rate catalogues and customers.
#include "SamplePlan.h"
#include "SampleTables.h"

#include "SampleData.h"
#include "data/Provider.h"
#include "db/Statement.h"

namespace tamarack::work_records::sample {

namespace {

// Edits the company settings in the first row already in T_KAISYA through a data set, rather than
// inserting a new row. The fiscal period set below, April 2013 to March 2014, contains the sample
// month, July 2013.
void writeCompany(db::Connection &c)
{
    data::DataSet company(QStringLiteral("CDS_KAISYA"));
    // Loads the existing settings row; only the columns set below are given new values.
    data::fillDataSet(c, company, QStringLiteral("SELECT * FROM T_KAISYA"));
    // Positions the data set on the row that the sets below change.
    company.first();
    // Column names are ASCII, so fromLatin1 is enough to convert them; the values go through
    // text(), yen() and day().
    auto set = [&company](const char *column, const Value &v) { company.field(QString::fromLatin1(column)).setValue(v); };
    set("KAISYA_NAME", text("タマラック警備保障株式会社"));
    set("DAIHYO", text("代表取締役　杉本 恭平"));
    set("YUBIN", text("190-0012"));
    set("ADDRESS1", text("東京都"));
    set("ADDRESS2", text("立川市"));
    set("ADDRESS3", text("曙町"));
    set("ADDRESS4", text("二丁目8番3号"));
    set("ADDRESS5", text("曙第一ビル4階"));
    set("TEL", text("042-500-1234"));
    set("FAX", text("042-500-1235"));
    set("TAX_RITSU", yen(5));
    set("K_SHIMEBI", text("末日"));
    set("K_HASU_TANKA", text("四捨五入"));
    set("K_HASU_KIN_TOTAL", text("四捨五入"));
    set("HI_TEATE_BUNBO", text("所定労働時間"));
    set("SYOTEI_JIKAN_HI", yen(8));
    set("SEIKYU_BIKOU", text("お振込手数料は貴社にてご負担くださいますようお願い申し上げます。"));
    set("KYUYO_BIKOU", text("今月もご苦労様でした。"));
    set("SAMPLE_FLG", text("サンプル"));
    set("KISYU", day(2013, 4, 1));
    set("KIMATSU", day(2014, 3, 31));
    // Ends the edit of the current row, so the commit below has a posted row to write to T_KAISYA.
    company.post();
    QString error;
    // On failure, error holds the commit's message, which becomes the SampleError thrown to the
    // caller.
    if (!data::commitDataSets(c, {{&company, QStringLiteral("T_KAISYA")}}, &error))
        throw SampleError(error);
}

// Writes materials, allowances, deductions, qualifications and daily remarks, and records each id
// in keys by code. Remarks are the exception: they have no code. All five tables are saved at once
// at the end.
void writeSimpleMasters(db::Connection &c, MasterKeys &keys)
{
    NewRows buzai(c, QStringLiteral("T_BUZAI"));
    // Prices and costs are kept as strings and passed through number(). A null tax kind leaves
    // KAZEI_KUBUN empty.
    struct Material {
        const char *cd, *name, *unit, *price, *cost, *tax;
    };
    for (const Material &m : std::initializer_list<Material>{
             {"01", "カラーコーン", "本", "100", "30", nullptr},
             {"02", "コーンバー", "本", "50", "15", nullptr},
             {"03", "誘導灯", "本", "150", "40", nullptr},
             {"04", "無線機", "台", "500", "120", nullptr},
             {"05", "工事用看板", "枚", "300", "80", nullptr},
             {"06", "保安灯", "台", "200", "60", nullptr},
             {"07", "ガードマン人形", "体", "1200", "400", nullptr},
             {"08", "駐車券", "枚", "210", "210", "非課税"},
         }) {
        // Maps the material code to BUZAI_ID. Code "08" is the only non-taxable material, and its
        // cost equals its price.
        keys.buzai.insert(QString::fromLatin1(m.cd),
                          buzai.add("BUZAI_ID", "STR_GET_BUZAI_ID",
                                    {{"BUZAI_CD", text(m.cd)}, {"BUZAI_NAME", text(m.name)}, {"TANI", text(m.unit)},
                                     {"TANKA", number(m.price)}, {"G_TANKA", number(m.cost)},
                                     {"KAZEI_KUBUN", m.tax ? text(m.tax) : Value()}})); // taxable: empty, as the editor stores it
    }

    NewRows teate(c, QStringLiteral("T_TEATE"));
    // The three kinds are stored as text in KIKAN_KUBUN, CHINGIN_KUBUN and KAZEI_KUBUN; amount
    // becomes KINGAKU.
    struct Allowance {
        const char *cd, *name, *period, *wageBase, *amount, *tax;
    };
    // These amounts are the master defaults; guard rows carry amounts of their own. Code "06" is
    // the only monthly allowance among those the guards hold.
    for (const Allowance &a : std::initializer_list<Allowance>{
             {"01", "現場手当", "日別", "対象", "500", "課税"},
             {"02", "資格手当", "日別", "対象", "300", "課税"},
             {"03", "交通費", "日別", "対象外", "0", "非課税"},
             {"04", "夜勤手当", "日別", "対象", "1000", "課税"},
             {"05", "隊長手当", "日別", "対象", "1000", "課税"},
             {"06", "住宅手当", "月別", "対象外", "10000", "課税"},
             {"07", "皆勤手当", "月別", "対象外", "5000", "課税"},
             {"08", "食事手当", "日別", "対象外", "500", "課税"},
         }) {
        // writeGuards resolves each guard's allowance codes through keys.teate.
        keys.teate.insert(QString::fromLatin1(a.cd),
                          teate.add("TEATE_ID", "STR_GET_TEATE_ID",
                                    {{"TEATE_CD", text(a.cd)}, {"TEATE_NAME", text(a.name)}, {"KIKAN_KUBUN", text(a.period)},
                                     {"CHINGIN_KUBUN", text(a.wageBase)}, {"KINGAKU", number(a.amount)},
                                     {"KAZEI_KUBUN", text(a.tax)}}));
    }

    NewRows kojo(c, QStringLiteral("T_KOJO"));
    // amount becomes KINGAKU. Code "04" is listed at 0, and the deductions the guards hold carry
    // their own amounts.
    struct Deduction {
        const char *cd, *name, *amount;
    };
    for (const Deduction &d : std::initializer_list<Deduction>{
             {"01", "制服貸与料", "2000"}, {"02", "寮費", "30000"}, {"03", "親睦会費", "1000"}, {"04", "前払金", "0"}}) {
        // writeGuards resolves each guard's deduction codes through keys.kojo.
        keys.kojo.insert(QString::fromLatin1(d.cd),
                         kojo.add("KOJO_ID", "STR_GET_KOJO_ID",
                                  {{"KOJO_CD", text(d.cd)}, {"KOJO_NAME", text(d.name)}, {"KINGAKU", number(d.amount)}}));
    }

    NewRows shikaku(c, QStringLiteral("T_SHIKAKU"));
    struct Qualification {
        // Null exam and grade leave KENTEI_SYU and KENTEI_KYU empty.
        const char *cd, *name, *exam, *grade; // examination kind and grade: none for other qualifications
    };
    // Codes 01 to 04 each give an exam kind and grade; 05 and 06 give neither.
    for (const Qualification &q : std::initializer_list<Qualification>{
             {"01", "施設警備業務検定2級", "施設", "2級"}, {"02", "交通誘導警備業務検定2級", "交通誘導", "2級"},
             {"03", "交通誘導警備業務検定1級", "交通誘導", "1級"}, {"04", "雑踏警備業務検定2級", "雑踏", "2級"},
             {"05", "警備員指導教育責任者（1号）", nullptr, nullptr}, {"06", "普通自動車免許", nullptr, nullptr}}) {
        // writeGuards resolves each guard's qualification codes through keys.shikaku.
        keys.shikaku.insert(QString::fromLatin1(q.cd),
                            shikaku.add("SHIKAKU_ID", "STR_GET_SHIKAKU_ID",
                                        {{"SHIKAKU_CD", text(q.cd)}, {"SHIKAKU_NAME", text(q.name)},
                                         {"KENTEI_SYU", q.exam ? text(q.exam) : Value()},
                                         {"KENTEI_KYU", q.grade ? text(q.grade) : Value()}}));
    }

    NewRows remarks(c, QStringLiteral("T_J_BIKOU"));
    // Remarks carry only their text, with no code, so their ids are not kept in keys.
    for (const char *r : {"雨天中止", "延長", "交代要員", "研修", "早出", "欠員補充"})
        remarks.add("J_BIKOU_ID", "STR_GET_J_BIKOU_ID", {{"J_BIKOU", text(r)}});

    // Saves only after all five loops, so each table's rows are passed to save together.
    save(c, {&buzai, &teate, &kojo, &shikaku, &remarks});
}

// The company-wide catalogues the sites copy their categories from.
void writeCatalogues(db::Connection &c)
{
    // Pay categories: for each kind of shift, its hours, breaks, the source of its wage rates and
    // its premium multipliers.
    NewRows pay(c, QStringLiteral("T_K_KUBUN"));
    struct Pay {
        // The breaks are given as day and night parts and their total; in the 24-hour row, 1 + 2 =
        // 3.
        const char *cd, *name, *basic, *dayBreak, *nightBreak, *totalBreak, *monthly, *daily, *hourly, *fixedDay, *fixedHour;
        // Sets how one shift counts toward days worked. The 24-hour row counts as 2 勤, and row 09
        // counts as 0.5 日.
        const char *paidBreak, *countKind, *count, *countUnit;
    };
    // Rate sources written into TANI_GEKKYU, TANI_NIKKYU and TANI_JIKYU. Rows that name a fixed
    // rate instead carry it in HI_TANKA1 or JIKAN_TANKA1, and the others leave both empty.
    const char *guardMonthly = "隊員の月給";
    const char *guardDaily = "隊員の日給";
    const char *guardHourly = "隊員の時給";
    // Each fixed hourly rate is the fixed daily rate divided by the basic hours minus the break:
    // 9000 / (8 − 1) = 1285.7143, 11000 / 7 = 1571.4286 and 7000 / 7 = 1000.
    for (const Pay &p : std::initializer_list<Pay>{
             {"01", "日勤", "8", "1", nullptr, "1", guardMonthly, guardDaily, guardHourly, nullptr, nullptr, nullptr, "日勤", "1", "日"},
             {"02", "夜勤", "8", nullptr, "1", "1", guardMonthly, guardDaily, guardHourly, nullptr, nullptr, nullptr, "夜勤", "1", "勤"},
             {"03", "当務（24時間）", "16", "1", "2", "3", guardMonthly, guardDaily, guardHourly, nullptr, nullptr, nullptr, "当勤", "2", "勤"},
             {"04", "交通誘導 日勤", "8", "1", nullptr, "1", guardMonthly, guardDaily, "固定日給", "9000", "1285.7143", nullptr, "日勤", "1", "日"},
             {"05", "交通誘導 夜間", "8", nullptr, "1", "1", guardMonthly, guardDaily, "固定日給", "11000", "1571.4286", nullptr, "夜勤", "1", "勤"},
             {"06", "巡回", "2", nullptr, nullptr, nullptr, "固定時給", "固定時給", "固定時給", nullptr, "1200", nullptr, "巡回", "1", "回"},
             {"07", "イベント", "8", "1", nullptr, "1", guardMonthly, guardDaily, guardHourly, nullptr, nullptr, "●", "日勤", "1", "日"},
             {"08", "研修", "8", "1", nullptr, "1", "固定日給", "固定日給", "固定日給", "7000", "1000", nullptr, "研修", "1", "日"},
             {"09", "警乗", "4", nullptr, nullptr, nullptr, guardMonthly, guardDaily, guardHourly, nullptr, nullptr, nullptr, "その他", "0.5", "日"},
         }) {
        // Null entries become empty values, not zero.
        auto optional = [](const char *v) { return v ? number(v) : Value(); };
        // Every row gets the same multipliers: base and early start 1, overtime 1.25, late night
        // 0.25 and holiday 0.35. The late-night window runs from 22:00 to 05:00, across midnight.
        pay.add("K_KUBUN_ID", "STR_GET_K_KUBUN_ID",
                {{"K_KUBUN_CD", text(p.cd)}, {"K_KUBUN_NAME", text(p.name)}, {"KIHON_JIKAN", number(p.basic)},
                 {"KYUKEI_JIKAN_D", optional(p.dayBreak)}, {"KYUKEI_JIKAN_N", optional(p.nightBreak)},
                 {"KYUKEI_JIKAN", optional(p.totalBreak)},
                 {"TANI_GEKKYU", text(p.monthly)}, {"TANI_NIKKYU", text(p.daily)}, {"TANI_JIKYU", text(p.hourly)},
                 {"HI_TANKA1", optional(p.fixedDay)}, {"JIKAN_TANKA1", optional(p.fixedHour)}, {"K_KIHON_RITSU", number("1")},
                 {"K_HAYADE_RITSU", number("1")}, {"K_ZANGYO_RITSU", number("1.25")}, {"K_SHINYA_RITSU", number("0.25")},
                 {"K_KYUJITSU_RITSU", number("0.35")}, {"K_KYUKEI_CAL_FLG", p.paidBreak ? text(p.paidBreak) : Value()},
                 {"SHINYA_S_TIME", Value(QTime(22, 0))}, {"SHINYA_E_TIME", Value(QTime(5, 0))},
                 {"NISSU_KUBUN", text(p.countKind)}, {"NISSU", number(p.count)}, {"NISSU_TANI", text(p.countUnit)}});
    }

    // Billing categories: the price per unit, the overtime price, and the basic and break hours
    // for each kind of shift.
    NewRows billing(c, QStringLiteral("T_S_KUBUN"));
    struct Billing {
        // On the per-hour rows, overtime is 1.25 times the price: 2000 gives 2500, 2300 gives
        // 2875, and 2200 gives 2750.
        const char *cd, *name, *price, *unit, *overtime, *basic, *breakHours, *billedBreak;
    };
    // The 24-hour row bills per day on 21 basic hours plus 3 hours of break; row 09 bills nothing.
    for (const Billing &b : std::initializer_list<Billing>{
             {"01", "日勤", "2000", "円/時間", "2500", "8", "1", nullptr},
             {"02", "夜勤", "2300", "円/時間", "2875", "8", "1", nullptr},
             {"03", "当務（24時間）", "42000", "円/日", "0", "21", "3", nullptr},
             {"04", "交通誘導 日勤", "16500", "円/日", "2500", "8", "1", nullptr},
             {"05", "交通誘導 夜間", "19800", "円/日", "3000", "8", "1", nullptr},
             {"06", "巡回", "4500", "円/回", "0", "1", "0", nullptr},
             {"07", "常駐（月額）", "480000", "円/月", "2500", "8", "1", nullptr},
             {"08", "イベント", "2200", "円/時間", "2750", "8", "1", "●"},
             {"09", "研修（請求なし）", "0", "円/日", "0", "8", "1", nullptr},
             {"10", "警乗", "12000", "円/回", "3000", "4", "0", nullptr},
             {"11", "日勤（日額）", "18000", "円/日", "2300", "8", "1", nullptr},
         }) {
        // Every row is written for 平日, and only row 08 sets S_KYUKEI_CAL_FLG.
        billing.add("S_KUBUN_ID", "STR_GET_S_KUBUN_ID",
                    {{"S_KUBUN_CD", text(b.cd)}, {"S_KUBUN_NAME", text(b.name)}, {"KYUJITSU_KUBUN", text("平日")},
                     {"TANKA", number(b.price)}, {"TANI", text(b.unit)}, {"ZANGYO_TANKA", number(b.overtime)},
                     {"KIHON_JIKAN", number(b.basic)}, {"KYUKEI_JIKAN", number(b.breakHours)},
                     {"S_KYUKEI_CAL_FLG", b.billedBreak ? text(b.billedBreak) : Value()}});
    }
    // Neither catalogue records its ids in keys.
    save(c, {&pay, &billing});
}

// Writes the customers with their invoice settings and records each CUST_ID by code in
// keys.customer.
void writeCustomers(db::Connection &c, MasterKeys &keys)
{
    NewRows customers(c, QStringLiteral("T_CUSTMOR"));
    struct Customer {
        // closing is 末日 or a day of the month. rounding, tax and total are written as text into
        // HASU_SYORI, TAX_KUBUN and TAX_OUT.
        const char *cd, *name, *kana, *zip, *pref, *city, *town, *block, *tel, *closing, *rounding, *tax, *total, *person;
    };
    // Closing days, rounding modes and tax treatment vary between the customers.
    for (const Customer &x : std::initializer_list<Customer>{
             {"001", "東和不動産株式会社", "トウワフドウサン", "160-0023", "東京都", "新宿区", "西新宿", "三丁目2番11号", "03-5300-2101", "末日", "四捨五入", "税抜き", "税込み合計", "総務部 管財課"},
             {"002", "株式会社みなと建設", "ミナトケンセツ", "231-0023", "神奈川県", "横浜市中区", "山下町", "12番地", "045-600-3302", "20", "切捨て", "税抜き", "税込み合計", "工事部"},
             {"003", "青葉市役所", "アオバシヤクショ", "190-8501", "東京都", "青葉市", "本町", "一丁目1番1号", "042-520-1111", "末日", "切捨て", "税込み", "税込み合計", "財務課 契約係"},
             {"004", "株式会社さくらモール", "サクラモール", "192-0083", "東京都", "八王子市", "旭町", "5番8号", "042-640-4404", "15", "四捨五入", "税抜き", "税抜き合計", "施設管理室"},
             {"005", "北斗電機工業株式会社", "ホクトデンキコウギョウ", "206-0011", "東京都", "多摩市", "関戸", "四丁目19番5号", "042-370-5505", "25", "切上げ", "税抜き", "税込み合計", "総務課"},
             {"006", "医療法人 緑風会", "リョクフウカイ", "187-0002", "東京都", "小平市", "花小金井", "六丁目3番1号", "042-460-6606", "末日", "四捨五入", "税込み", "税込み合計", "事務長"},
             {"007", "株式会社イベントプラン東京", "イベントプラントウキョウ", "150-0002", "東京都", "渋谷区", "渋谷", "二丁目22番3号", "03-5400-7707", "10", "四捨五入", "税抜き", "税込み合計", "制作部"},
             {"008", "大和倉庫運輸株式会社", "ヤマトソウコウンユ", "210-0005", "神奈川県", "川崎市川崎区", "東田町", "8番地", "044-200-8808", "20", "切捨て", "税抜き", "税込み合計", "業務部"},
         }) {
        // The honorific, contact, invoice layouts, page settings and item and remark column
        // captions are the same for every customer. SEIKYUSAKI joins the name and department with
        // a full-width space.
        keys.customer.insert(
            QString::fromLatin1(x.cd),
            customers.add("CUST_ID", "STR_GET_CUST_ID",
                          {{"CUST_CD", text(x.cd)}, {"CUST_NAME", text(x.name)}, {"CUST_NAME_KANA", reading(x.kana)},
                           {"KEISYO", text("御中")}, {"YUBIN", text(x.zip)}, {"ADDRESS1", text(x.pref)},
                           {"ADDRESS2", text(x.city)}, {"ADDRESS3", text(x.town)}, {"ADDRESS4", text(x.block)},
                           {"TEL", text(x.tel)}, {"TANTO", text("営業部 杉本")}, {"SHIMEBI", text(x.closing)},
                           // The addressee names the company before its department, as invoices need.
                           {"SEIKYUSAKI", Value(QString::fromUtf8(x.name) + QStringLiteral("　") + QString::fromUtf8(x.person))},
                           {"HASU_SYORI", text(x.rounding)},
                           {"SEIKYU_FORMAT", text("A4縦")}, {"SEIKYU_MEISAI_FORMAT", text("A4縦")},
                           {"TAX_KUBUN", text(x.tax)}, {"TAX_OUT", text(x.total)}, {"S_PRINT_PAGE", text("合計・明細")},
                           {"S_KAI_PAGE", text("業務ごと")}, {"S_HINMEI1", text("業務名")}, {"S_HINMEI2", text("警備内容")},
                           {"S_BIKOU1", text("中止")}, {"S_BIKOU2", text("備考")}, {"S_ADDRESS", text("あり")}}));
    }
    // Saves the customer table after the loop has added all its rows.
    save(c, {&customers});
}

} // namespace

// Writes every master the sample needs, in the order the lookups in keys require.
void writeMasters(db::Connection &connection, MasterKeys &keys)
{
    // Duty categories are not written here; they must already exist in T_G_KUBUN, and their
    // code-to-id pairs are read into keys.
    db::Statement duty(connection, QStringLiteral("SELECT G_KUBUN_CD, G_KUBUN_ID FROM T_G_KUBUN"));
    duty.open();
    while (duty.fetch())
        keys.dutyCategory.insert(duty.value(0).toText(), duty.value(1).toText());
    writeCompany(connection);
    writeSimpleMasters(connection, keys);
    writeCatalogues(connection);
    // Customers come before guards, and their ids stay in keys.customer for the caller.
    writeCustomers(connection, keys);
    // Comes last, because it resolves qualifications, duty categories, allowances and deductions
    // through the keys filled above.
    writeGuards(connection, keys);
}

} // namespace tamarack::work_records::sample
