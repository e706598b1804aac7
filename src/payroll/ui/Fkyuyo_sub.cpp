/*
 * The editor for one payroll statement, built on a document editor over DM_db_kyuyo. statementForm
 * lays out CDS_KYUYO's header, attendance, pay and totals fields and three grids: work lines,
 * monthly allowances and deductions. The actions insert, append and delete rows, open the line
 * editor and the guard and site masters, print, and aggregate. Most of them call postDependents
 * first and stop if it fails. Totals are recomputed by CALC_KYUYO_TOTAL when the data module
 * reports pending changes: on coming back to page 0, before printing and on opening an unissued
 * statement. They are always recomputed before saving.
 */
#include "payroll/ui/Fkyuyo_sub.h"

#include "data/DMdb_lookup.h"
#include "data/dataset/DataSet.h"
#include "db/DbError.h"
#include "payroll/DMdb_kyuyo.h"
#include "masters/ui/CodeEntry.h"
#include "masters/ui/Fsyain_sub.h"
#include "masters/ui/SiteEditorLauncher.h"
#include "masters/ui/SiteWords.h"
#include "payroll/ui/Fkyuyo_sub_edit.h"
#include "payroll/ui/KyuyoLineCells.h"
#include "payroll/ui/KyuyoPrint.h"
#include "payroll/PayWords.h"
#include "payroll/ui/PayrollSession.h"
#include "ui/DataGrid.h"
#include "ui/FieldBinder.h"
#include "ui/GroupedNumbers.h"
#include "ui/Guarded.h"
#include "ui/Icons.h"
#include "ui/PartsChoice.h"
#include "ui/PopupMenu.h"
#include "ui/Session.h"
#include "ui/WaitCursor.h"
#include "ui/WindowState.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QCursor>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tamarack::payroll {

using namespace Qt::StringLiterals;
using ui::EditKind;

