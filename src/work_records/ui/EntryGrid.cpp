/*
 * Implements the entry grids: EntryGrid is a ui::DataGrid over the data module's
 * CDS_JISSEKI_GENBA, and EntryDelegate draws every cell from cellLines and builds its line editor.
 * Keys are handled in two layers. The delegate's event filter sends Enter in an open editor to
 * submitEditor, and keyPressEvent handles Enter, Down, Esc and Space while no editor is open.
 * After Enter the grid writes the text, may copy the value above through copyFromAbove, and
 * nextCell moves on; Down on the last row appends a record. A list button over the current picker
 * cell and the frozen-column overlay are kept in step with scrolling, resizing and editing.
 */
#include "work_records/ui/EntryGrid.h"

#include "data/dataset/DataSet.h"
#include "data/dataset/DataSetModel.h"
#include "data/settings/Config.h"
#include "ui/Colors.h"
#include "ui/Guarded.h"
#include "ui/ImeMode.h"
#include "ui/Session.h"
#include "work_records/DMdb_jisseki.h"
#include "work_records/Words.h"
#include "work_records/ui/EntryCells.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPolygon>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QToolTip>

namespace tamarack::work_records::entry {

namespace {

// A time editor's displayText when no digit was typed; submitEditor treats it like an empty text.
const QString EmptyTimeMask = QStringLiteral("  :  :  ");

settings::KankyoSettings kankyo()
{
    // Without a session, a default-constructed KankyoSettings supplies the colours and the
    // Enter-copy switch.
    return ui::Session::exists() ? ui::Session::current().config.kankyo : settings::KankyoSettings{};
}

class EntryDelegate : public QStyledItemDelegate {
public:
    // The grid is both the QObject parent and the source of fields, the dataset and the focus and
    // row state that painting needs.
    explicit EntryDelegate(EntryGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        const QString field = m_grid->fieldOfColumn(index.column());
        auto *edit = new QLineEdit(parent);
        edit->setFrame(false);
        if (isTimeColumn(field))
            edit->setInputMask(QStringLiteral("00:00:00; ")); // digits optional: "12:3 :  " is 12:30
        if (isCodeColumn(field)) {
            // Code columns are upper-cased as they are typed; setText would move the cursor to the
            // end, so its position is saved and restored.
            QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &text) {
                const int at = edit->cursorPosition();
                edit->setText(text.toUpper());
                edit->setCursorPosition(at);
            });
        }
        // Matches the column list: only the remark opens the IME.
        const ui::ImeMode ime = field == u"BIKOU" ? ui::ImeMode::Open : ui::ImeMode::Closed;
        ui::setImeMode(edit, ime);
        return edit;
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        auto *edit = static_cast<QLineEdit *>(editor);
        edit->setText(index.data(Qt::EditRole).toString());
        // The whole text is selected so that a typed key replaces it; masked time editors put the
        // cursor back at the first position.
        edit->selectAll();
        if (!edit->inputMask().isEmpty())
            edit->setCursorPosition(0);
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        // A time as the mask shows it, blanks included ("12:3 :  "): they are read as zeros.
        auto *edit = static_cast<QLineEdit *>(editor);
        const QString text = edit->inputMask().isEmpty() ? edit->text() : edit->displayText();
        model->setData(index, text, Qt::EditRole);
    }

