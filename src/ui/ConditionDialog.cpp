/*
 * Base for the condition dialogs. The constructor puts the prompt above a two-column grid of
 * fields. Subclasses add labelled rows (the label panel in column 0, a horizontal layout in column
 * 1), code rows, date fields and choice groups below the grid, then call addButtons. addButtons
 * wires 実行 through A_COMMIT to the pure virtual commit() and キャンセル to reject, through an F12
 * action when asked. It also binds F4 to listKey, which runs the pick of whichever registered code
 * edit or date field has the focus. Only code rows and dates made through these methods are
 * reached by F4.
 */
#include "ui/ConditionDialog.h"

#include "ui/DateField.h"
#include "ui/ImeMode.h"
#include "ui/InputConventions.h"
#include "ui/LabelPanel.h"
#include "ui/WindowState.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace tamarack::ui {

using namespace Qt::StringLiterals;

ConditionDialog::ConditionDialog(const QString &windowName, const QString &caption, const QString &prompt,
                                 QWidget *parent)
    : QDialog(parent), m_body(new QVBoxLayout(this)), m_fields(new QGridLayout)
{
    setObjectName(windowName);
    setWindowTitle(caption);
    m_body->addWidget(new QLabel(prompt, this));
    // The grid is added here, so groups and buttons appended to m_body later all sit below the
    // labelled rows.
    m_body->addLayout(m_fields);
}

QHBoxLayout *ConditionDialog::addRow(const QString &label, const QList<QWidget *> &widgets, bool stretch)
{
    auto *row = new QHBoxLayout;
    for (QWidget *w : widgets)
        row->addWidget(w);
    // The stretch takes the rest of the line, keeping the widgets at their natural width on the
    // left.
    if (stretch)
        row->addStretch();
    m_fields->addWidget(labelPanel(label, this), m_rows, 0);
    m_fields->addLayout(row, m_rows, 1);
    // m_rows is the next grid row; each addRow takes one.
    ++m_rows;
    return row;
}

ConditionDialog::CodeRow ConditionDialog::addCodeRow(const CodeRowDef &def, std::function<void()> pick)
{
    CodeRow r{new QLineEdit(this), new QToolButton(this), new QLineEdit(this)};
    r.code->setObjectName(def.codeName);
    // A code is at most 10 characters.
    r.code->setMaxLength(10);
    if (def.fixedWidth)
        r.code->setFixedWidth(100);
    else
        r.code->setMaximumWidth(100);
    r.code->setToolTip(def.hint);
    setImeMode(r.code, ImeMode::Closed);
    r.list->setObjectName(def.listName);
    r.list->setText(u"…"_s);
    // Neither the list button nor the name is in the tab order; the button is reached by mouse or
    // F4.
    r.list->setFocusPolicy(Qt::NoFocus);
    r.name->setObjectName(def.nameName);
    r.name->setReadOnly(true);
    r.name->setFocusPolicy(Qt::NoFocus);
    // No stretch here, because the name added next takes the rest of the line with stretch factor
    // 1.
    QHBoxLayout *row = addRow(def.label, {r.code, r.list}, false);
    row->addWidget(r.name, 1);
    connect(r.list, &QToolButton::clicked, this, pick);
    // Registered so that F4 in the code runs the same pick as the button.
    m_codes.append({r.code, std::move(pick)});
    return r;
}

DateField *ConditionDialog::addDate(const QString &name, const QString &caption)
{
    auto *d = new DateField(caption, this);
    d->setObjectName(name);
    // Registered so that F4 in its edit opens its calendar.
    m_dates.append(d);
    return d;
}

void ConditionDialog::addPeriodRow(const QString &label, DateField *&from, DateField *&to)
{
    from = addDate(u"E_S_DATE"_s, u"開始日"_s);
    to = addDate(u"E_E_DATE"_s, u"終了日"_s);
    addRow(label, {from, new QLabel(u"～"_s, this), to});
}

QGroupBox *ConditionDialog::addChoiceGroup(const QString &title, const QList<QWidget *> &choices, bool fromLeft)
{
    auto *group = new QGroupBox(title, this);
    auto *line = new QHBoxLayout(group);
    for (QWidget *w : choices) {
        // Reparented to the group; buttons from radio(), made without a parent, then exclude each
        // other only within this group.
        w->setParent(group);
        line->addWidget(w);
    }
    if (fromLeft)
        line->addStretch();
    m_body->addWidget(group);
    return group;
}

QRadioButton *ConditionDialog::radio(const QString &name, const QString &text)
{
    // Without a parent until its group takes it: radio buttons exclude each other within one.
    auto *b = new QRadioButton(text);
    b->setObjectName(name);
    return b;
}

QCheckBox *ConditionDialog::check(const QString &name, const QString &text)
{
    auto *b = new QCheckBox(text, this);
    b->setObjectName(name);
    return b;
}

void ConditionDialog::addButtons(const Buttons &def)
{
    auto *execute = new QPushButton(def.commitText, this);
    execute->setObjectName(u"B_COMMIT"_s);
    // Neither button becomes default when focused, so Enter presses neither.
    execute->setAutoDefault(false);
    auto *cancel = new QPushButton(u"キャンセル"_s, this);
    cancel->setObjectName(u"B_CANCEL"_s);
    cancel->setAutoDefault(false);
    if (!def.commitHint.isEmpty())
        execute->setToolTip(def.commitHint);
    if (!def.cancelHint.isEmpty())
        cancel->setToolTip(def.cancelHint);
    QAction *commitAction = makeAction(this, u"A_COMMIT"_s, def.commitText, def.commitKey, def.commitHint);
    connect(commitAction, &QAction::triggered, this, [this] { commit(); });
    // The button triggers the action, so the button and the commit key reach commit() by one path.
    connect(execute, &QPushButton::clicked, commitAction, &QAction::trigger);
    // With cancelKey, F12 and the button both go through A_CANCEL; otherwise only the button
    // rejects.
    if (def.cancelKey) {
        QAction *cancelAction = makeAction(this, u"A_CANCEL"_s, u"キャンセル"_s, Qt::Key_F12);
        connect(cancelAction, &QAction::triggered, this, &QDialog::reject);
        connect(cancel, &QPushButton::clicked, cancelAction, &QAction::trigger);
    } else {
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    }
    QAction *list = makeAction(this, u"A_LIST"_s, u"リスト"_s, Qt::Key_F4);
    connect(list, &QAction::triggered, this, &ConditionDialog::listKey);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(execute);
    buttons->addWidget(cancel);
    m_body->addLayout(buttons);
    installInputConventions(this);
}

void ConditionDialog::listKey()
{
    // Both loops run, but only the widget with the focus fires; with none focused, F4 does
    // nothing.
    for (const auto &[code, pick] : m_codes)
        if (code->hasFocus())
            pick();
    for (DateField *d : m_dates)
        if (d->edit()->hasFocus())
            d->pick();
}

} // namespace tamarack::ui
