/*
 * Edits one invoice: a header row (CDS_SEIKYU) and three line datasets (site headings, man-day
 * lines and material lines) from a DM_db_seikyu, shown through the form that invoiceForm
 * describes. The constructor builds the form, then the function keys, line actions, heading bars,
 * pick lists and code entry that work on the grids that form creates. User actions are mostly
 * passed on to the data module (aggregation, inserting, moving, price conversion and calculation
 * traces). The tax controls are reset from the header's stored values whenever they change.
 * beforeSave reads the invoice's protected and issued state from the database, and afterSave uses
 * it to decide whether to archive an issue, a reissue or nothing.
 */
#include "billing/ui/Fseikyu_sub.h"
#include "archive/IssueInvoice.h"
#include "archive/ui/KeptPdfViewer.h"
#include "data/DocumentArchive.h"

#include "billing/DMdb_seikyu.h"
#include "billing/report/Fap_seikyu.h"
#include "billing/ui/Fseikyu_p_option.h"
#include "billing/ui/SeikyuHeadingBar.h"
#include "masters/ui/CodeEntry.h"
#include "masters/ui/Fcustmor_sub.h"
#include "masters/ui/Fgenba_list.h"
#include "masters/ui/SiteEditorLauncher.h"
#include "masters/ui/SimpleMasterPicker.h"
#include "work_records/ui/Fjisseki_genba.h"
#include "reports/ui/Fpreview_vb.h"
#include "data/DMdb_lookup.h"
#include "data/DMdb_m.h"
#include "db/Statement.h"
#include "ui/CalendarDialog.h"
#include "ui/Colors.h"
#include "ui/DataGrid.h"
#include "ui/FieldBinder.h"
#include "ui/GroupedNumbers.h"
#include "ui/Guarded.h"
#include "ui/Icons.h"
#include "ui/PartsChoice.h"
#include "ui/Session.h"
#include "ui/WaitCursor.h"
#include "ui/WindowState.h"

#include "ui/CalcTraceDialog.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tamarack::billing {

using namespace Qt::StringLiterals;
using ui::EditKind;
using ui::EditorField;

