/*
 * Shows a data::DataSet in a QTableView through a DataSetModel, keeping the dataset cursor and the
 * view's current row in step both ways. A current-row change in the view moves the model's row.
 * The model's current-row, reset, insert and remove signals call syncFromDataSet, with m_syncing
 * stopping the echo. Columns come from GridColumn lists; the designed list is kept so a stored
 * layout can be merged over it, and columns() reads order and widths back from the header. A
 * private delegate paints the settings colours, the row and text colour callbacks, inserted rows
 * and read-only cells. It also offers combo editors from pick lists and turns exceptions from
 * typed values into error messages. Clipboard keys, Enter, Insert, Ctrl+Delete and Up on the first
 * row are handled before the table view.
 */
#include "ui/DataGrid.h"

#include "ui/FrozenColumns.h"

#include <QClipboard>
#include <QComboBox>
#include <QAbstractItemDelegate>
#include <QApplication>
#include <QGuiApplication>

#include "data/dataset/DataSet.h"
#include "data/dataset/DataSetModel.h"
#include "data/dataset/ValueConvert.h"
#include "data/settings/Config.h"
#include "ui/Colors.h"
#include "ui/Guarded.h"
#include "ui/Session.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>
#include <utility>

namespace tamarack::ui {

namespace {

// Default settings when no session exists, so a grid can be built and painted without one.
settings::KankyoSettings kankyo()
{
    return Session::exists() ? Session::current().config.kankyo : settings::KankyoSettings{};
}

class GridDelegate : public QStyledItemDelegate {
public:
    explicit GridDelegate(DataGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const DataGrid::PickList words = m_grid->pickList(m_grid->fieldOfColumn(index.column()));
        // An empty pick list function means the ordinary editor.
        if (!words)
            return QStyledItemDelegate::createEditor(parent, option, index);
        auto *combo = new QComboBox(parent);
        // Editable: the words are suggestions, and any other text can still be typed.
        combo->setEditable(true);
        combo->addItems(words());
        return combo;
    }

    // A typed value a field's handlers cannot take (a figure beyond what the calculation
    // holds) is shown as a message; the error never reaches the event loop.
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        try {
            QStyledItemDelegate::setModelData(editor, model, index);
        } catch (const std::exception &e) {
            messages().error(errorMessage(e));
        }
    }

    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        data::DataSet *ds = m_grid->dataSet();
        // Only with a cellText callback set and a row inside the dataset.
        if (!m_grid->cellText() || !ds || index.row() >= ds->recordCount())
            return;
        // The callback may give nothing, leaving the model's text.
        if (const auto text = m_grid->cellText()(index.row(), m_grid->fieldOfColumn(index.column())))
            option->text = QString(*text).replace(u'\n', QChar::LineSeparator); // as the delegate does for "\n"
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem opt(option);
        const settings::KankyoSettings k = kankyo();
        // Selection colour from the settings, with black selected text unless a colour below
        // replaces it.
        opt.palette.setColor(QPalette::Highlight, fromWindowsColor(k.SELECT_GRID_COLOR));
        opt.palette.setColor(QPalette::HighlightedText, Qt::black);
        QColor rowColor;
        if (m_grid->rowColor())
            rowColor = m_grid->rowColor()(index.row());
        // The row colour is set first and the field's text colour after it, so the text colour
        // wins when both are valid.
        if (rowColor.isValid()) {
            opt.palette.setColor(QPalette::Text, rowColor);
            opt.palette.setColor(QPalette::HighlightedText, rowColor);
        }
        if (m_grid->textColor()) {
            const QColor c = m_grid->textColor()(m_grid->fieldOfColumn(index.column()), index.data().toString());
            if (c.isValid()) {
                opt.palette.setColor(QPalette::Text, c);
                opt.palette.setColor(QPalette::HighlightedText, c);
            }
        }
        data::DataSet *ds = m_grid->dataSet();
        // Rows whose state is Inserted get the append colour behind their text.
        if (ds && index.row() < ds->recordCount() && ds->rowAt(index.row()).state() == data::RowState::Inserted)
            painter->fillRect(opt.rect, fromWindowsColor(k.APPEND_RECORD_COLOR));
        // In a grid typed in place, the columns that take no typing show in the read-only colour.
        if (m_grid->editTriggers() != QAbstractItemView::NoEditTriggers && !(index.flags() & Qt::ItemIsEditable))
            painter->fillRect(opt.rect, fromWindowsColor(k.READ_ONLY_COLOR));
        // Fills come before the base paint so the text is drawn over them; the read-only fill,
        // drawn second, covers the insert fill.
        QStyledItemDelegate::paint(painter, opt, index);
        // Top and bottom lines on each selected cell, which together frame the whole selected row.
        if (opt.state & QStyle::State_Selected) {
            painter->save();
            painter->setPen(fromWindowsColor(k.SELECT_GRID_BORDER_COLOR));
            painter->drawLine(opt.rect.topLeft(), opt.rect.topRight());
            painter->drawLine(opt.rect.bottomLeft(), opt.rect.bottomRight());
            painter->restore();
        }
    }

private:
    DataGrid *m_grid;
};

