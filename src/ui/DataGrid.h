#pragma once

#include "ui/GridColumn.h"
#include "ui/ImeMode.h"

#include <QColor>
#include <QHash>
#include <QTableView>
#include <functional>
#include <optional>

namespace tamarack::data { class DataSet; class DataSetModel; }

namespace tamarack::ui {

class FrozenColumns;

// A grid over a dataset: one row per visible row, the grid's current row is the dataset's
// current row (both ways). Columns are declared (field, title, width, visibility) and may
// be rearranged by the user and saved as a layout file. Title clicks are reported, not
// sorted here: each window kind sorts its own way. Insert and Ctrl+Delete do nothing.
class DataGrid : public QTableView {
    Q_OBJECT
public:
    explicit DataGrid(QWidget *parent = nullptr);

    void setDataSet(data::DataSet *dataSet, const QVector<GridColumn> &columns);
    data::DataSet *dataSet() const;
    data::DataSetModel *dataModel() const { return m_model; }

    // Writes what is typed in the focused grid's open cell editor to its row, so that an action
    // run from the keyboard while a cell is being edited works on the typed value.
    static void commitFocusedEditor();
    // Closes the current cell's editor, writing what was typed (keepTyped) or dropping it: left
    // open, it would go on showing the old value and write it back over what an action stores
    // in the cell once the focus leaves it.
    void finishCellEditor(bool keepTyped);

    // In screen order with the present widths, titles and visibility; hidden columns included.
    QVector<GridColumn> columns() const;
    void setColumns(const QVector<GridColumn> &columns);
    const QVector<GridColumn> &designedColumns() const { return m_designed; }
    QString fieldOfColumn(int modelColumn) const;

    bool loadLayout(const QString &path); // false when there is no usable layout file
    bool saveLayout(const QString &path) const;

    // Narrows the field's column so that the visible columns fit the grid's width without a
    // horizontal scroll bar; never widens it.
    void GRID_COLWIDTH_CONTROL(const QString &field, int extraWidth);
    // The same, once the grid is first shown: only then has it the width its window gives it.
    void fitColumnWhenShown(const QString &field) { m_fitField = field; }

    ImeMode currentColumnImeMode() const;

    // The first `count` columns on screen stay in place while the others scroll sideways.
    void setFrozenColumns(int count);

    // Per-cell text colour (red for "非課税"); an invalid colour keeps the normal one.
    using TextColor = std::function<QColor(const QString &field, const QString &text)>;
    void setTextColor(TextColor color) { m_textColor = std::move(color); viewport()->update(); }
    const TextColor &textColor() const { return m_textColor; }
    // Whole-row text colour by the row's index in the dataset (red for a guard who has left);
    // a cell colour wins over it.
    using RowColor = std::function<QColor(int row)>;
    void setRowColor(RowColor color) { m_rowColor = std::move(color); viewport()->update(); }
    const RowColor &rowColor() const { return m_rowColor; }
    // Per-cell text in place of the field's own ("\n" starts a second line); nullopt keeps the
    // field's text. Rows are made `lines` text lines high.
    using CellText = std::function<std::optional<QString>(int row, const QString &field)>;
    void setCellText(CellText text, int lines);
    const CellText &cellText() const { return m_cellText; }

    // A drop-down of words for a column typed in place ("円/日", "中止"); the list is asked for
    // each time the cell is edited, and free text stays possible.
    using PickList = std::function<QStringList()>;
    void setPickList(const QString &field, PickList words) { m_pickLists.insert(field, std::move(words)); }
    PickList pickList(const QString &field) const { return m_pickLists.value(field); }

    // Title gradient and text, grid background and selected row from the settings.
    void applySettingsColors();

signals:
    void rowActivated(); // double click or Enter on a row
    void titleClicked(const QString &field);
    void upFromFirstRow();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    bool handleClipboardKey(QKeyEvent *event);
    void syncFromDataSet();
    int firstVisibleColumn() const;

    data::DataSetModel *m_model = nullptr;
    QVector<GridColumn> m_designed;
    QVector<GridColumn> m_layout; // by model column
    TextColor m_textColor;
    RowColor m_rowColor;
    CellText m_cellText;
    QHash<QString, PickList> m_pickLists;
    QString m_fitField;
    bool m_syncing = false;
    FrozenColumns *m_frozen = nullptr;
};

QString rowCountText(int count);        // "12 件"
QString groupedRowCountText(int count); // "1,234 件"

} // namespace tamarack::ui
