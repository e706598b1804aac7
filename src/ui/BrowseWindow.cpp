/*
 * Base for list windows. The constructor builds actions, menu, tool bar, grid and status bar from
 * a BrowseDef and restores the saved geometry. The first showEvent loads the grid layout and calls
 * the subclass's loadList(). Subclasses call setListDataSet once and updateCountAndActions after
 * each change, which keeps the count label and the edit and delete actions in step with
 * recordCount(). closeEvent saves layout and geometry and closes the list.
 */
#include "ui/BrowseWindow.h"

#include "data/dataset/DataSet.h"
#include "ui/DataGrid.h"
#include "ui/GridExportUi.h"
#include "ui/Guarded.h"
#include "ui/Icons.h"
#include "ui/InputConventions.h"
#include "ui/ListSort.h"
#include "ui/ToolBarFit.h"
#include "ui/WindowState.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace tamarack::ui {

BrowseWindow::BrowseWindow(const BrowseDef &def, QWidget *parent)
    : QMainWindow(parent), m_def(def)
{
    setObjectName(def.windowName);
    setWindowTitle(def.caption);
    setAttribute(Qt::WA_DeleteOnClose);

    // New, edit and delete come from the shared helper, with hints built from def.noun.
    const RowActions rows = makeRowActions(this, def.noun);
    A_INSERT = rows.insert;
    A_LOAD = rows.load;
    A_DELETE = rows.remove;
    A_EXCEL = makeAction(this, QStringLiteral("A_EXCEL"), QStringLiteral("Excel出力"), Qt::Key_F8,
                         QStringLiteral("表示している一覧をExcelに書き出します。"));
    A_EXCEL->setIcon(actionIcon(u"excel"));
    A_CSV_OUT = makeAction(this, QStringLiteral("A_CSV_OUT"), QStringLiteral("テキストファイル出力"));
    A_CD_FORMAT = makeAction(this, QStringLiteral("A_CD_FORMAT"), QStringLiteral("コードNoの桁数変更"));
    A_ALL = makeAction(this, QStringLiteral("A_ALL"), QStringLiteral("全件表示"));
    A_CLOSE = makeAction(this, QStringLiteral("A_CLOSE"), QStringLiteral("閉じる"), Qt::Key_F12,
                         QStringLiteral("この画面を閉じます。"));
    A_CLOSE->setIcon(actionIcon(u"close"));
    A_CSV_OUT->setIcon(actionIcon(u"text-export"));

    // Tool buttons show the icon text, so the function key appears on each button.
    A_INSERT->setIconText(QStringLiteral("新規 ［F1］"));
    A_LOAD->setIconText(QStringLiteral("編集 ［F2］"));
    A_DELETE->setIconText(QStringLiteral("削除 ［F3］"));
    A_EXCEL->setIconText(QStringLiteral("Excel [F8]"));
    A_CLOSE->setIconText(QStringLiteral("閉じる ［F12］"));

    connect(A_INSERT, &QAction::triggered, this, [this] { guarded([this] { insertRow(); }); });
    // Edit and delete do nothing on an empty or unset list, even when reached by a shortcut or a
    // double-click.
    connect(A_LOAD, &QAction::triggered, this, [this] {
        if (m_list && !m_list->isEmpty())
            guarded([this] { editRow(); });
    });
    connect(A_DELETE, &QAction::triggered, this, [this] {
        if (m_list && !m_list->isEmpty())
            guarded([this] { deleteRow(); });
    });
    connect(A_EXCEL, &QAction::triggered, this, [this] { guarded([this] { exportExcel(); }); });
    connect(A_CSV_OUT, &QAction::triggered, this, [this] { guarded([this] { exportCsv(); }); });
    connect(A_CD_FORMAT, &QAction::triggered, this, [this] { guarded([this] { renumberCodes(); }); });
    connect(A_ALL, &QAction::triggered, this, [this] { guarded([this] { loadList(); }); });
    // Inside the main window the frame closes (and closes this window with it): closing only
    // this widget would leave an empty frame behind.
    connect(A_CLOSE, &QAction::triggered, this, [this] { geometryWindow()->close(); });

    m_menu = menuBar()->addMenu(def.menuTitle);
    m_menu->addActions({A_INSERT, A_LOAD, A_DELETE});
    m_menu->addSeparator();
    m_menu->addActions({A_CSV_OUT, A_EXCEL});
    // The renumbering entry appears only when the kind supports it.
    if (def.renumbering) {
        m_menu->addSeparator();
        m_menu->addAction(A_CD_FORMAT);
    }
    m_menu->addSeparator();
    m_menu->addAction(A_CLOSE);

    m_toolBar = addToolBar(def.caption);
    m_toolBar->setObjectName(QStringLiteral("ToolBar1"));
    m_toolBar->setMovable(false);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_toolBar->addActions({A_INSERT, A_LOAD, A_DELETE});
    m_toolBar->addSeparator();
    m_toolBar->addAction(A_EXCEL);
    m_toolBar->addSeparator();
    m_toolBar->addAction(A_CLOSE);
    // Fits the tool bar to the window's width.
    fitToolBarToWidth(m_toolBar);

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(4, 4, 4, 0);
    layout->setSpacing(4);
    auto *heading = new QLabel(def.heading, central);
    heading->setObjectName(QStringLiteral("L_TITLE"));
    QFont f = heading->font();
    f.setPointSizeF(f.pointSizeF() * 1.3);
    f.setBold(true);
    heading->setFont(f);
    layout->addWidget(heading);
    m_grid = new DataGrid(central);
    m_grid->setObjectName(QStringLiteral("RxDBGrid1"));
    // The grid's right-click menu shows the actions added to it.
    m_grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_grid->addActions({A_INSERT, A_LOAD, A_DELETE});
    layout->addWidget(m_grid);
    setCentralWidget(central);

    m_count = new QLabel(rowCountText(0), this);
    m_count->setObjectName(QStringLiteral("L_COUNT"));
    m_count->setMinimumWidth(90);
    statusBar()->addWidget(m_count);
    statusBar()->addWidget(new QLabel(QStringLiteral("行ダブルクリックで編集"), this));
    statusBar()->setSizeGripEnabled(false);

    // A double-click goes through A_LOAD, so the empty-list check and the disabled state apply to
    // it too.
    connect(m_grid, &DataGrid::rowActivated, A_LOAD, &QAction::trigger);
    connect(m_grid, &DataGrid::titleClicked, this, [this](const QString &field) { sortByTitle(field); });

    restoreWindowGeometry(this, def.windowName, def.designedSize);
    installInputConventions(this);
}