namespace {

// Reads the column from the company lookup dataset. The fallback is used when that dataset is
// closed or empty, or when the stored word is empty; for example, an empty GENBA_NAME gives 業務.
QString companyWord(const char16_t *column, const QString &fallback)
{
    data::DataSet &k = ui::Session::current().lookup.CDS_T_KAISYA();
    const QString word = k.isOpen() && !k.isEmpty() ? k.field(column).asText() : QString();
    return word.isEmpty() ? fallback : word;
}

// Amounts with thousands separators when shown, plain while typed.
ui::EditorForm invoiceForm(DM_db_seikyu &dm)
{
    // The company's words for site and man-day are read once, when the form is built, and are used
    // in the tab and column captions.
    const QString site = companyWord(u"GENBA_NAME", u"業務"_s);
    const QString ninku = companyWord(u"NINKU_NAME", u"人工"_s);
    // Sections and grids given the same tab string share one page, so the 合計 page holds the totals
    // section, the notes section and the heading grid.
    const QString totalTab = u"合計(&G)"_s, ninkuTab = ninku + u"(&S)"_s, buzaiTab = u"資機材(&B)"_s;
    ui::EditorForm form;
    form.sections = {
        {.title = {},
         .fields = {{.field = u"SEIKYU_NO"_s, .label = u"請求No"_s, .hint = u"請求Noを入力します。"_s, .width = 120},
                    {.field = u"SEIKYU_DATE"_s, .label = u"請求日"_s, .kind = EditKind::Date,
                     .hint = u"請求日を入力します。　[F4]キーでカレンダーを表示します。"_s, .width = 120, .sameLine = true},
                    {.field = u"SEIKYU_Y"_s, .label = u"請求年月"_s, .kind = EditKind::Number, .suffix = u"年"_s, .width = 60, .readOnly = true},
                    {.field = u"SEIKYU_M"_s, .kind = EditKind::Number, .suffix = u"月分"_s, .width = 40, .readOnly = true, .sameLine = true},
                    {.field = u"S_DATE"_s, .label = u"期間"_s, .kind = EditKind::Date, .width = 110, .readOnly = true, .sameLine = true},
                    {.field = u"E_DATE"_s, .label = u"～"_s, .kind = EditKind::Date, .width = 110, .readOnly = true, .sameLine = true},
                    {.field = u"CUST_NAME"_s, .label = u"契約先"_s, .readOnly = true},
                    {.field = u"SEIKYUSAKI"_s, .label = u"宛先"_s, .kind = EditKind::Memo, .hint = u"請求先を入力します。"_s}},
         .column = 0},
        {.title = {},
         .fields = {{.field = u"SEIKYU_TANTO"_s, .label = u"自社担当者"_s, .hint = u"自社の担当者を入力します。"_s, .width = 140},
                    {.field = u"TAX_KUBUN"_s, .label = u"単価区分"_s, .kind = EditKind::FixedList,
                     .hint = u"単価が税抜か税込か選択します。"_s, .items = {u"税抜き"_s, u"税込み"_s}, .width = 110},
                    {.field = u"TAX_OUT"_s, .label = u"合計区分"_s, .kind = EditKind::FixedList,
                     .hint = u"合計が税抜か税込か選択します。"_s, .items = {u"税抜き合計"_s, u"税込み合計"_s}, .width = 110},
                    {.field = u"HASU_SYORI"_s, .label = u"端数処理"_s, .kind = EditKind::FixedList,
                     .hint = u"端数処理の方法を選択します。"_s, .items = {u"四捨五入"_s, u"切上げ"_s, u"切捨て"_s}, .width = 110},
                    {.field = u"SUMI_FLG"_s, .label = u"発行済み(&Y)"_s, .kind = EditKind::Check,
                     .objectName = u"CB_SUMI_FLG"_s, .checkedValue = u"発行"_s},
                    {.field = u"SAIHAKKO_FLG"_s, .label = u"再発行(&R)"_s, .kind = EditKind::Check,
                     .objectName = u"CB_SAIHAKKO_FLG"_s, .checkedValue = u"再発行"_s, .sameLine = true}},
         .column = 1},
        {.title = {},
         .fields = {{.field = u"S_SYOKEI"_s, .label = u"小計"_s, .kind = EditKind::Number, .width = 120, .readOnly = true},
                    {.field = u"S_SYOKEI_HIKAZEI"_s, .label = u"うち非課税"_s, .kind = EditKind::Number, .width = 120, .readOnly = true},
                    {.field = u"S_BE_NEBIKI"_s, .label = u"値引き"_s, .kind = EditKind::Number, .hint = u"税前値引き額を入力します。"_s, .width = 120},
                    {.field = u"S_TAX"_s, .label = u"消費税等"_s, .kind = EditKind::Number, .hint = u"消費税額を入力します。"_s, .width = 120},
                    {.field = u"TAX_RITSU"_s, .label = u"税率"_s, .kind = EditKind::Number, .hint = u"消費税率を入力します。"_s,
                     .suffix = u"％"_s, .width = 50, .sameLine = true},
                    {.field = u"TAX_MANUAL_FLG"_s, .label = u"手動計算(&M)"_s, .kind = EditKind::Check, .hint = u"消費税を手動入力します。"_s,
                     .objectName = u"CB_TAX_MANUAL_FLG"_s, .checkedValue = u"手動"_s, .sameLine = true},
                    {.field = u"S_AF_NEBIKI"_s, .label = u"値引き"_s, .kind = EditKind::Number, .hint = u"税後値引き額を入力します。"_s,
                     .objectName = u"DBE_S_AF_NEBIKI"_s, .width = 120},
                    {.field = u"S_GOKEI"_s, .label = u"合計"_s, .kind = EditKind::Number, .width = 120, .readOnly = true}},
         .tab = totalTab, .column = 1},
        {.title = {},
         .fields = {{.field = u"BIKOU1"_s, .label = u"備考"_s, .kind = EditKind::Memo, .hint = u"請求書の備考欄を入力します。"_s,
                     .width = 320},
                    {.field = u"BIKOU2"_s, .label = u"覚書"_s, .hint = u"この項目は印刷しません。"_s, .width = 320}},
         .tab = totalTab, .column = 1},
    };
    // Each grid is bound to one of the data module's line datasets and is editable in place.
    form.grids = {
        {.name = u"DBG_S_MIDASHI"_s, .dataSet = &dm.CDS_S_MIDASHI,
         .columns = {{.field = u"GENBA_ID"_s, .title = u"コードNo"_s, .width = 70, .ime = ui::ImeMode::Closed},
                     {.field = u"GENBA_NAME"_s, .title = site + u"名"_s, .width = 200},
                     {.field = u"SU"_s, .title = u"人数"_s, .width = 50},
                     {.field = u"GETSUGAKU"_s, .title = u"月極契約"_s, .width = 90},
                     {.field = u"NINKU_KIN"_s, .title = ninku, .width = 90},
                     {.field = u"BUZAI_KIN"_s, .title = u"資機材"_s, .width = 90},
                     {.field = u"KIN_TOTAL"_s, .title = u"合計"_s, .width = 100},
                     {.field = u"BIKOU"_s, .title = u"備考"_s, .width = 160}},
         .tab = totalTab, .column = 0, .editable = true, .layoutSuffix = u"1"_s},
        {.name = u"DBG_S_NINKU"_s, .dataSet = &dm.CDS_S_NINKU,
         .columns = {{.field = u"MEISAI_DATE"_s, .title = u"日付"_s, .width = 80},
                     {.field = u"TYUSHI_FLG"_s, .title = u"中止"_s, .width = 35},
                     {.field = u"JOBAN"_s, .title = u"開始"_s, .width = 45},
                     {.field = u"GEBAN"_s, .title = u"終了"_s, .width = 45},
                     {.field = u"S_KUBUN_NAME"_s, .title = u"請求区分"_s, .width = 140},
                     {.field = u"KYUKEI_JIKAN"_s, .title = u"休憩時間"_s, .width = 55},
                     {.field = u"KIHON_JIKAN"_s, .title = u"時間内"_s, .width = 50},
                     {.field = u"ZANGYO_JIKAN"_s, .title = u"時間外"_s, .width = 50},
                     {.field = u"SU"_s, .title = u"人数"_s, .width = 40},
                     {.field = u"TANKA"_s, .title = u"単価"_s, .width = 75},
                     {.field = u"TANI"_s, .title = u"単位"_s, .width = 60},
                     {.field = u"KIHON_KIN"_s, .title = u"時間内"_s, .width = 80},
                     {.field = u"ZANGYO_KIN"_s, .title = u"時間外"_s, .width = 80},
                     {.field = u"KIN_TOTAL"_s, .title = u"合計"_s, .width = 85},
                     {.field = u"BIKOU"_s, .title = u"備考"_s, .width = 140}},
         .tab = ninkuTab, .editable = true, .layoutSuffix = u"2"_s},
        {.name = u"DBG_S_BUZAI"_s, .dataSet = &dm.CDS_S_BUZAI,
         .columns = {{.field = u"MEISAI_DATE"_s, .title = u"日付"_s, .width = 80},
                     {.field = u"BUZAI_ID"_s, .title = u"コードNo"_s, .width = 60, .ime = ui::ImeMode::Closed},
                     {.field = u"BUZAI_NAME"_s, .title = u"資機材"_s, .width = 160},
                     {.field = u"KAZEI_KUBUN"_s, .title = u"税区分"_s, .width = 55},
                     {.field = u"SU"_s, .title = u"数量"_s, .width = 55},
                     {.field = u"TANI"_s, .title = u"単位"_s, .width = 50},
                     {.field = u"TANKA"_s, .title = u"単価"_s, .width = 80},
                     {.field = u"KINGAKU"_s, .title = u"金額"_s, .width = 90},
                     {.field = u"G_TANKA"_s, .title = u"原価単価"_s, .width = 80},
                     {.field = u"G_KINGAKU"_s, .title = u"原価"_s, .width = 90},
                     {.field = u"BIKOU"_s, .title = u"備考"_s, .width = 140}},
         .tab = buzaiTab, .editable = true, .layoutSuffix = u"3"_s},
    };
    return form;
}

} // namespace

