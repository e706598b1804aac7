// Shows every window of the simple masters, the calendar, the address search and the
// renumbering dialog over a throwaway database and saves a screenshot of each into the
// folder given as the argument. Run under a display (Xvfb) to look at the windows.
#include "data/DMdb_lookup.h"
#include "data/DMdb_m.h"
#include "data/Keys.h"
#include "data/Provider.h"
#include "data/Schema.h"
#include "data/settings/Config.h"
#include "db/Statement.h"
#include "masters/ui/Fbuzai.h"
#include "masters/ui/Fcode_update.h"
#include "masters/ui/Fj_bikou.h"
#include "masters/SiteRules.h"
#include "masters/ui/Fg_kubun_list.h"
#include "masters/ui/Fg_kubun_sub.h"
#include "masters/ui/Fgenba_sub.h"
#include "masters/ui/Fkubun_read.h"
#include "masters/ui/Fkaisya_sub.h"
#include "masters/ui/Fkojo.h"
#include "masters/ui/Frate_kubun.h"
#include "ui/FormDialog.h"
#include "masters/ui/Fshikaku.h"
#include "masters/ui/Fteate.h"
#include "support/TempDatabase.h"
#include "ui/CalendarDialog.h"
#include "ui/ChildWindows.h"
#include "ui/Session.h"
#include "ui/ZipSearchDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

using namespace tamarack;