    // Enter in a cell editor is the grid's: the text is written and the cursor moves on.
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            // The keypad bit is ignored so that the keypad's Enter counts as plain; Enter with
            // Shift or Ctrl falls through to the default handling.
            const auto mods = key->modifiers() & ~Qt::KeypadModifier;
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && mods == Qt::NoModifier) {
                if (auto *editor = qobject_cast<QWidget *>(object)) {
                    m_grid->submitEditor(editor);
                    // Consumed here, so the base delegate never commits or closes the editor for
                    // this key.
                    return true;
                }
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        data::DataSet *ds = m_grid->dataSet();
        // Rows past the dataset's end are left unpainted.
        if (!ds || index.row() >= ds->recordCount())
            return;
        const QString field = m_grid->fieldOfColumn(index.column());
        const settings::KankyoSettings k = kankyo();
        const bool currentRow = index.row() == ds->currentIndex();
        const bool currentCell = currentRow && index.column() == m_grid->currentIndex().column();
        // Markers are not editable in the model, yet Space or a click ticks them, so they do not
        // get the read-only colour.
        const bool readOnly = !(index.flags() & Qt::ItemIsEditable) && !isMarkerColumn(field);
        QColor background = Qt::white;
        // The first match wins: the current row while the lines window is active, then the focused
        // current cell, a subtotal row, a read-only cell, an appended record, and otherwise white.
        if (m_grid->linesWindowActive() && currentRow)
            background = ui::fromWindowsColor(k.SELECT_GRID_COLOR);
        else if (currentCell && m_grid->hasFocus())
            background = ui::fromWindowsColor(k.ENTER_COLOR);
        else if (m_grid->isSubtotalRow(index.row()))
            background = ui::fromWindowsColor(k.GRID_COLOR);
        else if (readOnly)
            background = ui::fromWindowsColor(k.READ_ONLY_COLOR);
        else if (ds->fieldAt(index.row(), ds->fieldIndex(u"APPEND_FLG")).value().toText() == words::Appended)
            background = ui::fromWindowsColor(k.APPEND_RECORD_COLOR);
        painter->save();
        painter->fillRect(option.rect, background);
        const CellLines lines = cellLines(*ds, index.row(), field);
        const QRect inner = option.rect.adjusted(3, 1, -3, -1);
        // The inner rect, inset 3 pixels at the sides and 1 at top and bottom, is split in two and
        // the bottom takes any odd pixel: an inner height of 35 gives 17 above and 18 below.
        const int half = inner.height() / 2;
        const QRect top(inner.left(), inner.top(), inner.width(), half);
        const QRect bottom(inner.left(), inner.top() + half, inner.width(), inner.height() - half);
        // A cell counts as a number when the model aligns it right; only numbers are elided.
        const bool number = index.data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight;
        const Qt::Alignment align = lines.centred ? Qt::AlignCenter : ((number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        const QColor text = option.palette.color(QPalette::Text);
        if (lines.wrapped) {
            painter->setPen(text);
            painter->drawText(inner, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, lines.top);
        } else {
            // An amount wider than its column is shortened visibly ("10,27…"), never cut to
            // a smaller number.
            const auto fitted = [&](const QString &t, const QRect &r) {
                return number ? painter->fontMetrics().elidedText(t, Qt::ElideRight, r.width()) : t;
            };
            painter->setPen(lines.topColor.isValid() ? lines.topColor : text);
            painter->drawText(top, align, fitted(lines.top, top));
            // The bottom line is dark grey unless cellLines gives it a colour.
            painter->setPen(lines.bottomColor.isValid() ? lines.bottomColor : QColor(Qt::darkGray));
            painter->drawText(bottom, align, fitted(lines.bottom, bottom));
        }
        // A marker shows its word above a check box that Space or a click ticks.
        if (isMarkerColumn(field) && !m_grid->isSubtotalRow(index.row())) {
            QStyleOptionButton box;
            // The box is as wide as the style's indicator but never taller than the bottom half,
            // and it is centred there; it is ticked whenever the marker word is present.
            const int side = qMin(bottom.height(), m_grid->style()->pixelMetric(QStyle::PM_IndicatorWidth));
            box.rect = QRect(0, 0, side, side);
            box.rect.moveCenter(bottom.center());
            box.state = QStyle::State_Enabled | (lines.top.isEmpty() ? QStyle::State_Off : QStyle::State_On);
            box.palette = option.palette;
            m_grid->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, m_grid);
        }
        if (field == u"SYAIN_ID" && !m_grid->rowNote(index.row()).isEmpty()) {
            // A row with a note marks its SYAIN_ID cell with a triangle in the top-right corner,
            // one third of the cell high; viewportEvent shows the note itself as a tooltip.
            const int side = option.rect.height() / 3;
            const QPoint corner = option.rect.topRight();
            painter->setPen(Qt::NoPen);
            painter->setBrush(QColor(230, 80, 0));
            painter->drawPolygon(QPolygon{corner, corner - QPoint(side, 0), corner + QPoint(0, side)});
        }
        if (currentRow) {
            // Every cell of the current row draws its top and bottom border, so the row reads as
            // one framed band.
            painter->setPen(ui::fromWindowsColor(k.SELECT_GRID_BORDER_COLOR));
            painter->drawLine(option.rect.topLeft(), option.rect.topRight());
            painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        }
        // The borders between the shared, billing and pay groups of the first grid.
        if (m_grid->objectName() == u"DBG_JISSEKI1"
            && (field == u"TYUSHI_FLG" || field == u"S_GOKEI_KIN" || field == u"K_GOKEI_KIN")) {
            // DBG_JISSEKI1 is the name the constructor gives the Tab::Both grid; TYUSHI_FLG ends
            // the shared columns and each total ends its group.
            painter->setPen(QPen(Qt::black, 2));
            painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
        }
        painter->restore();
    }

private:
    EntryGrid *m_grid;
};

} // namespace

