/*
 * Implements the allowance (手当) and material (資機材) line windows opened from the entry window. Each
 * is a non-modal dialog whose grid edits CDS_J_TEATE or CDS_J_BUZAI, filtered to the entry
 * window's current record. showLines posts that record, filters the lines to it and shows the
 * window; step moves to another record and filters again. The filter is dropped and the entry
 * grid's highlight cleared when the window closes or loses activation to a window it does not own.
 * postLine posts a pending line edit before any move, append or close. pick sets a line's item
 * from a master picker and then moves one column to the right.
 */
#include "work_records/ui/Fjisseki_genba_lines.h"

#include "data/dataset/DataSet.h"
#include "data/dataset/DataSetModel.h"
#include "masters/ui/CodeEntry.h"
#include "masters/ui/SimpleMasterPicker.h"
#include "ui/DataGrid.h"
#include "ui/Guarded.h"
#include "ui/ImeMode.h"
#include "ui/InputConventions.h"
#include "ui/Session.h"
#include "ui/WindowState.h"
#include "work_records/DMdb_jisseki.h"
#include "work_records/Words.h"
#include "work_records/ui/Fjisseki_genba_sub.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QStyledItemDelegate>
#include <QToolBar>
#include <QVBoxLayout>

namespace tamarack::work_records {

namespace {

using ui::GridColumn;
using ui::ImeMode;

// Columns are visible with the IME closed by default; only the materials' TANI column passes an
// open IME.
GridColumn col(const char *field, const QString &title, int width, ImeMode ime = ImeMode::Closed)
{
    return GridColumn{.field = QString::fromLatin1(field), .title = title, .width = width, .visible = true, .ime = ime};
}

// The unit column offers the units the materials use; anything else may be typed too.
class UnitDelegate : public QStyledItemDelegate {
public:
    // The grid is the delegate's parent, so the grid owns it.
    UnitDelegate(DM_db_jisseki &dm, ui::DataGrid *grid) : QStyledItemDelegate(grid), m_dm(dm), m_grid(grid) {}
    // showLines refills this from the materials' units each time the materials window opens.
    QStringList units;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // Only the TANI column gets the editable combo, so any unit may be typed besides those
        // offered; every other column keeps the default editor.
        if (m_grid->fieldOfColumn(index.column()) != u"TANI")
            return QStyledItemDelegate::createEditor(parent, option, index);
        auto *combo = new QComboBox(parent);
        combo->setEditable(true);
        combo->addItems(units);
        ui::setImeMode(combo, ImeMode::Open);
        return combo;
    }

private:
    DM_db_jisseki &m_dm;
    ui::DataGrid *m_grid;
};

} // namespace