namespace {

// A read-only number field, used for the counts, hours and amounts that aggregation and totalling
// fill in.
ui::EditorField shown(const QString &field, const QString &label, int width = 110, bool sameLine = false)
{
    return {.field = field, .label = label, .kind = EditKind::Number, .width = width, .readOnly = true, .sameLine = sameLine};
}

// In the form, only KYUYO_NO, KYUYO_DATE, SUMI_FLG, the two SYOTEI_JIKAN fields, BIKOU and BIKOU2
// can be edited; all other fields are read-only. SUMI_FLG is a check box that stores "発行" when
// checked.
ui::EditorForm statementForm(DM_db_kyuyo &dm)
{
    ui::EditorForm form;
    form.sections = {
        {u""_s,
         {shown(u"KYUYO_Y"_s, u"給与年月"_s, 50),
          {.field = u"KYUYO_M"_s, .label = u"年"_s, .kind = EditKind::Number, .suffix = u"月分"_s, .width = 30, .readOnly = true,
           .sameLine = true},
          {.field = u"S_DATE"_s, .label = u"計算期間"_s, .kind = EditKind::Date, .width = 100, .readOnly = true},
          {.field = u"E_DATE"_s, .label = u"～"_s, .kind = EditKind::Date, .width = 100, .readOnly = true, .sameLine = true},
          {.field = u"SYAIN_NAME"_s, .label = u"隊員"_s, .width = 200, .readOnly = true},
          {.field = u"KYUYO_NO"_s, .label = u"給与No"_s, .ime = ui::ImeMode::Closed, .hint = u"給与Noを入力します。"_s, .width = 100},
          {.field = u"KYUYO_DATE"_s, .label = u"支給日"_s, .kind = EditKind::Date,
           .hint = u"支給日を入力します。　[F4]キーでカレンダーを表示します。"_s, .width = 110},
          {.field = u"KIHON_HOU"_s, .label = u"基本計算方法"_s, .width = 60, .readOnly = true},
          {.field = u"SHIKYU_KUBUN"_s, .label = u"支給区分"_s, .width = 60, .readOnly = true, .sameLine = true},
          {.field = u"SUMI_FLG"_s, .label = u"発行済み(&Y)"_s, .kind = EditKind::Check, .objectName = u"CB_SUMI_FLG"_s,
           .checkedValue = u"発行"_s}}},
        {u"【勤怠】"_s,
         {shown(u"SYUKKIN_DAY"_s, u"出勤日数"_s), shown(u"KYUSYUTSU_DAY"_s, u"休日出勤日数"_s),
          shown(u"KIHON_JIKAN"_s, u"時間内"_s), shown(u"ZANGYO_JIKAN"_s, u"残業時間"_s),
          shown(u"SHINYA_JIKAN"_s, u"深夜時間"_s), shown(u"KYUJITSU_JIKAN"_s, u"休日勤務時間"_s),
          shown(u"JITSUDO_JIKAN"_s, u"実働時間"_s),
          {.field = u"SYOTEI_JIKAN_TSUKI"_s, .label = u"所定労働時間（月）"_s, .kind = EditKind::Number, .width = 110},
          {.field = u"SYOTEI_JIKAN_HI"_s, .label = u"所定労働時間（日）"_s, .kind = EditKind::Number, .width = 110}},
         u"合計(&G)"_s, 0},
        {u"【支給】"_s,
         {shown(u"KIHON_KIN"_s, u"基本給"_s), shown(u"KIHON_KIN_HI"_s, u"　（日給）"_s),
          shown(u"KIHON_KIN_TSUKI"_s, u"　（月給）"_s), shown(u"KIHON_KIN_JIKAN"_s, u"　（時給）"_s),
          shown(u"ZANGYO_KIN"_s, u"残業手当"_s), shown(u"SHINYA_KIN"_s, u"深夜手当"_s),
          shown(u"KYUJITSU_KIN"_s, u"休日勤務手当"_s), shown(u"HI_TEATE_IN_KIN"_s, u"日別手当"_s),
          shown(u"HI_TEATE_OUT_KIN"_s, u"日別手当（外）"_s), shown(u"TSUKI_TEATE_IN_KIN"_s, u"月別手当"_s),
          shown(u"TSUKI_TEATE_OUT_KIN"_s, u"月別手当（外）"_s)},
         u"合計(&G)"_s, 1},
        {u""_s,
         {shown(u"KAZEI_KEI"_s, u"① 課税合計"_s), shown(u"HIKAZEI_KEI"_s, u"② 非課税合計"_s),
          shown(u"SHIKYU_KEI"_s, u"③ = ①＋② 総支給額"_s), shown(u"KOJO_KEI"_s, u"④ 控除"_s),
          shown(u"SASHIHIKI_KEI"_s, u"⑤ = ③－④ 差引支給額"_s),
          {.field = u"BIKOU"_s, .label = u"備考"_s, .kind = EditKind::Memo, .hint = u"勤務実績明細書に印刷する備考欄です。"_s},
          {.field = u"BIKOU2"_s, .label = u"覚書"_s, .hint = u"この項目は印刷しません。"_s}},
         u"合計(&G)"_s, 2},
    };
    // Grids bound to the data module's data sets: DBG_MEISAI to the work lines, DBG_TEATE_TSUKI to
    // the monthly allowances and DBG_KOJO_TSUKI to the deductions. appendRow and deleteRow go by
    // these names.
    form.grids = {
        {u"DBG_MEISAI"_s, u"【勤務実績】"_s, &dm.CDS_KYUYO_MEISAI,
         {{u"MEISAI_DATE"_s, u"日付"_s, 50}, {u"TYUSHI_FLG"_s, u"中\n止"_s, 30}, {u"KYUJITSU_KUBUN"_s, u"就労"_s, 40},
          {u"NISSU_KUBUN"_s, u"日数"_s, 40}, {u"GENBA_NAME"_s, u"勤務場所"_s, 140}, {u"JOBAN"_s, u"上番"_s, 50},
          {u"GEBAN"_s, u"下番"_s, 50}, {u"WORK_KUBUN"_s, u"区分"_s, 60}, {u"KYUKEI_JIKAN"_s, u"休憩"_s, 40},
          {u"HI_TEATE_IN_KIN"_s, u"手当"_s, 60}, {u"KIHON_KIN"_s, u"時間内"_s, 70}, {u"ZANGYO_KIN"_s, u"残業"_s, 60},
          {u"SHINYA_KIN"_s, u"深夜"_s, 60}, {u"KYUJITSU_KIN"_s, u"休日"_s, 60},
          {u"HI_TEATE_OUT_KIN"_s, u"手当\n（外）"_s, 60}, {u"KIN_TOTAL"_s, u"合計"_s, 70}},
         u"明細(&J)"_s, 0, false, u"1"_s, u"GENBA_NAME"_s},
        {u"DBG_TEATE_TSUKI"_s, u"【月別手当】"_s, &dm.CDS_KYUYO_TEATE_TSUKI,
         {{u"TEATE_ID"_s, u"コードNo"_s, 60}, {u"TEATE_NAME"_s, u"手当"_s, 120}, {u"CHINGIN_KUBUN"_s, u"賃金\n区分"_s, 56},
          {u"KAZEI_KUBUN"_s, u"課税\n区分"_s, 50}, {u"KINGAKU"_s, u"金額"_s, 80}},
         u"明細(&J)"_s, 1, true, u"3"_s, u"TEATE_NAME"_s},
        {u"DBG_KOJO_TSUKI"_s, u"【控除】"_s, &dm.CDS_KYUYO_KOJO_TSUKI,
         {{u"KOJO_ID"_s, u"コードNo"_s, 60}, {u"KOJO_NAME"_s, u"控除"_s, 120}, {u"KINGAKU"_s, u"金額"_s, 80}},
         u"明細(&J)"_s, 1, true, u"4"_s, u"KOJO_NAME"_s},
    };
    return form;
}

} // namespace

