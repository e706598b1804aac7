/*
 * A three-page wizard that writes payroll statements to a CSV file. Page 1 shows the rows of the
 * list statement with an in-memory CHOICE mark. Page 2 picks and orders the output items. Page 3
 * takes the file path and the header option. B_NEXT goes through next(), which checks the current
 * page before moving on; on the last page create() saves the chosen items and then writes the CSV
 * for the marked KYUYO_IDs. The path and header setting are read from the window settings in the
 * constructor and written back in the destructor.
 */
#include "payroll/ui/Fkyuyo_csv.h"

#include "data/DMdb_m.h"
#include "data/settings/Config.h"
#include "data/settings/WindowSettings.h"
#include "db/Statement.h"
#include "payroll/ui/StatementChoiceColumns.h"
#include "ui/DataGrid.h"
#include "ui/Guarded.h"
#include "ui/Session.h"
#include "ui/WaitCursor.h"
#include "ui/WindowState.h"

#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tamarack::payroll {

using namespace Qt::StringLiterals;

namespace {

const QString kWindow = u"F_kyuyo_csv"_s;
// The CHOICE field holds this mark for a chosen statement and a null value otherwise; setChoice,
// next and create all compare against it.
const QString kChosenMark = u"●"_s;
// showPage indexes this by page number, so its order must match the order in which pages are added
// to m_pages.
const QString kPageTexts[] = {u"CSVデータを作成する隊員を選択してください。"_s, u"出力する項目を選択してください。"_s,
                              u"給与データを作成します。"_s};

// Custom roles on column 0 of each tree row; with the two visible column texts they carry all four
// CsvItem values, so itemOf can rebuild the item that treeItem stored.
enum ItemRole { NameIdRole = Qt::UserRole, FieldNameRole };

QTreeWidget *itemTree(const QString &name, QWidget *parent)
{
    auto *tree = new QTreeWidget(parent);
    tree->setObjectName(name);
    tree->setRootIsDecorated(false);
    tree->setColumnCount(2);
    tree->setHeaderLabels({u"項目"_s, u"区分"_s});
    tree->header()->resizeSection(0, 160);
    return tree;
}

QTreeWidgetItem *treeItem(const CsvItem &item)
{
    auto *row = new QTreeWidgetItem({item.dispName, item.kubun});
    row->setData(0, NameIdRole, item.nameId);
    row->setData(0, FieldNameRole, item.fieldName);
    return row;
}

CsvItem itemOf(const QTreeWidgetItem *row)
{
    // Mirrors treeItem: the name id and field name come from the roles, the kubun from column 1's
    // text and the display name from column 0's text.
    return {row->data(0, NameIdRole).toString(), row->text(1), row->data(0, FieldNameRole).toString(), row->text(0)};
}

// Items match only within the same kubun; items of the statement group are compared by field name,
// all others by name id.
bool sameItem(const CsvItem &a, const CsvItem &b)
{
    if (a.kubun != b.kubun)
        return false;
    return a.kubun == csvgroup::Statement ? a.fieldName == b.fieldName : a.nameId == b.nameId;
}

} // namespace