namespace {

// The output folder, set in main and read by save().
QString g_out;

// Ten rounds of event processing with 20 ms sleeps. The widget argument is not used.
void settle(QWidget *w)
{
    for (int i = 0; i < 10; ++i) {
        QApplication::processEvents();
        QThread::msleep(20);
    }
    Q_UNUSED(w);
}

// Grabs the widget into a PNG named after it in g_out and logs the path. A repeated name
// overwrites the earlier file.
void save(QWidget *w, const QString &name)
{
    settle(w);
    const QString path = QDir(g_out).filePath(name + QStringLiteral(".png"));
    w->grab().save(path);
    qInfo("%s", qPrintable(path));
}

// mid(2) drops the "T_" prefix. For T_BUZAI each row draws a key from STR_GET_BUZAI_ID and runs
// INSERT INTO T_BUZAI (BUZAI_ID, BUZAI_CD, ...) VALUES (:ID, :BUZAI_CD, ...). Empty cells become
// NULL, and each row must have at least as many cells as there are columns.
void insert(db::Connection &c, const QString &table, const QStringList &columns, const QList<QStringList> &rows)
{
    const QString subject = table.mid(2);
    for (const QStringList &row : rows) {
        QStringList marks;
        data::Params params{{QStringLiteral("ID"), Value(drawKey(c, QStringLiteral("STR_GET_%1_ID").arg(subject)))}};
        for (int i = 0; i < columns.size(); ++i) {
            marks << u':' + columns[i];
            params.emplace_back(columns[i], row[i].isEmpty() ? Value() : Value(row[i]));
        }
        db::exec(c, QStringLiteral("INSERT INTO %1 (%2_ID, %3) VALUES (:ID, %4)")
                        .arg(table, subject, columns.join(u", "), marks.join(u", ")), params);
    }
}

// Writes the masters, one customer, one site with its own copies of the categories, materials and
// allowance, and a few postcodes to the ZIP database. Later code opens rows by keys such as
// "0000000002", so the generators must hand out keys in row order starting at "0000000001".
void fill(db::Connection &c, db::Connection &zip)
{
    const QStringList buzai{QStringLiteral("BUZAI_CD"), QStringLiteral("BUZAI_NAME"), QStringLiteral("KAZEI_KUBUN"),
                            QStringLiteral("TANI"), QStringLiteral("TANKA"), QStringLiteral("G_TANKA"), QStringLiteral("BIKOU")};
    insert(c, QStringLiteral("T_BUZAI"), buzai,
           {{u"001"_qs, u"カラーコーン"_qs, {}, u"本"_qs, u"300"_qs, u"120"_qs, u"赤白"_qs},
            {u"002"_qs, u"コーンバー"_qs, {}, u"本"_qs, u"250"_qs, u"90"_qs, {}},
            {u"003"_qs, u"バリケード"_qs, {}, u"台"_qs, u"1500"_qs, u"800"_qs, u"折りたたみ式"_qs},
            {u"004"_qs, u"誘導灯"_qs, u"非課税"_qs, u"本"_qs, u"1234567.5"_qs, u"400"_qs, {}},
            {u"005"_qs, u"工事看板"_qs, {}, u"枚"_qs, u"2000"_qs, {}, u"「工事中」表示"_qs}});
    // A %1 pattern is filled with the table's subject. For example, cols("SHIKAKU") gives
    // SHIKAKU_CD, SHIKAKU_NAME and BIKOU, and BIKOU passes through unchanged.
    const QStringList code3{QStringLiteral("%1_CD"), QStringLiteral("%1_NAME"), QStringLiteral("BIKOU")};
    auto cols = [&](const QString &s) {
        QStringList out;
        for (const QString &c3 : code3)
            out << (c3.contains(u'%') ? c3.arg(s) : c3);
        return out;
    };
    insert(c, QStringLiteral("T_SHIKAKU"), cols(u"SHIKAKU"_qs),
           {{u"01"_qs, u"交通誘導警備業務検定1級"_qs, {}}, {u"02"_qs, u"交通誘導警備業務検定2級"_qs, u"更新要"_qs},
            {u"03"_qs, u"施設警備業務検定2級"_qs, {}}});
    insert(c, QStringLiteral("T_KOJO"), cols(u"KOJO"_qs),
           {{u"01"_qs, u"制服貸与料"_qs, {}}, {u"02"_qs, u"寮費"_qs, u"月額"_qs}, {u"03"_qs, u"前払金"_qs, {}}});
    insert(c, QStringLiteral("T_TEATE"),
           {QStringLiteral("TEATE_CD"), QStringLiteral("TEATE_NAME"), QStringLiteral("KAZEI_KUBUN"), QStringLiteral("KIKAN_KUBUN"),
            QStringLiteral("CHINGIN_KUBUN"), QStringLiteral("BIKOU")},
           {{u"01"_qs, u"通勤手当"_qs, u"非課税"_qs, u"日別"_qs, u"対象外"_qs, {}},
            {u"02"_qs, u"資格手当"_qs, u"課税"_qs, u"月別"_qs, u"対象"_qs, u"検定合格者"_qs},
            {u"03"_qs, u"夜勤手当"_qs, u"課税"_qs, u"日別"_qs, u"対象"_qs, {}}});
    insert(c, QStringLiteral("T_K_KUBUN"),
           {QStringLiteral("K_KUBUN_CD"), QStringLiteral("K_KUBUN_NAME"), QStringLiteral("NISSU_KUBUN"), QStringLiteral("NISSU"),
            QStringLiteral("NISSU_TANI"), QStringLiteral("KIHON_JIKAN"), QStringLiteral("KYUKEI_JIKAN_D"),
            QStringLiteral("KYUKEI_JIKAN_N"), QStringLiteral("KYUKEI_JIKAN"), QStringLiteral("K_KYUKEI_CAL_FLG"),
            QStringLiteral("TANI_GEKKYU"), QStringLiteral("TANI_NIKKYU"), QStringLiteral("TANI_JIKYU"), QStringLiteral("HI_TANKA1"),
            QStringLiteral("JIKAN_TANKA1"), QStringLiteral("K_KIHON_RITSU"), QStringLiteral("K_ZANGYO_RITSU"),
            QStringLiteral("K_SHINYA_RITSU"), QStringLiteral("K_KYUJITSU_RITSU"), QStringLiteral("BIKOU")},
           {{u"01"_qs, u"日勤"_qs, u"日勤"_qs, u"1"_qs, u"日"_qs, u"8"_qs, u"1"_qs, {}, u"1"_qs, {}, u"隊員の月給"_qs,
             u"隊員の日給"_qs, u"隊員の時給"_qs, u"9000"_qs, u"1285.7142"_qs, u"1"_qs, u"1.25"_qs, u"1.25"_qs, u"1.35"_qs, {}},
            {u"02"_qs, u"夜勤"_qs, u"夜勤"_qs, u"1"_qs, u"日"_qs, u"8"_qs, {}, u"1"_qs, u"1"_qs, u"●"_qs, u"隊員の月給"_qs,
             u"固定日給"_qs, u"固定時給"_qs, u"10000"_qs, u"1250"_qs, u"1"_qs, u"1.25"_qs, u"1.5"_qs, u"1.35"_qs, u"22時～翌5時"_qs}});
    // There is no WHERE clause, so both categories get the same night hours.
    db::exec(c, u"UPDATE T_K_KUBUN SET SHINYA_S_TIME = TIME '22:00:00', SHINYA_E_TIME = TIME '05:00:00'"_qs);
    insert(c, QStringLiteral("T_S_KUBUN"),
           {QStringLiteral("S_KUBUN_CD"), QStringLiteral("S_KUBUN_NAME"), QStringLiteral("KIHON_JIKAN"), QStringLiteral("KYUKEI_JIKAN"),
            QStringLiteral("S_KYUKEI_CAL_FLG"), QStringLiteral("TANKA"), QStringLiteral("TANI"), QStringLiteral("ZANGYO_TANKA"),
            QStringLiteral("BIKOU")},
           {{u"01"_qs, u"交通誘導・日勤"_qs, u"8"_qs, u"1"_qs, {}, u"16000"_qs, u"円/日"_qs, u"2500"_qs, {}},
            {u"02"_qs, u"施設警備・夜勤"_qs, u"12"_qs, u"2"_qs, u"●"_qs, u"24000"_qs, u"円/日"_qs, u"2800"_qs, u"仮眠2時間"_qs}});
    // The customer's key is written directly, not drawn from a generator, and the site below
    // refers to it.
    db::exec(c, u"INSERT INTO T_CUSTMOR (CUST_ID, CUST_CD, CUST_NAME, SHIMEBI, HASU_SYORI) "
                "VALUES ('0000000001', '001', '髙橋建設株式会社', '20', '切捨て')"_qs);
    // G_KUBUN_ID takes the smallest key already in T_G_KUBUN in the new database. MIN over an
    // empty table would store NULL.
    db::exec(c, u"INSERT INTO T_GENBA (GENBA_ID, GENBA_CD, GENBA_NAME, GENBA_NAME_KANA, CUST_ID, SHIMEBI, HASU_SYORI, "
                "G_KUBUN_ID, END_FLG, HITSUYO_SU, GENBA_WORK, TOKUTEI_FLG, YUBIN, ADDRESS1, ADDRESS2, ADDRESS3) VALUES "
                "('0000000001', '0001', '渋谷駅前再開発工事', 'しぶやえきまえ', '0000000001', '20', '切捨て', "
                "(SELECT MIN(G_KUBUN_ID) FROM T_G_KUBUN), '契約期間中', 3, '交通誘導（片側交互通行）', '要資格', '150-0002', "
                "'東京都', '渋谷区', '渋谷')"_qs);
    // The database holds a single site, so this unfiltered UPDATE touches only site 0000000001.
    db::exec(c, u"UPDATE T_GENBA SET START_TIME = TIMESTAMP '1899-12-31 08:00:00', END_TIME = TIMESTAMP '1899-12-31 17:00:00', "
                "START_DATE = DATE '2013-04-01', END_DATE = DATE '2014-03-31', HAICHI_SYU = '交通誘導', "
                "HAICHI_RIYU = '公安委員会指定路線', HAICHI_KEN = '東京都', HAICHI_SU = 1"_qs);
    // Key 0000000002 is the second qualification inserted, code "02", the one the qualification
    // editor later opens.
    db::exec(c, u"UPDATE T_SHIKAKU SET KENTEI_SYU = '交通誘導', KENTEI_KYU = '2級' WHERE SHIKAKU_ID = '0000000002'"_qs);
    // Copies every billing category to the site, reusing each catalogue key as the site row's key.
    db::exec(c, u"INSERT INTO T_G_S_KUBUN (G_S_KUBUN_ID, GENBA_ID, G_S_KUBUN_CD, G_S_KUBUN_NAME, KIHON_JIKAN, KYUKEI_JIKAN, TANKA, "
                "TANI, ZANGYO_TANKA) SELECT S_KUBUN_ID, '0000000001', S_KUBUN_CD, S_KUBUN_NAME, KIHON_JIKAN, KYUKEI_JIKAN, TANKA, "
                "TANI, ZANGYO_TANKA FROM T_S_KUBUN"_qs);
    // Copies the wage categories to the site in the same way, keeping their keys and night hours.
    db::exec(c, u"INSERT INTO T_G_K_KUBUN (G_K_KUBUN_ID, GENBA_ID, G_K_KUBUN_CD, G_K_KUBUN_NAME, NISSU_KUBUN, NISSU, NISSU_TANI, "
                "KIHON_JIKAN, KYUKEI_JIKAN_D, KYUKEI_JIKAN, TANI_GEKKYU, TANI_NIKKYU, TANI_JIKYU, HI_TANKA1, JIKAN_TANKA1, "
                "K_KIHON_RITSU, K_ZANGYO_RITSU, SHINYA_S_TIME, SHINYA_E_TIME) SELECT K_KUBUN_ID, '0000000001', K_KUBUN_CD, "
                "K_KUBUN_NAME, NISSU_KUBUN, NISSU, NISSU_TANI, KIHON_JIKAN, KYUKEI_JIKAN_D, KYUKEI_JIKAN, TANI_GEKKYU, "
                "TANI_NIKKYU, TANI_JIKYU, HI_TANKA1, JIKAN_TANKA1, K_KIHON_RITSU, K_ZANGYO_RITSU, SHINYA_S_TIME, SHINYA_E_TIME "
                "FROM T_K_KUBUN"_qs);
    // Material 0000000001 is code 001. The amounts are 4 × 300 = 1200 and 4 × 120 = 480.
    db::exec(c, u"INSERT INTO T_G_BUZAI (G_BUZAI_ID, GENBA_ID, BUZAI_ID, SU, TANI, TANKA, G_TANKA, KINGAKU, G_KINGAKU) "
                "VALUES ('0000000001', '0000000001', '0000000001', 4, '本', 300, 120, 1200, 480)"_qs);
    // Material 0000000003 is code 003. The amounts are 2 × 1500 = 3000 and 2 × 800 = 1600.
    db::exec(c, u"INSERT INTO T_G_BUZAI_TSUKI (G_BUZAI_TSUKI_ID, GENBA_ID, BUZAI_ID, SU, TANI, TANKA, G_TANKA, KINGAKU, G_KINGAKU) "
                "VALUES ('0000000001', '0000000001', '0000000003', 2, '台', 1500, 800, 3000, 1600)"_qs);
    // Allowance 0000000003 is the third row inserted, code "03".
    db::exec(c, u"INSERT INTO T_G_TEATE (G_TEATE_ID, GENBA_ID, TEATE_ID, OUT_KUBUN, KINGAKU) "
                "VALUES ('0000000001', '0000000001', '0000000003', '全員', 500)"_qs);
    // The subject here is "J_BIKOU", so the key column is J_BIKOU_ID and the generator is
    // STR_GET_J_BIKOU_ID.
    insert(c, QStringLiteral("T_J_BIKOU"), {QStringLiteral("J_BIKOU")},
           {{u"雨天のため中止"_qs}, {u"交通誘導（片側交互通行）"_qs}, {u"現場責任者に報告済み"_qs}});
    const QList<QStringList> zips{{u"100-0001"_qs, u"東京都"_qs, u"千代田区"_qs, u"千代田"_qs},
                                  {u"150-0001"_qs, u"東京都"_qs, u"渋谷区"_qs, u"神宮前"_qs},
                                  {u"150-0002"_qs, u"東京都"_qs, u"渋谷区"_qs, u"渋谷"_qs},
                                  {u"150-0011"_qs, u"東京都"_qs, u"渋谷区"_qs, u"東"_qs},
                                  {u"150-0012"_qs, u"東京都"_qs, u"渋谷区"_qs, u"広尾"_qs}};
    // These rows go to the separate ZIP connection. Four of them are under 渋谷区 and one is under
    // 千代田区.
    for (const QStringList &z : zips)
        db::exec(zip, u"INSERT INTO T_ZIP (ZIPCODE, TODOUHUKEN, SIKUTYOUSON, TYOUIKI) VALUES (:A, :B, :C, :D)"_qs,
                 {{u"A"_qs, Value(z[0])}, {u"B"_qs, Value(z[1])}, {u"C"_qs, Value(z[2])}, {u"D"_qs, Value(z[3])}});
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    g_out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QDir().mkpath(g_out);
    // Settings, grids and both databases live in a temporary folder, which is removed when main
    // returns.
    QTemporaryDir dir;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.filePath(u"config"_qs));
    qputenv("TAMARACK_HOME", dir.path().toUtf8());