TF_kyuyo_sub::TF_kyuyo_sub(DM_db_kyuyo &dm, bool newStatement, QWidget *parent)
    : archive::DocumentEditor(u"F_kyuyo_sub"_s, u"給与"_s, dm, parent), m_dm(dm)
{
    setInsertMode(newStatement);
    // A code the masters do not have opens their picker on it.
    masters::attachCodeEntry(dm.CDS_KYUYO_TEATE_TSUKI.field(u"TEATE_ID"), masters::SimpleMaster::Teate,
                             words::MonthlyAllowance.toString());
    masters::attachCodeEntry(dm.CDS_KYUYO_KOJO_TSUKI.field(u"KOJO_ID"), masters::SimpleMaster::Kojo);

    // The label tells a new statement from a changed one by its text and color: green for 新規, red
    // for 修正.
    P_KUBUN = new QLabel(newStatement ? u"新規"_s : u"修正"_s, this);
    P_KUBUN->setObjectName(u"P_KUBUN"_s);
    P_KUBUN->setStyleSheet(newStatement ? u"color: green; font-weight: bold;"_s : u"color: red; font-weight: bold;"_s);

    A_SYUKEI = addFunctionKey(u"A_SYUKEI"_s, u"集計"_s, Qt::Key_F5, u"実績データを集計します。"_s, {}, [this] { aggregate(); });
    A_P_KYUYO_MEISAI = ui::makeAction(this, u"A_P_KYUYO_MEISAI"_s, u"勤務実績明細書"_s);
    A_P_TEATE_MEISAI = ui::makeAction(this, u"A_P_TEATE_MEISAI"_s, u"手当明細書"_s);
    connect(A_P_KYUYO_MEISAI, &QAction::triggered, this, [this] { ui::guarded([this] { print(false); }); });
    connect(A_P_TEATE_MEISAI, &QAction::triggered, this, [this] { ui::guarded([this] { print(true); }); });
    A_PRINT = ui::makeAction(this, u"A_PRINT"_s, u"印刷"_s, Qt::Key_F9, u"印刷プレビューを実行します。"_s);
    A_PRINT->setIcon(ui::actionIcon(u"print"));
    A_PRINT->setIconText(u"印刷 ［F9］"_s);
    auto *printMenu = new QMenu(this);
    printMenu->addActions({A_P_KYUYO_MEISAI, A_P_TEATE_MEISAI});
    A_PRINT->setMenu(printMenu);
    // Triggering A_PRINT itself only pops up its menu; only the two menu actions print.
    connect(A_PRINT, &QAction::triggered, this, [this, printMenu] { ui::popupMenu(printMenu, A_PRINT); });
    addToolAction(A_PRINT);
    A_LOAD = ui::makeAction(this, u"A_LOAD"_s, u"編集"_s, {}, u"明細の編集を行います。"_s);
    connect(A_LOAD, &QAction::triggered, this, [this] { ui::guarded([this] { editLine(); }); });
    addToolAction(A_LOAD);
    A_SYAIN_INFO = ui::makeAction(this, u"A_SYAIN_INFO"_s, u"隊員(&T)"_s, {}, u"隊員の登録画面を表示します。"_s);
    // Enabled only with the guard-master right; openGuard checks the right again.
    A_SYAIN_INFO->setEnabled(masterAllowed(u"A_M_SYAIN"_s));
    connect(A_SYAIN_INFO, &QAction::triggered, this, [this] { ui::guarded([this] { openGuard(); }); });
    addToolAction(A_SYAIN_INFO);
    const QString site = masters::siteWord();
    A_GENBA_INFO = ui::makeAction(this, u"A_GENBA_INFO"_s, site + u"(&G)"_s, {}, site + u"の登録画面を表示します"_s);
    connect(A_GENBA_INFO, &QAction::triggered, this, [this] { ui::guarded([this] { openSite(); }); });
    addToolAction(A_GENBA_INFO);

    A_INSERT = ui::makeAction(this, u"A_INSERT"_s, u"行挿入"_s, Qt::Key_F1, u"選択している行の直前に行を挿入します。"_s);
    A_INSERT->setIconText(u"行挿入 ［F1］"_s);
    A_APPEND = ui::makeAction(this, u"A_APPEND"_s, u"行追加"_s, Qt::Key_F2, u"行を追加します。"_s);
    A_APPEND->setIconText(u"行追加 ［F2］"_s);
    A_DELETE = ui::makeAction(this, u"A_DELETE"_s, u"行削除"_s, Qt::Key_F3, u"選択している行を削除します。"_s);
    A_DELETE->setIconText(u"行削除 ［F3］"_s);
    connect(A_INSERT, &QAction::triggered, this, [this] { ui::guarded([this] { insertLine(); }); });
    connect(A_APPEND, &QAction::triggered, this, [this] { ui::guarded([this] { appendRow(); }); });
    connect(A_DELETE, &QAction::triggered, this, [this] { ui::guarded([this] { deleteRow(); }); });

    ui::showGrouped(dm.CDS_KYUYO, {u"KIHON_KIN", u"KIHON_KIN_HI", u"KIHON_KIN_TSUKI", u"KIHON_KIN_JIKAN", u"ZANGYO_KIN",
                                   u"SHINYA_KIN", u"KYUJITSU_KIN", u"HI_TEATE_IN_KIN", u"HI_TEATE_OUT_KIN",
                                   u"TSUKI_TEATE_IN_KIN", u"TSUKI_TEATE_OUT_KIN", u"KAZEI_KEI", u"HIKAZEI_KEI",
                                   u"SHIKYU_KEI", u"KOJO_KEI", u"SASHIHIKI_KEI"});
    ui::showGrouped(dm.CDS_KYUYO_TEATE_TSUKI, {u"KINGAKU"});
    ui::showGrouped(dm.CDS_KYUYO_KOJO_TSUKI, {u"KINGAKU"});
    buildForm(dm.CDS_KYUYO, statementForm(dm));
    addPageKeys();
    // The four line data sets depend on CDS_KYUYO. Only three of them have grids here;
    // CDS_KYUYO_TEATE_HI has none.
    setDependentDataSets({&dm.CDS_KYUYO_MEISAI, &dm.CDS_KYUYO_TEATE_HI, &dm.CDS_KYUYO_TEATE_TSUKI,
                          &dm.CDS_KYUYO_KOJO_TSUKI});
    // Only the work lines take an insert; the two short lists take append and delete only.
    form()->setGridActions(u"DBG_MEISAI"_s, {A_INSERT, A_APPEND, A_DELETE});
    form()->setGridActions(u"DBG_TEATE_TSUKI"_s, {A_APPEND, A_DELETE});
    form()->setGridActions(u"DBG_KOJO_TSUKI"_s, {A_APPEND, A_DELETE});
    // The mode label goes at the top only when the form's parent uses a box layout; otherwise it
    // is not placed in any layout.
    if (auto *layout = qobject_cast<QBoxLayout *>(form()->parentWidget() ? form()->parentWidget()->layout() : nullptr))
        layout->insertWidget(0, P_KUBUN);
    // Sets the actions for the tab the form opens on, before the user changes any page.
    pageActions(tabs()->currentIndex());
    // The sixteen columns of the lines take most of the page, the two short lists beside them
    // the rest with their amounts; the window opens wide enough for both on a 1366-wide screen.
    if (auto *columns = qobject_cast<QBoxLayout *>(tabs()->widget(1)->layout())) {
        // Stretch 5 to 2 gives the lines five sevenths of the details page's width.
        columns->setStretch(0, 5);
        columns->setStretch(1, 2);
    }
    ui::restoreWindowGeometry(this, objectName(), QSize(1340, 740));
    if (ui::DataGrid *lines = grid(u"DBG_MEISAI"_s)) {
        connect(lines, &ui::DataGrid::rowActivated, this, [this] { ui::guarded([this] { editLine(); }); });
        // Line cells show the text lineCellText builds from CDS_KYUYO_MEISAI's current row data.
        lines->setCellText([&dm](int row, const QString &field) { return lineCellText(dm.CDS_KYUYO_MEISAI, row, field); }, 2);
    }
}

