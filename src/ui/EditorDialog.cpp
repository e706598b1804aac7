/*
 * A modal dialog that edits one row dataset and any dependent datasets shown in its grids.
 * buildForm must run before run. It builds the form panel, restores the grid column layouts and
 * window geometry, and wires up the postal-code hint. run opens the data, registers the window
 * name as open, loads the controls and runs the dialog. Commit, cancel, the close button and
 * changing pages all go through guarded, and every ending reaches done, which saves the layouts
 * and the geometry.
 */
#include "ui/EditorDialog.h"

#include "core/DateText.h"
#include "data/Messages.h"
#include "data/Provider.h"
#include "data/dataset/DataSet.h"
#include "ui/DataGrid.h"
#include "ui/DateField.h"
#include "ui/FieldBinder.h"
#include "ui/Guarded.h"
#include "ui/InputConventions.h"
#include "ui/LabelPanel.h"
#include "ui/Session.h"
#include "ui/WindowState.h"
#include "ui/ZipSearchDialog.h"
#include "ui/ZipDictionaryOffer.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QPushButton>
#include <QSet>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>
#include <utility>

namespace tamarack::ui {

namespace {

// A process-wide set holding the window names of open editors, which isOpen reads. Both done and
// the destructor remove the name, so a dialog destroyed without done still clears its entry.
QSet<QString> &openEditors()
{
    static QSet<QString> names;
    return names;
}

} // namespace

EditorDialog::EditorDialog(const QString &windowName, const QString &caption, QWidget *parent)
    : QDialog(parent), m_windowName(windowName)
{
    setObjectName(windowName);
    setWindowTitle(caption);
    // Each action's handler runs inside guarded. The two buttons trigger these same actions, so a
    // key and a click take one path.
    A_COMMIT = makeAction(this, QStringLiteral("A_COMMIT"), QStringLiteral("登録"), Qt::Key_F11,
                          QStringLiteral("内容を登録して画面を閉じます。"));
    A_CANCEL = makeAction(this, QStringLiteral("A_CANCEL"), QStringLiteral("中止"), Qt::Key_F12,
                          QStringLiteral("編集を中止して画面を閉じます。"));
    A_LIST = makeAction(this, QStringLiteral("A_LIST"), QStringLiteral("リスト"), Qt::Key_F4,
                        QStringLiteral("選択リストを表示します。"));
    connect(A_COMMIT, &QAction::triggered, this, [this] { guarded([this] { commit(); }); });
    connect(A_CANCEL, &QAction::triggered, this, [this] { guarded([this] { cancelEdit(); }); });
    connect(A_LIST, &QAction::triggered, this, [this] { guarded([this] { listKey(focusWidget()); }); });

    m_form = new QVBoxLayout;
    m_form->setSpacing(6);

    m_commitButton = new QPushButton(QStringLiteral("登録 ［F11］"), this);
    m_commitButton->setObjectName(QStringLiteral("B_COMMIT"));
    m_commitButton->setToolTip(A_COMMIT->toolTip());
    // Neither button turns into the dialog's default button, so pressing Enter in a field does not
    // click either of them.
    m_commitButton->setAutoDefault(false);
    m_commitButton->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    auto *cancel = new QPushButton(QStringLiteral("中止 ［F12］"), this);
    cancel->setObjectName(QStringLiteral("B_CANCEL"));
    cancel->setToolTip(A_CANCEL->toolTip());
    cancel->setAutoDefault(false);
    cancel->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    connect(m_commitButton, &QPushButton::clicked, A_COMMIT, &QAction::trigger);
    connect(cancel, &QPushButton::clicked, A_CANCEL, &QAction::trigger);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_commitButton);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    m_tools = new QToolBar(this);
    m_tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_tools->hide(); // until an editor adds its own actions
    layout->addWidget(m_tools);
    layout->addLayout(m_form);
    layout->addStretch();
    layout->addLayout(buttons);
    installInputConventions(this);
}

EditorDialog::~EditorDialog()
{
    openEditors().remove(m_windowName);
}

