/*
 * Builds the shared pick-list dialog, which concrete lists subclass by supplying loadList and the
 * row actions. The constructor wires the filter edit, the column selector, the tool-bar actions
 * and the grid. run restores the saved layout and column and loads the list once while signals are
 * held back; it then sets m_active so that later filter edits reload. A row activation stores the
 * result field and accepts, and done saves the grid layout, geometry and column under the window
 * name for the next run.
 */
#include "ui/PickerDialog.h"

#include "data/dataset/DataSet.h"
#include "data/settings/WindowSettings.h"
#include "ui/DataGrid.h"
#include "ui/Guarded.h"
#include "ui/InputConventions.h"
#include "ui/ListSort.h"
#include "ui/Session.h"
#include "ui/WindowState.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

namespace tamarack::ui {

PickerDialog::PickerDialog(const PickerDef &def, QWidget *parent)
    : QDialog(parent), m_def(def)
{
    setObjectName(def.windowName);
    setWindowTitle(def.caption);
    setMinimumSize(319, 100);

    const RowActions rows = makeRowActions(this, def.noun);
    A_INSERT = rows.insert;
    A_LOAD = rows.load;
    A_DELETE = rows.remove;
    A_CLEAR = makeAction(this, QStringLiteral("A_CLEAR"), QStringLiteral("クリア(&C)"));
    connect(A_INSERT, &QAction::triggered, this, [this] { guarded([this] { insertRow(); }); });
    // Edit and delete run only when the list is open and has rows, since they act on the current
    // row.
    connect(A_LOAD, &QAction::triggered, this, [this] {
        if (m_list && m_list->isOpen() && !m_list->isEmpty())
            guarded([this] { editRow(); });
    });
    connect(A_DELETE, &QAction::triggered, this, [this] {
        if (m_list && m_list->isOpen() && !m_list->isEmpty())
            guarded([this] { deleteRow(); });
    });

    E_ID = new QLineEdit(this);
    E_ID->setObjectName(QStringLiteral("E_ID"));
    E_ID->setToolTip(QStringLiteral("条件に含まれる文字を入力してリストを絞り込みます。"));
    if (def.upperCaseFilter) {
        // Lower-case letters are upper-cased in place; the cursor is put back because setText
        // moves it to the end.
        connect(E_ID, &QLineEdit::textEdited, E_ID, [this](const QString &text) {
            if (text != text.toUpper()) {
                const int at = E_ID->cursorPosition();
                E_ID->setText(text.toUpper());
                E_ID->setCursorPosition(at);
            }
        });
    }
    // Before run sets m_active, and after done clears it, text changes do not reload.
    connect(E_ID, &QLineEdit::textChanged, this, [this] {
        if (m_active)
            reload();
    });
    auto *clear = new QPushButton(QStringLiteral("クリア(&C)"), this);
    clear->setObjectName(QStringLiteral("B_CLEAR"));
    clear->setAutoDefault(false);
    // Clearing the edit reloads the list through textChanged.
    connect(clear, &QPushButton::clicked, A_CLEAR, &QAction::trigger);
    connect(A_CLEAR, &QAction::triggered, E_ID, &QLineEdit::clear);

    auto *filterRow = new QHBoxLayout;
    filterRow->addWidget(E_ID, 1);
    if (!def.filterColumns.isEmpty()) {
        CB_COL = new QComboBox(this);
        CB_COL->setObjectName(QStringLiteral("CB_COL"));
        CB_COL->addItems(def.filterColumns);
        CB_COL->setToolTip(QStringLiteral("フィルタ項目を変更します。"));
        // A new column changes both the IME mode of the filter and what the filter is matched
        // against, so both are redone.
        connect(CB_COL, &QComboBox::currentIndexChanged, this, [this] {
            applyFilterIme();
            if (m_active)
                reload();
        });
        filterRow->addWidget(CB_COL);
    }
    filterRow->addWidget(clear);
    applyFilterIme();

    auto *tools = new QToolBar(this);
    tools->setObjectName(QStringLiteral("ToolBar1"));
    tools->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    tools->setIconSize(QSize(16, 16));
    tools->addActions({A_INSERT, A_LOAD, A_DELETE});

    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("RxDBGrid1"));
    connect(m_grid, &DataGrid::rowActivated, this, &PickerDialog::select);
    connect(m_grid, &DataGrid::upFromFirstRow, E_ID, [this] { E_ID->setFocus(); });
    connect(m_grid, &DataGrid::titleClicked, this, [this](const QString &field) {
        // Title clicks always sort ascending, with ties broken by the key field.
        if (m_list)
            sortList(*m_list, field, m_def.keyField, false);
    });
    // Fires for every focus change in the application, keeping edit and delete enabled only while
    // the grid has focus.
    connect(qApp, &QApplication::focusChanged, this, [this] { updateCountAndActions(); });