TF_kyuyo_csv::TF_kyuyo_csv(const QString &listSql, const data::Params &params, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(kWindow);
    setWindowTitle(u"給与データの作成"_s);
    resize(760, 480);
    auto *layout = new QVBoxLayout(this);
    auto *banner = new QLabel(u"給与データ作成ウィザード"_s, this);
    QFont f = banner->font();
    f.setPointSizeF(f.pointSizeF() * 1.3);
    f.setBold(true);
    banner->setFont(f);
    layout->addWidget(banner);
    m_pageText = new QLabel(this);
    m_pageText->setObjectName(u"L_PAGE"_s);
    layout->addWidget(m_pageText);
    m_pages = new QStackedWidget(this);
    layout->addWidget(m_pages, 1);

    // Page 1: the statements of the list, none chosen.
    ui::Session &s = ui::Session::current();
    // The field definitions come from the list statement itself, so the grid shows the columns the
    // list query returns.
    QVector<data::FieldDef> fields = data::fieldDefsOf(db::Statement(s.dm.SQLC_DB, listSql));
    for (data::FieldDef &def : fields) {
        // Total columns, whose names end in _KEI, get the ",0" thousands-separator format.
        if (def.name.endsWith(u"_KEI"))
            def.setFormat(u",0"_s);
    }
    // CHOICE is a two-character in-memory field added after the query's fields; it holds only the
    // selection mark.
    fields.append(data::FieldDef::text(u"CHOICE"_s, 2).inMemory());
    m_statements.setFieldDefs(fields);
    data::fillDataSet(s.dm.SQLC_DB, m_statements, listSql, params);
    // Puts the cursor on the first record before the grid is bound.
    m_statements.first();
    auto *page1 = new QWidget(m_pages);
    auto *p1 = new QVBoxLayout(page1);
    m_grid = new ui::DataGrid(page1);
    m_grid->setObjectName(u"DBG_KYUYO"_s);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setDataSet(&m_statements, statementChoiceColumns());
    // The first four columns stay in place when the grid scrolls horizontally.
    m_grid->setFrozenColumns(4);
    A_SELECT = ui::makeAction(this, u"A_SELECT"_s, u"選択(&S)"_s, {}, u"選択・非選択を切替えます。"_s);
    A_ALL_ON = ui::makeAction(this, u"A_ALL_ON"_s, u"すべて選択(&A)"_s, {}, u"すべての隊員を選択します。"_s);
    A_ALL_OFF = ui::makeAction(this, u"A_ALL_OFF"_s, u"すべて非選択(&C)"_s, {}, u"選択をすべて解除します。"_s);
    // With all false and no value, setChoice toggles the current row only; the other two actions
    // set every row.
    connect(A_SELECT, &QAction::triggered, this, [this] { setChoice(false, std::nullopt); });
    connect(A_ALL_ON, &QAction::triggered, this, [this] { setChoice(true, true); });
    connect(A_ALL_OFF, &QAction::triggered, this, [this] { setChoice(true, false); });
    // Activating a grid row toggles it, the same as A_SELECT.
    connect(m_grid, &ui::DataGrid::rowActivated, A_SELECT, &QAction::trigger);
    m_grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_grid->addActions({A_SELECT, A_ALL_ON, A_ALL_OFF});
    auto *choiceLine = new QHBoxLayout;
    for (QAction *a : {A_SELECT, A_ALL_ON, A_ALL_OFF}) {
        auto *b = new QToolButton(page1);
        b->setDefaultAction(a);
        choiceLine->addWidget(b);
    }
    choiceLine->addStretch();
    p1->addLayout(choiceLine);
    p1->addWidget(m_grid);
    m_pages->addWidget(page1);

    // Page 2: the items, the remembered ones on the right in their order.
    auto *page2 = new QWidget(m_pages);
    auto *p2 = new QHBoxLayout(page2);
    m_available = itemTree(u"DBG_NAME_LIST"_s, page2);
    m_chosen = itemTree(u"DBG_CSV_LIST"_s, page2);
    // Items remembered from the last run go on the right in their saved order; any catalogue item
    // that matches one by sameItem stays off the left list, so no item appears on both sides.
    const std::vector<CsvItem> remembered = loadChosenCsvItems(s.dm.SQLC_DB);
    for (const CsvItem &item : loadCsvItemList(s.dm.SQLC_DB)) {
        const bool isChosen = std::any_of(remembered.begin(), remembered.end(),
                                          [&](const CsvItem &c) { return sameItem(c, item); });
        if (!isChosen)
            m_available->addTopLevelItem(treeItem(item));
    }
    for (const CsvItem &item : remembered)
        m_chosen->addTopLevelItem(treeItem(item));
    A_APPEND = ui::makeAction(this, u"A_APPEND"_s, u">"_s);
    A_APPEND_ALL = ui::makeAction(this, u"A_APPEND_ALL"_s, u">>"_s);
    A_DELETE = ui::makeAction(this, u"A_DELETE"_s, u"<"_s);
    A_DELETE_ALL = ui::makeAction(this, u"A_DELETE_ALL"_s, u"<<"_s);
    A_UP = ui::makeAction(this, u"A_UP"_s, u"上へ移動"_s, QKeySequence(Qt::SHIFT | Qt::Key_Up));
    A_DOWN = ui::makeAction(this, u"A_DOWN"_s, u"下へ移動"_s, QKeySequence(Qt::SHIFT | Qt::Key_Down));
    connect(A_APPEND, &QAction::triggered, this, [this] { moveItems(m_available, m_chosen, false); });
    connect(A_APPEND_ALL, &QAction::triggered, this, [this] { moveItems(m_available, m_chosen, true); });
    connect(A_DELETE, &QAction::triggered, this, [this] { moveItems(m_chosen, m_available, false); });
    connect(A_DELETE_ALL, &QAction::triggered, this, [this] { moveItems(m_chosen, m_available, true); });
    connect(A_UP, &QAction::triggered, this, [this] { moveChosen(-1); });
    connect(A_DOWN, &QAction::triggered, this, [this] { moveChosen(1); });
    connect(m_available, &QTreeWidget::itemDoubleClicked, A_APPEND, &QAction::trigger);
    connect(m_chosen, &QTreeWidget::itemDoubleClicked, A_DELETE, &QAction::trigger);
    auto *left = new QVBoxLayout;
    left->addWidget(new QLabel(u"出力可能データ"_s, page2));
    left->addWidget(m_available);
    auto *middle = new QVBoxLayout;
    middle->addStretch();
    for (QAction *a : {A_APPEND, A_APPEND_ALL, A_DELETE, A_DELETE_ALL}) {
        auto *b = new QPushButton(a->text(), page2);
        // Button names come from the action names: "A_APPEND" becomes "B_APPEND" by dropping the
        // first two characters.
        b->setObjectName(u"B_"_s + a->objectName().mid(2));
        // Without this, Enter in the dialog could press one of these buttons.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, a, &QAction::trigger);
        middle->addWidget(b);
    }
    middle->addStretch();
    auto *right = new QVBoxLayout;
    right->addWidget(new QLabel(u"出力データ"_s, page2));
    right->addWidget(m_chosen);
    auto *order = new QHBoxLayout;
    for (QAction *a : {A_UP, A_DOWN}) {
        auto *b = new QPushButton(a->text(), page2);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, a, &QAction::trigger);
        order->addWidget(b);
    }
    order->addStretch();
    right->addLayout(order);
    p2->addLayout(left, 1);
    p2->addLayout(middle);
    p2->addLayout(right, 1);
    m_pages->addWidget(page2);

    // Page 3: the file.
    const settings::WindowSettings settings(kWindow);
    auto *page3 = new QWidget(m_pages);
    auto *p3 = new QVBoxLayout(page3);
    auto *pathLine = new QHBoxLayout;
    E_PATH = new QLineEdit(settings.string(u"CSVPath"_s), page3);
    E_PATH->setObjectName(u"E_PATH"_s);
    auto *browse = new QToolButton(page3);
    browse->setObjectName(u"BB_PATH"_s);
    browse->setText(u"…"_s);
    connect(browse, &QToolButton::clicked, this, [this] {
        auto &s = ui::Session::current();
        // saveFileName is an optional hook on the session; when it is unset, the browse button
        // does nothing.
        if (!s.saveFileName)
            return;
        const QString path = s.saveFileName(u"名前を付けて保存"_s, u"CSVファイル (*.csv)"_s, E_PATH->text());
        if (!path.isEmpty())
            E_PATH->setText(QFileInfo(path).suffix().isEmpty() ? path + u".csv"_s : path);
    });
    pathLine->addWidget(new QLabel(u"保存先："_s, page3));
    pathLine->addWidget(E_PATH, 1);
    pathLine->addWidget(browse);
    p3->addLayout(pathLine);
    CB_HEADER = new QCheckBox(u"項目名（ヘッダ）を出力する(&H)"_s, page3);
    CB_HEADER->setObjectName(u"CB_HEADER"_s);
    // Any stored value other than exactly "False" checks the box; when nothing is stored, the
    // default "True" checks it.
    CB_HEADER->setChecked(settings.string(u"Header"_s, u"True"_s) != u"False");
    p3->addWidget(CB_HEADER);
    p3->addStretch();
    m_pages->addWidget(page3);

    B_PRIOR = new QPushButton(u"< 戻る(&B)"_s, this);
    B_PRIOR->setObjectName(u"B_PRIOR"_s);
    B_NEXT = new QPushButton(u"次へ(&N) >"_s, this);
    B_NEXT->setObjectName(u"B_NEXT"_s);
    B_CANCEL = new QPushButton(u"キャンセル"_s, this);
    B_CANCEL->setObjectName(u"B_CANCEL"_s);
    for (QPushButton *b : {B_PRIOR, B_NEXT, B_CANCEL})
        b->setAutoDefault(false);
    connect(B_PRIOR, &QPushButton::clicked, this, [this] { showPage(page() - 1); });
    connect(B_NEXT, &QPushButton::clicked, this, [this] { ui::guarded([this] { next(); }); });
    connect(B_CANCEL, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(B_PRIOR);
    buttons->addWidget(B_NEXT);
    buttons->addWidget(B_CANCEL);
    layout->addLayout(buttons);
    // Starting on page 0 sets the first page text and disables the back button.
    showPage(0);
}