// The label reads 新規 on green for a new invoice and 修正 on red for an existing one.
TF_seikyu_sub::TF_seikyu_sub(DM_db_seikyu &dm, bool isNew, QWidget *parent)
    : archive::DocumentEditor(u"F_seikyu_sub"_s, u"請求書"_s, dm, parent), m_dm(dm)
{
    setInsertMode(isNew);
    P_KUBUN = new QLabel(isNew ? u"新規"_s : u"修正"_s, this);
    P_KUBUN->setObjectName(u"P_KUBUN"_s);
    P_KUBUN->setAlignment(Qt::AlignCenter);
    P_KUBUN->setStyleSheet(isNew ? u"color: white; background: #008000; font-weight: bold; padding: 2px 12px;"_s
                                 : u"color: white; background: #c00000; font-weight: bold; padding: 2px 12px;"_s);
    // F5 asks which parts to aggregate; cancelling the choice aggregates nothing.
    A_SYUKEI = addFunctionKey(u"A_SYUKEI"_s, u"集計"_s, Qt::Key_F5, u"実績データを集計します。"_s, u"invoices", [this] {
        bool ninku = false, buzai = false;
        if (chooseAggregation(this, &ninku, &buzai))
            aggregate(ninku, buzai);
    });
    A_JISSEKI_GENBA = addFunctionKey(u"A_JISSEKI_GENBA"_s, u"実績"_s, Qt::Key_F6, u"実績データを表示します。"_s,
                                     u"work_records", [this] { openWorkRecords(); });
    A_CONFIG = addFunctionKey(u"A_CONFIG"_s, u"設定"_s, Qt::Key_F7, u"印刷設定を行います。"_s, u"settings",
                              [this] { printOptions(); });
    A_PRINT = addFunctionKey(u"A_PRINT"_s, u"印刷"_s, Qt::Key_F9, u"印刷します。"_s, u"print", [this] { print(); });
    ui::showGrouped(dm.CDS_SEIKYU, {u"S_NINKU", u"S_BUZAI", u"S_SYOKEI", u"S_SYOKEI_HIKAZEI", u"S_BE_NEBIKI", u"S_TAX",
                                u"S_AF_NEBIKI", u"S_GOKEI"});
    ui::showGrouped(dm.CDS_S_MIDASHI, {u"NINKU_KIN", u"BUZAI_KIN", u"GETSUGAKU", u"KIN_TOTAL"});
    ui::showGrouped(dm.CDS_S_NINKU, {u"TANKA", u"KIHON_KIN", u"HAYADE_KIN", u"ZANGYO_KIN", u"KIN_TOTAL"});
    ui::showGrouped(dm.CDS_S_BUZAI, {u"TANKA", u"KINGAKU", u"G_TANKA", u"G_KINGAKU"});
    // Installs the display and entry hooks for the heading's site code and the material code on
    // the dataset fields.
    attachCodeEntries();
    buildForm(dm.CDS_SEIKYU, invoiceForm(dm));
    setDependentDataSets({&dm.CDS_S_MIDASHI, &dm.CDS_S_NINKU, &dm.CDS_S_BUZAI});
    // buildLineActions, buildHeadingBars and attachPickLists look up the grids and tabs that
    // buildForm created, so they must run after it.
    buildLineActions();
    buildHeadingBars();
    attachPickLists();
    addPageKeys();
    // The mode label and the status line are placed only when the top layout is a box layout.
    if (auto *box = qobject_cast<QBoxLayout *>(layout())) {
        box->insertWidget(0, P_KUBUN, 0, Qt::AlignLeft);
        // An invoice without lines (a new one) says where its lines come from.
        auto *status = new QLabel(u"明細がありません。「集計 ［F5］」で請求書の期間の勤務実績から明細を集計します。"_s, this);
        status->setObjectName(u"L_STATUS"_s);
        // Inserted before the layout's last item.
        box->insertWidget(box->count() - 1, status);
        // Shown only while the headings dataset is open and has no rows; a closed dataset hides
        // it. The call below sets the first state, and the three signals keep it current.
        const auto follow = [this, status] { status->setVisible(m_dm.CDS_S_MIDASHI.isOpen() && m_dm.CDS_S_MIDASHI.isEmpty()); };
        connect(&dm.CDS_S_MIDASHI, &data::DataSet::rowsReset, status, follow);
        connect(&dm.CDS_S_MIDASHI, &data::DataSet::rowsInserted, status, follow);
        connect(&dm.CDS_S_MIDASHI, &data::DataSet::rowsRemoved, status, follow);
        follow();
    }
    // The tax fields follow the invoice's values as they are written (by a list, the check box
    // or a rule of the totals), never the control's text before it is stored.
    connect(&dm.CDS_SEIKYU, &data::DataSet::fieldChanged, this, [this](int field) {
        // A change to any other header field leaves the tax controls as they are.
        data::DataSet &h = m_dm.CDS_SEIKYU;
        for (const char16_t *name : {u"TAX_KUBUN", u"TAX_OUT", u"TAX_MANUAL_FLG"})
            if (field == h.fieldIndex(name))
                applyTaxState();
    });
    // A reset or a state change (an edit cancelled, for one) can change all three fields at once,
    // so the whole tax state is applied again.
    for (auto signal : {&data::DataSet::rowsReset, &data::DataSet::stateChanged})
        connect(&dm.CDS_SEIKYU, signal, this, &TF_seikyu_sub::applyTaxState);
    setMinimumSize(972, 700);
}

