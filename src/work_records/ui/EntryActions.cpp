// The entry window's actions: rows, pickers, recalculation, line windows and editors.
#include "work_records/ui/Fjisseki_genba_sub.h"

#include "data/dataset/DataSet.h"
#include "data/dataset/DataSetModel.h"
#include "masters/ui/CodeEntry.h"
#include "masters/ui/Fgenba_sub.h"
#include "masters/ui/SimpleMasterPicker.h"
#include "data/DMdb_lookup.h"
#include "ui/CalendarDialog.h"
#include "ui/Guarded.h"
#include "ui/Session.h"
#include "ui/WaitCursor.h"
#include "ui/WindowState.h"
#include "work_records/DMdb_jisseki.h"
#include "work_records/ui/EntryGrid.h"
#include "work_records/ui/PlacementMarks.h"
#include "work_records/ui/Fjisseki_genba_lines.h"
#include "work_records/ui/SiteWord.h"
#include "work_records/ui/WindowChooser.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tamarack::work_records {

using entry::EntryGrid;

// Creates every action with its caption, function key and status hint through ui::makeAction;
// connectActions wires these actions and builds the tool bar, so it must run after this.
void TF_jisseki_genba_sub::buildActions()
{
    const auto make = [this](const char *name, const QString &caption, const QKeySequence &key = {}, const QString &hint = {}) {
        return ui::makeAction(this, QString::fromLatin1(name), caption, key, hint);
    };
    const QString word = siteWord();
    A_COMMIT = make("A_COMMIT", QStringLiteral("登録"), Qt::Key_F11, QStringLiteral("内容を登録して画面を閉じます。"));
    A_CANCEL = make("A_CANCEL", QStringLiteral("中止"), Qt::Key_F12, QStringLiteral("編集を中止して画面を閉じます。"));
    A_INSERT = make("A_INSERT", QStringLiteral("行の挿入"), Qt::Key_F1, QStringLiteral("行を挿入します。"));
    A_REC_COPY_PASTE = make("A_REC_COPY_PASTE", QStringLiteral("行をコピーして追加"), Qt::Key_F2,
                            QStringLiteral("選択している行をコピーして行を追加します。"));
    A_REC_COPY = make("A_REC_COPY", QStringLiteral("行のコピー"));
    A_REC_PASTE = make("A_REC_PASTE", QStringLiteral("コピーした行の追加"));
    A_DELETE = make("A_DELETE", QStringLiteral("行の削除"), Qt::Key_F3, QStringLiteral("選択している行を削除します。"));
    // A_LIST has no caption; it exists for F4, which opens the picker of the current column.
    A_LIST = make("A_LIST", QString(), Qt::Key_F4);
    A_BUZAI = make("A_BUZAI", QStringLiteral("資機材"), Qt::Key_F6, QStringLiteral("資機材入力画面を表示します"));
    A_TEATE = make("A_TEATE", QStringLiteral("手当"), Qt::Key_F7, QStringLiteral("手当入力画面を表示します"));
    A_COPY = make("A_COPY", QStringLiteral("複写"), Qt::Key_F8, QStringLiteral("直前の行の項目を複写します。"));
    A_PRINT = make("A_PRINT", QStringLiteral("印刷"), Qt::Key_F9, QStringLiteral("印刷します。"));
    A_RECALC_A = make("A_RECALC_A", QStringLiteral("請求・給与"));
    A_RECALC_S = make("A_RECALC_S", QStringLiteral("請求のみ"));
    A_RECALC_K = make("A_RECALC_K", QStringLiteral("給与のみ"));
    A_UP = make("A_UP", QStringLiteral("上へ"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Up),
                QStringLiteral("選択している行を上へ移動します。"));
    A_DOWN = make("A_DOWN", QStringLiteral("下へ"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Down),
                  QStringLiteral("選択している行を下へ移動します。"));
    A_SYOKEI = make("A_SYOKEI", QStringLiteral("小計"), {}, QStringLiteral("小計を追加します。"));
    A_GENBA_INFO = make("A_GENBA_INFO", word + QStringLiteral("(&G)"), {}, word + QStringLiteral("の登録画面を表示します。"));
    A_SYAIN_INFO = make("A_SYAIN_INFO", QStringLiteral("隊員情報(&T)"), {}, QStringLiteral("隊員の登録画面を表示します。"));
    A_PAGE_LEFT = make("A_PAGE_LEFT", QStringLiteral("左のページへ"), QKeySequence(Qt::SHIFT | Qt::Key_Left));
    A_PAGE_RIGHT = make("A_PAGE_RIGHT", QStringLiteral("右のページへ"), QKeySequence(Qt::SHIFT | Qt::Key_Right));
    A_KEISAN = make("A_KEISAN", QStringLiteral("計算の内訳"), Qt::Key_F5, QStringLiteral("選択している行の計算の内訳を表示します。"));
}