TF_kyuyo_csv::~TF_kyuyo_csv()
{
    // Runs on destruction, so the path and header choice are kept whether the dialog was accepted
    // or cancelled.
    const settings::WindowSettings settings(kWindow);
    settings.setString(u"Header"_s, CB_HEADER->isChecked() ? u"True"_s : u"False"_s);
    settings.setString(u"CSVPath"_s, E_PATH->text());
}

int TF_kyuyo_csv::page() const
{
    return m_pages->currentIndex();
}

void TF_kyuyo_csv::showPage(int page)
{
    // Out-of-range pages are ignored, so going back from page 0 does nothing.
    if (page < 0 || page > 2)
        return;
    m_pages->setCurrentIndex(page);
    m_pageText->setText(kPageTexts[page]);
    B_PRIOR->setEnabled(page > 0);
    // On the last page the next button becomes the create button.
    B_NEXT->setText(page == 2 ? u"作成"_s : u"次へ(&N) >"_s);
}

void TF_kyuyo_csv::setChoice(bool all, std::optional<bool> on)
{
    // With no records there is nothing to mark, and moveTo would have no row to go to.
    if (m_statements.isEmpty())
        return;
    // mark moves the dataset cursor to each row it changes, so the original position is kept here
    // and restored at the end.
    const int current = m_statements.currentIndex();
    auto mark = [&](int i) {
        m_statements.moveTo(i);
        const bool chosen = m_statements.field(u"CHOICE").asText() == kChosenMark;
        // With no explicit value the mark toggles: a marked row is cleared and an unmarked row is
        // marked.
        const bool want = on.value_or(!chosen);
        m_statements.edit();
        // Clearing writes a null value rather than an empty string; every check compares against
        // the mark, so both read as not chosen.
        m_statements.field(u"CHOICE").setValue(want ? Value(kChosenMark) : Value());
        m_statements.post();
    };
    if (all) {
        for (int i = 0; i < m_statements.recordCount(); ++i)
            mark(i);
    } else {
        mark(current);
    }
    m_statements.moveTo(current);
}