// Each handler runs inside ui::guarded. setGridActions gives each grid its own set: moving rows
// only on the heading grid, the calculation trace on the two line grids, and price conversion only
// on the material grid.
void TF_seikyu_sub::buildLineActions()
{
    A_INSERT = ui::makeAction(this, u"A_INSERT"_s, u"行挿入"_s, Qt::Key_F1, u"選択している行の直前に行を挿入します。"_s);
    A_INSERT->setIconText(u"行挿入 ［F1］"_s);
    connect(A_INSERT, &QAction::triggered, this, [this] { ui::guarded([this] { insertLine(); }); });
    A_DELETE = ui::makeAction(this, u"A_DELETE"_s, u"行削除"_s, Qt::Key_F3, u"選択している行を削除します。"_s);
    A_DELETE->setIconText(u"行削除 ［F3］"_s);
    connect(A_DELETE, &QAction::triggered, this, [this] { ui::guarded([this] { deleteLine(); }); });
    A_UP_S_MIDASHI = ui::makeAction(this, u"A_UP_S_MIDASHI"_s, u"上へ移動"_s, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Up),
                                    u"選択している行を上に移動します。"_s);
    connect(A_UP_S_MIDASHI, &QAction::triggered, this, [this] { ui::guarded([this] { moveHeading(-1); }); });
    A_DOWN_S_MIDASHI = ui::makeAction(this, u"A_DOWN_S_MIDASHI"_s, u"下へ移動"_s,
                                      QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Down), u"選択している行を下に移動します。"_s);
    connect(A_DOWN_S_MIDASHI, &QAction::triggered, this, [this] { ui::guarded([this] { moveHeading(1); }); });
    A_CUST_INFO = ui::makeAction(this, u"A_CUST_INFO"_s, u"契約先(&C)"_s, {}, u"契約先の登録画面を表示します。"_s);
    // Enabled from the user's rights once, at construction; openCustomer checks those rights
    // again.
    A_CUST_INFO->setEnabled(masterAllowed(u"A_M_CUSTMOR"_s));
    addToolAction(A_CUST_INFO);
    connect(A_CUST_INFO, &QAction::triggered, this, [this] { ui::guarded([this] { openCustomer(); }); });
    // The caption uses the company's word for a site, followed by (&G).
    A_GENBA_INFO = ui::makeAction(this, u"A_GENBA_INFO"_s, companyWord(u"GENBA_NAME", u"業務"_s) + u"(&G)"_s);
    A_GENBA_INFO->setEnabled(masterAllowed(u"A_M_GENBA"_s));
    addToolAction(A_GENBA_INFO);
    connect(A_GENBA_INFO, &QAction::triggered, this, [this] { ui::guarded([this] { openSite(); }); });
    A_CALC_TANKA_NUKI = ui::makeAction(this, u"A_CALC_TANKA_NUKI"_s, u"税抜単価に変換"_s);
    connect(A_CALC_TANKA_NUKI, &QAction::triggered, this, [this] { ui::guarded([this] { convertPrice(); }); });
    A_KEISAN = ui::makeAction(this, u"A_KEISAN"_s, u"計算の内訳"_s, Qt::Key_F8, u"選択している明細の計算の内訳を表示します。"_s);
    A_KEISAN->setIconText(u"計算の内訳 ［F8］"_s);
    connect(A_KEISAN, &QAction::triggered, this, [this] { ui::guarded([this] { explainLine(); }); });
    form()->setGridActions(u"DBG_S_MIDASHI"_s, {A_INSERT, A_DELETE, A_UP_S_MIDASHI, A_DOWN_S_MIDASHI, A_GENBA_INFO});
    form()->setGridActions(u"DBG_S_NINKU"_s, {A_INSERT, A_DELETE, A_KEISAN, A_GENBA_INFO});
    form()->setGridActions(u"DBG_S_BUZAI"_s, {A_INSERT, A_DELETE, A_CALC_TANKA_NUKI, A_KEISAN, A_GENBA_INFO});
}

namespace {

// Runs the query and returns its first column as text, after a leading empty string that lets the
// list offer a blank. Nulls are skipped: rows A, NULL, B give {"", "A", "B"}.
QStringList wordsOf(const QString &sql, const std::optional<QString> &site = std::nullopt)
{
    QStringList words{QString()};
    db::Statement q(ui::Session::current().dm.SQLC_DB, sql);
    // Any QString passed in, even an empty one, fills the optional, so :GENBA_ID is then bound.
    if (site)
        q.bind(u"GENBA_ID"_s, Value(*site));
    q.open();
    while (q.fetch())
        if (!q.value(0).isNull())
            words << q.value(0).toText();
    return words;
}

} // namespace

