/*
 * Builds the dialog that edits one pay-statement line and its day allowances over the module's
 * line and allowance datasets. lineForm describes the fields, the four hours rows and the
 * allowance-rate panel, plus the allowance grid. The constructor attaches code entry to the site
 * and allowance codes and wires each action to a private step. run puts the current line into edit
 * mode, and the post helpers save the allowance before the line. Every way out, whether stepping
 * to another line or closing, goes through postPending first, so a refused post leaves the dialog
 * on the same row.
 */
#include "payroll/ui/Fkyuyo_sub_edit.h"

#include "data/DMdb_lookup.h"
#include "data/dataset/DataSet.h"
#include "masters/ui/CodeEntry.h"
#include "masters/ui/Fgenba_list.h"
#include "masters/ui/SimpleMasterPicker.h"
#include "masters/ui/SiteWords.h"
#include "payroll/DMdb_kyuyo.h"
#include "ui/CalcTraceDialog.h"
#include "ui/DataGrid.h"
#include "ui/DateField.h"
#include "ui/FieldBinder.h"
#include "ui/Guarded.h"
#include "ui/Session.h"
#include "ui/WindowState.h"

#include <QAction>
#include <QLineEdit>

namespace tamarack::payroll {

using namespace Qt::StringLiterals;
using ui::EditKind;
using ui::EditorField;

namespace {

// Both the allowance code entry and the allowance picker are limited to this kind, so typing a
// code and picking from the list offer the same allowances.
const QString DayAllowanceKind = u"日別・業務別"_s;

// An editable numeric field, 80 wide unless given; sameLine places it beside the field before it
// rather than on a new row.
EditorField number(const QString &field, const QString &label, int width = 80, bool sameLine = false)
{
    return {.field = field, .label = label, .kind = EditKind::Number, .width = width, .sameLine = sameLine};
}

// A read-only numeric field, 90 wide by default, used for values the module works out; the
// optional hint carries the explanation shown for that value.
EditorField shown(const QString &field, const QString &label, int width = 90, bool sameLine = false,
                  const QString &hint = {})
{
    return {.field = field, .label = label, .kind = EditKind::Number, .hint = hint, .width = width, .readOnly = true,
            .sameLine = sameLine};
}

// Hours, premium rate and the amount they give, one line per kind of hours.
QVector<EditorField> hoursLine(const QString &label, const QString &hours, const QString &rate, const QString &amount)
{
    // One form row per kind of hours: the hours under the kind's label, its premium rate beside
    // them, and the read-only amount last.
    return {number(hours, label, 70), number(rate, u"割増率"_s, 50, true), shown(amount, u"金額"_s, 90, true)};
}

ui::EditorForm lineForm(DM_db_kyuyo &dm)
{
    // The same site word labels the site field and appears in its hint, so both follow whatever
    // siteWord returns.
    const QString site = masters::siteWord();
    QVector<EditorField> hours;
    hours << hoursLine(u"時間内"_s, u"KIHON_JIKAN"_s, u"KIHON_RITSU"_s, u"KIHON_KIN"_s)
          << hoursLine(u"残業"_s, u"ZANGYO_JIKAN"_s, u"ZANGYO_RITSU"_s, u"ZANGYO_KIN"_s)
          << hoursLine(u"深夜"_s, u"SHINYA_JIKAN"_s, u"SHINYA_RITSU"_s, u"SHINYA_KIN"_s)
          << hoursLine(u"休日"_s, u"KYUJITSU_JIKAN"_s, u"KYUJITSU_RITSU"_s, u"KYUJITSU_KIN"_s);
    ui::EditorForm form;
    form.sections = {
        {u""_s,
         {{.field = u"MEISAI_DATE"_s, .label = u"日付"_s, .kind = EditKind::Date,
           .hint = u"日付を入力します。　[F4]キーでカレンダーを表示します。"_s, .width = 110},
          {.field = u"TYUSHI_FLG"_s, .label = u"中止"_s, .kind = EditKind::FixedList, .items = {u""_s, u"中止"_s},
           .width = 70},
          {.field = u"GENBA_ID"_s, .label = site, .kind = EditKind::Code,
           .hint = site + u"のコード番号を入力します。　[F4]キーでリストを表示します。"_s, .width = 80},
          {.field = u"GENBA_NAME"_s, .width = 200, .readOnly = true, .sameLine = true},
          {.field = u"JOBAN"_s, .label = u"勤務時間"_s, .kind = EditKind::Time, .width = 70},
          {.field = u"GEBAN"_s, .label = u"～"_s, .kind = EditKind::Time, .width = 70, .sameLine = true},
          {.field = u"KYUJITSU_KUBUN"_s, .label = u"就労区分"_s, .kind = EditKind::FixedList,
           .items = {u"平日"_s, u"休日"_s}, .width = 80},
          {.field = u"WORK_KUBUN"_s, .label = u"給与区分"_s, .width = 160},
          {.field = u"TANKA_KUBUN"_s, .label = u"計算方法"_s, .kind = EditKind::FixedList,
           .items = {u"隊員の月給"_s, u"隊員の日給"_s, u"隊員の時給"_s, u"固定日給"_s, u"固定時給"_s}, .width = 110},
          {.field = u"NISSU_KUBUN"_s, .label = u"日数計算"_s, .kind = EditKind::FixedList,
           .items = {u""_s, u"日勤"_s, u"夜勤"_s, u"当勤"_s, u"巡回"_s, u"研修"_s, u"その他"_s}, .width = 80},
          number(u"NISSU"_s, {}, 50, true),
          {.field = u"NISSU_TANI"_s, .kind = EditKind::FixedList, .items = {u""_s, u"日"_s, u"勤"_s, u"回"_s},
           .width = 50, .sameLine = true},
          number(u"NIKKYU"_s, u"日給"_s, 90), number(u"JIKYU"_s, u"時給"_s, 90),
          number(u"KYUKEI_JIKAN_D"_s, u"日中休憩(H)"_s, 60), number(u"KYUKEI_JIKAN_N"_s, u"深夜休憩(H)"_s, 60),
          shown(u"KYUKEI_JIKAN"_s, u"休憩時間(H)"_s, 60)},
         {}, 0},
        {u""_s, hours, {}, 1},
        {u""_s,
         {shown(u"TEATE_TANKA_HI"_s, u"日別手当単価"_s, 90, false,
                u"日別手当のうち、割増賃金の計算に含めるものの時間単価です。（日別手当÷1日の所定労働時間）"_s),
          shown(u"TEATE_TANKA_TSUKI"_s, u"月別手当単価"_s, 90, false,
                u"月別手当のうち、割増賃金の計算に含めるものの時間単価です。（月別手当÷1ヶ月の所定労働時間）"_s),
          shown(u"HI_TEATE_IN_KIN"_s, u"手当"_s), shown(u"HI_TEATE_OUT_KIN"_s, u"手当（外）"_s),
          shown(u"KIN_TOTAL"_s, u"合計"_s), shown(u"JITSUDO_JIKAN"_s, u"実働時間"_s)},
         {}, 1},
    };
    // pickAllowance and listKey find this grid by the name DBG_TEATE_HI, so the name must stay in
    // step with those calls.
    form.grids = {
        {u"DBG_TEATE_HI"_s, u"【日別手当】"_s, &dm.CDS_KYUYO_TEATE_HI,
         {{u"TEATE_ID"_s, u"コードNo"_s, 60}, {u"TEATE_NAME"_s, u"手当名"_s, 140}, {u"CHINGIN_KUBUN"_s, u"割増"_s, 50},
          {u"KAZEI_KUBUN"_s, u"課税"_s, 50}, {u"KINGAKU"_s, u"金額"_s, 80}},
         {}, 0, true},
    };
    return form;
}

// The site picker over every site: a guard's line may move to another customer's site
// (the line's customer follows the site).
Value chooseSite(QWidget *parent, const QString &code)
{
    // The typed code seeds the picker's filter; a cancelled picker, or a choice with an empty
    // value, gives a null Value.
    masters::TF_genba_list picker(parent);
    picker.setInitialFilter(code);
    picker.run();
    if (!picker.selected() || picker.selectedValue().isEmpty())
        return {};
    return Value(picker.selectedValue());
}

// The line's site shown and typed as its code: a code the sites have is taken at once,
// any other text opens the picker on it; nothing chosen clears the site.
void attachSiteCodeEntry(const data::Field &key)
{
    // The field holds GENBA_ID but shows the matching GENBA_CD from the loaded sites; a null id
    // shows as empty text.
    key.setGetText([](const data::Field &f, bool) -> QString {
        if (f.isNull())
            return {};
        return ui::Session::current().lookup.CDS_T_GENBA().lookup(u"GENBA_ID", f.value(), u"GENBA_CD").toText();
    });
    key.setSetText([](const data::Field &, const QString &text) {
        // Typed text is trimmed and uppercased before the lookup, so " a12 " is matched as "A12";
        // empty text clears the site.
        const QString code = text.trimmed().toUpper();
        if (code.isEmpty())
            return data::SetTextResult::accept(Value());
        const Value found = ui::Session::current().lookup.CDS_T_GENBA().lookup(u"GENBA_CD", Value(code), u"GENBA_ID");
        if (!found.isNull())
            return data::SetTextResult::accept(found);
        // An unknown code opens the site picker filtered on it; if nothing is chosen, the null
        // result is accepted and the site is cleared.
        return data::SetTextResult::accept(chooseSite(nullptr, code));
    });
}

} // namespace

TF_kyuyo_sub_edit::TF_kyuyo_sub_edit(DM_db_kyuyo &dm, QWidget *parent)
    : ui::FormDialog(u"F_kyuyo_sub_edit"_s, QString(), dm.CDS_KYUYO_MEISAI, lineForm(dm), parent), m_dm(dm)
{
    // Site entry goes through the site lookup above; the allowance code uses the shared master
    // code entry limited to day allowances.
    attachSiteCodeEntry(dm.CDS_KYUYO_MEISAI.field(u"GENBA_ID"));
    masters::attachCodeEntry(dm.CDS_KYUYO_TEATE_HI.field(u"TEATE_ID"), masters::SimpleMaster::Teate, DayAllowanceKind);

    A_INSERT = ui::makeAction(this, u"A_INSERT"_s, u"追加"_s, Qt::Key_F1, u"手当を追加します。"_s);
    A_DELETE = ui::makeAction(this, u"A_DELETE"_s, u"削除"_s, Qt::Key_F3, u"選択している手当を削除します。"_s);
    A_PRI = ui::makeAction(this, u"A_PRI"_s, u"前へ"_s, QKeySequence(Qt::SHIFT | Qt::Key_Up), u"前の明細を表示します。"_s);
    A_NEXT = ui::makeAction(this, u"A_NEXT"_s, u"次へ"_s, QKeySequence(Qt::SHIFT | Qt::Key_Down), u"次の明細を表示します。"_s);
    A_LIST = ui::makeAction(this, u"A_LIST"_s, u"リスト"_s, Qt::Key_F4, u"選択リストを表示します。"_s);
    A_KEISAN = ui::makeAction(this, u"A_KEISAN"_s, u"計算の内訳"_s, Qt::Key_F5, u"この明細の計算の内訳を表示します。"_s);
    // Close moves to F12 because F1–F5 are taken by the actions below; A_LIST is kept off the
    // toolbar.
    A_CLOSE->setShortcut(Qt::Key_F12);
    for (QAction *a : {A_INSERT, A_DELETE, A_PRI, A_NEXT, A_KEISAN})
        addToolAction(a);
    connect(A_INSERT, &QAction::triggered, this, [this] { ui::guarded([this] { addAllowance(); }); });
    connect(A_DELETE, &QAction::triggered, this, [this] { ui::guarded([this] { deleteAllowance(); }); });
    connect(A_PRI, &QAction::triggered, this, [this] { ui::guarded([this] { step(-1); }); });
    connect(A_NEXT, &QAction::triggered, this, [this] { ui::guarded([this] { step(1); }); });
    connect(A_LIST, &QAction::triggered, this, [this] { ui::guarded([this] { listKey(); }); });
    connect(A_KEISAN, &QAction::triggered, this, [this] { ui::guarded([this] { explainLine(); }); });
    // F4 asked for by the form panel takes the same route as A_LIST.
    connect(form(), &ui::FormPanel::listRequested, this, [this](QWidget *) { ui::guarded([this] { listKey(); }); });
    // The previous and next actions follow every change of the current line, however it happens.
    connect(&dm.CDS_KYUYO_MEISAI, &data::DataSet::currentRowChanged, this, &TF_kyuyo_sub_edit::updateStepActions);
    // The dialog grows to its size hint but never shrinks below its current size.
    resize(sizeHint().expandedTo(size()));
}

int TF_kyuyo_sub_edit::run()
{
    // This line's allowances are shown before the line enters edit mode, so the grid and the form
    // open on the same line.
    m_dm.showLineAllowances(true);
    m_dm.CDS_KYUYO_MEISAI.edit();
    updateStepActions();
    return ui::FormDialog::run();
}

// The line as typed so far: the text in the fields is stored first (a refused text is
// shown and nothing is explained); nothing is posted.
void TF_kyuyo_sub_edit::explainLine()
{
    // With no line, or when a typed text is refused, nothing is explained; the explanation is
    // built from the current, unposted values.
    if (m_dm.CDS_KYUYO_MEISAI.isEmpty() || !form()->binder()->storeAll())
        return;
    ui::CalcTraceDialog::showModal(this, windowTitle(), m_dm.explainCurrentLine().text());
}

void TF_kyuyo_sub_edit::updateStepActions()
{
    const data::DataSet &l = m_dm.CDS_KYUYO_MEISAI;
    const int at = l.currentIndex();
    // With three lines, row 0 disables only 前へ and row 2 disables only 次へ; with no current row
    // (index −1) both are disabled.
    A_PRI->setEnabled(at > 0);
    A_NEXT->setEnabled(at >= 0 && at < l.recordCount() - 1);
}

// The typed text stored, then the day allowance and the line posted; a refusal is shown
// and keeps the row in edit mode.
bool TF_kyuyo_sub_edit::postPending()
{
    if (!form()->binder()->storeAll())
        return false;
    // A new allowance row left untouched (the picker closed without a choice) just goes.
    data::DataSet &hi = m_dm.CDS_KYUYO_TEATE_HI;
    // Only a new row with both code and amount null is dropped; a row with either one filled in is
    // posted and checked.
    if (hi.state() == data::DataSetState::Insert && hi.field(u"TEATE_ID").isNull() && hi.field(u"KINGAKU").isNull())
        hi.cancel();
    // The allowance is posted before the line, so the line's allowance columns are refreshed
    // before the line itself is saved.
    for (data::DataSet *ds : {&m_dm.CDS_KYUYO_TEATE_HI, &m_dm.CDS_KYUYO_MEISAI}) {
        QString why;
        if (ds->isEditing() && !ds->tryPost(&why)) {
            ui::messages().warning(why);
            return false;
        }
    }
    return true;
}

void TF_kyuyo_sub_edit::step(int delta)
{
    data::DataSet &l = m_dm.CDS_KYUYO_MEISAI;
    const int to = l.currentIndex() + delta;
    // A step past either end does nothing and posts nothing; a refused post keeps the current
    // line.
    if (to < 0 || to >= l.recordCount() || !postPending())
        return;
    l.moveTo(to);
    // The new current line needs its own allowances shown and its own edit mode, just as in run.
    m_dm.showLineAllowances(true);
    l.edit();
    updateStepActions();
}

void TF_kyuyo_sub_edit::addAllowance()
{
    data::DataSet &hi = m_dm.CDS_KYUYO_TEATE_HI;
    // While a new allowance row is still pending, it is reused instead of adding another;
    // otherwise the typed text is stored, any edit is posted and a row is appended.
    if (hi.state() != data::DataSetState::Insert) {
        if (!form()->binder()->storeAll())
            return;
        QString why;
        if (hi.isEditing() && !hi.tryPost(&why)) {
            ui::messages().warning(why);
            return;
        }
        hi.append();
    }
    pickAllowance();
}

// The allowance picker for the current day allowance; a choice moves on to its amount.
void TF_kyuyo_sub_edit::pickAllowance()
{
    data::DataSet &hi = m_dm.CDS_KYUYO_TEATE_HI;
    ui::DataGrid *g = form()->grid(u"DBG_TEATE_HI"_s);
    g->setFocus();
    // The grid row is recNo() - 1; focusing it keeps the grid on the allowance being picked.
    g->setCurrentIndex(g->model()->index(hi.recNo() - 1, 0));
    auto picker = masters::createSimplePicker(masters::SimpleMaster::Teate, this);
    picker->setKind(DayAllowanceKind);
    picker->setInitialFilter(hi.field(u"TEATE_ID").text().toUpper());
    picker->run();
    // With no choice the row stays as it was; an untouched new row is later dropped by
    // postPending.
    if (!picker->selected() || picker->selectedValue().isEmpty())
        return;
    hi.edit();
    hi.field(u"TEATE_ID").setValue(Value(picker->selectedValue()));
    // After a choice, the cursor moves to the last column so the amount can be typed next.
    g->setCurrentIndex(g->model()->index(hi.recNo() - 1, g->model()->columnCount() - 1));
}

void TF_kyuyo_sub_edit::deleteAllowance()
{
    data::DataSet &hi = m_dm.CDS_KYUYO_TEATE_HI;
    // An empty dataset still has a row to remove while a new row is pending; otherwise there is
    // nothing to delete.
    if (hi.isEmpty() && hi.state() != data::DataSetState::Insert)
        return;
    if (ui::messages().confirm(u"選択している手当を削除してよろしいですか？"_s))
        hi.remove();
}

void TF_kyuyo_sub_edit::pickSite()
{
    data::DataSet &l = m_dm.CDS_KYUYO_MEISAI;
    // The picker starts filtered on the current site code; unlike typed text, a cancelled pick
    // leaves the site unchanged.
    const Value chosen = chooseSite(this, l.field(u"GENBA_CD").asText());
    if (chosen.isNull())
        return;
    l.edit();
    l.field(u"GENBA_ID").setValue(chosen);
}

void TF_kyuyo_sub_edit::listKey()
{
    QWidget *focused = focusWidget();
    const QString field = form()->binder()->fieldOf(focused);
    // F4 acts on the focused field: the date field's calendar, the site picker, or the allowance
    // picker when the focus is anywhere inside the allowance grid.
    if (field == u"MEISAI_DATE") {
        if (auto *date = qobject_cast<ui::DateField *>(focused->parentWidget()))
            date->pick();
    } else if (field == u"GENBA_ID") {
        pickSite();
    } else if (ui::DataGrid *g = form()->grid(u"DBG_TEATE_HI"_s); focused && (focused == g || g->isAncestorOf(focused))) {
        pickAllowance();
    }
}

void TF_kyuyo_sub_edit::done(int result)
{
    // A refused post keeps the dialog open; showLineAllowances(false) reverses the call made in
    // run.
    if (!postPending())
        return;
    m_dm.showLineAllowances(false);
    ui::FormDialog::done(result);
}

} // namespace tamarack::payroll