EntryGrid::EntryGrid(DM_db_jisseki &dm, Tab tab, QWidget *parent)
    : ui::DataGrid(parent), m_dm(dm)
{
    // The grids are named DBG_JISSEKI1 to DBG_JISSEKI3 after the Tab value (Both, Billing, Pay);
    // paint tests for the first name.
    setObjectName(QStringLiteral("DBG_JISSEKI%1").arg(int(tab) + 1));
    // Every tab binds the same dataset of the data module, each with its own column list.
    setDataSet(&dm.CDS_JISSEKI_GENBA, gridColumns(tab));
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setProperty("ownsCellKeys", true); // Enter in a cell is this grid's (see submitEditor)
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked);
    setItemDelegate(new EntryDelegate(this));
    // A row is two text lines tall plus a margin, which paint splits in halves; the header
    // likewise holds two lines.
    verticalHeader()->setDefaultSectionSize(2 * fontMetrics().height() + 6);
    horizontalHeader()->setMinimumHeight(2 * fontMetrics().height() + 8);
    setFrozenColumns(FrozenCount);
    // Recorded here because placePickerButton and closeEditor test it.
    m_frozenCount = FrozenCount;
    // The overlay draws the same way but with a delegate of its own: editors are the grid's.
    if (auto *frozen = findChild<QTableView *>(QStringLiteral("FrozenColumns")))
        frozen->setItemDelegate(new EntryDelegate(this));
    // A refused edit sets m_lastCommitRefused, which submitEditor reads after commitData, and
    // passes the message on through refused.
    connect(dataModel(), &data::DataSetModel::editRefused, this, [this](const QString &message) {
        m_lastCommitRefused = true;
        emit refused(message);
    });

    // The button takes no focus, and it lies on the grid without being its child: a click
    // on a child would focus the grid and write the text being typed, which the list needs.
    m_pickerButton = new QToolButton;
    m_pickerButton->setObjectName(QStringLiteral("B_LIST"));
    m_pickerButton->setText(QStringLiteral("…"));
    m_pickerButton->setFocusPolicy(Qt::NoFocus);
    m_pickerButton->setCursor(Qt::ArrowCursor);
    m_pickerButton->hide();
    // A click only emits pickerRequested; opening the list is up to whoever is connected.
    connect(m_pickerButton, &QToolButton::clicked, this, [this] { emit pickerRequested(); });
    // The button does not move with the viewport, so every scroll, column resize, model reset or
    // data change places it again.
    for (QScrollBar *bar : {horizontalScrollBar(), verticalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, this, [this] { placePickerButton(); });
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] { placePickerButton(); });
    connect(dataModel(), &QAbstractItemModel::modelReset, this, [this] { placePickerButton(); });
    connect(dataModel(), &QAbstractItemModel::dataChanged, this, [this] { placePickerButton(); });
}

void EntryGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    ui::DataGrid::currentChanged(current, previous);
    // The button follows the current cell.
    placePickerButton();
}