// The cells with a list of their words: 請求区分 from the heading's site, 中止, 単位 and 税区分.
void TF_seikyu_sub::attachPickLists()
{
    // When a grid is not found, it gets no pick lists.
    if (ui::DataGrid *ninku = grid(u"DBG_S_NINKU"_s)) {
        ninku->setPickList(u"TYUSHI_FLG"_s, [] { return QStringList{QString(), u"中止"_s}; });
        ninku->setPickList(u"TANI"_s, [] { return QStringList{u"円/日"_s, u"円/時間"_s, u"円/回"_s}; });
        // Computed each time the list opens, from the current heading's GENBA_ID. With no
        // headings, an empty id is bound.
        ninku->setPickList(u"S_KUBUN_NAME"_s, [this] {
            return wordsOf(u"SELECT DISTINCT G_S_KUBUN_NAME FROM T_G_S_KUBUN WHERE GENBA_ID = :GENBA_ID ORDER BY 1"_s,
                           m_dm.CDS_S_MIDASHI.isEmpty() ? QString() : m_dm.CDS_S_MIDASHI.field(u"GENBA_ID").asText());
        });
    }
    if (ui::DataGrid *buzai = grid(u"DBG_S_BUZAI"_s)) {
        buzai->setPickList(u"KAZEI_KUBUN"_s, [] { return QStringList{QString(), u"非課税"_s}; });
        // wordsOf puts a blank ahead of the distinct non-empty units.
        buzai->setPickList(u"TANI"_s, [] {
            return wordsOf(u"SELECT DISTINCT TANI FROM T_BUZAI WHERE TANI IS NOT NULL AND TANI <> '' ORDER BY 1"_s);
        });
    }
}

// The code cells take a typed code: a heading's site among the customer's sites, a material
// among the materials; a code they do not have opens the picker on it.
void TF_seikyu_sub::attachCodeEntries()
{
    // The material code is handled by the shared code entry for the Buzai master.
    masters::attachCodeEntry(m_dm.CDS_S_BUZAI.field(u"BUZAI_ID"), masters::SimpleMaster::Buzai);
    data::Field site = m_dm.CDS_S_MIDASHI.field(u"GENBA_ID");
    // The cell shows the row's GENBA_CD while the field itself stores GENBA_ID.
    site.setGetText([](const data::Field &f, bool) { return f.sibling(u"GENBA_CD").asText(); });
    site.setSetText([this](const data::Field &, const QString &text) {
        // Typed text is trimmed and uppercased before it is compared exactly; " g01 " looks for
        // G01.
        const QString code = text.trimmed().toUpper();
        // Blank text clears the field.
        if (code.isEmpty())
            return data::SetTextResult::accept(Value());
        const QString customer = m_dm.CDS_SEIKYU.field(u"CUST_ID").asText();
        data::DataSet &sites = ui::Session::current().lookup.CDS_T_GENBA();
        // A match needs both the code and the invoice's CUST_ID, so a code that belongs to another
        // customer's site goes on to the picker.
        for (int i = 0; i < sites.recordCount(); ++i) {
            data::RowRef r = sites.rowAt(i);
            if (r.value(u"GENBA_CD").toText() == code && r.value(u"CUST_ID").toText() == customer)
                return data::SetTextResult::accept(r.value(u"GENBA_ID"));
        }
        // The picker is limited to this customer and filtered by the typed code. If it is
        // cancelled or returns a blank, the field is cleared and the unknown code is not kept.
        masters::TF_genba_list picker(this);
        picker.setCustomer(customer);
        picker.setInitialFilter(code);
        picker.run();
        if (!picker.selected() || picker.selectedValue().isEmpty())
            return data::SetTextResult::accept(Value());
        return data::SetTextResult::accept(Value(picker.selectedValue()));
    });
}

// The man-day and material pages say whose lines they show and step through the headings.
void TF_seikyu_sub::buildHeadingBars()
{
    data::DataSet &headings = m_dm.CDS_S_MIDASHI;
    A_FIRST = ui::makeAction(this, u"A_FIRST"_s, u"先頭の業務"_s);
    A_PRIOR = ui::makeAction(this, u"A_PRIOR"_s, u"前の業務"_s);
    A_NEXT = ui::makeAction(this, u"A_NEXT"_s, u"次の業務"_s);
    A_LAST = ui::makeAction(this, u"A_LAST"_s, u"最後の業務"_s);
    A_FIRST->setIconText(u"|◀"_s);
    A_PRIOR->setIconText(u"◀"_s);
    A_NEXT->setIconText(u"▶"_s);
    A_LAST->setIconText(u"▶|"_s);
    // Prior and next targets come from the current index; stepHeading ignores a target that falls
    // outside the rows.
    connect(A_FIRST, &QAction::triggered, this, [this] { stepHeading(0); });
    connect(A_PRIOR, &QAction::triggered, this, [this] { stepHeading(m_dm.CDS_S_MIDASHI.currentIndex() - 1); });
    connect(A_NEXT, &QAction::triggered, this, [this] { stepHeading(m_dm.CDS_S_MIDASHI.currentIndex() + 1); });
    connect(A_LAST, &QAction::triggered, this, [this] { stepHeading(m_dm.CDS_S_MIDASHI.recordCount() - 1); });
    const QString site = companyWord(u"GENBA_NAME", u"業務"_s);
    const QList<QAction *> navigation{A_FIRST, A_PRIOR, A_NEXT, A_LAST};
    // Each pair is a line grid and the heading amount that its bar shows.
    const std::pair<const char16_t *, const char16_t *> pages[] = {{u"DBG_S_NINKU", u"NINKU_KIN"}, {u"DBG_S_BUZAI", u"BUZAI_KIN"}};
    for (const auto &[gridName, amount] : pages) {
        ui::DataGrid *g = grid(QString::fromUtf16(gridName));
        QWidget *page = nullptr;
        // Searches the tabs for the page that contains the grid, and stops at the first one found
        // or when the grid is missing.
        for (int i = 0; g && i < tabs()->count() && !page; ++i)
            if (tabs()->widget(i)->isAncestorOf(g))
                page = tabs()->widget(i);
        auto *columns = page ? qobject_cast<QBoxLayout *>(page->layout()) : nullptr;
        // The bar goes at the top of the page's first inner box layout. If the page layout or that
        // first item is not a box layout, no bar is added.
        auto *first = columns && columns->count() > 0 ? qobject_cast<QBoxLayout *>(columns->itemAt(0)->layout()) : nullptr;
        if (first)
            first->insertWidget(0, new SeikyuHeadingBar(headings, site, QString::fromUtf16(amount), navigation, page));
    }
    // The enabled state is recomputed on moves, inserts, removals and resets, and once here for
    // the starting state.
    connect(&headings, &data::DataSet::currentRowChanged, this, &TF_seikyu_sub::updateHeadingActions);
    for (auto signal : {&data::DataSet::rowsInserted, &data::DataSet::rowsRemoved})
        connect(&headings, signal, this, &TF_seikyu_sub::updateHeadingActions);
    connect(&headings, &data::DataSet::rowsReset, this, &TF_seikyu_sub::updateHeadingActions);
    updateHeadingActions();
}

