#pragma once

#include "ui/DataGrid.h"
#include "work_records/ui/EntryColumns.h"

#include <QAbstractItemDelegate>
#include <functional>
#include <QPointer>
#include <QToolButton>

namespace tamarack::work_records {

class DM_db_jisseki;

namespace entry {

// One of the entry window's grids over the work records: cells are typed through the
// module's set-text handlers, Enter moves to the next column (or copies the value from
// the row above into an empty cell), Down on the last row adds a row, Space ticks the
// marker columns, and rows are drawn two lines high.
class EntryGrid : public ui::DataGrid {
    Q_OBJECT
public:
    EntryGrid(DM_db_jisseki &dm, Tab tab, QWidget *parent = nullptr);
    ~EntryGrid() override;

    DM_db_jisseki &dm() const { return m_dm; }
    QString currentField() const;
    bool isEditing() const { return state() == QAbstractItemView::EditingState; }
    // The next editable column; after the last, the first column of the next row.
    void nextCell();
    // Ticks or clears the marker of the current cell.
    void toggleMarker();
    // The current row drawn in the highlight colour while a line window is in use.
    void setLinesWindowActive(bool on);
    bool linesWindowActive() const { return m_linesActive; }
    bool isSubtotalRow(int row) const;
    // Enter in a cell editor: writes the text, then moves on unless it was refused.
    void submitEditor(QWidget *editor);
    // Closes the cell editor without writing its text (a list's choice replaces it).
    void discardEditor(QWidget *editor);

    // A note on a row (a placement shortfall): marked in the guard's cell, shown as the row's
    // tooltip; empty for none.
    using RowNote = std::function<QString(int row)>;
    void setRowNote(RowNote note) { m_rowNote = std::move(note); viewport()->update(); }
    QString rowNote(int row) const { return m_rowNote ? m_rowNote(row) : QString(); }

    // The "…" button of a column with a list, shown at the right end of its current cell.
    QToolButton *pickerButton() const { return m_pickerButton; }

signals:
    void refused(const QString &message);
    void pickerRequested(); // the "…" button was pressed

protected:
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void commitData(QWidget *editor) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void updateGeometries() override;
    bool viewportEvent(QEvent *event) override;

private:
    void enter(bool nothingTyped);
    void appendRow();
    void placePickerButton();

    static constexpr int FrozenCount = 2; // the date and the guard stay in place

    DM_db_jisseki &m_dm;
    int m_frozenCount = 0;
    bool m_committing = false;
    bool m_lastCommitRefused = false;
    bool m_linesActive = false;
    QPointer<QToolButton> m_pickerButton; // owned here until the grid's parent takes it
    RowNote m_rowNote;
};

} // namespace entry
} // namespace tamarack::work_records