bool EntryGrid::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QModelIndex at = indexAt(help->pos());
        // The note belongs to the row, so any cell of a noted row shows it; other cells get the
        // default tooltip handling.
        const QString note = at.isValid() ? rowNote(at.row()) : QString();
        if (!note.isEmpty()) {
            QToolTip::showText(help->globalPos(), note, viewport());
            return true;
        }
    }
    return ui::DataGrid::viewportEvent(event);
}

void EntryGrid::updateGeometries()
{
    ui::DataGrid::updateGeometries();
    placePickerButton();
}

EntryGrid::~EntryGrid()
{
    // The button is never the grid's child, so the grid deletes it itself.
    delete m_pickerButton;
}

void EntryGrid::showEvent(QShowEvent *event)
{
    ui::DataGrid::showEvent(event);
    placePickerButton();
}

void EntryGrid::hideEvent(QHideEvent *event)
{
    ui::DataGrid::hideEvent(event);
    // Under another parent, the button does not hide along with the grid.
    if (m_pickerButton)
        m_pickerButton->hide();
}

void EntryGrid::placePickerButton()
{
    if (!m_pickerButton)
        return;
    const QModelIndex index = currentIndex();
    data::DataSet *ds = dataSet();
    // The button shows only for a valid current cell of a visible grid that has a parent, in a
    // nonempty dataset, in a picker column and outside subtotal rows; any other case hides it.
    if (!parentWidget() || !isVisible() || !index.isValid() || !ds || ds->isEmpty() || !hasPicker(fieldOfColumn(index.column()))
        || isSubtotalRow(index.row())) {
        m_pickerButton->hide();
        return;
    }
    // The grid's parent adopts the button when it is first placed, because the grid may get its
    // parent after construction.
    if (m_pickerButton->parentWidget() != parentWidget())
        m_pickerButton->setParent(parentWidget());
    // A frozen column's cell is drawn by the view laid over the grid's left edge.
    QRect cell;
    auto *frozen = findChild<QTableView *>(QStringLiteral("FrozenColumns"));
    if (frozen && frozen->isVisible() && horizontalHeader()->visualIndex(index.column()) < m_frozenCount)
        cell = QRect(frozen->viewport()->mapTo(this, frozen->visualRect(index).topLeft()), frozen->visualRect(index).size());
    else
        cell = QRect(viewport()->mapTo(this, visualRect(index).topLeft()), visualRect(index).size());
    const QRect area(viewport()->mapTo(this, QPoint(0, 0)), viewport()->size());
    // The button is at most 18 pixels wide and never wider than half the cell: a 30-pixel cell
    // gets 15. It sits at the cell's right edge, one pixel inside at top and bottom.
    const int width = qMin(18, cell.width() / 2);
    const QRect button(cell.right() - width, cell.top() + 1, width, cell.height() - 2);
    // A button whose centre is scrolled out of the viewport is hidden rather than drawn over the
    // headers.
    if (!area.intersects(button) || !area.contains(button.center())) {
        m_pickerButton->hide();
        return;
    }
    // Grid coordinates are mapped into the parent's, where the button lives; raise keeps it above
    // the grid.
    m_pickerButton->setGeometry(QRect(mapTo(parentWidget(), button.topLeft()), button.size()));
    m_pickerButton->show();
    m_pickerButton->raise();
}

QString EntryGrid::currentField() const
{
    return fieldOfColumn(currentIndex().column());
}

bool EntryGrid::isSubtotalRow(int row) const
{
    data::DataSet *ds = dataSet();
    // Out-of-range rows and a missing dataset count as not subtotal; the flag is read by the
    // column index J::SYOKEI_FLG, not by name.
    return ds && row >= 0 && row < ds->recordCount()
        && ds->fieldAt(row, J::SYOKEI_FLG).value().toText() == words::Subtotal;
}

void EntryGrid::setLinesWindowActive(bool on)
{
    m_linesActive = on;
    // paint reads this flag, so the viewport is repainted.
    viewport()->update();
}