void TF_kyuyo_csv::moveItems(QTreeWidget *from, QTreeWidget *to, bool all)
{
    QList<QTreeWidgetItem *> rows;
    if (all) {
        // Taking index 0 until the tree is empty moves every row and keeps their original order.
        while (from->topLevelItemCount() > 0)
            rows << from->takeTopLevelItem(0);
    } else if (QTreeWidgetItem *row = from->currentItem()) {
        rows << from->takeTopLevelItem(from->indexOfTopLevelItem(row));
    }
    to->addTopLevelItems(rows);
    // Items moved back to the left list are re-sorted by the kubun column; the right list keeps
    // its insertion order because that order is the output order.
    if (to == m_available)
        to->sortItems(1, Qt::AscendingOrder); // back among the other items of its group
}

void TF_kyuyo_csv::moveChosen(int step)
{
    QTreeWidgetItem *row = m_chosen->currentItem();
    if (!row)
        return;
    const int at = m_chosen->indexOfTopLevelItem(row);
    const int to = at + step;
    // A move past either end is ignored: step -1 on row 0 gives -1, which is rejected.
    if (to < 0 || to >= m_chosen->topLevelItemCount())
        return;
    m_chosen->takeTopLevelItem(at);
    m_chosen->insertTopLevelItem(to, row);
    // Reselecting the moved row lets repeated Shift+Up or Shift+Down keep moving the same item.
    m_chosen->setCurrentItem(row);
}

