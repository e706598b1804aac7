/*
 * Marks rows of a dataset for a batch by writing ChosenMark into the CHOICE field or clearing it.
 * Every single toggle goes through A_SELECT: a click on the CHOICE cell, rowActivated from the
 * grid, Space caught by the event filter, or the context menu. A_ALL_ON and A_ALL_OFF walk every
 * row instead. After each change showCount recounts the marks into m_chosen, which ok() checks
 * before accepting. The caller fills rows() and then calls showRows(); done() stores the grid
 * layout and the window size.
 */
#include "ui/ChoiceDialog.h"

#include "data/dataset/ValueConvert.h"
#include "ui/DataGrid.h"
#include "ui/Session.h"
#include "ui/WindowState.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace tamarack::ui {

using namespace Qt::StringLiterals;

namespace {
// The field holding the mark; comparing fieldOfColumn with it is how the 選択 column is recognised.
constexpr QStringView Choice = u"CHOICE";
} // namespace

ChoiceDialog::ChoiceDialog(const Def &def, QWidget *parent)
    : QDialog(parent), m_def(def), m_rows(def.dataSetName)
{
    setObjectName(def.windowName);
    setWindowTitle(def.caption);
    setMinimumSize(611, 296);
    restoreWindowSize(this, def.windowName, def.designedSize);

    A_SELECT = makeAction(this, u"A_SELECT"_s, u"選択(&S)"_s, {}, u"選択・非選択を切替えます。"_s);
    A_ALL_ON = makeAction(this, u"A_ALL_ON"_s, u"すべて選択(&A)"_s, QKeySequence(Qt::CTRL | Qt::Key_A),
                          u"すべて選択します。"_s);
    A_ALL_OFF = makeAction(this, u"A_ALL_OFF"_s, u"すべて非選択(&C)"_s, {}, u"選択をすべて解除します。"_s);
    connect(A_SELECT, &QAction::triggered, this, &ChoiceDialog::toggleCurrent);
    connect(A_ALL_ON, &QAction::triggered, this, [this] { setAll(true); });
    connect(A_ALL_OFF, &QAction::triggered, this, [this] { setAll(false); });

    auto *layout = new QVBoxLayout(this);
    m_tools = new QHBoxLayout;
    m_tools->addStretch();
    if (!def.countCaption.isEmpty())
        m_tools->addWidget(new QLabel(def.countCaption, this));
    m_count = new QLabel(u"0 / 0"_s, this);
    m_count->setFrameShape(QFrame::Panel);
    m_count->setFrameShadow(QFrame::Sunken);
    m_count->setMinimumWidth(90);
    m_count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_tools->addWidget(m_count);
    layout->addLayout(m_tools);

    m_grid = new DataGrid(this);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_grid->addActions({A_SELECT, A_ALL_ON, A_ALL_OFF});
    // A click on the 選択 cell toggles the row as its check box would; a double click elsewhere
    // (or Enter) toggles too, and the double click on 選択 itself toggles once, not twice.
    connect(m_grid, &QAbstractItemView::clicked, this, [this](const QModelIndex &at) {
        // Only the 選択 cell toggles on a single click; clicks elsewhere just move the current row.
        if (m_grid->fieldOfColumn(at.column()) == Choice)
            A_SELECT->trigger();
    });
    connect(m_grid, &DataGrid::rowActivated, this, [this] {
        // A double click on 選択 has already toggled through its first click, and the event filter
        // has set the flag. std::exchange swallows this second toggle and clears the flag, so the
        // next Enter toggles again.
        if (!std::exchange(m_choiceDoubleClick, false))
            A_SELECT->trigger();
    });
    // The viewport sees the double clicks, while the grid itself sees the key presses.
    m_grid->viewport()->installEventFilter(this);
    m_grid->installEventFilter(this); // Space toggles the row as 選択 does
    m_grid->setRowColor([this](int row) {
        // Chosen rows are drawn blue; an invalid QColor leaves the grid's usual text colour.
        return m_rows.rowAt(row).value(Choice).toText() == ChosenMark ? QColor(Qt::blue) : QColor();
    });
    layout->addWidget(m_grid, 1);

    m_buttonRow = new QHBoxLayout;
    m_buttonRow->addStretch();
    B_OK = new QPushButton(u"OK"_s, this);
    B_OK->setObjectName(u"B_OK"_s);
    B_CANCEL = new QPushButton(u"キャンセル"_s, this);
    B_CANCEL->setObjectName(u"B_CANCEL"_s);
    // Enter in the grid chooses a row; it must not close the dialog.
    for (QPushButton *b : {B_OK, B_CANCEL}) {
        b->setAutoDefault(false);
        m_buttonRow->addWidget(b);
    }
    connect(B_OK, &QPushButton::clicked, this, &ChoiceDialog::ok);
    connect(B_CANCEL, &QPushButton::clicked, this, &QDialog::reject);
    layout->addLayout(m_buttonRow);
}