QString cssColor(int windowsColor)
{
    // name() gives the "#rrggbb" form used in the style sheet.
    return fromWindowsColor(windowsColor).name();
}

} // namespace

DataGrid::DataGrid(QWidget *parent)
    : QTableView(parent)
{
    // Whole-row, single selection, and no in-place editing until a user of the grid sets edit
    // triggers.
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setItemDelegate(new GridDelegate(this));
    setWordWrap(false);
    verticalHeader()->hide();
    // One text line plus 8 pixels; setCellText changes it for multi-line cells.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    // Movable sections make visual and logical order differ; columns() and firstVisibleColumn map
    // between them.
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    horizontalHeader()->setMinimumSectionSize(8);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int logical) {
        // Sends the field name rather than the index, so handlers do not depend on column order.
        emit titleClicked(fieldOfColumn(logical));
    });
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        // A double click on a cell and plain Enter in keyPressEvent both raise rowActivated.
        if (index.isValid())
            emit rowActivated();
    });
    applySettingsColors();
}

void DataGrid::setDataSet(data::DataSet *dataSet, const QVector<GridColumn> &columns)
{
    delete m_model;
    m_model = new data::DataSetModel(dataSet, this);
    // Kept as the base that loadLayout merges a stored layout over.
    m_designed = columns;
    setModel(m_model);
    // selectionModel() is asked after setModel, so this connects to the new model's selection.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &current) {
        // A view moves its current row itself when rows go: the dataset's cursor is what
        // counts then, and the grid follows it once the change is over.
        if (m_syncing || !current.isValid() || m_model->rowsChanging())
            return;
        // When the model refuses the move, the view is put back on the dataset's row.
        if (!m_model->setCurrentRow(current.row()))
            syncFromDataSet();
    });
    connect(m_model, &data::DataSetModel::currentRowChanged, this, &DataGrid::syncFromDataSet);
    connect(m_model, &QAbstractItemModel::modelReset, this, &DataGrid::syncFromDataSet);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &DataGrid::syncFromDataSet);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &DataGrid::syncFromDataSet);
    // Called after the connections; it ends in syncFromDataSet, so the view starts on the
    // dataset's current row.
    setColumns(columns);
}

data::DataSet *DataGrid::dataSet() const
{
    return m_model ? m_model->dataSet() : nullptr;
}

QString DataGrid::fieldOfColumn(int modelColumn) const
{
    // An empty string for a column outside the layout (such as -1 from an invalid index), so
    // comparisons with a field name simply fail.
    return modelColumn >= 0 && modelColumn < m_layout.size() ? m_layout[modelColumn].field : QString();
}

QVector<GridColumn> DataGrid::columns() const
{
    QVector<GridColumn> out;
    const QHeaderView *h = horizontalHeader();
    // Walks the visual order, so the list is in the order the user sees.
    for (int visual = 0; visual < m_layout.size(); ++visual) {
        const int logical = h->logicalIndex(visual);
        GridColumn c = m_layout[logical];
        c.visible = !h->isSectionHidden(logical);
        // Hidden columns keep their layout width, so they come back at that width when shown
        // again.
        if (c.visible)
            c.width = h->sectionSize(logical);
        out.append(c);
    }
    return out;
}

void DataGrid::setColumns(const QVector<GridColumn> &columns)
{
    // setDataSet must have run first.
    Q_ASSERT(m_model);
    m_layout = columns;
    QVector<data::DataSetModel::Column> modelColumns;
    for (const GridColumn &c : columns)
        modelColumns.append({c.field, QString(c.title).replace(u';', u'\n')}); // "日中;休憩" on two lines
    m_model->setColumns(modelColumns);
    QHeaderView *h = horizontalHeader();
    for (int i = 0; i < m_layout.size(); ++i) {
        // Moves each column i back to visual position i, undoing any reordering: with visual order
        // [2,0,1], column 0 moves from position 1 to 0, and so on.
        if (h->visualIndex(i) != i)
            h->moveSection(h->visualIndex(i), i);
        h->resizeSection(i, m_layout[i].width);
        h->setSectionHidden(i, !m_layout[i].visible);
    }
    if (m_frozen)
        m_frozen->follow();
    syncFromDataSet();
}

