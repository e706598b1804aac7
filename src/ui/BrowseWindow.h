#pragma once

#include "ui/GridColumn.h"

#include <QMainWindow>
#include <QSize>

class QAction;
class QLabel;
class QMenu;
class QToolBar;

namespace tamarack::data { class DataSet; }

namespace tamarack::ui {

class DataGrid;

// What a browse window is: the rest is the kind's behaviour.
struct BrowseDef {
    QString windowName; // "F_buzai": registry key and grid layout file
    QString caption;    // "資機材": window caption and base name of exported files
    QString heading;    // "【資機材】"
    QString menuTitle;  // "資機材(&A)"
    QString noun;       // "資機材": the hints of new, edit and delete
    QString keyField;   // ties of the title sort
    QVector<GridColumn> columns;
    QString fitField;   // narrowed to fit while no layout is saved
    bool renumbering = true; // "コードNoの桁数変更" in the menu
    QSize designedSize{780, 480};
};

// A child window of the main window listing a whole table: tool bar, menu and grid
// context menu with the standard actions, the row count as "N 件", title-click sorting
// alternating descending/ascending, CSV and spreadsheet export, saved geometry and grid
// layout. It loads its list on its first showing. Subclasses own the list dataset and
// supply loading, adding, editing, deleting and renumbering.
//
// The main window keeps one window of each kind (see ChildWindows.h) and learns of its
// end through destroyed(); the window frees itself when closed.
class BrowseWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit BrowseWindow(const BrowseDef &def, QWidget *parent = nullptr);
    ~BrowseWindow() override;

    const BrowseDef &def() const { return m_def; }
    DataGrid *grid() const { return m_grid; }
    QToolBar *toolBar() const { return m_toolBar; }
    QMenu *windowMenu() const { return m_menu; }
    QLabel *countLabel() const { return m_count; }

    QAction *A_INSERT;
    QAction *A_LOAD;
    QAction *A_DELETE;
    QAction *A_EXCEL;
    QAction *A_CSV_OUT;
    QAction *A_CD_FORMAT;
    QAction *A_ALL;
    QAction *A_CLOSE;

    // The count and whether edit and delete apply; run after every change of the list.
    void updateCountAndActions();

protected:
    // Puts the list in the grid; call once from the subclass's constructor.
    void setListDataSet(data::DataSet *list);
    data::DataSet *listDataSet() const { return m_list; }

    virtual void loadList() = 0; // A_ALL
    virtual void insertRow() = 0;
    virtual void editRow() = 0;
    virtual void deleteRow() = 0;
    virtual void renumberCodes() {}
    virtual void exportCsv();
    virtual void exportExcel();
    virtual void sortByTitle(const QString &field);

    // A tool button for an extra action, placed before the spreadsheet export.
    void addToolAction(QAction *action, const QString &buttonText);

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *geometryWindow() const; // the child-window frame when inside the main window

    BrowseDef m_def;
    DataGrid *m_grid;
    QToolBar *m_toolBar;
    QMenu *m_menu;
    QLabel *m_count;
    data::DataSet *m_list = nullptr;
    bool m_shown = false;
    bool m_descending = true;
};

} // namespace tamarack::ui