bool EditorDialog::isOpen(const QString &windowName)
{
    return openEditors().contains(windowName);
}

void EditorDialog::buildForm(data::DataSet &row, const EditorForm &form)
{
    m_row = &row;
    m_panel = new FormPanel(row, form, this);
    connect(m_panel, &FormPanel::listRequested, this, [this](QWidget *c) { guarded([this, c] { listKey(c); }); });
    // A postal code typed while the postal dictionary is empty fills nothing: say why.
    for (const EditorSection &section : form.sections)
        for (const EditorField &f : section.fields)
            if (auto *edit = f.kind == EditKind::Postal ? qobject_cast<QLineEdit *>(m_panel->control(f.field)) : nullptr) {
                // The flag is shared by the two lambdas. It is set only by typing and cleared by
                // std::exchange when the edit is left. As a result, an offer is made at most once
                // for each spell of typing, and never for text written by code.
                auto typed = std::make_shared<bool>(false);
                connect(edit, &QLineEdit::textEdited, this, [typed] { *typed = true; });
                connect(edit, &QLineEdit::editingFinished, this, [edit, typed] {
                    if (std::exchange(*typed, false) && !edit->text().trimmed().isEmpty())
                        guarded([] { offerZipDictionaryUpdate(); });
                });
            }
    m_form->addWidget(m_panel);
    // Grids take the height of a taller window.
    if (!form.grids.isEmpty())
        if (auto *box = qobject_cast<QBoxLayout *>(layout()))
            box->setStretchFactor(m_form, 1);
    keepGridLayouts(form);
    if (QTabWidget *pages = m_panel->tabs())
        connect(pages, &QTabWidget::currentChanged, this, &EditorDialog::pageChanged);
    // The designed size is at least 420 pixels wide and is passed on together with the window name
    // to restore the geometry.
    const QSize designed = sizeHint().expandedTo(QSize(420, 0));
    restoreWindowGeometry(this, m_windowName, designed);
}

void EditorDialog::keepGridLayouts(const EditorForm &form)
{
    QTabWidget *pages = m_panel->tabs();
    for (const EditorGrid &g : form.grids) {
        DataGrid *grid = m_panel->grid(g.name);
        if (g.layoutSuffix.isEmpty() || !grid)
            continue;
        // The layout file is named after the window name plus the grid's suffix, so one window
        // kind can keep several grids.
        const QString fileName = m_windowName + g.layoutSuffix;
        // The column is fitted to the width only when no saved layout was loaded.
        if (!grid->loadLayout(gridLayoutPath(fileName)) && !g.fitField.isEmpty())
            grid->fitColumnWhenShown(g.fitField);
        QWidget *page = nullptr;
        // Looks for the tab page that holds the grid. A grid outside every page keeps a null page,
        // and done saves it through saveGridLayouts(nullptr).
        for (int i = 0; pages && i < pages->count() && !page; ++i)
            if (pages->widget(i)->isAncestorOf(grid))
                page = pages->widget(i);
        m_layouts.append({grid, fileName, page});
    }
    if (!pages || m_layouts.isEmpty())
        return;
    // The grids of a page are left as the user leaves them; a page never shown keeps its file.
    m_page = pages->currentWidget();
    // The page being left is saved before m_page moves on to the new current page.
    connect(pages, &QTabWidget::currentChanged, this, [this, pages] {
        saveGridLayouts(m_page);
        m_page = pages->currentWidget();
    });
}

void EditorDialog::saveGridLayouts(const QWidget *page) const
{
    for (const KeptLayout &k : m_layouts)
        if (k.page == page)
            saveGridLayout(k.grid, k.fileName);
}

void EditorDialog::addToolAction(QAction *action)
{
    m_tools->addAction(action);
    m_tools->show();
}

QWidget *EditorDialog::control(const QString &field) const
{
    return m_panel ? m_panel->control(field) : nullptr;
}

FieldBinder *EditorDialog::binder() const
{
    return m_panel ? m_panel->binder() : nullptr;
}