void ChoiceDialog::showRows(const QVector<GridColumn> &columns, int frozenColumns)
{
    // Cursor to the first row before the grid attaches, so the grid's initial sync selects the top
    // row.
    m_rows.first();
    m_grid->setDataSet(&m_rows, columns);
    m_grid->setFrozenColumns(frozenColumns);
    // Applied after the designed columns are set; when no layout is read, loadLayout returns false
    // and the designed columns stay.
    m_grid->loadLayout(gridLayoutPath(m_def.windowName));
    showCount();
    m_grid->setFocus();
}

void ChoiceDialog::addToolButtons(const QList<QAction *> &actions)
{
    int at = 0;
    for (QAction *a : actions) {
        auto *b = new QToolButton(this);
        b->setDefaultAction(a);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        // Inserted at 0, 1, 2… ahead of the stretch, so the buttons sit at the far left in the
        // given order.
        m_tools->insertWidget(at++, b);
    }
}

int ChoiceDialog::totalCount() const
{
    // 0 while the dataset is not open.
    return m_rows.isOpen() ? m_rows.recordCount() : 0;
}

QStringList ChoiceDialog::chosenValues(QStringView field)
{
    QStringList out;
    // Reads each row by index with rowAt; toggleCurrent and setAll instead edit through the
    // cursor.
    for (int i = 0; i < m_rows.recordCount(); ++i) {
        const data::RowRef r = m_rows.rowAt(i);
        if (r.value(Choice).toText() == ChosenMark)
            out << r.value(field).toText();
    }
    return out;
}

bool ChoiceDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        // Position of the double click in viewport coordinates, to find the cell under it.
        const QModelIndex at = m_grid->indexAt(static_cast<QMouseEvent *>(event)->position().toPoint());
        m_choiceDoubleClick = at.isValid() && m_grid->fieldOfColumn(at.column()) == Choice;
        // Cleared on the next pass of the event loop, so a flag rowActivated did not consume
        // cannot swallow a later toggle.
        QTimer::singleShot(0, this, [this] { m_choiceDoubleClick = false; });
        // false lets the view go on with the double click, so doubleClicked and then rowActivated
        // still follow.
        return false;
    }
    if (watched == m_grid && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space) {
        A_SELECT->trigger();
        // Consumed, so the table view does not also act on Space.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void ChoiceDialog::toggleCurrent()
{
    // No current row to toggle in an empty list.
    if (m_rows.isEmpty())
        return;
    // Toggles the dataset's current row; the grid keeps the cursor in step with its own current
    // row.
    const bool chosen = m_rows.field(Choice).asText() == ChosenMark;
    m_rows.edit();
    // Unchosen is stored as a default-constructed Value, not as a blank string.
    m_rows.field(Choice).setValue(chosen ? Value() : Value(ChosenMark.toString()));
    m_rows.post();
    showCount();
}

// Every row, then back to the row that was current.
void ChoiceDialog::setAll(bool chosen)
{
    if (m_rows.isEmpty())
        return;
    const int current = m_rows.currentIndex();
    // Controls are disabled while the cursor walks every row, and re-enabled only after the cursor
    // is back on the row that was current.
    m_rows.disableControls();
    for (int i = 0; i < m_rows.recordCount(); ++i) {
        m_rows.moveTo(i);
        m_rows.edit();
        m_rows.field(Choice).setValue(chosen ? Value(ChosenMark.toString()) : Value());
        m_rows.post();
    }
    // Returns to the row the user was on, so the grid's selection ends where it started.
    m_rows.moveTo(current);
    m_rows.enableControls();
    showCount();
}

// Recounted rather than moved by one, so it cannot drift from the rows.
void ChoiceDialog::showCount()
{
    // A full pass over the rows on each change: one pass per toggle.
    m_chosen = 0;
    for (int i = 0; i < m_rows.recordCount(); ++i)
        m_chosen += m_rows.rowAt(i).value(Choice).toText() == ChosenMark ? 1 : 0;
    // Both numbers use the ",0" pattern of formatNumber.
    const auto grouped = [](int n) { return data::formatNumber(Decimal4::fromInt(n), u",0"_s); };
    m_count->setText(grouped(m_chosen) + u" / "_s + grouped(totalCount()));
}

void ChoiceDialog::ok()
{
    // m_chosen is as of the last showCount, which every toggle and setAll refreshes.
    if (m_chosen == 0) {
        messages().warning(m_def.noneChosenWarning);
        m_grid->setFocus();
        return;
    }
    // Set only here, so confirmed() is true only after OK with at least one row chosen.
    m_confirmed = true;
    accept();
}

void ChoiceDialog::done(int result)
{
    if (m_grid->dataSet()) // a layout is only worth keeping once the grid showed its rows
        saveGridLayout(m_grid, m_def.windowName);
    // Stored on every close, whatever the result.
    saveWindowSize(this, m_def.windowName);
    QDialog::done(result);
}

} // namespace tamarack::ui
