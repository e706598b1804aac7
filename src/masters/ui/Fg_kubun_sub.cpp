/*
 * Edits, one row at a time, the site editor's pay or billing category copies, working on the
 * caller's DataSet by reference. The position label and the enabled state of the three actions
 * follow the DataSet's row and state signals through showPosition. Stepping to the next or
 * previous row posts a filled row first, and leaves a new row that has nothing in it. Deleting
 * asks first and always closes the editor. done stores the controls, posts the row, and then
 * refuses an empty code or a code that another copy already uses.
 */
#include "masters/ui/Fg_kubun_sub.h"

#include "data/dataset/DataSet.h"
#include "masters/ui/RateCategoryForm.h"
#include "ui/FieldBinder.h"
#include "ui/Guarded.h"
#include "ui/Session.h"
#include "ui/WindowState.h"

#include <QAction>
#include <QLabel>
#include <QBoxLayout>
#include <QLocale>

namespace tamarack::masters {

namespace {

bool pay(RateSide side)
{
    return side == RateSide::Pay;
}

QString codeField(RateSide side)
{
    return pay(side) ? QStringLiteral("G_K_KUBUN_CD") : QStringLiteral("G_S_KUBUN_CD");
}

QString keyField(RateSide side)
{
    return pay(side) ? QStringLiteral("G_K_KUBUN_ID") : QStringLiteral("G_S_KUBUN_ID");
}

} // namespace

// numbered is false, so this form does not number codes by itself.
SiteCategoryEditor::SiteCategoryEditor(RateSide side, data::DataSet &copies, QWidget *parent)
    : ui::FormDialog(pay(side) ? QStringLiteral("F_g_k_kubun_sub") : QStringLiteral("F_g_s_kubun_sub"),
                     pay(side) ? QStringLiteral("給与区分登録") : QStringLiteral("請求区分登録"), copies,
                     rateCategoryForm(side, {.codeField = codeField(side),
                                             .nameField = pay(side) ? QStringLiteral("G_K_KUBUN_NAME") : QStringLiteral("G_S_KUBUN_NAME"),
                                             .numbered = false}),
                     parent),
      m_side(side), m_copies(copies)
{
    const QString noun = pay(side) ? QStringLiteral("給与区分") : QStringLiteral("請求区分");
    A_PRIOR = ui::makeAction(this, QStringLiteral("A_PRIOR"), QStringLiteral("前へ"), QKeySequence(Qt::SHIFT | Qt::Key_Up),
                             QStringLiteral("前の%1を表示します。").arg(noun));
    A_NEXT = ui::makeAction(this, QStringLiteral("A_NEXT"), QStringLiteral("次へ"), QKeySequence(Qt::SHIFT | Qt::Key_Down),
                            QStringLiteral("次の%1を表示します。").arg(noun));
    A_DELETE = ui::makeAction(this, QStringLiteral("A_DELETE"), QStringLiteral("削除"), Qt::Key_F3,
                              QStringLiteral("表示している%1を削除します。").arg(noun));
    A_CLOSE->setShortcut(Qt::Key_F12);
    for (QAction *a : {A_PRIOR, A_NEXT, A_DELETE})
        addToolAction(a);
    m_position = new QLabel(this);
    m_position->setObjectName(QStringLiteral("L_POSITION"));
    // The layout is assumed to be a QBoxLayout, and the label goes in at index 1, just under the
    // first item.
    static_cast<QBoxLayout *>(layout())->insertWidget(1, m_position);
    connect(A_PRIOR, &QAction::triggered, this, [this] { ui::guarded([this] { prior(); }); });
    connect(A_NEXT, &QAction::triggered, this, [this] { ui::guarded([this] { next(); }); });
    connect(A_DELETE, &QAction::triggered, this, [this] { ui::guarded([this] { remove(); }); });
    connect(&m_copies, &data::DataSet::currentRowChanged, this, &SiteCategoryEditor::showPosition);
    connect(&m_copies, &data::DataSet::stateChanged, this, &SiteCategoryEditor::showPosition);
    showPosition();
}

// The count shown is recordCount either way. With 3 saved rows and one appended, recordCount is 4,
// so count is 3 and the label reads "[ 4 / 4 ]". On the 2nd of 3 saved rows it reads "[ 2 / 3 ]".
void SiteCategoryEditor::showPosition()
{
    const QLocale c = QLocale::c();
    const bool appending = inserting();
    const int count = m_copies.recordCount() - (appending ? 1 : 0);
    const int n = appending ? count + 1 : m_copies.recNo();
    m_position->setText(QStringLiteral("[ %1 / %2 ]").arg(c.toString(n), c.toString(appending ? count + 1 : count)));
    // The index is recNo made zero-based. Previous needs a row before this one, and next needs a
    // row after it. An index below 0 disables next.
    const int index = m_copies.recNo() - 1;
    A_PRIOR->setEnabled(index > 0);
    A_NEXT->setEnabled(index >= 0 && index < m_copies.recordCount() - 1);
    // Delete also stays enabled on an empty set while a new row is pending, so that row can be
    // dropped.
    A_DELETE->setEnabled(!m_copies.isEmpty() || appending);
}

bool SiteCategoryEditor::inserting() const
{
    return m_copies.state() == data::DataSetState::Insert;
}

// A row counts as filled when its code, its name or any rate column holds a value. Only a row
// where all of them are null is treated as empty.
bool SiteCategoryEditor::hasContent()
{
    if (!m_copies.field(codeField(m_side)).isNull())
        return true;
    QStringList fields = rateColumns(m_side);
    fields << (pay(m_side) ? QStringLiteral("G_K_KUBUN_NAME") : QStringLiteral("G_S_KUBUN_NAME"));
    for (const QString &f : fields)
        if (!m_copies.field(f).isNull())
            return true;
    return false;
}

// Posts what is being edited; a new row that holds nothing is left for the caller.
bool SiteCategoryEditor::postIfFilled()
{
    // storeAll moves the controls' text into the fields first. If any control refuses its text,
    // nothing is posted and the caller stops.
    if (!form()->binder()->storeAll())
        return false;
    if (!m_copies.isEditing())
        return true;
    if (inserting() && !hasContent())
        return true;
    QString why;
    if (!m_copies.tryPost(&why)) {
        ui::messages().warning(why);
        return false;
    }
    return true;
}

// After postIfFilled, a row still in insert state is an empty new row, so the editor stays on it
// rather than moving off.
void SiteCategoryEditor::next()
{
    if (!postIfFilled())
        return;
    if (inserting())
        return; // an empty new row stays to be filled
    // next is called only while the current row is not the last one.
    if (m_copies.recNo() < m_copies.recordCount())
        m_copies.next();
}

// Going back from an empty new row cancels it, so the row is dropped rather than kept. Any other
// row must post before the step.
void SiteCategoryEditor::prior()
{
    if (!form()->binder()->storeAll())
        return;
    if (inserting() && !hasContent())
        m_copies.cancel();
    else if (!postIfFilled())
        return;
    if (m_copies.recNo() > 1)
        m_copies.prior();
}

// An empty set with no pending new row has nothing to delete.
void SiteCategoryEditor::remove()
{
    if (m_copies.isEmpty() && !inserting())
        return;
    const QString question = pay(m_side) ? QStringLiteral("この給与区分を削除します。よろしいですか？")
                                         : QStringLiteral("この請求区分を削除します。よろしいですか？");
    if (ui::messages().confirm(question))
        m_copies.remove();
    // Whether or not the removal was confirmed, m_closing makes done skip its post and its code
    // checks.
    m_closing = true; // in every case the editor closes
    ui::FormDialog::done(Accepted);
}

// The editor stays open when storeAll fails, when posting fails, or when the code is refused. An
// empty new row is cancelled and the editor closes without a check.
void SiteCategoryEditor::done(int result)
{
    if (m_closing || !m_copies.isOpen()) {
        ui::FormDialog::done(result);
        return;
    }
    if (!form()->binder()->storeAll())
        return;
    if (inserting() && !hasContent()) {
        m_copies.cancel();
        ui::FormDialog::done(result);
        return;
    }
    QString why;
    if (m_copies.isEditing() && !m_copies.tryPost(&why)) {
        ui::messages().warning(why);
        return;
    }
    // On an empty set nothing is checked and the dialog closes.
    if (!m_copies.isEmpty()) {
        const QString code = m_copies.field(codeField(m_side)).asText().trimmed();
        // Each refusal warns, puts the focus on the code control and keeps the dialog open.
        const auto refuse = [this](const QString &message) {
            ui::messages().warning(message);
            if (QWidget *c = form()->control(codeField(m_side)))
                c->setFocus();
        };
        if (code.isEmpty())
            return refuse(QStringLiteral("コードNoを入力してください。"));
        // Codes are compared after trimming, so " 01" clashes with "01". The row being edited is
        // skipped because its key matches key.
        const Value key = m_copies.field(keyField(m_side)).value();
        // The scan walks a clone, so the cursor of m_copies stays on the row being checked.
        auto others = m_copies.clone();
        for (int i = 0; i < others->recordCount(); ++i) {
            others->moveTo(i);
            if (!(others->field(keyField(m_side)).value() == key)
                && others->field(codeField(m_side)).asText().trimmed() == code)
                return refuse(QStringLiteral("コードNoが重複しています。"));
        }
    }
    ui::FormDialog::done(result);
}

} // namespace tamarack::masters