LinesWindow::LinesWindow(Kind kind, DM_db_jisseki &dm, TF_jisseki_genba_sub &entry)
    : QDialog(&entry), m_kind(kind), m_dm(dm), m_entry(entry)
{
    const bool teate = kind == Kind::Teate;
    setObjectName(windowName());
    setWindowTitle(teate ? QStringLiteral("手当入力") : QStringLiteral("資機材入力"));
    setModal(false);
    const QString noun = teate ? QStringLiteral("手当") : QStringLiteral("資機材");

    A_PRIOR = ui::makeAction(this, QStringLiteral("A_PRIOR"), QStringLiteral("前へ"), QKeySequence(Qt::SHIFT | Qt::Key_Up),
                             QStringLiteral("前の隊員の%1を表示します。").arg(noun));
    A_NEXT = ui::makeAction(this, QStringLiteral("A_NEXT"), QStringLiteral("次へ"), QKeySequence(Qt::SHIFT | Qt::Key_Down),
                            QStringLiteral("次の隊員の%1を表示します。").arg(noun));
    A_APPEND = ui::makeAction(this, QStringLiteral("A_APPEND"), QStringLiteral("追加"), QKeySequence(Qt::Key_F1),
                              QStringLiteral("%1を追加します。").arg(noun));
    A_DELETE = ui::makeAction(this, QStringLiteral("A_DELETE"), QStringLiteral("削除"), QKeySequence(Qt::Key_F3),
                              QStringLiteral("選択している%1を削除します。").arg(noun));
    A_CLOSE = ui::makeAction(this, QStringLiteral("A_CLOSE"), QStringLiteral("閉じる"), QKeySequence(Qt::Key_F12),
                             QStringLiteral("この画面を閉じます。"));
    // The action name depends on the kind; F4 opens the item picker for the current line.
    A_LIST = ui::makeAction(this, teate ? QStringLiteral("A_TEATE_LIST") : QStringLiteral("A_BUZAI_LIST"), QString(),
                            QKeySequence(Qt::Key_F4));
    connect(A_PRIOR, &QAction::triggered, this, [this] { step(-1); });
    connect(A_NEXT, &QAction::triggered, this, [this] { step(1); });
    connect(A_APPEND, &QAction::triggered, this, [this] { append(); });
    connect(A_DELETE, &QAction::triggered, this, [this] { removeLine(); });
    connect(A_CLOSE, &QAction::triggered, this, &QDialog::close);
    connect(A_LIST, &QAction::triggered, this, [this] { pick(); });

    auto *tools = new QToolBar(this);
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (QAction *a : {A_PRIOR, A_NEXT, A_APPEND, A_DELETE, A_CLOSE})
        tools->addAction(a);

    m_grid = new ui::DataGrid(this);
    m_grid->setObjectName(teate ? QStringLiteral("DBG_TEATE") : QStringLiteral("DBG_BUZAI"));
    m_grid->setToolTip(QStringLiteral("右クリックでメニューを表示します。"));
    if (teate) {
        m_grid->setDataSet(&dm.CDS_J_TEATE, {col("TEATE_ID", QStringLiteral("コードNo"), 70), col("TEATE_NAME", QStringLiteral("手当名"), 160),
                                             col("CHINGIN_KUBUN", QStringLiteral("割増"), 60), col("KINGAKU", QStringLiteral("金額"), 80)});
        // Only a premium column reading 対象外 turns red; every other cell keeps the default colour.
        m_grid->setTextColor([](const QString &field, const QString &text) {
            return field == u"CHINGIN_KUBUN" && text == u"対象外" ? QColor(Qt::red) : QColor();
        });
    } else {
        m_grid->setDataSet(&dm.CDS_J_BUZAI, {col("BUZAI_ID", QStringLiteral("コードNo"), 70), col("BUZAI_NAME", QStringLiteral("資機材名"), 140),
                                             col("SU", QStringLiteral("数量"), 56), col("TANI", QStringLiteral("単位"), 50, ImeMode::Open),
                                             col("TANKA", QStringLiteral("単価"), 70), col("G_TANKA", QStringLiteral("原価単価"), 70),
                                             col("KINGAKU", QStringLiteral("金額"), 80), col("G_KINGAKU", QStringLiteral("原価"), 80)});
        m_grid->setItemDelegate(new UnitDelegate(dm, m_grid));
        A_CALC_TANKA_NUKI = ui::makeAction(this, QStringLiteral("A_CALC_TANKA_NUKI"), QStringLiteral("税抜単価に変換"));
        // Converts only after the current line has posted; if the post is refused, the prices are
        // left unchanged.
        connect(A_CALC_TANKA_NUKI, &QAction::triggered, this, [this] {
            ui::guarded([this] {
                if (postLine())
                    m_dm.convertToTaxExclusivePrice();
            });
        });
        // In the materials grid, any cell whose text starts with '-' is drawn red.
        m_grid->setTextColor([](const QString &, const QString &text) { return text.startsWith(u'-') ? QColor(Qt::red) : QColor(); });
    }
    // Typing a key starts editing the cell, and selection is by single cell.
    m_grid->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    connect(m_grid->dataModel(), &data::DataSetModel::editRefused, this, [](const QString &why) { ui::messages().warning(why); });
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        // While a cell editor inside the grid has the focus, the grid's menu is not shown, so the
        // editor's own right-click is left alone.
        if (m_grid->isAncestorOf(QApplication::focusWidget()) && QApplication::focusWidget() != m_grid)
            return;
        QMenu menu(this);
        menu.addAction(A_APPEND);
        menu.addAction(A_DELETE);
        if (A_CALC_TANKA_NUKI)
            menu.addAction(A_CALC_TANKA_NUKI);
        menu.exec(m_grid->viewport()->mapToGlobal(at));
    });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(tools);
    layout->addWidget(m_grid);
    m_grid->loadLayout(ui::gridLayoutPath(windowName()));
    // The default size depends on the kind, since the materials grid has more columns.
    ui::restoreWindowGeometry(this, windowName(), teate ? QSize(420, 260) : QSize(640, 260));
    ui::installInputConventions(this);
}

LinesWindow::~LinesWindow()
{
    ui::saveWindowGeometry(this, windowName());
}

