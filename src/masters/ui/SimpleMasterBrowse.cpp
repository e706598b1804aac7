/*
 * Drives the browse window of one simple master. The constructor names the list data set after the
 * table and gives it field definitions read through the business connection, and loadList reopens
 * that list in the window's list order. Insert, edit and copy-insert all go through runEditor,
 * which builds the subclass's editor, runs it and, when it saved, refreshes the lookup copy,
 * reloads the list and moves to the saved key. Delete and code renumbering reload the list and
 * refresh the lookup copy only when they succeed.
 */
#include "masters/ui/SimpleMasterBrowse.h"

#include "data/DMdb_lookup.h"
#include "data/DMdb_m.h"
#include "masters/MasterOps.h"
#include "masters/ui/Fcode_update.h"
#include "masters/ui/MasterSession.h"
#include "masters/ui/SimpleMasterEditor.h"
#include "ui/Session.h"
#include "ui/WindowState.h"
#include "ui/WaitCursor.h"

#include <QAction>

namespace tamarack::masters {

namespace {
// Every database call in this window goes to the current session's business connection.
db::Connection &business()
{
    return ui::Session::current().dm.SQLC_DB;
}
} // namespace

SimpleMasterBrowse::SimpleMasterBrowse(SimpleMaster master, const MasterColumns &columns, QWidget *parent)
    : ui::BrowseWindow(browseDefOf(masterDef(master), columns), parent),
      m_def(masterDef(master)),
      m_list(QStringLiteral("CDS_Q_") + masterDef(master).table.mid(2))
{
    // The field definitions are set before the data set is handed to the window, so the window
    // receives a list that already has its columns.
    m_list.setFieldDefs(tableFields(business(), m_def, true));
    setListDataSet(&m_list);
}

void SimpleMasterBrowse::refreshLookup()
{
    // Masters without a lookup copy have nothing in the session lookup to refresh.
    if (m_def.hasLookupCopy())
        ui::Session::current().lookup.refresh(m_def.table);
}

void SimpleMasterBrowse::loadList()
{
    {
        // The inner scope ends the wait cursor as soon as the query returns, before the count and
        // action states are updated.
        ui::WaitCursor wait;
        openBrowseList(business(), m_def, m_list, listOrder());
    }
    updateCountAndActions();
}

void SimpleMasterBrowse::offerCopyInsert(const QString &hint)
{
    A_INS_COPY = ui::makeAction(this, QStringLiteral("A_INS_COPY"), QStringLiteral("コピー"), Qt::Key_F4, hint);
    addToolAction(A_INS_COPY, QStringLiteral("コピー ［F4］"));
    connect(A_INS_COPY, &QAction::triggered, this, [this] {
        // Copy needs a current row to copy from, so with an empty list the action does nothing.
        if (!m_list.isEmpty())
            runEditor(true, true);
    });
    // Copy is enabled only while the list is open, has a row and plain insert is enabled; it is
    // re-evaluated on every reset and row change and once right away.
    const auto follow = [this] { A_INS_COPY->setEnabled(m_list.isOpen() && !m_list.isEmpty() && A_INSERT->isEnabled()); };
    connect(&m_list, &data::DataSet::rowsReset, this, follow);
    connect(&m_list, &data::DataSet::currentRowChanged, this, follow);
    follow();
}

void SimpleMasterBrowse::runEditor(bool insert, bool copy)
{
    // The editor is built under the wait cursor, but the scope closes before run(), so the cursor
    // is normal while the editor is open.
    std::unique_ptr<SimpleMasterEditor> editor;
    {
        ui::WaitCursor wait;
        editor = createEditor();
        editor->setInsertMode(insert);
        if (copy)
            editor->setCopySource(&m_list);
        // Only an edit takes the key and the current code from the list row; the opening code is
        // what commitRow later hands to the code check.
        if (!insert) {
            editor->setKey(m_list.field(m_def.keyField).asText());
            editor->setOpeningCode(m_list.field(m_def.codeField).asText());
        }
    }
    editor->run();
    if (editor->saved()) {
        // The key comes from the editor, so a new row is found after the reload even though it was
        // not in the old list.
        const QString key = editor->rowKey();
        refreshLookup();
        loadList();
        m_list.locate(m_def.keyField, Value(key));
    }
    // This also runs when the editor was closed without saving.
    updateCountAndActions();
}

void SimpleMasterBrowse::insertRow()
{
    runEditor(true);
}

void SimpleMasterBrowse::editRow()
{
    runEditor(false);
}

void SimpleMasterBrowse::deleteRow()
{
    const QString question = QStringLiteral("%1 %2 を削除してよろしいですか？")
                                 .arg(m_list.field(m_def.codeField).asText(), m_list.field(m_def.nameField).asText());
    if (!ui::messages().confirm(question))
        return;
    QString error;
    bool ok = false;
    {
        ui::WaitCursor wait;
        // On failure deleteCurrentRow returns false and leaves its message in error, which is
        // shown below.
        ok = deleteCurrentRow(business(), m_def, m_list, &error);
    }
    if (ok) {
        loadList();
        refreshLookup();
    } else {
        ui::messages().error(error);
    }
    updateCountAndActions();
}

void SimpleMasterBrowse::renumberCodes()
{
    // renumber returns true only when it changed codes; otherwise the list and lookup copy are
    // left alone.
    if (TF_code_update::renumber(m_def.table, m_def.keyField, m_def.codeField, this)) {
        loadList();
        refreshLookup();
    }
}

} // namespace tamarack::masters
