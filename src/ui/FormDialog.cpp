/*
 * Shows a FormPanel over a row held by its caller, in a modal dialog with a tool bar, and posts
 * that row on closing. The constructor lays out the tool bar above the panel and restores the
 * saved window geometry. run loads the controls first. done stores every control, posts a row
 * still in edit and saves the geometry before the dialog closes, and it stays open on any refusal
 * along the way.
 */
#include "ui/FormDialog.h"

#include "data/dataset/DataSet.h"
#include "ui/FieldBinder.h"
#include "ui/Guarded.h"
#include "ui/InputConventions.h"
#include "ui/Session.h"
#include "ui/WindowState.h"

#include <QAction>
#include <QToolBar>
#include <QVBoxLayout>

namespace tamarack::ui {

FormDialog::FormDialog(const QString &windowName, const QString &caption, data::DataSet &row, const EditorForm &form,
                       QWidget *parent)
    : QDialog(parent), m_windowName(windowName), m_row(row), m_panel(new FormPanel(row, form, this))
{
    setObjectName(windowName);
    setWindowTitle(caption);
    A_CLOSE = makeAction(this, QStringLiteral("A_CLOSE"), QStringLiteral("閉じる"), QKeySequence(),
                         QStringLiteral("この画面を閉じます。"));
    // "閉じる" accepts, so this close goes through done like any other.
    connect(A_CLOSE, &QAction::triggered, this, &QDialog::accept);
    m_tools = new QToolBar(this);
    m_tools->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_tools->addAction(A_CLOSE);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tools);
    layout->addWidget(m_panel, 1);
    installInputConventions(this);
    restoreWindowGeometry(this, m_windowName, sizeHint());
}

void FormDialog::addToolAction(QAction *action)
{
    m_tools->insertAction(A_CLOSE, action);
}

int FormDialog::run()
{
    // Loading just before running shows the row as it is now, which may have changed since the
    // panel was built.
    m_panel->binder()->load();
    return execModal(*this);
}

void FormDialog::done(int result)
{
    // A refused text keeps the dialog open on its control, as in the editor.
    if (!m_panel->binder()->storeAll())
        return;
    // A row not in edit (nothing typed, or already posted) is left as it is.
    if (m_row.isOpen() && m_row.isEditing()) {
        bool posted = false;
        // posted turns true only if m_row.post() returns normally; otherwise the dialog stays
        // open.
        guarded([this, &posted] {
            m_row.post();
            posted = true;
        });
        if (!posted)
            return;
    }
    // The geometry is saved only on a close that got through.
    saveWindowGeometry(this, m_windowName);
    QDialog::done(result);
}

} // namespace tamarack::ui
