/*
 * Shows the whole pay or billing rate-category catalogue with a mark per row, so the user can
 * choose entries to read in. 実行 only closes the dialog when at least one row is marked, and the
 * marks stay in the list dataset for the caller to read. The list takes its fields from the side's
 * table plus an in-memory SELECT_FLG, and reload refills it in code order. Space on the grid, or a
 * click in the mark column, toggles the current row. On the billing side the dialog also inserts,
 * edits, copies and deletes catalogue rows through TF_s_kubun_sub, refreshing the shared lookup
 * and the list after each change.
 */
#include "masters/ui/Fkubun_read.h"

#include "data/DMdb_m.h"
#include "data/Provider.h"
#include "db/Statement.h"
#include "masters/MasterOps.h"
#include "masters/ui/Frate_kubun.h"
#include "masters/ui/RateCategoryForm.h"
#include "data/DMdb_lookup.h"
#include "ui/DataGrid.h"
#include "ui/Session.h"
#include "ui/WindowState.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tamarack::masters {

namespace {
// The text stored in SELECT_FLG for a chosen row; an unmarked row holds a null value, and
// toggleCurrent and execute both compare against this exact text.
const QString Mark = QStringLiteral("●");
}

CatalogueReadDialog::CatalogueReadDialog(RateSide side, QWidget *parent)
    : QDialog(parent), m_side(side), m_list(side == RateSide::Pay ? QStringLiteral("CDS_K_KUBUN_LIST") : QStringLiteral("CDS_S_KUBUN_LIST"))
{
    const bool pay = side == RateSide::Pay;
    setObjectName(pay ? QStringLiteral("F_k_kubun_read") : QStringLiteral("F_s_kubun_read"));
    setWindowTitle(pay ? QStringLiteral("給与区分の読込") : QStringLiteral("請求区分の読込み"));
    const QString table = pay ? QStringLiteral("T_K_KUBUN") : QStringLiteral("T_S_KUBUN");
    const QString prefix = pay ? QStringLiteral("K_KUBUN") : QStringLiteral("S_KUBUN");
    db::Connection &c = ui::Session::current().dm.SQLC_DB;
    // The field definitions come from a SELECT * on the side's table, so the list carries every
    // stored column; the rate formats are applied before SELECT_FLG is appended.
    QVector<data::FieldDef> defs = data::fieldDefsOf(db::Statement(c, QStringLiteral("SELECT * FROM ") + table));
    applyRateFormats(defs);
    // SELECT_FLG is memory-only, so marking a row never writes anything back to the table.
    defs.append(data::FieldDef::text(QStringLiteral("SELECT_FLG"), 2).inMemory());
    m_list.setFieldDefs(defs);
    showRateList(m_list, side);
    reload();

    A_COMMIT = ui::makeAction(this, QStringLiteral("A_COMMIT"), QStringLiteral("実行"), Qt::Key_F11,
                              QStringLiteral("選択した項目を読み込みます。"));
    A_CLOSE = ui::makeAction(this, QStringLiteral("A_CLOSE"), QStringLiteral("キャンセル"), Qt::Key_Escape);
    A_ALL_ON = ui::makeAction(this, QStringLiteral("A_ALL_ON"), QStringLiteral("すべて選択(&A)"), QKeySequence(Qt::CTRL | Qt::Key_A));
    A_ALL_OFF = ui::makeAction(this, QStringLiteral("A_ALL_OFF"), QStringLiteral("すべて非選択(&C)"));
    connect(A_COMMIT, &QAction::triggered, this, &CatalogueReadDialog::execute);
    connect(A_CLOSE, &QAction::triggered, this, &QDialog::reject);
    connect(A_ALL_ON, &QAction::triggered, this, [this] { markAll(true); });
    connect(A_ALL_OFF, &QAction::triggered, this, [this] { markAll(false); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(pay ? QStringLiteral("給与区分を読み込みます。") : QStringLiteral("請求区分を読み込みます。"), this));
    layout->addWidget(new QLabel(QStringLiteral("読み込む項目を選択し、実行ボタンをクリックしてください。"), this));
    auto *buttons = new QHBoxLayout;
    // Each button only triggers its action, so the shortcut and the click run one handler;
    // autoDefault is off so none of these buttons becomes the dialog's default for Enter.
    for (QAction *a : {A_ALL_ON, A_ALL_OFF}) {
        auto *b = new QPushButton(a->text(), this);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, a, &QAction::trigger);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    // Only the billing side gets the catalogue-editing actions; on the pay side A_INSERT, A_LOAD,
    // A_DELETE and A_INS_COPY stay null.
    if (!pay) {
        A_INSERT = ui::makeAction(this, QStringLiteral("A_INSERT"), QStringLiteral("新規"), Qt::Key_F1);
        A_LOAD = ui::makeAction(this, QStringLiteral("A_LOAD"), QStringLiteral("編集"), Qt::Key_F2);
        A_DELETE = ui::makeAction(this, QStringLiteral("A_DELETE"), QStringLiteral("削除"), Qt::Key_F3);
        A_INS_COPY = ui::makeAction(this, QStringLiteral("A_INS_COPY"), QStringLiteral("コピー"), Qt::Key_F4);
        connect(A_INSERT, &QAction::triggered, this, [this] { runEditor(true, false); });
        connect(A_LOAD, &QAction::triggered, this, [this] { runEditor(false, false); });
        connect(A_DELETE, &QAction::triggered, this, &CatalogueReadDialog::deleteRow);
        connect(A_INS_COPY, &QAction::triggered, this, [this] { runEditor(true, true); });
        for (QAction *a : {A_INSERT, A_LOAD, A_DELETE, A_INS_COPY}) {
            auto *b = new QPushButton(a->text(), this);
            b->setAutoDefault(false);
            connect(b, &QPushButton::clicked, a, &QAction::trigger);
            buttons->addWidget(b);
        }
    }
    layout->addLayout(buttons);
    m_grid = new ui::DataGrid(this);
    m_grid->setObjectName(QStringLiteral("DBG_LIST"));
    QVector<ui::GridColumn> columns{{.field = QStringLiteral("SELECT_FLG"), .title = QStringLiteral("選択"), .width = 40},
                                    {.field = prefix + QStringLiteral("_CD"), .title = QStringLiteral("コードNo"), .width = 60},
                                    {.field = prefix + QStringLiteral("_NAME"),
                                     .title = pay ? QStringLiteral("給与区分名") : QStringLiteral("請求区分名"), .width = 160}};
    m_grid->setDataSet(&m_list, columns + rateListColumns(side));
    m_grid->installEventFilter(this);
    m_grid->viewport()->installEventFilter(this);
    layout->addWidget(m_grid, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    auto *run = new QPushButton(QStringLiteral("実行 ［F11］"), this);
    run->setObjectName(QStringLiteral("B_COMMIT"));
    run->setToolTip(A_COMMIT->toolTip());
    connect(run, &QPushButton::clicked, A_COMMIT, &QAction::trigger);
    auto *cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    connect(cancel, &QPushButton::clicked, A_CLOSE, &QAction::trigger);
    bottom->addWidget(run);
    bottom->addWidget(cancel);
    layout->addLayout(bottom);
    resize(pay ? 1100 : 800, 420);
}

void CatalogueReadDialog::reload()
{
    // Closing the dataset before refilling drops every row together with its mark, so each reload,
    // including the one after a save or delete, clears all marks.
    const MasterDef &def = masterDef(masterOf(m_side));
    m_list.close();
    data::fillDataSet(ui::Session::current().dm.SQLC_DB, m_list,
                      QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(def.table, def.codeField));
}

// Warns and returns true when the user lacks the rights action of this side's master, or when an
// F_s_kubun_sub editor is already open; editing and deleting both stop on a true result.
bool CatalogueReadDialog::refused()
{
    ui::Session &s = ui::Session::current();
    if (!s.actionEnabled(masterDef(masterOf(m_side)).rightsAction)) {
        s.messages().warning(QStringLiteral("実行する権限がありません。"));
        return true;
    }
    if (ui::EditorDialog::isOpen(QStringLiteral("F_s_kubun_sub"))) {
        s.messages().warning(QStringLiteral("すでに登録画面が開かれています。"));
        return true;
    }
    return false;
}

void CatalogueReadDialog::runEditor(bool insert, bool copy)
{
    // Edit and copy both need a current row, while a plain insert also runs on an empty list; for
    // example, insert=true and copy=false on an empty list goes on to the editor.
    if (refused() || (!insert && m_list.isEmpty()) || (copy && m_list.isEmpty()))
        return;
    const MasterDef &def = masterDef(masterOf(m_side));
    // The editor exists only for this call; its outcome is read through saved and rowKey after run
    // returns.
    TF_s_kubun_sub editor(this);
    editor.setInsertMode(insert);
    if (copy)
        editor.setCopySource(&m_list);
    // For an edit, the editor is pointed at the current row by its key, and the row's code is
    // passed along with it.
    if (!insert) {
        editor.setKey(m_list.field(def.keyField).asText());
        editor.setOpeningCode(m_list.field(def.codeField).asText());
    }
    editor.run();
    if (!editor.saved())
        return;
    // The shared lookup for the table is refreshed first, then the list is reloaded and moved to
    // the saved row's key so that the user lands on that row.
    ui::Session::current().lookup.refresh(def.table);
    reload();
    m_list.locate(def.keyField, Value(editor.rowKey()));
}

void CatalogueReadDialog::deleteRow()
{
    if (refused() || m_list.isEmpty())
        return;
    const MasterDef &def = masterDef(masterOf(m_side));
    // The confirmation names the row by its code and name; declining leaves everything untouched.
    if (!ui::messages().confirm(QStringLiteral("%1 %2 を削除してよろしいですか？")
                                    .arg(m_list.field(def.codeField).asText(), m_list.field(def.nameField).asText())))
        return;
    QString error;
    // On failure the message filled in by deleteCurrentRow is shown, and the list is neither
    // refreshed nor reloaded.
    if (!deleteCurrentRow(ui::Session::current().dm.SQLC_DB, def, m_list, &error)) {
        ui::messages().error(error);
        return;
    }
    ui::Session::current().lookup.refresh(def.table);
    reload();
}

void CatalogueReadDialog::toggleCurrent()
{
    if (m_list.isEmpty())
        return;
    // A marked row becomes null and any other value becomes the mark, so two toggles in a row
    // restore the original state.
    m_list.edit();
    m_list.field(u"SELECT_FLG").setValue(m_list.field(u"SELECT_FLG").asText() == Mark ? Value() : Value(Mark));
    m_list.post();
}

void CatalogueReadDialog::markAll(bool on)
{
    if (m_list.isEmpty())
        return;
    // The loop and moveTo use zero-based indexes, so the current recNo is reduced by one; on the
    // third row, recNo 3 gives here = 2.
    const int here = m_list.recNo() - 1;
    {
        // The freeze covers every row the loop visits and ends with this block, after the cursor
        // has been put back.
        data::ControlsFreeze freeze(m_list);
        for (int i = 0; i < m_list.recordCount(); ++i) {
            m_list.moveTo(i);
            m_list.edit();
            m_list.field(u"SELECT_FLG").setValue(on ? Value(Mark) : Value());
            m_list.post();
        }
        m_list.moveTo(here); // the current row stays where it was
    }
}

void CatalogueReadDialog::execute()
{
    // The lookup finds any row whose SELECT_FLG equals the mark; a null result means nothing is
    // marked, so the dialog stays open with a warning.
    if (!m_list.lookup(u"SELECT_FLG", Value(Mark), u"SELECT_FLG").isNull()) {
        accept();
        return;
    }
    ui::messages().warning(QStringLiteral("読み込む項目を選択してください。"));
}

bool CatalogueReadDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Space on the grid toggles the current row and is consumed, so the grid itself never sees it.
    if (watched == m_grid && event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space) {
        toggleCurrent();
        return true;
    }
    // A mouse release over the mark column goes to the base filter first and then toggles;
    // returning false still lets the grid handle the release. toggleCurrent acts on the dataset's
    // current row, which is the clicked row only if the grid has already moved to it.
    if (watched == m_grid->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const QModelIndex at = m_grid->indexAt(static_cast<QMouseEvent *>(event)->position().toPoint());
        if (at.isValid() && m_grid->fieldOfColumn(at.column()) == u"SELECT_FLG") {
            QDialog::eventFilter(watched, event);
            toggleCurrent();
            return false;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace tamarack::masters