// Moving to another heading posts the lines being typed; the man-day roll-up follows the move.
void TF_seikyu_sub::stepHeading(int to)
{
    // Ignored when the target is out of range or already current, or when postDependents fails.
    // With 3 headings and the cursor at index 2, 次 asks for 3 and nothing happens.
    ui::guarded([this, to] {
        data::DataSet &headings = m_dm.CDS_S_MIDASHI;
        if (to < 0 || to >= headings.recordCount() || to == headings.currentIndex() || !postDependents())
            return;
        headings.moveTo(to);
    });
}

void TF_seikyu_sub::updateHeadingActions()
{
    const data::DataSet &headings = m_dm.CDS_S_MIDASHI;
    // A closed dataset counts as 0 rows. With 3 rows at index 0, only next and last are on; at
    // index 2, only first and prior. An index of -1 turns all four off.
    const int at = headings.currentIndex(), count = headings.isOpen() ? headings.recordCount() : 0;
    A_FIRST->setEnabled(at > 0);
    A_PRIOR->setEnabled(at > 0);
    A_NEXT->setEnabled(at >= 0 && at < count - 1);
    A_LAST->setEnabled(at >= 0 && at < count - 1);
}

void TF_seikyu_sub::openData()
{
    // The module has the invoice open; the controls show it and the first heading is current.
    if (!m_dm.CDS_S_MIDASHI.isEmpty())
        m_dm.CDS_S_MIDASHI.first();
    // The tax controls are set from the values just opened.
    applyTaxState();
}

// Does nothing until the header is open. The flags compare the stored text exactly, so any other
// value counts as automatic tax with prices before tax.
void TF_seikyu_sub::applyTaxState()
{
    data::DataSet &h = m_dm.CDS_SEIKYU;
    if (!h.isOpen())
        return;
    const bool manual = h.field(u"TAX_MANUAL_FLG").asText() == u"手動";
    const bool taxIncluded = h.field(u"TAX_KUBUN").asText() == u"税込み";
    if (auto *tax = qobject_cast<QLineEdit *>(control(u"S_TAX"_s))) {
        tax->setReadOnly(!manual);
        // While automatic, S_TAX is read-only, cannot take focus and is coloured like the other
        // read-only fields.
        tax->setFocusPolicy(manual ? Qt::StrongFocus : Qt::NoFocus);
        QPalette p = tax->palette();
        p.setColor(QPalette::Base, manual ? palette().color(QPalette::Base) : ui::readOnlyColor());
        tax->setPalette(p);
    }
    // The discount before tax is off for prices that include tax.
    if (QWidget *before = control(u"S_BE_NEBIKI"_s))
        before->setEnabled(!taxIncluded);
    if (QWidget *total = control(u"TAX_OUT"_s))
        total->setEnabled(!taxIncluded); // prices with tax make a total with tax
    // With prices before tax, the discount after tax is off only under 税抜き合計; with 税込み合計 it is on.
    if (QWidget *after = control(u"S_AF_NEBIKI"_s))
        after->setEnabled(taxIncluded || h.field(u"TAX_OUT").asText() != u"税抜き合計");
    // Labels are found by their current caption, and that caption changes between the two texts
    // here, so both texts are matched.
    for (QLabel *label : findChildren<QLabel *>())
        if (label->text() == u"消費税等" || label->text() == u"内消費税等")
            label->setText(taxIncluded ? u"内消費税等"_s : u"消費税等"_s);
}

// The customer and the period come from the header; the two dates come from datetime fields.
void TF_seikyu_sub::aggregate(bool ninku, bool buzai)
{
    ui::WaitCursor wait;
    data::DataSet &h = m_dm.CDS_SEIKYU;
    m_dm.S_JISSEKI_SYUKEI(h.field(u"CUST_ID").asText(), ninku, buzai, h.field(u"S_DATE").asDateTime().date(),
                          h.field(u"E_DATE").asDateTime().date());
}

void TF_seikyu_sub::deleteLine()
{
    const QString grid = form()->activeGrid();
    // lines is null unless a line grid is active; the heading grid is handled separately below.
    data::DataSet *lines = grid == u"DBG_S_NINKU" ? &m_dm.CDS_S_NINKU : grid == u"DBG_S_BUZAI" ? &m_dm.CDS_S_BUZAI : nullptr;
    if (grid == u"DBG_S_MIDASHI") {
        data::DataSet &headings = m_dm.CDS_S_MIDASHI;
        if (headings.isEmpty()
            || !ui::messages().confirm(u"選択している行とその内訳を削除します。よろしいですか？"_s))
            return;
        // A pending edit of the heading is posted before its lines are removed.
        headings.post();
        // The line datasets show the current heading's lines only: all of them go first.
        for (data::DataSet *ds : {&m_dm.CDS_S_NINKU, &m_dm.CDS_S_BUZAI})
            while (!ds->isEmpty()) {
                ds->first();
                ds->remove();
            }
        headings.remove();
        return;
    }
    // Nothing happens when no line grid is active, when the active dataset is empty, or when the
    // user declines.
    if (!lines || lines->isEmpty() || !ui::messages().confirm(u"選択している行を削除します。よろしいですか？"_s))
        return;
    lines->remove();
}