// Row edits go through rowAction, so they do nothing before the window has opened. The materials,
// allowances, site, guard and print actions call their windows directly.
void TF_jisseki_genba_sub::connectActions()
{
    connect(A_COMMIT, &QAction::triggered, this, [this] { commit(); });
    connect(A_CANCEL, &QAction::triggered, this, [this] { cancelEdit(); });
    connect(A_INSERT, &QAction::triggered, this, [this] { rowAction([this] { m_dm->insertRow(); }); });
    connect(A_REC_COPY_PASTE, &QAction::triggered, this, [this] { rowAction([this] { m_dm->copyAndPasteRow(); }); });
    connect(A_REC_COPY, &QAction::triggered, this, [this] { rowAction([this] { m_dm->copyRow(); }); });
    connect(A_REC_PASTE, &QAction::triggered, this, [this] { rowAction([this] { m_dm->pasteRow(); }); });
    connect(A_DELETE, &QAction::triggered, this, [this] { rowAction([this] { m_dm->deleteRow(); }); });
    connect(A_UP, &QAction::triggered, this, [this] { rowAction([this] { m_dm->moveUp(); }); });
    connect(A_DOWN, &QAction::triggered, this, [this] { rowAction([this] { m_dm->moveDown(); }); });
    connect(A_SYOKEI, &QAction::triggered, this, [this] { rowAction([this] { m_dm->addSubtotal(); }); });
    // Copies the current column's value from the row above, and does nothing while a cell is being
    // edited. The cursor moves on only when copyFromAbove reports a copy, so F8 on a column it
    // cannot copy leaves the cursor in place.
    connect(A_COPY, &QAction::triggered, this, [this] {
        EntryGrid *g = currentGrid();
        if (!g || g->isEditing())
            return;
        bool copied = false;
        rowAction([&] { copied = m_dm->copyFromAbove(m_dm->CDS_JISSEKI_GENBA.fieldIndex(g->currentField())); });
        if (copied)
            g->nextCell();
    });
    // The side travels as an int and is turned back into RecalcSide inside recalc.
    connect(A_RECALC_A, &QAction::triggered, this, [this] { recalc(int(RecalcSide::All)); });
    connect(A_RECALC_S, &QAction::triggered, this, [this] { recalc(int(RecalcSide::Billing)); });
    connect(A_RECALC_K, &QAction::triggered, this, [this] { recalc(int(RecalcSide::Pay)); });
    connect(A_LIST, &QAction::triggered, this, [this] { openPicker(); });
    connect(A_TEATE, &QAction::triggered, this, [this] { m_teate->showLines(); });
    connect(A_BUZAI, &QAction::triggered, this, [this] { m_buzai->showLines(); });
    connect(A_GENBA_INFO, &QAction::triggered, this, [this] { openSiteEditor(); });
    connect(A_SYAIN_INFO, &QAction::triggered, this, [this] { openGuardEditor(); });
    connect(A_PRINT, &QAction::triggered, this, [this] { printSheet(); });
    connect(A_KEISAN, &QAction::triggered, this, [this] { rowAction([this] { explainRecord(); }); });
    // Page moves stop at the first and last tab instead of wrapping.
    connect(A_PAGE_LEFT, &QAction::triggered, this, [this] {
        if (PC_JISSEKI->currentIndex() > 0)
            PC_JISSEKI->setCurrentIndex(PC_JISSEKI->currentIndex() - 1);
    });
    connect(A_PAGE_RIGHT, &QAction::triggered, this, [this] {
        if (PC_JISSEKI->currentIndex() < PC_JISSEKI->count() - 1)
            PC_JISSEKI->setCurrentIndex(PC_JISSEKI->currentIndex() + 1);
    });

    // Tool bar: insert, copy, delete, materials, allowances, copy from above, recalculation,
    // site, guard, print.
    auto *tools = new QToolBar(this);
    tools->setObjectName(QStringLiteral("TB_JISSEKI"));
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The button's text is the action's icon text, so that it survives the action's changes
    // (enabled or not) and its "(&G)" stays a shortcut.
    const auto button = [tools](QAction *action, const QString &text) {
        action->setIconText(text);
        tools->addAction(action);
    };
    button(A_INSERT, QStringLiteral("挿入 ［F1］"));
    button(A_REC_COPY_PASTE, QStringLiteral("コピー ［F2］"));
    button(A_DELETE, QStringLiteral("削除 ［F3］"));
    button(A_BUZAI, QStringLiteral("資機材 ［F6］"));
    button(A_TEATE, QStringLiteral("手当 ［F7］"));
    button(A_COPY, QStringLiteral("複写 ［F8］"));
    // The three recalculation actions live in a menu on an instant-popup button, so one click
    // opens the choice of sides and the button itself triggers nothing.
    auto *recalcMenu = new QMenu(this);
    recalcMenu->addActions({A_RECALC_A, A_RECALC_S, A_RECALC_K});
    auto *recalcButton = new QToolButton(tools);
    recalcButton->setObjectName(QStringLiteral("A_RECALC"));
    recalcButton->setText(QStringLiteral("再計算(&R)"));
    recalcButton->setToolTip(QStringLiteral("請求金額と給与金額を再計算します。"));
    recalcButton->setMenu(recalcMenu);
    recalcButton->setPopupMode(QToolButton::InstantPopup);
    tools->addWidget(recalcButton);
    tools->addAction(A_SYOKEI);
    tools->addAction(A_UP);
    tools->addAction(A_DOWN);
    button(A_GENBA_INFO, A_GENBA_INFO->text()); // the button's own "(&G)" gives Alt+G
    button(A_SYAIN_INFO, QStringLiteral("隊員(&T)"));
    button(A_PRINT, QStringLiteral("印刷 ［F9］"));
    button(A_KEISAN, QStringLiteral("内訳 ［F5］"));
    // The bar goes to the top of the window's layout, which must be a QVBoxLayout for the cast to
    // hold.
    static_cast<QVBoxLayout *>(layout())->insertWidget(0, tools);
}