void DataGrid::setFrozenColumns(int count)
{
    delete m_frozen;
    // Replaces any existing overlay; zero or a negative count removes it.
    m_frozen = count > 0 ? new FrozenColumns(this, count) : nullptr;
}

bool DataGrid::loadLayout(const QString &path)
{
    const auto saved = readGridLayout(path);
    if (!saved)
        return false;
    // Merged over m_designed rather than the current columns, so repeated loads start from the
    // same base.
    setColumns(mergeGridLayout(m_designed, *saved));
    return true;
}

bool DataGrid::saveLayout(const QString &path) const
{
    // Writes the current visual order, visibility and widths.
    return writeGridLayout(path, columns());
}

// Shrinks the named column so all visible columns fit across the grid; it never widens. Example:
// width 600, frame 1, scrollbar 17, two other visible columns of 200 with extraWidth 1 give others
// = 402. Then room = 600 − 2 − 17 − 402 − 1 = 178, so a target of 250 becomes 178, while one of
// 150 stays.
void DataGrid::GRID_COLWIDTH_CONTROL(const QString &field, int extraWidth)
{
    const QVector<GridColumn> cols = columns();
    int target = -1;
    int others = 0;
    for (int i = 0; i < cols.size(); ++i) {
        if (cols[i].field == field)
            target = i;
        else if (cols[i].visible)
            others += cols[i].width + extraWidth;
    }
    // An unknown field changes nothing.
    if (target < 0)
        return;
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const int room = width() - 2 * frameWidth() - scrollBar - others - extraWidth;
    // `target` is a visual index from columns(); the header needs the logical one.
    const int logical = horizontalHeader()->logicalIndex(target);
    // Only when some room is left and it is narrower than the column now.
    if (room > 0 && room < horizontalHeader()->sectionSize(logical))
        horizontalHeader()->resizeSection(logical, room);
}

void DataGrid::showEvent(QShowEvent *event)
{
    QTableView::showEvent(event);
    // Only when a field waits to be fitted; the deferred call takes it with std::exchange, so each
    // request is fitted once.
    if (m_fitField.isEmpty())
        return;
    // Deferred: the layouts of a page just brought forward settle after its widgets show.
    QTimer::singleShot(0, this, [this, field = std::exchange(m_fitField, QString())] { GRID_COLWIDTH_CONTROL(field, 1); });
}

void DataGrid::setCellText(CellText text, int lines)
{
    m_cellText = std::move(text);
    // `lines` text lines plus 8 pixels: 2 lines at a font height of 14 give 36.
    verticalHeader()->setDefaultSectionSize(lines * fontMetrics().height() + 8);
    viewport()->update();
}

ImeMode DataGrid::currentColumnImeMode() const
{
    const int c = currentIndex().column();
    // Indifferent when there is no current cell or its column is outside the layout.
    return c >= 0 && c < m_layout.size() ? m_layout[c].ime : ImeMode::Indifferent;
}

void DataGrid::applySettingsColors()
{
    const settings::KankyoSettings k = kankyo();
    // The gradient runs from TITLE_FROM_COLOR to TITLE_COLOR, and TITLE_COLOR also draws the
    // section borders.
    horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2);"
                       " color: %3; border: none; border-right: 1px solid %2; border-bottom: 1px solid %2;"
                       " padding: 3px 4px; }")
            .arg(cssColor(k.TITLE_FROM_COLOR), cssColor(k.TITLE_COLOR), cssColor(k.TITLE_FONT_COLOR)));
    QPalette p = palette();
    p.setColor(QPalette::Base, fromWindowsColor(k.GRID_COLOR));
    // Same colour for both, so alternating rows look alike.
    p.setColor(QPalette::AlternateBase, fromWindowsColor(k.GRID_COLOR));
    setPalette(p);
    if (m_frozen)
        m_frozen->follow();
}