    settings::Config config = settings::Config::defaults();
    config.path.GRID_PATH = dir.filePath(u"grids"_qs);
    data::DM_db_m dm;
    createBusinessDatabase(dm.SQLC_DB, test::embeddedParams(dir.filePath(u"DATA.FDB"_qs)));
    createZipDatabase(dm.SQLC_ZIP, test::embeddedParams(dir.filePath(u"ZIP.FDB"_qs)));
    // The data is filled before the lookups are opened, so they load these rows.
    fill(dm.SQLC_DB, dm.SQLC_ZIP);
    data::DM_db_lookup lookup(dm.SQLC_DB);
    lookup.openAll();
    ui::Session session(config, dm, lookup);

    // Modal windows are shown, photographed and closed.
    QString shotName;
    std::function<void(QDialog &)> prepare;
    // Unlike the other scripts, the step runs before the screenshot and the runner does not clear
    // it. Every dialog reports Rejected, so nothing shown is accepted.
    session.modalRunner = [&](QDialog &d) {
        d.show();
        d.activateWindow();
        if (prepare)
            prepare(d);
        save(&d, shotName);
        d.hide();
        return int(QDialog::Rejected);
    };

    QMainWindow main;
    auto *area = new QMdiArea;
    main.setCentralWidget(area);
    main.resize(1366, 768);
    main.setWindowTitle(u"Tamarack"_qs);
    main.show();