QString LinesWindow::windowName() const
{
    return m_kind == Kind::Teate ? QStringLiteral("F_jisseki_genba_teate") : QStringLiteral("F_jisseki_genba_buzai");
}

void LinesWindow::filterToCurrent()
{
    if (m_kind == Kind::Teate)
        m_dm.JISSEKI_TEATE_FILTER_ON();
    else
        m_dm.JISSEKI_BUZAI_FILTER_ON();
    updateDirections();
}

void LinesWindow::filterOff()
{
    if (m_kind == Kind::Teate)
        m_dm.JISSEKI_TEATE_FILTER_OFF();
    else
        m_dm.JISSEKI_BUZAI_FILTER_OFF();
}

void LinesWindow::showLines()
{
    // Opens nothing when the record's pending edit cannot post, or when there are no records to
    // show lines for.
    ui::guarded([this] {
        data::DataSet &records = m_dm.CDS_JISSEKI_GENBA;
        QString why;
        if (records.isEditing() && !records.tryPost(&why)) {
            ui::messages().warning(why);
            return;
        }
        if (records.isEmpty())
            return;
        filterToCurrent();
        // For materials, the list of units is refreshed on every open, so units added since the
        // last open are offered.
        if (auto *d = qobject_cast<QStyledItemDelegate *>(m_grid->itemDelegate()); d && m_kind == Kind::Buzai)
            static_cast<UnitDelegate *>(d)->units = m_dm.materialUnits();
        show();
        raise();
        activateWindow();
        // The entry grid draws the record whose lines are shown in the highlight colour.
        m_entry.setLinesWindowActive(true);
    });
}

void LinesWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only on the first show, and only when no saved column layout exists, the name column is
    // passed to GRID_COLWIDTH_CONTROL.
    if (!m_fitted && !QFile::exists(ui::gridLayoutPath(windowName())))
        m_grid->GRID_COLWIDTH_CONTROL(m_kind == Kind::Teate ? QStringLiteral("TEATE_NAME") : QStringLiteral("BUZAI_NAME"), 1);
    m_fitted = true;
}

// Returns true when there is nothing to post or the post succeeds. On refusal it shows the reason
// and returns false, and callers stop.
bool LinesWindow::postLine()
{
    data::DataSet *lines = m_grid->dataSet();
    QString why;
    if (lines->isEditing() && !lines->tryPost(&why)) {
        ui::messages().warning(why);
        return false;
    }
    return true;
}

void LinesWindow::updateDirections()
{
    const data::DataSet &records = m_dm.CDS_JISSEKI_GENBA;
    const int count = records.recordCount();
    const int at = records.currentIndex();
    // With three records and the current one at index 0, 前へ is disabled and 次へ is enabled; with a
    // single record, both are disabled.
    A_PRIOR->setEnabled(count > 1 && at > 0);
    A_NEXT->setEnabled(count > 1 && at < count - 1);
}

// A target outside the records does nothing. The line is posted first, then the record, and only
// then does the record move and the lines get filtered to it.
void LinesWindow::step(int direction)
{
    ui::guarded([&] {
        data::DataSet &records = m_dm.CDS_JISSEKI_GENBA;
        const int target = records.currentIndex() + direction;
        if (target < 0 || target >= records.recordCount() || !postLine())
            return;
        QString why;
        if (records.isEditing() && !records.tryPost(&why)) {
            ui::messages().warning(why);
            return;
        }
        records.moveTo(target);
        filterToCurrent();
    });
}

bool LinesWindow::isBlankNewLine()
{
    data::DataSet *lines = m_grid->dataSet();
    // A line counts as blank while it is being inserted and still has no item key.
    return lines->state() == data::DataSetState::Insert
        && lines->field(m_kind == Kind::Teate ? u"TEATE_ID" : u"BUZAI_ID").isNull();
}

void LinesWindow::append()
{
    ui::guarded([this] {
        if (m_dm.CDS_JISSEKI_GENBA.isEmpty())
            return;
        // A blank new line opens the picker again instead of appending a second line.
        if (isBlankNewLine()) { // the new line still wants its item: the list again
            pick();
            return;
        }
        if (!postLine())
            return;
        data::DataSet *lines = m_grid->dataSet();
        // The new line becomes current in column 0 with the focus on the grid, so the picker's
        // choice lands on this line.
        lines->append();
        m_grid->setCurrentIndex(m_grid->dataModel()->index(lines->currentIndex(), 0));
        m_grid->setFocus();
        pick();
    });
}