DataGrid *EditorDialog::grid(const QString &name) const
{
    return m_panel ? m_panel->grid(name) : nullptr;
}

QTabWidget *EditorDialog::tabs() const
{
    return m_panel ? m_panel->tabs() : nullptr;
}

void EditorDialog::focusField(const QString &field)
{
    if (QWidget *c = control(field)) {
        c->setFocus();
        if (auto *edit = qobject_cast<QLineEdit *>(c))
            edit->selectAll();
    }
}

int EditorDialog::run()
{
    // While m_editing is set, closing the window asks whether to save instead of closing straight
    // away.
    m_editing = true;
    m_saved = false;
    bool opened = false;
    // When openData does not complete, opened stays false, so the dialog returns Rejected and
    // never registers as open or runs.
    guarded([this, &opened] {
        openData();
        opened = true;
    });
    if (!opened)
        return QDialog::Rejected;
    // A row's own code is no duplicate of itself, whoever opened it.
    if (!m_insert && m_openingCode.isEmpty() && !m_codeField.isEmpty() && m_panel)
        m_openingCode = m_panel->row().field(m_codeField).asText();
    openEditors().insert(m_windowName);
    if (m_panel) {
        m_panel->binder()->load();
        focusField(m_panel->firstField());
    }
    return execModal(*this);
}

void EditorDialog::commit()
{
    // Leaving the field being typed in stores it, as pressing the button does; a refusal
    // there has shown its message and kept the focus, and is not asked a second time.
    QWidget *typing = focusWidget();
    // Moving the focus to the commit button makes the field being typed in store its value. If the
    // focus is still on that field, the field refused the value and has already shown why.
    m_commitButton->setFocus();
    if (typing && typing != m_commitButton && focusWidget() == typing)
        return;
    if (m_panel && !m_panel->binder()->storeAll())
        return;
    if (!commitRow())
        return;
    // m_editing is cleared before done, so the close handling does not ask about saving again.
    m_saved = true;
    m_editing = false;
    done(QDialog::Accepted);
}

// Leaving a page posts what its grids hold, as moving off a row does; a refused row keeps
// its page in front.
void EditorDialog::pageChanged(int page)
{
    // Set while postDependents moves back to the refused page, so that this switch neither posts
    // again nor calls pageShown.
    if (m_returningToRefusal)
        return;
    guarded([this, page] {
        if (postDependents())
            pageShown(page);
    });
}

bool EditorDialog::postDependents()
{
    // Datasets that are closed or not being edited are skipped. The first one whose post is
    // refused shows its reason and stops the loop.
    for (data::DataSet *ds : std::as_const(m_dependents)) {
        QString why;
        if (!ds->isOpen() || !ds->isEditing() || ds->tryPost(&why))
            continue;
        messages().warning(why);
        DataGrid *refused = nullptr;
        // When several grids show the refused dataset, the last one found receives the focus.
        for (DataGrid *g : m_panel ? m_panel->findChildren<DataGrid *>() : QList<DataGrid *>())
            if (g->dataSet() == ds)
                refused = g;
        // If no grid shows the refused dataset, the post is refused without moving the focus.
        if (!refused)
            return false;
        QTabWidget *pages = m_panel->tabs();
        for (int i = 0; pages && i < pages->count(); ++i)
            if (pages->widget(i)->isAncestorOf(refused) && pages->currentIndex() != i) {
                m_returningToRefusal = true;
                pages->setCurrentIndex(i);
                m_returningToRefusal = false;
            }
        refused->setFocus();
        return false;
    }
    return true;
}

void EditorDialog::addPageKeys()
{
    QTabWidget *pages = tabs();
    if (!pages)
        return;
    // Steps outside the page range are ignored. For example, Shift+Left on the first page does
    // nothing.
    const auto step = [pages](int by) {
        const int to = pages->currentIndex() + by;
        if (to >= 0 && to < pages->count())
            pages->setCurrentIndex(to);
    };
    QAction *left = makeAction(this, QStringLiteral("A_PAGE_LEFT"), QStringLiteral("左のページへ"), QKeySequence(Qt::SHIFT | Qt::Key_Left));
    QAction *right = makeAction(this, QStringLiteral("A_PAGE_RIGHT"), QStringLiteral("右のページへ"), QKeySequence(Qt::SHIFT | Qt::Key_Right));
    connect(left, &QAction::triggered, this, [step] { step(-1); });
    connect(right, &QAction::triggered, this, [step] { step(1); });
}

