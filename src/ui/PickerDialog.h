#pragma once

#include "ui/GridColumn.h"

#include <QDialog>
#include <QSize>
#include <QStringList>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;

namespace tamarack::data { class DataSet; }

namespace tamarack::ui {

class DataGrid;

struct PickerDef {
    QString windowName;  // "F_buzai_list": registry key and grid layout file
    QString caption;     // "資機材リスト"
    QString noun;        // "資機材": hint of "新規"
    QString keyField;    // ties of the title sort
    QString resultField; // what a selection hands back (the key, or the remark text)
    QVector<GridColumn> columns;
    QString fitField;           // narrowed to fit while no layout is saved
    QStringList filterColumns;  // CB_COL items, the code first; empty: no selector
    bool upperCaseFilter = true;
    QSize designedSize{420, 420};
};

// The modal pick list: a filter edit (E_ID) with its column selector (CB_COL), a grid,
// a small tool bar to add, edit and delete, and the count as ",0 件". Every change of the
// filter or the column reloads the list; a double click or Enter on a row selects it and
// closes, Esc closes without a choice; Up on the first row goes back to the filter.
// Position, size, CB_COL and the grid layout are kept per window.
class PickerDialog : public QDialog {
    Q_OBJECT
public:
    PickerDialog(const PickerDef &def, QWidget *parent = nullptr);
    ~PickerDialog() override;

    const PickerDef &def() const { return m_def; }
    void setInitialFilter(const QString &text) { m_initialFilter = text; }
    // Opens the whole list on the row whose `field` equals `code`; without such a row the
    // list is filtered by the code instead (shown in the filter edit).
    void setInitialCode(const QString &field, const QString &code)
    {
        m_initialCodeField = field;
        m_initialFilter = code;
    }
    bool selected() const { return m_selected; }
    const QString &selectedValue() const { return m_selectedValue; }

    // Loads the list (with the initial filter in the code column) and runs modally.
    int run();
    void reload();
    void updateCountAndActions();

    QLineEdit *E_ID;
    QComboBox *CB_COL = nullptr;
    DataGrid *grid() const { return m_grid; }
    QAction *A_INSERT;
    QAction *A_LOAD;
    QAction *A_DELETE;
    QAction *A_CLEAR;

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    void setListDataSet(data::DataSet *list);
    data::DataSet *listDataSet() const { return m_list; }
    int filterColumn() const;

    virtual void loadList(const QString &filter, int filterColumn) = 0; // LIST_OPEN
    virtual void insertRow() = 0;
    virtual void editRow() = 0;
    virtual void deleteRow() = 0;

private:
    void select();
    void applyFilterIme();

    PickerDef m_def;
    DataGrid *m_grid;
    QLabel *m_count;
    data::DataSet *m_list = nullptr;
    QString m_initialFilter;
    QString m_initialCodeField;
    bool m_active = false;
    bool m_layoutLoaded = false;
    bool m_fitted = false;
    bool m_selected = false;
    QString m_selectedValue;
};

} // namespace tamarack::ui