void LinesWindow::removeLine()
{
    ui::guarded([this] {
        data::DataSet *lines = m_grid->dataSet();
        if (lines->isEmpty())
            return;
        // The line is held by its row: whatever the question does to focus and filter,
        // the answer falls on the line it was asked for.
        const bool inserting = lines->state() == data::DataSetState::Insert;
        const data::RowId held = lines->currentRowId();
        const QString question = m_kind == Kind::Teate ? QStringLiteral("選択している手当を削除してよろしいですか？")
                                                       : QStringLiteral("選択している資機材を削除してよろしいですか？");
        if (!ui::messages().confirm(question))
            return;
        // An inserted line is removed only if insertion is still in progress. Otherwise the held
        // row must still be current, or moveToRow must reach it; if not, nothing is removed.
        if (inserting ? lines->state() != data::DataSetState::Insert
                      : lines->currentRowId() != held && !lines->moveToRow(held))
            return;
        lines->remove();
    });
}

void LinesWindow::pick()
{
    ui::guarded([this] {
        data::DataSet *lines = m_grid->dataSet();
        if (lines->isEmpty())
            return;
        const bool teate = m_kind == Kind::Teate;
        QString text;
        // The picker starts from the text in the grid's focused cell editor. If no such editor has
        // the focus, it starts from the line's current code. The text is trimmed and upper-cased
        // before it is passed.
        if (auto *edit = qobject_cast<QLineEdit *>(QApplication::focusWidget()); edit && m_grid->isAncestorOf(edit))
            text = edit->text();
        else
            text = lines->field(teate ? u"TEATE_CD" : u"BUZAI_CD").asText();
        auto picker = masters::createSimplePicker(teate ? masters::SimpleMaster::Teate : masters::SimpleMaster::Buzai, this);
        // The allowance picker is limited to the per-day allowance kind.
        if (teate)
            picker->setKind(words::PerDayAllowance.toString());
        picker->setInitialCode(teate ? QStringLiteral("TEATE_CD") : QStringLiteral("BUZAI_CD"), text.trimmed().toUpper());
        picker->run();
        if (!picker->selected() || picker->selectedValue().isEmpty())
            return;
        if (!lines->isEditing())
            lines->edit();
        lines->field(teate ? u"TEATE_ID" : u"BUZAI_ID").setValue(Value(picker->selectedValue()));
        const QModelIndex at = m_grid->currentIndex();
        // The cursor moves one column right of the current cell, or to column 1 when there is no
        // current cell, so the next field can be typed at once.
        m_grid->setCurrentIndex(m_grid->dataModel()->index(lines->currentIndex(), at.isValid() ? at.column() + 1 : 1));
    });
}

bool LinesWindow::owns(const QWidget *window) const
{
    // Walks the parent chain, so a dialog parented to this window counts as owned; a null window
    // is never owned.
    for (const QWidget *w = window; w; w = w->parentWidget())
        if (w == this)
            return true;
    return false;
}

void LinesWindow::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !isVisible())
        return;
    if (isActiveWindow()) {
        // Back from elsewhere: the lines are the current record's again.
        if (!m_grid->dataSet()->isFiltered())
            ui::guarded([this] { filterToCurrent(); });
        m_entry.setLinesWindowActive(true);
        return;
    }
    // A question or a list opened from here keeps the lines as they are: the action that
    // opened it goes on with the line it started on.
    if (owns(QApplication::activeModalWidget()) || owns(QApplication::activeWindow()))
        return;
    // Activation went elsewhere: the lines show all records again, and the entry grid's highlight
    // is cleared.
    ui::guarded([this] { filterOff(); });
    m_entry.setLinesWindowActive(false);
}

void LinesWindow::closeEvent(QCloseEvent *event)
{
    // A line that was added but never given an item is cancelled, so it neither blocks closing nor
    // gets posted empty.
    if (isBlankNewLine())
        ui::guarded([this] { m_grid->dataSet()->cancel(); }); // added, nothing chosen: nothing to keep
    // A line that cannot post keeps the window open. Only after a successful post are the layout
    // saved and the filter and highlight dropped.
    if (!postLine()) {
        event->ignore();
        return;
    }
    ui::saveGridLayout(m_grid, windowName());
    ui::guarded([this] { filterOff(); });
    m_entry.setLinesWindowActive(false);
    QDialog::closeEvent(event);
}

} // namespace tamarack::work_records