void EditorDialog::showSaveFailure(const QString &error)
{
    // Another open transaction is a conflict to the clerk: cancel and open the row again.
    const bool conflict = error.isEmpty() || error == tamarack::messages::transactionError();
    messages().error(conflict ? tamarack::messages::conflict() : error);
}

bool EditorDialog::readyToSave()
{
    if (!postDependents())
        return false;
    // The check returns the field and its message. The message is shown and that field's control
    // takes the focus.
    if (const auto unstorable = data::firstUnstorableField(*m_row)) {
        messages().warning(unstorable->second);
        focusField(unstorable->first);
        return false;
    }
    return true;
}

QVector<data::DataSet *> EditorDialog::allDataSets() const
{
    // The row dataset comes first, then the dependent datasets in their own order.
    QVector<data::DataSet *> all = m_dependents;
    all.prepend(m_row);
    return all;
}

bool EditorDialog::anyEdits() const
{
    // Null and closed datasets are skipped. A row still being edited or changes not yet applied
    // count as edits.
    for (const data::DataSet *ds : allDataSets())
        if (ds && ds->isOpen() && (ds->isEditing() || ds->hasPendingChanges()))
            return true;
    return false;
}

bool EditorDialog::cancelCheck()
{
    if (!anyEdits())
        return true;
    // With no edits, the dialog cancels without asking. Otherwise the question defaults to No, so
    // a stray Enter keeps the edits.
    return messages().confirmNoByDefault(QStringLiteral("中止してよろしいですか？\r\n\r\n※現在編集中の内容は破棄されます。"));
}

void EditorDialog::cancelEdit()
{
    if (!cancelCheck())
        return;
    for (data::DataSet *ds : allDataSets())
        if (ds && ds->isOpen()) {
            ds->cancel();
            ds->cancelUpdates();
        }
    m_editing = false;
    done(QDialog::Rejected);
}

void EditorDialog::reject()
{
    // After commit or cancel, or before editing began, the window closes plainly. Otherwise the
    // user picks Yes (commit), No (cancel) or Cancel (stay open).
    if (!m_editing) {
        QDialog::reject();
        return;
    }
    switch (messages().ask(QStringLiteral("内容を保存しますか？"), true, false)) {
    case Answer::Yes:
        guarded([this] { commit(); });
        break;
    case Answer::No:
        guarded([this] { cancelEdit(); });
        break;
    case Answer::Cancel:
        break;
    }
}

void EditorDialog::done(int result)
{
    // Grids on no page are saved first, then those on the current page. Grids on other pages were
    // saved when their page was left.
    saveGridLayouts(nullptr);
    if (m_page)
        saveGridLayouts(m_page);
    saveWindowGeometry(this, m_windowName);
    openEditors().remove(m_windowName);
    QDialog::done(result);
}

void EditorDialog::listKey(QWidget *focused)
{
    // The focused control is mapped to its field definition. A control that belongs to no field
    // does nothing.
    const EditorField *f = m_panel ? m_panel->fieldDef(m_panel->binder()->fieldOf(focused)) : nullptr;
    if (!f)
        return;
    if (f->kind == EditKind::Code)
        numberCode(f->field);
    else if (f->kind == EditKind::Date) {
        // For a date field the focused widget is the DateField's inner edit, so the DateField is
        // its parent.
        if (auto *date = qobject_cast<DateField *>(focused ? focused->parentWidget() : nullptr))
            date->pick();
    } else if (f->kind == EditKind::Postal)
        runAddressSearch(*m_row, qobject_cast<QLineEdit *>(focused), this);
}

} // namespace tamarack::ui