    // Opens the window as an MDI child, photographs the whole main window, then closes the child
    // and lets the close finish before the next one.
    auto browse = [&](const QString &name, auto make) {
        QWidget *w = ui::showChildWindow(area, name, make);
        save(&main, name);
        w->close();
        settle(&main);
    };
    browse(u"F_buzai"_qs, [] { return new masters::TF_buzai; });
    browse(u"F_shikaku"_qs, [] { return new masters::TF_shikaku; });
    browse(u"F_teate"_qs, [] { return new masters::TF_teate; });
    browse(u"F_kojo"_qs, [] { return new masters::TF_kojo; });
    browse(u"F_k_kubun"_qs, [] { return new masters::TF_k_kubun; });
    browse(u"F_s_kubun"_qs, [] { return new masters::TF_s_kubun; });

    // The editor pointer is taken by value, so each editor is destroyed when this call returns. An
    // empty key selects insert mode.
    auto edit = [&](auto editor, const QString &key, const QString &code, const QString &name) {
        editor->setKey(key);
        editor->setOpeningCode(code);
        editor->setInsertMode(key.isEmpty());
        shotName = name;
        editor->run();
    };
    edit(std::make_unique<masters::TF_buzai_sub>(), u"0000000001"_qs, u"001"_qs, u"F_buzai_sub"_qs);
    edit(std::make_unique<masters::TF_shikaku_sub>(), u"0000000002"_qs, u"02"_qs, u"F_shikaku_sub"_qs);
    edit(std::make_unique<masters::TF_teate_sub>(), u"0000000001"_qs, u"01"_qs, u"F_teate_sub"_qs);
    edit(std::make_unique<masters::TF_kojo_sub>(), QString(), QString(), u"F_kojo_sub_new"_qs);
    // This editor opens by key alone, with an empty code.
    edit(std::make_unique<masters::TF_j_bikou_sub>(), u"0000000001"_qs, QString(), u"F_j_bikou_sub"_qs);
    edit(std::make_unique<masters::TF_k_kubun_sub>(), u"0000000002"_qs, u"02"_qs, u"F_k_kubun_sub"_qs);
    edit(std::make_unique<masters::TF_s_kubun_sub>(), u"0000000002"_qs, u"02"_qs, u"F_s_kubun_sub"_qs);
    edit(std::make_unique<masters::TF_genba_sub>(), u"0000000001"_qs, u"0001"_qs, u"F_genba_sub"_qs);
    edit(std::make_unique<masters::TF_genba_sub>(), QString(), QString(), u"F_genba_sub_new"_qs);
    {
        // The site's category editor, the catalogue read dialog and the site's category list.
        masters::prepareSiteDataSets(dm, lookup);
        masters::openSite(dm, u"0000000001"_qs);
        masters::TF_g_k_kubun_sub categoryEditor(dm.CDS_G_K_KUBUN);
        shotName = u"F_g_k_kubun_sub"_qs;
        categoryEditor.run();
        // This dialog is shown without the modal runner and photographed directly, after
        // toggleCurrent() has run.
        masters::CatalogueReadDialog read(masters::RateSide::Billing);
        read.toggleCurrent();
        read.show();
        save(&read, u"F_s_kubun_read"_qs);
        read.hide();
        // Lists the categories of site 0000000001 and runs through the modal runner under its
        // name.
        masters::TF_g_k_kubun_list list(u"0000000001"_qs);
        shotName = u"F_g_k_kubun_list"_qs;
        list.run();
    }
    {
        masters::TF_kaisya_sub company;
        shotName = u"F_kaisya_sub"_qs;
        company.run();
        shotName = u"F_kaisya_sub_seikyu"_qs;
        // The billing and payroll forms of the company editor each run as separate modal dialogs
        // with their own names.
        company.seikyuForm().run();
        shotName = u"F_kaisya_sub_kyuyo"_qs;
        company.kyuyoForm().run();
    }