BrowseWindow::~BrowseWindow() = default;

void BrowseWindow::setListDataSet(data::DataSet *list)
{
    m_list = list;
    m_grid->setDataSet(list, m_def.columns);
    updateCountAndActions();
}

void BrowseWindow::updateCountAndActions()
{
    // A missing or closed list counts as 0 rows, which disables edit and delete.
    const int n = m_list && m_list->isOpen() ? m_list->recordCount() : 0;
    m_count->setText(rowCountText(n));
    A_LOAD->setEnabled(n > 0);
    A_DELETE->setEnabled(n > 0);
}

void BrowseWindow::exportCsv()
{
    exportGridCsv(m_grid, m_def.caption);
}

void BrowseWindow::exportExcel()
{
    exportGridExcel(m_grid, m_def.caption);
}

void BrowseWindow::sortByTitle(const QString &field)
{
    if (!m_list)
        return;
    // m_descending starts true, so the first click on a title sorts descending, the second
    // ascending, and so on. keyField breaks ties.
    sortList(*m_list, field, m_def.keyField, m_descending);
    m_descending = !m_descending;
}

void BrowseWindow::addToolAction(QAction *action, const QString &buttonText)
{
    action->setIconText(buttonText);
    // The extra button goes just before the spreadsheet export button.
    m_toolBar->insertAction(A_EXCEL, action);
}

QWidget *BrowseWindow::geometryWindow() const
{
    if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget()))
        return frame;
    return const_cast<BrowseWindow *>(this);
}

void BrowseWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Later shows, such as restoring from minimised, neither reload the layout nor reload the
    // list.
    if (m_shown)
        return;
    m_shown = true;
    // Column fitting is done only when no saved layout exists and a fit field is set.
    if (!m_grid->loadLayout(gridLayoutPath(m_def.windowName)) && !m_def.fitField.isEmpty()) {
        // Fitting needs the grid's final width: a child window that opens maximised gets it
        // only after this event.
        QTimer::singleShot(0, this, [this] { m_grid->GRID_COLWIDTH_CONTROL(m_def.fitField, 1); });
    }
    guarded([this] { loadList(); });
}

void BrowseWindow::closeEvent(QCloseEvent *event)
{
    // The grid layout is always saved. The geometry is saved only in the normal state, so a
    // maximised or minimised size is never stored.
    saveGridLayout(m_grid, m_def.windowName);
    QWidget *frame = geometryWindow();
    if (!frame->isMaximized() && !frame->isMinimized())
        saveWindowGeometry(frame, m_def.windowName);
    if (m_list)
        m_list->close();
    event->accept();
}

} // namespace tamarack::ui