void TF_seikyu_sub::insertLine()
{
    const QString grid = form()->activeGrid();
    // When focus is outside the three grids, no row is inserted.
    if (grid == u"DBG_S_MIDASHI")
        m_dm.insertLine(m_dm.CDS_S_MIDASHI);
    else if (grid == u"DBG_S_NINKU")
        m_dm.insertLine(m_dm.CDS_S_NINKU);
    else if (grid == u"DBG_S_BUZAI")
        m_dm.insertLine(m_dm.CDS_S_BUZAI);
}

// The line as it stands in the grid (a pending edit included); nothing is posted.
void TF_seikyu_sub::explainLine()
{
    const QString grid = form()->activeGrid();
    // Only a non-empty line grid has a trace to show; any other focus shows nothing.
    if (grid == u"DBG_S_NINKU" && !m_dm.CDS_S_NINKU.isEmpty())
        ui::CalcTraceDialog::showModal(this, windowTitle(), m_dm.explainNinkuLine().text());
    else if (grid == u"DBG_S_BUZAI" && !m_dm.CDS_S_BUZAI.isEmpty())
        ui::CalcTraceDialog::showModal(this, windowTitle(), m_dm.explainBuzaiLine().text());
}

void TF_seikyu_sub::moveHeading(int step)
{
    // The step is -1 to move the heading up and +1 to move it down, and it applies only when the
    // heading grid is active.
    if (form()->activeGrid() == u"DBG_S_MIDASHI")
        m_dm.moveHeading(step);
}

void TF_seikyu_sub::openWorkRecords()
{
    data::DataSet &headings = m_dm.CDS_S_MIDASHI;
    // Posting first means a site that was just typed in the heading is the one opened. Nothing
    // opens without a heading or a site.
    headings.post();
    if (headings.isEmpty() || headings.field(u"GENBA_ID").asText().isEmpty())
        return;
    data::DataSet &h = m_dm.CDS_SEIKYU;
    // The entry window commits on its own; this invoice sees it after a new aggregation.
    work_records::TF_jisseki_genba::runEntry(this, headings.field(u"GENBA_ID").asText(),
                                             h.field(u"S_DATE").asDateTime().date(), h.field(u"E_DATE").asDateTime().date());
}

void TF_seikyu_sub::printOptions()
{
    data::DataSet &h = m_dm.CDS_SEIKYU;
    // The dialog needs an open header with a row, because it writes into that row.
    if (!h.isOpen() || h.isEmpty())
        return;
    editPrintOptions(h, companyWord(u"GENBA_NAME", u"業務"_s), this);
}

void TF_seikyu_sub::convertPrice()
{
    // Acts only on the material grid.
    if (form()->activeGrid() != u"DBG_S_BUZAI")
        return;
    // The menu and the button leave the cell being typed in open: its text counts.
    grid(u"DBG_S_BUZAI"_s)->finishCellEditor(true);
    m_dm.convertToTaxExclusivePrice();
}

void TF_seikyu_sub::listKey(QWidget *focused)
{
    // Focus on a grid, or on a child such as its cell editor, sends the list key to that grid's
    // pickers; anything else goes to the base editor.
    for (const QString &name : {u"DBG_S_MIDASHI"_s, u"DBG_S_NINKU"_s, u"DBG_S_BUZAI"_s}) {
        ui::DataGrid *g = grid(name);
        if (g && focused && (focused == g || g->isAncestorOf(focused))) {
            pickForCell(*g);
            return;
        }
    }
    ui::EditorDialog::listKey(focused);
}

void TF_seikyu_sub::pickForCell(ui::DataGrid &g)
{
    data::DataSet &ds = *g.dataSet();
    const QModelIndex at = g.currentIndex();
    // Nothing happens on an empty dataset or when the grid has no current cell.
    if (ds.isEmpty() || !at.isValid())
        return;
    const QString field = g.fieldOfColumn(at.column());
    const bool buzai = &ds == &m_dm.CDS_S_BUZAI;
    // What was typed is in the row already (every action commits the open cell first); the
    // editor is closed so that it cannot write its old text back over the choice.
    g.finishCellEditor(true);
    std::optional<Value> chosen;
    QString target = field;
    // On a material price, the list key converts the price to a before-tax price instead of
    // opening a picker.
    if (buzai && field == u"TANKA") {
        m_dm.convertToTaxExclusivePrice();
    } else if (field == u"MEISAI_DATE") {
        const Value current = ds.field(field).value();
        // The calendar opens on the cell's date, or on today's date when the cell is null.
        if (auto d = ui::TF_calendar::pick(u"請求日"_s, current.isNull() ? ui::Session::current().today() : current.toDate(), this))
            chosen = Value(*d);
    } else if (&ds == &m_dm.CDS_S_MIDASHI && field == u"GENBA_ID") {
        masters::TF_genba_list picker(this);
        picker.setCustomer(m_dm.CDS_SEIKYU.field(u"CUST_ID").asText());
        picker.setInitialCode(u"GENBA_CD"_s, ds.field(u"GENBA_CD").asText());
        picker.run();
        if (picker.selected() && !picker.selectedValue().isEmpty())
            chosen = Value(picker.selectedValue());
        target = u"GENBA_ID"_s;
    } else if (buzai && field == u"BUZAI_ID") {
        auto picker = masters::createSimplePicker(masters::SimpleMaster::Buzai, this);
        picker->setInitialCode(u"BUZAI_CD"_s, ds.field(u"BUZAI_CD").asText());
        picker->run();
        if (picker->selected() && !picker->selectedValue().isEmpty())
            chosen = Value(picker->selectedValue());
        target = u"BUZAI_ID"_s;
    }
    // A cancelled picker leaves chosen empty, so the row is left as it was.
    if (chosen) {
        // Posted at once, so that the lookups, the line's amounts and the totals follow.
        ds.edit();
        ds.field(target).setValue(*chosen);
        QString why;
        if (!ds.tryPost(&why))
            ui::messages().warning(why);
    }
    // Focus returns to the grid on every path.
    g.setFocus();
}