bool EntryGrid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    // Subtotal rows and marker cells take no typing; the markers are ticked.
    if (trigger != QAbstractItemView::NoEditTriggers && trigger != QAbstractItemView::CurrentChanged
        && trigger != QAbstractItemView::SelectedClicked) {
        if (isSubtotalRow(index.row()) || isMarkerColumn(fieldOfColumn(index.column()))) {
            // Only these four triggers are refused; CurrentChanged, SelectedClicked and
            // NoEditTriggers always reach the base grid.
            if (trigger == QAbstractItemView::AllEditTriggers || trigger == QAbstractItemView::AnyKeyPressed
                || trigger == QAbstractItemView::DoubleClicked || trigger == QAbstractItemView::EditKeyPressed)
                return false;
        }
    }
    const bool opened = ui::DataGrid::edit(index, trigger, event);
    // The frozen columns are a view laid over the grid: a cell editor of one of them would
    // open under it, so the overlay steps aside while the cell is typed into.
    if (opened && isEditing() && horizontalHeader()->visualIndex(index.column()) < FrozenCount) {
        if (auto *frozen = findChild<QTableView *>(QStringLiteral("FrozenColumns")); frozen && frozen->isVisible()) {
            // Scrolling to the left edge puts the frozen cell where the overlay was, so the editor
            // appears in place; closeEditor shows the overlay again.
            horizontalScrollBar()->setValue(0);
            frozen->hide();
        }
    }
    return opened;
}

void EntryGrid::keyPressEvent(QKeyEvent *event)
{
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    // These keys act only while no editor is open and no modifier other than the keypad bit is
    // held; anything else goes to the base grid.
    if (state() != QAbstractItemView::EditingState && mods == Qt::NoModifier) {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter on a cell that is not being typed into counts as nothing typed, so it may copy
            // the value above.
            enter(true);
            return;
        case Qt::Key_Down:
            // Down on the last row, or in an empty dataset, appends a record instead of moving.
            if (dataSet() && (dataSet()->isEmpty() || currentIndex().row() == dataSet()->recordCount() - 1)) {
                appendRow();
                return;
            }
            break;
        case Qt::Key_Escape:
            // Esc gives up the row being edited (its lines come back with it); only an Esc
            // with nothing to give up reaches the window, which closes.
            if (dataSet() && dataSet()->isEditing()) {
                ui::guarded([this] { dataSet()->cancel(); });
                viewport()->update();
                return;
            }
            break;
        case Qt::Key_Space:
            if (isMarkerColumn(currentField())) {
                toggleMarker();
                return;
            }
            break;
        default:
            break;
        }
    }
    ui::DataGrid::keyPressEvent(event);
}

void EntryGrid::mouseReleaseEvent(QMouseEvent *event)
{
    const QModelIndex before = currentIndex();
    ui::DataGrid::mouseReleaseEvent(event);
    // A click on the current marker cell ticks it, as the check box laid over it does.
    const QModelIndex at = indexAt(event->position().toPoint());
    // Only a click on the cell that was already current ticks it; the first click on a marker just
    // moves there.
    if (at.isValid() && at == before && isMarkerColumn(fieldOfColumn(at.column())))
        toggleMarker();
}

void EntryGrid::commitData(QWidget *editor)
{
    // A message box shown for a refusal takes the focus from the editor, which would
    // commit the same text a second time.
    if (m_committing)
        return;
    m_committing = true;
    // Cleared before each commit, so afterwards the flag reflects only this commit's refusal.
    m_lastCommitRefused = false;
    ui::guarded([&] { ui::DataGrid::commitData(editor); });
    m_committing = false;
}

void EntryGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    ui::DataGrid::closeEditor(editor, hint);
    // Shows the overlay that edit hid once the editor closes, unless no columns are frozen.
    if (auto *frozen = findChild<QTableView *>(QStringLiteral("FrozenColumns")); frozen && frozen->isHidden() && m_frozenCount > 0)
        frozen->show();
}

