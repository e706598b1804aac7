#include "ui/EditorDialog.h"

#include "core/DateText.h"
#include "data/dataset/DataSet.h"
#include "ui/CalendarDialog.h"
#include "ui/FieldBinder.h"
#include "ui/Guarded.h"
#include "ui/InputConventions.h"
#include "ui/LabelPanel.h"
#include "ui/Session.h"
#include "ui/WindowState.h"
#include "ui/ZipSearchDialog.h"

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
#include <QToolButton>
#include <QVBoxLayout>

namespace tamarack::ui {

namespace {

QSet<QString> &openEditors()
{
    static QSet<QString> names;
    return names;
}

void upperCaseAsTyped(QLineEdit *edit)
{
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &text) {
        const QString upper = text.toUpper();
        if (upper != text) {
            const int at = edit->cursorPosition();
            edit->setText(upper);
            edit->setCursorPosition(at);
            emit edit->textEdited(upper);
        }
    });
}

} // namespace

EditorDialog::EditorDialog(const QString &windowName, const QString &caption, QWidget *parent)
    : QDialog(parent), m_windowName(windowName)
{
    setObjectName(windowName);
    setWindowTitle(caption);
    A_COMMIT = makeAction(this, QStringLiteral("A_COMMIT"), QStringLiteral("登録"), Qt::Key_F11,
                          QStringLiteral("内容を登録して画面を閉じます。"));
    A_CANCEL = makeAction(this, QStringLiteral("A_CANCEL"), QStringLiteral("中止"), Qt::Key_F12,
                          QStringLiteral("編集を中止して画面を閉じます。"));
    A_LIST = makeAction(this, QStringLiteral("A_LIST"), QStringLiteral("リスト"), Qt::Key_F4,
                        QStringLiteral("選択リストを表示します。"));
    connect(A_COMMIT, &QAction::triggered, this, [this] { guarded([this] { commit(); }); });
    connect(A_CANCEL, &QAction::triggered, this, &EditorDialog::cancelEdit);
    connect(A_LIST, &QAction::triggered, this, [this] { guarded([this] { listKey(focusWidget()); }); });

    m_form = new QGridLayout;
    m_form->setHorizontalSpacing(4);
    m_form->setVerticalSpacing(4);
    m_form->setColumnStretch(1, 1);

    m_commitButton = new QPushButton(QStringLiteral("登録 ［F11］"), this);
    m_commitButton->setObjectName(QStringLiteral("B_COMMIT"));
    m_commitButton->setToolTip(A_COMMIT->toolTip());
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

void EditorDialog::buildForm(data::DataSet &row, const QVector<EditorField> &fields)
{
    m_row = &row;
    m_fields = fields;
    m_binder = new FieldBinder(row, this);
    int line = 0;
    for (const EditorField &f : fields) {
        QWidget *c = makeControl(f);
        if (m_firstField.isEmpty())
            m_firstField = f.field;
        if (f.kind == EditKind::Check) {
            m_form->addWidget(c, line++, 1);
            continue;
        }
        m_form->addWidget(labelPanel(f.label, this), line, 0);
        if (f.width > 0) {
            auto *holder = new QHBoxLayout;
            holder->addWidget(c);
            if (f.kind == EditKind::Code || f.kind == EditKind::Postal) {
                auto *button = new QToolButton(this);
                button->setObjectName(QStringLiteral("BB_") + f.field);
                button->setText(QStringLiteral("…"));
                button->setFocusPolicy(Qt::NoFocus);
                button->setToolTip(f.hint);
                connect(button, &QToolButton::clicked, this, [this, c] {
                    c->setFocus();
                    guarded([this, c] { listKey(c); });
                });
                holder->addWidget(button);
            }
            holder->addStretch();
            m_form->addLayout(holder, line++, 1);
        } else {
            m_form->addWidget(c, line++, 1);
        }
    }
    const QSize designed = sizeHint().expandedTo(QSize(420, 0));
    restoreWindowGeometry(this, m_windowName, designed);
}

QWidget *EditorDialog::makeControl(const EditorField &f)
{
    QWidget *w = nullptr;
    switch (f.kind) {
    case EditKind::Memo: {
        auto *memo = new QPlainTextEdit(this);
        memo->setTabChangesFocus(true);
        memo->setFixedHeight(fontMetrics().height() * 4 + 12);
        m_binder->bind(memo, f.field);
        w = memo;
        break;
    }
    case EditKind::FixedList:
    case EditKind::FreeList: {
        auto *combo = new QComboBox(this);
        combo->setEditable(f.kind == EditKind::FreeList);
        combo->addItems(f.items);
        m_binder->bind(combo, f.field);
        w = combo;
        break;
    }
    case EditKind::Check: {
        auto *box = new QCheckBox(f.label, this);
        m_binder->bind(box, f.field, f.checkedValue);
        w = box;
        break;
    }
    default: {
        auto *edit = new QLineEdit(this);
        if (f.kind == EditKind::Number) {
            edit->setAlignment(Qt::AlignRight);
            // A number as typed or as shown ("-1,234.5"): anything else is refused at the key.
            edit->setValidator(new QRegularExpressionValidator(
                QRegularExpression(QStringLiteral("-?[0-9,]*(\\.[0-9]{0,4})?")), edit));
        }
        if (f.kind == EditKind::Code)
            upperCaseAsTyped(edit);
        if (f.kind == EditKind::Date) {
            // Dates typed loosely are normalised when the field is left.
            connect(edit, &QLineEdit::editingFinished, edit, [edit] {
                const QString normal = GetDateStr(edit->text());
                if (normal != edit->text())
                    edit->setText(normal);
            });
        }
        m_binder->bind(edit, f.field);
        explainRefusedInput(edit, f.label, f.kind == EditKind::Number);
        w = edit;
        break;
    }
    }
    w->setObjectName(f.objectName.isEmpty() ? QStringLiteral("DBE_") + f.field : f.objectName);
    if (!f.hint.isEmpty())
        w->setToolTip(f.hint);
    if (f.width > 0)
        w->setFixedWidth(f.width);
    ImeMode ime = f.ime;
    if (ime == ImeMode::Indifferent
        && (f.kind == EditKind::Number || f.kind == EditKind::Code || f.kind == EditKind::Date || f.kind == EditKind::Postal))
        ime = ImeMode::Closed;
    setImeMode(w, ime);
    return w;
}

QWidget *EditorDialog::control(const QString &field) const
{
    return m_binder ? m_binder->controlOf(field) : nullptr;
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
    m_editing = true;
    m_saved = false;
    bool opened = false;
    guarded([this, &opened] {
        openData();
        opened = true;
    });
    if (!opened)
        return QDialog::Rejected;
    openEditors().insert(m_windowName);
    if (m_binder)
        m_binder->load();
    focusField(m_firstField);
    return execModal(*this);
}

void EditorDialog::commit()
{
    // Leaving the field being typed in stores it, as pressing the button does.
    m_commitButton->setFocus();
    if (m_binder && !m_binder->storeAll())
        return;
    if (!commitRow())
        return;
    m_saved = true;
    m_editing = false;
    done(QDialog::Accepted);
}

bool EditorDialog::cancelCheck()
{
    if (!m_row || !m_row->isOpen() || (!m_row->isEditing() && !m_row->hasPendingChanges()))
        return true;
    return messages().confirmNoByDefault(QStringLiteral("中止してよろしいですか？\r\n\r\n※現在編集中の内容は破棄されます。"));
}

void EditorDialog::cancelEdit()
{
    if (!cancelCheck())
        return;
    if (m_row && m_row->isOpen()) {
        m_row->cancel();
        m_row->cancelUpdates();
    }
    m_editing = false;
    done(QDialog::Rejected);
}

void EditorDialog::reject()
{
    if (!m_editing) {
        QDialog::reject();
        return;
    }
    switch (messages().ask(QStringLiteral("内容を保存しますか？"), true, false)) {
    case Answer::Yes:
        commit();
        break;
    case Answer::No:
        cancelEdit();
        break;
    case Answer::Cancel:
        break;
    }
}

void EditorDialog::done(int result)
{
    saveWindowGeometry(this, m_windowName);
    openEditors().remove(m_windowName);
    QDialog::done(result);
}

void EditorDialog::listKey(QWidget *focused)
{
    const QString field = m_binder ? m_binder->fieldOf(focused) : QString();
    for (const EditorField &f : std::as_const(m_fields)) {
        if (f.field != field)
            continue;
        if (f.kind == EditKind::Code) {
            numberCode(field);
        } else if (f.kind == EditKind::Date) {
            auto *edit = qobject_cast<QLineEdit *>(focused);
            const QDate initial = m_row->field(field).asDateTime().date();
            if (const auto d = TF_calendar::pick(f.label, initial, this)) {
                m_row->edit();
                m_row->field(field).setValue(Value(*d));
                if (edit)
                    edit->setCursorPosition(int(edit->text().size()));
            }
        } else if (f.kind == EditKind::Postal) {
            runAddressSearch(*m_row, qobject_cast<QLineEdit *>(focused), this);
        }
        return;
    }
}

} // namespace tamarack::ui