// The copies were refreshed: the headings' site names are read again from them.
void TF_seikyu_sub::lookupsRefreshed()
{
    m_dm.refreshSiteNames();
}

void TF_seikyu_sub::openCustomer()
{
    const QString custId = m_dm.CDS_SEIKYU.field(u"CUST_ID").asText();
    // The rights are checked again, because the enabled state of the action was fixed at
    // construction.
    if (!masterAllowed(u"A_M_CUSTMOR"_s) || custId.isEmpty())
        return;
    masters::TF_custmor_sub editor(this);
    editor.setKey(custId);
    editor.run();
    // Other windows are told about the customer master only when the editor saved it.
    if (editor.saved())
        masterSaved(u"T_CUSTMOR"_s);
}

void TF_seikyu_sub::openSite()
{
    data::DataSet &headings = m_dm.CDS_S_MIDASHI;
    // Checked here too: the grid actions are enabled by the focus, not by the rights.
    if (!masterAllowed(u"A_M_GENBA"_s) || headings.isEmpty()
        || headings.field(u"GENBA_ID").asText().isEmpty())
        return;
    // A non-null result from the site editor means it saved, and only then is the site master
    // reported.
    if (!masters::openSiteEditor(this, headings.field(u"GENBA_ID").value(), Value()).isNull())
        masterSaved(u"T_GENBA"_s);
}

bool TF_seikyu_sub::rowAccepted()
{
    // An invoice without a date is refused; the user is warned and the date field gets the focus.
    if (m_dm.CDS_SEIKYU.field(u"SEIKYU_DATE").isNull()) {
        ui::messages().warning(u"請求日を入力して下さい。"_s);
        focusField(u"SEIKYU_DATE"_s);
        return false;
    }
    return true;
}

void TF_seikyu_sub::beforeSave()
{
    // Runs before the write, so both flags describe the row as stored, not as edited. A new
    // invoice has neither flag set.
    const QString id = m_dm.seikyuId();
    const bool isNew = m_dm.isNewDocument();
    m_wasProtected = !isNew && data::isProtected(m_dm.connection(), data::DocKind::Invoice, id);
    // Issued means the stored SUMI_FLG is not null.
    m_wasIssued = !isNew && !db::scalar(m_dm.connection(), u"SELECT SUMI_FLG FROM T_SEIKYU WHERE SEIKYU_ID = :ID"_s,
                                        {{u"ID"_s, Value(id)}}).isNull();
}

// Issued again after un-issuing, or marked 再発行 while changed, it becomes a new version; the
// earlier ones stay.
void TF_seikyu_sub::afterSave(const QString &reason)
{
    data::DataSet &h = m_dm.CDS_SEIKYU;
    // Only an invoice marked as issued is archived.
    if (h.field(u"SUMI_FLG").isNull())
        return;
    // This is a reissue when the invoice was protected but not issued (un-issued after archiving),
    // or when it was issued, a reason was given and 再発行 is set.
    const bool reissue = (m_wasProtected && !m_wasIssued) || (m_wasIssued && !reason.isEmpty() && !h.field(u"SAIHAKKO_FLG").isNull());
    // An invoice issued for the first time is archived as an issue. One issued before with no
    // reissue condition is not archived again.
    if (!m_wasIssued || reissue) {
        ui::WaitCursor wait;
        archive::issueInvoice(m_dm, ui::Session::current().lookup, m_dm.seikyuId(),
                              reissue ? archive::IssueMode::Reissue : archive::IssueMode::Issue, reason);
    }
}

bool chooseAggregation(QWidget *parent, bool *ninku, bool *buzai)
{
    const auto chosen = ui::choosePartsToAggregate(
        parent, u"F_seikyu_syukei_choice"_s, {{u"CB_NINKU"_s, u"人工データ(&N)"_s}, {u"CB_BUZAI"_s, u"資機材データ(&S)"_s}},
        false, false);
    // A cancelled choice returns false and leaves both outputs unchanged. Otherwise the results
    // come in the listed order: man-day first, then materials.
    if (!chosen)
        return false;
    *ninku = (*chosen)[0];
    *buzai = (*chosen)[1];
    return true;
}

void TF_seikyu_sub::print()
{
    ui::Session &s = ui::Session::current();
    // All four datasets are posted, so the kept copy and the report both see the current edits.
    for (data::DataSet *ds : {&m_dm.CDS_SEIKYU, &m_dm.CDS_S_MIDASHI, &m_dm.CDS_S_NINKU, &m_dm.CDS_S_BUZAI})
        ds->post();
    // An issued invoice is reprinted as it was sent.
    if (archive::showKeptInvoice(m_dm, m_dm.seikyuId(), m_dm.CDS_SEIKYU.field(u"SEIKYU_NO").asText()))
        return;
    // The heading index is kept so that the same heading can be made current again after the
    // report, if it is still in range.
    const int heading = m_dm.CDS_S_MIDASHI.currentIndex();
    TF_ap_seikyu filler(m_dm, s.lookup, InvoiceDocument::Invoice);
    reports::runReport(
        [&] {
            filler.A_SEIKYUSYO();
            return std::move(filler.document());
        },
        filler.caption(), s.messages(), this);
    if (heading >= 0 && heading < m_dm.CDS_S_MIDASHI.recordCount())
        m_dm.CDS_S_MIDASHI.moveTo(heading);
}

} // namespace tamarack::billing
