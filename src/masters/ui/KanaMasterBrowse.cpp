/*
 * Implements the browse window shared by kana-indexed masters. The list dataset is refilled by
 * loadList from the subclass's listSql: on a kana tab change, when the search dialog is accepted,
 * and after each successful add, edit, delete or renumber. Adding and editing run the subclass's
 * runEditor; the key it returns drives afterEditor, which refreshes the lookup copy, reloads the
 * list and moves to the saved row. Report runs are wrapped in keepingRow, so the current row is
 * found again by its key even when the report throws. The search dialog is built on first use and
 * may be shown before the first load.
 */
#include "masters/ui/KanaMasterBrowse.h"

#include "data/DMdb_lookup.h"
#include "data/DMdb_m.h"
#include "data/ListRefill.h"
#include "masters/ui/Fcode_update.h"
#include "masters/ui/KanaTabs.h"
#include "masters/ui/MasterSession.h"
#include "reports/ui/Flabel.h"
#include "reports/ui/Fpreview_vb.h"
#include "ui/DataGrid.h"
#include "ui/Guarded.h"
#include "ui/Icons.h"
#include "ui/Session.h"
#include "ui/WaitCursor.h"
#include "ui/WindowState.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

namespace tamarack::masters {

using namespace Qt::StringLiterals;

// The list is named after the table without its first two characters; for example, a table
// "M_SITE" gives "CDS_Q_SITE".
KanaMasterBrowse::KanaMasterBrowse(const KanaBrowseDef &def, QVector<data::FieldDef> listFields, QWidget *parent)
    : ui::BrowseWindow(def.browse, parent),
      m_names(def.names),
      m_search(def.search),
      m_list(u"CDS_Q_"_s + def.names.table.mid(2))
{
    m_list.setFieldDefs(std::move(listFields));
    setListDataSet(&m_list);

    TC_KANA = new KanaTabs(this);
    TC_KANA->placeAbove(grid());
    // A tab change reloads the list at once with the conditions already set, without opening the
    // search dialog.
    connect(TC_KANA, &KanaTabs::indexChosen, this, [this] { ui::guarded([this] { loadList(); }); });

    A_SQL = ui::makeAction(this, u"A_SQL"_s, u"抽出"_s, Qt::Key_F5, u"表示する一覧を絞り込みます。"_s);
    A_SQL->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    // F5 reloads only when the search dialog is accepted; cancelling leaves the list as it was.
    connect(A_SQL, &QAction::triggered, this, [this] {
        ui::guarded([this] {
            if (ui::execModal(searchDialog()) == QDialog::Accepted)
                loadList();
        });
    });
    addToolAction(A_SQL, u"抽出 ［F5］"_s);
    A_PRINT = ui::makeAction(this, u"A_PRINT"_s, u"印刷"_s, Qt::Key_F11, u"印刷プレビューを実行します。"_s);
    A_PRINT->setIcon(ui::actionIcon(u"print"));
    A_PRINT->setIconText(u"印刷 ［F11］"_s);
    connect(A_PRINT, &QAction::triggered, this, [this] { ui::guarded([this] { print(); }); });
    // On the toolbar, print sits just before the close action, followed by a separator. In the
    // window menu, both new actions go before the CSV export.
    toolBar()->insertAction(A_CLOSE, A_PRINT);
    toolBar()->insertSeparator(A_CLOSE);
    windowMenu()->insertAction(A_CSV_OUT, A_SQL);
    windowMenu()->insertAction(A_CSV_OUT, A_PRINT);
    windowMenu()->insertSeparator(A_CSV_OUT);
}

KanaMasterBrowse::~KanaMasterBrowse() = default;

void KanaMasterBrowse::print()
{
    // Until setPrintActions has been called there is no menu, so F11 does nothing.
    if (!m_printMenu)
        return;
    QWidget *button = toolBar()->widgetForAction(A_PRINT);
    // The menu pops up under the toolbar button, or at the mouse cursor when the action has no
    // widget on the toolbar.
    m_printMenu->popup(button ? button->mapToGlobal(QPoint(0, button->height())) : QCursor::pos());
}

void KanaMasterBrowse::setPrintActions(const QList<QAction *> &actions)
{
    // Each call builds a new menu owned by the window, which print() then shows. With
    // InstantPopup, a click on the button opens the menu directly.
    m_printMenu = new QMenu(this);
    m_printMenu->addActions(actions);
    if (auto *button = qobject_cast<QToolButton *>(toolBar()->widgetForAction(A_PRINT))) {
        button->setMenu(m_printMenu);
        button->setPopupMode(QToolButton::InstantPopup);
    }
}

ui::SearchConditionDialog &KanaMasterBrowse::searchDialog()
{
    // Built on first use and kept, so the conditions entered are still there the next time the
    // dialog opens.
    if (!m_searchDialog)
        m_searchDialog = new ui::SearchConditionDialog(m_search.windowName, m_search.caption, m_search.text,
                                                       m_search.rows, this);
    return *m_searchDialog;
}

void KanaMasterBrowse::loadList()
{
    if (m_firstLoad) {
        // The first showing: the search dialog first when it is set to open by itself.
        m_firstLoad = false;
        // Cancelling here leaves the list unloaded. m_firstLoad is already false, so the next load
        // skips this step.
        if (searchDialog().showOnStart() && ui::execModal(searchDialog()) != QDialog::Accepted)
            return;
    }
    {
        // The wait cursor and the freeze end with this block, before updateCountAndActions reads
        // the refilled list.
        ui::WaitCursor wait;
        data::ControlsFreeze freeze(m_list);
        data::Params params;
        const QString sql = listSql(params);
        data::refillDataSet(ui::Session::current().dm.SQLC_DB, m_list, sql, params);
        // After a refill, the last row becomes current.
        m_list.last();
    }
    updateCountAndActions();
}

void KanaMasterBrowse::refreshLookup()
{
    ui::Session::current().lookup.refresh(m_names.table);
}

void KanaMasterBrowse::afterEditor(const Value &key)
{
    // A null key means the editor closed without saving, so only the count and actions are
    // updated.
    if (!key.isNull()) {
        refreshLookup();
        loadList();
        m_list.locate(m_names.keyField, key);
    }
    updateCountAndActions();
}

void KanaMasterBrowse::insertRow()
{
    // An empty key and an empty code open the editor for a new row.
    afterEditor(runEditor({}, {}));
}

void KanaMasterBrowse::editRow()
{
    afterEditor(runEditor(m_list.field(m_names.keyField).asText(), m_list.field(m_names.codeField).asText()));
}

void KanaMasterBrowse::deleteRow()
{
    const QString question = m_list.field(m_names.codeField).asText() + u' ' + m_list.field(m_names.nameField).asText()
                             + m_names.deleteSuffix;
    if (!ui::messages().confirm(question))
        return;
    bool ok = false;
    {
        ui::WaitCursor wait;
        ok = deleteCodedRow(m_names, m_list.field(m_names.keyField).asText());
    }
    // On failure, the list's pending updates are cancelled before the error is shown; on success
    // the list is reloaded.
    if (!ok) {
        m_list.cancelUpdates();
        ui::messages().error(u"削除エラーが発生しました。"_s);
    } else {
        loadList();
    }
    updateCountAndActions();
}

void KanaMasterBrowse::renumberCodes()
{
    // Reload and lookup refresh happen only when renumbering reports success; the reload keeps the
    // current row by its key.
    if (TF_code_update::renumber(m_names.table, m_names.keyField, m_names.codeField, this)) {
        keepingRow([this] { loadList(); });
        refreshLookup();
    }
}

void KanaMasterBrowse::printMasterList(reports::MasterList list, const QString &siteWord)
{
    toolBar()->setFocus();
    // The report reads m_list, which may move its cursor, so keepingRow returns to the row
    // afterwards.
    keepingRow([&] {
        reports::runReport([&] { return reports::buildMasterList(list, m_list, siteWord); },
                           reports::masterListKind(list).caption, ui::messages(), this);
    });
}

void KanaMasterBrowse::printAddressLabels(reports::LabelSource source)
{
    ui::Session &s = ui::Session::current();
    reports::TF_label dialog(s.dm.SQLC_DB, s.messages(), this);
    ui::execModal(dialog);
    // Closing the label dialog without confirming prints nothing.
    if (!dialog.confirmed())
        return;
    keepingRow([&] {
        reports::runReport([&] { return reports::buildAddressLabels(dialog.sheet(), source, m_list, dialog.range()); },
                           reports::kLabelCaption, s.messages(), this);
    });
}

void KanaMasterBrowse::keepingRow(const std::function<void()> &work)
{
    // The key is read only from an open, non-empty list; otherwise it is null and no relocation
    // happens. On an exception the row is still relocated, then the exception is rethrown to the
    // caller.
    const Value key = m_list.isOpen() && !m_list.isEmpty() ? m_list.field(m_names.keyField).value() : Value();
    try {
        work();
    } catch (...) {
        if (!key.isNull())
            m_list.locate(m_names.keyField, key);
        throw;
    }
    if (!key.isNull())
        m_list.locate(m_names.keyField, key);
}

} // namespace tamarack::masters
