#pragma once

#include "data/dataset/DataSet.h"
#include "ui/GridColumn.h"

#include <QDialog>
#include <QSize>

class QAction;
class QHBoxLayout;
class QLabel;
class QPushButton;

namespace tamarack::ui {

class DataGrid;

// A dialog where the rows of a list are chosen one by one for a batch (printing, labels):
// the text column CHOICE holds "●" for a chosen row. 選択 (also Enter, double click and
// Space in the grid) toggles the current row, すべて選択 / すべて非選択 every row, the
// counter shows chosen " / " total. OK needs one row chosen.
//
// The caller fills rows() (with its CHOICE column) and then calls showRows(). The size is
// kept under the window's name, the grid layout in the window's layout file; both are
// written when the dialog is closed.
class ChoiceDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr QStringView ChosenMark = u"●";

    struct Def {
        QString windowName;        // object name, key of the size and name of the layout file
        QString caption;
        QString dataSetName;       // "CDS_…"
        QString noneChosenWarning; // OK with nothing chosen
        QSize designedSize;        // until a size is stored
        QString countCaption = {}; // shown left of the counter when not empty
    };

    explicit ChoiceDialog(const Def &def, QWidget *parent = nullptr);

    data::DataSet &rows() { return m_rows; }
    DataGrid *choiceGrid() const { return m_grid; }
    QLabel *countLabel() const { return m_count; }
    bool confirmed() const { return m_confirmed; }
    int chosenCount() const { return m_chosen; }
    int totalCount() const;
    // The field's value in every chosen row, in the list's order.
    QStringList chosenValues(QStringView field);

    // After rows() is filled: the grid over it (the first frozenColumns columns stay in view
    // while the others scroll), its stored layout, the counter and the focus.
    void showRows(const QVector<GridColumn> &columns, int frozenColumns);
    // Tool buttons for some of the actions, left of the counter in the given order.
    void addToolButtons(const QList<QAction *> &actions);
    // The row of OK and キャンセル: extra controls go to its left.
    QHBoxLayout *buttonRow() const { return m_buttonRow; }

    QAction *A_SELECT;
    QAction *A_ALL_ON;
    QAction *A_ALL_OFF;
    QPushButton *B_OK;
    QPushButton *B_CANCEL;

public slots:
    void ok();
    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void toggleCurrent();
    void setAll(bool chosen);
    void showCount();

    Def m_def;
    data::DataSet m_rows;
    DataGrid *m_grid;
    QHBoxLayout *m_tools;
    QLabel *m_count;
    QHBoxLayout *m_buttonRow;
    int m_chosen = 0;
    bool m_confirmed = false;
    bool m_choiceDoubleClick = false; // the double click being handled is on a 選択 cell
};

} // namespace tamarack::ui