    auto *status = new QStatusBar(this);
    m_count = new QLabel(groupedRowCountText(0), this);
    m_count->setObjectName(QStringLiteral("L_COUNT"));
    m_count->setMinimumWidth(80);
    status->addWidget(m_count);
    status->addWidget(new QLabel(QStringLiteral("行ダブルクリックで書込み"), this));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 0);
    layout->setSpacing(3);
    layout->addLayout(filterRow);
    layout->addWidget(tools);
    layout->addWidget(m_grid, 1);
    layout->addWidget(status);

    restoreWindowGeometry(this, def.windowName, def.designedSize);
    installInputConventions(this);
}

PickerDialog::~PickerDialog() = default;

void PickerDialog::setListDataSet(data::DataSet *list)
{
    m_list = list;
    m_grid->setDataSet(list, m_def.columns);
}

int PickerDialog::filterColumn() const
{
    return CB_COL ? CB_COL->currentIndex() : 0;
}

void PickerDialog::applyFilterIme()
{
    // Column 0, the code column, closes the input method; any other column opens it; with no
    // selector the edit is open.
    setImeMode(E_ID, CB_COL && CB_COL->currentIndex() > 0 ? ImeMode::Open : ImeMode::Closed);
    if (!CB_COL)
        setImeMode(E_ID, ImeMode::Open);
}

int PickerDialog::run()
{
    // A saved layout means showEvent skips the column fitting.
    m_layoutLoaded = m_grid->loadLayout(gridLayoutPath(m_def.windowName));
    if (CB_COL) {
        const QSignalBlocker block(CB_COL);
        const int saved = settings::WindowSettings(m_def.windowName).integer(QStringLiteral("CB_COL"), 0);
        // An initial filter always searches the code column, and a stored index outside the list
        // falls back to 0. The blocker keeps this from reloading before the initial load below.
        CB_COL->setCurrentIndex(!m_initialFilter.isEmpty() || saved < 0 || saved >= CB_COL->count() ? 0 : saved);
        applyFilterIme();
    }
    bool positioned = false;
    // Example: setInitialCode("ID", "A01") loads the whole list with the edit empty and locates
    // A01. If no row matches, the edit gets A01 and the list is loaded filtered by it.
    if (!m_initialCodeField.isEmpty() && !m_initialFilter.isEmpty()) {
        reload();
        positioned = m_list && m_list->isOpen() && m_list->locate(m_initialCodeField, Value(m_initialFilter));
    }
    if (!positioned) {
        {
            const QSignalBlocker block(E_ID);
            E_ID->setText(m_initialFilter);
        }
        reload();
    }
    m_active = true;
    // When an initial filter found rows, the grid gets the focus so Enter picks the current row;
    // otherwise typing starts in the filter.
    if (!m_initialFilter.isEmpty() && m_list && !m_list->isEmpty())
        m_grid->setFocus();
    else
        E_ID->setFocus();
    return execModal(*this);
}

void PickerDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Fitting needs the grid at its final width, known once the window shows.
    if (!m_fitted && !m_layoutLoaded && !m_def.fitField.isEmpty())
        m_grid->GRID_COLWIDTH_CONTROL(m_def.fitField, 1);
    m_fitted = true;
}

void PickerDialog::reload()
{
    // A failing load is shown as an error, and the count and actions are refreshed even then.
    guarded([this] { loadList(E_ID->text(), filterColumn()); });
    updateCountAndActions();
}

void PickerDialog::updateCountAndActions()
{
    const bool rows = m_list && m_list->isOpen() && !m_list->isEmpty();
    m_count->setText(groupedRowCountText(m_list && m_list->isOpen() ? m_list->recordCount() : 0));
    const bool inGrid = m_grid->hasFocus();
    A_LOAD->setEnabled(rows && inGrid);
    A_DELETE->setEnabled(rows && inGrid);
}

void PickerDialog::select()
{
    // With no row the result is an empty string, yet m_selected is still set.
    m_selectedValue = m_list && m_list->isOpen() && !m_list->isEmpty()
        ? m_list->field(m_def.resultField).asText()
        : QString();
    m_selected = true;
    accept();
}

void PickerDialog::done(int result)
{
    // Cleared first, so nothing reloads while the window closes.
    m_active = false;
    saveGridLayout(m_grid, m_def.windowName);
    saveWindowGeometry(this, m_def.windowName);
    // The index stored here is the one run restores next time.
    if (CB_COL)
        settings::WindowSettings(m_def.windowName).setInteger(QStringLiteral("CB_COL"), CB_COL->currentIndex());
    QDialog::done(result);
}

} // namespace tamarack::ui