// Coming back to the totals shows them for what the grids hold now (their rows are posted).
void TF_kyuyo_sub::pageShown(int page)
{
    pageActions(page);
    if (page == 0)
        recalculateIfPending();
}

// The line dialog and the site belong to the details page; the site editor needs the rights too.
void TF_kyuyo_sub::pageActions(int page)
{
    // Tab index 1 is the details page, where the lines grid is.
    const bool details = page == 1;
    A_LOAD->setEnabled(details);
    A_GENBA_INFO->setEnabled(details && masterAllowed(u"A_M_GENBA"_s));
}

void TF_kyuyo_sub::editLine()
{
    data::DataSet &lines = m_dm.CDS_KYUYO_MEISAI;
    // The enabled check matters because activating a grid row also calls this, whatever page is
    // shown. An empty grid has no line to edit, and a failed post stops here.
    if (!A_LOAD->isEnabled() || lines.isEmpty() || !postDependents())
        return;
    // The line dialog works on the same data module, so its changes land in this editor's lines.
    TF_kyuyo_sub_edit dialog(m_dm, this);
    dialog.run();
}

void TF_kyuyo_sub::insertLine()
{
    if (!postDependents())
        return;
    m_dm.insertLine();
    if (ui::DataGrid *g = grid(u"DBG_MEISAI"_s))
        g->setFocus();
}