// Ctrl+C, Ctrl+X and Ctrl+V on a grid whose cell editor is closed act on the current cell's
// text, so a value can be copied from one row to another without opening the editor first.
bool DataGrid::handleClipboardKey(QKeyEvent *event)
{
    const bool copy = event->matches(QKeySequence::Copy);
    const bool cut = event->matches(QKeySequence::Cut);
    const bool paste = event->matches(QKeySequence::Paste);
    // Left alone: other keys, any key while a cell editor is open (the editor has its own
    // clipboard keys), and a grid without a model.
    if ((!copy && !cut && !paste) || state() == QAbstractItemView::EditingState || !m_model)
        return false;
    const QModelIndex index = currentIndex();
    // A clipboard key with no current cell is still consumed.
    if (!index.isValid())
        return true;
    // Writing needs a grid with edit triggers and an editable cell; copying works on any cell.
    const bool editable = editTriggers() != QAbstractItemView::NoEditTriggers && (m_model->flags(index) & Qt::ItemIsEditable);
    if (copy || cut)
        QGuiApplication::clipboard()->setText(m_model->data(index, Qt::EditRole).toString());
    // Cut is the copy above followed by clearing the cell.
    if (cut && editable)
        m_model->setData(index, QString(), Qt::EditRole);
    if (paste && editable) {
        // Only the first line, with carriage returns removed: "12\r\n34" pastes "12".
        const QString text = QGuiApplication::clipboard()->text().section(u'\n', 0, 0).remove(u'\r');
        m_model->setData(index, text, Qt::EditRole);
    }
    return true;
}

void DataGrid::keyPressEvent(QKeyEvent *event)
{
    if (handleClipboardKey(event))
        return;
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Plain Enter outside editing is consumed even with no current cell; with modifiers or in
        // an editor it goes on to the table view.
        if (mods == Qt::NoModifier && state() != QAbstractItemView::EditingState) {
            if (currentIndex().isValid())
                emit rowActivated();
            return;
        }
        break;
    case Qt::Key_Insert:
        // Insert is always swallowed.
        return;
    case Qt::Key_Delete:
        // Ctrl+Delete is swallowed; plain Delete goes on to the table view.
        if (mods & Qt::ControlModifier)
            return;
        break;
    case Qt::Key_Up:
        // Up on the first row, or with no current cell, emits upFromFirstRow instead of moving.
        if (mods == Qt::NoModifier && (!currentIndex().isValid() || currentIndex().row() == 0)) {
            emit upFromFirstRow();
            return;
        }
        break;
    default:
        break;
    }
    QTableView::keyPressEvent(event);
}

void DataGrid::commitFocusedEditor()
{
    QWidget *editor = QApplication::focusWidget();
    // Walks up from the focused widget's parent to the nearest DataGrid and stops there, whether
    // or not it commits.
    for (QWidget *w = editor ? editor->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (auto *grid = qobject_cast<DataGrid *>(w)) {
            // Only a grid that is editing, has a model and is not in the middle of a sync.
            if (grid->state() == QAbstractItemView::EditingState && grid->m_model && !grid->m_syncing)
                grid->commitData(editor);
            return;
        }
    }
}

void DataGrid::finishCellEditor(bool keepTyped)
{
    const QModelIndex at = currentIndex();
    QWidget *cell = at.isValid() ? indexWidget(at) : nullptr;
    if (!cell)
        return;
    QAbstractItemDelegate *delegate = itemDelegateForIndex(at);
    // Keeping the typing commits it and then closes; otherwise the editor closes with
    // RevertModelCache.
    if (keepTyped)
        emit delegate->commitData(cell);
    emit delegate->closeEditor(cell, keepTyped ? QAbstractItemDelegate::NoHint : QAbstractItemDelegate::RevertModelCache);
}

void DataGrid::syncFromDataSet()
{
    if (!m_model || m_syncing)
        return;
    // Guards the selection changes made here from echoing back through currentRowChanged into
    // setCurrentRow.
    m_syncing = true;
    const int row = m_model->currentRow();
    if (row >= 0 && row < m_model->rowCount()) {
        // Keeps the current column when there is one, else the first visible column; -1 (nothing
        // visible) falls back to 0.
        const int column = currentIndex().isValid() ? currentIndex().column() : firstVisibleColumn();
        const QModelIndex index = m_model->index(row, column < 0 ? 0 : column);
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(index);
    } else {
        // A cursor outside the rows, as in an empty dataset, clears the selection.
        selectionModel()->clear();
    }
    m_syncing = false;
}

int DataGrid::firstVisibleColumn() const
{
    // Walks the visual order, skipping hidden sections; -1 when every column is hidden.
    for (int visual = 0; visual < m_layout.size(); ++visual) {
        const int logical = horizontalHeader()->logicalIndex(visual);
        if (!horizontalHeader()->isSectionHidden(logical))
            return logical;
    }
    return -1;
}

QString rowCountText(int count)
{
    // 5 gives "5 件", with no grouping.
    return QString::number(count) + QStringLiteral(" 件");
}

QString groupedRowCountText(int count)
{
    // Like rowCountText, but the number goes through formatNumber with ",0".
    return data::formatNumber(Decimal4::fromInt(count), QStringLiteral(",0")) + QStringLiteral(" 件");
}

} // namespace tamarack::ui