// Does nothing until the window has opened. Focusing the grid while a cell editor is open takes
// focus from the editor before the action runs; the action runs under ui::guarded, and focus
// returns to the grid afterwards.
void TF_jisseki_genba_sub::rowAction(const std::function<void()> &action)
{
    if (!m_opened)
        return;
    EntryGrid *g = currentGrid();
    if (g && g->isEditing())
        g->setFocus();
    ui::guarded(action);
    if (g)
        g->setFocus();
}

// Runs as a row action, so nothing happens before the window opens; the wait cursor and
// RestoringMessages live only for the lambda.
void TF_jisseki_genba_sub::recalc(int side)
{
    rowAction([&] {
        ui::WaitCursor wait;
        ui::RestoringMessages messages(wait, ui::messages());
        Q_UNUSED(messages);
        wait.restore(); // the question comes first; the hourglass is the module's loop
        m_dm->askAndRecalculate(RecalcSide(side));
    });
}

void TF_jisseki_genba_sub::openPicker()
{
    EntryGrid *g = currentGrid();
    if (!g || !m_opened)
        return;
    const QString field = g->currentField();
    // Only columns that entry::hasPicker accepts get a picker, and never on a subtotal row.
    if (!entry::hasPicker(field) || g->isSubtotalRow(g->currentIndex().row()))
        return;
    data::DataSet &records = m_dm->CDS_JISSEKI_GENBA;
    // The text being typed, or the row's code.
    QString text;
    // The search text is what is being typed in the grid's cell editor, trimmed and upper-cased,
    // so typing " ab1" searches for "AB1"; otherwise it is the row's stored text.
    if (auto *edit = qobject_cast<QLineEdit *>(QApplication::focusWidget()); edit && g->isAncestorOf(edit)) {
        text = edit->text().trimmed().toUpper();
        // The editor is discarded rather than committed, so the typed text only seeds the search.
        g->discardEditor(edit); // the list's choice is what counts
    } else if (!records.isEmpty()) {
        text = records.field(field).text();
    }
    ui::guarded([&] {
        // An empty dataset gets a row first, so a choice has somewhere to go.
        if (records.isEmpty())
            records.append();
        std::optional<Value> chosen;
        // The date column opens a calendar set to the row's date, or to the session's today when
        // the date is null. The guard and category columns use the chooser, and the categories are
        // limited to this site's key.
        if (field == u"JISSEKI_DATE") {
            const Value current = records.field(u"JISSEKI_DATE").value();
            if (auto d = ui::TF_calendar::pick(QStringLiteral("稼働日"), current.isNull() ? ui::Session::current().today() : current.toDate(), this))
                chosen = Value(*d);
        } else if (field == u"SYAIN_ID") {
            if (auto key = m_chooser->chooseSyain(text))
                chosen = Value(*key);
        } else if (field == u"G_S_KUBUN_ID") {
            if (auto key = m_chooser->chooseGSKubun(m_genbaId, text))
                chosen = Value(*key);
        } else if (field == u"G_K_KUBUN_ID") {
            if (auto key = m_chooser->chooseGKKubun(m_genbaId, text))
                chosen = Value(*key);
        } else if (field == u"BIKOU") {
            auto picker = masters::createSimplePicker(masters::SimpleMaster::JBikou, this);
            picker->run();
            if (picker->selected())
                chosen = Value(picker->selectedValue());
        }
        // A cancelled picker leaves the row untouched and the cursor where it was.
        if (!chosen)
            return;
        // Setting the field needs the row in edit mode; edit() is skipped when the row already is.
        if (!records.isEditing())
            records.edit();
        records.field(field).setValue(*chosen);
        g->nextCell();
    });
    g->setFocus();
}