void TF_kyuyo_sub::openGuard()
{
    const QString syainId = m_dm.CDS_KYUYO.field(u"SYAIN_ID").asText();
    if (!masterAllowed(u"A_M_SYAIN"_s) || syainId.isEmpty())
        return;
    masters::TF_syain_sub editor(this);
    editor.setKey(syainId);
    editor.setOpeningCode(m_dm.CDS_KYUYO.field(u"SYAIN_CD").asText());
    editor.run();
    // The statement's data is told of the change only when the guard editor saved.
    if (editor.saved())
        masterSaved(u"T_SYAIN"_s);
}

void TF_kyuyo_sub::openSite()
{
    // Checked here too: the key works whatever the button shows.
    data::DataSet &lines = m_dm.CDS_KYUYO_MEISAI;
    // A line whose GENBA_ID is null has no site to open.
    if (!A_GENBA_INFO->isEnabled() || lines.isEmpty() || lines.field(u"GENBA_ID").isNull())
        return;
    if (!masterAllowed(u"A_M_GENBA"_s))
        return;
    // A non-null result from the site editor counts as a save.
    if (!masters::openSiteEditor(this, lines.field(u"GENBA_ID").value(), lines.field(u"CUST_ID").value()).isNull())
        masterSaved(u"T_GENBA"_s);
}

// The documents print what the editor shows now, saved or not.
void TF_kyuyo_sub::print(bool allowanceStatement)
{
    // Rows are posted and the totals recomputed first so the printout matches the screen.
    if (!postDependents())
        return;
    recalculateIfPending();
    printOpenStatement(this, m_dm, allowanceStatement);
}

bool TF_kyuyo_sub::editStatement(QWidget *parent, const QString &kyuyoId)
{
    // The shared data module is opened under a wait cursor that ends before the editor window
    // runs.
    DM_db_kyuyo &dm = dmKyuyo();
    {
        ui::WaitCursor wait;
        dm.KYUYO_OPEN(kyuyoId, OpenMode::Edit);
    }
    // false opens the editor in edit mode, not insert mode.
    TF_kyuyo_sub editor(dm, false, parent);
    editor.run();
    return editor.saved();
}