    // The filter is applied before run(), so the screenshot shows the filtered list.
    auto pick = [&](auto picker, const QString &filter, const QString &name) {
        picker->setInitialFilter(filter);
        shotName = name;
        picker->run();
    };
    pick(std::make_unique<masters::TF_buzai_list>(), QString(), u"F_buzai_list"_qs);
    pick(std::make_unique<masters::TF_shikaku_list>(), QString(), u"F_shikaku_list"_qs);
    pick(std::make_unique<masters::TF_teate_list>(), u"0"_qs, u"F_teate_list"_qs);
    pick(std::make_unique<masters::TF_kojo_list>(), QString(), u"F_kojo_list"_qs);
    pick(std::make_unique<masters::TF_j_bikou_list>(), QString(), u"F_j_bikou_list"_qs);

    shotName = u"F_calendar"_qs;
    // The calendar opens through pick with a label and the date 2013-07-01, and the runner
    // photographs it.
    ui::TF_calendar::pick(u"開始日"_qs, QDate(2013, 7, 1));

    shotName = u"F_zip"_qs;
    // The search runs before the screenshot, so the shot shows results from the postcode rows fill
    // wrote.
    prepare = [](QDialog &d) {
        auto &zip = static_cast<ui::TF_zip &>(d);
        zip.CB_KEN->setEditText(u"東京都"_qs);
        zip.CB_SITYOSON->setEditText(u"渋谷"_qs);
        zip.search();
    };
    ui::TF_zip zip;
    zip.run();
    // Cleared so later dialogs are not cast to TF_zip by this step.
    prepare = nullptr;

    shotName = u"F_code_update"_qs;
    // Opens the renumbering dialog for the material master's key and code columns. The runner
    // photographs it and answers Rejected.
    masters::TF_code_update::renumber(u"T_BUZAI"_qs, u"BUZAI_ID"_qs, u"BUZAI_CD"_qs);
    return 0;
}
