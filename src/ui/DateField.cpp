/*
 * A date input made of a line edit and a ▼ tool button. Clicking the button or pressing F4 in the
 * edit runs pick, which opens the calendar and writes the chosen date back. When editing finishes,
 * the typed text is rewritten in the form GetDateStr returns, but only when that form differs from
 * it. periodAccepted checks a pair of these fields before a period is used and puts the focus on
 * the field at fault.
 */
#include "ui/DateField.h"

#include "core/DateText.h"
#include "ui/CalendarDialog.h"
#include "ui/ImeMode.h"
#include "ui/Session.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

namespace tamarack::ui {

DateField::DateField(const QString &caption, QWidget *parent)
    : QWidget(parent), m_caption(caption), m_edit(new QLineEdit(this)), m_button(new QToolButton(this))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    m_edit->setMaxLength(10);
    m_edit->setToolTip(QStringLiteral("日付を入力します。"));
    m_edit->installEventFilter(this);
    setImeMode(m_edit, ImeMode::Closed);
    m_button->setText(QStringLiteral("▼"));
    // The button never takes the keyboard focus. Tab passes over it, and with setFocusProxy the
    // edit receives the focus given to the widget.
    m_button->setFocusPolicy(Qt::NoFocus);
    row->addWidget(m_edit, 1);
    row->addWidget(m_button);
    setFocusProxy(m_edit);
    connect(m_button, &QToolButton::clicked, this, &DateField::pick);
    connect(m_edit, &QLineEdit::editingFinished, this, [this] {
        const QString normal = GetDateStr(m_edit->text());
        // Rewriting only when the text changes leaves an already normal entry alone.
        // QLineEdit::setText resets the cursor and the undo history.
        if (normal != m_edit->text())
            m_edit->setText(normal);
    });
}

QString DateField::text() const
{
    return m_edit->text();
}

void DateField::setText(const QString &text)
{
    m_edit->setText(text);
}

QDate DateField::date() const
{
    return parseDateText(m_edit->text());
}

void DateField::setDate(const QDate &date)
{
    m_edit->setText(date.isValid() ? date.toString(DateFormat) : QString());
}

void DateField::pick()
{
    // date() is invalid when the edit is empty or unreadable. The focus is returned to the edit
    // before the result is checked, so a cancelled calendar also leaves the caret in the field.
    const auto chosen = TF_calendar::pick(m_caption, date(), this);
    m_edit->setFocus();
    if (!chosen)
        return;
    const QString text = chosen->toString(DateFormat);
    m_edit->setText(text);
    // setText never emits textEdited, so it is emitted here by hand so that listeners for typing
    // see the picked date as typed input.
    emit m_edit->textEdited(text);
    // Puts the cursor after the last character without selecting anything.
    m_edit->end(false);
    emit picked();
}

bool DateField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F4
        && static_cast<QKeyEvent *>(event)->modifiers() == Qt::NoModifier) {
        pick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool periodAccepted(DateField *from, DateField *to)
{
    auto refuse = [](const QString &message, DateField *field) {
        messages().warning(message);
        field->edit()->setFocus();
        field->edit()->selectAll();
        return false;
    };
    // The start field is checked before the end field, so when both are bad (for example, an empty
    // start and "abc" as the end) the start field is refused and focused.
    for (DateField *field : {from, to}) {
        if (!field->date().isValid())
            return refuse(QStringLiteral("日付として認識できません。"), field);
    }
    // A period whose end falls before its start is refused at the start field.
    if (to->date() < from->date())
        return refuse(QStringLiteral("期間として正しくありません。"), from);
    return true;
}

} // namespace tamarack::ui