void TF_kyuyo_sub::openData()
{
    // The statement is open already. Opening recalculated the lines of an unissued one from
    // the present settings and masters: its totals are brought in line with them at once.
    if (!m_dm.isOpen())
        return;
    // An issued statement keeps its stored totals; an unissued one has them recomputed if changes
    // are pending.
    if (m_dm.CDS_KYUYO.field(u"SUMI_FLG").asText() != words::Issued)
        recalculateIfPending();
    m_dm.CDS_KYUYO.post();
}

void TF_kyuyo_sub::recalculateIfPending()
{
    // With nothing pending, the stored totals stand.
    if (!m_dm.hasPendingChanges())
        return;
    ui::WaitCursor wait;
    // CALC_KYUYO_TOTAL writes into CDS_KYUYO, so the record is put into edit first and posted
    // after.
    m_dm.CDS_KYUYO.edit();
    m_dm.CALC_KYUYO_TOTAL();
    m_dm.CDS_KYUYO.post();
}

// Unlike recalculateIfPending, this always recomputes, so the saved totals come from the lines as
// they are saved.
void TF_kyuyo_sub::beforeSave()
{
    m_dm.CDS_KYUYO.edit();
    m_dm.CALC_KYUYO_TOTAL();
    m_dm.CDS_KYUYO.post();
}

void TF_kyuyo_sub::appendRow()
{
    // The active grid decides the target. Work lines are added through the data module's
    // appendLine, not a plain append on the data set.
    const QString grid = form()->activeGrid();
    if (grid == u"DBG_MEISAI") {
        if (!postDependents())
            return;
        m_dm.appendLine();
        if (ui::DataGrid *g = form()->grid(grid))
            g->setFocus();
        return;
    }
    data::DataSet *ds = grid == u"DBG_TEATE_TSUKI" ? &m_dm.CDS_KYUYO_TEATE_TSUKI
                        : grid == u"DBG_KOJO_TSUKI" ? &m_dm.CDS_KYUYO_KOJO_TSUKI
                                                    : nullptr;
    // With no known grid active, nothing is appended and nothing is posted.
    if (!ds || !postDependents())
        return;
    ds->append();
    if (ui::DataGrid *g = form()->grid(grid))
        g->setFocus();
}

void TF_kyuyo_sub::deleteRow()
{
    const QString grid = form()->activeGrid();
    data::DataSet *ds = grid == u"DBG_MEISAI"        ? &m_dm.CDS_KYUYO_MEISAI
                        : grid == u"DBG_TEATE_TSUKI" ? &m_dm.CDS_KYUYO_TEATE_TSUKI
                        : grid == u"DBG_KOJO_TSUKI"  ? &m_dm.CDS_KYUYO_KOJO_TSUKI
                                                     : nullptr;
    // Nothing happens on an unknown grid or an empty data set, and nothing happens unless the user
    // confirms.
    if (!ds || ds->isEmpty())
        return;
    if (!ui::messages().confirm(u"選択している行を削除します。よろしいですか？"_s))
        return;
    if (ds == &m_dm.CDS_KYUYO_MEISAI)
        m_dm.deleteLine(); // with its day allowances
    else
        ds->remove();
}

void TF_kyuyo_sub::aggregate()
{
    AggregationParts parts;
    // The grids are posted before the parts are asked for; a cancelled choice changes nothing.
    if (!postDependents() || !chooseAggregationParts(this, parts))
        return;
    ui::WaitCursor wait;
    // The header is posted before aggregating and put back in edit after it, so the form stays
    // editable.
    m_dm.CDS_KYUYO.post();
    m_dm.JISSEKI_SYUKEI(parts.workRecords, parts.monthlyAllowances, parts.deductions);
    m_dm.CDS_KYUYO.edit();
}

// Asks which of the three kinds to aggregate. A cancelled choice returns false and leaves parts
// untouched. Otherwise the three answers fill parts in the order the boxes are listed.
bool chooseAggregationParts(QWidget *parent, AggregationParts &parts)
{
    const auto chosen = ui::choosePartsToAggregate(parent, u"F_kyuyo_syukei_choice"_s,
                                                   {{u"CB_JISSEKI"_s, u"実績データ(&K)"_s},
                                                    {u"CB_TSUKI_TEATE"_s, u"月別手当データ(&T)"_s},
                                                    {u"CB_KOJO"_s, u"控除データ(&J)"_s}},
                                                   true, true);
    if (!chosen)
        return false;
    parts = {(*chosen)[0], (*chosen)[1], (*chosen)[2]};
    return true;
}

} // namespace tamarack::payroll