void EntryGrid::submitEditor(QWidget *editor)
{
    // The text is taken before commitData and closeEditor, with the mask blanks kept as the model
    // received them.
    QString text;
    if (auto *edit = qobject_cast<QLineEdit *>(editor))
        text = edit->inputMask().isEmpty() ? edit->text() : edit->displayText();
    commitData(editor);
    const bool refused = m_lastCommitRefused;
    // A refused text leaves the cell as it was, with the cursor on it.
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    setFocus();
    // Only an accepted text moves on; an empty text or an untouched time mask counts as nothing
    // typed, which lets enter copy the value above.
    if (!refused)
        enter(text.trimmed().isEmpty() || text == EmptyTimeMask);
}

void EntryGrid::discardEditor(QWidget *editor)
{
    // Once closed, the editor is no longer the cell's: losing the focus writes nothing.
    closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
    // The focus returns to the grid so that its own keys work again.
    setFocus();
}

void EntryGrid::enter(bool nothingTyped)
{
    const QModelIndex index = currentIndex();
    data::DataSet *ds = dataSet();
    if (!index.isValid() || !ds || ds->isEmpty())
        return;
    const QString field = currentField();
    // Only a cell left empty by the clerk takes the value above: a code cancelled in its list
    // or a text read as nothing stays as the clerk left it.
    if (nothingTyped && !isMarkerColumn(field) && !isSubtotalRow(index.row()) && kankyo().ENTER_KEY_COPY
        && (dataModel()->flags(index) & Qt::ItemIsEditable) && ds->field(field).value().isNull()) {
        // ENTER_KEY_COPY switches the copy on; the cell must also be editable and still null, so a
        // value already there is never overwritten.
        bool copied = false;
        ui::guarded([&] { copied = m_dm.copyFromAbove(ds->fieldIndex(field)); });
        Q_UNUSED(copied);
    }
    // Whatever the copy did, the cursor moves on.
    nextCell();
}

void EntryGrid::nextCell()
{
    data::DataSet *ds = dataSet();
    const QModelIndex index = currentIndex();
    if (!ds || !index.isValid())
        return;
    QHeaderView *h = horizontalHeader();
    // Walks right in visual order, skipping hidden sections, to the first editable or marker cell
    // of the same row.
    for (int visual = h->visualIndex(index.column()) + 1; visual < h->count(); ++visual) {
        const int logical = h->logicalIndex(visual);
        if (h->isSectionHidden(logical))
            continue;
        const QModelIndex next = dataModel()->index(index.row(), logical);
        if ((dataModel()->flags(next) & Qt::ItemIsEditable) || isMarkerColumn(fieldOfColumn(logical))) {
            setCurrentIndex(next);
            return;
        }
    }
    // Past the last column: the first column of the next row (rows are added by Down).
    if (index.row() + 1 >= ds->recordCount())
        return;
    // On the last row nothing moves; logicalIndex(0) is the leftmost visual column whatever the
    // logical order.
    setCurrentIndex(dataModel()->index(index.row() + 1, h->logicalIndex(0)));
}

void EntryGrid::appendRow()
{
    data::DataSet *ds = dataSet();
    ui::guarded([&] {
        QString why;
        // A record still being edited must post first; a refusal is reported with its reason and
        // nothing is appended.
        if (ds->isEditing() && !ds->tryPost(&why)) {
            emit refused(why);
            return;
        }
        ds->append();
        const int column = horizontalHeader()->logicalIndex(0);
        // The new record becomes current at the leftmost column.
        setCurrentIndex(dataModel()->index(ds->currentIndex(), column));
    });
}

void EntryGrid::toggleMarker()
{
    data::DataSet *ds = dataSet();
    const QString field = currentField();
    if (!ds || ds->isEmpty() || !isMarkerColumn(field) || isSubtotalRow(currentIndex().row()))
        return;
    ui::guarded([&] {
        const data::Field f = ds->field(field);
        // Ticking stores markerWord and unticking stores null; the dataset is put into edit mode
        // first if it is not already.
        const Value next = f.value().isNull() ? Value(markerWord(field)) : Value();
        if (!ds->isEditing())
            ds->edit();
        f.setIfChanged(next);
    });
    // The check box is drawn from the value, so the viewport is repainted.
    viewport()->update();
}

} // namespace tamarack::work_records::entry