// Needs the A_M_GENBA permission when the session has a permission check; with no check set, the
// editor always opens. After a save, the lookups are reopened, the site, header and placement
// marks reloaded, and every grid repainted.
void TF_jisseki_genba_sub::openSiteEditor()
{
    ui::Session &session = ui::Session::current();
    if (session.actionEnabled && !session.actionEnabled(QStringLiteral("A_M_GENBA")))
        return;
    masters::TF_genba_sub editor(this);
    editor.setKey(m_genbaId);
    editor.run();
    if (!editor.saved())
        return;
    ui::guarded([&] {
        ui::WaitCursor wait;
        session.lookup.openAll();
        m_dm->refreshSite();
        fillHeader();
        m_placement->load(); // the site's placement rule may have changed
    });
    for (EntryGrid *g : m_grids)
        g->viewport()->update();
}

// Follows the same permission rule with A_M_SYAIN. It does nothing when there is no row, the row
// has no guard or no editSyain callback is set, and only a reported save reloads the lookups and
// placement marks.
void TF_jisseki_genba_sub::openGuardEditor()
{
    ui::Session &session = ui::Session::current();
    if (session.actionEnabled && !session.actionEnabled(QStringLiteral("A_M_SYAIN")))
        return;
    data::DataSet &records = m_dm->CDS_JISSEKI_GENBA;
    if (records.isEmpty() || records.field(u"SYAIN_ID").isNull() || !editSyain)
        return;
    if (editSyain(this, records.field(u"SYAIN_ID").asText()))
        ui::guarded([&] {
            session.lookup.openAll();
            m_placement->load(); // and the guard's qualifications
        });
}

} // namespace tamarack::work_records