std::vector<CsvItem> TF_kyuyo_csv::chosenItems() const
{
    std::vector<CsvItem> items;
    // The top-to-bottom order of the right tree is the column order passed to saveChosenCsvItems
    // and writePayrollCsv.
    for (int i = 0; i < m_chosen->topLevelItemCount(); ++i)
        items.push_back(itemOf(m_chosen->topLevelItem(i)));
    return items;
}

void TF_kyuyo_csv::next()
{
    if (page() == 0) {
        bool any = false;
        // The loop stops at the first marked row; one chosen statement is enough to move on.
        for (int i = 0; i < m_statements.recordCount() && !any; ++i)
            any = m_statements.rowAt(i).value(u"CHOICE").toText() == kChosenMark;
        if (!any) {
            ui::messages().warning(u"データを作成する隊員を選択してください。"_s);
            m_grid->setFocus();
            return;
        }
        showPage(1);
        return;
    }
    if (page() == 1) {
        if (m_chosen->topLevelItemCount() == 0) {
            ui::messages().warning(u"データを作成する項目を選択してください。"_s);
            return;
        }
        showPage(2);
        return;
    }
    const QString path = E_PATH->text().trimmed();
    if (path.isEmpty()) {
        ui::messages().warning(u"出力先を指定してください。"_s);
        E_PATH->setFocus();
        return;
    }
    // An existing file needs confirmation; if the user declines, the dialog stays on page 3.
    if (QFileInfo::exists(path)
        && !ui::messages().confirm(path + u"　は既に存在します。\r\n\r\n上書きしますか？"_s))
        return;
    // When create fails it has already shown its own error detail, so the general failure message
    // follows it and the dialog stays open.
    if (create())
        accept();
    else
        ui::messages().error(u"データ作成に失敗しました。"_s);
}

bool TF_kyuyo_csv::create()
{
    ui::WaitCursor wait;
    auto &s = ui::Session::current();
    const std::vector<CsvItem> items = chosenItems();
    QString error;
    // The chosen items are saved before the file is written, so they are remembered even if
    // writing fails.
    if (!saveChosenCsvItems(s.dm.SQLC_DB, items, &error)) {
        ui::messages().error(error);
        return false;
    }
    QStringList ids;
    // Only marked statements contribute their KYUYO_ID, in dataset order; an unmarked row is
    // skipped whatever its other values.
    for (int i = 0; i < m_statements.recordCount(); ++i) {
        data::RowRef row = m_statements.rowAt(i);
        if (row.value(u"CHOICE").toText() == kChosenMark)
            ids << row.value(u"KYUYO_ID").toText();
    }
    if (!writePayrollCsv(s.dm.SQLC_DB, ids, items, CB_HEADER->isChecked(), E_PATH->text().trimmed(), &error)) {
        ui::messages().error(error);
        return false;
    }
    return true;
}

} // namespace tamarack::payroll
